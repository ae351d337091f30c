#pragma once

#include <vector>

#include "serialization/binders/ISerialize.h"

namespace Net::Share {

/// Three for each base type and `DBNull`, in the order of their ids.
[[nodiscard]] std::vector<const ISerialize<>*> BaseBinders();

/// Three for each type of `BindingEntry`, in the order of their ids.
[[nodiscard]] Binders GeneratedBinders();

}  // namespace Net::Share

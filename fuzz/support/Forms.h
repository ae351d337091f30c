#pragma once

#include <memory>
#include <vector>

#include "net/protocol/ISerializeAdapter.h"

namespace Fuzz {

using Form = std::shared_ptr<Net::Share::ISerializeAdapter>;

/// The form of calls and operation lists without an adapter, and those of the four adapters.
[[nodiscard]] const std::vector<Form>& Forms();

/// One value of each shape. No form can carry them all.
[[nodiscard]] std::vector<Boxed> SampleValues();

[[nodiscard]] Net::Share::OperationList SampleList(std::uint16_t frame);

}  // namespace Fuzz

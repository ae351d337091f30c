#pragma once

#include <vector>

#include "net/protocol/Operation.h"
#include "platform/reflect/Describe.h"
#include "serialization/ValueTypes.h"

namespace Net::Binding {

class BindingEntry {
 public:
  BindingEntry() = delete;

  /// The types whose binders are built in, in the order of their ids.
  [[nodiscard]] static std::vector<const Reflect::Type*> GetBindTypes();
};

}  // namespace Net::Binding

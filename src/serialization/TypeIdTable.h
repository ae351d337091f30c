#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/reflect/Describe.h"

namespace Net::Share {

/// Numbers types from 0 in the order in which they are added. Not synchronised.
class TypeIdTable {
 public:
  /// False, and nothing changes, when an equal type has an id already.
  bool Add(const Reflect::Type& type);

  /// Null when no type has that id.
  [[nodiscard]] const Reflect::Type* TypeOf(std::uint16_t id) const {
    return id < types_.size() ? types_[id] : nullptr;
  }
  [[nodiscard]] std::optional<std::uint16_t> IdOf(const Reflect::Type& type) const;

 private:
  std::vector<const Reflect::Type*> types_;
  std::unordered_map<std::int32_t, std::uint16_t> ids_;  // By hash code, which no two unequal types share.
};

}  // namespace Net::Share

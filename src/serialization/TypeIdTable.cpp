#include "serialization/TypeIdTable.h"

#include <utility>

#include "platform/base/Errors.h"
#include "platform/reflect/Type.h"

namespace Net::Share {

bool TypeIdTable::Add(const Reflect::Type& type) {
  if (IdOf(type)) return false;
  if (!std::in_range<std::uint16_t>(types_.size())) throw OverflowError("Every 16-bit type id is taken.");
  ids_.emplace(type.GetHashCode(), static_cast<std::uint16_t>(types_.size()));
  types_.push_back(&type);
  return true;
}

std::optional<std::uint16_t> TypeIdTable::IdOf(const Reflect::Type& type) const {
  const auto found = ids_.find(type.GetHashCode());
  return found != ids_.end() ? std::optional(found->second) : std::nullopt;
}

}  // namespace Net::Share

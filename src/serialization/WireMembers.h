#pragma once

#include <typeindex>
#include <vector>

#include "platform/reflect/Member.h"

namespace Net::Share {

/// The members that a binary form may carry, in the order of their presence bits: the public fields, then the public
/// properties that can be both read and written, leaving out those that carry the mark `excluded`.
[[nodiscard]] std::vector<const Reflect::Member*> WireMembers(
    const Reflect::Type& type, std::type_index excluded = typeid(Reflect::NonSerialized));

/// The length of a mask with one bit for each of `count` members or elements. It is never empty.
[[nodiscard]] constexpr std::size_t MaskBytes(std::size_t count) { return count == 0 ? 1 : (count + 7) / 8; }

}  // namespace Net::Share

#pragma once

#include <compare>
#include <cstdint>

namespace Ecs {

/// A handle to an entity of one world. The default value is the null entity, which never exists.
struct Entity {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< Tells the entities that have used one index apart; counts from 1.

  friend auto operator<=>(const Entity&, const Entity&) = default;
};

}  // namespace Ecs

#pragma once

#include <cstdint>

namespace Physics {

/// Which colliders meet which. The default meets everything.
struct CollisionFilter {
  static constexpr std::uint32_t kAllCategories = 0xFFFF'FFFF;

  /// One bit for each category.
  std::uint32_t belongsTo = kAllCategories;
  std::uint32_t collidesWith = kAllCategories;
  /// Overrules the categories: two of the same positive group always meet, two of the same negative group never.
  std::int32_t groupIndex = 0;

  [[nodiscard]] constexpr bool Meets(const CollisionFilter& other) const {
    if (groupIndex != 0 && groupIndex == other.groupIndex) return groupIndex > 0;
    return (belongsTo & other.collidesWith) != 0 && (other.belongsTo & collidesWith) != 0;
  }

  friend bool operator==(const CollisionFilter&, const CollisionFilter&) = default;
};

}  // namespace Physics

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

namespace Testing {

/// What a network does to the datagrams of one direction.
struct Link {
  const char* name;
  int lossPercent = 0;
  int duplicatePercent = 0;
  int reorderPercent = 0;  ///< Held back for `kReorderMs` more, so that later ones overtake them.
  int delayMs = 0;
  int jitterMs = 0;  ///< Up to this much is added to each delay.

  static constexpr int kReorderMs = 20;

  friend void PrintTo(const Link& link, std::ostream* out) { *out << link.name; }
};

inline constexpr Link kPerfect{.name = "Perfect"};
inline constexpr Link kLossy{.name = "Lossy", .lossPercent = 10, .delayMs = 5};
inline constexpr Link kDuplicating{.name = "Duplicating", .duplicatePercent = 30, .delayMs = 2, .jitterMs = 2};
inline constexpr Link kReordering{.name = "Reordering", .reorderPercent = 30, .delayMs = 2, .jitterMs = 5};
inline constexpr Link kDistant{.name = "Distant", .delayMs = 100};
inline constexpr Link kTerrible{.name = "Terrible",
                                .lossPercent = 25,
                                .duplicatePercent = 10,
                                .reorderPercent = 10,
                                .delayMs = 100,
                                .jitterMs = 20};

inline constexpr std::array kLinks = {kPerfect, kLossy, kDuplicating, kReordering, kDistant, kTerrible};

/// Decides each datagram's fate on a link; the same seed gives the same fates with any standard library.
class LinkDice {
 public:
  explicit LinkDice(std::uint32_t seed) : random_(seed) {}

  /// The delay of each copy that arrives: none for a lost datagram, two for a duplicated one.
  [[nodiscard]] std::vector<std::chrono::milliseconds> Roll(const Link& link) {
    if (Happens(link.lossPercent)) return {};
    if (Happens(link.duplicatePercent)) return {Delay(link), Delay(link)};
    return {Delay(link)};
  }

 private:
  int Below(int limit) { return static_cast<int>(random_() % static_cast<std::uint32_t>(limit)); }
  bool Happens(int percent) { return Below(100) < percent; }

  std::chrono::milliseconds Delay(const Link& link) {
    const int heldBackMs = Happens(link.reorderPercent) ? Link::kReorderMs : 0;
    return std::chrono::milliseconds(link.delayMs + heldBackMs + Below(link.jitterMs + 1));
  }

  std::mt19937 random_;
};

}  // namespace Testing

#pragma once

// Types of an application's own, with a member of every kind that the converters tell apart.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/Vector3.h"
#include "platform/reflect/Boxed.h"

namespace Shop {

enum class Rarity : std::int32_t { Common, Epic = 3 };

struct Gem {
  std::uint8_t sockets = 0;

  bool operator==(const Gem&) const = default;
};

class Loadout {
 public:
  /// It and `Loadout` refer to each other.
  struct Slot {
    std::shared_ptr<Loadout> content;
  };

  std::string name;
  std::int32_t health = 100;
  Rarity rarity = Rarity::Common;
  DateTime bought;
  Decimal price;
  Gem gem;
  std::optional<std::vector<Gem>> spare;
  List<std::optional<std::string>> tags;
  Dictionary<std::int32_t, bool> unlocked;
  Dictionary<std::string, List<std::int32_t>> presets;
  std::shared_ptr<Loadout> next;
  List<std::shared_ptr<Slot>> slots;
  Net::Vector3 offset;
  std::int32_t cached = 0;

  [[nodiscard]] float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  [[nodiscard]] bool isFast() const { return speed_ > 5; }

  static void Describe(Reflect::TypeBuilder<Loadout>& type);

 private:
  float speed_ = 1;
};

void Describe(Reflect::TypeBuilder<Rarity>& type);
void Describe(Reflect::TypeBuilder<Gem>& type);
void Describe(Reflect::TypeBuilder<Loadout::Slot>& type);

/// `Gem`, `Loadout` and `Loadout::Slot`.
[[nodiscard]] std::vector<const Reflect::Type*> BoundTypes();

/// No member is at its default but `health`, which is 0 in place of the constructor's 100.
[[nodiscard]] std::shared_ptr<Loadout> FullLoadout();

/// `length` loadouts, linked by `next`.
[[nodiscard]] std::shared_ptr<Loadout> Chain(int length);

/// The type and all the content of a value, for comparing classes too and showing where they differ.
[[nodiscard]] std::string Dump(const Boxed& value);

}  // namespace Shop

/// Outside any namespace, and without members.
struct Token {
  static void Describe(Reflect::TypeBuilder<Token>& type);
};

#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/physics/Pair.h"

namespace Physics {

/// The contacts of one moment of a step.
struct Contacts {
  /// Between two dynamic bodies.
  std::vector<Contact> moving;
  /// Between a dynamic body and a fixed one.
  std::vector<Contact> fixed;

  void Reserve(std::size_t count);
  void Clear();

  void AddMoving(const Pair& pair);
  /// Adds what `mover` touches of `scenery`, and moves it out of what it has sunk into.
  void AddFixed(Mover& mover, std::span<Mover> scenery);

 private:
  void InsertFixed(std::size_t first, const Contact& contact);
  void DropHidden(std::size_t first);
};

}  // namespace Physics

#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/physics/CollisionEvent.h"
#include "platform/physics/Pair.h"

namespace Physics {

/// Sums a step's contacts up into one event for each pair, sorted by the bodies' positions in the world.
class EventLog {
 public:
  void Restart(std::size_t capacity);
  void Record(std::span<const Contact> contacts);

  [[nodiscard]] std::span<const CollisionEvent> Events() const { return events_; }

 private:
  ContactDetails& DetailsOf(const Contact& contact);

  std::vector<CollisionEvent> events_;
};

}  // namespace Physics

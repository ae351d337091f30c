/*
 * Merges contacts into a vector of events kept sorted by body positions. `Restart` empties it for
 * a new step, and further calls of `Record` add to the events already there.
 */
#include "platform/physics/EventLog.h"

#include <algorithm>
#include <utility>

namespace Physics {
namespace {

bool RaisesEvents(const Pair& pair) {
  return CombinedResponse(pair.a->collider->GetMaterial(), pair.b->collider->GetMaterial()) ==
         CollisionResponse::CollideAndRaiseEvents;
}

std::pair<std::size_t, std::size_t> BodiesOf(const CollisionEvent& event) { return {event.bodyA, event.bodyB}; }

}  // namespace

void EventLog::Restart(std::size_t capacity) {
  events_.clear();
  events_.reserve(capacity);
}

void EventLog::Record(std::span<const Contact> contacts) {
  for (const Contact& contact : contacts) {
    if (!RaisesEvents(contact.pair)) continue;
    ContactDetails& details = DetailsOf(contact);
    details.impulse += contact.totalImpulse;
    const SoftVector3 point = contact.Point();
    SoftVector3& average = details.averageContactPoint;
    // Keeps a running mean without storing the points: 2, 4 and 9 along an axis give 2, then 3,
    // then 5.
    average = ++details.contactCount == 1 ? point : average + (point - average) / SoftFloat(details.contactCount);
  }
}

ContactDetails& EventLog::DetailsOf(const Contact& contact) {
  const std::size_t a = contact.pair.a->index;
  const std::size_t b = contact.pair.b->index;
  // The lower position becomes body A, so the normal is flipped when the contact names the bodies
  // the other way round.
  const CollisionEvent fresh{std::min(a, b), std::max(a, b), {.normal = a < b ? contact.Normal() : -contact.Normal()}};
  auto place = std::ranges::lower_bound(events_, BodiesOf(fresh), {}, BodiesOf);
  // Only a pair's first contact inserts, which is why its normal stays. An insertion may move the
  // events, so the returned reference holds only until the next one.
  if (place == events_.end() || BodiesOf(*place) != BodiesOf(fresh)) place = events_.insert(place, fresh);
  return place->details;
}

}  // namespace Physics

#include "platform/physics/Contacts.h"

#include <algorithm>
#include <utility>

namespace Physics {
namespace {

/// Faces come first, since rounding can make an edge seem nearer than the face beside it.
auto Precedence(const Contact& contact) {
  return std::pair(!contact.separation.onFace, contact.separation.distance.Rank());
}

/// Whether a sphere's `contact` lies in the surface that its contact `cover` is on, or behind it. Such is the edge of
/// the next triangle or box of a flat floor, whose tilted normal would throw the sphere up.
bool Hides(const Contact& cover, const Contact& contact) {
  const SoftFloat height =
      cover.separation.distance - contact.separation.distance * Dot(contact.Normal(), cover.Normal());
  return height <= contact.pair.a->skin;
}

void PushOut(Mover& mover, std::span<const Contact> contacts) {
  SoftVector3 shift;
  for (const Contact& contact : contacts) {
    const SoftFloat depth = shift.IsZero() ? contact.Depth() : contact.Depth() - Dot(shift, contact.Normal());
    if (depth > contact.pair.Sphere().skin) shift += contact.Normal() * depth;
  }
  if (shift.IsZero()) return;
  mover.pose.position += shift;
  mover.AdvanceTo(mover.time);
}

}  // namespace

void Contacts::Reserve(std::size_t count) {
  moving.reserve(count);
  fixed.reserve(count);
}

void Contacts::Clear() {
  moving.clear();
  fixed.clear();
}

void Contacts::AddMoving(const Pair& pair) {
  pair.FindContacts([this](const Contact& contact) { moving.push_back(contact); });
}

void Contacts::AddFixed(Mover& mover, std::span<Mover> scenery) {
  const std::size_t first = fixed.size();
  for (Mover& piece : scenery) {
    const Pair pair{&mover, &piece};
    if (pair.MayTouch()) pair.FindContacts([&](const Contact& contact) { InsertFixed(first, contact); });
  }
  if (mover.collider->IsSphere()) DropHidden(first);
  PushOut(mover, std::span(fixed).subspan(first));
}

void Contacts::InsertFixed(std::size_t first, const Contact& contact) {
  const auto own = std::ranges::subrange(fixed.begin() + static_cast<std::ptrdiff_t>(first), fixed.end());
  fixed.insert(std::ranges::upper_bound(own, Precedence(contact), {}, Precedence), contact);
}

void Contacts::DropHidden(std::size_t first) {
  const auto begin = fixed.begin() + static_cast<std::ptrdiff_t>(first);
  auto kept = begin;
  for (auto next = begin; next != fixed.end(); ++next) {
    if (std::none_of(begin, kept, [&](const Contact& cover) { return Hides(cover, *next); })) *kept++ = *next;
  }
  fixed.erase(kept, fixed.end());
}

}  // namespace Physics

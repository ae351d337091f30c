/*
 * Supplies the world-space points of lines and trails: a line converts its set points, while a
 * trail records marks as its object moves, newest first.
 */
#include "platform/engine/Ribbon.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Host {

std::vector<Vector3> LineRenderer::Path() const {
  std::vector<Vector3> path = points;
  for (Vector3& point : path) point = worldSpace ? point : Owner().ToWorld(point);
  return path;
}

void LineRenderer::SetPoint(int index, const Vector3& point) {
  if (index < 0 || index >= std::ssize(points)) throw ArgumentOutOfRangeError("index");
  points[index] = point;
}

std::vector<Vector3> TrailRenderer::Path() const {
  // Starts at the object itself, so the trail reaches it even between two marks.
  std::vector<Vector3> path{Owner().Position()};
  for (const Mark& mark : marks_) {
    // A mark just laid lies where the object is and would add a segment without length.
    if (!Near(mark.position, path.back())) path.push_back(mark.position);
  }
  return path;
}

void TrailRenderer::OnLateFrame() {
  const Duration now = Time::Current().Real();
  const Vector3 position = Owner().Position();
  while (!marks_.empty() && now - marks_.back().time > std::chrono::duration<float>(lifetimeSeconds)) marks_.pop_back();
  if (marks_.empty() || Distance(marks_.front().position, position) >= spacing) marks_.push_front({position, now});
}

}  // namespace Host

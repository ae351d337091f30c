/*
 * Finds or creates the component that hands out nodes for overlay items to follow, either a scene
 * group's children or one movable node.
 */
#include "game/match/view/LAItemNodeGM.h"

#include "platform/engine/Scene.h"

using Host::Ref;
using Host::SceneObject;

Ref<LAItemNodeGM> LAItemNodeGM::Instance() {
  if (!_Instance) _Instance = Host::Scene::Current().FindFirst<LAItemNodeGM>();
  if (!_Instance) _Instance = SceneObject::Create("LAItemNodeGM").Add<LAItemNodeGM>();
  return _Instance;
}

std::optional<std::vector<Ref<SceneObject>>> LAItemNodeGM::GetLAItemNode(LAType lAType) const {
  const auto group = Owner().Find(lAType == LAType::学校点位 ? "学校点位" : "学校建筑名片");
  if (!group) return std::nullopt;
  return group->Children();
}

SceneObject& LAItemNodeGM::GetFollowingPoints(const Host::Vector3& followingPoints) {
  // Callers share this node, so a later call also moves whatever still follows it from an earlier
  // one.
  if (!_FollowingPoints) _FollowingPoints = SceneObject::Create("FollowingPoints", &Owner());
  _FollowingPoints->SetPosition(followingPoints);
  return *_FollowingPoints;
}

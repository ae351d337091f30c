/*
 * Gathers body templates, map pieces and goal points from its child objects on waking, and answers
 * lookups by name. Instance searches the current scene when no object has been recorded yet.
 */
#include "game/match/ResourceManager.h"

#include "platform/engine/Scene.h"

Host::Ref<ResourceManager> ResourceManager::Instance() {
  if (!_instance) _instance = Host::Scene::Current().FindFirst<ResourceManager>();
  return _instance;
}

Host::Ref<PhysicComponent> ResourceManager::GetPhysicComponent(std::string_view key) const {
  for (const auto& entry : _PhysicComponentTemplates) {
    // Of two templates with the same name, the one collected first wins.
    if (entry.Key == key) return entry.Value;
  }
  return nullptr;
}

SoftVector3 ResourceManager::GetGoalPos(Camps camps) const {
  for (const auto& point : GoalPoints) {
    if (point->name == NameOf(camps)) return SoftVector3::From(point->Position());
  }
  return SoftVector3::Zero();
}

void ResourceManager::OnWake() {
  _instance = this;
  Owner().KeepAcrossScenes();
  for (const auto& body : CollectAndHide("Prefabs")) _PhysicComponentTemplates.emplace_back(body->Owner().name, body);
  _PhysicComponentMaps = CollectAndHide("Maps");
  if (const auto goals = Owner().Find("TheGoalPoints")) GoalPoints = goals->Children();
}

std::vector<Host::Ref<PhysicComponent>> ResourceManager::CollectAndHide(std::string_view child) const {
  const auto holder = Owner().Find(child);
  // A missing or inactive holder counts as empty, so switching "Maps" off in the scene yields a
  // match without map pieces.
  if (!holder || !holder->IsActive()) return {};
  auto found = holder->GetAllInTree<PhysicComponent>();
  // Hidden objects still serve as templates, since the references to their components are kept.
  for (const auto& body : found) body->Owner().SetActive(false);
  return found;
}

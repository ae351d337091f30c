/*
 * Looks the shared object up by name at each call and creates it only when missing.
 */
#include "game/shell/TSingleBehaviour.h"

Host::SceneObject& SingleBehaviourObject() {
  constexpr const char* kName = "TSingleBehaviour";
  if (const auto found = Host::Scene::Current().Find(kName)) return *found;
  Host::SceneObject& created = Host::SceneObject::Create(kName);
  created.KeepAcrossScenes();
  return created;
}

#pragma once

#include <concepts>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/reflect/List.h"

namespace Net::Share {

/// Destroys the scene object of each component that is still there, and empties the list.
template <std::derived_from<Host::Component> T>
void ClearObjects(List<Host::Ref<T>>& components) {
  for (const Host::Ref<T>& component : components) {
    if (component) component->Owner().Destroy();
  }
  components.clear();
}

/// Destroys each object or component that is still there. The array keeps its entries.
template <class T>
void ClearObjects(const std::vector<Host::Ref<T>>& objects) {
  for (const Host::Ref<T>& object : objects) {
    if (object) object->Destroy();
  }
}

}  // namespace Net::Share

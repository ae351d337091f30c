#pragma once

/// What it takes to describe a component. Its fields are its settings: scene files fill them and `Instantiate` copies
/// them, unless they are marked `Reflect::NonSerialized`.
///
///     void Describe(Reflect::TypeBuilder<Door>& type) {
///       type.LiveClass("Door").Base<Host::Component>().Field("hinge", &Door::hinge);
///     }

#include "platform/engine/SceneObject.h"
#include "platform/math/MathTypes.h"
#include "platform/reflect/Registry.h"

template <class T>
struct Reflect::Holding<Host::Ref<T>> : Reflect::WeakHolding<Host::Ref<T>, T, &Host::Ref<T>::Lock> {};

namespace Host {

/// Every `Engine` calls it.
void RegisterEngineTypes();

/// By full name, or for the engine's own without "Host.". Throws `ArgumentError` unless that is a component type.
[[nodiscard]] const Reflect::Type& ComponentType(std::string_view name);

/// With its default settings, and on no object yet.
[[nodiscard]] std::shared_ptr<Component> CreateComponent(const Reflect::Type& type);

/// The first of that type or of one derived from it; empty when the object has none.
[[nodiscard]] Ref<Component> GetComponent(const SceneObject& object, const Reflect::Type& type);

namespace Detail {
void RegisterGraphicsTypes();
void RegisterUiTypes();
}  // namespace Detail

}  // namespace Host

/*
 * Describes the pointer helpers to the reflection system and registers them in two groups under
 * "Match". DescribeHelper picks the callback fields at compile time from the C++ types, so a
 * Describe overload only states the name, the reflected parent and the marks. A field that the
 * reflected parent has already described is left out.
 */
#include "game/match/view/PointerAnims.h"
#include "game/match/view/ViewTypes.h"
#include "platform/engine/EngineTypes.h"

using Reflect::TypeBuilder;

namespace {

/// With the callbacks that `T` has and `Parent` has not. A copy of the object has none.
template <class Parent, class T>
void DescribeHelper(TypeBuilder<T>& type, std::string_view name, auto... marks) {
  type.LiveClass(name, marks...).template Base<Parent>();
  const auto callback = [&type](std::string_view field, auto member) {
    type.Field(field, member, Reflect::NonSerialized());
  };
  // A click helper described directly under Component has to bring OnClick itself; OnPointerDown
  // gets it from OnPointerClick.
  if constexpr (std::derived_from<T, ClickHelper> && !std::derived_from<Parent, ClickHelper>) {
    callback("OnClick", &T::OnClick);
  }
  // This needs no test of the parent, since none of the parents named below has OnDown.
  if constexpr (requires { &T::OnDown; }) {
    callback("OnDown", &T::OnDown);
    callback("OnUp", &T::OnUp);
  }
  // OnPointerEventAnim inherits OnEnter from OnPointerEnterAnim, its described parent, so it adds
  // only OnDown and OnUp.
  if constexpr (
      requires { &T::OnEnter; } && !requires { &Parent::OnEnter; }) {
    callback("OnEnter", &T::OnEnter);
    callback("OnExit", &T::OnExit);
  }
  if constexpr (std::derived_from<T, DragHelper>) {
    callback("BeginDrag", &T::BeginDrag);
    callback("OnDrag", &T::OnDrag);
    callback("EndDrag", &T::EndDrag);
  }
}

}  // namespace

using Host::Component;

void Describe(TypeBuilder<OnPointerClick>& type) {
  DescribeHelper<Component>(type, "OnPointerClick", Reflect::Scripted());
}
void Describe(TypeBuilder<OnPointerDown>& type) { DescribeHelper<OnPointerClick>(type, "OnPointerDown"); }
void Describe(TypeBuilder<OnPointerEnter>& type) { DescribeHelper<OnPointerClick>(type, "OnPointerEnter"); }
void Describe(TypeBuilder<OnPointerClickAnim>& type) {
  DescribeHelper<Component>(type, "OnPointerClickAnim", Reflect::Scripted());
}
void Describe(TypeBuilder<OnPointerDownAnim>& type) { DescribeHelper<OnPointerClickAnim>(type, "OnPointerDownAnim"); }
void Describe(TypeBuilder<OnPointerEnterAnim>& type) {
  DescribeHelper<OnPointerClickAnim>(type, "OnPointerEnterAnim", Reflect::Scripted());
}
void Describe(TypeBuilder<OnPointerEventAnim>& type) { DescribeHelper<OnPointerEnterAnim>(type, "OnPointerEventAnim"); }
// Described under Component and not under ClickHelper, from which it derives in C++, so it brings
// OnClick, OnEnter and OnExit itself.
void Describe(TypeBuilder<OnPointerEnterEX>& type) { DescribeHelper<Component>(type, "OnPointerEnterEX"); }
void Describe(TypeBuilder<OnMouseDrag>& type) { DescribeHelper<Component>(type, "OnMouseDrag"); }
void Describe(TypeBuilder<OnMouseDragMove>& type) { DescribeHelper<Component>(type, "OnMouseDragMove"); }

void RegisterPointerHelperTypes() {
  Reflect::Register<OnPointerClick, OnPointerDown, OnPointerEnter, OnMouseDrag, OnMouseDragMove>("Match");
  Reflect::Register<OnPointerClickAnim, OnPointerDownAnim, OnPointerEnterAnim, OnPointerEventAnim, OnPointerEnterEX>(
      "Match");
}

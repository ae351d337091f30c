/*
 * Copies a scene object and all below it in two passes. The first builds the objects and
 * components and notes the twin of each in `twins_`; the second copies the components' fields by
 * reflection and turns references within the tree towards the twins. A single pass would meet
 * references to objects that have no twin yet.
 */
#include "platform/engine/TreeCopy.h"

#include <fmt/core.h>

#include <unordered_map>

#include "platform/engine/EngineTypes.h"

namespace Host {
namespace {

using Reflect::Kind;

class TreeCopier {
 public:
  std::shared_ptr<SceneObject> Copy(const SceneObject& source) {
    auto root = SceneObject::CreateTemplate(source.name);
    CopyObject(source, *root);
    // Only now is there a twin for every reference to point to.
    for (const auto& [from, to] : components_) CopyFields(from, to);
    return root;
  }

 private:
  void CopyObject(const SceneObject& from, SceneObject& to) {
    twins_[&from] = Reflect::Borrow(to);
    to.layer = from.layer;
    to.SetActive(from.IsActive());
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    for (const auto& component : from.Components()) to.Attach(CreateTwin(*component));
    for (const auto& child : from.Children()) CopyObject(*child, SceneObject::Create(child->name, &to));
  }

  std::shared_ptr<Component> CreateTwin(const Component& from) {
    // `typeid` of the reference gives the component's dynamic type, so the twin is of the derived
    // class.
    const Reflect::Type* type = Reflect::Type::OfObject(typeid(from));
    if (type == nullptr) {
      throw InvalidOperationError(fmt::format("{} cannot be copied: the type of its component {} is not registered.",
                                              from.Owner().name, typeid(from).name()));
    }
    auto twin = CreateComponent(*type);
    twin->SetEnabled(from.IsEnabled());
    // The key is a view's data address because `CopyValue` searches with one.
    twins_[Reflect::ViewOf(from).data] = Boxed(twin);
    components_.emplace_back(Reflect::ViewOf(from), Reflect::ViewOf(*twin));
    return twin;
  }

  void CopyFields(Reflect::View from, Reflect::MutableView to) {
    for (const Reflect::Member* field : from.type->Fields()) {
      if (field->GetMarks().Has<Reflect::NonSerialized>()) continue;
      // A field without a place cannot be walked into, so its value is passed on whole and
      // references inside it are not redirected.
      if (field->HasPlace()) {
        CopyValue(field->Locate(from), field->Locate(to));
      } else {
        field->Set(to, field->Get(from));
      }
    }
  }

  void CopyValue(Reflect::ConstPlace from, Reflect::Place to) {
    const Reflect::Type& type = from.DeclaredType();
    // The twin keeps the events, callbacks and non-nullable live members that it was created with;
    // those of the source are not shared with it.
    const bool isOwnState =
        type.Is(Kind::Event) || type.Is(Kind::Callback) || (type.Is(Kind::Live) && !from.holder->IsNullable());
    if (isOwnState) return;
    const Reflect::View value = from.Peek();
    const auto twin = type.Is(Kind::Live) ? twins_.find(value.data) : twins_.end();
    // A reference to something outside the tree has no twin and goes on pointing to the same
    // object.
    to.Set(twin != twins_.end() ? twin->second : from.Get());
    // `Set` has just copied the record or sequence whole. The walk goes over it again to redirect
    // the references nested inside, at any depth.
    if (value && type.Is(Kind::Record)) CopyFields(value, to.Open());
    if (value && type.AsSequence() != nullptr) CopyItems(value, to.Open());
  }

  void CopyItems(Reflect::View from, Reflect::MutableView to) {
    const Reflect::Sequence& sequence = *from.type->AsSequence();
    // The count of `from` serves for both, since `CopyValue` set `to` from the same sequence
    // before.
    for (std::size_t index = 0; index < sequence.Count(from.data); ++index) {
      sequence.Edit(to.data, index, [&](Reflect::Place item) { CopyValue(sequence.At(from.data, index), item); });
    }
  }

  std::unordered_map<const void*, Boxed> twins_;
  std::vector<std::pair<Reflect::View, Reflect::MutableView>> components_;
};

}  // namespace

std::shared_ptr<SceneObject> CopyTree(const SceneObject& source) {
  if (source.IsDestroyed()) throw NullReferenceError();
  return TreeCopier().Copy(source);
}

}  // namespace Host

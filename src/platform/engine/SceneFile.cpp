#include "platform/engine/SceneFile.h"

#include <fmt/core.h>

#include "platform/engine/Assets.h"
#include "platform/engine/ExactAngles.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SettingReader.h"
#include "platform/engine/TreeCopy.h"

namespace Host {
namespace {

/// Templates that each place others several times multiply, so a few short files could fill the memory.
constexpr int kMostObjects = 50'000;

/// As `Within` would have put it.
std::string PathOf(const SceneObject& object) {
  return object.Parent() != nullptr ? PathOf(*object.Parent()) + object.name + ": " : "";
}

/// Builds the objects and their components first, and reads the components' settings once all that these can refer to
/// exists.
class TreeReader {
 public:
  std::shared_ptr<SceneObject> Read(const Json& json, std::string defaultName) {
    const auto root = Begin(json, std::move(defaultName));
    Fill(json, *root);
    for (const PendingComponent& pending : components_) {
      SceneObject& owner = pending.component->Owner();
      Within(PathOf(owner) + pending.key,
             [&] { SettingReader(owner).ReadMembers(*pending.settings, Reflect::ViewOf(*pending.component)); });
    }
    return root;
  }

 private:
  struct PendingComponent {
    Ref<Component> component;
    std::string key;
    const Json* settings;
  };

  /// An empty object, or a copy of the template that `json` names.
  std::shared_ptr<SceneObject> Begin(const Json& json, std::string defaultName) {
    Expect(json.is_object(), "an object", json);
    auto object = SceneObject::CreateTemplate(std::move(defaultName));
    if (json.contains("template")) {
      Within("template", [&] { object = CopyTree(*Assets::Current().LoadTemplate(TextOf(json["template"]))); });
    }
    if (json.contains("name")) Within("name", [&] { object->name = TextOf(json["name"]); });
    object->Walk(Search::IncludeInactive, [&](SceneObject&) { ++objectCount_; });
    if (objectCount_ > kMostObjects) throw FormatError(fmt::format("more than {} objects", kMostObjects));
    return object;
  }

  void Fill(const Json& json, SceneObject& object) {
    for (const auto& entry : json.items()) {
      const std::string& key = entry.key();
      if (key == "name" || key == "template" || key == "children") continue;
      Within(key, [&] { ReadEntry(key, entry.value(), object); });
    }
    if (json.contains("children")) AddChildren(json["children"], object);
  }

  void ReadEntry(const std::string& key, const Json& json, SceneObject& object) {
    SettingReader reader(object);
    if (key == "active") return object.SetActive(reader.Read<bool>(json));
    if (key == "position") return object.SetLocalPosition(Padded(json, 0, reader));
    if (key == "scale")
      return object.SetLocalScale(json.is_number() ? kOne * reader.Read<float>(json) : Padded(json, 1, reader));
    if (key == "rotation") return object.SetLocalRotation(reader.Read<Quaternion>(json));
    if (key == "angles") return object.SetLocalRotation(Exact::FromEuler(reader.Read<Vector3>(json)));
    if (key == "overrides") return Override(json, object);
    if (key != "layer") return AddComponents(key, json, object);
    object.layer = reader.Read<int>(json);
    Expect(object.layer >= 0 && object.layer < 32, "0 to 31", json);
  }

  /// On a canvas, z is mostly left out.
  static Vector3 Padded(const Json& json, float z, SettingReader& reader) {
    if (!json.is_array() || json.size() != 2) return reader.Read<Vector3>(json);
    const auto flat = reader.Read<Vector2>(json);
    return {flat.x, flat.y, z};
  }

  void AddChildren(const Json& json, SceneObject& parent) {
    Within("children", [&] { Expect(json.is_array(), "a list", json); });
    for (const Json& child : json) {
      const std::string place = fmt::format("child {}", parent.ChildCount());
      SceneObject* object = nullptr;
      Within(place, [&] { object = &Scene::Current().Adopt(Begin(child, place), &parent); });
      if (!child.contains("layer") && !child.contains("template")) object->layer = parent.layer;
      Within(object->name, [&] { Fill(child, *object); });
    }
  }

  void Override(const Json& json, SceneObject& object) {
    Expect(json.is_object(), "an object", json);
    for (const auto& entry : json.items()) {
      Within(entry.key(), [&] {
        const Ref<SceneObject> target = object.Find(entry.key());
        if (!target) throw FormatError("there is no such child");
        const Json& changes = entry.value();
        Expect(changes.is_object() && !changes.contains("name") && !changes.contains("template"),
               "an object without a name or a template", changes);
        Fill(changes, *target);
      });
    }
  }

  /// One object of settings changes the component that a template brought, if it did; a list adds one for each.
  void AddComponents(const std::string& key, const Json& json, SceneObject& object) {
    const Reflect::Type& type = ComponentType(key);
    const auto add = [&] {
      object.Attach(CreateComponent(type));
      return Ref<Component>(object.Components().back());
    };
    if (json.is_array()) {
      for (const Json& settings : json) components_.push_back({add(), key, &settings});
    } else {
      const Ref<Component> existing = GetComponent(object, type);
      components_.push_back({existing && *Reflect::ViewOf(*existing).type == type ? existing : add(), key, &json});
    }
  }

  std::vector<PendingComponent> components_;
  int objectCount_ = 0;
};

}  // namespace

std::shared_ptr<SceneObject> ParseSceneFile(std::string_view text, std::string defaultName) {
  return TreeReader().Read(ParseJson(text), std::move(defaultName));
}

}  // namespace Host

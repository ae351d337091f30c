/*
 * Turns the JSON text of a scene or template into a tree of objects in two passes. The first
 * creates objects, places them and attaches components, and only notes where each component's
 * settings are. The second reads those settings when the whole tree stands, so that a setting can
 * refer to an object that comes later in the file. Both passes put the place in the tree around
 * their work with `Within`.
 */
#include "platform/engine/SceneFile.h"

#include <fmt/core.h>

#include "platform/engine/Assets.h"
#include "platform/engine/ExactAngles.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SettingReader.h"
#include "platform/engine/TreeCopy.h"

namespace Host {
namespace {

using Shape = JsonNode::Kind;

/// Templates that each place others several times multiply, so a few short files could fill the memory.
constexpr int kMostObjects = 50'000;

/// As `Within` would have put it.
std::string PathOf(const SceneObject& object) {
  // The root adds nothing: "Button" under "Panel" under the root gives "Panel: Button: ".
  return object.Parent() != nullptr ? PathOf(*object.Parent()) + object.name + ": " : "";
}

/// Builds the objects and their components first, and reads the components' settings once all that these can refer to
/// exists.
class TreeReader {
 public:
  std::shared_ptr<SceneObject> Read(const JsonNode& json, std::string defaultName) {
    auto root = Begin(json, std::move(defaultName));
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
    // Points into the parsed JSON, which must therefore outlive `Read`.
    const JsonNode* settings;
  };

  /// An empty object, or a copy of the template that `json` names.
  std::shared_ptr<SceneObject> Begin(const JsonNode& json, std::string defaultName) {
    auto object = SceneObject::CreateTemplate(std::move(defaultName));
    if (const JsonNode* path = json.Find("template")) {
      // The copy replaces the empty object, default name included; a "name" in the JSON then
      // overrides the template's.
      Within("template", [&] { object = CopyTree(*Assets::Current().LoadTemplate(TextOf(*path))); });
    }
    if (const JsonNode* name = json.Find("name")) Within("name", [&] { object->name = TextOf(*name); });
    // Counts the whole copy towards one total for the file: a template of 5 objects placed three
    // times adds 15.
    object->Walk(Search::IncludeInactive, [&](SceneObject&) { ++objectCount_; });
    if (objectCount_ > kMostObjects) throw FormatError(fmt::format("more than {} objects", kMostObjects));
    return object;
  }

  void Fill(const JsonNode& json, SceneObject& object) {
    for (const JsonNode& entry : MembersOf(json)) {
      // `Find` gives one entry for a name, so an entry that is not the one found is a duplicate.
      if (json.Find(entry.name) != &entry) throw FormatError(fmt::format("{} is given twice", entry.name));
      if (entry.name == "name" || entry.name == "template" || entry.name == "children") continue;
      Within(entry.name, [&] { ReadEntry(entry.name, entry, object); });
    }
    // Children come after all other entries, wherever the file lists them, because they inherit
    // the layer set there. For the same reason "overrides" cannot reach the children listed beside
    // it.
    if (const JsonNode* children = json.Find("children")) AddChildren(*children, object);
  }

  void ReadEntry(const std::string& key, const JsonNode& json, SceneObject& object) {
    SettingReader reader(object);
    if (key == "active") return object.SetActive(reader.Read<bool>(json));
    if (key == "position") return object.SetLocalPosition(Padded(json, 0, reader));
    // A single number scales all three axes alike.
    if (key == "scale" && json.Is(Shape::Number)) return object.SetLocalScale(kOne * reader.Read<float>(json));
    if (key == "scale") return object.SetLocalScale(Padded(json, 1, reader));
    if (key == "rotation") return object.SetLocalRotation(reader.Read<Quaternion>(json));
    if (key == "angles") return object.SetLocalRotation(Exact::FromEuler(reader.Read<Vector3>(json)));
    if (key == "overrides") return Override(json, object);
    // A key that is none of the above is taken as the name of a component type.
    if (key != "layer") return AddComponents(key, json, object);
    object.layer = reader.Read<int>(json);
    Expect(object.layer >= 0 && object.layer < 32, "0 to 31", json);
  }

  /// On a canvas, z is mostly left out.
  static Vector3 Padded(const JsonNode& json, float z, SettingReader& reader) {
    // Two numbers get the caller's `z`: a scale of [2, 3] becomes (2, 3, 1), while a position gets
    // 0.
    if (!json.Is(Shape::Array) || json.children.size() != 2) return reader.Read<Vector3>(json);
    const auto flat = reader.Read<Vector2>(json);
    return {flat.x, flat.y, z};
  }

  void AddChildren(const JsonNode& json, SceneObject& parent) {
    Expect(json.Is(Shape::Array), "a list of children", json);
    for (const JsonNode& child : json.children) {
      // Serves as the place in errors until the name is known, and as the default name. It counts
      // children from a template too: after two of those, the first listed here is "child 2".
      const std::string place = fmt::format("child {}", parent.ChildCount());
      SceneObject* object = nullptr;
      Within(place, [&] { object = &Scene::Current().Adopt(Begin(child, place), &parent); });
      // Set before `Fill`, so the child's own "layer" still wins; a child made from a template
      // keeps the template's.
      if (child.Find("template") == nullptr) object->layer = parent.layer;
      Within(object->name, [&] { Fill(child, *object); });
    }
  }

  void Override(const JsonNode& json, SceneObject& object) {
    for (const JsonNode& changes : MembersOf(json)) {
      Within(changes.name, [&] {
        const Ref<SceneObject> target = object.Find(changes.name);
        if (!target) throw FormatError("there is no such child");
        // `Fill` skips these two keys, so without this check they would be ignored in silence.
        if (changes.Find("name") || changes.Find("template")) throw FormatError("a name or a template cannot change");
        Fill(changes, *target);
      });
    }
  }

  /// One object of settings changes the component that a template brought, if it did; a list adds one for each.
  void AddComponents(const std::string& key, const JsonNode& json, SceneObject& object) {
    const Reflect::Type& type = ComponentType(key);
    const auto add = [&] {
      // Attached at once, though its settings are read later, so that other components' settings
      // can already find it.
      object.Attach(CreateComponent(type));
      return Ref<Component>(object.Components().back());
    };
    if (json.Is(Shape::Array)) {
      for (const JsonNode& settings : json.children) components_.push_back({add(), key, &settings});
    } else {
      const Ref<Component> existing = GetComponent(object, type);
      // Only a component of exactly this type is changed; if the one found is of a derived type, a
      // new one is added.
      components_.push_back({existing && *Reflect::ViewOf(*existing).type == type ? existing : add(), key, &json});
    }
  }

  std::vector<PendingComponent> components_;
  int objectCount_ = 0;
};

}  // namespace

std::shared_ptr<SceneObject> ParseSceneFile(std::string_view text, std::string defaultName) {
  // The parsed JSON is a temporary that lives until the end of this statement, which covers both
  // passes and the pointers they keep.
  return TreeReader().Read(JsonNode::Parse(text), std::move(defaultName));
}

}  // namespace Host

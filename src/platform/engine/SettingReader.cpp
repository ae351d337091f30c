/*
 * Turns parsed JSON into values of reflected types, led by the type of the target. ReadMember
 * finds a member by name and passes its place to ReadValue, which picks the reader for the type;
 * the readers for lists and composites come back to ReadValue for their parts. The same text can
 * thus be a file, a primitive, an enumerator or a path to an object, depending on where it stands.
 * Errors collect the names of the enclosing members and indexes on their way out through Within.
 */
#include "platform/engine/SettingReader.h"

#include <fmt/core.h>

#include <charconv>

#include "platform/engine/Assets.h"
#include "platform/engine/Mesh.h"
#include "platform/math/Rect.h"

namespace Host {
namespace {

using Reflect::Kind;
using Reflect::MutableView;
using Reflect::Place;
using Reflect::TypeOf;
using Shape = JsonNode::Kind;

/// Marks a text as the path of a file, where it could also be something else.
constexpr char kFileMark = '@';

// Numbers and booleans share the last case and appear as written, while texts get quotes, so a
// message tells 5 from "5".
FormatError Unexpected(std::string_view expected, const JsonNode& found) {
  const std::string shown = found.Is(Shape::Object)  ? "an object"
                            : found.Is(Shape::Array) ? fmt::format("a list of {}", found.children.size())
                            : found.Is(Shape::Text)  ? fmt::format("\"{}\"", found.text)
                            : found.Is(Shape::Null)  ? "null"
                                                     : found.text;
  return FormatError(fmt::format("expected {}, found {}", expected, shown));
}

template <class T>
T ReadScalar(const JsonNode& json) {
  if constexpr (std::is_same_v<T, bool>) {
    Expect(json.Is(Shape::Bool), "true or false", json);
    return json.text == "true";
  } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, char16_t>) {
    T value{};
    const char* end = json.text.data() + json.text.size();
    const auto [next, error] = std::from_chars(json.text.data(), end, value);
    // The whole text must be used up and fit the type: for an int, "1.5" stops at the point and is
    // refused, as is a number out of range.
    if (json.Is(Shape::Number) && error == std::errc() && next == end) return value;
    throw Unexpected(fmt::format("a number of the type {}", TypeOf<T>().Name()), json);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return TextOf(json);
  } else {
    throw FormatError("a file cannot set a value of this type");
  }
}

// An enum can be given by name or as a number; the number skips the lookup and is read like any
// other scalar.
void ReadPlain(const JsonNode& json, MutableView value) {
  if (value.type->IsEnum() && json.Is(Shape::Text)) {
    const Reflect::Enumerator* enumerator = value.type->FindEnumerator(TextOf(json));
    Expect(enumerator != nullptr, fmt::format("a name of {}", value.type->Name()), json);
    return value.StoreInteger(enumerator->value);
  }
  Reflect::VisitScalar(value.type->Code(), [&]<class T>(std::type_identity<T>) { value.Store(ReadScalar<T>(json)); });
}

Color ReadHexColor(const JsonNode& json) {
  const auto color = ParseHtmlColor(TextOf(json));
  Expect(color.has_value(), "a colour such as \"#ff8000\"", json);
  return ToColor(*color);
}

bool NamesFile(const JsonNode& json) { return json.Is(Shape::Text) && TextOf(json).starts_with(kFileMark); }

}  // namespace

// Nested calls build a path from the inside out: a bad third item in a member `points` reports
// "points: 2: expected ...". Any Error comes out as a FormatError, whatever its type was.
void Within(std::string_view place, FunctionRef<void()> read) {
  try {
    read();
  } catch (const Error& error) {
    throw FormatError(fmt::format("{}: {}", place, error.what()));
  }
}

void Expect(bool holds, std::string_view expected, const JsonNode& found) {
  if (!holds) throw Unexpected(expected, found);
}

const std::string& TextOf(const JsonNode& json) {
  Expect(json.Is(Shape::Text), "a text", json);
  return json.text;
}

const std::vector<JsonNode>& ItemsOf(const JsonNode& json) {
  Expect(json.Is(Shape::Array), "a list", json);
  return json.children;
}

const std::vector<JsonNode>& MembersOf(const JsonNode& json) {
  Expect(json.Is(Shape::Object), "an object", json);
  return json.children;
}

void SettingReader::ReadMembers(const JsonNode& json, MutableView owner) {
  for (const JsonNode& member : MembersOf(json)) ReadMember(member, owner, member.name);
}

void SettingReader::ReadMember(const JsonNode& json, MutableView owner, const std::string& name) {
  Within(name, [&] {
    const Reflect::Member* member = owner.type->FindMember(name);
    if (member == nullptr || member->IsStatic() || !member->CanWrite()) {
      throw FormatError(fmt::format("{} has no such setting", owner.type->Name()));
    }
    member->Edit(owner, [&](Place place) { ReadValue(json, place); });
  });
}

// Types with a form of their own come first, ahead of the general kinds. Null clears a nullable
// place; elsewhere it goes on to the reader for the type.
void SettingReader::ReadValue(const JsonNode& json, Place place) {
  const Reflect::Type& type = place.DeclaredType();
  if (json.Is(Shape::Null) && place.holder->IsNullable()) return place.Set(nullptr);
  // NamesFile counts as 0 or 1 here, so it strips the mark if there is one: "@a.png" and "a.png"
  // load the same file.
  if (type == TypeOf<Texture>()) return place.Set(Assets::Current().LoadTexture(TextOf(json).substr(NamesFile(json))));
  if (type == TypeOf<Mesh>()) return ReadMesh(json, place);
  if (type == TypeOf<SceneObject>() || type.DerivesFrom(TypeOf<Component>())) {
    return place.Set(ReadReference(TextOf(json), type));
  }
  // What a pointer holds may be shared with a template, which an override must leave as it is.
  if (!place.Peek() || (type.Is(Kind::Class) && place.holder->IsNullable())) place.Set(type.Create());
  if (type.Is(Kind::Scalar) || type.IsEnum()) return ReadPlain(json, place.Open());
  if (type.AsSequence() != nullptr) return ReadItems(json, place.Open());
  if (type.Is(Kind::Record) || type.Is(Kind::Class)) return ReadComposite(json, place.Open());
  throw FormatError("a file cannot set a value of this type");
}

void SettingReader::ReadItems(const JsonNode& json, MutableView sequence) {
  const Reflect::Sequence& items = *sequence.type->AsSequence();
  // A list replaces the earlier items and does not add to them.
  items.Resize(sequence.data, 0);
  for (const JsonNode& item : ItemsOf(json)) {
    // The count is taken before the append, so it is the index of the new item, from 0.
    Within(std::to_string(items.Count(sequence.data)),
           [&] { items.Append(sequence.data, [&](Place place) { ReadValue(item, place); }); });
  }
}

void SettingReader::ReadMesh(const JsonNode& json, Place place) {
  // Without the mark, a text names a primitive. Every other form fills a new mesh, which is
  // completed once all its fields are read and only then put in place.
  if (json.Is(Shape::Text) && !NamesFile(json)) {
    const auto primitive = Mesh::Primitive(TextOf(json));
    Expect(primitive != nullptr, "the name of a primitive", json);
    return place.Set(primitive);
  }
  const auto mesh = std::make_shared<Mesh>();
  ReadComposite(json, Reflect::ViewOf(*mesh));
  mesh->Complete();
  place.Set(mesh);
}

void SettingReader::ReadComposite(const JsonNode& json, MutableView value) {
  if (NamesFile(json)) {
    // The file's content may take any form that is allowed here, even another file's name. The
    // same reader goes on, so references inside the file still start from `origin_`.
    Assets::Current().ReadNested(TextOf(json).substr(1),
                                 [&](auto text) { ReadComposite(JsonNode::Parse(text), value); });
  } else if (*value.type == TypeOf<Color>() && json.Is(Shape::Text)) {
    value.Get<Color>() = ReadHexColor(json);
  } else if (json.Is(Shape::Array)) {
    ReadInOrder(json, value);
  } else {
    // Any other shape ends here too, and MembersOf refuses it with "expected an object".
    ReadMembers(json, value);
  }
}

/// A list stands for all fields in their order, or for the one field that is a list itself.
void SettingReader::ReadInOrder(const JsonNode& json, MutableView value) {
  std::vector<std::string> names;
  for (const Reflect::Member* field : value.type->Fields()) names.push_back(field->Name());
  // For a Rect, these four names replace the ones that its type lists.
  if (*value.type == TypeOf<Rect>()) names = {"x", "y", "width", "height"};
  // With a single field, the list as a whole is that field's value, not a list of one value per
  // field.
  if (names.size() == 1) return ReadMember(json, value, names.front());
  // No field may be left out in this form: [0, 0, 5] for a Rect fails with "expected a list of 4,
  // found a list of 3".
  Expect(json.children.size() == names.size(), fmt::format("a list of {}", names.size()), json);
  for (std::size_t index = 0; index < names.size(); ++index) ReadMember(json.children[index], value, names[index]);
}

Boxed SettingReader::ReadReference(const std::string& path, const Reflect::Type& type) const {
  const bool isFile = path.starts_with(kFileMark);
  // The last colon splits off a component's type: "../door:Hinge" means the Hinge on "../door".
  // Without one, the type of the place decides. A file's path is not split, so a colon in it stays
  // part of the path.
  const std::size_t colon = isFile ? path.npos : path.rfind(':');
  SceneObject& object = isFile ? *Assets::Current().LoadTemplate(path.substr(1)) : FindObject(path.substr(0, colon));
  if (type == TypeOf<SceneObject>()) return Reflect::Borrow(object);
  const Reflect::Type& wanted = colon == path.npos ? type : ComponentType(path.substr(colon + 1));
  const Ref<Component> component = GetComponent(object, wanted);
  if (!component) throw FormatError(fmt::format("\"{}\" has no {}", path, wanted.Name()));
  return component;
}

// An empty path is the origin itself, and a leading slash starts from the root of its tree. Empty
// and "." steps stay put, so "../a//b" goes up, then to "a", then to "b".
SceneObject& SettingReader::FindObject(std::string_view path) const {
  SceneObject* object = &origin_;
  while (path.starts_with('/') && object->Parent() != nullptr) object = object->Parent();
  for (std::string_view rest = path; !rest.empty();) {
    const std::string_view step = rest.substr(0, rest.find('/'));
    // The last step has no slash after it, and removing more than is left would be undefined,
    // hence the minimum.
    rest.remove_prefix(std::min(rest.size(), step.size() + 1));
    if (!step.empty() && step != ".") object = step == ".." ? object->Parent() : object->Find(step).Get();
    // Reached by a step above the root as well as by a name that no child has.
    if (object == nullptr) throw FormatError(fmt::format("there is no object \"{}\"", path));
  }
  return *object;
}

}  // namespace Host

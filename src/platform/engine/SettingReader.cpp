#include "platform/engine/SettingReader.h"

#include <fmt/core.h>

#include <limits>
#include <utility>

#include "platform/engine/Assets.h"
#include "platform/engine/Mesh.h"
#include "platform/math/Rect.h"

namespace Host {
namespace {

using Reflect::Kind;
using Reflect::MutableView;
using Reflect::Place;
using Reflect::TypeOf;

constexpr int kDeepestJson = 100;

/// Marks a text as the path of a file, where it could also be something else.
constexpr char kFileMark = '@';

template <class T>
T ReadScalar(const Json& json) {
  if constexpr (std::is_same_v<T, bool>) {
    Expect(json.is_boolean(), "true or false", json);
    return json.get<bool>();
  } else if constexpr (std::is_floating_point_v<T>) {
    Expect(json.is_number() && std::abs(json.get<double>()) <= std::numeric_limits<T>::max(), "a number", json);
    return json.get<T>();
  } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char16_t>) {
    const bool fits = json.is_number_unsigned()
                          ? std::in_range<T>(json.get<std::uint64_t>())
                          : json.is_number_integer() && std::in_range<T>(json.get<std::int64_t>());
    Expect(fits, fmt::format("an integer of the type {}", TypeOf<T>().Name()), json);
    return json.get<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return TextOf(json);
  } else {
    throw FormatError("a file cannot set a value of this type");
  }
}

void ReadPlain(const Json& json, MutableView value) {
  if (value.type->IsEnum() && json.is_string()) {
    const Reflect::Enumerator* enumerator = value.type->FindEnumerator(TextOf(json));
    Expect(enumerator != nullptr, fmt::format("a name of {}", value.type->Name()), json);
    return value.StoreInteger(enumerator->value);
  }
  Reflect::VisitScalar(value.type->Code(), [&]<class T>(std::type_identity<T>) { value.Store(ReadScalar<T>(json)); });
}

Color ReadHexColor(const Json& json) {
  const auto color = ParseHtmlColor(TextOf(json));
  Expect(color.has_value(), "a colour such as \"#ff8000\"", json);
  return ToColor(*color);
}

bool NamesFile(const Json& json) { return json.is_string() && TextOf(json).starts_with(kFileMark); }

}  // namespace

Json ParseJson(std::string_view text) {
  const auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
    if (depth > kDeepestJson) throw FormatError("nested too deeply");
    return true;
  };
  try {
    return Json::parse(text, limitDepth, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::exception& error) {
    const std::string_view message = error.what();
    throw FormatError(std::string(message.substr(message.find(' ') + 1)));  // Without the library's error number.
  }
}

void Within(std::string_view place, FunctionRef<void()> read) {
  try {
    read();
  } catch (const Error& error) {
    throw FormatError(fmt::format("{}: {}", place, error.what()));
  }
}

void Expect(bool holds, std::string_view expected, const Json& found) {
  if (holds) return;
  const std::string shown = found.is_object()  ? "an object"
                            : found.is_array() ? fmt::format("a list of {}", found.size())
                                               : found.dump();
  throw FormatError(fmt::format("expected {}, found {}", expected, shown));
}

const std::string& TextOf(const Json& json) {
  Expect(json.is_string(), "a text", json);
  return json.get_ref<const std::string&>();
}

void SettingReader::ReadMembers(const Json& json, MutableView owner) {
  Expect(json.is_object(), "an object", json);
  for (const auto& entry : json.items()) ReadMember(entry.value(), owner, entry.key());
}

void SettingReader::ReadMember(const Json& json, MutableView owner, const std::string& name) {
  Within(name, [&] {
    const Reflect::Member* member = owner.type->FindMember(name);
    if (member == nullptr || member->IsStatic() || !member->CanWrite()) {
      throw FormatError(fmt::format("{} has no such setting", owner.type->Name()));
    }
    member->Edit(owner, [&](Place place) { ReadValue(json, place); });
  });
}

void SettingReader::ReadValue(const Json& json, Place place) {
  const Reflect::Type& type = place.DeclaredType();
  if (json.is_null() && place.holder->IsNullable()) return place.Set(nullptr);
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

void SettingReader::ReadItems(const Json& json, MutableView sequence) {
  Expect(json.is_array(), "a list", json);
  const Reflect::Sequence& items = *sequence.type->AsSequence();
  items.Resize(sequence.data, 0);
  for (std::size_t index = 0; index < json.size(); ++index) {
    items.Append(sequence.data,
                 [&](Place item) { Within(std::to_string(index), [&] { ReadValue(json[index], item); }); });
  }
}

void SettingReader::ReadMesh(const Json& json, Place place) {
  if (json.is_string() && !NamesFile(json)) {
    const auto primitive = Mesh::Primitive(TextOf(json));
    Expect(primitive != nullptr, "the name of a primitive", json);
    return place.Set(primitive);
  }
  const auto mesh = std::make_shared<Mesh>();
  ReadComposite(json, Reflect::ViewOf(*mesh));
  mesh->Complete();
  place.Set(mesh);
}

void SettingReader::ReadComposite(const Json& json, MutableView value) {
  if (NamesFile(json)) {
    Assets::Current().ReadNested(TextOf(json).substr(1), [&](auto text) { ReadComposite(ParseJson(text), value); });
  } else if (*value.type == TypeOf<Color>() && json.is_string()) {
    value.Get<Color>() = ReadHexColor(json);
  } else if (json.is_array()) {
    ReadInOrder(json, value);
  } else {
    ReadMembers(json, value);
  }
}

/// A list stands for all fields in their order, or for the one field that is a list itself.
void SettingReader::ReadInOrder(const Json& json, MutableView value) {
  std::vector<std::string> names;
  for (const Reflect::Member* field : value.type->Fields()) names.push_back(field->Name());
  if (*value.type == TypeOf<Rect>()) names = {"x", "y", "width", "height"};
  if (names.size() == 1) return ReadMember(json, value, names.front());
  Expect(json.size() == names.size(), fmt::format("a list of {}", names.size()), json);
  for (std::size_t index = 0; index < names.size(); ++index) ReadMember(json[index], value, names[index]);
}

Boxed SettingReader::ReadReference(const std::string& path, const Reflect::Type& type) const {
  const bool isFile = path.starts_with(kFileMark);
  const std::size_t colon = isFile ? path.npos : path.rfind(':');
  SceneObject& object = isFile ? *Assets::Current().LoadTemplate(path.substr(1)) : FindObject(path.substr(0, colon));
  if (type == TypeOf<SceneObject>()) return Reflect::Borrow(object);
  const Reflect::Type& wanted = colon == path.npos ? type : ComponentType(path.substr(colon + 1));
  const Ref<Component> component = GetComponent(object, wanted);
  if (!component) throw FormatError(fmt::format("\"{}\" has no {}", path, wanted.Name()));
  return component;
}

SceneObject& SettingReader::FindObject(std::string_view path) const {
  SceneObject* object = &origin_;
  while (path.starts_with('/') && object->Parent() != nullptr) object = object->Parent();
  for (std::string_view rest = path; !rest.empty();) {
    const std::string_view step = rest.substr(0, rest.find('/'));
    rest.remove_prefix(std::min(rest.size(), step.size() + 1));
    if (!step.empty() && step != ".") object = step == ".." ? object->Parent() : object->Find(step).Get();
    if (object == nullptr) throw FormatError(fmt::format("there is no object \"{}\"", path));
  }
  return *object;
}

}  // namespace Host

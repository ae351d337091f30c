// The text helpers of NetConvertBase.

#include <array>
#include <span>
#include <string>
#include <tuple>

#include "containers/NetConvertBase.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Parse.h"
#include "platform/reflect/Registry.h"

namespace Net::Share {
namespace {

using Pieces = std::span<const std::string_view>;
using Labels = std::array<std::string_view, 4>;

// Gives null, before any parsing, unless the name and the number of pieces both fit Value. Each
// label is removed from the piece at its own index, and the parsed components fill Value in text
// order.
template <class Value, class Component, std::size_t kCount>
Boxed Read(std::string_view typeName, Pieces pieces, const Labels& labels = {}) {
  if (pieces.size() != kCount || typeName != Reflect::TypeOf<Value>().FullName()) return nullptr;
  std::array<Component, kCount> components{};
  for (std::size_t i = 0; i < kCount; ++i) components[i] = ParseText<Component>(ReplaceAll(pieces[i], labels[i], ""));
  return std::apply([](auto... component) { return Value{component...}; }, components);
}

}  // namespace

// Enums branch off here, since the overload by name has no case for them.
Boxed NetConvertBase::StringToValue(const Reflect::Type& type, std::string_view text) {
  return type.IsEnum() ? Reflect::ParseEnum(type, text) : StringToValue(type.FullName(), text);
}

Boxed NetConvertBase::StringToValue(std::string_view typeName, std::string_view text) {
  // A name that finds no type is not yet a failure: it can still match a vector, rectangle,
  // quaternion or colour below.
  const Reflect::Type* const type = Reflect::FindType(typeName);
  if (type != nullptr && type->IsPrimitive()) return Reflect::ParsePrimitive(*type, text);
  if (type != nullptr && type->Code() == Reflect::TypeCode::String) return text;
  return To_Vector234_Rect_Quaternion_Color(typeName, text);
}

Boxed NetConvertBase::To_Vector234_Rect_Quaternion_Color(std::string_view typeName, std::string_view text) {
  // "(1, 2)" loses both brackets. "RGBA(1, 0, 0, 1)" loses only the closing one here, and its
  // "RGBA(" goes later as the label of the first piece.
  const auto pieces = SplitText(TrimEnd(TrimStart(Trim(text), "("), ")"), ",");
  // The whole list is built before the loop starts, so every Read runs, but the name lets at most
  // one give a value. Four floats fit several of these types, so only the name tells them apart.
  for (const Boxed& value :
       {Read<Host::Vector2, float, 2>(typeName, pieces), Read<Host::Vector3, float, 3>(typeName, pieces),
        Read<Host::Vector4, float, 4>(typeName, pieces), Read<Host::Quaternion, float, 4>(typeName, pieces),
        Read<Host::Rect, float, 4>(typeName, pieces, {"x:", "y:", "width:", "height:"}),
        Read<Host::Color, float, 4>(typeName, pieces, {"RGBA("}),
        Read<Host::Color32, std::uint8_t, 4>(typeName, pieces, {"RGBA("})}) {
    if (value) return value;
  }
  return nullptr;
}

// The type name decides, not the method: given the name of Rect and a fitting text, this returns a
// Rect. The same holds for the three methods that follow.
Boxed NetConvertBase::ToVector2_3_4(std::string_view typeName, std::string_view text) {
  return To_Vector234_Rect_Quaternion_Color(typeName, text);
}

Boxed NetConvertBase::ToQuaternion(std::string_view typeName, std::string_view text) {
  return To_Vector234_Rect_Quaternion_Color(typeName, text);
}

Boxed NetConvertBase::ToRect(std::string_view typeName, std::string_view text) {
  return To_Vector234_Rect_Quaternion_Color(typeName, text);
}

Boxed NetConvertBase::ToColor(std::string_view typeName, std::string_view text) {
  return To_Vector234_Rect_Quaternion_Color(typeName, text);
}

}  // namespace Net::Share

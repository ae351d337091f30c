// The order of the members fixes their presence bits on the wire.

#include "platform/math/MathTypes.h"

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Registry.h"

namespace Host {
namespace {

using Reflect::ReadThrough;
using Reflect::TypeBuilder;

// Serves types with two, three or four axes. Fields are added in the order x, y, z, w, which must
// stay as it is for the wire. The builder is returned so that callers can append properties and a
// constructor.
template <class T>
TypeBuilder<T>& DescribeAxes(TypeBuilder<T>& type, std::string_view name) {
  type.Record(name, Reflect::Scripted()).Field("x", &T::x).Field("y", &T::y);
  // The test depends on `T`, so a missing member skips the field instead of failing to compile:
  // `Vector2` ends with y, `Quaternion` goes on to w.
  if constexpr (requires { &T::z; }) type.Field("z", &T::z);
  if constexpr (requires { &T::w; }) type.Field("w", &T::w);
  return type;
}

// `Channel` is `float` for `Color` and a byte for `Color32`, so the constructor takes whatever the
// type stores.
template <class T>
void DescribeChannels(TypeBuilder<T>& type, std::string_view name) {
  using Channel = decltype(T::r);
  type.Record(name, Reflect::Scripted()).Field("r", &T::r).Field("g", &T::g).Field("b", &T::b).Field("a", &T::a);
  type.template Constructor<Channel, Channel, Channel, Channel>();
}

}  // namespace

void Describe(TypeBuilder<Vector2>& type) { DescribeAxes(type, "Host.Vector2").Constructor<float, float>(); }
void Describe(TypeBuilder<Vector3>& type) { DescribeAxes(type, "Host.Vector3").Constructor<float, float, float>(); }
void Describe(TypeBuilder<Vector4>& type) {
  DescribeAxes(type, "Host.Vector4").Constructor<float, float, float, float>();
}
void Describe(TypeBuilder<Color>& type) { DescribeChannels(type, "Host.Color"); }
void Describe(TypeBuilder<Color32>& type) { DescribeChannels(type, "Host.Color32"); }

// The four components come first; the angles are computed from them by `ToEuler` and written back
// through `SetEulerAngles`.
void Describe(TypeBuilder<Quaternion>& type) {
  DescribeAxes(type, "Host.Quaternion")
      .Property("eulerAngles", &Quaternion::ToEuler, &Quaternion::SetEulerAngles, ReadThrough{"ToEuler"})
      .Constructor<float, float, float, float>();
}

// `position` and `min` share the getter `Min` but differ in their setters. The text in a
// `ReadThrough` repeats the getter's name, which the compiler does not compare, so rename both
// together.
void Describe(TypeBuilder<Rect>& type) {
  type.Record("Host.Rect")
      .PlainProperty("x", &Rect::x)
      .PlainProperty("y", &Rect::y)
      .Property("position", &Rect::Min, &Rect::SetPosition, ReadThrough{"Min"})
      .Property("center", &Rect::Center, &Rect::SetCenter, ReadThrough{"Center"})
      .Property("min", &Rect::Min, &Rect::SetMin, ReadThrough{"Min"})
      .Property("max", &Rect::Max, &Rect::SetMax, ReadThrough{"Max"})
      .PlainProperty("width", &Rect::width)
      .PlainProperty("height", &Rect::height)
      .Property("size", &Rect::Size, &Rect::SetSize, ReadThrough{"Size"})
      .Property("xMin", &Rect::XMin, &Rect::SetXMin, ReadThrough{"XMin"})
      .Property("yMin", &Rect::YMin, &Rect::SetYMin, ReadThrough{"YMin"})
      .Property("xMax", &Rect::XMax, &Rect::SetXMax, ReadThrough{"XMax"})
      .Property("yMax", &Rect::YMax, &Rect::SetYMax, ReadThrough{"YMax"});
}

void RegisterMathTypes() { Reflect::Register<Vector2, Vector3, Vector4, Quaternion, Rect, Color, Color32>("Host"); }

}  // namespace Host

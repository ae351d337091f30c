// The descriptions of the vectors, the quaternion, the rectangle and the colours. `normalized` is not among the
// properties: it has the type of its owner, so whatever walks properties would never end.

#include "net/protocol/Color.h"
#include "net/protocol/Quaternion.h"
#include "net/protocol/Rect.h"
#include "net/protocol/Vector4.h"
#include "platform/reflect/Boxed.h"

namespace Net {
namespace {

// Describes x and y, then whichever of z, w and the magnitudes the type has, so one template
// serves the vectors and the quaternion. It hands back the builder so that the caller can add the
// constructor that matches its number of components.
template <class V>
Reflect::TypeBuilder<V>& DescribeAxes(Reflect::TypeBuilder<V>& type, std::string_view name) {
  type.Record(name, Reflect::Protobuf::AllFields).Field("x", &V::x).Field("y", &V::y);
  // Asks whether the member exists; where it does not, the branch is discarded and `&V::z` is not
  // compiled.
  if constexpr (requires { &V::z; }) type.Field("z", &V::z);
  if constexpr (requires { &V::w; }) type.Field("w", &V::w);
  if constexpr (requires { &V::magnitude; }) {
    // Both follow from the components, hence no setters.
    type.Property("magnitude", &V::magnitude, nullptr).Property("sqrMagnitude", &V::sqrMagnitude, nullptr);
  }
  return type;
}

// `Channel` is taken from the type's own `r`, so the constructor is registered with the argument
// type that each colour uses.
template <class C>
Reflect::TypeBuilder<C>& DescribeChannels(Reflect::TypeBuilder<C>& type, std::string_view name) {
  using Channel = decltype(C::r);
  type.Record(name, Reflect::Protobuf::AllFields);
  type.Field("r", &C::r).Field("g", &C::g).Field("b", &C::b).Field("a", &C::a).Field("hex", &C::hex);
  // `template` is needed because the type of `type` depends on `C`; without it the `<` would be
  // read as less-than.
  return type.template Constructor<Channel, Channel, Channel, Channel>();
}

}  // namespace

void Describe(Reflect::TypeBuilder<Vector2>& type) { DescribeAxes(type, "Net.Vector2").Constructor<float, float>(); }

void Describe(Reflect::TypeBuilder<Vector3>& type) {
  DescribeAxes(type, "Net.Vector3").Constructor<float, float, float>();
}

void Describe(Reflect::TypeBuilder<Vector4>& type) {
  DescribeAxes(type, "Net.Vector4").Constructor<float, float, float, float>();
}

void Describe(Reflect::TypeBuilder<Quaternion>& type) {
  DescribeAxes(type, "Net.Quaternion").Constructor<float, float, float, float>();
}

/// The binary forms carry the properties that can be set, in this order.
void Describe(Reflect::TypeBuilder<Rect>& type) {
  // The setters depend on one another, so their order matters. Take the values of (1, 2, 3, 4)
  // applied in turn to a zero rectangle: `center` moves the still sizeless rectangle to (2.5, 4),
  // `min` brings the corner back to (1, 2) but leaves a size of (1.5, 2), and `max`, which is (4,
  // 6), makes the size (3, 4). The setters after that change nothing. The four edges without a
  // setter repeat `xMin`, `xMax`, `yMin` and `yMax`.
  type.Record("Net.Rect", Reflect::Protobuf::AllFields)
      .Field("m_XMin", &Rect::m_XMin, Reflect::Private())
      .Field("m_YMin", &Rect::m_YMin, Reflect::Private())
      .Field("m_Width", &Rect::m_Width, Reflect::Private())
      .Field("m_Height", &Rect::m_Height, Reflect::Private())
      .Property("x", &Rect::x, &Rect::SetX)
      .Property("y", &Rect::y, &Rect::SetY)
      .Property("position", &Rect::position, &Rect::SetPosition)
      .Property("center", &Rect::center, &Rect::SetCenter)
      .Property("min", &Rect::min, &Rect::SetMin)
      .Property("max", &Rect::max, &Rect::SetMax)
      .Property("width", &Rect::width, &Rect::SetWidth)
      .Property("height", &Rect::height, &Rect::SetHeight)
      .Property("size", &Rect::size, &Rect::SetSize)
      .Property("xMin", &Rect::xMin, &Rect::SetXMin)
      .Property("yMin", &Rect::yMin, &Rect::SetYMin)
      .Property("xMax", &Rect::xMax, &Rect::SetXMax)
      .Property("yMax", &Rect::yMax, &Rect::SetYMax)
      .Property("left", &Rect::left, nullptr)
      .Property("right", &Rect::right, nullptr)
      .Property("top", &Rect::top, nullptr)
      .Property("bottom", &Rect::bottom, nullptr)
      .Constructor<float, float, float, float>();
}

void Describe(Reflect::TypeBuilder<Color>& type) {
  DescribeChannels(type, "Net.Color")
      .Property("grayscale", &Color::grayscale, nullptr)
      .Property("maxColorComponent", &Color::maxColorComponent, nullptr);
}

void Describe(Reflect::TypeBuilder<Color32>& type) { DescribeChannels(type, "Net.Color32"); }

}  // namespace Net

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/protocol/Vector4.h"
#include "platform/math/Color.h"
#include "platform/reflect/Describe.h"

namespace Net {

/// Components are nominally 0..1 and never clamped on store.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
  /// Digits without the "#". When they parse, they win over the components in the conversions to the engine's colours;
  /// nothing else looks at them, and only `FromHost` fills them.
  std::optional<std::string> hex;

  Color() = default;
  Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a), hex(std::in_place) {}

  Color(const Host::Color& c) : Color(FromHost(c)) {}
  Color(const Host::Color32& c) : Color(FromHost32(c)) {}
  Color(const Vector4& v) : Color(FromVector4(v)) {}
  operator Host::Color() const { return ToHost(); }
  operator Host::Color32() const { return ToHost32(); }
  operator Vector4() const { return ToVector4(); }

  [[nodiscard]] static Color FromHost(const Host::Color& c);
  [[nodiscard]] static Color FromHost32(const Host::Color32& c);
  [[nodiscard]] static Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
  [[nodiscard]] Host::Color ToHost() const;
  [[nodiscard]] Host::Color32 ToHost32() const { return Host::ToColor32(ToHost()); }
  [[nodiscard]] Vector4 ToVector4() const { return {r, g, b, a}; }

  [[nodiscard]] static Color red() { return {1, 0, 0}; }
  [[nodiscard]] static Color green() { return {0, 1, 0}; }
  [[nodiscard]] static Color blue() { return {0, 0, 1}; }
  [[nodiscard]] static Color white() { return {1, 1, 1}; }
  [[nodiscard]] static Color black() { return {0, 0, 0}; }
  [[nodiscard]] static Color yellow() { return {1, 235.0f / 255, 4.0f / 255}; }
  [[nodiscard]] static Color cyan() { return {0, 1, 1}; }
  [[nodiscard]] static Color magenta() { return {1, 0, 1}; }
  [[nodiscard]] static Color gray() { return {0.5f, 0.5f, 0.5f}; }
  [[nodiscard]] static Color grey() { return gray(); }
  [[nodiscard]] static Color clear() { return {0, 0, 0, 0}; }

  float& operator[](int index);
  float operator[](int index) const;

  [[nodiscard]] float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  [[nodiscard]] float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  [[nodiscard]] Color RGBMultiplied(float m) const { return {r * m, g * m, b * m, a}; }
  [[nodiscard]] Color RGBMultiplied(const Color& m) const { return {r * m.r, g * m.g, b * m.b, a}; }
  [[nodiscard]] Color AlphaMultiplied(float m) const { return {r, g, b, a * m}; }

  [[nodiscard]] static Color Lerp(const Color& a, const Color& b, float t);
  [[nodiscard]] static Color LerpUnclamped(const Color& a, const Color& b, float t);

  /// Hue, saturation and value are 0..1. Without `hdr` the channels are clamped to that range too.
  [[nodiscard]] static Color HSVToRGB(float H, float S, float V, bool hdr = true);
  static void RGBToHSV(const Color& color, float& H, float& S, float& V);

  [[nodiscard]] bool Equals(const Color& other) const { return ToVector4().Equals(other.ToVector4()); }
  [[nodiscard]] std::int32_t GetHashCode() const { return ToVector4().GetHashCode(); }
  [[nodiscard]] std::string ToString(std::string_view format = "F3") const;

  friend bool operator==(const Color& p, const Color& q) { return p.Components() == q.Components(); }
  friend bool operator==(const Color& p, const Host::Color& q) { return p.Components() == q; }

  friend Color operator+(const Color& p, const Color& q) { return p + q.Components(); }
  friend Color operator-(const Color& p, const Color& q) { return p - q.Components(); }
  friend Color operator*(const Color& p, const Color& q) { return p * q.Components(); }
  friend Color operator*(const Color& c, float factor) { return FromVector4(c.ToVector4() * factor); }
  friend Color operator*(float factor, const Color& c) { return c * factor; }
  friend Color operator/(const Color& c, float divisor) { return FromVector4(c.ToVector4() / divisor); }

  // With the engine's colour, the result has the type of the left operand.
  friend Color operator+(const Color& p, const Host::Color& q) { return FromComponents(p.Components() + q); }
  friend Color operator-(const Color& p, const Host::Color& q) { return FromComponents(p.Components() - q); }
  friend Color operator*(const Color& p, const Host::Color& q) { return FromComponents(p.Components() * q); }
  friend Color operator/(const Color& p, const Host::Color& q) { return FromComponents(p.Components() / q); }
  friend Host::Color operator+(const Host::Color& p, const Color& q) { return p + q.Components(); }
  friend Host::Color operator-(const Host::Color& p, const Color& q) { return p - q.Components(); }
  friend Host::Color operator*(const Host::Color& p, const Color& q) { return p * q.Components(); }
  friend Host::Color operator/(const Host::Color& p, const Color& q) { return p / q.Components(); }

 private:
  [[nodiscard]] Host::Color Components() const { return {r, g, b, a}; }
  [[nodiscard]] static Color FromComponents(const Host::Color& c) { return {c.r, c.g, c.b, c.a}; }

  /// `offset` is the sector of the dominant channel; the other two follow it in the order red, green, blue.
  static void RGBToHSVHelper(float offset, float dominant, float second, float third, float& H, float& S, float& V);
};

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  /// As in `Color`.
  std::optional<std::string> hex;

  Color32() = default;
  Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
      : r(r), g(g), b(b), a(a), hex(std::in_place) {}

  Color32(const Host::Color32& c) : Color32(FromHost(c)) {}
  Color32(const Host::Color& c) : Color32(FromHostColor(c)) {}
  Color32(const Color& c) : Color32(FromColor(c)) {}
  operator Host::Color32() const { return ToHost(); }
  operator Host::Color() const { return ToHostColor(); }
  operator Color() const { return ToColor(); }

  /// `hex` gets six digits for an opaque colour and eight for any other.
  [[nodiscard]] static Color32 FromHost(const Host::Color32& c);
  /// These two clamp and truncate.
  [[nodiscard]] static Color32 FromHostColor(const Host::Color& c) { return FromColor({c.r, c.g, c.b, c.a}); }
  [[nodiscard]] static Color32 FromColor(const Color& c);
  [[nodiscard]] Host::Color32 ToHost() const;
  [[nodiscard]] Host::Color ToHostColor() const { return Host::ToColor(ToHost()); }
  [[nodiscard]] Color ToColor() const { return Color::FromHost32({r, g, b, a}); }

  [[nodiscard]] static Color32 Lerp(const Color32& a, const Color32& b, float t);
  /// A channel that would leave 0..255 stops there.
  [[nodiscard]] static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

  [[nodiscard]] std::string ToString(std::string_view format = {}) const;
};

void Describe(Reflect::TypeBuilder<Color>& type);
void Describe(Reflect::TypeBuilder<Color32>& type);

}  // namespace Net

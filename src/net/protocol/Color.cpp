#include "net/protocol/Color.h"

#include <fmt/core.h>

#include <array>

#include "platform/base/FloatToInt.h"

namespace Net {
namespace {

std::optional<Host::Color32> ParseHex(const std::optional<std::string>& hex) {
  return hex ? Host::ParseHtmlColor("#" + *hex) : std::nullopt;
}

float Color::*ChannelAt(int index) {
  if (index < 0 || index > 3) throw IndexOutOfRangeError();
  return std::array{&Color::r, &Color::g, &Color::b, &Color::a}[index];
}

Color FromSector(float H, float S, float V) {
  const int sector = Mathf::FloorToInt(H * 6);
  if (sector < -1 || sector > 6) return Color::black();
  const float f = H * 6 - static_cast<float>(sector);
  const float p = V * (1 - S);
  const float q = V * (1 - S * f);
  const float t = V * (1 - S * (1 - f));
  const Vector3 sectors[] = {{V, t, p}, {q, V, p}, {p, V, t}, {p, q, V}, {t, p, V}, {V, p, q}};
  const Vector3& rgb = sectors[(sector + 6) % 6];
  return {rgb.x, rgb.y, rgb.z};
}

}  // namespace

Color Color::FromHost(const Host::Color& c) {
  Color result = FromComponents(c);
  result.hex = Host::ToHexRgba(Host::ToColor32(c));
  return result;
}

Color Color::FromHost32(const Host::Color32& c) { return FromComponents(Host::ToColor(c)); }

Host::Color Color::ToHost() const {
  const auto parsed = ParseHex(hex);
  return parsed ? Host::ToColor(*parsed) : Components();
}

float& Color::operator[](int index) { return this->*ChannelAt(index); }
float Color::operator[](int index) const { return this->*ChannelAt(index); }

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
  if (S != 0 && V == 0) return black();
  const Color color = S == 0 ? Color(V, V, V) : FromSector(H, S, V);
  return hdr ? color : Color(Mathf::Clamp01(color.r), Mathf::Clamp01(color.g), Mathf::Clamp01(color.b));
}

void Color::RGBToHSV(const Color& color, float& H, float& S, float& V) {
  if (color.b > color.g && color.b > color.r) {
    RGBToHSVHelper(4, color.b, color.r, color.g, H, S, V);
  } else if (color.g > color.r) {
    RGBToHSVHelper(2, color.g, color.b, color.r, H, S, V);
  } else {
    RGBToHSVHelper(0, color.r, color.g, color.b, H, S, V);
  }
}

void Color::RGBToHSVHelper(float offset, float dominant, float second, float third, float& H, float& S, float& V) {
  const float chroma = dominant - Mathf::Min(second, third);
  const bool hasHue = dominant != 0 && chroma != 0;
  const float hue = hasHue ? (offset + (second - third) / chroma) / 6 : 0;
  H = hue < 0 ? hue + 1 : hue;
  S = hasHue ? chroma / dominant : 0;
  V = dominant;
}

std::string Color::ToString(std::string_view format) const { return "RGBA" + ToVector4().ToString(format); }

Color32 Color32::FromHost(const Host::Color32& c) {
  Color32 result(c.r, c.g, c.b, c.a);
  result.hex = c.a == 255 ? Host::ToHexRgb(c) : Host::ToHexRgba(c);
  return result;
}

Color32 Color32::FromColor(const Color& c) {
  const auto toByte = [](float value) { return FloatToInt<std::uint8_t>(Mathf::Clamp01(value) * 255); };
  return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

Host::Color32 Color32::ToHost() const { return ParseHex(hex).value_or(Host::Color32{r, g, b, a}); }

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
  const auto mix = [t](float from, float to) { return FloatToInt<std::uint8_t>(Mathf::LerpUnclamped(from, to, t)); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

std::string Color32::ToString(std::string_view format) const {
  const auto text = [format](std::uint8_t value) { return Floats::FormatByte(value, format); };
  return fmt::format("RGBA({}, {}, {}, {})", text(r), text(g), text(b), text(a));
}

}  // namespace Net

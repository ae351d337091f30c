// The value form of `NetConvertBinary`. Unlike the forms of `Segment`, it leaves a zero out altogether.

#include <algorithm>
#include <array>

#include "platform/base/Utf.h"
#include "serialization/NetConvertBinary.h"

namespace Net::Share {
namespace {

using Reflect::TypeCode;

/// A value of at least `from` takes `width` bytes. Some steps lie lower, and some are wider, than they need to be;
/// peers rely on that.
struct WidthStep {
  std::uint64_t from;
  std::uint8_t width;
};

constexpr std::uint64_t kIntMax = 2147483647;
constexpr WidthStep kShortSteps[] = {{255, 2}};
// 255 takes two bytes although it fits in one, and 70000 takes three.
constexpr WidthStep kIntSteps[] = {{255, 2}, {65535, 3}, {1 << 24, 4}};
// Four bytes are read back as a signed number, so values from `kIntMax` on must take at least
// five.
constexpr WidthStep kLongSteps[] = {{255, 2},        {65535, 3},      {1 << 24, 4},   {kIntMax, 5},
                                    {1ULL << 40, 6}, {1ULL << 48, 7}, {1ULL << 56, 8}};
// There is no step of five bytes: 2147483648 takes six here but five in `kLongSteps`.
constexpr WidthStep kULongSteps[] = {{255, 2},     {65535, 3},      {1 << 24, 4},
                                     {kIntMax, 6}, {1ULL << 48, 7}, {1ULL << 56, 8}};
// Only powers of two may appear as widths, because `ReadDate` refuses any other.
constexpr WidthStep kTickSteps[] = {{255, 2}, {65535, 4}, {kIntMax, 8}};

// The steps must ascend, as the last one reached wins: 70000 passes 255 and 65535 in `kIntSteps`
// and gets width 3.
std::uint8_t WidthOf(std::uint64_t value, std::span<const WidthStep> steps) {
  std::uint8_t width = 1;
  for (const WidthStep& step : steps) {
    if (value >= step.from) width = step.width;
  }
  return width;
}

template <class Integer>
std::span<const WidthStep> StepsOf() {
  if (sizeof(Integer) == 2) return kShortSteps;
  if (sizeof(Integer) == 4) return kIntSteps;
  if (std::is_signed_v<Integer>) return kLongSteps;
  return kULongSteps;
}

bool Write(Segment& segment, const std::string& text) {
  const std::string valid = ValidUtf8(text);
  // The width is chosen for the longest UTF-8 form, three bytes per UTF-16 unit, not for the real
  // size. So 85 ASCII letters reach 255 and get a two-byte length holding 85. An empty text still
  // writes its length.
  segment.WriteSized(WidthOf(std::uint64_t{3} * Utf16Length(valid), kIntSteps), valid.size());
  segment.Write(AsBytes(valid));
  return true;
}

bool Write(Segment& segment, DateTime date) {
  const auto ticks = static_cast<std::uint64_t>(date.Ticks());
  // A zero date is never left out: it takes the full eight bytes. Negative ticks become large
  // unsigned numbers and also take eight.
  segment.WriteSized(ticks == 0 ? 8 : WidthOf(ticks, kTickSteps), ticks);
  return true;
}

template <class T>
bool Write(Segment& segment, T value) {
  // False tells the caller to mark the value as absent. Negative zero equals zero and is dropped
  // too, while NaN equals nothing and is written.
  if (value == T()) return false;
  if constexpr (std::is_integral_v<T> && sizeof(T) > 1) {
    // Through the unsigned type a negative number gets its full width: -1 as `int32_t` takes four
    // bytes.
    const auto bits = static_cast<std::make_unsigned_t<T>>(value);
    segment.WriteSized(WidthOf(bits, StepsOf<T>()), bits);
  } else {
    // Floating-point numbers carry a length byte, which `Read` skips. A `Decimal` or a one-byte
    // value has none.
    if constexpr (std::is_floating_point_v<T>) segment.WriteByte(sizeof(T));
    segment.WriteElement(value);
  }
  return true;
}

/// Absent, with the bytes skipped, for a length byte that `fits` refuses. Four bytes are a signed 32-bit number.
std::optional<std::int64_t> ReadSized(Segment& segment, FunctionRef<bool(std::size_t)> fits) {
  // `fits` must refuse widths above 8, or the copy below would overrun `value`. Both callers do.
  const ByteView bytes = segment.ReadView(segment.ReadByte());
  if (bytes.empty() || !fits(bytes.size())) return std::nullopt;
  std::int64_t value = 0;
  // Fills the low bytes of a zeroed number, which relies on a little-endian machine.
  std::memcpy(&value, bytes.data(), bytes.size());
  return bytes.size() == 4 ? static_cast<std::int32_t>(value) : value;
}

template <class Integer>
std::optional<Integer> ReadInteger(Segment& segment) {
  const auto value = ReadSized(segment, [](std::size_t width) { return width <= sizeof(Integer); });
  // The cast restores the sign of narrow types: -1 as `int16_t` arrives as 65535 and becomes -1
  // again. A `uint32_t` of 3000000000 arrives negative and is restored likewise.
  return value ? std::optional(static_cast<Integer>(*value)) : std::nullopt;
}

Boxed ReadDate(Segment& segment) {
  const auto ticks = ReadSized(segment, [](std::size_t width) { return std::has_single_bit(width) && width <= 8; });
  return ticks ? Boxed(DateTime::FromTicks(*ticks)) : Boxed();
}

Boxed ReadText(Segment& segment) {
  const auto length = ReadInteger<std::int32_t>(segment);
  if (!length) throw FormatError("The length of a text must take one to four bytes.");
  return ValidUtf8(AsText(segment.ReadView(*length)));
}

template <class T>
Boxed Read(Segment& segment) {
  if constexpr (std::same_as<T, std::string>) {
    return ReadText(segment);
  } else if constexpr (std::same_as<T, DateTime>) {
    return ReadDate(segment);
  } else if constexpr (sizeof(T) == 1) {
    return segment.ReadValue<T>();
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger<T>(segment);
  } else {
    if constexpr (std::is_floating_point_v<T>) segment.ReadByte();
    return segment.ReadElement<T>();
  }
}

}  // namespace

// Returns false when the value was a zero and nothing was written. The caller must record that,
// since `ReadValue` would otherwise consume the bytes of the next value.
bool NetConvertBinary::WriteValue(Segment& segment, Reflect::View value) {
  if (!value || !value.type->Is(Reflect::Kind::Scalar)) throw IoError("试图写入的类型不是基本类型!");
  return Reflect::VisitScalar(value.type->Code(),
                              [&]<class T>(std::type_identity<T>) { return Write(segment, value.Load<T>()); });
}

Boxed NetConvertBinary::ReadValue(TypeCode code, Segment& segment) {
  if (code == TypeCode::Object) {
    // Consumes one byte, so that reading goes on behind it.
    segment.ReadByte();
    return {};
  }
  return Reflect::VisitScalar(code, [&]<class T>(std::type_identity<T>) { return Read<T>(segment); });
}

}  // namespace Net::Share

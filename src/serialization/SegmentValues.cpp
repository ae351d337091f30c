// The value and array forms of `Segment`.

#include <algorithm>
#include <array>

#include "platform/base/Errors.h"
#include "platform/base/ItemLimit.h"
#include "platform/base/Utf.h"
#include "serialization/Segment.h"

namespace Net::Share {
namespace {

static_assert(sizeof(Decimal) == 16 && sizeof(DateTime) == 8, "Both are copied to the wire as they lie in memory.");

/// The smallest value that needs more than 1, 2, ... 7 bytes. Some lie lower than they need to; peers rely on that.
constexpr std::array<std::uint64_t, 7> kCompactLimits = {
    255, 65535, Segment::Int24, 2147483647, Segment::Int40, Segment::Int48, Segment::Int56};

std::uint8_t CompactWidth(std::uint64_t value) {
  std::uint8_t width = 1;
  while (width < Segment::LONG && value >= kCompactLimits[width - 1]) ++width;
  return width;
}

template <class Bits>
constexpr std::uint8_t kFullMask = (1U << sizeof(Bits)) - 1;

/// Subtracting 1 from every byte sets a top bit that was clear only if some byte has to borrow.
template <class Bits>
constexpr bool HasZeroByte(Bits bits) {
  constexpr Bits kOnes = ~Bits{0} / 0xFF;
  return ((bits - kOnes) & ~bits & kOnes << 7) != 0;
}

template <class T>
constexpr bool kFixedWidth = !std::same_as<T, std::string>;

/// Whether an array of `T` lies in memory as it travels. A vector of bools is packed into bits.
template <class T>
constexpr bool kOneBlock = kFixedWidth<T> && !std::same_as<T, bool>;

template <class T>
ByteView MemoryOf(const T* values, std::size_t count) {
  return {reinterpret_cast<const std::uint8_t*>(values), count * sizeof(T)};
}

}  // namespace

int Segment::WriteCompact(std::uint64_t value) {
  if (value == 0) return *Reserve(1) = 0;
  const std::uint8_t width = CompactWidth(value);
  WriteSized(width, value);
  return width;
}

void Segment::WriteSized(std::uint8_t width, std::uint64_t value) {
  std::uint8_t* target = Reserve(1U + width);
  *target++ = width;
  for (int i = 0; i < width; ++i, value >>= 8) *target++ = static_cast<std::uint8_t>(value);
  EndAtCursor();
}

std::uint64_t Segment::ReadUInt64() {
  const std::uint8_t width = ReadByte();
  const std::uint8_t* bytes = Consume(width);
  if (width > LONG) return 0;
  std::uint64_t value = 0;
  for (int i = width; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

// Most floats have no zero byte, and those are copied whole.
template <class Bits>
int Segment::WriteMasked(Bits bits) {
  const auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof(Bits)>>(bits);
  if (HasZeroByte(bits)) {
    const auto zeros = static_cast<std::size_t>(std::ranges::count(bytes, 0));
    std::uint8_t* mask = Reserve(1 + bytes.size() - zeros);
    *mask = 0;
    for (std::size_t i = 0, next = 1; i < bytes.size(); ++i) {
      if (bytes[i] == 0) continue;
      *mask |= static_cast<std::uint8_t>(1U << i);
      mask[next++] = bytes[i];
    }
  } else {
    std::uint8_t* mask = Reserve(1 + bytes.size());
    *mask = kFullMask<Bits>;
    std::memcpy(mask + 1, &bits, sizeof bits);
  }
  return sizeof(Bits);
}

template <class Bits>
Bits Segment::ReadMasked() {
  const std::uint8_t mask = ReadByte();
  if (mask == kFullMask<Bits>) return ReadRaw<Bits>();
  Bits bits = 0;
  for (unsigned i = 0; i < sizeof(Bits); ++i) {
    if ((mask >> i & 1) != 0) bits |= Bits{ReadByte()} << 8 * i;
  }
  return bits;
}

template int Segment::WriteMasked(std::uint32_t);
template int Segment::WriteMasked(std::uint64_t);
template std::uint32_t Segment::ReadMasked();
template std::uint64_t Segment::ReadMasked();

template <class T>
int Segment::WriteUnlessZero(const T& value, bool isZero) {
  if (isZero) return *Reserve(1) = 0;
  WriteByte(sizeof(T));
  WriteElement(value);
  return sizeof(T);
}

template int Segment::WriteUnlessZero(const Decimal&, bool);
template int Segment::WriteUnlessZero(const DateTime&, bool);

Decimal Segment::ReadDecimal() { return ReadByte() == 0 ? Decimal() : ReadElement<Decimal>(); }

DateTime Segment::ReadDateTime() { return ReadByte() == 0 ? DateTime() : ReadElement<DateTime>(); }

int Segment::WriteValue(std::string_view text) {
  if (text.empty()) return WriteCompact(0);
  const std::string valid = ValidUtf8(text);
  // The length field is as wide as the longest UTF-8 that a text of this many UTF-16 units could have.
  const std::uint8_t width = CompactWidth(std::uint64_t{3} * Utf16Length(valid));
  WriteSized(width, valid.size());
  Write(AsBytes(valid));
  return width;
}

std::string Segment::ReadString() { return ValidUtf8(AsText(ReadView(ReadValue<int>()))); }

int Segment::ReadCount(std::size_t minItemBytes) {
  const int count = ReadValue<int>();
  if (count < 0) throw OverflowError("A collection cannot have a negative count.");
  if (static_cast<std::size_t>(count) > static_cast<std::size_t>(Remaining()) / minItemBytes) FailOutOfRange();
  return count;
}

template <BaseValue T>
void Segment::WriteElement(const T& element) {
  if constexpr (kFixedWidth<T>) {
    Write(MemoryOf(&element, 1));
  } else {
    WriteValue(element);
  }
}

template <BaseValue T>
T Segment::ReadElement() {
  if constexpr (kOneBlock<T>) {
    T element;
    std::memcpy(&element, Consume(sizeof element), sizeof element);
    return element;
  } else if constexpr (kFixedWidth<T>) {
    return ReadByte() != 0;
  } else {
    return ReadString();
  }
}

template <BaseValue T>
void Segment::WriteArray(const std::vector<T>& array) {
  WriteCompact(array.size());
  if constexpr (kOneBlock<T>) {
    if (!array.empty()) Write(MemoryOf(array.data(), array.size()));
  } else {
    for (const T& element : array) WriteElement(element);
  }
}

template <BaseValue T>
std::optional<std::vector<T>> Segment::ReadArray() {
  const auto count = static_cast<std::size_t>(ReadCount(kFixedWidth<T> ? sizeof(T) : 1));
  if (count == 0) return std::nullopt;
  if constexpr (!kFixedWidth<T>) ItemLimit::Count(count);
  std::vector<T> array(count);
  if constexpr (kOneBlock<T>) {
    std::memcpy(array.data(), Consume(count * sizeof(T)), count * sizeof(T));
  } else {
    for (auto&& element : array) element = ReadElement<T>();
  }
  return array;
}

#define VORTELLA_ARRAY_FORM(T)                              \
  template void Segment::WriteElement(const T&);            \
  template T Segment::ReadElement();                        \
  template void Segment::WriteArray(const std::vector<T>&); \
  template std::optional<std::vector<T>> Segment::ReadArray()

VORTELLA_ARRAY_FORM(std::int16_t);
VORTELLA_ARRAY_FORM(std::int32_t);
VORTELLA_ARRAY_FORM(std::int64_t);
VORTELLA_ARRAY_FORM(std::uint16_t);
VORTELLA_ARRAY_FORM(std::uint32_t);
VORTELLA_ARRAY_FORM(std::uint64_t);
VORTELLA_ARRAY_FORM(float);
VORTELLA_ARRAY_FORM(double);
VORTELLA_ARRAY_FORM(bool);
VORTELLA_ARRAY_FORM(char16_t);
VORTELLA_ARRAY_FORM(std::string);
VORTELLA_ARRAY_FORM(std::uint8_t);
VORTELLA_ARRAY_FORM(std::int8_t);
VORTELLA_ARRAY_FORM(DateTime);
VORTELLA_ARRAY_FORM(Decimal);

}  // namespace Net::Share

#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/reflect/Describe.h"
#include "platform/reflect/List.h"
#include "serialization/BaseValue.h"

class Boxed;

namespace Net::Share {

static_assert(std::endian::native == std::endian::little, "Numbers are copied to the wire as they lie in memory.");

struct SegmentStorage;

/// A window on a byte array with a cursor, and the value forms that every binary encoding shares (docs/protocol.md).
///
/// A segment either owns its array, which goes back to `BufferPool` at the latest when the segment is destroyed, or is
/// a read-only view of someone else's bytes. It never grows: a write past the end of the array raises
/// `IndexOutOfRangeError`, and so does a read past `End()`, since what lies there belongs to earlier packets. One
/// thread uses a segment at a time.
class Segment {
 public:
  // The count bytes of the compact form, and the smallest values that need the next one.
  static constexpr std::uint8_t BYTE = 1, SHORT = 2, INT24 = 3, INT32 = 4, INT40 = 5, INT48 = 6, INT56 = 7, LONG = 8;
  static constexpr std::int64_t Int24 = 1LL << 24, Int40 = 1LL << 40, Int48 = 1LL << 48, Int56 = 1LL << 56;

  /// How deep objects may nest in one encoding. Reading recurses, so a peer could otherwise exhaust the stack.
  static constexpr int kMaxDepth = 64;

  /// Counts one level of nesting while it lives; raises `FormatError` beyond `kMaxDepth`.
  class Nesting {
   public:
    explicit Nesting(Segment& segment) : depth_(segment.depth_) {
      if (depth_ == kMaxDepth) FailTooDeep();
      ++depth_;
    }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    int& depth_;
  };

  int Index = 0;     ///< Where the window starts in the array.
  int Count = 0;     ///< Valid bytes from `Index`. It lags after a zero or a float is written, until `Flush`.
  int Position = 0;  ///< The cursor, as an offset into the array and not from `Index`.

  Segment() = default;

  /// Views, which must not outlive `buffer`. A window outside it raises `ArgumentOutOfRangeError`.
  explicit Segment(ByteView buffer);
  Segment(ByteView buffer, int index, int count);

  /// Owners of `buffer`, which joins the pool afterwards if its length is a size class.
  explicit Segment(Bytes&& buffer);
  Segment(Bytes&& buffer, int index, int count);

  Segment(Segment&& other) noexcept { Swap(other); }
  Segment& operator=(Segment&& other) noexcept;
  ~Segment();

  /// True while the segment owns an array that it can return to the pool.
  [[nodiscard]] bool IsRecovery() const { return storage_ != nullptr; }

  /// Returns the array to the pool; does nothing for a view or a second time.
  void Dispose();

  /// Drops the array without returning it.
  void Close();

  /// The whole array, for filling it directly; empty for a view.
  [[nodiscard]] std::span<std::uint8_t> Buffer() { return writable_; }

  /// The whole array, whatever the window.
  [[nodiscard]] ByteView ToBytes() const { return array_; }
  [[nodiscard]] int Length() const { return static_cast<int>(array_.size()); }
  [[nodiscard]] std::uint8_t operator[](int offset) const;
  void SetItem(int offset, std::uint8_t value);

  /// The offset at which reading stops.
  [[nodiscard]] int End() const { return Index + Count; }
  [[nodiscard]] int Remaining() const { return End() - Position; }

  /// Raises `Count` to cover everything before the cursor, and gives the window's bytes without copying them.
  ByteView Flush();

  /// Ends the window at the cursor and moves the cursor to its start, ready to read what was written.
  void Rewind();

  /// A copy of `Flush()`. With `recovery` the segment is then disposed of.
  [[nodiscard]] Bytes ToArray(bool recovery = false);

  /// Sets `Count`, and pulls the cursor back if it lies beyond.
  void SetLength(int length);

  /// Sets `Count`, and puts the cursor at the end.
  void SetPositionLength(int length);

  [[nodiscard]] std::string ToString() const;

  void WriteByte(std::uint8_t value) {
    *Reserve(1) = value;
    EndAtCursor();
  }
  void Write(ByteView bytes);

  /// Writes `value` as it lies in memory: fixed width, little-endian.
  template <class T>
    requires std::is_arithmetic_v<T>
  void WriteRaw(T value) {
    std::memcpy(Reserve(sizeof value), &value, sizeof value);
    EndAtCursor();
  }

  /// Writes the byte `width`, then that many low bytes of `value`.
  void WriteSized(std::uint8_t width, std::uint64_t value);

  /// Steps over `count` bytes that the caller fills in, now or later. Leaves `Count` alone.
  std::uint8_t* Reserve(std::size_t count) { return Advance(writable_, writable_.size(), count); }

  std::uint8_t ReadByte() { return *Consume(1); }
  Bytes Read(int count) { return CopyOf(ReadView(count)); }

  /// As `Read`, without the copy: valid for as long as the array.
  ByteView ReadView(int count) { return {Consume(static_cast<std::size_t>(count)), static_cast<std::size_t>(count)}; }

  template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>)
  T ReadRaw() {
    T value;
    std::memcpy(&value, Consume(sizeof value), sizeof value);
    return value;
  }

  /// Writes one value in the form of its type. The result is the count byte of a compact number or a text, and
  /// otherwise the width of the value, or 0 for a zero decimal or date.
  template <class T>
    requires((BaseValue<T> && !std::same_as<T, std::string>) || std::is_enum_v<T>)
  int WriteValue(T value);
  int WriteValue(std::string_view text);
  int WriteValue(const std::string& text) { return WriteValue(std::string_view(text)); }
  int WriteValue(const char* text) { return WriteValue(std::string_view(text != nullptr ? text : "")); }

  /// Raises `NotSupportedError` for null, and for anything but a base value or an enumeration.
  int WriteValue(const Boxed& value);

  template <class T>
    requires(BaseValue<T> || std::is_enum_v<T>)
  T ReadValue();

  /// An enumeration comes back as its integer. A type that has no value form reads nothing and gives null.
  Boxed ReadValue(const Reflect::Type& type);

  std::uint64_t ReadUInt64();
  float ReadFloat() { return std::bit_cast<float>(ReadMasked<std::uint32_t>()); }
  double ReadDouble() { return std::bit_cast<double>(ReadMasked<std::uint64_t>()); }
  Decimal ReadDecimal();
  DateTime ReadDateTime();
  std::string ReadString();

  /// Reads the count of a collection whose items take at least `minItemBytes` each, and refuses one that is negative
  /// (`OverflowError`) or that the remaining bytes cannot hold, so that it is safe to allocate by.
  int ReadCount(std::size_t minItemBytes = 1);

  /// The count, then the elements: at their fixed width, or texts in their own form.
  template <BaseValue T>
  void WriteArray(const std::vector<T>& array);

  /// Raises an error for what is no array, and, once the count is written, for elements that are not base values.
  void WriteArray(const Boxed& array);

  /// Absent for a count of 0, which is the only count that a type other than a base value can have.
  template <BaseValue T>
  std::optional<std::vector<T>> ReadArray();
  template <class T>
  std::optional<std::vector<T>> ReadArray() {
    if (ReadCount() != 0) FailUnreadableElements();
    return std::nullopt;
  }

  /// A list travels as the array of its items.
  template <BaseValue T>
  void WriteList(const List<T>& list) {
    WriteArray<T>(list);
  }
  void WriteList(const Boxed& list);

  template <class T>
  List<T> ReadList() {
    return List<T>(ReadArray<T>().value_or(std::vector<T>()));
  }

  /// One element of an array, at its fixed width.
  template <BaseValue T>
  void WriteElement(const T& element);
  template <BaseValue T>
  T ReadElement();

 private:
  friend class BufferPool;

  explicit Segment(std::shared_ptr<SegmentStorage> storage);
  std::shared_ptr<SegmentStorage> Release();
  void Swap(Segment& other) noexcept;
  void SetWindow(int index, int count);
  void EndAtCursor() { Count = Position - Index; }

  [[noreturn]] static void FailOutOfRange();
  [[noreturn]] static void FailTooDeep();
  [[noreturn]] static void FailUnreadableElements();

  /// Moves the cursor over `count` bytes of `array`, all of which lie before `end`.
  template <class Byte>
  Byte* Advance(std::span<Byte> array, std::size_t end, std::size_t count) {
    const auto start = static_cast<std::size_t>(Position);
    if (end > array.size() || start > end || count > end - start) FailOutOfRange();
    Position += static_cast<int>(count);
    return array.data() + start;
  }
  const std::uint8_t* Consume(std::size_t count) { return Advance(array_, static_cast<std::size_t>(End()), count); }

  int WriteCompact(std::uint64_t value);

  // Instantiated for a decimal and a date.
  template <class T>
  int WriteUnlessZero(const T& value, bool isZero);

  // Instantiated for the 32 and 64 bits of a float and a double.
  template <class Bits>
  int WriteMasked(Bits bits);
  template <class Bits>
  Bits ReadMasked();

  ByteView array_;
  std::span<std::uint8_t> writable_;
  std::shared_ptr<SegmentStorage> storage_;
  int depth_ = 0;
};

template <class T>
  requires((BaseValue<T> && !std::same_as<T, std::string>) || std::is_enum_v<T>)
int Segment::WriteValue(T value) {
  if constexpr (std::is_enum_v<T>) {
    return WriteCompact(static_cast<std::make_unsigned_t<T>>(value));
  } else if constexpr (std::same_as<T, Decimal>) {
    return WriteUnlessZero(value, value.IsZero());
  } else if constexpr (std::same_as<T, DateTime>) {
    return WriteUnlessZero(value, value.Ticks() == 0);
  } else if constexpr (std::is_floating_point_v<T>) {
    return WriteMasked(std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(value));
  } else if constexpr (sizeof(T) == 1) {
    WriteByte(static_cast<std::uint8_t>(value));
    return 1;
  } else {
    return WriteCompact(static_cast<std::make_unsigned_t<T>>(value));
  }
}

template <class T>
  requires(BaseValue<T> || std::is_enum_v<T>)
T Segment::ReadValue() {
  if constexpr (std::same_as<T, std::string>) {
    return ReadString();
  } else if constexpr (std::same_as<T, Decimal>) {
    return ReadDecimal();
  } else if constexpr (std::same_as<T, DateTime>) {
    return ReadDateTime();
  } else if constexpr (std::same_as<T, float>) {
    return ReadFloat();
  } else if constexpr (std::same_as<T, double>) {
    return ReadDouble();
  } else if constexpr (std::same_as<T, bool>) {
    return ReadByte() == 1;
  } else if constexpr (sizeof(T) == 1 && !std::is_enum_v<T>) {
    return static_cast<T>(ReadByte());
  } else {
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(ReadUInt64()));
  }
}

}  // namespace Net::Share

#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A span of calendar time in steps of 100 ns.
using TickSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };

/// A date and a time of day as a calendar and a clock show them.
struct CivilTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  /// Ticks within the second.
  int fraction = 0;
};

/// A point of wall-clock time, for what people read and what the wire carries. Timeouts use `Clock`.
struct DateTime {
  /// The last tick of the year 9999.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
  /// 1970-01-01 00:00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  /// As it travels: the ticks since 0001-01-01 in the low 62 bits, the kind in the top two (3 is local too). Any word
  /// is safe to use, even one beyond `kMaxTicks`.
  std::uint64_t word = 0;

  [[nodiscard]] static DateTime Now();
  [[nodiscard]] static DateTime UtcNow();

  /// Both raise `ArgumentOutOfRangeError` for what is no time of the years 1 to 9999.
  [[nodiscard]] static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  [[nodiscard]] static DateTime FromCivil(const CivilTime& time, DateTimeKind kind = DateTimeKind::Unspecified);

  /// Reads what `ToString` and `ToIsoString` write, and a date alone. A time with an offset becomes local time.
  [[nodiscard]] static std::optional<DateTime> TryParse(std::string_view text);

  [[nodiscard]] constexpr std::int64_t Ticks() const { return static_cast<std::int64_t>(word << 2 >> 2); }
  [[nodiscard]] constexpr DateTimeKind Kind() const {
    return word >> 63 != 0 ? DateTimeKind::Local : static_cast<DateTimeKind>(word >> 62);
  }
  [[nodiscard]] CivilTime Civil() const;

  /// Keeps the kind; raises as `FromTicks` does.
  [[nodiscard]] DateTime operator+(TickSpan span) const;
  [[nodiscard]] DateTime AddSeconds(double seconds) const;
  [[nodiscard]] constexpr TickSpan operator-(DateTime earlier) const { return TickSpan(Ticks() - earlier.Ticks()); }

  /// "2021-03-04 05:06:07".
  [[nodiscard]] std::string ToString() const;
  /// "2021-03-04T05:06:07.25", then "Z" for universal time or the offset ("+08:00") for local time.
  [[nodiscard]] std::string ToIsoString() const;

  /// Comparisons look at the ticks and ignore the kind.
  constexpr bool operator==(const DateTime& other) const { return Ticks() == other.Ticks(); }
  constexpr std::strong_ordering operator<=>(const DateTime& other) const { return Ticks() <=> other.Ticks(); }
};

/*
 * Converts between counts of ticks, calendar fields and text. Both ways go through the time since
 * 1970, where the chrono calendar begins, and `FromTicks` is the gate that checks the range and
 * packs the kind beside the ticks. Parsing reads the text into fields, makes ticks of them and
 * then applies the zone suffix; a text with an offset ends up as local time of this machine.
 */
#include "platform/base/DateTime.h"

#include <fmt/core.h>

#include <cmath>
#include <ctime>

#include "platform/base/Errors.h"

namespace {

namespace chrono = std::chrono;

// `Fraction` fills this many places and `ToIsoString` pads to it, so it has to agree with the
// number of ticks in a second.
constexpr int kFractionDigits = 7;

bool InRange(std::int64_t ticks) { return ticks >= 0 && ticks <= DateTime::kMaxTicks; }

TickSpan SinceUnixEpoch(std::int64_t ticks) { return TickSpan(ticks - DateTime::kUnixEpochTicks); }

/// How far local time is ahead of universal time at that universal time.
TickSpan LocalOffset(std::int64_t utcTicks) {
  // Rounds down, so half a second before 1970 belongs to second -1 and not to second 0.
  const auto seconds = static_cast<std::time_t>(chrono::floor<chrono::seconds>(SinceUnixEpoch(utcTicks)).count());
  std::tm local{};
  // When the system cannot convert the time, local time counts as universal time.
  return localtime_r(&seconds, &local) != nullptr ? chrono::seconds(local.tm_gmtoff) : TickSpan();
}

// Empty for fields that name no real moment. The plain ranges are checked first because chrono's
// month and day hold small numbers only, and a large one could come out as a valid date.
std::optional<std::int64_t> TicksOf(const CivilTime& time) {
  const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
  if (!within(time.year, 1, 9999) || !within(time.month, 1, 12) || !within(time.day, 1, 31) ||
      !within(time.hour, 0, 23) || !within(time.minute, 0, 59) || !within(time.second, 0, 59) ||
      !within(time.fraction, 0, TickSpan::period::den - 1)) {
    return std::nullopt;
  }
  const chrono::year_month_day date = chrono::year(time.year) / time.month / time.day;
  // Turns down days that their month lacks, such as 30 February, or 29 February 2023.
  if (!date.ok()) return std::nullopt;
  const TickSpan sinceEpoch = TickSpan(chrono::sys_days(date).time_since_epoch()) + chrono::hours(time.hour) +
                              chrono::minutes(time.minute) + chrono::seconds(time.second) + TickSpan(time.fraction);
  return DateTime::kUnixEpochTicks + sinceEpoch.count();
}

std::string DateAndTime(const CivilTime& time, char separator) {
  return fmt::format("{:04}-{:02}-{:02}{}{:02}:{:02}:{:02}", time.year, time.month, time.day, separator, time.hour,
                     time.minute, time.second);
}

std::string OffsetText(std::int64_t localTicks) {
  // The offset at a first guess of the universal time gives that time itself, also near a change of the clocks.
  const TickSpan offset = LocalOffset(localTicks - LocalOffset(localTicks).count());
  // The sign is written apart, so the division works on the absolute value: -210 minutes give
  // -03:30.
  const auto minutes = chrono::duration_cast<chrono::minutes>(chrono::abs(offset)).count();
  return fmt::format("{}{:02}:{:02}", offset < TickSpan() ? '-' : '+', minutes / 60, minutes % 60);
}

/// Takes the fields of a date text from the front; false when the text does not go on as asked.
class DateReader {
 public:
  explicit DateReader(std::string_view text) : rest_(text) {}

  [[nodiscard]] bool AtEnd() const { return rest_.empty(); }

  bool Skip(char expected) {
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  bool Date(CivilTime& time) {
    return Digits(4, time.year) && Skip('-') && Digits(2, time.month) && Skip('-') && Digits(2, time.day);
  }

  // Seconds may be left out, as in 12:30, and a fraction can follow only where seconds stand.
  bool Time(CivilTime& time) {
    if (!Digits(2, time.hour) || !Skip(':') || !Digits(2, time.minute)) return false;
    return !Skip(':') || (Digits(2, time.second) && (!Skip('.') || Fraction(time.fraction)));
  }

  // The sign covers hours and minutes together: -05:30 gives -330 minutes. `offset` is already
  // written when the range check fails, so it counts only if the answer is true.
  bool Offset(TickSpan& offset) {
    const bool behind = Skip('-');
    int hours = 0;
    int minutes = 0;
    if (!(behind || Skip('+')) || !Digits(2, hours) || !Skip(':') || !Digits(2, minutes)) return false;
    offset = chrono::minutes((behind ? -1 : 1) * (hours * 60 + minutes));
    return hours < 24 && minutes < 60;
  }

 private:
  [[nodiscard]] bool AtDigit() const { return !rest_.empty() && rest_.front() >= '0' && rest_.front() <= '9'; }

  // The caller must have checked `AtDigit`, since the front of an empty view may not be read.
  int TakeDigit() {
    const int digit = rest_.front() - '0';
    rest_.remove_prefix(1);
    return digit;
  }

  // Asks for exactly `count` digits: 2024-5-01 fails at the month.
  bool Digits(int count, int& value) {
    for (value = 0; count > 0 && AtDigit(); --count) value = value * 10 + TakeDigit();
    return count == 0;
  }

  // Expects `ticks` to come in as 0. The places that the text lacks count as zeros, so .5 gives
  // 5000000, and digits beyond the seventh are dropped without rounding.
  bool Fraction(int& ticks) {
    if (!AtDigit()) return false;
    for (int place = 0; place < kFractionDigits; ++place) ticks = ticks * 10 + (AtDigit() ? TakeDigit() : 0);
    while (AtDigit()) TakeDigit();
    return true;
  }

  std::string_view rest_;
};

}  // namespace

DateTime DateTime::UtcNow() {
  const auto sinceEpoch = chrono::floor<TickSpan>(chrono::system_clock::now().time_since_epoch());
  return FromTicks(kUnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  // The clock is read once, so the time and its offset belong to the same moment.
  const std::int64_t utc = UtcNow().Ticks();
  return FromTicks(utc + LocalOffset(utc).count(), DateTimeKind::Local);
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
  // Must come before the packing: the kind takes the top two bits, and a negative count would set
  // them too.
  if (!InRange(ticks)) throw ArgumentOutOfRangeError("ticks");
  return {static_cast<std::uint64_t>(ticks) | static_cast<std::uint64_t>(kind) << 62};
}

DateTime DateTime::FromCivil(const CivilTime& time, DateTimeKind kind) {
  const auto ticks = TicksOf(time);
  if (!ticks) throw ArgumentOutOfRangeError("time");
  return FromTicks(*ticks, kind);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  DateReader reader(text);
  CivilTime time;
  // A date may stand alone, but after a T or a space a time has to follow.
  if (!reader.Date(time) || ((reader.Skip('T') || reader.Skip(' ')) && !reader.Time(time))) return std::nullopt;
  const auto ticks = TicksOf(time);
  if (!ticks) return std::nullopt;
  if (reader.AtEnd()) return FromTicks(*ticks);
  if (reader.Skip('Z')) return reader.AtEnd() ? std::optional(FromTicks(*ticks, DateTimeKind::Utc)) : std::nullopt;

  TickSpan offset;
  if (!reader.Offset(offset) || !reader.AtEnd()) return std::nullopt;
  // 12:30 at +02:00 is 10:30 in universal time. The local offset is then looked up for that
  // moment, not for the present one.
  const std::int64_t utc = *ticks - offset.count();
  const std::int64_t local = utc + LocalOffset(utc).count();
  // Near either end of the range the shift to local time can leave it, and `FromTicks` would throw
  // where this function has to answer empty.
  return InRange(local) ? std::optional(FromTicks(local, DateTimeKind::Local)) : std::nullopt;
}

CivilTime DateTime::Civil() const {
  const TickSpan sinceEpoch = SinceUnixEpoch(Ticks());
  // Rounds down, so the rest of the day is never negative: one tick before 1970 is the last tick
  // of 31 December 1969.
  const auto days = chrono::floor<chrono::days>(sinceEpoch);
  const chrono::year_month_day date{chrono::sys_days(days)};
  const chrono::hh_mm_ss time(sinceEpoch - days);
  return {.year = static_cast<int>(date.year()),
          .month = static_cast<int>(static_cast<unsigned>(date.month())),
          .day = static_cast<int>(static_cast<unsigned>(date.day())),
          .hour = static_cast<int>(time.hours().count()),
          .minute = static_cast<int>(time.minutes().count()),
          .second = static_cast<int>(time.seconds().count()),
          .fraction = static_cast<int>(time.subseconds().count())};
}

DateTime DateTime::operator+(TickSpan span) const {
  // Keeps a huge span from overflowing the sum. A negative span cannot overflow it, as the ticks
  // are not negative, and `FromTicks` turns down a result below 0.
  if (span.count() > kMaxTicks) throw ArgumentOutOfRangeError("span");
  return FromTicks(Ticks() + span.count(), Kind());
}

DateTime DateTime::AddSeconds(double seconds) const {
  const double ticks = seconds * TickSpan::period::den;
  // Negated so that NaN, which fails the comparison, throws as well. `llround` has no defined
  // result for a value that does not fit, so the check comes first.
  if (!(std::abs(ticks) <= static_cast<double>(kMaxTicks))) throw ArgumentOutOfRangeError("seconds");
  return *this + TickSpan(std::llround(ticks));
}

std::string DateTime::ToString() const { return DateAndTime(Civil(), ' '); }

std::string DateTime::ToIsoString() const {
  const CivilTime time = Civil();
  std::string text = DateAndTime(time, 'T');
  if (time.fraction != 0) {
    text += fmt::format(".{:0{}}", time.fraction, kFractionDigits);
    // 1230000 ticks are written as .1230000 and cut to .123. As the fraction is not 0, the cut
    // stops at one of its own digits.
    text.erase(text.find_last_not_of('0') + 1);
  }
  if (Kind() == DateTimeKind::Utc) text += 'Z';
  if (Kind() == DateTimeKind::Local) text += OffsetText(Ticks());
  return text;
}

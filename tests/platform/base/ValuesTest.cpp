#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/base/DateTime.h"
#include "platform/base/Decimal.h"
#include "platform/base/Errors.h"

namespace {

static_assert(sizeof(DateTime) == 8 && std::is_trivially_copyable_v<DateTime>);
static_assert(sizeof(Decimal) == 16 && std::is_trivially_copyable_v<Decimal>);

TEST(DateTime, ReadsWhatItWrites) {
  // 2000-02-29 is 11,016 days after 1970-01-01.
  const std::pair<DateTime, std::string> cases[] = {
      {{}, "0001-01-01T00:00:00"},
      {DateTime::FromTicks(DateTime::kUnixEpochTicks, DateTimeKind::Utc).AddSeconds(11'016 * 86'400 + 59.25),
       "2000-02-29T00:00:59.25Z"},
      {DateTime::FromTicks(DateTime::kMaxTicks), "9999-12-31T23:59:59.9999999"}};
  for (const auto& [time, text] : cases) {
    EXPECT_EQ(time.ToIsoString(), text);
    EXPECT_EQ(DateTime::TryParse(text).value().word, time.word);
  }
  for (const char* text : {"", "2001-02-29", "0000-01-01", "2000-01-01T24:00", "2000-01-01T", "2000-01-01 00:00Zx"}) {
    EXPECT_FALSE(DateTime::TryParse(text)) << text;
  }
  EXPECT_THROW((void)DateTime().AddSeconds(-1), ArgumentOutOfRangeError);
  EXPECT_NO_THROW((void)DateTime{UINT64_MAX}.ToIsoString());
}

TEST(DateTime, LocalTimeFollowsTheTimeZone) {
  setenv("TZ", "WEST+3:30", 1);
  tzset();
  EXPECT_EQ(DateTime::TryParse("2020-01-01T08:00:00+08:00").value().ToIsoString(), "2019-12-31T20:30:00-03:30");
  EXPECT_EQ(std::chrono::round<std::chrono::minutes>(DateTime::UtcNow() - DateTime::Now()).count(), 210);
  unsetenv("TZ");
  tzset();
}

TEST(Decimal, KeepsItsScaleAndRoundsOffWhatDoesNotFit) {
  const std::pair<const char*, const char*> cases[] = {
      {"-012.50", "-12.50"},
      {".05", "0.05"},
      {"1.5e3", "1500"},
      {"-0.0", "0.0"},
      {"79228162514264337593543950335", "79228162514264337593543950335"},
      {"7922816251426433759354395033.56", "7922816251426433759354395034"},
      {"25e-29", "0.0000000000000000000000000002"},
      {"35e-29", "0.0000000000000000000000000004"},
      {"1e-2000000000", "0.0000000000000000000000000000"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(Decimal::TryParse(text).value().ToString(), expected);
  for (const char* text : {"", ".", "1e", "1,5", "79228162514264337593543950336", "1e2000000000"}) {
    EXPECT_FALSE(Decimal::TryParse(text)) << text;
  }
}

TEST(Decimal, ComparesByValue) {
  EXPECT_EQ(Decimal::FromInteger(-1500, 3), Decimal::FromInteger(-15, 1));
  EXPECT_NE(Decimal::FromInteger(150), Decimal::FromInteger(15));
  EXPECT_EQ((Decimal{.flags = 0x80020000}), Decimal());
  EXPECT_EQ((Decimal{.flags = 0x80010000, .high = 1}).ToString(), "-1844674407370955161.6");
}

}  // namespace

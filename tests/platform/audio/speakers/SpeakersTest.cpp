// The machine's own sound device, which a test machine may well not have.

#include <gtest/gtest.h>

#include "platform/audio/speakers/Speakers.h"
#include "support/TestEngine.h"

namespace {

TEST(Speakers, LookForTheDeviceWithoutWritingToTheTerminal) {
  unsetenv("ALSOFT_DRIVERS");
  Audio::Speakers::SearchQuietly();
  const Testing::TestEngine host;
  testing::internal::CaptureStderr();
  { const Audio::Speakers speakers; }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace

#include <gmock/gmock.h>

#include "net/wire/SendWindow.h"

namespace Net::Wire {
namespace {

using namespace std::chrono_literals;

// Chunks of 2,000 bytes: the window is four of them at first, and never less.
TEST(SendWindow, OpensByWhatIsAcknowledgedAndClosesOnceARoundForALoss) {
  SendWindow window;
  EXPECT_EQ(window.Size(), SendWindow::kLeastBytes) << "however small the chunks";
  std::vector<std::uint64_t> stamps;
  for (int i = 0; i < 4; ++i) stamps.push_back(window.NoteSent(2000, /*isFirst=*/true));
  EXPECT_EQ(window.Size(), 8000);
  EXPECT_FALSE(window.HasRoomFor(1));
  window.NoteSent(2000, /*isFirst=*/false);
  EXPECT_EQ(window.InFlight(), 8000) << "a resend takes no more";

  window.NoteAcknowledged(2000, stamps[0]);
  EXPECT_EQ(window.InFlight(), 6000);
  EXPECT_EQ(window.Size(), 10000);
  EXPECT_TRUE(window.HasRoomFor(4000));
  EXPECT_FALSE(window.HasRoomFor(4001));

  for (int i = 0; i < 3; ++i) stamps.push_back(window.NoteSent(2000, true));
  window.NoteLoss(stamps[1]);
  EXPECT_EQ(window.Size(), 8750) << "an eighth";
  window.NoteLoss(stamps[2]);
  window.NoteTimeOut(stamps[6]);
  EXPECT_EQ(window.Size(), 8750) << "the same round";
  const std::uint64_t later = window.NoteSent(2000, false);
  window.NoteTimeOut(later);
  EXPECT_EQ(window.Size(), 8000) << "half, but no less than four chunks";

  for (int i = 0; i < 1000; ++i) window.NoteAcknowledged(2000, window.NoteSent(2000, true));
  EXPECT_EQ(window.Size(), SendWindow::kMaxBytes);
}

TEST(SendWindow, AChunkIsLostOnceThreeSentAfterItAreAcknowledged) {
  SendWindow window;
  const std::uint64_t first = window.NoteSent(1000, true);
  std::uint64_t last = 0;
  for (int i = 0; i < 3; ++i) last = window.NoteSent(1000, true);
  window.NoteAcknowledged(1000, last);
  EXPECT_FALSE(window.IsOvertaken(first)) << "perhaps only reordered";
  window.NoteAcknowledged(1000, window.NoteSent(1000, true));
  EXPECT_TRUE(window.IsOvertaken(first));
}

TEST(SendWindow, EachTimeOutInARowDoublesTheWaitUpToASecond) {
  struct Case {
    int timeouts;
    Duration rto;
    Duration wait;
  };
  for (const auto& [timeouts, rto, wait] : {Case{0, 50ms, 50ms}, Case{1, 50ms, 100ms}, Case{4, 50ms, 800ms},
                                            Case{5, 50ms, 1s}, Case{200, 50ms, 1s}, Case{3, 3s, 3s}}) {
    EXPECT_EQ(SendWindow::WaitAfter(timeouts, rto), wait) << timeouts << " after " << rto.count();
  }
}

}  // namespace
}  // namespace Net::Wire

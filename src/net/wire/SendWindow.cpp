#include "net/wire/SendWindow.h"

#include <algorithm>

namespace Net::Wire {
namespace {

/// What a loss leaves of the window: a link that loses a quarter of what it carries loses a chunk in each round, and
/// the acknowledgements of the other three quarters open the window again by more than this takes.
constexpr std::int64_t kLossKeeps = 7;
constexpr std::int64_t kLossOf = 8;

}  // namespace

std::uint64_t SendWindow::NoteSent(std::int64_t bytes, bool isFirst) {
  largestChunk_ = std::max(largestChunk_, bytes);
  if (isFirst) inFlight_ += bytes;
  return nextStamp_++;
}

void SendWindow::NoteAcknowledged(std::int64_t bytes, std::uint64_t stamp) {
  inFlight_ = std::max<std::int64_t>(0, inFlight_ - bytes);
  size_ = std::min(kMaxBytes, Size() + bytes);
  newestAcknowledged_ = std::max(newestAcknowledged_, stamp);
  ++acknowledgements_;
}

void SendWindow::NoteLoss(std::uint64_t stamp) { Shrink(stamp, kLossKeeps, kLossOf); }

void SendWindow::NoteTimeOut(std::uint64_t stamp) { Shrink(stamp, 1, 2); }

void SendWindow::Shrink(std::uint64_t stamp, std::int64_t numerator, std::int64_t denominator) {
  if (stamp < roundStart_) return;
  roundStart_ = nextStamp_;
  size_ = Size() * numerator / denominator;
}

Duration SendWindow::WaitAfter(int timeouts, Duration rto) {
  const Duration ceiling = std::max(rto, std::chrono::duration_cast<Duration>(kMaxWait));
  Duration wait = rto;
  for (int i = 0; i < timeouts && wait < ceiling; ++i) wait *= 2;
  return std::min(wait, ceiling);
}

std::int64_t SendWindow::Size() const {
  const std::int64_t least = std::max(kLeastBytes, kLeastChunks * largestChunk_);
  return std::clamp(size_, least, std::max(kMaxBytes, least));
}

void SendWindow::Reset() { *this = SendWindow(); }

}  // namespace Net::Wire

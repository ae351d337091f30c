/*
 * Spaces out the retries of a contended pop and checks range arguments before any node is touched.
 */
#include "containers/StackSafe.h"

namespace Net::Share {

void StackSafeBase::Backoff::Wait() {
  for (int spin = 0; spin < spins_; ++spin) wait_.SpinOnce();
  if (!wait_.NextSpinWillYield()) {
    spins_ *= 2;
    return;
  }
  if (!random_) random_ = std::make_unique<RandomSafe>();
  // From 1 to 7 spins, as the upper bound is excluded.
  spins_ = random_->Next(1, 8);
}

void StackSafeBase::ValidatePushPopRangeInput(std::ptrdiff_t length, int startIndex, int count) {
  if (count < 0) throw ArgumentOutOfRangeError("count", "ConcurrentStack_PushPopRange_CountOutOfRange");
  if (startIndex < 0 || startIndex >= length) {
    throw ArgumentOutOfRangeError("startIndex", "ConcurrentStack_PushPopRange_StartOutOfRange");
  }
  // Length 10 with start 8 and count 3 leaves 7, below 8, and throws.
  if (length - count < startIndex) throw ArgumentError("ConcurrentStack_PushPopRange_InvalidCount");
}

}  // namespace Net::Share

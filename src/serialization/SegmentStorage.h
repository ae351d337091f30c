#pragma once

#include <atomic>
#include <utility>

#include "platform/base/Bytes.h"

namespace Net::Share {

/// The array that passes between a `Segment` and the pool. The sweep may look at `referenceCount` while a segment has
/// the storage; `bytes` belongs to whoever took the storage off the pool's stack.
struct SegmentStorage {
  explicit SegmentStorage(Bytes array) : bytes(std::move(array)) {}

  /// Frees the array now, although a snapshot of the pool may keep this record for a while.
  void Free() { Bytes().swap(bytes); }

  Bytes bytes;
  std::atomic<int> referenceCount = 0;  // Hand-outs since the last sweep, not holders.
};

}  // namespace Net::Share

#pragma once

#include <atomic>
#include <span>

#include "serialization/Segment.h"

namespace Net::Share {

/// The process-wide pool of segment storage, in power-of-two size classes from 256 bytes to 1 GiB. Every member may be
/// called from any thread and takes no lock.
///
/// The first use starts a `BackgroundLoop` that calls `Sweep` once a second.
class BufferPool {
 public:
  BufferPool() = delete;

  /// The size that `Take()` asks for, in bytes.
  static inline std::atomic<int> Size = 65536;

  /// Reports every taken segment that is destroyed without `Push`, `Dispose` or `ToArray(true)`.
  static inline std::atomic<bool> Log = false;

  [[nodiscard]] static Segment Take() { return Take(Size); }

  /// An empty segment with room for at least `size` bytes. The bytes of reused storage are not cleared.
  [[nodiscard]] static Segment Take(int size);

  /// Takes the storage out of `segment`, which can then neither read nor write. A view, and a segment that was already
  /// returned or closed, is left as it is.
  static void Push(Segment& segment);

  /// Returns many segments at once, with one change at the top of each class's stack rather than one per segment, so
  /// that a thread that gives back a batch does not contend with the takers item by item.
  static void Push(std::span<Segment> segments);

  /// Frees as much of each size class as has lain idle since the previous sweep.
  static void Sweep();

  /// How many buffers lie in the class that `Take(size)` would draw from, at this moment.
  [[nodiscard]] static int PooledCount(int size);
};

}  // namespace Net::Share

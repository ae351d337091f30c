#pragma once

#include <atomic>
#include <cstddef>

#include "platform/base/Bytes.h"

namespace Net::Share {

/// Gzip of packet bodies, from any thread.
class UnZipHelper {
 public:
  UnZipHelper() = delete;

  /// The most that `Decompress` yields: a peer's kilobyte can unpack to a megabyte.
  static inline std::atomic<std::size_t> MaxOutputBytes = 16 * 1024 * 1024;

  [[nodiscard]] static Bytes Compress(ByteView buffer);

  /// Raises `FormatError` for anything but a whole gzip stream, and `OverflowError` beyond `MaxOutputBytes`.
  [[nodiscard]] static Bytes Decompress(ByteView data);
  /// The same with a smaller limit of its own.
  [[nodiscard]] static Bytes Decompress(ByteView data, std::size_t maxOutputBytes);
};

}  // namespace Net::Share

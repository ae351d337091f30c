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
  /// The same with a smaller limit of its own. `produced`, when given, is what was unpacked, also when it raises.
  [[nodiscard]] static Bytes Decompress(ByteView data, std::size_t maxOutputBytes, std::size_t* produced = nullptr);

  /// What a gzip stream says that it unpacks to, before it is unpacked: the length of its last member modulo 2^32, from
  /// its trailer. Nothing holds a sender to it but the check that `Decompress` makes at the end.
  [[nodiscard]] static std::size_t DeclaredBytes(ByteView data);
};

}  // namespace Net::Share

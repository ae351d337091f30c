#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Bytes.h"

namespace Http {

/// Is handed the body of a successful response, chunk by chunk, on the main thread. An error that it raises fails
/// the request.
class DownloadHandler {
 public:
  /// No chunk is longer than `bufferBytes`.
  explicit DownloadHandler(std::size_t bufferBytes = 16384) : bufferBytes_(bufferBytes) {}
  virtual ~DownloadHandler() = default;

  [[nodiscard]] std::size_t BufferBytes() const { return bufferBytes_; }

  /// Before the first chunk, if the response announces its length.
  virtual void ReceiveContentLengthHeader(std::uint64_t /*length*/) {}

  /// False fails the request.
  virtual bool ReceiveData(ByteView chunk) = 0;

  /// The whole body has arrived.
  virtual void CompleteContent() {}

  /// From 0 to 1.
  [[nodiscard]] virtual float GetProgress() const { return 0; }

 private:
  std::size_t bufferBytes_;
};

/// Keeps the body in memory, and fails the request when it is longer than `kMaxBytes`.
class BufferHandler final : public DownloadHandler {
 public:
  static constexpr std::size_t kMaxBytes = 64 << 20;

  bool ReceiveData(ByteView chunk) override {
    if (chunk.size() > kMaxBytes - body.size()) return false;
    body.insert(body.end(), chunk.begin(), chunk.end());
    return true;
  }

  Bytes body;
};

}  // namespace Http

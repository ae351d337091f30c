#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/http/DownloadHandler.h"
#include "platform/os/File.h"

/// Streams a response's body into a file, and keeps none of it in memory.
class DownloadHandlerTolk final : public Http::DownloadHandler {
 public:
  /// Creates the folder and the file; one that exists is written over but not shortened. Others may read and write the
  /// file meanwhile. Raises `IoError`, as `ReceiveData` does when the disk is full.
  DownloadHandlerTolk(const std::filesystem::path& path, std::function<void(int)> receiveDataEvent,
                      std::size_t bufferBytes, std::uint64_t maxBytes = UINT64_MAX);

  /// Refuses, and neither writes nor counts, a chunk that would make the file longer than `maxBytes`.
  bool ReceiveData(ByteView data) override;
  void ReceiveContentLengthHeader(std::uint64_t length) override { mContentLength = length; }
  void CompleteContent() override { CloseStream(); }
  [[nodiscard]] float GetProgress() const override;

  void CloseStream() { mStream.reset(); }
  void Dispose() { CloseStream(); }

  /// Whether the body went on past `maxBytes`.
  [[nodiscard]] bool Overflowed() const { return overflowed_; }

 private:
  std::uint64_t mContentLength = 0;
  std::uint64_t mReceivedLength = 0;
  std::uint64_t maxBytes_;
  bool overflowed_ = false;
  std::optional<Os::File> mStream;
  std::function<void(int)> _ReceiveDataEvent;
};

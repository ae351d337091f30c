#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/base/Bytes.h"
#include "platform/os/Descriptor.h"

namespace Os {

/// A private file, read and written at explicit positions. Everything here reports failure with an `IoError` that
/// names the path.
class File {
 public:
  /// Opens the regular file at `path`, or creates it, for its owner alone (mode 0600). A symbolic link is refused.
  explicit File(std::filesystem::path path);

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  [[nodiscard]] std::int64_t SizeBytes() const;

  /// Returns how many bytes were read: fewer than asked only at the end of the file.
  std::size_t ReadAt(std::int64_t position, std::span<std::uint8_t> bytes) const;
  void WriteAt(std::int64_t position, ByteView bytes);
  void Resize(std::int64_t sizeBytes);

  /// Returns once what was written is on the storage device.
  void Sync();

 private:
  std::filesystem::path path_;
  Descriptor descriptor_;
};

[[nodiscard]] Bytes ReadFile(const std::filesystem::path& path);

/// Gives `path` this content in one step: a reader, or a restart after a crash, finds the old content or the new,
/// never a part. The file has mode 0600, and missing folders above it are created.
void ReplaceFile(const std::filesystem::path& path, ByteView content);

/// False when there was no such file or it could not be removed.
bool RemoveFile(const std::filesystem::path& path);

}  // namespace Os

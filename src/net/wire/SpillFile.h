#pragma once

#include <filesystem>
#include <optional>

#include "platform/os/File.h"

namespace Net::Wire {

/// Where a peer's incomplete messages wait. The file, and its folder, are made by the first write, so a peer that never
/// needs one costs no descriptor. Failures throw `IoError`.
class SpillFile {
 public:
  /// Closes the file that was in use.
  void SetPath(std::filesystem::path path);
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  [[nodiscard]] bool IsOpen() const { return file_.has_value(); }

  void Write(std::int64_t position, ByteView bytes);
  [[nodiscard]] Bytes Read(std::int64_t position, std::size_t count);

  void Close() { file_.reset(); }

  /// Closes the file and deletes it, if this object made or opened it.
  void Remove();

 private:
  Os::File& Open();

  std::filesystem::path path_;
  std::optional<Os::File> file_;
  bool wasOpened_ = false;
};

}  // namespace Net::Wire

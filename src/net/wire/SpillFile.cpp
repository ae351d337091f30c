/*
 * Keeps byte ranges in a file that is opened on first use: reads and writes both go through
 * `Open`, and after `Close` the next access opens the same path again.
 */
#include "net/wire/SpillFile.h"

#include <utility>

#include "platform/base/Errors.h"
#include "platform/os/Folders.h"

namespace Net::Wire {

void SpillFile::SetPath(std::filesystem::path path) {
  Close();
  wasOpened_ = false;
  path_ = std::move(path);
}

void SpillFile::Write(std::int64_t position, ByteView bytes) { Open().WriteAt(position, bytes); }

Bytes SpillFile::Read(std::int64_t position, std::size_t count) {
  Bytes bytes(count);
  if (Open().ReadAt(position, bytes) != count) throw IoError("The spill file has been cut short: " + path_.string());
  return bytes;
}

void SpillFile::Remove() {
  Close();
  // `wasOpened_` outlives `Close`, so a file closed earlier is still deleted, and a second call
  // deletes nothing.
  if (std::exchange(wasOpened_, false)) Os::RemoveFile(path_);
}

Os::File& SpillFile::Open() {
  if (!file_) {
    if (path_.has_parent_path()) Os::CreateFolder(path_.parent_path());
    file_.emplace(path_);
    wasOpened_ = true;
  }
  return *file_;
}

}  // namespace Net::Wire

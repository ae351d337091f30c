#include "platform/os/File.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "platform/base/Errors.h"
#include "platform/os/Folders.h"

namespace Os {
namespace {

constexpr mode_t kOwnerOnly = 0600;

[[noreturn]] void Fail(std::string_view action, const std::filesystem::path& path) {
  const std::string reason = std::generic_category().message(errno);
  throw IoError(fmt::format("Cannot {} {}: {}", action, path.string(), reason));
}

struct stat64 StatusOf(const Descriptor& descriptor, const std::filesystem::path& path) {
  struct stat64 status {};
  if (fstat64(descriptor.Number(), &status) != 0) Fail("examine", path);
  return status;
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> serial = 0;
  return fmt::format("{}.{}-{}.new", path.string(), getpid(), serial++);
}

}  // namespace

File::File(std::filesystem::path path)
    : path_(std::move(path)),
      descriptor_(open64(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly)) {
  if (!descriptor_) Fail("open", path_);
  const auto status = StatusOf(descriptor_, path_);
  if (!S_ISREG(status.st_mode)) throw IoError(fmt::format("Cannot open {}: Not a regular file", path_.string()));
  if ((status.st_mode & ALLPERMS) != kOwnerOnly && fchmod(descriptor_.Number(), kOwnerOnly) != 0) {
    Fail("protect", path_);
  }
}

std::int64_t File::SizeBytes() const { return StatusOf(descriptor_, path_).st_size; }

std::size_t File::ReadAt(std::int64_t position, std::span<std::uint8_t> bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto count = TEMP_FAILURE_RETRY(
        pread64(descriptor_.Number(), bytes.data() + done, bytes.size() - done, position + static_cast<off64_t>(done)));
    if (count < 0) Fail("read", path_);
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  return done;
}

void File::WriteAt(std::int64_t position, ByteView bytes) {
  while (!bytes.empty()) {
    const auto count = TEMP_FAILURE_RETRY(pwrite64(descriptor_.Number(), bytes.data(), bytes.size(), position));
    if (count < 0) Fail("write", path_);
    bytes = bytes.subspan(static_cast<std::size_t>(count));
    position += count;
  }
}

void File::Resize(std::int64_t sizeBytes) {
  if (ftruncate64(descriptor_.Number(), sizeBytes) != 0) Fail("resize", path_);
}

void File::Sync() {
  if (fdatasync(descriptor_.Number()) != 0) Fail("write", path_);
}

Bytes ReadFile(const std::filesystem::path& path) {
  const Descriptor descriptor(open64(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!descriptor) Fail("open", path);
  Bytes content;
  content.reserve(static_cast<std::size_t>(StatusOf(descriptor, path).st_size));
  std::array<std::uint8_t, 16384> block;
  while (const auto count = TEMP_FAILURE_RETRY(read(descriptor.Number(), block.data(), block.size()))) {
    if (count < 0) Fail("read", path);
    content.insert(content.end(), block.begin(), block.begin() + count);
  }
  return content;
}

void ReplaceFile(const std::filesystem::path& path, ByteView content) {
  if (path.has_parent_path()) CreateFolder(path.parent_path());
  File file(TemporaryBeside(path));
  try {
    file.Resize(0);
    file.WriteAt(0, content);
    file.Sync();
    if (rename(file.Path().c_str(), path.c_str()) != 0) Fail("replace", path);
  } catch (const IoError&) {
    RemoveFile(file.Path());
    throw;
  }
}

bool RemoveFile(const std::filesystem::path& path) { return unlink(path.c_str()) == 0; }

}  // namespace Os

#include "net/server/SlotFile.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "containers/NDebug.h"
#include "net/wire/Fields.h"
#include "platform/os/Folders.h"
#include "platform/os/ThreadPool.h"

namespace Net::Server {
namespace {

constexpr std::size_t kLengthBytes = sizeof(std::int32_t);

bool IsEmpty(ByteView slot) { return Wire::ReadField<std::int32_t>(slot, 0) == 0; }

}  // namespace

SlotFile::SlotFile() : rootPath(Os::PersistentDataPath()) { Os::CreateFolder(rootPath + DataPath); }

std::future<void> SlotFile::RunTask(std::function<void()> work) {
  const auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
  auto done = task->get_future();
  Os::ThreadPool::Shared().Run([task] { (*task)(); });
  return done;
}

Bytes SlotFile::ImageOf(std::string_view text) {
  Bytes image(kLengthBytes + text.size());
  Wire::WriteField(image, 0, static_cast<std::int32_t>(text.size()));
  std::ranges::copy(AsBytes(text), image.begin() + kLengthBytes);
  return image;
}

std::string_view SlotFile::TextOf(ByteView slot) {
  const auto length = Wire::ReadField<std::int32_t>(slot, 0);
  if (!length) throw FormatError("The slot ends inside its length.");
  if (*length < 0 || std::cmp_greater(*length, slot.size() - kLengthBytes)) {
    throw FormatError(fmt::format("A slot of {} bytes cannot hold a text of {}.", slot.size(), *length));
  }
  return AsText(slot.subspan(kLengthBytes, static_cast<std::size_t>(*length)));
}

void SlotFile::ReadSlots(FunctionRef<RecordPtr(ByteView)> parse, FunctionRef<bool(const RecordPtr&)> accept) {
  const Os::File file = Open();
  const std::int64_t end = EndOf(file);
  Bytes buffer(static_cast<std::size_t>(SlotBytes()));
  const auto read = [&](std::int64_t position) {
    const ByteView slot = ByteView(buffer).first(file.ReadAt(position, buffer));
    const RecordPtr record = parse(slot);
    if (!record && IsEmpty(slot)) NoteEmpty(position);
    if (!record) return;
    record->StreamPosition = position;
    if (!accept(record)) return;
    const std::lock_guard lock(mutex_);
    owners_[position] = record;
  };
  for (std::int64_t position = 0; position < end; position += SlotBytes()) {
    try {
      read(position);
    } catch (const std::exception& error) {
      NDebug::LogError(fmt::format("文件:{0}异常！详细信息:{1}", file.Path().string(), error.what()));
    }
  }
  const std::lock_guard lock(mutex_);
  StreamPosition = std::max(StreamPosition.load(), end);
}

void SlotFile::NoteEmpty(std::int64_t position) {
  const std::lock_guard lock(mutex_);
  if (owners_.try_emplace(position).second) deleteList_.push_back(position);
}

void SlotFile::AssignSlot(const RecordPtr& record) {
  const std::lock_guard lock(mutex_);
  if (deleteList_.empty()) {
    // The file may have slots that have not been loaded.
    record->StreamPosition = std::max(StreamPosition.load(), EndOf(Open()));
    StreamPosition = record->StreamPosition + SlotBytes();
  } else {
    record->StreamPosition = deleteList_.front();
    deleteList_.pop_front();
  }
  owners_[record->StreamPosition] = record;
}

void SlotFile::ReturnSlot(Record& record, std::int64_t formerPosition) {
  const std::lock_guard lock(mutex_);
  if (!Owns(record)) return;
  const std::int64_t position = std::exchange(record.StreamPosition, formerPosition);
  if (position + SlotBytes() == StreamPosition) {
    owners_.erase(position);
    StreamPosition = position;
  } else {
    owners_[position] = nullptr;
    deleteList_.push_front(position);
  }
}

void SlotFile::PassSlot(const Record& from, const RecordPtr& to) {
  const std::lock_guard lock(mutex_);
  if (!Owns(from) || Owns(*to)) return;
  to->StreamPosition = from.StreamPosition;
  owners_[from.StreamPosition] = to;
}

void SlotFile::FreeSlot(const Record& record) {
  const std::lock_guard lock(mutex_);
  if (!Owns(record)) return;
  const std::int64_t position = record.StreamPosition;
  Os::File file = Open();
  const auto usedBytes = std::clamp<std::int64_t>(file.SizeBytes() - position, 0, SlotBytes());
  file.WriteAt(position, Bytes(static_cast<std::size_t>(usedBytes)));
  owners_[position] = nullptr;
  deleteList_.push_back(position);
}

bool SlotFile::WriteSlot(Os::File& file, const Record& record, ByteView image) {
  CheckFits(record, image);
  const std::lock_guard lock(mutex_);
  if (!Owns(record)) return false;
  file.WriteAt(record.StreamPosition, image);
  return true;
}

void SlotFile::CheckFits(const Record& record, ByteView image) const {
  if (std::ssize(image) > SlotBytes()) {
    throw OverflowError(
        fmt::format("The record \"{}\" needs {} bytes, but DataSize is {}.", record.UIDKey, image.size(), DataSize));
  }
}

InvalidOperationError SlotFile::NoSlotError(const Record& record) {
  return InvalidOperationError(
      fmt::format("The record \"{}\" has no slot: it was not added, or has been removed.", record.UIDKey));
}

Os::File SlotFile::Open() const {
  Os::CreateFolder(FilePath().parent_path());
  return Os::File(FilePath());
}

std::int64_t SlotFile::SlotBytes() const {
  if (std::cmp_less_equal(DataSize, kLengthBytes)) throw ArgumentOutOfRangeError("DataSize");
  return DataSize;
}

std::int64_t SlotFile::EndOf(const Os::File& file) const {
  return (file.SizeBytes() + SlotBytes() - 1) / SlotBytes() * SlotBytes();
}

bool SlotFile::Owns(const Record& record) const {
  const auto owner = owners_.find(record.StreamPosition);
  return owner != owners_.end() && owner->second.get() == &record;
}

}  // namespace Net::Server

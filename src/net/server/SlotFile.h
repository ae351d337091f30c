#pragma once

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "net/server/ISerializableData.h"
#include "platform/base/Bytes.h"
#include "platform/base/Errors.h"
#include "platform/base/FunctionRef.h"
#include "platform/os/File.h"

namespace Net::Server {

/// All of `DataBase` that does not depend on the record's class: a file of equal slots, and which record each belongs
/// to. A record is only ever written into its own slot, and never beyond it. For any thread.
class SlotFile {
 public:
  /// The file is `rootPath` + `DataPath` + "UserData.db", and its slots have `DataSize` bytes. Set these before use.
  std::string rootPath;
  std::string DataPath = "/Data/";
  int DataSize = 1024;

  /// Where the next appended slot begins.
  std::atomic<std::int64_t> StreamPosition = 0;

  [[nodiscard]] std::filesystem::path FilePath() const { return rootPath + DataPath + "UserData.db"; }

 protected:
  using Record = Share::ISerializableData;
  using RecordPtr = std::shared_ptr<Record>;

  SlotFile();
  ~SlotFile() = default;

  [[nodiscard]] static std::future<void> RunTask(std::function<void()> work);

  /// A slot's content: the length of `text`, then `text`.
  [[nodiscard]] static Bytes ImageOf(std::string_view text);

  /// The other way round: empty for an empty slot. Throws `FormatError` when the length is impossible.
  [[nodiscard]] static std::string_view TextOf(ByteView slot);

  /// Reads every slot. `parse` returns its record or null, and `accept` says whether the record is kept. A slot for
  /// which either throws is logged and left alone; an empty one will be reused.
  void ReadSlots(FunctionRef<RecordPtr(ByteView slot)> parse, FunctionRef<bool(const RecordPtr&)> accept);

  /// Gives `record` the slot that was freed first, or else a new one at the end.
  void AssignSlot(const RecordPtr& record);

  /// Undoes `AssignSlot` for a record that was not added after all: the slot goes to the next record, and `record`
  /// is left at `formerPosition`.
  void ReturnSlot(Record& record, std::int64_t formerPosition);

  /// Passes the slot of `from` on, unless `to` has one.
  void PassSlot(const Record& from, const RecordPtr& to);

  /// Wipes the record's slot, if it has one, and keeps it for the next record.
  void FreeSlot(const Record& record);

  /// False, with nothing written, when the record has no slot. Throws `OverflowError` when `image` does not fit one.
  [[nodiscard]] bool WriteSlot(Os::File& file, const Record& record, ByteView image);
  void CheckFits(const Record& record, ByteView image) const;
  [[nodiscard]] static InvalidOperationError NoSlotError(const Record& record);

  [[nodiscard]] Os::File Open() const;

 private:
  [[nodiscard]] std::int64_t SlotBytes() const;
  [[nodiscard]] std::int64_t EndOf(const Os::File& file) const;
  [[nodiscard]] bool Owns(const Record& record) const;
  void NoteEmpty(std::int64_t position);

  std::mutex mutex_;
  std::map<std::int64_t, RecordPtr> owners_;  // By position. A slot in `deleteList_` has a null owner.
  std::deque<std::int64_t> deleteList_;
};

}  // namespace Net::Server

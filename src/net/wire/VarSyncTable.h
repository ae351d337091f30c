#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "net/protocol/VarSync.h"
#include "platform/base/Bytes.h"

namespace Net::Wire {

/// The members that are kept equal on both ends, by id. One thread takes the changes; any may add and apply.
class VarSyncTable {
 public:
  /// Registers the target's members that are marked `VarSync`. One that cannot be synchronised, or whose id belongs to
  /// another member of a living object, is logged and left out.
  void Add(const Boxed& target);

  /// For a target that is not shared, whose end the table cannot notice. It is not touched once this has returned.
  void Remove(const Boxed& target);

  [[nodiscard]] int Count() const { return static_cast<int>(Snapshot()->size()); }

  /// The payload that carries every value changed since the last call; empty when none has. A member that fails to
  /// read is logged, and costs the others nothing.
  [[nodiscard]] Bytes TakeChanges();

  /// Writes the payload's values into their members. It stops at the first id that is not registered, and returns it.
  [[nodiscard]] std::optional<std::uint16_t> Apply(ByteView payload);

 private:
  struct Entry {
    std::shared_ptr<Share::VarSyncInfo> info;
    WeakBoxed target;
    const Reflect::Member* member;
  };
  using Entries = std::vector<Entry>;

  void Insert(Entry entry, const Boxed& target);
  void Publish(Entries entries);
  [[nodiscard]] std::shared_ptr<const Entries> Snapshot() const;

  std::recursive_mutex changeMutex_;
  std::recursive_mutex accessMutex_;  // Held while members are read or written.
  mutable std::mutex mutex_;
  std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();
};

}  // namespace Net::Wire

#pragma once

#include <concepts>

#include "containers/NDebug.h"
#include "net/server/SharedMap.h"
#include "net/server/SlotFile.h"
#include "net/wire/FirstFailure.h"
#include "platform/codec/Json.h"

namespace Net::Server {

/// `DataBase<Player>` or `DataBase<T, Player>`.
template <class... Classes>
class DataBase;

/// A store of player accounts: all of them in memory, and each as JSON in one slot of a file. `T` is the derived class.
///
/// Any thread may use it, once loading has finished. A record is read while it is saved, and it is the game that keeps
/// other threads from changing it meanwhile. The database has to outlive the tasks that it returns.
template <class T, std::derived_from<Share::ISerializableData> Player>
class DataBase<T, Player> : public SlotFile {
 public:
  using PlayerPtr = std::shared_ptr<Player>;

  /// Sees each record as it is loaded, before it enters the table.
  using LoadHandle = std::function<void(Player&)>;

  SharedMap<std::string, Player> PlayerInfos;

  virtual ~DataBase() = default;

  /// The shared instance, made on first use.
  [[nodiscard]] static T& I() {
    static T instance;
    return instance;
  }

  /// Throws `KeyNotFoundError`.
  [[nodiscard]] PlayerPtr operator[](const std::string& playerID) const {
    if (PlayerPtr player = PlayerInfos.Find(playerID)) return player;
    throw KeyNotFoundError();
  }

  /// Adds or replaces an entry of the table, and assigns no new slot. A replacement takes over the account's slot, so
  /// that removing the account still removes it from the file.
  void SetItem(const std::string& playerID, const PlayerPtr& player) {
    if (!player) throw ArgumentNullError("player");
    if (const PlayerPtr replaced = PlayerInfos.Exchange(playerID, player)) PassSlot(*replaced, player);
  }

  [[nodiscard]] std::vector<PlayerPtr> Players() const { return PlayerInfos.Values(); }
  [[nodiscard]] bool Contains(const std::string& playerID) const { return PlayerInfos.Find(playerID) != nullptr; }
  [[nodiscard]] bool HasAccout(const std::string& playerID) const { return Contains(playerID); }

  /// A damaged slot is logged, and costs only its own record.
  std::future<void> Load(LoadHandle lastHandle = nullptr) { return LoadAsync(std::move(lastHandle)); }
  virtual std::future<void> LoadAsync(LoadHandle lastHandle) {
    return RunTask([this, lastHandle = std::move(lastHandle)] {
      ReadSlots([&](ByteView slot) -> RecordPtr { return OnDeserialize(slot); },
                [&](const RecordPtr& record) { return Accept(std::static_pointer_cast<Player>(record), lastHandle); });
      OnLoad();
    });
  }

  /// The content of a slot, and the record in one; null for an empty slot.
  [[nodiscard]] virtual Bytes OnSerialize(const Player& player) { return ImageOf(Codec::Json::Write(player)); }
  [[nodiscard]] virtual PlayerPtr OnDeserialize(ByteView buffer) {
    const std::string_view text = TextOf(buffer);
    return text.empty() ? nullptr : Codec::Json::Read<PlayerPtr>(text);
  }

  /// Throws, with nothing written, for a record without a key or a slot, and for one that is too large for its slot.
  virtual void Save(const Player& player) {
    CheckKey(player);
    Os::File file = Open();
    if (!WriteSlot(file, player, OnSerialize(player))) throw NoSlotError(player);
  }

  /// A record that cannot be written does not stop the others; the task then ends with the first error.
  std::future<void> SaveAll() {
    return RunTask([this] {
      Os::File file = Open();
      Wire::FirstFailure failure;
      for (const PlayerPtr& player : Players()) failure.Run([&] { SaveUnlessRemoved(file, player); });
      failure.Rethrow();
    });
  }

  /// Lists the record and gives it a slot, but writes nothing. False when the key is taken.
  bool AddPlayer(const PlayerPtr& player) { return player && AddPlayer(player->UIDKey, player); }
  bool AddPlayer(const std::string& playerID, const PlayerPtr& player) {
    return Enlist(playerID, player, /*mustFit=*/false);
  }

  /// Throws as `Save` does, and so when another record has the key. A record without a key, or one too large for the
  /// slot that it would get, is refused before it is listed.
  void AddPlayerAndSave(const PlayerPtr& player) {
    if (!player) throw ArgumentNullError("player");
    CheckKey(*player);
    Enlist(player->UIDKey, player, /*mustFit=*/true);
    Save(*player);
  }

  /// Takes the record out of the table and the file. False when there is none.
  bool Remove(const Player& player) { return Remove(player.UIDKey); }
  bool Remove(const std::string& playerID) {
    const PlayerPtr player = PlayerInfos.TryRemove(playerID);
    if (!player) return false;
    Delete(*player);
    OnDelete(*player);
    return true;
  }

  /// Wipes the record's slot, which the next record to be added gets.
  virtual void Delete(const Player& player) { FreeSlot(player); }

 protected:
  virtual void OnLoad() {}
  virtual void OnAddPlayer(const std::string& /*playerID*/, Player& /*player*/) {}
  virtual void OnDelete(Player& /*player*/) {}

 private:
  static void CheckKey(const Player& player) {
    if (player.UIDKey.empty()) throw ArgumentError("UIDKey字段必须赋值，UIDKey是记录玩家账号或唯一标识用!");
  }

  /// The record's image holds its slot's position, so whether it fits is known only once it has one.
  bool Enlist(const std::string& playerID, const PlayerPtr& player, bool mustFit) {
    {
      const std::lock_guard lock(addMutex_);
      if (!player || Contains(playerID)) return false;
      const std::int64_t formerPosition = player->StreamPosition;
      AssignSlot(player);
      try {
        if (mustFit) CheckFits(*player, OnSerialize(*player));
      } catch (...) {
        ReturnSlot(*player, formerPosition);
        throw;
      }
      PlayerInfos.TryAdd(playerID, player);
    }
    OnAddPlayer(playerID, *player);
    return true;
  }

  bool Accept(const PlayerPtr& player, const LoadHandle& lastHandle) {
    if (lastHandle) lastHandle(*player);
    if (PlayerInfos.TryAdd(player->UIDKey, player)) return true;
    NDebug::LogError("有账号冲突:" + player->UIDKey);
    return false;
  }

  void SaveUnlessRemoved(Os::File& file, const PlayerPtr& player) {
    if (!WriteSlot(file, *player, OnSerialize(*player)) && PlayerInfos.Find(player->UIDKey) == player) {
      throw NoSlotError(*player);
    }
  }

  std::mutex addMutex_;  // A record is listed only once it has its slot.
};

template <class Player>
class DataBase<Player> : public DataBase<DataBase<Player>, Player> {};

}  // namespace Net::Server

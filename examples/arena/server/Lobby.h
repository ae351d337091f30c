#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "arena/server/Room.h"
#include "net/server/ServerBase.h"
#include "platform/codec/Sha256.h"

namespace Arena {

/// What the server of every transport derives from.
using Server = Net::Server::ServerBase<Player, Room>;

/// Takes a line for the operator, on one of the server's threads.
using Reporter = std::function<void(const std::string& line)>;

/// Logs clients in, gathers them into rooms in the order in which they come, and ends the rooms. For any thread.
class Lobby {
 public:
  static constexpr std::size_t kMaxNameBytes = 48;

  /// Raises `ArgumentError` for rules that no match can be played by.
  Lobby(Server& server, const Rules& rules, Reporter report);

  /// The call "Login" (name, secret) enters its sender for a match, and after a match for the next. A call that is not
  /// acceptable is answered with "Refused" (reason). A name is played by one client at a time, and is free while nobody
  /// plays it, except that a match holds the names of the players that it has lost while it goes on. A later login with
  /// the secret that took the name takes over the identity and the seat of the client before, which is told "Offline"
  /// (reason) and removed if it is still there: so a client that comes back after a loss, or is started again, plays
  /// on. Any other login of the name is refused, and its player goes on undisturbed.
  void Login(Player& client, const Net::Share::RPCModel& call);

  /// The server has removed the client. Its name is free again, unless its match goes on without it.
  void Remove(const Player& client);

  /// Tells the players of each match that is over, with the call "MatchOver" (agreed).
  void EndFinishedRooms();

 private:
  struct Holder {
    std::weak_ptr<Player> player;
    Codec::SecretDigest secret;
    std::weak_ptr<Room> room;  // Once the player has been removed from it, while it goes on.
  };

  /// What a login of a name that is already held finds.
  struct Claim {
    bool isRefused = false;
    std::shared_ptr<Player> former;
    std::shared_ptr<Room> room;
  };

  [[nodiscard]] Claim ClaimName(Player& client, const std::string& name, const std::string& secret);
  void Forget(const std::string& name, const Player& client);
  void Enter(Player& player);
  void OpenRoom(const Room::PlayerList& players);
  void EndRoom(Room& room, const Verdict& verdict);

  Server& server_;
  const Rules rules_;
  const Reporter report_;
  std::mutex mutex_;
  Room::PlayerList waiting_;
  std::uint64_t roomsOpened_ = 0;
  std::mutex namesMutex_;
  std::map<std::string, Holder> holders_;  // By name; removal forgets them, or the end of their match.
};

}  // namespace Arena

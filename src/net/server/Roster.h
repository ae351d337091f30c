#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/server/SharedMap.h"
#include "platform/os/EndPoint.h"

namespace Net::Server {

class NetPlayer;

enum class Standing { New, Waiting, Online, Removed };

/// Who is connected and who is logged in. A player's steps from one standing to the next exclude each other, so the
/// tables and the counts agree however logins and removals meet. Each step is false when it does not apply.
class Roster {
 public:
  SharedMap<Os::EndPoint, NetPlayer> allClients;
  SharedMap<std::string, NetPlayer> players;
  SharedMap<int, NetPlayer> uidClients;

  [[nodiscard]] int OnlineCount() const { return onlineCount_; }
  [[nodiscard]] int WaitingCount() const { return waitingCount_; }
  /// Those that wait to log in from `address`, on any of its ports.
  [[nodiscard]] int WaitingAt(const Os::IpAddress& address);
  /// The one of `address` that has waited longest and sent nothing but connect frames, if any: it may give its place
  /// to a newcomer of that address, since nothing of its own is lost when it comes back.
  [[nodiscard]] std::shared_ptr<NetPlayer> OldestQuietAt(const Os::IpAddress& address);
  /// The player has sent something else, and from now on keeps its place.
  void Spoke(NetPlayer& player);

  /// Lists a new player under the end point that it is known by.
  bool Admit(NetPlayer& player, const Os::EndPoint& key);
  bool LogIn(NetPlayer& player);
  bool LogOut(NetPlayer& player);

  /// True for exactly one caller, who then finishes the removal. No step applies to the player afterwards.
  bool Remove(NetPlayer& player);

  /// Removes everyone and returns them. Nobody is admitted again until `Open`.
  std::vector<std::shared_ptr<NetPlayer>> Close();
  void Open();

 private:
  void Move(NetPlayer& player, Standing standing);
  void Unlist(NetPlayer& player);
  void Unquiet(NetPlayer& player);

  std::mutex mutex_;
  bool isOpen_ = true;
  std::atomic<int> onlineCount_ = 0;
  std::atomic<int> waitingCount_ = 0;
  struct Address {
    int waiting = 0;
    std::map<int, std::weak_ptr<NetPlayer>> quiet;  // By user id, which grows with the time of admission.
  };
  std::unordered_map<std::uint32_t, Address> waitingAt_;  // One leaves with its last client.
};

}  // namespace Net::Server

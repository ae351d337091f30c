#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "net/protocol/Constituency.h"
#include "net/server/NetPlayer.h"
#include "net/server/ServerSender.h"
#include "platform/base/Event.h"
#include "platform/reflect/Dictionary.h"

namespace Net::Server {

/// All of `GatewayServer` that does not depend on the class of its players: the table of areas, and the three remote
/// calls about it. An area stays for the gateway's life, under the connection that reported it.
class AreaDirectory {
 public:
  /// "AutoSelectArea" picks the first area with fewer players than this.
  static constexpr int kSelectionLimit = 800;

  /// Players are sent, with their logins, to whatever address an area reports. So a report is accepted only from
  /// loopback and from these addresses.
  Guarded<std::vector<Os::IpAddress>> AllowedAreaAddresses;

  /// After each report, on the reporter's receive worker.
  ::Event<const Share::Constituency&> OnAreaUpdate;

  /// A copy of the areas, in the order in which they first reported.
  [[nodiscard]] std::vector<Share::Constituency> serverArea() const;

 protected:
  ~AreaDirectory() = default;

  /// Ignores any call but "GetArea", "UpdateArea" and "AutoSelectArea".
  void Answer(ServerSender& server, NetPlayer& client, const Share::RPCModel& model);

 private:
  void SendAreas(ServerSender& server, NetPlayer& client) const;
  void SendToAnArea(ServerSender& server, NetPlayer& client);
  void TakeReport(const NetPlayer& client, std::span<const Boxed> pars);
  [[nodiscard]] bool MayReport(const NetPlayer& client) const;
  [[nodiscard]] std::optional<Share::Constituency> ReservePlace();

  mutable std::mutex mutex_;
  Dictionary<int, Share::Constituency> areas_;  // By the user id of the connection.
};

}  // namespace Net::Server

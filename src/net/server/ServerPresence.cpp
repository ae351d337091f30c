#include <fmt/core.h>

#include <algorithm>
#include <chrono>

#include "net/protocol/NetCmd.h"
#include "net/server/Contain.h"
#include "net/server/ServerCore.h"
#include "net/wire/FirstFailure.h"
#include "net/wire/Payloads.h"

namespace Net::Server {
namespace {

using Share::NetCmd;

/// Silent passes beyond `HeartLimit` at which a client is removed; it is probed in those before.
constexpr int kPassesOfGrace = 5;

/// How long a quit that may have been forged waits for the player to send something more, at most: several round trips
/// of a slow mobile link, for the answer to the ping that it is sent.
constexpr auto kMostQuitQuietTime = std::chrono::seconds(1);

}  // namespace

bool ServerCore::IsOnline(const std::string& playerID) const { return roster_.players.Find(playerID) != nullptr; }

void ServerCore::LoginHandle(NetPlayer& client) {
  if (!client.Login) LoginInternal(client);
}

void ServerCore::LoginInternal(NetPlayer& client) {
  if (!roster_.LogIn(client)) return;
  client.OnStart();
  RaiseAddPlayerToScene(client);
  if (client.IsRemoved()) return;
  client.AddRpc(/*append=*/false);
  RaiseAddClient(client);
  SendIdentity(client);
}

void ServerCore::SendIdentity(NetPlayer& client) {
  SendRT(client, NetCmd::Identify, Wire::PackIdentity({client.UserID, client.playerID}));
}

void ServerCore::SignOut(NetPlayer& client) {
  if (!client.Login) return;
  const PlayerPtr owner = client.shared_from_this();
  SendDirect(client);
  if (!roster_.LogOut(client)) return;
  scenes_.LeaveAll(client);
  client.playerID = std::to_string(client.UserID);
  NDebug::Log(fmt::format("[{}]退出登录...!", client.playerID.Get()));
}

void ServerCore::OfflineHandle(NetPlayer& client) {
  const PlayerPtr owner = client.shared_from_this();
  SendDirect(client);
  AwaitSent(client);
  RemoveClient(client);
  NDebug::Log(fmt::format("[{}]被强制下线...!", client.playerID.Get()));
}

void ServerCore::RemoveClient(NetPlayer& client) {
  const PlayerPtr owner = client.shared_from_this();
  if (!roster_.Remove(client)) return;
  // Nobody will come back for this player, so a hook that throws must not cut the removal short.
  Wire::FirstFailure failure;
  failure.Run([&] { RaiseRemoveClient(client); });
  failure.Run([&] { client.OnRemoveClient(); });
  failure.Run([&] { scenes_.LeaveAll(client); });
  client.Dispose();
  // The send thread gives back what the player was to be sent, which a game or a room may keep for a long time.
  schedule_.Add(client);
  failure.Rethrow();
}

void ServerCore::Quit(NetPlayer& client) {
  if (!client.quitNotice_.MustWait()) return RemoveClient(client);
  client.quitNotice_.Note(clock->Now() + QuitQuietTime());
  // A client that is still there answers it, however idle it is; the send thread settles the quit.
  Ping(client);
}

Duration ServerCore::QuitQuietTime() const {
  // Within a heartbeat, so that a seat is given up as soon as a silent player's would have been noticed.
  return std::min<Duration>(kMostQuitQuietTime, std::chrono::milliseconds(HeartInterval) / 2);
}

void ServerCore::SetHeartTime(std::uint8_t timeoutLimit, int interval) {
  HeartLimit = timeoutLimit;
  HeartInterval = interval;
}

void ServerCore::CheckHeartHandle() {
  while (Os::Sleep(std::chrono::milliseconds(HeartInterval)) && IsRunning()) {
    Contain(Level::Log, "心跳异常: ", [&] { HeartHandle(); });
  }
}

void ServerCore::HeartHandle() {
  for (const PlayerPtr& client : roster_.allClients.Values()) {
    const int silentPasses = ++client->heart;
    // Without the heartbeat's pings, the address of a client that has not answered yet is probed instead.
    if (RTOMode == Share::RTOMode::Variable) {
      Ping(*client);
    } else {
      WantProbe(*client);
    }
    if (!client->Login && client->IsServer) RaiseCheckServer(*client);
    if (RemoveIfOverdue(*client) || RemoveIfUnacknowledged(*client)) continue;
    if (silentPasses > 1) client->NoteSilence();
    if (silentPasses <= HeartLimit) continue;
    if (silentPasses < HeartLimit + kPassesOfGrace) {
      Send(*client, NetCmd::SendHeartbeat, Bytes());
    } else {
      RemoveClient(*client);
    }
  }
}

bool ServerCore::RemoveIfOverdue(NetPlayer& client) {
  if (client.Login || client.IsRemoved() || clock->Now() <= client.LastTime.load()) return false;
  NDebug::Log(fmt::format("赖在服务器的客户端:{0}被强制下线!", client.listedPoint_.ToString()));
  RemoveClient(client);
  return true;
}

bool ServerCore::RemoveIfUnacknowledged(NetPlayer& client) {
  // As long as a silent client is kept, whatever else it sends.
  if (client.CountUnacknowledgedPass() < HeartLimit + kPassesOfGrace || client.IsRemoved()) return false;
  NDebug::LogError(fmt::format("[{0}]可靠数据长时间未被确认, 强制下线!", client.UserID));
  RemoveClient(client);
  return true;
}

void ServerCore::Ping(NetPlayer& client) {
  Send(client, NetCmd::Ping, client.proof_.Stamp(clock->Now(), AddressProof::Kind::Ping));
}

void ServerCore::WantProbe(NetPlayer& client) {
  if (client.HasAnswered()) return;
  client.proof_.Want();
  client.ScheduleSend();
}

void ServerCore::ReceivePingAnswer(NetPlayer& client, ByteView payload) {
  const auto timeout = std::chrono::milliseconds(HeartInterval) * (HeartLimit + kPassesOfGrace);
  const auto echo = client.proof_.Read(payload, clock->Now(), timeout);
  if (!echo) return;
  if (!client.HasAnswered()) {
    client.proof_.Prove();
    client.ScheduleSend();  // What waited for the proof goes now.
  }
  // A probe only proves, and so does any echo before the login.
  if (echo->kind == AddressProof::Kind::Probe || !client.Login) return;
  client.currRto = echo->roundTripMs + Wire::kRtoMarginMs;
  RaisePing(client, echo->roundTripMs / 2);
}

}  // namespace Net::Server

#pragma once

#include <algorithm>

#include "net/protocol/RPCFun.h"
#include "net/server/ServerBase.h"
#include "platform/codec/Sha256.h"
#include "platform/reflect/Registry.h"

namespace Duel {

using namespace Net::Server;
using namespace Net::Share;

struct Fighter : NetPlayer {
  static void Describe(Reflect::TypeBuilder<Fighter>& type) {
    type.LiveClass("Duel.Fighter").Field("seat", &Fighter::seat, VarSync{.id = 1});
  }

  std::atomic<int> seat = -1;  // Reaches the client whenever it changes.
  Codec::SecretDigest secret;  // Of its login, under the server's login lock.
};

/// Once both seats are taken, sends one list a tick, empty ones too, numbered from 0.
class Ring : public NetScene<Fighter> {
 public:
  Ring() : NetScene(2) {}

  void OnOperationSync(Fighter& sender, const OperationList& list) override {
    for (Operation operation : list.Entries()) {
      operation.PID = static_cast<std::uint8_t>(sender.seat);
      if (IsFull()) AddOperation(operation);
    }
  }

  void Update(ServerSender& server, std::uint8_t cmd) override {
    if (IsFull()) Relay(server, cmd, OperationList(frame++, operations.GetRemoveRange(0, Split).value()));
  }
};

class DuelServer : public ServerBase<Fighter, Ring> {
 public:
  DuelServer() { Reflect::Register<DuelServer>("Duel"); }
  ~DuelServer() override { Close(); }

  static void Describe(Reflect::TypeBuilder<DuelServer>& type) {
    type.LiveClass("Duel.DuelServer")
        .Method("Join", &DuelServer::Join, Rpc(NetCmd::SafeCall))
        .Method("FillFrame", &DuelServer::FillFrame, Rpc(NetCmd::SafeCall));
  }

 private:
  /// A name has one client. A later login with the same secret takes over the seat and signs the earlier client out,
  /// since a client that comes back after a loss logs in again on a new connection before the old one has timed out.
  /// Any other login of the name is refused, and the fighter who has it goes on undisturbed. So is a login that is not
  /// two texts, with what it should be.
  bool OnUnClientRequest(Fighter& client, const RPCModel& request) override {
    if (request.func != "Login") return false;
    const auto isText = [](const Boxed& value) { return value.Is<std::string>(); };
    if (request.pars.size() != 2 || !std::ranges::all_of(request.pars, isText)) {
      SendRT(client, "Refused", "a login is a name and a secret, two texts");
      return false;
    }
    const std::string name = request.pars[0].ToString();
    const std::lock_guard lock(loginMutex_);  // Nobody else joins while a seat changes hands.
    const auto former = Players.Find(name);
    if (former && !former->secret.Matches(request.pars[1].ToString())) {
      SendRT(client, "Refused", "another client plays under this name");
      return false;
    }
    client.playerID = name;
    client.secret = Codec::SecretDigest(request.pars[1].ToString());
    std::string ring;
    if (former) ring = SignOutFor(*former, client);
    LoginHandle(client);
    if (client.seat >= 0) JoinScene(client, ring);
    return true;
  }

  std::string SignOutFor(Fighter& former, Fighter& client) {
    std::string ring;
    {
      const std::lock_guard lock(seatingMutex_);
      ring = former.sceneID;
      client.seat = former.seat.exchange(-1);  // Its removal then leaves the ring standing.
    }
    SendRT(former, "Offline", "logged in elsewhere");
    OfflineHandle(former);
    return ring;
  }

  void Join(Fighter& caller, const std::string& name) {
    const std::scoped_lock lock(loginMutex_, seatingMutex_);
    CreateScene(name);
    const auto ring = Scenes[name];
    if (ring->IsFull() || IsHasScene(caller.sceneID)) return SendRT(caller, "Refused", name);
    caller.seat = ring->SceneNumber();
    JoinScene(caller, name);
  }

  void FillFrame(Fighter& caller, std::uint16_t firstMissing) {
    if (const auto ring = caller.Scene()) {
      SendRT(caller, NetCmd::FillFrame, Codec::Protobuf::Encode(ring->OperationLists(firstMissing)));
    }
  }

  void OnRemoveClient(Fighter& client) override {
    const std::lock_guard lock(seatingMutex_);
    if (client.seat >= 0) RemoveScene(client.sceneID);
  }

  void SceneUpdateHandle() override {
    for (TimePoint due = Clock::Steady().Now(); Os::SleepUntil(due += std::chrono::milliseconds(33));) UpdateScenes();
  }

  std::mutex loginMutex_;
  std::mutex seatingMutex_;
};

}  // namespace Duel

#pragma once

#include <fmt/core.h>

#include <concepts>
#include <memory>

#include "arena/Transport.h"
#include "arena/server/Lateness.h"
#include "arena/server/Lobby.h"

namespace Arena {

/// The example's server, on top of the framework's server for one transport.
template <std::derived_from<Server> Base>
class GameServer : public Base {
 public:
  GameServer(const Rules& rules, Reporter report) : lobby_(*this, rules, report), report_(std::move(report)) {}
  ~GameServer() override { this->CloseIfRunning(); }

 private:
  using NetCmd = Net::Share::NetCmd;
  using RPCModel = Net::Share::RPCModel;

  bool OnUnClientRequest(Player& client, const RPCModel& request) override {
    if (request.func == "Login") lobby_.Login(client, request);
    return client.Login;
  }

  /// Players wait in the lobby rather than in a main scene.
  void OnAddPlayerToScene(Player&) override {}

  void OnRemoveClient(Player& client) override {
    Base::OnRemoveClient(client);
    lobby_.Remove(client);
  }

  void OnRpcExecute(Player& client, const RPCModel& call) override {
    if (call.func == "Login") lobby_.Login(client, call);
    if (call.func != "FillFrame" || call.pars.size() != 1 || !call.pars[0].Is<std::uint16_t>()) return;
    if (const auto room = this->Scenes.Find(client.sceneID))
      room->RequestFill(client, call.pars[0].Get<std::uint16_t>());
  }

  /// The framework would relay a client's calls to the others, who take them for the server's, and would tell it their
  /// addresses.
  void RpcDataHandle(Net::Server::NetPlayer& client, const RPCModel& record) override {
    const bool concernsOthers =
        (record.cmd >= NetCmd::Scene && record.cmd <= NetCmd::NoticeRT) || record.cmd == NetCmd::P2P;
    if (!concernsOthers) Base::RpcDataHandle(client, record);
  }

  /// The deadlines are absolute, so a late tick does not delay those after it.
  void SceneUpdateHandle() override {
    Lateness lateness;
    for (TimePoint due = Clock::Steady().Now(); Os::SleepUntil(due += kFrameTime);) {
      this->UpdateScenes();
      for (const auto& room : this->GetScenes()) {
        if (room->LatestListTime() >= due) lateness.Add(room->LatestListTime() - due);
      }
      lobby_.EndFinishedRooms();
    }
    report_(fmt::format("99 % of the lists were queued within {:.1f} ms of their time", lateness.WithinMs(0.99)));
  }

  Lobby lobby_;
  const Reporter report_;
};

/// A server that has not started, and that will listen on loopback unless its `BindAddress` is changed.
[[nodiscard]] std::unique_ptr<Server> MakeServer(Transport transport, const Rules& rules, Reporter report);

}  // namespace Arena

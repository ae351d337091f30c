#pragma once

#include <fmt/core.h>

#include <memory>
#include <vector>

#include "game/match/InitECS.h"
#include "game/match/LockStepOperationSystem.h"
#include "game/match/MatchPresenter.h"
#include "game/match/MatchTypes.h"
#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "net/protocol/NetCmd.h"
#include "platform/codec/Protobuf.h"
#include "platform/ecs/World.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Random.h"
#include "support/TestEngine.h"

namespace Testing {

/// A client without a server, whose queued operations can be taken out.
class OfflineClient final : public Net::Client::ClientBase {
 public:
  OfflineClient() : ClientBase(/*useMainThread=*/true) {}
  ~OfflineClient() override { CloseForGood(); }

  void Close(bool, int) override {}
  std::vector<Net::Share::Operation> TakeOperations() { return *operations.GetRemoveRange(0, operations.Count()); }
};

/// One client on the example's pitch, with the test in the server's place. `ARENA_ASSETS` names the example's folder.
class MatchRig {
 public:
  using Operation = Net::Share::Operation;
  using OperationList = Net::Share::OperationList;
  using Command = Net::Component::Command;

  MatchRig() {
    RegisterMatchTypes();
    GlobalData::Instance() = {};
    Host::Random::Current().Seed(1);
    Host::Assets::Current().SetRoots({ARENA_ASSETS});
    Host::SceneObject::Create("Network").Add<Net::Component::ClientManager>().SetClient(client);
    Host::Instantiate(*Host::Assets::Current().LoadTemplate("Pitch/Pitch.prefab"));
  }

  /// A player's name, and its client's identity.
  static std::string NameOf(int pid) { return fmt::format("player {}", pid); }

  static Operation StartInit(const std::vector<std::uint8_t>& pids, std::uint16_t totalFrames = 2700) {
    using namespace TolkServer::Models;
    RoomPlayerInfos room{.TotalBattleFrames = totalFrames};
    for (const std::uint8_t pid : pids) {
      const RoomPlayerInfo info{.PlayerName = NameOf(pid), .Identify = NameOf(pid), .PID = pid};
      room._RoomPlayerInfos.push_back(std::make_shared<RoomPlayerInfo>(info));
    }
    return {Command::StartInit, Codec::Protobuf::Encode(room)};
  }

  /// A fresh world, for the client of the player `localPid`; an id that is not in the room only watches.
  void NewMatch(int localPid, std::unique_ptr<MatchPresenter> presenter = std::make_unique<MatchPresenter>()) {
    client->Identify = NameOf(localPid);
    client->TakeOperations();
    InitECS::InitWith(std::move(presenter));
    nextFrame_ = 0;
  }

  /// The next list arrives, and no time passes.
  void Receive(std::vector<Operation> operations = {}) {
    client->OperationSyncCallback(OperationList(nextFrame_++, std::move(operations)));
  }

  /// The next list arrives, and is stepped through.
  void Play(std::vector<Operation> operations = {}) {
    Receive(std::move(operations));
    host.Step(2);
  }

  /// A whole match, on the client of player 0, in which computer players play everybody. Each input comes back in the
  /// next list, as from a server that is very near. Returns the lists.
  std::vector<OperationList> PlayByComputers(int players, std::uint16_t frames) {
    std::vector<std::uint8_t> pids{0};
    for (int i = 1; i < players; ++i) pids.push_back(static_cast<std::uint8_t>(199 + i));
    GlobalData::Instance().PlayerIsAI = true;
    Play({StartInit(pids, frames)});
    client->TakeOperations();
    Play({Operation(Command::StartBattle)});
    while (nextFrame_ < frames) Play(client->TakeOperations());
    Play({Operation(Command::Settlement)});
    return client->Snapshots;
  }

  static Ecs::World& World() { return *Ecs::World::Default(); }
  static LockStepOperationSystem& Match() { return *LockStepOperationSystem::Instance; }

  std::shared_ptr<OfflineClient> client = std::make_shared<OfflineClient>();
  TestEngine host;

 private:
  std::uint16_t nextFrame_ = 0;
};

}  // namespace Testing

/*
 * Prepares the system for a new match and runs the computer players that this client drives.
 * InitAsync stores the new tables, drops the old helpers, adds the goal lines and awaits the local
 * markers; then InitAI builds new helpers from those tables. Once the battle has started,
 * OnOperationSync lets the helpers act for each operation list it is given.
 */
#include <algorithm>

#include "game/match/GameController.h"
#include "game/match/GameGMSystem.h"
#include "game/match/MatchPresenter.h"
#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "platform/ecs/World.h"
#include "platform/engine/Random.h"

namespace {

/// The client of player p drives the computer player p + 100.
constexpr int kOwnComputerOffset = Net::Share::Operation::kFirstComputerPid;
/// Ids from here up fill the room's empty seats, and the client of player 0 drives them.
constexpr int kFirstFillInPid = 200;

bool IsOwnComputer(int pid) { return pid >= kOwnComputerOffset && pid < kFirstFillInPid; }

}  // namespace

// The ids come by value because they are read after the await, when a caller's list may be gone.
Host::Task<> GameGMSystem::InitAsync(Ecs::Entity ball, std::shared_ptr<PlayerBodies> allPlayers,
                                     std::shared_ptr<PlayerStateTable> playerStates,
                                     std::vector<std::uint8_t> allPIDs) {
  GlobalData::Instance().InitScore();
  _AllPlayers = std::move(allPlayers);
  PlayerStates = std::move(playerStates);
  _Ball = ball;
  _PlayerGoalAnim = false;
  // Cleared before the await, so that helpers of the last match cannot act while the markers load.
  _ComputerAIHelpers.clear();
  _PlayerAIHelper.reset();
  Init_BearingIndicatorGM();
  co_await Init_LocalPlayerInfo();
  InitAI(allPIDs);
}

void GameGMSystem::Init_BearingIndicatorGM() {
  MatchPresenter::Current().AddGoalLines(*GameController::Instance->FollowNodes.at(_Ball));
}

Host::Task<> GameGMSystem::Init_LocalPlayerInfo() {
  const Ecs::Entity player = LocalPlayer();
  if (!Entities().Exists(player)) co_return;
  const GameController::Nodes& nodes = GameController::Instance->FollowNodes;
  co_await MatchPresenter::Current().AddLocalMarkers(nodes.at(player), nodes.at(_Ball));
}

// With ids 0, 100, 200 and 201, client 0 makes the local helper for 0, a computer for 100, a
// non-computer for 200 at position 2 and a computer for 201 at position 3. Another client takes
// only its own id and that id plus 100.
void GameGMSystem::InitAI(const std::vector<std::uint8_t>& allPIDs) {
  if (!Entities().Exists(LocalPlayer())) return;  // A watcher drives nobody.
  // An int, so that adding the offset cannot wrap round as a byte would.
  const int local = GlobalData::Instance().LocalPlayerPartID;
  const bool hasPlayerComputers = std::ranges::any_of(allPIDs, IsOwnComputer);
  for (std::size_t position = 0; position < allPIDs.size(); ++position) {
    const std::uint8_t pid = allPIDs[position];
    if (pid >= kFirstFillInPid && local == 0) {
      _ComputerAIHelpers.push_back(MakeHelper(pid, position % 2 == 1 && hasPlayerComputers));
    } else if (pid == local) {
      _PlayerAIHelper = MakeHelper(pid, false);
    } else if (pid == local + kOwnComputerOffset) {
      _ComputerAIHelpers.push_back(MakeHelper(pid, true));
    }
  }
}

AIHelper GameGMSystem::MakeHelper(std::uint8_t pid, bool isComputer) {
  AIHelper helper(pid, Entities(), isComputer);
  helper.Init_Computer(*_AllPlayers, *PlayerStates, _Ball);
  if (isComputer) {
    helper.SetDifficulty(GlobalData::Instance().MinErrorFrames, GlobalData::Instance().MaxErrorFrames);
  } else {
    // Drawn in its own statement because C++ leaves the order of arguments open. The shared bound
    // 5 keeps the minimum from exceeding the maximum.
    const int minErrorFrames = Host::Random::Current().Range(0, 5);
    helper.SetDifficulty(minErrorFrames, Host::Random::Current().Range(5, 20));
  }
  return helper;
}

void GameGMSystem::OnOperationSync(const Net::Share::OperationList&) {
  if (!client_->StartBattle) return;
  for (AIHelper& helper : _ComputerAIHelpers) helper.ComputerLogicIC();
  // GameInputGM sends nothing while this flag is set, so the helper and the controls do not both
  // play.
  if (_PlayerAIHelper && GlobalData::Instance().PlayerIsAI) _PlayerAIHelper->ComputerLogicIC();
}

/*
 * Sets a match up from the room's player list. GameInit decodes and checks the list before it
 * touches the match, then clears the old bodies and tables, builds the map, the ball and one body
 * per player, and only then waits for tasks. A player's place in the list decides the body
 * template, the camp and the goal point, so the order of the list matters. StartUpdateFrame is
 * false from the clearing until the waits are over, which keeps LockStepSystem from stepping in
 * between.
 */
#include <fmt/core.h>

#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "game/match/GameController.h"
#include "game/match/GameGMSystem.h"
#include "game/match/LockStepOperationSystem.h"
#include "game/match/MatchPresenter.h"
#include "game/match/ResourceManager.h"
#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "net/protocol/NetCmd.h"
#include "platform/codec/Protobuf.h"
#include "platform/ecs/World.h"
#include "platform/physics/Components.h"

using Net::Component::ClientManager;
using TolkServer::Models::RoomPlayerInfo;
using TolkServer::Models::RoomPlayerInfos;

namespace {

constexpr const char* kBallTemplate = "Ball";

// Places alternate between the camps: 0, 2 and 4 give index 0, while 1, 3 and 5 give index 1. The
// same index picks the goal point and is cast to Camps in Seat.
std::size_t CampIndexAt(std::size_t position) { return position % 2; }

[[noreturn]] void Refuse(const std::string& reason) {
  throw InvalidOperationError("Cannot set the match up: " + reason);
}

void RequireTemplate(const ResourceManager& resources, const std::string& name) {
  const auto physic = resources.GetPhysicComponent(name);
  if (!physic) Refuse(fmt::format("the scene has no body template \"{}\".", name));
  // Refuse does not return, so physic is set from here on.
  if (!physic->_IsDynamic) Refuse(fmt::format("the body template \"{}\" is not dynamic.", name));
}

// Runs ahead of the changes that GameInit makes, so a refused room leaves the match as it was. It
// also lets BuildBodies and Seat dereference the templates and index GoalPoints without checks of
// their own.
void RequireSeats(const RoomPlayerInfos& room) {
  const auto resources = ResourceManager::Instance();
  if (!resources) Refuse("the scene has no ResourceManager.");
  RequireTemplate(*resources, kBallTemplate);
  std::set<std::uint8_t> seated;
  for (const auto& info : room._RoomPlayerInfos) {
    // A duplicate id throws, so the size of the set before the insert is this player's place in
    // the list. With two players seated, the third is checked as position 2, against goal index 0
    // and the template "2".
    const std::size_t position = seated.size();
    if (!info) Refuse(fmt::format("the room has no player at position {}.", position));
    if (!seated.insert(info->PID).second) Refuse(fmt::format("the room has player id {} twice.", info->PID));
    if (CampIndexAt(position) >= resources->GoalPoints.size()) Refuse("the scene lacks a goal point.");
    RequireTemplate(*resources, std::to_string(position));
  }
}

/// A world that is set up again must not keep the earlier ball and players, nor go on loading for them.
void ClearPitch(Ecs::EntityManager& entities) {
  GameGMSystem::Instance->OwnedTasks().StopAll();
  MatchPresenter::Current().OwnedTasks().StopAll();

  // Last first, so that the new bodies come in the order that they have in a new world.
  std::vector<Ecs::Entity> bodies;
  // The handles are collected first and destroyed after the walk, so the set of bodies does not
  // change while ForEach goes over it.
  entities.ForEach<Physics::BodyCollider>([&](Ecs::Entity body, const auto&) { bodies.push_back(body); });
  for (const Ecs::Entity body : std::views::reverse(bodies)) entities.Destroy(body);
  GameController::Instance->EmptyAll();
}

}  // namespace

// Everything that the rules read is in place before the first wait, so within the logic frame of the command: how long
// the loads take on one client changes nothing.
Host::Task<> LockStepOperationSystem::GameInit(Bytes buffer) {
  auto room = Codec::Protobuf::Decode<RoomPlayerInfos>(buffer);
  RequireSeats(room);
  _RoomPlayerInfos = room;

  const auto client = ClientManager::Instance()->client();
  client->StartBattle = false;
  // The stepper tests this flag before each view frame, so no frame runs on a match whose loads
  // are still pending.
  client->StartUpdateFrame = false;
  EnableOperation = true;
  // The tables must be empty before BuildBodies, because Seat's position argument is the current
  // size of _AllPIDs.
  ForgetPlayers();
  ClearPitch(Entities());
  BuildBodies();

  co_await GameGMSystem::Instance->InitAsync(_Ball, _AllPlayers, _PlayerStates, _AllPIDs);
  co_await MatchPresenter::Current().LoadSkins(room);

  // Reached only when both waits succeed. If one of them fails, the frames stay stopped and
  // InitComplete is not sent.
  client->StartUpdateFrame = true;
  ClientManager::AddOperation(Net::Share::Operation(Net::Component::Command::InitComplete));
}

void LockStepOperationSystem::ForgetPlayers() {
  GlobalData::Instance().LocalPlayerPartID = GlobalData::kNoPlayer;
  _AllPIDs.clear();
  _AllPlayers->Clear();
  _PlayerStates->Clear();
  // Stays null unless Seat meets the local player, which is how BuildBodies recognises a
  // spectator.
  PlayerState_ = nullptr;
  Present(&MatchPresenter::ClearCameraTarget);
}

void LockStepOperationSystem::BuildBodies() {
  ResourceManager& resources = *ResourceManager::Instance();
  GameController& controller = *GameController::Instance;
  for (const auto& piece : resources.GetPhysicComponentMaps()) controller.CreateMapCollider(*piece);
  _Ball = controller.CreateOtherCollider(*resources.GetPhysicComponent(kBallTemplate));
  Entities().Add<BallComponent>(_Ball);
  // Seat appends to _AllPIDs, so the size read before each call runs 0, 1, 2 and agrees with the
  // positions that RequireSeats checked.
  for (const auto& info : _RoomPlayerInfos->_RoomPlayerInfos) Seat(_AllPIDs.size(), *info);

  IsSpectators = PlayerState_ == nullptr;
  if (IsSpectators) Present(&MatchPresenter::ViewAsSpectator, *controller.FollowNodes.at(_Ball));
}

void LockStepOperationSystem::Seat(std::size_t position, const RoomPlayerInfo& info) {
  const ResourceManager& resources = *ResourceManager::Instance();
  GameController& controller = *GameController::Instance;
  const Ecs::Entity body = controller.CreatePlayerCollider(*resources.GetPhysicComponent(std::to_string(position)));
  const auto camp = static_cast<Camps>(CampIndexAt(position));
  const auto goal = SoftVector3::From(resources.GoalPoints[CampIndexAt(position)]->Position());
  const bool isLocal = info.Identify == ClientManager::Identify();
  Entities().Add(body, PlayerComponent{.PID = info.PID, .OurGoalPos = goal, .Camps = camp, .IsMy = isLocal});
  _AllPIDs.push_back(info.PID);
  _AllPlayers->Add(info.PID, body);

  const auto state = _PlayerStates->Add(info.PID, std::make_shared<PlayerState>());
  state->Name = info.PlayerName.value_or("");
  state->Camp = camp;
  // Found by the camp's name, whereas OurGoalPos above is found by index.
  state->GoalPos = resources.GetGoalPos(camp);
  // The rest concerns this client's own player: what it shows and which state it treats as local.
  // It must not feed the rules, since it differs between clients.
  if (!isLocal) return;

  GlobalData::Instance().Camps = camp;
  GlobalData::Instance().LocalPlayerPartID = info.PID;
  PlayerState_ = state;
  Present(&MatchPresenter::ViewAsPlayer, camp, *controller.FollowNodes.at(body));
}

/*
 * Runs the match once per view frame: it slows the bodies, puts back those that sank or flew too
 * high, updates the local player's data and then looks for a goal or plays out the last one. The
 * client's operation lists arrive on a separate path, through the handler that OnStartRunning adds
 * and OnDestroy removes. The system is ordered before GameController, so the follow nodes take
 * over the corrected positions in the same frame.
 */
#include "game/match/GameGMSystem.h"

#include "game/match/GameController.h"
#include "game/match/GameInputGM.h"
#include "game/match/MatchComponents.h"
#include "game/match/MatchPresenter.h"
#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "platform/ecs/World.h"
#include "platform/physics/Components.h"
#include "platform/physics/systems/BuildWorldSystem.h"

using Physics::Translation;
using Physics::Velocity;

namespace {

// A player keeps a share of its speed in each view frame that falls from the one factor at rest to the other at
// `_SlowSpeed`, so that a kick is a short dash.
constexpr SoftFloat xz09666 = SoftFloat::FromBits(0x3F77'7319);
constexpr SoftFloat xz0666 = SoftFloat::FromBits(0x3F2A'7EFA);
constexpr SoftFloat _SlowSpeed(200.0F);
/// The ball's share, at any speed.
constexpr SoftFloat xz09333 = SoftFloat::FromBits(0x3F6E'ECC0);

constexpr SoftFloat _HeightRestriction(10.0F);

// A straight line between the two factors: a speed of 100 is half of _SlowSpeed and gets their
// mean, and anything above 200 gets xz0666.
SoftFloat PlayerDampingAt(SoftFloat speed) {
  return speed > _SlowSpeed ? xz0666 : xz09666 - (speed / _SlowSpeed) * (xz09666 - xz0666);
}

/// A fall is left to gravity.
void Damp(SoftVector3& velocity, SoftFloat factor, bool isFalling) {
  velocity = {velocity.x * factor, isFalling ? velocity.y : velocity.y * factor, velocity.z * factor};
}

// The table is chosen by a member pointer, so both getters share this. The result is cleared first
// and stays null without a controller, an entry or a living node.
bool FindNode(GameController::Nodes GameController::*table, Ecs::Entity body, Host::Ref<Host::SceneObject>& node) {
  node = nullptr;
  if (GameController::Instance == nullptr) return false;
  const GameController::Nodes& nodes = GameController::Instance->*table;
  if (const auto found = nodes.find(body); found != nodes.end()) node = found->second;
  return static_cast<bool>(node);
}

void Hang(Host::SceneObject& object, Host::SceneObject& node) {
  object.SetParent(&node);
  object.SetLocalPosition({});
}

}  // namespace

void GameGMSystem::DeclareOrder(Ecs::Ordering& order) const { order.Before<GameController>(); }

void GameGMSystem::OnCreate() {
  Running = Instance = this;
  // Not left to the first update: the first logic frame comes before it, and may cast a ray.
  _BuildPhysicsWorld = &GetWorld().GetOrCreateSystem<Physics::BuildWorldSystem>();
}

void GameGMSystem::OnStartRunning() {
  client_ = Net::Component::ClientManager::Instance()->client();
  operationSyncHandler_ = client_->OnOperationSync.Add([this](const auto& list) { OnOperationSync(list); });
}

void GameGMSystem::OnUpdate() {
  Present(&MatchPresenter::RedrawLines);
  // The steps below read the ball's components without a check, so it has to exist.
  if (!Entities().Exists(_Ball) || !client_->StartBattle) return;
  SpeedDamping();
  PreventPunctureDetection();
  Update_LocalPlayerInfo();
  if (!_PlayerGoalAnim) {
    DetectGoal();
  } else if (_PlayerGoalAnimState == PlayerGoalAnimState::进球) {
    HoldBall();
  } else {
    Serve();
  }
}

void GameGMSystem::OnDestroy() {
  OwnedTasks().StopAll();
  // A script's function may refer back to this system, in a circle that its collector cannot see.
  MyGoalsEvrnt = nullptr;
  SettlementEvent = nullptr;
  // client_ is null if the system never ran. The handler captures this, so it must not outlive the
  // system.
  if (client_) client_->OnOperationSync.Remove(operationSyncHandler_);
  if (Instance == this) Running = Instance = nullptr;
}

void GameGMSystem::SpeedDamping() {
  for (const auto& [pid, body] : *_AllPlayers) {
    SoftVector3& velocity = Entities().Get<Velocity>(body).linear;
    // A player counts as falling below a rise of 1, not 0: at 0.5 its vertical speed is kept,
    // while the ball's would be damped.
    Damp(velocity, PlayerDampingAt(Length(velocity)), velocity.y < SoftFloat::One());
  }
  SoftVector3& velocity = Entities().Get<Velocity>(_Ball).linear;
  Damp(velocity, xz09333, velocity.y < SoftFloat::Zero());
}

void GameGMSystem::PreventPunctureDetection() {
  KeepInBounds(_Ball, _BallSafetyPos, "大球穿模");
  // _BallPos holds the players' safe positions, by id.
  for (const auto& [pid, body] : *_AllPlayers) KeepInBounds(body, _BallPos[pid], "玩家穿模");
}

void GameGMSystem::KeepInBounds(Ecs::Entity body, SoftVector3& safePosition, const char* sunkMessage) {
  SoftVector3& position = Entities().Get<Translation>(body).value;
  // The ray ends at the body's centre, so a hit means that a pitch surface lies in between. The
  // body is then set one radius above that surface and keeps its velocity. Above a height of 10 it
  // goes back and stops. Only a position that passes both tests is stored as the next safe one.
  if (Physics::RayHit surface; Raycast(position + kRayLength, position, surface)) {
    Host::Log::Error(sunkMessage);
    position = surface.position + SoftVector3{.y = Entities().Get<Physics::BodyCollider>(body).value->Radius()};
  } else if (position.y > _HeightRestriction) {
    position = safePosition;
    Entities().Get<Velocity>(body) = {};
  } else {
    safePosition = position;
  }
}

void GameGMSystem::Update_LocalPlayerInfo() {
  const auto* player = Entities().Find<PlayerComponent>(LocalPlayer());
  if (player == nullptr) return;
  if (const auto input = GameInputGM::Instance()) Present(&MatchPresenter::ShowAim, input->XuLiDir);
  GlobalData::Instance().MyScore = player->Score;
}

Ecs::Entity GameGMSystem::LocalPlayer() const {
  // A watcher's id is 255, which a room player may have too.
  const Ecs::Entity body = BodyOf(GlobalData::Instance().LocalPlayerPartID);
  const auto* player = Entities().Find<PlayerComponent>(body);
  // The id alone does not settle it, so IsMy decides; a watcher gets an empty entity.
  return player != nullptr && player->IsMy ? body : Ecs::Entity{};
}

// An unknown id gives an empty entity instead of an error.
Ecs::Entity GameGMSystem::BodyOf(std::uint8_t pid) const {
  const Ecs::Entity* body = _AllPlayers->Find(pid);
  return body != nullptr ? *body : Ecs::Entity{};
}

bool GameGMSystem::Raycast(const SoftVector3& from, const SoftVector3& to, Physics::RayHit& hit) const {
  const auto found =
      _BuildPhysicsWorld->CastRay({.start = from, .end = to, .filter = {.collidesWith = kPitchCategory}});
  // A miss overwrites the caller's hit with an empty one.
  hit = found.value_or(Physics::RayHit{});
  return found.has_value();
}

void GameGMSystem::AddFollowPlayerObject(std::uint8_t pid, Host::SceneObject& object) const {
  // Without a node the object keeps its parent and place.
  if (Host::Ref<Host::SceneObject> node; GetFollowPlayerNode(pid, node)) Hang(object, *node);
}

void GameGMSystem::AddFollowPlayerObjectRotation(std::uint8_t pid, Host::SceneObject& object) const {
  if (Host::Ref<Host::SceneObject> node; GetFollowPlayerNodeRotation(pid, node)) Hang(object, *node);
}

// These nodes take the position alone, so an object hung on one does not turn with the body.
bool GameGMSystem::GetFollowPlayerNode(std::uint8_t pid, Host::Ref<Host::SceneObject>& node) const {
  return FindNode(&GameController::FollowNodes, BodyOf(pid), node);
}

bool GameGMSystem::GetFollowPlayerNodeRotation(std::uint8_t pid, Host::Ref<Host::SceneObject>& node) const {
  return FindNode(&GameController::FollowNodeRotations, BodyOf(pid), node);
}

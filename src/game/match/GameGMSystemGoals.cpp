/*
 * Watches the ball against the goal points and runs the pause after a goal. DetectGoal finds the
 * goal point, Goals fixes the ball there and shuts off input, and Credit books the score; HoldBall
 * then pins the ball for a while and Serve hands control back. They share `_Pos`, the animation
 * flag, its counter and its state, so Goals must have run before HoldBall.
 */
#include "game/match/GameController.h"
#include "game/match/GameGMSystem.h"
#include "game/match/LockStepOperationSystem.h"
#include "game/match/MatchPresenter.h"
#include "game/match/ResourceManager.h"
#include "game/shell/GlobalData.h"
#include "platform/ecs/World.h"
#include "platform/physics/Components.h"

using Physics::Translation;
using Physics::Velocity;

namespace {

/// The ball is in a goal when its centre is nearer than this to the goal point.
constexpr SoftFloat _Range(3.0F);
/// The last count of view frames at which the ball is still held in the goal.
constexpr std::uint8_t _PlayerGoalAnimTime = 60;

constexpr SoftVector3 kHeldSpin = SoftVector3::FromFloats(0, 20000, 0);
constexpr SoftVector3 kServePosition = SoftVector3::FromFloats(0, 5, 0);

SoftVector3 HeldPositionAt(const SoftVector3& goal) { return {goal.x, SoftFloat::One(), goal.z}; }

void FollowWithCamera(Ecs::Entity body) {
  const auto& node = GameController::Instance->FollowNodes.at(body);
  // A body without a loaded node leaves the camera where it is.
  if (node) Present(&MatchPresenter::FollowWithCamera, *node);
}

}  // namespace

void GameGMSystem::DetectGoal() {
  const SoftVector3 ball = Entities().Get<Translation>(_Ball).value;
  const auto resources = ResourceManager::Instance();
  for (const auto& point : resources->GoalPoints) {
    // Kept in the member because HoldBall pins the ball to this point later; the early return
    // stops the loop from overwriting it.
    _Pos = SoftVector3::From(point->Position());
    if (Length(_Pos - ball) < _Range) {
      Goals();
      Credit(point->name);
      return;
    }
  }
}

void GameGMSystem::Goals() {
  Entities().Get<Translation>(_Ball).value = HeldPositionAt(_Pos);
  Entities().Get<Physics::Rotation>(_Ball).value = SoftQuaternion::Identity();
  Entities().Get<Velocity>(_Ball) = {.angular = kHeldSpin};
  _PlayerGoalAnimState = PlayerGoalAnimState::进球;
  _PlayerGoalAnim = true;
  _CurrentPlayerGoalAnimTime = 0;
  LockStepOperationSystem::Instance->EnableOperation = false;
  FollowWithCamera(_Ball);
}

// The goal point bears the name of the camp that scores in it. The goal is credited to that camp's
// last toucher, even if the other camp touched the ball later; with no such player the team's
// score still rises.
void GameGMSystem::Credit(const std::string& goalName) {
  const bool isRed = goalName == NameOf(Camps::红方);
  if (!isRed && goalName != NameOf(Camps::蓝方)) return;
  GlobalData& data = GlobalData::Instance();
  ++(isRed ? data.RedScore : data.BlueScore);

  const auto& lastTouchers = Entities().Get<BallComponent>(_Ball);
  auto* scorer = Entities().Find<PlayerComponent>(isRed ? lastTouchers.RedPlayer : lastTouchers.BluePlayer);
  if (scorer == nullptr) return;
  ++scorer->Goals;
  // Copied before the callbacks run, after which `scorer` is not read again.
  const bool isLocal = scorer->IsMy;
  Notify(SettlementEvent, goalName, PlayerStates->At(scorer->PID)->Name);
  if (!isLocal) return;
  ++data.MyGoals;
  Notify(MyGoalsEvrnt);
}

void GameGMSystem::HoldBall() {
  // The old count is compared: 0 to 60 hold the ball for 61 calls, and the call that reads 61
  // moves it to the serve position.
  const bool isOver = _CurrentPlayerGoalAnimTime++ > _PlayerGoalAnimTime;
  Entities().Get<Translation>(_Ball).value = isOver ? kServePosition : HeldPositionAt(_Pos);
  if (!isOver) return;
  Entities().Get<Velocity>(_Ball) = {};
  _PlayerGoalAnimState = PlayerGoalAnimState::发球;
}

void GameGMSystem::Serve() {
  _PlayerGoalAnim = false;
  LockStepOperationSystem::Instance->EnableOperation = true;
  // A spectator's camera stays on the ball.
  if (const Ecs::Entity player = LocalPlayer(); Entities().Exists(player)) FollowWithCamera(player);
}

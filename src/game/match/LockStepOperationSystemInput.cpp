/*
 * Applies one player's input to its body. ParseOperation checks that the input may act, adds the
 * push to the velocity, takes a snapshot as Input and passes it to Flash, Kick and Jump in that
 * order. The order matters: a kick with a direction replaces the whole velocity, including the
 * push and a flash's speed, while the flash's shift remains and a jump is added on top. An input
 * without flash or kick builds up charge instead.
 */
#include "game/match/GameGMSystem.h"
#include "game/match/LockStepOperationSystem.h"
#include "game/match/MatchPresenter.h"
#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "platform/ecs/World.h"
#include "platform/physics/Components.h"

using Net::Share::Operation;
using Physics::Translation;
using Physics::Velocity;

namespace {

constexpr SoftFloat kFlashCeiling(30.0F);
constexpr SoftFloat kFlashSpeed(50.0F);
constexpr SoftFloat kFlashDistance(5.0F);
constexpr SoftFloat kJumpSpeed(30.0F);
/// A player whose centre is this high above the pitch is in the air.
constexpr SoftFloat kAirborneHeight(1.0F);

/// Empty for a vector that is zero, not finite, or too short or too long to square.
std::optional<SoftVector3> DirectionOf(const SoftVector3& vector) {
  const SoftFloat squared = LengthSquared(vector);
  // Normalizing such a vector could put values that are not finite into a body's velocity.
  if (squared.IsZero() || !squared.IsFinite()) return std::nullopt;
  return Normalize(vector);
}

/// Where there is no pitch below, the ground is at 0.
SoftFloat HeightAboveGround(const SoftVector3& position) {
  Physics::RayHit ground;
  // The returned flag can be ignored because a miss leaves `ground` at zero.
  GameGMSystem::Instance->Raycast(position, position - GameGMSystem::kRayLength, ground);
  return position.y - ground.position.y;
}

}  // namespace

/// One input and its player. The two vectors are as they were before the input: a flash does not change where a kick or
/// a jump of the same input starts from.
struct LockStepOperationSystem::Input {
  // Refers to the caller's data, as `state` does, so an Input must not outlive the ParseOperation
  // call.
  const Operation& operation;
  Ecs::Entity body;
  PlayerState& state;
  bool isLocal;
  SoftVector3 position;
  SoftVector3 toBall;
};

void LockStepOperationSystem::ParseOperation(const Operation& operation) {
  const Ecs::Entity* body = _AllPlayers->Find(operation.PID);
  if (body == nullptr || !Net::Component::ClientManager::Instance()->client()->StartBattle) return;
  PlayerState& state = *_PlayerStates->At(operation.PID);
  if (!EnableOperation) {
    // Called because it drains the charge; the speed it returns is dropped.
    state.GetEffortsToPlay();
    if (operation.PID == GlobalData::Instance().LocalPlayerPartID) ReportCharge(state);
    return;
  }

  if (operation.GetMoveDir() != Net::Vector3()) {
    SoftVector3& velocity = Entities().Get<Velocity>(*body).linear;
    const SoftVector3 pushed = velocity + SoftVector3::From(operation.GetMoveDir()) * SoftFloat(_MoveSpeed);
    // Drops the whole input, with any flash, kick or jump in it, and keeps the old velocity.
    if (!pushed.IsFinite()) return;
    velocity = pushed;
  }

  const SoftVector3 position = Entities().Get<Translation>(*body).value;
  const SoftVector3 toBall = Entities().Get<Translation>(_Ball).value - position;
  const Input input{operation, *body, state, Entities().Get<PlayerComponent>(*body).IsMy, position, toBall};
  if (operation.GetIsFlash()) Flash(input);
  if (operation.GetIsPlay()) Kick(input);
  if (operation.GetIsSkip()) Jump(input);
  if (!operation.GetIsFlash() && !operation.GetIsPlay()) {
    // Reported before the increase, so listeners see the charge as it stood before this input.
    if (input.isLocal) ReportCharge(state);
    state.AddEffortsToPlay();
  }
}

void LockStepOperationSystem::Flash(const Input& input) {
  if (!(input.state.CheckIsFlash() && input.position.y < kFlashCeiling)) return;
  Present(&MatchPresenter::ShowFlash, input.operation.PID, input.position.To<Host::Vector3>(), input.isLocal);
  const auto move = SoftVector3::From(input.operation.GetMoveDir());
  // Without a move the flash goes toward the ball. From x = 2 with a move along x, the body lands
  // at x = 7 and gains a speed of 50.
  if (const auto direction = DirectionOf(move.IsZero() ? input.toBall : move)) {
    Entities().Get<Velocity>(input.body).linear += *direction * kFlashSpeed;
    Entities().Get<Translation>(input.body).value = input.position + *direction * kFlashDistance;
  }
}

void LockStepOperationSystem::Kick(const Input& input) {
  // Reads and clears the mark in one step, so each kick has to earn its own hit.
  const bool lastKickMissed = !std::exchange(Entities().Get<PlayerComponent>(input.body).IsHit, false);
  if (lastKickMissed) input.state.Set_DeltaForce(false);
  if (lastKickMissed && input.isLocal) {
    GlobalData::Instance().XuLiAcceleration = input.state.DeltaForce.ToFloat();
    DoubleHitCount = 0;
  }
  // Comes after the miss has been settled, so the kick is shown with the updated force.
  Present(&MatchPresenter::ShowKick, input.operation.PID, input.state.DeltaForce.ToFloat());

  // PlayDir's y is the world's z, as GameInputGM::BtnSnapshot packed it.
  auto aim = SoftVector3::FromFloats(input.operation.PlayDir.x, 0, input.operation.PlayDir.y);
  if (aim.IsZero()) {
    aim = input.toBall;
    // In the air the kick stays level: with the ball at (3, 4, 0) from the player it goes along
    // (1, 0, 0), from the ground along (0.6, 0.8, 0).
    if (HeightAboveGround(input.position) >= kAirborneHeight) aim.y = SoftFloat::Zero();
  }
  // Outside the condition because the call also spends the charge, even when there is no direction
  // to kick in.
  const SoftFloat speed = input.state.GetEffortsToPlay();
  if (const auto direction = DirectionOf(aim)) Entities().Get<Velocity>(input.body) = {.linear = *direction * speed};
  if (input.isLocal) Notify(PlayEvent);
}

void LockStepOperationSystem::Jump(const Input& input) {
  // At 0.9 above the ground a jump still works, at 1 it does not. The speed is added, so an upward
  // kick in the same input makes the jump faster.
  if (!(HeightAboveGround(input.position) < kAirborneHeight)) return;
  Present(&MatchPresenter::ShowJump, input.operation.PID);
  Entities().Get<Velocity>(input.body).linear.y += kJumpSpeed;
}

void LockStepOperationSystem::ReportCharge(const PlayerState& state) const {
  // Becomes a float for the listener only; the state keeps its soft value.
  Notify(XuLiEvent, state.GetCurrentXuLiProgress().ToFloat());
}

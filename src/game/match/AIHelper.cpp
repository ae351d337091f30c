/*
 * Builds one input per call of ComputerLogicIC. Look measures the ball, the goal and the player,
 * and then Fidget, Approach, ConsiderFlash and ConsiderKick write into the same Operation in that
 * order, so a later step can replace a direction that an earlier one chose. They share an estimate
 * of the charge, read afresh in each call and lowered by each planned flash or kick, and counters
 * that carry over between calls. Init_Computer has to supply the player state first; without it,
 * no input is queued.
 */
#include "game/match/AIHelper.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "platform/base/ToText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Components.h"

using Host::Vector3;

namespace {

constexpr float kFlashCharge = 10;
constexpr float kKickCharge = 20;
constexpr float kFarDistance = 20;

// The way behind the ball is shortened to 0.9, so a player who stands right behind it sees an angle of acos(0.9), which
// is the lower of these two.
constexpr float kBehindShare = 0.9F;
constexpr float kBestAngleLow = 0.45F;
constexpr float kBestAngleHigh = 0.55F;
constexpr float kWidestAngleRange = 0.2F;

int Draw(int min, int max) { return Host::Random::Current().Range(min, max); }

}  // namespace

/// What the helper sees in one call.
struct AIHelper::View {
  Vector3 toBall;
  /// Along the ground, to a spot near the ball and partway round to its far side from the goal.
  Vector3 toSpot;
  float ballDistance;
  /// From the ball.
  float goalDistance;
  float speed;
  /// At the distance that it wants to keep, and at the best angle.
  bool isInPlace;
  /// Near enough to the best angle for a kick.
  bool isLinedUp;
};

AIHelper::AIHelper(std::uint8_t pid, const Ecs::EntityManager& entityManager, bool isComputer, int /*index*/)
    : _PID(pid), _EntityManager(&entityManager), _IsComputer(isComputer) {}

void AIHelper::Init_Computer(const PlayerBodies& allPlayers, const PlayerStateTable& playerStates, Ecs::Entity ball) {
  _Ball = ball;
  _AIState = playerStates.ContainsKey(_PID) ? playerStates.At(_PID) : nullptr;
  if (_AIState) _AI = allPlayers.At(_PID);
  _RandomAscendingValue = Draw(0, 1000);
}

void AIHelper::SetDifficulty(int minErrorFrames, int maxErrorFrames) {
  // The division drops the fraction: a SyncSceneTime of 33 gives 67 / 100 + 1 = 1, and 0 gives 2.
  const int scale = (100 - GlobalData::Instance().SyncSceneTime) / 100 + 1;
  _MinErrorFrames = minErrorFrames * scale;
  _MaxErrorFrames = maxErrorFrames * scale;
  _AngleRange = kWidestAngleRange;
  _StartDelayFrames = _IsComputer ? 0 : Draw(0, 10);
  DrawHabits();
  Host::Log::Info(
      fmt::format("{} {} {} {}", _AIState ? _AIState->Name : "", ToText(_IsComputer), minErrorFrames, maxErrorFrames));
}

// Runs again after each kick, so the helper's timing and distances keep changing.
void AIHelper::DrawHabits() {
  MaxFlashCD = static_cast<std::uint8_t>(Draw(_MinErrorFrames, _MaxErrorFrames));
  _TargetErrorFrames = Draw(_MinErrorFrames, _MaxErrorFrames);
  _PlayDistance = Draw(3, 12);
  _MaintainDistanceReference = Draw(3, 9);
  _MaintainDistance = static_cast<float>(Draw(_MaintainDistanceReference, 2 * _MaintainDistanceReference));
}

void AIHelper::ComputerLogicIC() {
  _RandomAscendingValue += Draw(1, 6);
  // The counter moves only once the state exists and the goal position is set. With a delay of 10,
  // nine such calls do nothing and the tenth acts.
  if (!_AIState || _AIState->GoalPos.IsZero() || ++_CurrentFrames < _StartDelayFrames) return;
  _FOCOENERGIA = _AIState->CurrentKickForce.ToFloat();

  const View view = Look();
  Operation operation(0, _PID);
  Fidget(view, operation);
  Approach(view, operation);
  // In front of the ball it waits for 5 to 20, reaching 20 at a distance of 50: 25 gives 12.5.
  // Otherwise it waits for 10 to 20, reaching 20 at a distance of 10. Fidget has already run, with
  // the value of the previous call.
  _MaxFOCOENERGIA =
      _IsFront ? 5 + 15 * Host::Clamp01(view.ballDistance / 50) : 10 + 10 * Host::Clamp01(view.ballDistance / 10);
  ConsiderFlash(view, operation);
  ConsiderKick(view, operation);
  Net::Component::ClientManager::AddOperation(operation);
}

AIHelper::View AIHelper::Look() {
  const auto ball = _EntityManager->Get<Physics::Translation>(_Ball).value.To<Vector3>();
  const Vector3 fromBall = _EntityManager->Get<Physics::Translation>(_AI).value.To<Vector3>() - ball;
  const Vector3 toGoal = _AIState->GoalPos.To<Vector3>() - ball;
  // DIR_NULL has to be excluded, as it sorts below the three forward values and would count as
  // front; the last answer is kept instead.
  if (const Dir side = GetDir(Normalized(toGoal), fromBall); side != Dir::DIR_NULL) _IsFront = side <= Dir::右前方;

  const Vector3 behind = Normalized(toGoal) * -kBehindShare;
  const Vector3 outward = Normalized(fromBall);
  const float angle = std::acos(Dot(behind, outward));
  const float distance = Length(fromBall);
  // A distance inside the range comes back from the clamp unchanged, which is why isInPlace can
  // compare with ==.
  const float keptDistance =
      _IsFront ? std::clamp(distance, 3.0F, 5.0F) : std::clamp(distance, _MaintainDistance, 2 * _MaintainDistance);
  // Only half the turn towards the far side is made, so the path bends round the ball. With
  // outward (1, 0), behind (0, -0.9) and a kept distance of 4, the spot is (2, -1.8) from the
  // ball.
  Vector3 toSpot = (outward + (behind - outward) * 0.5F) * keptDistance - fromBall;
  toSpot.y = 0;
  return {.toBall = -fromBall,
          .toSpot = toSpot,
          .ballDistance = distance,
          .goalDistance = Length(toGoal),
          .speed = Length(_EntityManager->Get<Physics::Velocity>(_AI).linear.To<Vector3>()),
          .isInPlace = distance == keptDistance && angle >= kBestAngleLow && angle <= kBestAngleHigh,
          .isLinedUp = angle >= kBestAngleLow - _AngleRange && angle <= kBestAngleHigh + _AngleRange};
}

void AIHelper::Fidget(const View& view, Operation& operation) {
  if (view.ballDistance > kFarDistance && _IsFront && GetProbability(5)) operation.SetIsSkip(true);
  const bool isWaiting = _FOCOENERGIA <= _MaxFOCOENERGIA || _TargetErrorFrames - _ErrorFrames > 5;
  if (_IsComputer || !isWaiting) return;
  if (GetProbability(1)) operation.SetIsSkip(true);
  if (_FOCOENERGIA >= kFlashCharge && GetProbability(1)) Flash(operation);
}

void AIHelper::Approach(const View& view, Operation& operation) const {
  constexpr float kFastestSteerableSpeed = 50;
  if (!(view.speed < kFastestSteerableSpeed)) return;
  if (_IsComputer || !view.isInPlace) {
    operation.SetMoveDir(Normalized(view.toSpot));
  } else if (std::cos(static_cast<float>(_RandomAscendingValue)) >= 0.1F) {
    operation.SetMoveDir(Host::kForward);
  }
}

void AIHelper::ConsiderFlash(const View& view, Operation& operation) {
  if (!(view.ballDistance > kFarDistance || (_IsFront && view.ballDistance < 10))) return;
  // FlashCD counts only the calls that pass the distance test above. The 30 percent chance in
  // front of the ball needs neither the wait nor the charge.
  const bool hasChargeToSpare = ++FlashCD > MaxFlashCD && _FOCOENERGIA > _MaxFOCOENERGIA;
  if (!(hasChargeToSpare && GetProbability(50)) && !(_IsFront && GetProbability(30))) return;
  FlashCD = 0;
  if (!_IsFront) operation.MovingDir = {};  // Without a direction, a flash heads for the ball.
  Flash(operation);
}

void AIHelper::ConsiderKick(const View& view, Operation& operation) {
  // A kick from afar can come early: 2 of 8 frames leaves -6. The count climbs from there while
  // the player is behind the ball and charged, and any other call lifts it to 0.
  _ErrorFrames = !_IsFront && _FOCOENERGIA > _MaxFOCOENERGIA ? _ErrorFrames + 1 : std::max(_ErrorFrames, 0);
  if (!(_FOCOENERGIA >= _MaxFOCOENERGIA)) return;
  const bool isFar = view.ballDistance > (_IsFront ? 10 : kFarDistance);
  const bool isReady = view.isLinedUp && _ErrorFrames >= _TargetErrorFrames;
  if (!(isFar && GetProbability(30)) && !isReady) return;

  if (isFar && !_IsComputer && GetProbability(50)) operation.SetIsSkip(true);
  if (isFar || view.ballDistance <= static_cast<float>(_PlayDistance)) {
    Kick(view, operation);
  } else {
    operation.SetMoveDir(Normalized(view.toBall));
  }
}

void AIHelper::Kick(const View& view, Operation& operation) {
  // Taken off before DrawHabits replaces the target.
  _ErrorFrames -= _TargetErrorFrames;
  // A goal 50 away halves the range to 0.1; from 100 on it is the full 0.2.
  _AngleRange = kWidestAngleRange * Host::Clamp01(view.goalDistance / 100);
  DrawHabits();
  // Paid before the test below, so a kick with a flash needs 30 in all.
  _FOCOENERGIA -= kKickCharge;
  if (_IsFront) {
    const Vector3 direction = Normalized(view.toSpot);
    operation.PlayDir = {direction.x, direction.z};
  } else if (_FOCOENERGIA >= kFlashCharge && view.ballDistance > 7 && !_IsComputer) {
    operation.MovingDir = {};
    Flash(operation);
  }
  operation.SetIsPlay(true);
}

void AIHelper::Flash(Operation& operation) {
  operation.SetIsFlash(true);
  _FOCOENERGIA -= kFlashCharge;
}

// The dot product tells ahead from behind, and the y of the cross product left from right. Facing
// (0, 0, 1), the vector (1, 0, 0) gives 0 and 1, so 正右. A zero vector or a NaN ends as DIR_NULL.
AIHelper::Dir AIHelper::GetDir(const Vector3& facing, const Vector3& vector) {
  const float ahead = Dot(facing, vector);
  const float right = Cross(facing, vector).y;
  const auto bySide = [right](Dir onLeft, Dir onLine, Dir onRight) {
    return right < 0 ? onLeft : right > 0 ? onRight : right == 0 ? onLine : Dir::DIR_NULL;
  };
  if (ahead > 0) return bySide(Dir::左前方, Dir::正前方, Dir::右前方);
  if (ahead < 0) return bySide(Dir::左后方, Dir::正后方, Dir::右后方);
  return ahead == 0 ? bySide(Dir::正左, Dir::DIR_NULL, Dir::正右) : Dir::DIR_NULL;
}

bool AIHelper::GetProbability(int percent) { return Draw(0, 100) < percent; }

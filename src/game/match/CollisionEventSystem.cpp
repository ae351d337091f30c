/*
 * Takes the contacts of the last physics step, keeps those with a player, and for each one that
 * also has a ball updates the player and the ball's last touchers and informs the presenter. It is
 * ordered before GameGMSystem, so that system's update already sees the result. A first touch,
 * told by IsHit, has further effects that repeated ones lack.
 */
#include "game/match/CollisionEventSystem.h"

#include "game/match/GameGMSystem.h"
#include "game/match/LockStepOperationSystem.h"
#include "game/match/MatchPresenter.h"
#include "platform/ecs/World.h"
#include "platform/physics/Components.h"

using Physics::Velocity;

void CollisionEventSystem::DeclareOrder(Ecs::Ordering& order) const { order.Before<GameGMSystem>(); }

void CollisionEventSystem::OnCreate() {
  m_stepPhysicsWorld = &GetWorld().GetOrCreateSystem<Physics::StepWorldSystem>();
}

void CollisionEventSystem::CollisionEvent::operator()(const Physics::EntityCollision& event) const {
  if (EntityManager.Has<PlayerComponent>(event.entityA) || EntityManager.Has<PlayerComponent>(event.entityB)) {
    CollisionEvents.push_back(event);
  }
}

void CollisionEventSystem::OnUpdate() {
  if (m_stepPhysicsWorld->CollisionEvents().empty()) return;
  collisionEvents.clear();
  // The job writes into collisionEvents by reference, so it must complete before the loop reads
  // them.
  m_stepPhysicsWorld->ScheduleCollisionJob(CollisionEvent{Entities(), collisionEvents}).Complete();

  for (const auto& [a, b, details] : collisionEvents) {
    // One side is known to be a player by now, so the partner of a ball is one, as Touch requires.
    if (Entities().Has<BallComponent>(a)) {
      Touch(a, b, details.averageContactPoint);
    } else if (Entities().Has<BallComponent>(b)) {
      Touch(b, a, details.averageContactPoint);
    }
  }
}

void CollisionEventSystem::Touch(Ecs::Entity ball, Ecs::Entity player, const SoftVector3& contactPoint) {
  constexpr float kLoudestSpeed = 39;
  Ecs::EntityManager& entities = Entities();
  auto& toucher = entities.Get<PlayerComponent>(player);
  // Copied before IsHit is set, so that the test below can tell a first touch.
  const PlayerComponent before = toucher;

  const SoftVector3 toGoal = toucher.OurGoalPos - entities.Get<Physics::Translation>(ball).value;
  const SoftVector3 ballVelocity = entities.Get<Velocity>(ball).linear;
  // A ball that moves away from OurGoalPos adds nothing; otherwise an x speed of -12 adds 12.
  if (Dot(Normalize(toGoal), ballVelocity) >= SoftFloat::Zero()) toucher.Score += Abs(ballVelocity.x).ToUInt32();
  toucher.IsHit = true;
  auto& lastTouchers = entities.Get<BallComponent>(ball);
  (toucher.Camps == Camps::红方 ? lastTouchers.RedPlayer : lastTouchers.BluePlayer) = player;

  Present(&MatchPresenter::ShowTouch, before.PID);
  if (before.IsHit) return;
  const float strength = Host::Clamp01(Length(entities.Get<Velocity>(player).linear).ToFloat() / kLoudestSpeed);
  LockStepOperationSystem::Instance->PlayerCollisionEvent(before);
  Present(&MatchPresenter::SoundFirstTouch, contactPoint.To<Host::Vector3>(), strength);
}

/*
 * The common base of the match tests. It opens a battle in a known state, gives short access to
 * the current ball, players and their states, and runs logic and view frames apart from each
 * other. The accessors look up the current match on each call, so an entity kept from before
 * NewMatch must not be used afterwards.
 */
#pragma once

#include <gmock/gmock.h>

#include "game/match/GameGMSystem.h"
#include "game/match/LockStepSystem.h"
#include "platform/physics/Components.h"
#include "support/MatchRig.h"

namespace Host {

// The test library finds this by the namespace of its argument, so it has to stay in Host.
inline void PrintTo(const Vector3& v, std::ostream* out) { *out << fmt::format("({}, {}, {})", v.x, v.y, v.z); }

}  // namespace Host

inline auto IsAbout(const Host::Vector3& expected, float tolerance = 0.001F) {
  using testing::FloatNear;
  // Each axis is compared on its own, and a NaN never matches.
  return testing::FieldsAre(FloatNear(expected.x, tolerance), FloatNear(expected.y, tolerance),
                            FloatNear(expected.z, tolerance));
}

/// A match whose bodies a test can place and read, and whose parts it can tick one by one.
class MatchFixture : public testing::Test, public Testing::MatchRig {
 protected:
  using Vector3 = Host::Vector3;

  /// The battle is open, and everything lies still.
  void StartBattle(const std::vector<std::uint8_t>& pids = {0, 1}, int localPid = 0) {
    NewMatch(localPid);
    Play({StartInit(pids)});
    // The battle needs a list of its own, after the room has been seated.
    Play({Operation(Command::StartBattle)});
    // The ball may have moved in the frames played so far.
    Place(Ball(), {0, 1, 0});
    // Drops what the set-up has sent, so that a test finds only its own operations.
    client->TakeOperations();
  }

  /// A logic frame without its view frames.
  static void Apply(std::vector<Operation> operations) {
    // The list bypasses the client, so no frame counter advances. The new velocities have not
    // moved anything when this returns.
    LockStepSystem::Instance->OperationList_ = OperationList(std::move(operations));
    World().FindSystem<LockStepLogicGroup>()->CustomUpdate();
  }

  static void StepView(int frames = 1) {
    while (frames-- > 0) World().FindSystem<LockStepViewGroup>()->CustomUpdate();
  }

  template <class Component>
  static Component& Get(Ecs::Entity entity) {
    return World().Entities().Get<Component>(entity);
  }

  static Ecs::Entity Ball() { return Match()._Ball; }
  // Looked up by player id, not by seat; the same holds for State.
  static Ecs::Entity Player(std::uint8_t pid = 0) { return Match()._AllPlayers->At(pid); }
  static PlayerState& State(std::uint8_t pid = 0) { return *Match()._PlayerStates->At(pid); }

  static void Place(Ecs::Entity body, const Vector3& position, const Vector3& velocity = {}) {
    Get<Physics::Translation>(body).value = SoftVector3::From(position);
    // The whole component is replaced, so any spin ends too, while the rotation stays as it is.
    Get<Physics::Velocity>(body) = {.linear = SoftVector3::From(velocity)};
  }

  static Vector3 PositionOf(Ecs::Entity body) { return Get<Physics::Translation>(body).value.To<Vector3>(); }
  static Vector3 VelocityOf(Ecs::Entity body) { return Get<Physics::Velocity>(body).linear.To<Vector3>(); }
};

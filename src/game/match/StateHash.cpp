/*
 * Folds the simulation's state into one number, word by word, so the order of the additions counts
 * as much as the values. Bodies come first, each with the optional components it has, then the
 * operation system's switch and the players' kick forces.
 */
#include "game/match/StateHash.h"

#include "game/match/LockStepOperationSystem.h"
#include "platform/ecs/World.h"
#include "platform/physics/Components.h"

namespace {

/// 64-bit FNV-1a over 32-bit words, low byte first.
class Hasher {
 public:
  template <class... Values>
  void AddAll(const Values&... values) {
    (Add(values), ...);
  }

  [[nodiscard]] std::uint64_t Value() const { return hash_; }

 private:
  void Add(std::uint32_t word) {
    // The word 0x01020304 goes in as 04, 03, 02, 01; shifting instead of reading memory keeps this
    // independent of the processor's byte order.
    for (int shift = 0; shift < 32; shift += 8) hash_ = (hash_ ^ (word >> shift & 0xFF)) * 0x100'0000'01B3;
  }
  void Add(SoftFloat value) { Add(value.Bits()); }
  void Add(const SoftVector3& v) { AddAll(v.x, v.y, v.z); }
  void Add(const SoftQuaternion& q) { AddAll(q.x, q.y, q.z, q.w); }
  void Add(Ecs::Entity entity) { AddAll(entity.index, entity.generation); }

  std::uint64_t hash_ = 0xCBF2'9CE4'8422'2325;
};

}  // namespace

std::uint64_t StateHash(Ecs::World& world) {
  using Physics::Rotation, Physics::Translation, Physics::Velocity;
  Hasher hasher;
  const Ecs::EntityManager& entities = world.Entities();
  // Clients must visit the bodies in the same order, or equal states give different sums.
  entities.ForEach<Translation, Rotation>([&](Ecs::Entity body, const Translation& position, const Rotation& rotation) {
    hasher.AddAll(position.value, rotation.value);
    if (const auto* velocity = entities.Find<Velocity>(body)) hasher.AddAll(velocity->linear, velocity->angular);
    // Players count by entity index and generation, so clients must also create their entities
    // alike.
    if (const auto* ball = entities.Find<BallComponent>(body)) hasher.AddAll(ball->RedPlayer, ball->BluePlayer);
    if (const auto* player = entities.Find<PlayerComponent>(body)) {
      hasher.AddAll(player->PID, player->Score, player->Goals, player->IsHit);
    }
  });
  if (const auto* operations = world.FindSystem<LockStepOperationSystem>()) {
    hasher.AddAll(operations->EnableOperation);
    for (const auto& [pid, state] : *operations->_PlayerStates)
      hasher.AddAll(state->CurrentKickForce, state->DeltaForce);
  }
  return hasher.Value();
}

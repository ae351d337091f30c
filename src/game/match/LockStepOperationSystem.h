#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/match/MatchComponents.h"
#include "game/match/PlayerState.h"
#include "net/protocol/Models.h"
#include "net/protocol/Operation.h"
#include "platform/audio/EventInstance.h"
#include "platform/base/DateTime.h"
#include "platform/ecs/System.h"
#include "platform/engine/Task.h"

class LockStepSystem;

/// How the match stood when the server called for the settlement. Clients that are in step have equal results.
struct MatchResult {
  std::uint16_t frame = 0;
  std::int32_t redScore = 0;
  std::int32_t blueScore = 0;
  std::uint64_t stateHash = 0;

  friend bool operator==(const MatchResult&, const MatchResult&) = default;
  static void Describe(Reflect::TypeBuilder<MatchResult>& type);
};

/// Applies the operations of one logic frame: the players' inputs, and the commands that set a match up, open the
/// battle and settle it.
class LockStepOperationSystem : public Ecs::System, public Host::TaskOwner {
 public:
  using PlayerState = ::PlayerState;

  /// The charge rule of a player's first touch of the ball after a kick.
  void PlayerCollisionEvent(PlayerComponent player);

  /// Starts the sound of charging, pitched by `deltaForce`, and fades it out.
  void PlayStorageSound(const Host::Vector3& position, float deltaForce);
  void ReleaseStorageSound() const;

  /// That many seconds after 1970-01-01 00:00:00.
  [[nodiscard]] static DateTime DtVal2Bcd(std::uint64_t seconds);

  static void Describe(Reflect::TypeBuilder<LockStepOperationSystem>& type);

  /// Of the newest world; null once that is disposed.
  static inline LockStepOperationSystem* Instance = nullptr;

  std::vector<std::uint8_t> _AllPIDs;
  const std::shared_ptr<PlayerBodies> _AllPlayers = std::make_shared<PlayerBodies>();
  const std::shared_ptr<PlayerStateTable> _PlayerStates = std::make_shared<PlayerStateTable>();
  /// The local player's; null on a client that only watches.
  std::shared_ptr<PlayerState> PlayerState_;
  Ecs::Entity _Ball;

  std::function<void()> StartGameEvent;
  /// Every logic frame, with the time left as `DtVal2Bcd` gives it.
  std::function<void(DateTime)> UpdateTimeEvent;
  bool IsSpectators = false;

  // These are about the local player: its charge from 0 to 1, its kicks, and its kicks in a row that touched the ball.
  std::function<void(float)> XuLiEvent;
  std::function<void()> PlayEvent;
  std::function<void(std::int32_t)> DoubleHitEvent;
  std::int32_t DoubleHitCount = 0;

  /// Cleared while a goal is celebrated: inputs then only drain the charge.
  bool EnableOperation = false;

  /// Empty until the settlement.
  std::optional<MatchResult> Result;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  struct Input;

  void Apply(const Net::Share::Operation& operation);
  void ReportTime() const;
  void SettlementGame();

  // In LockStepOperationSystemSetUp.cpp.
  Host::Task<> GameInit(Bytes buffer);
  void ForgetPlayers();
  void BuildBodies();
  void Seat(std::size_t position, const TolkServer::Models::RoomPlayerInfo& info);

  // In LockStepOperationSystemInput.cpp.
  void ParseOperation(const Net::Share::Operation& operation);
  void Flash(const Input& input);
  void Kick(const Input& input);
  void Jump(const Input& input);
  void ReportCharge(const PlayerState& state) const;

  LockStepSystem* _LockStepSystem = nullptr;
  std::optional<TolkServer::Models::RoomPlayerInfos> _RoomPlayerInfos;
  /// The speed that a full push of the stick adds in one logic frame.
  std::int32_t _MoveSpeed = 0;
  Audio::EventInstance _AudioInstance;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/match/AIHelper.h"
#include "game/match/PlayerState.h"
#include "game/match/view/PlayerNodes.h"
#include "net/protocol/Operation.h"
#include "platform/base/Event.h"
#include "platform/ecs/System.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Task.h"
#include "platform/physics/World.h"

namespace Net::Client {
class ClientBase;
}
namespace Physics {
class BuildWorldSystem;
}

/// The match's own rules, applied before each physics step: damping, the height limit, the lift out of the pitch and
/// the goals. It also runs the computer players that this client drives.
class GameGMSystem : public Ecs::System, public Host::TaskOwner, public PlayerNodes {
 public:
  /// The ball is held at the goal; then it is served.
  enum class PlayerGoalAnimState : std::int32_t { 进球, 发球 };

  /// The category that the pitch's floor belongs to, and nothing else.
  static constexpr std::uint32_t kPitchCategory = 1U << 10;
  static constexpr SoftVector3 kRayLength = SoftVector3::FromFloats(0, 1000, 0);

  /// Takes over the tables of a new match at once, and ends when the local player's markers are loaded.
  Host::Task<> InitAsync(Ecs::Entity ball, std::shared_ptr<PlayerBodies> allPlayers,
                         std::shared_ptr<PlayerStateTable> playerStates, std::vector<std::uint8_t> allPIDs);

  /// The closest hit on the pitch, as the last physics step saw it. A miss leaves `hit` zero.
  bool Raycast(const SoftVector3& from, const SoftVector3& to, Physics::RayHit& hit) const;

  void AddFollowPlayerObject(std::uint8_t pid, Host::SceneObject& object) const override;
  void AddFollowPlayerObjectRotation(std::uint8_t pid, Host::SceneObject& object) const override;
  bool GetFollowPlayerNode(std::uint8_t pid, Host::Ref<Host::SceneObject>& node) const override;
  bool GetFollowPlayerNodeRotation(std::uint8_t pid, Host::Ref<Host::SceneObject>& node) const;

  void DeclareOrder(Ecs::Ordering& order) const override;

  static void Describe(Reflect::TypeBuilder<GameGMSystem>& type);

  /// Of the newest world; null once that is disposed.
  static inline GameGMSystem* Instance = nullptr;

  /// Null until a match is set up.
  std::shared_ptr<PlayerStateTable> PlayerStates;
  /// The local player has scored.
  std::function<void()> MyGoalsEvrnt;
  /// A player has scored: the goal point's name and the player's.
  std::function<void(std::string, std::string)> SettlementEvent;

  std::vector<AIHelper> _ComputerAIHelpers;
  /// Plays for the local player while `GlobalData::PlayerIsAI` is set.
  std::optional<AIHelper> _PlayerAIHelper;

 protected:
  void OnCreate() override;
  void OnStartRunning() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void SpeedDamping();
  void PreventPunctureDetection();
  void KeepInBounds(Ecs::Entity body, SoftVector3& safePosition, const char* sunkMessage);
  void Update_LocalPlayerInfo();
  /// The null entity on a client that only watches.
  [[nodiscard]] Ecs::Entity LocalPlayer() const;
  [[nodiscard]] Ecs::Entity BodyOf(std::uint8_t pid) const;

  // In GameGMSystemGoals.cpp.
  void DetectGoal();
  void Goals();
  void Credit(const std::string& goalName);
  void HoldBall();
  void Serve();

  // In GameGMSystemSetUp.cpp.
  void Init_BearingIndicatorGM();
  Host::Task<> Init_LocalPlayerInfo();
  void InitAI(const std::vector<std::uint8_t>& allPIDs);
  [[nodiscard]] AIHelper MakeHelper(std::uint8_t pid, bool isComputer);
  void OnOperationSync(const Net::Share::OperationList& list);

  std::shared_ptr<PlayerBodies> _AllPlayers = std::make_shared<PlayerBodies>();
  Ecs::Entity _Ball;
  Physics::BuildWorldSystem* _BuildPhysicsWorld = nullptr;

  /// Of the goal point that was examined last: during a celebration, the one with the ball in it.
  SoftVector3 _Pos;
  bool _PlayerGoalAnim = false;
  std::uint8_t _CurrentPlayerGoalAnimTime = 0;
  PlayerGoalAnimState _PlayerGoalAnimState = PlayerGoalAnimState::进球;

  /// Where the ball and each player last were within the height limit.
  SoftVector3 _BallSafetyPos;
  Dictionary<std::uint8_t, SoftVector3> _BallPos;

  std::shared_ptr<Net::Client::ClientBase> client_;
  Handler<const Net::Share::OperationList&> operationSyncHandler_;
};

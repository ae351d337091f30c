#pragma once

#include <cstdint>
#include <memory>

#include "game/match/PlayerState.h"
#include "net/protocol/Operation.h"
#include "platform/ecs/EntityManager.h"
#include "platform/math/Vector.h"

/// Plays one player by sending the inputs that a person would. Only one client runs it and its inputs travel through
/// the server, so it is free to use ordinary floats and chance.
class AIHelper {
 public:
  /// Ahead, ahead left, ahead right, behind left, behind, behind right, left and right.
  enum class Dir : std::int32_t { DIR_NULL, 正前方, 左前方, 右前方, 左后方, 正后方, 右后方, 正左, 正右 };

  /// One that is not `isComputer` passes for a person: it starts late, fidgets and shows off.
  AIHelper(std::uint8_t pid, const Ecs::EntityManager& entityManager, bool isComputer, int index = 0);

  void Init_Computer(const PlayerBodies& allPlayers, const PlayerStateTable& playerStates, Ecs::Entity ball);

  /// The bounds of how many logic frames it hesitates before a kick or a flash.
  void SetDifficulty(int minErrorFrames, int maxErrorFrames);

  /// Decides on one input and queues it; called once for each operation list.
  void ComputerLogicIC();

  /// Where `vector` points, seen from above by someone who looks along `facing`.
  [[nodiscard]] static Dir GetDir(const Host::Vector3& facing, const Host::Vector3& vector);
  [[nodiscard]] static bool GetProbability(int percent);

  [[nodiscard]] std::uint8_t PID() const { return _PID; }
  [[nodiscard]] bool IsComputer() const { return _IsComputer; }

 private:
  struct View;
  using Operation = Net::Share::Operation;

  [[nodiscard]] View Look();
  void Fidget(const View& view, Operation& operation);
  void Approach(const View& view, Operation& operation) const;
  void ConsiderFlash(const View& view, Operation& operation);
  void ConsiderKick(const View& view, Operation& operation);
  void Kick(const View& view, Operation& operation);
  void Flash(Operation& operation);
  void DrawHabits();

  std::uint8_t _PID;
  const Ecs::EntityManager* _EntityManager;
  bool _IsComputer;
  Ecs::Entity _AI;
  Ecs::Entity _Ball;
  std::shared_ptr<const PlayerState> _AIState;

  /// Its estimate of the charge that is left after what it has planned in this call, and the charge that it waits for.
  float _FOCOENERGIA = 0;
  float _MaxFOCOENERGIA = 0;
  std::uint8_t FlashCD = 0;
  std::uint8_t MaxFlashCD = 0;
  /// It stands between the ball and the goal that it attacks.
  bool _IsFront = false;

  int _ErrorFrames = 0;
  int _TargetErrorFrames = 0;
  int _MinErrorFrames = 0;
  int _MaxErrorFrames = 0;

  float _MaintainDistance = 0;
  int _MaintainDistanceReference = 0;
  /// In radians: how far from the ideal angle of approach it still kicks.
  float _AngleRange = 0;
  int _PlayDistance = 0;

  int _CurrentFrames = 0;
  int _StartDelayFrames = 0;
  /// In radians: the phase of its idle step.
  int _RandomAscendingValue = 0;
};

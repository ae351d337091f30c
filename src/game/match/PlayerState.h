#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/Camps.h"
#include "platform/ecs/Entity.h"
#include "platform/physics/SoftVector3.h"
#include "platform/reflect/Dictionary.h"

/// A player's charge, which builds up frame by frame and is spent on kicks and flashes. The same on every client.
class PlayerState {
 public:
  /// The charge grows in proportion to the length of a logic frame, as `GlobalData` has it now.
  PlayerState();

  /// A touch of the ball makes the charge grow faster; a kick that missed takes it back to the slowest.
  void Set_DeltaForce(bool isHit);

  void AddEffortsToPlay();
  void AddEffortsToPlay(SoftFloat multiple);

  /// Spends charge on a kick and returns the kick's speed, in units a second.
  SoftFloat GetEffortsToPlay();

  /// Spends the charge of a flash, if there is enough.
  bool CheckIsFlash();
  [[nodiscard]] bool IsFlash() const { return CurrentKickForce >= FlashForce; }

  /// From 0 to 1.
  [[nodiscard]] SoftFloat GetCurrentXuLiProgress() const { return CurrentKickForce / TotalKickEffort; }

  static void Describe(Reflect::TypeBuilder<PlayerState>& type);

  std::string Name;
  Camps Camp = Camps::红方;
  /// Where a computer player aims; zero when the scene has no goal for the camp.
  SoftVector3 GoalPos;

  SoftFloat FlashForce{10.0F};
  /// The ceiling of the charge.
  SoftFloat TotalKickEffort{30.0F};
  /// The most that one kick spends.
  SoftFloat MaxKickEffort{20.0F};
  /// The charge.
  SoftFloat CurrentKickForce = FlashForce;
  /// The charge gained in a logic frame.
  SoftFloat DeltaForce;

 private:
  void Charge(SoftFloat amount);

  SoftFloat _DeltaForceDelta;
  SoftFloat _MinDeltaForce;
  SoftFloat _MaxDeltaForce;
};

/// Both by player id, in the order of the room's list.
using PlayerBodies = Dictionary<std::uint8_t, Ecs::Entity>;
using PlayerStateTable = Dictionary<std::uint8_t, std::shared_ptr<PlayerState>>;

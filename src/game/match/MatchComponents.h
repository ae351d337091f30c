#pragma once

#include <cstdint>

#include "game/shell/Camps.h"
#include "platform/ecs/Entity.h"
#include "platform/physics/SoftVector3.h"

/// On every player's body.
struct PlayerComponent {
  std::uint8_t PID = 0;
  /// Earned by touches that send the ball toward `OurGoalPos`.
  std::uint32_t Score = 0;
  std::uint32_t Goals = 0;
  /// The goal in which the player's camp scores.
  SoftVector3 OurGoalPos;
  ::Camps Camps = ::Camps::红方;
  /// The one member that differs between clients: no rule may depend on it.
  bool IsMy = false;
  /// The player has touched the ball since its last kick.
  bool IsHit = false;
};

/// On the ball's body: who of each camp touched it last.
struct BallComponent {
  Ecs::Entity RedPlayer;
  Ecs::Entity BluePlayer;
};

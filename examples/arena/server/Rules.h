#pragma once

#include <chrono>

namespace Arena {

/// The clients' `GlobalData::SyncSceneTime`.
inline constexpr std::chrono::milliseconds kFrameTime{33};

/// What every match on a server is like.
struct Rules {
  /// Players and computers together: the pitch has no more templates.
  static constexpr int kMaxSeats = 10;

  /// Frame numbers have 16 bits, and some must be left for collecting the settlements.
  static constexpr int kMaxFrames = 60000;

  int players = 2;
  int computers = 4;

  /// The number of the list that orders the settlement.
  int frames = 2700;

  /// How long the players are shown to each other before list 0; with 0 they are not.
  int lineUpFrames = 0;

  /// How long a room waits for its clients to load, and again for their settlements.
  int patienceFrames = 900;
};

}  // namespace Arena

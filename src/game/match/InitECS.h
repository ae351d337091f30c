#pragma once

#include <memory>

#include "platform/reflect/Describe.h"

class MatchPresenter;

/// Called before each match, so that every match starts from fresh systems.
struct InitECS {
  /// Disposes every entity world and creates the default world with all the match's systems. Throws
  /// `ArgumentOutOfRangeError`, and changes nothing, when `GlobalData::SyncSceneTime` is too short.
  static void Init();

  /// The same match with another presentation. A plain `MatchPresenter` needs no assets but the pitch.
  static void InitWith(std::unique_ptr<MatchPresenter> presenter);

  static void Describe(Reflect::TypeBuilder<InitECS>& type);
};

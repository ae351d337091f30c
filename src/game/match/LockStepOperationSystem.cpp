/*
 * Carries out a logic frame's operations in list order. OnUpdate reports the time left, then Apply
 * passes command 0 to ParseOperation and handles set-up, battle start and settlement as commands.
 * The settlement gathers each player's figures and the team scores that GameGMSystem counted,
 * keeps a result and sends the players' part through ClientManager. The remaining methods adjust
 * the charge after a touch and play its sound.
 */
#include "game/match/LockStepOperationSystem.h"

#include <fmt/core.h>

#include <algorithm>

#include "game/match/LockStepSystem.h"
#include "game/match/MatchPresenter.h"
#include "game/match/MatchSounds.h"
#include "game/match/StateHash.h"
#include "game/shell/AudioManager.h"
#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "net/protocol/NetCmd.h"
#include "platform/codec/Protobuf.h"
#include "platform/ecs/World.h"
#include "platform/engine/Tween.h"

using Net::Component::ClientManager;
using Net::Component::Command;
using Net::Share::Operation;
using TolkServer::Models::SettlementInfo;
using TolkServer::Models::SettlementInfoKV;
using TolkServer::Models::SettlementInfos;

void LockStepOperationSystem::OnCreate() {
  Instance = this;
  // Created on demand, so the order in which the two systems join the world does not matter here.
  _LockStepSystem = &GetWorld().GetOrCreateSystem<LockStepSystem>();
  const int frameMs = GlobalData::Instance().SyncSceneTime;
  Host::Log::Info(fmt::format("帧数OnCreate: {}", frameMs));
  // Grows with the frame so that the push per second stays about equal: 50 ms gives 5 in each of
  // 20 frames, 100 ms gives 10 in each of 10. The division drops the remainder, so 66 ms gives 6.
  _MoveSpeed = frameMs / 10;
}

void LockStepOperationSystem::OnUpdate() {
  ReportTime();
  for (const Operation& operation : _LockStepSystem->OperationList_.Entries()) {
    if (GetWorld().IsDisposed()) return;  // A callback has begun the next match.
    Apply(operation);
  }
}

void LockStepOperationSystem::OnDestroy() {
  // No task may resume once the members it uses are gone.
  OwnedTasks().StopAll();
  // A script's function may refer back to this system, in a circle that its collector cannot see.
  StartGameEvent = PlayEvent = nullptr;
  UpdateTimeEvent = nullptr;
  XuLiEvent = nullptr;
  DoubleHitEvent = nullptr;
  // A newer world's system may already have taken the slot.
  if (Instance == this) Instance = nullptr;
}

void LockStepOperationSystem::Apply(const Operation& operation) {
  switch (operation.Cmd) {
    case 0:
      ParseOperation(operation);
      break;
    case Command::Settlement:
      SettlementGame();
      break;
    case Command::StartInit:
      GameInit(operation.buffer.value_or(Bytes()));
      break;
    case Command::StartBattle:
      // Set before the event, so that listeners find the battle open; ParseOperation ignores
      // inputs until then.
      ClientManager::Instance()->client()->StartBattle = true;
      Notify(StartGameEvent);
      break;
    default:
      break;
  }
}

void LockStepOperationSystem::ReportTime() const {
  if (!_RoomPlayerInfos) return;
  // Clamped because a negative number would turn into a huge unsigned count of seconds. With 600
  // frames of 50 ms left the result is 30; a part of a second is dropped.
  const int framesLeft = std::max(0, _RoomPlayerInfos->TotalBattleFrames - _LockStepSystem->OperationList_.frame);
  Notify(UpdateTimeEvent, DtVal2Bcd(framesLeft * GlobalData::Instance().SyncSceneTime / 1000));
}

DateTime LockStepOperationSystem::DtVal2Bcd(std::uint64_t seconds) {
  return DateTime::FromTicks(DateTime::kUnixEpochTicks).AddSeconds(static_cast<double>(seconds));
}

void LockStepOperationSystem::SettlementGame() {
  SettlementInfos settlement;
  for (const std::uint8_t pid : _AllPIDs) {
    const auto& player = Entities().Get<PlayerComponent>(_AllPlayers->At(pid));
    const SettlementInfo info{.Goal = static_cast<std::uint8_t>(player.Goals),
                              .Score = SoftFloat(player.Score).ToFloat()};
    const SettlementInfoKV entry{.Key = pid, .Value = std::make_shared<SettlementInfo>(info)};
    settlement.SettlementInfos_.push_back(std::make_shared<SettlementInfoKV>(entry));
  }
  const GlobalData& data = GlobalData::Instance();
  // The result with its hash stays on this client; the message carries only goals and scores by
  // player.
  Result = {_LockStepSystem->OperationList_.frame, data.RedScore, data.BlueScore, StateHash(GetWorld())};
  ClientManager::AddOperation(Operation(Command::Settlement, Codec::Protobuf::Encode(settlement)));
}

void LockStepOperationSystem::PlayerCollisionEvent(PlayerComponent player) {
  const auto* state = _PlayerStates->Find(player.PID);
  if (state == nullptr) return;
  (*state)->Set_DeltaForce(true);
  // The charge state above changes for each known player, whoever is local; the rest concerns the
  // local player alone.
  if (!player.IsMy) return;
  GlobalData::Instance().XuLiAcceleration = (*state)->DeltaForce.ToFloat();
  // The count rises only while there is a listener; Kick sets it back to zero after a miss.
  if (DoubleHitEvent) Notify(DoubleHitEvent, ++DoubleHitCount);
}

void LockStepOperationSystem::PlayStorageSound(const Host::Vector3& position, float deltaForce) {
  _AudioInstance = AudioManager::Instance()->PlayAudio3D(MatchSounds::kCharge, position);
  _AudioInstance.SetPitch(deltaForce);
}

void LockStepOperationSystem::ReleaseStorageSound() const {
  constexpr float kFadeSeconds = 0.2F;
  // The lambda holds its own copy of the instance, so a charge sound started during the fade is
  // not muted by it.
  Host::TweenValue(_AudioInstance.Volume(), 0, kFadeSeconds,
                   [sound = _AudioInstance](float volume) { sound.SetVolume(volume); });
}

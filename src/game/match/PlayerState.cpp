/*
 * Builds up and spends a player's charge in SoftFloat arithmetic. Kicks and flashes draw on the
 * same CurrentKickForce, so a kick can leave too little for a flash.
 */
#include "game/match/PlayerState.h"

#include <fmt/core.h>

#include "game/shell/GlobalData.h"
#include "platform/engine/Log.h"

PlayerState::PlayerState() {
  // At 33 ms this is 0.33: the gain starts at 0.33, rises by 0.033 with each hit and stops at
  // 0.66.
  const SoftFloat tenthsOfASecond = SoftFloat(std::int32_t{GlobalData::Instance().SyncSceneTime}) / SoftFloat(100.0F);
  _DeltaForceDelta = SoftFloat(0.1F) * tenthsOfASecond;
  _MinDeltaForce = SoftFloat(1.0F) * tenthsOfASecond;
  _MaxDeltaForce = SoftFloat(2.0F) * tenthsOfASecond;
  DeltaForce = _MinDeltaForce;
  Host::Log::Info(fmt::format("{}", DeltaForce.ToFloat()));
}

void PlayerState::Set_DeltaForce(bool isHit) {
  DeltaForce = isHit ? Clamp(DeltaForce + _DeltaForceDelta, _MinDeltaForce, _MaxDeltaForce) : _MinDeltaForce;
}

void PlayerState::AddEffortsToPlay() { Charge(DeltaForce); }

void PlayerState::AddEffortsToPlay(SoftFloat multiple) { Charge(DeltaForce * multiple); }

void PlayerState::Charge(SoftFloat amount) {
  CurrentKickForce += amount;
  if (CurrentKickForce > TotalKickEffort) CurrentKickForce = TotalKickEffort;
}

SoftFloat PlayerState::GetEffortsToPlay() {
  constexpr SoftFloat kSpeedPerCharge(50.0F);
  const SoftFloat spent = Clamp(CurrentKickForce, SoftFloat::Zero(), MaxKickEffort);
  CurrentKickForce -= spent;
  // The speed grows with the square of the charge spent: 20 gives 1000 * 20 / 30, about 667, while
  // 10 gives 500 * 10 / 30, about 167.
  return (spent * kSpeedPerCharge) * (spent / TotalKickEffort);
}

bool PlayerState::CheckIsFlash() {
  if (!IsFlash()) return false;
  CurrentKickForce -= FlashForce;
  return true;
}

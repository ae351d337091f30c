/*
 * Turns sticks, buttons and keys into one pending operation. Control events and OnFrame mark
 * inputs through BtnSnapshot as they happen; each arriving operation list makes OnOperationSync
 * add the movement, send the operation and start an empty one. Inputs between two lists are thus
 * merged, and two presses of jump count as one. The control listeners live from OnEnable to
 * OnDisable, the network one from OnStart to OnDestroy.
 */
#include "game/match/GameInputGM.h"

#include "game/match/LockStepOperationSystem.h"
#include "game/match/MatchSounds.h"
#include "game/shell/AudioManager.h"
#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"

using Host::AnalogStick;
using Host::Button;
using Host::Vector3;
using Net::Component::ClientManager;

namespace {

Vector3 FromViewToWorld(const Vector3& direction) {
  const auto camera = Host::Camera::Main();
  return camera ? camera->Owner().Rotation() * direction : direction;
}

bool CanFlash() {
  // There is no match before the first world, and no player state on a client that only watches.
  const LockStepOperationSystem* match = LockStepOperationSystem::Instance;
  return match != nullptr && match->PlayerState_ && match->PlayerState_->IsFlash();
}

}  // namespace

// Stores an undo for each listener, since the handler captures `this`. The undo tests the control
// again because it may be gone by then.
template <class Control, class Source>
void GameInputGM::Listen(const Host::Ref<Control>& control, Event<> Source::*event, void (GameInputGM::*react)()) {
  if (!control) return;
  const Handler<> handler = ((*control).*event).Add([this, react] { (this->*react)(); });
  stopListening_.emplace_back([control, event, handler] {
    if (control) ((*control).*event).Remove(handler);
  });
}

void GameInputGM::OnStart() {
  client_ = ClientManager::Instance()->client();
  operationSyncHandler_ = client_->OnOperationSync.Add([this](const auto& list) { OnOperationSync(list); });
}

void GameInputGM::OnEnable() {
  Listen(_MoveStick, &AnalogStick::Pressed, &GameInputGM::On_MoveStickDown);
  Listen(_MoveStick, &AnalogStick::Dragged, &GameInputGM::On_MoveStickDrag);
  Listen(_XuLiStick, &AnalogStick::Dragged, &GameInputGM::On_XuLiBtnDrag);
  Listen(_XuLiStick, &AnalogStick::Released, &GameInputGM::On_XuLiBtnUp);
  Listen(_SkipBtn, &Button::Clicked, &GameInputGM::On_SkipBtn);
  Listen(_FlashBtn, &Button::Clicked, &GameInputGM::On_FlashBtn);
}

void GameInputGM::OnFrame() {
  if (_FlashBtn) _FlashBtn->interactable = CanFlash();
  const Host::Input& input = Host::Input::Current();
  if (input.WentDown(Host::Key::K)) BtnSnapshot(BtnType::起跳);
  if (input.WentDown(Host::Key::L)) BtnSnapshot(BtnType::闪现);
  if (input.WentUp(Host::Key::J)) OnXuLiCanceled();
}

void GameInputGM::OnDisable() {
  // The member is emptied before the undos run, so the next OnEnable starts with a fresh list.
  for (const auto& stop : std::exchange(stopListening_, {})) stop();
}

void GameInputGM::OnDestroy() {
  // The client is empty if OnStart never ran.
  if (client_) client_->OnOperationSync.Remove(operationSyncHandler_);
}

void GameInputGM::BtnSnapshot(BtnType type, Vector3 dir) {
  switch (type) {
    case BtnType::移动:
      _Operation.SetMoveDir(dir);
      break;
    case BtnType::踢球:
      _Operation.PlayDir = {dir.x, dir.z};
      _Operation.SetIsPlay(true);
      break;
    case BtnType::闪现:
      _Operation.SetIsFlash(true);
      break;
    case BtnType::起跳:
      // Sounds at the press, before the operation has come back from the server.
      AudioManager::Instance()->PlayAudio(MatchSounds::kJump);
      _Operation.SetIsSkip(true);
      break;
    default:
      break;
  }
}

void GameInputGM::On_XuLiBtnDrag() {
  constexpr float kLeastAimingPush = 0.5F;
  const Vector3 push = _XuLiStick->GroundDirection();
  // A push of 0.3 gives a zero aim, and such a kick goes toward the ball; a push of 0.5 already
  // aims.
  XuLiDir = Length(push) >= kLeastAimingPush ? FromViewToWorld(push) : Vector3();
  XuLiDir.y = 0;
}

// Clears the aim, so that a later kick without a drag does not reuse it.
void GameInputGM::OnXuLiCanceled() { BtnSnapshot(BtnType::踢球, std::exchange(XuLiDir, {})); }

void GameInputGM::OnOperationSync(const Net::Share::OperationList&) {
  if (GlobalData::Instance().PlayerIsAI) return;
  const Host::Input& input = Host::Input::Current();
  _HVDir = {input.Axis("Horizontal"), 0, input.Axis("Vertical")};
  const bool isOnKeys = Length(_HVDir) > 0;
  if (isOnKeys) MoveDir = _HVDir;
  // MoveDir keeps its last value after the stick is let go, so the stick must still be pressed.
  // Converting here, at sending, lets a held direction follow the camera as it turns.
  if (isOnKeys || (_MoveStick && _MoveStick->IsPressed())) BtnSnapshot(BtnType::移动, FromViewToWorld(MoveDir));
  // Goes out even without any input; the exchange keeps a flash, kick or jump from being sent
  // twice.
  ClientManager::AddOperation(std::exchange(_Operation, {}));
}

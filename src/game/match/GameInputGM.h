#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "net/client/components/SingleCase.h"
#include "net/protocol/Operation.h"
#include "platform/engine/TouchControls.h"
#include "platform/engine/Widgets.h"
#include "platform/reflect/Describe.h"

namespace Net::Client {
class ClientBase;
}

/// None, move, kick, flash and jump.
enum class BtnType : std::int32_t { Null, 移动, 踢球, 闪现, 起跳 };

/// Gathers the local player's touch controls and keys into one operation, and sends it whenever an operation list
/// arrives. It moves nothing: the operation takes effect when it comes back from the server.
class GameInputGM : public Net::Component::SingleCase<GameInputGM> {
 public:
  /// Records one input in the pending operation. `dir` is in world space.
  void BtnSnapshot(BtnType type, Host::Vector3 dir = {});

  static void Describe(Reflect::TypeBuilder<GameInputGM>& type);

  /// From the stick or the keys, as the player sees it.
  Host::Vector3 MoveDir;
  /// The aim of the kick in world space; zero while the player does not aim.
  Host::Vector3 XuLiDir;

  /// A scene for the keyboard alone may leave these empty.
  Host::Ref<Host::AnalogStick> _MoveStick;
  Host::Ref<Host::AnalogStick> _XuLiStick;
  Host::Ref<Host::Button> _SkipBtn;
  Host::Ref<Host::Button> _FlashBtn;

 protected:
  void OnWake() override { _Operation = {}; }
  void OnStart() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  template <class Control, class Source>
  void Listen(const Host::Ref<Control>& control, Event<> Source::*event, void (GameInputGM::*react)());

  void On_MoveStickDown() { On_MoveStickDrag(); }
  void On_MoveStickDrag() { MoveDir = _MoveStick->GroundDirection(); }
  void On_XuLiBtnDrag();
  void On_XuLiBtnUp() { OnXuLiCanceled(); }
  void On_SkipBtn() { BtnSnapshot(BtnType::起跳); }
  void On_FlashBtn() { BtnSnapshot(BtnType::闪现); }
  void OnXuLiCanceled();
  void OnOperationSync(const Net::Share::OperationList& list);

  Net::Share::Operation _Operation;
  Host::Vector3 _HVDir;

  std::vector<std::function<void()>> stopListening_;
  std::shared_ptr<Net::Client::ClientBase> client_;
  Handler<const Net::Share::OperationList&> operationSyncHandler_;
};

/*
 * Describes the client's components and records to the reflection system and registers them in one
 * call. Each free Describe stands in the namespace of its type, where argument-dependent lookup
 * through TypeBuilder can find it, while NetEvent has a static member instead.
 * RegisterComponentTypes has to run before a scene file that names these types is read. A new type
 * needs both a description and a place in that call's list.
 */
#include "net/client/components/ComponentTypes.h"

#include "net/client/components/AOIComponent.h"
#include "net/client/components/ARPGcamera.h"
#include "net/client/components/AccountPanels.h"
#include "net/client/components/MainThread.h"
#include "net/client/components/MessageBox.h"
#include "net/client/components/NetEvent.h"
#include "net/client/components/NetworkTime.h"
#include "net/client/components/RoomRecords.h"
#include "net/client/components/UIPanelInit.h"
#include "net/protocol/RPCFun.h"
#include "platform/engine/EngineTypes.h"
#include "serialization/converters/MessageModel.h"

using Reflect::TypeBuilder;

namespace Net::Share {

void Describe(TypeBuilder<MessageModelBase>& type) {
  type.Class("Net.Share.MessageModelBase")
      .Field("cmd", &MessageModelBase::cmd)
      .Field("func", &MessageModelBase::func)
      .Field("pars", &MessageModelBase::pars);
}

// It lists no fields of its own; cmd, func and pars come through the base.
void Describe(TypeBuilder<MessageModel>& type) { type.Class("Net.Share.MessageModel").Base<MessageModelBase>(); }

}  // namespace Net::Share

namespace Net::Client {

namespace {

/// One form of `AddCoroutineEvent` as a plain function.
template <class... Arguments>
void StartOn(Host::Component& component, Arguments... arguments) {
  // StaticMethod is given function pointers, so each instantiation fixes one parameter list. The
  // arguments arrive by value and are moved on.
  NetEvent::AddCoroutineEvent(component, std::move(arguments)...);
}

}  // namespace

void NetEvent::Describe(TypeBuilder<NetEvent>& type) {
  using StateAction = std::function<void(const Boxed&)>;
  // Each cast picks one overload of AddContextEvent, as the bare name would be ambiguous. Both
  // methods are entered several times under one name, so only the parameter types tell the forms
  // apart, and a further form needs its own line here.
  type.LiveClass("Net.Client.NetEvent", Reflect::Scripted())
      .Base<Net::Event::EventSystem>()
      .StaticMethod("AddContextEvent", static_cast<void (*)(int, Action)>(AddContextEvent))
      .StaticMethod("AddContextEvent", static_cast<void (*)(int, StateAction, Boxed)>(AddContextEvent))
      .StaticMethod("AddCoroutineEvent", &StartOn<Condition>)
      .StaticMethod("AddCoroutineEvent", &StartOn<int, Action>)
      .StaticMethod("AddCoroutineEvent", &StartOn<int, Action, Action>)
      .StaticMethod("AddCoroutineEvent", &StartOn<float, int, StateAction, Boxed>);
}

}  // namespace Net::Client

namespace Net::AOI {

void Describe(TypeBuilder<AOIComponent>& type) {
  // The fields are the arguments that Build passes to Init, plus the rebuild flag. gridManager is
  // left out, since OnWake fills it from them.
  type.LiveClass("Net.AOI.AOIComponent")
      .Base<Host::Component>()
      .Field("xPos", &AOIComponent::xPos)
      .Field("zPos", &AOIComponent::zPos)
      .Field("xMax", &AOIComponent::xMax)
      .Field("zMax", &AOIComponent::zMax)
      .Field("width", &AOIComponent::width)
      .Field("height", &AOIComponent::height)
      .Field("EditInit", &AOIComponent::EditInit);
}

}  // namespace Net::AOI

namespace Net::Component {

void Describe(TypeBuilder<MainThread>& type) { type.LiveClass("Net.Component.MainThread").Base<Host::Component>(); }

void Describe(TypeBuilder<UIPanelInit>& type) { type.LiveClass("Net.Component.UIPanelInit").Base<Host::Component>(); }

void Describe(TypeBuilder<MessageBox>& type) {
  type.LiveClass("Net.Component.MessageBox")
      .Base<Host::Component>()
      .Field("tips", &MessageBox::tips)
      .Field("info", &MessageBox::info)
      .Field("confirm", &MessageBox::confirm)
      .Field("cancel", &MessageBox::cancel);
}

void Describe(TypeBuilder<NetworkTime>& type) {
  type.LiveClass("Net.Component.NetworkTime").Base<Host::Component>().Field("CanSentTime", &NetworkTime::CanSentTime);
}

void Describe(TypeBuilder<Login>& type) {
  // The base named is NetBehaviour, not AccountPanel, so the inherited acc and pwd are listed here
  // as well. A field added to AccountPanel has to be listed for both panels.
  type.LiveClass("Net.Component.Login")
      .Base<Client::NetBehaviour>()
      .Field("acc", &Login::acc)
      .Field("pwd", &Login::pwd)
      .Field("logBtn", &Login::logBtn)
      .Method("LoginCallback", &Login::LoginCallback, Share::Rpc());
}

void Describe(TypeBuilder<Register>& type) {
  // As with Login, the shared fields are repeated, and the callback is the one method that carries
  // Rpc().
  type.LiveClass("Net.Component.Register")
      .Base<Client::NetBehaviour>()
      .Field("acc", &Register::acc)
      .Field("pwd", &Register::pwd)
      .Field("regBtn", &Register::regBtn)
      .Method("RegisterCallback", &Register::RegisterCallback, Share::Rpc());
}

void Describe(TypeBuilder<ARPGcamera>& type) {
  // aim, rotation and position are left out: OnLateFrame computes them anew whenever there is a
  // target.
  type.LiveClass("Net.Component.ARPGcamera")
      .Base<Host::Component>()
      .Field("target", &ARPGcamera::target)
      .Field("targetHeight", &ARPGcamera::targetHeight)
      .Field("distance", &ARPGcamera::distance)
      .Field("maxDistance", &ARPGcamera::maxDistance)
      .Field("minDistance", &ARPGcamera::minDistance)
      .Field("xSpeed", &ARPGcamera::xSpeed)
      .Field("ySpeed", &ARPGcamera::ySpeed)
      .Field("yMinLimit", &ARPGcamera::yMinLimit)
      .Field("yMaxLimit", &ARPGcamera::yMaxLimit)
      .Field("zoomRate", &ARPGcamera::zoomRate)
      .Field("rotationDampening", &ARPGcamera::rotationDampening)
      .Field("x", &ARPGcamera::x)
      .Field("y", &ARPGcamera::y)
      .Field("aimAngle", &ARPGcamera::aimAngle)
      .Field("key", &ARPGcamera::key);
}

void Describe(TypeBuilder<JoinData>& type) {
  type.Class("Net.Component.JoinData")
      .Field("name", &JoinData::name)
      .Field("ready", &JoinData::ready)
      .Field("teamTag", &JoinData::teamTag)
      .Field("iconName", &JoinData::iconName);
}

void Describe(TypeBuilder<RoomData>& type) {
  type.Class("Net.Component.RoomData")
      .Field("name", &RoomData::name)
      .Field("num", &RoomData::num)
      .Field("currNum", &RoomData::currNum)
      .Field("state", &RoomData::state)
      .Field("mode", &RoomData::mode);
}

void RegisterComponentTypes() {
  // NetBehaviour and MessageModelBase are in the list beside the types that name them as their
  // base.
  Reflect::Register<Client::NetBehaviour, Client::NetEvent, MainThread, UIPanelInit, MessageBox, NetworkTime, Login,
                    Register, ARPGcamera, JoinData, RoomData, AOI::AOIComponent, Share::MessageModelBase,
                    Share::MessageModel, Share::NetState>("Net");
}

}  // namespace Net::Component

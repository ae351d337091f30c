/*
 * Describes the client, its settings and its protocol enums to the reflection registry so that
 * scripts can use them by name. RegisterClientTypes is the entry point and registers the types,
 * whose Describe functions list what scripts may reach. ClientBase carries nearly all of the
 * surface, split into sections that add to one builder, and the concrete clients only name it as
 * their base. A weak pointer set by ShareWithScript lets the Instance property hand out shared
 * ownership of the client.
 */
#include "net/client/EventSystem.h"
#include "net/client/NetworkClient.h"
#include "net/client/NetworkCondition.h"
#include "net/client/ScriptAccess.h"
#include "net/client/TcpClient.h"
#include "net/client/UdpClient.h"
#include "net/protocol/ProtocolTypes.h"
#include "platform/reflect/Registry.h"

namespace Net::Share {

void Describe(Reflect::TypeBuilder<NetworkState>& type) {
  type.Enum("Net.Share.NetworkState", Reflect::Scripted());
  // Each name gets its position as its value, so None is 0, Connected is 1 and BlockConnection is
  // 10. The list has to follow the order of the enum: a name inserted in the wrong place would
  // shift the values of all names after it.
  std::uint8_t value = 0;
  for (const char* name : {"None", "Connected", "ConnectFailed", "TryToConnect", "Disconnect", "ConnectLost",
                           "ConnectClosed", "Connection", "Reconnect", "ExceededNumber", "BlockConnection"}) {
    type.Enumerator(name, NetworkState{value++});
  }
}

void Describe(Reflect::TypeBuilder<RTOMode>& type) {
  type.Enum("Net.Share.RTOMode", Reflect::Scripted())
      .Enumerator("Variable", RTOMode::Variable)
      .Enumerator("Fixed", RTOMode::Fixed);
}

// Scripts see state as a plain integer and cannot assign it, since the property has no setter.
void Describe(Reflect::TypeBuilder<RTProgress>& type) {
  type.Record("Net.Share.RTProgress", Reflect::Scripted())
      .Field("progress", &RTProgress::progress)
      .Property(
          "state", [](const RTProgress& self) { return static_cast<int>(self.state); }, nullptr);
}

}  // namespace Net::Share

namespace Net::Client {
namespace {

using Builder = Reflect::TypeBuilder<ClientBase>;
using Name = const std::string&;
using Share::Parameters;

// Weak, so that sharing a client with scripts does not keep it alive after its owners have let go.
std::weak_ptr<ClientBase> sharedClient;

// Gives scripts the current instance as a shared pointer. If it is the client last passed to
// ShareWithScript, the result shares in its ownership and keeps it alive.
std::shared_ptr<ClientBase> InstanceForScript() {
  ClientBase* instance = ClientBase::Instance;
  const std::shared_ptr<ClientBase> owner = sharedClient.lock();
  // This constructor takes its ownership from the first argument and its address from the second.
  // When the instance is some other client, the first is null: the pointer still leads to the
  // instance but owns nothing, so it must not be used after that client is gone. With no instance
  // at all the result is null.
  return {owner.get() == instance ? owner : nullptr, instance};
}

// The strings are the names that scripts use, so changing one breaks the scripts even if the
// member stays as it is. The clock and OperationSyncInThread are not listed and are left to native
// code.
void DescribeSettings(Builder& type) {
  type.Field("host", &ClientBase::host)
      .Field("port", &ClientBase::port)
      .Field("UseMainThread", &ClientBase::UseMainThread)
      .Field("HeartInterval", &ClientBase::HeartInterval)
      .Field("HeartLimit", &ClientBase::HeartLimit)
      .Field("ByteCompression", &ClientBase::ByteCompression)
      .Field("IsEthernet", &ClientBase::IsEthernet)
      .Field("PackageLength", &ClientBase::PackageLength)
      .Field("MTU", &ClientBase::MTU)
      .Field("RTO", &ClientBase::RTO)
      .Field("RTOMode", &ClientBase::RTOMode)
      .Field("MTPS", &ClientBase::MTPS)
      .Field("Seqencing", &ClientBase::Seqencing)
      .Field("StackBufferSize", &ClientBase::StackBufferSize)
      .Field("StackNumberMax", &ClientBase::StackNumberMax)
      .Field("SendOperationReliable", &ClientBase::SendOperationReliable)
      .Field("LogRpc", &ClientBase::LogRpc)
      .Field("SyncFrequency", &ClientBase::SyncFrequency)
      .Field("ThrowException", &ClientBase::ThrowException);
}

// The handlers are exposed as fields, so a script works with the same event objects that native
// code raises. State handlers can also be added through a method.
void DescribeEvents(Builder& type) {
  type.Field("OnConnectedHandle", &ClientBase::OnConnectedHandle)
      .Field("OnConnectFailedHandle", &ClientBase::OnConnectFailedHandle)
      .Field("OnTryToConnectHandle", &ClientBase::OnTryToConnectHandle)
      .Field("OnConnectLostHandle", &ClientBase::OnConnectLostHandle)
      .Field("OnDisconnectHandle", &ClientBase::OnDisconnectHandle)
      .Field("OnReconnectHandle", &ClientBase::OnReconnectHandle)
      .Field("OnCloseConnectHandle", &ClientBase::OnCloseConnectHandle)
      .Field("OnExceededNumberHandle", &ClientBase::OnExceededNumberHandle)
      .Field("OnBlockConnectionHandle", &ClientBase::OnBlockConnectionHandle)
      .Field("OnRevdBufferHandle", &ClientBase::OnRevdBufferHandle)
      .Field("OnNetworkDataTraffic", &ClientBase::OnNetworkDataTraffic)
      .Field("OnOperationSync", &ClientBase::OnOperationSync)
      .Field("OnRevdRTProgress", &ClientBase::OnRevdRTProgress)
      .Field("OnSendRTProgress", &ClientBase::OnSendRTProgress)
      .Field("OnPingCallback", &ClientBase::OnPingCallback)
      .Field("StateChangeEvent", &ClientBase::StateChangeEvent)
      .Field("OnSwitchPortHandle", &ClientBase::OnSwitchPortHandle)
      .Field("AddRpcBufferEvent", &ClientBase::AddRpcBufferEvent)
      .Method("AddStateHandler", &ClientBase::AddStateHandler);
}

void DescribeConnection(Builder& type) {
  using Callback = ClientBase::ConnectCallback;
  // Connected, UID and Identify are read through small getters that return the value of the
  // moment, and have no setters; NetworkState has both. The lambdas pick one overload each and
  // drop the task that Connect and Broadcast return, so a script learns the outcome from its
  // callback or the events. Close is listed twice, because default arguments are not part of a
  // member pointer: the short form applies them, the long form takes them from the script.
  type.StaticProperty("Instance", InstanceForScript, nullptr)
      .Property(
          "Connected", [](const ClientBase& self) { return self.Connected.load(); }, nullptr)
      .Property(
          "UID", [](const ClientBase& self) { return self.UID.load(); }, nullptr)
      .Property(
          "Identify", [](const ClientBase& self) { return self.Identify.Get(); }, nullptr)
      .Property("NetworkState", &ClientBase::NetworkState, &ClientBase::SetNetworkState)
      .Method("Connect", [](ClientBase& self) { self.Connect(); })
      .Method("Connect", [](ClientBase& self, Callback result) { self.Connect(std::move(result)); })
      .Method("Connect", [](ClientBase& self, Name host, int port) { self.Connect(host, port); })
      .Method("Connect",
              [](ClientBase& self, Name host, int port, Callback result) { self.Connect(host, port, result); })
      .Method("Broadcast",
              [](ClientBase& self, int port, ClientBase::DiscoveryCallback result) { self.Broadcast(port, result); })
      .Method("Disconnect", &ClientBase::Disconnect)
      .Method("Close", [](ClientBase& self) { self.Close(); })
      .Method("Close", &ClientBase::Close)
      .Method("InvokeContext", &ClientBase::InvokeContext)
      .StaticMethod("PingServer", &ClientBase::PingServer);
}

// Remote calls are bound, looked up and sent through these entries. FindRpc, BindMask and FindMask
// reach into the client's dictionaries, so that scripts need no access to the dictionary types
// themselves.
void DescribeCalls(Builder& type) {
  // AddRpcHandle is registered twice, once for BindRpc and once for the member of that name, so
  // scripts can use one name for both. Send and SendRT are given here only in the form that takes
  // a method mask and parameters.
  type.Property("RPCs", &ClientBase::RPCs, nullptr)
      .Method("AddRpcHandle", &ClientBase::BindRpc)
      .Method("AddRpcHandle", &ClientBase::AddRpcHandle)
      .Method("BindRpc", &ClientBase::BindRpc)
      .Method("AddRpc", &ClientBase::AddRpc)
      .Method("RemoveRpc", &ClientBase::RemoveRpc)
      .Method("FindRpc", [](ClientBase& self, Name name) { return self.RPCsDic().Find(name); })
      .Method("BindMask", [](ClientBase& self, std::uint16_t mask, Name name) { self.RpcMaskDic().Bind(mask, name); })
      .Method("FindMask", [](ClientBase& self, std::uint16_t mask) { return self.RpcMaskDic().Find(mask); })
      .Method("AddRevdBuffer", &ClientBase::AddRevdBuffer)
      .Method("Send", [](ClientBase& self, std::uint16_t mask, Parameters pars) { self.Send(mask, std::move(pars)); })
      .Method("SendRT",
              [](ClientBase& self, std::uint16_t mask, Parameters pars) { self.SendRT(mask, std::move(pars)); });
}

// The frame counters and flags are plain fields that scripts can both read and write. AddOperation
// needs lambdas, since the address of an overloaded member does not say which overload is meant;
// the form with an explicit command is not offered here.
void DescribeLockstep(Builder& type) {
  type.Field("Snapshots", &ClientBase::Snapshots)
      .Field("Frame", &ClientBase::Frame)
      .Field("CurrentViewFrame", &ClientBase::CurrentViewFrame)
      .Field("IsFillFrame", &ClientBase::IsFillFrame)
      .Field("StartUpdateFrame", &ClientBase::StartUpdateFrame)
      .Field("StartBattle", &ClientBase::StartBattle)
      .Method("AddOperation", [](ClientBase& self, Share::Operation opt) { self.AddOperation(std::move(opt)); })
      .Method("AddOperation",
              [](ClientBase& self, Name func, Parameters pars) { self.AddOperation(func, std::move(pars)); })
      .Method("ClearingFrameCache", &ClientBase::ClearingFrameCache);
}

}  // namespace

// Each call replaces the client shared before. Passing null ends the sharing, after which the
// Instance property gives pointers that own nothing.
void ShareWithScript(const std::shared_ptr<ClientBase>& client) { sharedClient = client; }

void ClientBase::Describe(Builder& type) {
  // The script name and the base come first, then the sections add their members to the same
  // builder. A new member belongs in the section that fits it, and needs no change here.
  type.LiveClass("Net.Client.ClientBase", Reflect::Scripted()).Base<Share::ISendHandle>();
  DescribeSettings(type);
  DescribeEvents(type);
  DescribeConnection(type);
  DescribeCalls(type);
  DescribeLockstep(type);
}

// Adds no members of its own: what scripts can do with this client comes from the ClientBase
// description. The same holds for the two clients below.
void UdpClient::Describe(Reflect::TypeBuilder<UdpClient>& type) {
  type.LiveClass("Net.Client.UdpClient", Reflect::Scripted()).Base<ClientBase>();
}

void TcpClient::Describe(Reflect::TypeBuilder<TcpClient>& type) {
  type.LiveClass("Net.Client.TcpClient", Reflect::Scripted()).Base<ClientBase>();
}

void NetworkClient::Describe(Reflect::TypeBuilder<NetworkClient>& type) {
  type.LiveClass("Net.Client.NetworkClient", Reflect::Scripted()).Base<ClientBase>();
}

void RegisterClientTypes() {
  // The protocol types go first, ahead of the client types whose members take and return them.
  RegisterProtocolTypes();
  // A type's Describe function has effect only once the type is registered, so a new client class
  // needs an entry in this list as well as its description.
  Reflect::Register<Share::NetworkState, Share::RTOMode, Share::ISendHandle, ClientBase, UdpClient, TcpClient,
                    NetworkClient, NetworkCondition, Net::Event::EventSystem>("Net");
}

}  // namespace Net::Client

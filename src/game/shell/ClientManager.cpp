/*
 * Runs the application's network client from a scene component. The client is made lazily by
 * client(), ticked in OnFrame and closed in OnDestroy, while Connect and OnSwitchPortHandle choose
 * the server it talks to. The static members reach the same client through Instance(). Describe
 * exposes the manager to scene files and the script, and Offline to remote calls.
 */
#include "game/shell/ClientManager.h"

#include "game/shell/GlobalData.h"
#include "net/client/NetworkClient.h"
#include "net/client/ScriptAccess.h"
#include "net/client/TcpClient.h"
#include "net/client/UdpClient.h"
#include "net/client/components/MessageBox.h"
#include "net/protocol/RPCFun.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace Net::Component {
namespace {

constexpr int kCloseWaitMs = 1000;

// Where the script keeps the login in the settings store.
constexpr const char* kNameKey = "Texte.txt";
constexpr const char* kSecretKey = "Texte.txt1";

std::shared_ptr<Client::ClientBase> MakeClient(TransportProtocol protocol) {
  constexpr bool kUseMainThread = true;
  switch (protocol) {
    case TransportProtocol::Gudp:
      return std::make_shared<Client::UdpClient>(kUseMainThread);
    case TransportProtocol::Tcp:
      return std::make_shared<Client::TcpClient>(kUseMainThread);
    case TransportProtocol::Network:
      return std::make_shared<Client::NetworkClient>(kUseMainThread);
  }
  // The switch has no default, so a number outside the enum ends up here.
  throw ArgumentOutOfRangeError("protocol");
}

void AimAtConfiguredServer(Client::ClientBase& client) {
  client.host = GlobalData::Instance().Ip;
  client.port = GlobalData::Instance().Port;
}

}  // namespace

const std::shared_ptr<Client::ClientBase>& ClientManager::client() {
  if (!_client) {
    _client = MakeClient(protocol);
    AimAtConfiguredServer(*_client);
    _client->ThrowException = throwException;
    _client->LogRpc = debugRpc;
  }
  // Done on every call and not just at creation, so a client put in through SetClient is shared
  // with the script at the next call.
  Client::ShareWithScript(_client);
  return _client;
}

void ClientManager::OnWake() {
  // The slot may hold this very manager, if somebody asked for the instance before it woke.
  if (instance && instance.Get() != this) return Owner().Destroy();
  instance = this;
  // A duplicate has returned above and keeps this false, which stops its OnDestroy from closing a
  // client.
  mainInstance = true;
  Owner().KeepAcrossScenes();
  SetFrameRate();
  Host::Application::Current().runInBackground = true;
}

void ClientManager::OnStart() {
  logHandler_ = NDebug::BindLogAll(Host::Log::Info);
  // The client is shared and can outlive this component, so the callback tests its reference
  // before using it.
  client()->OnSwitchPortHandle = [self = Host::Ref(this)](const std::string& host, std::uint16_t port) {
    if (self) self->OnSwitchPortHandle(host, port);
  };
}

// Uses the field rather than client(), so a frame does not create a client that nobody has asked
// for.
void ClientManager::OnFrame() {
  // A copy, since a remote call that the tick runs may replace the client.
  if (const auto ticked = _client) ticked->FixedUpdate();
}

void ClientManager::OnDestroy() {
  if (mainInstance && _client) _client->Close(true, kCloseWaitMs);
  NDebug::RemoveLogAll(logHandler_);
}

// Unlike client(), this creates nothing: sending before the first use of client() throws.
Client::ClientBase& ClientManager::SendingClient() {
  if (!_client) throw NullReferenceError();
  return *_client;
}

void ClientManager::Connect(std::function<void(bool)> call) {
  const auto report = [call = std::move(call)](bool connected) {
    if (connected && call) call(true);
  };
  // The call to client() also guarantees that `_client` is set for the lines below. If it is
  // already connected, `call` runs before Connect returns, and neither address nor handler is
  // touched.
  if (client()->Connected) return report(true);
  // The address is read again because GlobalData may have been filled after the client was
  // created, or OnSwitchPortHandle may have pointed the client elsewhere.
  AimAtConfiguredServer(*_client);
  _client->AddRpcHandle(this);
  _client->Connect(report);
}

void ClientManager::SetFrameRate() const { Host::Application::Current().targetFrameRate = frameRate; }

// The new address is stored first, then the old connection is closed, and only then does Connect
// run, so that it goes to the new server. Login follows from the callback once the result is
// known.
void ClientManager::OnSwitchPortHandle(const std::string& host, std::uint16_t port) {
  client()->host = host;
  _client->port = port;
  _client->Close(true, kCloseWaitMs);
  _client->Connect([self = Host::Ref(this)](bool connected) {
    if (self) self->Login(connected);
  });
}

// Does nothing after a failed connection, so a failed move to another server sends no login.
void ClientManager::Login(bool result) {
  Host::Settings& settings = Host::Settings::Current();
  if (result) SendRT("Login", settings.GetString(kNameKey), settings.GetString(kSecretKey));
}

// The message box's answer is ignored, so whichever it is, scene 0 is loaded.
void ClientManager::Offline(const std::string& info) {
  MessageBox::Show("登录提示", info, [](bool) { Host::Scene::Current().Load(0); });
}

void ClientManager::AddOperation(Share::Operation operation) {
  Instance()->client()->AddOperation(std::move(operation));
}

std::string ClientManager::Identify() { return Instance()->client()->Identify; }

int ClientManager::UID() { return Instance()->client()->UID; }

void ClientManager::AddRpcHandler(const Boxed& target) { Instance()->client()->AddRpcHandle(target); }

// The test of Instance() must stay on the left: Identify() goes through the instance and throws
// without one.
bool ClientManager::IsLocal(const std::string& name) { return Instance() && name == Identify(); }

bool ClientManager::IsLocal(int uid) { return Instance() && uid == UID(); }

void Describe(Reflect::TypeBuilder<TransportProtocol>& type) {
  type.Enum("Net.Component.TransportProtocol")
      .Enumerator("Gudp", TransportProtocol::Gudp)
      .Enumerator("Tcp", TransportProtocol::Tcp)
      .Enumerator("Network", TransportProtocol::Network);
}

void ClientManager::Describe(Reflect::TypeBuilder<ClientManager>& type) {
  using Reflect::Scripted;
  type.LiveClass("Net.Component.ClientManager")
      .Base<Host::Component>()
      .Base<Share::ISendHandle>()
      .Field("protocol", &ClientManager::protocol)
      .Field("throwException", &ClientManager::throwException)
      .Field("debugRpc", &ClientManager::debugRpc)
      .Field("frameRate", &ClientManager::frameRate)
      .StaticProperty("Instance", Instance, nullptr, Scripted())
      .StaticProperty("Identify", Identify, nullptr, Scripted())
      .Property("client", &ClientManager::client, &ClientManager::SetClient, Scripted())
      .Method("Connect", &ClientManager::Connect, Scripted())
      .Method("SetFrameRate", &ClientManager::SetFrameRate, Scripted())
      .Method("Offline", &ClientManager::Offline, Share::RPCFun());
}

}  // namespace Net::Component

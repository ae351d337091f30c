/*
 * Connects a `ClientManager` in a scene to real servers on the loopback address and checks login,
 * server switch, offline notice and encoding. `Start` puts the manager into the scene, and `LogIn`
 * then gives it the port, connects and sends the login, which `Lobby` notes on the server's side.
 * Network results reach the test only while frames run, so waits go through `StepUntil`.
 */
#include <gmock/gmock.h>

#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "game/shell/SerializeAdapter.h"
#include "game/shell/ShellTypes.h"
#include "net/client/components/MessageBox.h"
#include "net/server/NetworkServer.h"
#include "net/server/TcpServer.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Settings.h"
#include "serialization/adapters/SerializeAdapters.h"
#include "support/ServerSandbox.h"
#include "support/TestEngine.h"
#include "support/WaitUntil.h"

namespace Net::Component {
namespace {

using Server::NetPlayer;
using Scene = Server::NetScene<NetPlayer>;

/// Notes the request with which a client logs in.
template <class Base>
class Lobby final : public Base {
 public:
  // Closes while `request` and the override below still exist. In the base's destructor it would
  // be too late, as a request could still come in.
  ~Lobby() override { this->Close(); }

  Guarded<std::string> request;

 private:
  bool OnUnClientRequest(NetPlayer&, const Share::RPCModel& model) override {
    std::string text = model.func;
    // Writes a call as its name and its parameters in brackets, such as `Login <ada>`. The
    // parameters have to be strings.
    for (const Boxed& parameter : model.pars) text += " <" + parameter.As<std::string>() + ">";
    request = text;
    return true;
  }
};

using UdpLobby = Lobby<Server::ServerBase<NetPlayer, Scene>>;

class ClientManagerTest : public testing::Test {
 protected:
  ClientManagerTest() {
    RegisterShellTypes();
    // The instance is shared by the whole process, so an earlier test's address and port would
    // still be in it.
    GlobalData::Instance() = {};
  }

  // Takes the inside of a JSON object and runs no frame, so a test can look at the manager before
  // its first one.
  static Host::Ref<ClientManager> Load(const std::string& components) {
    return Host::Instantiate(*Host::ParseSceneFile("{" + components + "}", "Network")).Get<ClientManager>();
  }

  Host::Ref<ClientManager> Start(const std::string& settings = "") {
    const auto manager = Load(R"("Net.Component.ClientManager": {)" + settings + "}");
    host.Step();
    return manager;
  }

  static void Configure(int port) {
    GlobalData::Instance().Init("[Network]\nIp=127.0.0.1\nPort=" + std::to_string(port));
  }

  bool StepUntil(const std::function<bool()>& condition) {
    // The comma runs a frame before each look at the condition.
    return Testing::WaitUntil([&] { return host.Step(), condition(); });
  }

  /// The configuration arrives after the manager has started, as a downloaded one does.
  template <class Server>
  void LogIn(Server& server, ClientManager& manager) {
    Configure(sandbox.StartOnLoopback(server));
    // Shared with the callback, which may still be called after a failed wait has left this
    // function.
    const auto connected = std::make_shared<bool>(false);
    manager.Connect([connected](bool result) { *connected = result; });
    ASSERT_TRUE(StepUntil([&] { return *connected; }));
    manager.SendRT("Login", "ada");
    // Waits for both ends: the client must know its identity and the server must list the client.
    ASSERT_TRUE(StepUntil([&] { return !ClientManager::Identify().empty() && !server.Clients().empty(); }));
  }

  template <class Server>
  void ExpectToLogInOver(const std::string& protocol) {
    Lobby<Server> server;
    const auto manager = Start(R"("protocol": ")" + protocol + '"');
    // A fatal failure inside `LogIn` only leaves `LogIn`, so callers have to check for it.
    ASSERT_NO_FATAL_FAILURE(LogIn(server, *manager));
    EXPECT_EQ(server.request.load(), "Login <ada>");
    EXPECT_TRUE(ClientManager::IsLocal(server.Clients()[0]->UserID));
    EXPECT_FALSE(ClientManager::IsLocal("somebody else"));
    bool answeredAtOnce = false;
    // With a connection in place the callback runs inside `Connect`. No frame is stepped before
    // the check.
    manager->Connect([&](bool result) { answeredAtOnce = result; });
    EXPECT_TRUE(answeredAtOnce);
  }

  Testing::TestEngine host;
  Testing::ServerSandbox sandbox;
};

TEST_F(ClientManagerTest, LogsInOverUdp) { ExpectToLogInOver<Server::ServerBase<NetPlayer, Scene>>("Gudp"); }
TEST_F(ClientManagerTest, LogsInOverTcp) { ExpectToLogInOver<Server::TcpServer<NetPlayer, Scene>>("Tcp"); }
TEST_F(ClientManagerTest, LogsInOverBoth) { ExpectToLogInOver<Server::NetworkServer<NetPlayer, Scene>>("Network"); }

TEST_F(ClientManagerTest, AFailedConnectionCallsNothing) {
  const auto manager = Start(R"("protocol": "Tcp")");
  // Nothing can be reached at port 0, so the attempt is bound to fail.
  Configure(0);
  manager->Connect([](bool) { ADD_FAILURE(); });
  ASSERT_TRUE(StepUntil([&] { return manager->client()->NetworkState() == Share::NetworkState::ConnectFailed; }));
  // Gives a late callback one more frame in which to show up.
  host.Step();
}

TEST_F(ClientManagerTest, TheFirstManagerOutlivesScenesAndLaterOnesGoWithoutTouchingItsClient) {
  // Before a login the identity is empty, and an empty ID must not count as a match for it.
  EXPECT_FALSE(ClientManager::IsLocal("") || ClientManager::IsLocal(0));
  UdpLobby server;
  const auto first = Start(R"("frameRate": 30, "throwException": true)");
  ASSERT_NO_FATAL_FAILURE(LogIn(server, *first));
  // Held here so that it can still be asked after its manager has been destroyed.
  const auto client = first->client();

  // The next scene brings a manager with default settings. It has to go without applying them,
  // which the 30 frames and the flags below show.
  Host::Scene::Current().Replace(
      Host::ParseSceneFile(R"({"children": [{"Net.Component.ClientManager": {}}]})", "Next"));
  host.Step(3);
  EXPECT_THAT(Host::Scene::Current().FindAll<ClientManager>(), testing::ElementsAre(first));
  EXPECT_TRUE(client->Connected && client->ThrowException && client->LogRpc && client->UseMainThread);
  EXPECT_EQ(Host::Application::Current().targetFrameRate, 30);

  first->Owner().Destroy();
  host.Step();
  EXPECT_FALSE(client->Connected);
}

TEST_F(ClientManagerTest, FollowsAnOrderToSwitchAndLogsInWithWhatIsStored) {
  UdpLobby gateway;
  UdpLobby area;
  // Differs from the "ada" that `LogIn` sends, so the area server's request shows which name the
  // switch uses.
  Host::Settings::Current().SetString("Texte.txt", "grace");
  ASSERT_NO_FATAL_FAILURE(LogIn(gateway, *Start()));
  // The order carries the address and port of the second server, which is started as the argument
  // is evaluated.
  gateway.SendRT(*gateway.Clients()[0], Share::NetCmd::SwitchPort, "", "127.0.0.1", sandbox.StartOnLoopback(area));
  ASSERT_TRUE(StepUntil([&] { return !area.request.load().empty(); }));
  EXPECT_EQ(area.request.load(), "Login <grace> <>");
}

TEST_F(ClientManagerTest, TheOfflineNoticeLeadsToTheFirstSceneWhicheverButtonClosesIt) {
  host.WriteAsset("First.scene", R"({"children": [{"name": "Box", "Net.Component.MessageBox":
      {"tips": "Tips", "info": "Info", "confirm": "Yes", "cancel": "No"},
    "children": [{"name": "Tips", "Text": {}}, {"name": "Info", "Text": {}},
                 {"name": "Yes", "Button": {}}, {"name": "No", "Button": {}}]}]})");
  Host::Application::Current().scenes = {"First.scene"};
  Host::Scene::Current().Load(0);
  UdpLobby server;
  ASSERT_NO_FATAL_FAILURE(LogIn(server, *Start()));

  for (const auto button : {&MessageBox::confirm, &MessageBox::cancel}) {
    // Fetched anew in each round, since the click loads the scene again and replaces the box.
    const auto box = MessageBox::Instance();
    server.SendRT(*server.Clients()[0], "Offline", "logged in elsewhere");
    ASSERT_TRUE(StepUntil([&] { return box->info->text == "logged in elsewhere"; }));
    EXPECT_EQ(box->tips->text, "登录提示");
    host.Step();
    ((*box).*button)->Click();
    // The old box being gone and a new one being there proves that the scene was loaded again, not
    // just that the box was closed.
    EXPECT_TRUE(StepUntil([&] { return !box && MessageBox::Instance(); }));
  }
}

TEST_F(ClientManagerTest, TheAdapterComponentChoosesTheEncodingOfCallsAndLists) {
  const Share::RPCModel call(Share::NetCmd::CallRpc, "Buy", BoxAll(7));
  const Share::OperationList list(5, {Share::Operation(53)});
  // Pairs a `type` with the adapter whose output it must reproduce. `Default` has none and leaves
  // both hooks of the client unset.
  const std::pair<std::string, std::shared_ptr<Share::ISerializeAdapter>> cases[] = {
      {"PB_JSON_FAST", std::make_shared<Adapter::SerializeFastAdapter>()},
      {"Binary", std::make_shared<Adapter::SerializeAdapter>()},
      {"Binary2", std::make_shared<Adapter::SerializeAdapter2>()},
      {"Binary3", std::make_shared<Adapter::SerializeAdapter3>()},
      {"Default", nullptr}};
  for (const auto& [type, adapter] : cases) {
    SCOPED_TRACE(type);
    // The adapter wakes first, and so is the first to ask for the client.
    const auto manager =
        Load(R"("Net.Component.SerializeAdapter": {"type": ")" + type + R"("}, "Net.Component.ClientManager": {})");
    Client::ClientBase& client = *manager->client();
    if (adapter) {
      EXPECT_EQ(client.OnSerializeRPC(call), adapter->OnSerializeRpc(call));
      EXPECT_EQ(client.OnSerializeOPT(list), adapter->OnSerializeOpt(list));
    } else {
      EXPECT_FALSE(client.OnSerializeRPC || client.OnSerializeOPT);
    }
    manager->SetClient(nullptr);  // Closing it would pause for a second.
    // A manager that stayed would be the first one, and the manager of the next round would give
    // way to it.
    manager->Owner().Destroy();
    host.Step();
  }
}

}  // namespace
}  // namespace Net::Component

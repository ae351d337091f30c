/*
 * Drives login and register panels from a real scene against a loopback server, checking what the
 * message box shows and when the lobby loads. Submit fills the shared password field and clicks a
 * panel's button, and RunUntil then pumps client and engine until the answer is visible. Connect
 * has to come before a submission that expects a reply.
 */
#include <gmock/gmock.h>

#include "net/client/UdpClient.h"
#include "net/client/components/AccountPanels.h"
#include "net/client/components/ComponentTypes.h"
#include "net/client/components/MessageBox.h"
#include "net/server/ServerBase.h"
#include "support/ServerSandbox.h"
#include "support/TestEngine.h"
#include "support/WaitUntil.h"

namespace Net::Component {
namespace {

using Server::NetPlayer;

/// Knows one password, and lets nobody past the login, so that every call comes to the same hook.
class Doorman : public Server::ServerBase<NetPlayer, Server::NetScene<NetPlayer>> {
 public:
  // Closed here because, once this body ends, virtual calls no longer reach OnUnClientRequest
  // below.
  ~Doorman() override { Close(); }

 private:
  bool OnUnClientRequest(NetPlayer& client, const Share::RPCModel& model) override {
    if (model.func == "Register") SendRT(client, "RegisterCallback", "welcome " + model.pars[0].As<std::string>());
    if (model.func == "Login") SendRT(client, "LoginCallback", model.pars[1].As<std::string>() == "right", "refused");
    return false;
  }
};

struct AccountPanels : testing::Test, Testing::ServerSandbox {
  AccountPanels() {
    RegisterComponentTypes();
    test.WriteAsset("lobby.scene", R"({"children": [{"name": "Lobby"}]})");
    // A "." path names the object itself, so Box serves as the info text and as both buttons,
    // while "/Name" starts at the scene root.
    test.WriteAsset("login.scene", R"({"children": [
      {"name": "Box", "active": false, "Text": {}, "Button": {},
       "Net.Component.MessageBox": {"tips": "Tips", "info": ".", "confirm": ".", "cancel": "."},
       "children": [{"name": "Tips", "Text": {}}]},
      {"name": "Name", "InputField": {"text": "ann"}},
      {"name": "Secret", "InputField": {}},
      {"name": "Login", "Button": {}, "Net.Component.Login": {"acc": "/Name", "pwd": "/Secret", "logBtn": "."}},
      {"name": "Register", "Button": {}, "Net.Component.Register": {"acc": "/Name", "pwd": "/Secret", "regBtn": "."}}
    ]})");
    Host::Application::Current().scenes = {"login.scene", "lobby.scene"};
    scene.Load(0);
    test.Step(2);
  }

  ~AccountPanels() override {
    if (client) client->Close(false, 0);
  }

  void Submit(const std::string& panel, const std::string& secret) {
    scene.Find("Secret")->Get<Host::InputField>()->text = secret;
    scene.Find(panel)->Get<Host::Button>()->Click();
  }

  bool RunUntil(const std::function<bool()>& condition) {
    // Each poll pumps the client before the engine, so replies can arrive while the test waits.
    return Testing::WaitUntil([&] {
      client->FixedUpdate();
      test.Step();
      return condition();
    });
  }

  void Connect() {
    client->Connect("127.0.0.1", StartOnLoopback(server));
    // Waits until the login panel has registered its callback, since a reply sent earlier would
    // find no handler.
    ASSERT_TRUE(RunUntil([&] { return client->RPCsDic().Find("LoginCallback") != nullptr; }));
  }

  static std::string Shown() { return MessageBox::I()->info->text; }

  Testing::TestEngine test;
  Host::Scene& scene = Host::Scene::Current();
  Doorman server;
  // Declared last so that it is destroyed first, while the server and the engine still exist.
  std::unique_ptr<Client::UdpClient> client = std::make_unique<Client::UdpClient>(/*useMainThread=*/true);
};

TEST_F(AccountPanels, RegisterTheirCallsOnceConnectedAndLogIn) {
  Submit("Login", "");
  EXPECT_EQ(Shown(), "登录错误!");
  Submit("Register", "");
  EXPECT_EQ(Shown(), "注册错误!");
  // Not connected yet: this password passes the empty check, and the final log check proves that
  // the attempt raised no error.
  Submit("Login", "goes nowhere");

  Connect();
  Submit("Register", "right");
  EXPECT_TRUE(RunUntil([] { return Shown() == "welcome ann"; }));
  Submit("Login", "wrong");
  EXPECT_TRUE(RunUntil([] { return Shown() == "refused"; }));
  Submit("Login", "right");
  EXPECT_TRUE(RunUntil([&] { return scene.Find("Lobby") != nullptr; }));
  EXPECT_THAT(test.log.TakeErrors(), testing::IsEmpty());
}

TEST_F(AccountPanels, KeepAClosedClientButNotADestroyedOne) {
  Connect();
  const auto login = scene.FindFirst<Login>();
  client->Close(false, 0);
  EXPECT_EQ(login->Handle(), client.get());
  // Closing kept the handle; only destroying the client makes it read as null.
  client.reset();
  EXPECT_EQ(login->Handle(), nullptr);
}

}  // namespace
}  // namespace Net::Component

/*
 * Sends remote calls from a wire peer to a running server and checks which targets run, in which
 * order, and what is logged when one fails or is missing. Call serialises the request, waits for
 * the peer to sync and then takes the notes that the targets left in a shared journal. Service is
 * registered by hand, Hero's methods are collected at login and HeroServer's when it starts, so
 * the tests cover three ways for a method to become callable.
 */
#include "TestServer.h"
#include "net/protocol/RPCFun.h"
#include "net/server/NetBehaviour.h"
#include "net/wire/CallSiteRpcAdapter.h"
#include "platform/reflect/Registry.h"
#include "serialization/converters/NetConvert.h"

namespace Net::Server {
namespace {

using Share::Rpc;
using testing::ElementsAre;

Journal calls;

struct Hero : NetPlayer {
  static void Describe(Reflect::TypeBuilder<Hero>& type) {
    type.LiveClass("Test.Hero")
        .Method("Shout", &Hero::Shout, Rpc(NetCmd::EntityRpc, 9))
        .Field("level", &Hero::level, Share::VarSync{.id = 1})
        .Field("mood", &Hero::mood, Share::VarSync{.id = 2, .passive = true});
  }
  void Shout(const std::string& word) { calls.Note(playerID.Get() + " shouts " + word); }

  std::atomic<int> level = 3;
  std::atomic<int> mood = 0;
};

struct Service {
  static void Describe(Reflect::TypeBuilder<Service>& type) {
    // Greet and Who share the mask 7, which is what makes the server log a mask conflict when a
    // service is added.
    type.LiveClass("Test.Service")
        .Method("Greet", &Service::Greet, Rpc(NetCmd::CallRpc, 7))
        .Method("Who", &Service::Who, Rpc(NetCmd::SafeCall, 7));
  }
  void Greet(const std::string& word) const {
    if (name == "faulty") throw Error("out of order");
    calls.Note(name + " greets " + word);
  }
  // The caller is not sent: Call passes the number alone, and the server supplies the player,
  // whose UserID is 10000 in these tests.
  void Who(Hero& caller, int number) const { calls.Note(fmt::format("{} {}", caller.UserID, number)); }

  std::string name;
};

using HeroScene = NetScene<Hero>;

struct HeroServer : Stepped<ServerBase<Hero, HeroScene>> {
  HeroServer() { Reflect::Register<HeroServer>("Test"); }
  ~HeroServer() override { Close(); }
  static void Describe(Reflect::TypeBuilder<HeroServer>& type) {
    type.LiveClass("Test.HeroServer").Method("Own", &HeroServer::Own, Rpc());
  }
  void Own() const { calls.Note("own " + Name); }
};

class Calls : public ServerTest<HeroServer> {
 protected:
  /// What the call made the targets note.
  template <class Name, class... Pars>
  std::vector<std::string> Call(std::uint8_t cmd, Name name, Pars... pars) {
    WirePeer& peer = peers.empty() ? Join() : peers.back();
    peer.Send(RecordOf(cmd, Share::NetConvert::Serialize(RPCModel(cmd, name, BoxAll(pars...))), 'D'));
    // Without the sync the notes could be taken before the server has handled the record.
    EXPECT_TRUE(peer.Sync());
    return calls.Take();
  }

  static std::shared_ptr<Service> MakeService(std::string name) {
    return std::make_shared<Service>(Service{std::move(name)});
  }
};

TEST_F(Calls, ReachEveryLivingTargetOfTheNameOrMaskInOrder) {
  auto a = MakeService("a"), b = MakeService("b");
  server.AddRpcHandle(a);
  // Adding the same target again without append does not double it, so the call below notes one
  // line, not two.
  server.AddRpcHandle(a);
  EXPECT_TRUE(log.Has("错误! 请修改Rpc方法Who或Greet的mask值, mask值必须是唯一的!"));
  EXPECT_THAT(Call(NetCmd::CallRpc, "Who", 5), ElementsAre("10000 5"));

  NetBehaviour<Hero, HeroScene>::AddRpcs(b);
  server.AddRpcHandle(a, /*append=*/true);
  EXPECT_THAT(Call(NetCmd::CallRpc, std::uint16_t{7}, "you"),
              ElementsAre("a greets you", "b greets you", "a greets you"));

  // Both registrations of a go at once, leaving b.
  server.RemoveRpc(a);
  EXPECT_THAT(Call(NetCmd::SafeCall, "Greet", "you"), ElementsAre("b greets you"));
  // The server does not keep a target alive: this was the last owner, so the next call finds
  // nothing to run.
  b.reset();
  EXPECT_THAT(Call(NetCmd::CallRpc, "Greet", "you"), ElementsAre());
  EXPECT_THAT(Call(NetCmd::CallRpc, std::uint16_t{8}), ElementsAre());
  EXPECT_TRUE(log.Has("[Warning] 没有找到:的Rpc方法,请使用server(你的服务器类).AddRpcHandle方法注册!"));
  EXPECT_FALSE(log.Has("[Error] 方法:"));
}

TEST_F(Calls, AFailureLogsTheParametersTypesButNotTheirValues) {
  const auto faulty = MakeService("faulty"), sound = MakeService("sound");
  server.AddRpcHandle(faulty);
  server.AddRpcHandle(sound);
  EXPECT_THAT(Call(NetCmd::CallRpc, "Greet", "hunter2"), ElementsAre("sound greets hunter2"));
  EXPECT_TRUE(log.Has("方法:System.Void Greet(System.String) 参数:System.String ,  -> out of order"));
  // Who wants a number and gets a string, so it does not run and notes nothing.
  EXPECT_THAT(Call(NetCmd::CallRpc, "Who", "hunter2"), ElementsAre());
  EXPECT_FALSE(log.Has("hunter2"));
}

TEST_F(Calls, TheServersOwnMethodsAreRegisteredOnceHoweverOftenItStarts) {
  Start();
  server.Close();
  EXPECT_THAT(Call(NetCmd::CallRpc, "Own"), ElementsAre("own Orvex"));
}

TEST_F(Calls, APlayersOwnMethodsAreCollectedAtLoginWithoutTheirMasks) {
  EXPECT_THAT(Call(NetCmd::EntityRpc, "Shout", "hi"), ElementsAre("10000 shouts hi"));
  // The name was found, but login does not file the mask 9; AddRpcHandle does that further down,
  // although it logs a clash of names.
  EXPECT_THAT(Call(NetCmd::EntityRpc, std::uint16_t{9}, "hi"), ElementsAre());
  EXPECT_TRUE(log.Has("没有找到:的Rpc方法,请使用netPlayer.AddRpcHandle方法注册!"));

  const auto hero = server[10000];
  hero->AddRpc(/*append=*/true);
  EXPECT_TRUE(log.Has("添加客户端私有Rpc错误！Rpc方法Shout使用同一函数名"));
  hero->AddRpcHandle(hero);
  EXPECT_TRUE(log.Has("Rpc函数冲突(同名): Shout, 请修改函数名称! Rpc函数名是唯一的..."));
  EXPECT_THAT(Call(NetCmd::EntityRpc, std::uint16_t{9}, "ho"), ElementsAre("10000 shouts ho"));
}

TEST_F(Calls, VariablesTravelBothWaysUnlessPassive) {
  WirePeer& peer = Join();
  server[10000]->mood = 1;
  server[10000]->level = 4;
  // mood changed first, yet the payload awaited carries the 4 of level: a passive variable is not
  // sent by the server.
  EXPECT_EQ(peer.AwaitPayload(NetCmd::VarSync), (Bytes{1, 1, 1, 4}));

  peer.Send(RecordOf(NetCmd::VarSync, {1, 2, 1, 9, 1, 77, 1, 1}));
  ASSERT_TRUE(peer.Sync());
  EXPECT_EQ(server[10000]->mood, 9);
  EXPECT_TRUE(log.Has("未定义同步变量ID=77, 请定义或收集同步变量, 使用Hero.AddRpc(xxx)方法收集!"));

  // A weak pointer, so that the test itself does not keep the player from being freed.
  const std::weak_ptr<Hero> hero = server[10000];
  peer.Send(RecordOf(NetCmd::QuitGame));
  EXPECT_TRUE(WaitUntil([&] { return hero.expired(); }));
}

TEST_F(Calls, AnAdapterReplacesTheRegistryAndAClientsIsRefused) {
  EXPECT_THAT([&] { server.AddAdapter(std::make_shared<Adapter::CallSiteRpcAdapter<>>()); },
              testing::ThrowsMessage<Error>(testing::HasSubstr("无法识别的适配器!")));
  server.AddAdapter(std::make_shared<Adapter::CallSiteRpcAdapter<Hero>>());
  const auto service = MakeService("s");
  server.AddRpcHandle(service);
  Start();
  server.Close();
  EXPECT_THAT(Call(NetCmd::CallRpc, "Who", 5), ElementsAre("10000 5"));
  EXPECT_THAT(Call(NetCmd::CallRpc, "Own"), ElementsAre("own Orvex"));
  // The calls above were answered through the adapter, so the server's own table stays empty.
  EXPECT_THAT(server.Rpcs.Names(), testing::IsEmpty());
}

}  // namespace
}  // namespace Net::Server

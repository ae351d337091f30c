/*
 * Feeds packed calls and variable changes to a client and checks which methods run, when, and what
 * is logged. Target methods append to a trace that a test reads and empties. A call marked
 * `ThreadRpc` runs inside `Receive` and others wait for `Tick`, so the place where the trace is
 * read matters. The later tests replace the adapters that dispatch calls, and the last ones sync
 * the fields of an object in both directions.
 */
#include "net/client/ClientRig.h"
#include "net/client/ListenerAdapter.h"
#include "net/protocol/RPCFun.h"
#include "net/wire/CallSiteRpcAdapter.h"
#include "platform/reflect/Registry.h"
#include "support/Hex.h"

namespace Net::Client {
namespace {

using Share::Rpc;
using Share::VarSync;
using Testing::Hex;
using Testing::ToHex;

constexpr std::uint16_t kGreetMask = 5;

struct Lobby {
  // Copies of a lobby share this string, and the fixture holds it too, so it can still be read
  // after the lobby has gone.
  std::shared_ptr<std::string> trace = std::make_shared<std::string>();
  bool destroyed = false;

  [[nodiscard]] bool IsDestroyed() const { return destroyed; }

  static void Describe(Reflect::TypeBuilder<Lobby>& type) {
    // "Greet" and "Fail" carry the same mask to provoke the clash, and "Unmarked" has no mark, so
    // it must not be callable.
    type.LiveClass("Test.Lobby")
        .Method(
            "Greet", [](Lobby& self, std::int64_t n) { *self.trace += fmt::format("greet{} ", n); }, Rpc(0, kGreetMask))
        .Method(
            "Urgent", [](Lobby& self) { *self.trace += "urgent "; }, Rpc(NetCmd::ThreadRpc))
        .Method(
            "Fail", [](Lobby&, int) -> int { throw Error("no"); }, Rpc(0, kGreetMask))
        .Method("Unmarked", [](Lobby& self) { *self.trace += "unmarked "; });
  }
};

class Calls : public Bench {
 protected:
  std::string Trace() { return std::exchange(*trace, ""); }
  // Returns what ran during `Receive` as well as during the tick.
  std::string AfterTick(const Bytes& body) {
    client.Receive(body);
    Tick();
    return Trace();
  }

  std::shared_ptr<Lobby> lobby = std::make_shared<Lobby>();
  std::shared_ptr<std::string> trace = lobby->trace;
  const Bytes greet = CallOf("Greet", {std::int64_t{1}});
};

TEST_F(Calls, RunByNameOrMaskOnTheirOwnThreadAndOutliveAFailure) {
  client.AddRpcHandle(lobby);
  // Registering the same object again changes nothing: the clash is logged once and a call runs
  // once.
  client.AddRpcHandle(lobby);
  client.LogRpc = true;
  EXPECT_EQ(log.Count("[Error] 错误! 请修改Rpc方法Fail或Greet的mask值, mask值必须是唯一的!"), 1);

  client.Receive(Pack(greet, CallOf("Fail", {7}), CallOf({NetCmd::SceneRT, kGreetMask, {2}}), CallOf("Urgent"),
                      CallOf({NetCmd::CallRpc, std::uint16_t{6}, {3}}), CallOf("Unmarked"), CallOf("Unknown")));
  // "Urgent" was packed fourth but overtakes the others, which wait for the tick.
  EXPECT_EQ(Trace(), "urgent ");
  Tick();
  // Mask 5 stays with "Greet", which claimed it first, and the int 2 is converted to the 64-bit
  // parameter. "Fail" is reached by name, and its exception does not stop the call after it.
  EXPECT_EQ(Trace(), "greet1 greet2 ");
  EXPECT_TRUE(log.Has("[Error] BUG:System.Int32 Fail(System.Int32) -> Target:Test.Lobby -> Pars:7 ,  -> no"));
  EXPECT_EQ(log.Count("[Log] RPC:System.Void Greet(System.Int64)"), 2);

  // With `append` the object is registered a second time, so one call runs its method twice.
  client.AddRpcHandle(lobby, /*append=*/true);
  EXPECT_EQ(AfterTick(greet), "greet1 greet1 ");
}

TEST_F(Calls, AreRemovedByObjectNameOrMethod) {
  const auto other = std::make_shared<Lobby>(*lobby);
  const Bytes both = Pack(CallOf("Urgent"), greet);
  client.AddRpcHandle(lobby);
  client.AddRpcHandle(other);

  client.RemoveRpc("Urgent");
  EXPECT_EQ(AfterTick(both), "greet1 greet1 ");
  // Two objects with three marked methods make six, so removing "Urgent" ends its calls but does
  // not yet shorten the list.
  EXPECT_EQ(client.RPCs().size(), 6u);
  client.RemoveRpc(other);
  EXPECT_EQ(AfterTick(both), "greet1 ");
  EXPECT_EQ(client.RPCs().size(), 2u);
  client.RemoveRpc(Reflect::TypeOf<Lobby>().FindMethod("Greet"));
  EXPECT_EQ(AfterTick(both), "");
}

TEST_F(Calls, NeverReachATargetThatHasGone) {
  const auto destroyed = std::make_shared<Lobby>(*lobby);
  auto unshared = std::make_unique<Lobby>(*lobby);
  for (const Boxed& target : BoxAll(lobby, destroyed, unshared.get())) client.AddRpcHandle(target);
  // The call is queued while the targets live and comes due only after they have gone.
  client.Receive(greet);

  // The client holds a plain pointer here and cannot notice the deletion, so the removal must come
  // first.
  client.RemoveRpc(unshared.get());
  unshared.reset();
  lobby.reset();
  destroyed->destroyed = true;
  EXPECT_EQ(AfterTick(CallOf("Urgent")), "");
  client.CheckRpcUpdate();
  EXPECT_THAT(client.RPCs(), IsEmpty());
}

TEST_F(Calls, AScriptRegistersAndSendsThroughTheTypeRegistry) {
  RegisterClientTypes();
  const auto echo = [this](const Boxed&, std::span<const Boxed> pars) {
    *trace += pars[0].ToString() + " ";
    // A call that arrives while another is running is queued, so the handler does not go round
    // within one tick.
    client.Receive(CallOf("Scripted", {"next"}));
    return Boxed();
  };
  const Boxed instance = Reflect::FindType("Net.Client.ClientBase")->FindMember("Instance")->Get({});
  const auto function = std::make_shared<const Reflect::Method>("Scripted", Reflect::Signature{.takesAnything = true},
                                                                /*isStatic=*/true, echo, Reflect::Marks::Of(Rpc(0, 9)));
  instance.GetType()->FindMethod("AddRpc")->Invoke(instance, BoxAll(Share::RPCMethod({}, function)));
  // A static method has no target, and the clean-up must not mistake it for one whose target has
  // gone.
  client.CheckRpcUpdate();

  EXPECT_EQ(AfterTick(CallOf({NetCmd::CallRpc, std::uint16_t{9}, {"first"}})), "first ")
      << "the next waits for its tick";
  Tick();
  EXPECT_EQ(Trace(), "next ");

  instance.GetType()->FindMethod("SendRT")->Invoke(instance, BoxAll("Login", Boxed(BoxAll("name", 1))));
  // The nested array is spread out: "name" and 1 travel as two parameters.
  EXPECT_EQ(client.TakeReliable().at(0).pars.size(), 2u);
}

TEST_F(Calls, OneReplyEndsEveryWaitAndIsKeptFromTheRegisteredMethod) {
  client.AddRpcHandle(lobby);
  const auto note = [this](std::int64_t n) { *trace += fmt::format("reply{} ", n); };
  client.Send("Ask", "Greet", note, {});
  client.SendRT("Ask", "Greet", note, {1, 2});
  client.SendRT(std::uint16_t{8}, kGreetMask, note, {});
  client.SendRT(std::uint16_t{8}, std::uint16_t{77}, note, {});
  EXPECT_TRUE(log.Has("[Error] 回调方法没有定义! 请在回调方法添加[Rpc(mask = 77)]"));
  // The request that waits for the undefined mask 77 is not sent, which leaves two of the three
  // made with `SendRT`.
  EXPECT_EQ(client.TakeReliable().size(), 2u);

  // Waits by name and by mask are for the same method, so one reply ends all three and the
  // registered "Greet" does not run until the next call.
  EXPECT_EQ(AfterTick(greet), "reply1 reply1 reply1 ");
  EXPECT_EQ(AfterTick(greet), "greet1 ");
}

TEST_F(Calls, AWaitTimesOutEvenAfterACloseAndStillTakesTheLateReply) {
  client.AddRpcHandle(lobby);
  const auto reply = [this](std::int64_t) { *trace += "reply "; };
  client.SendRT("Ask", "Greet", reply, 20, [this] { *trace += "late "; }, {});
  client.Close(false, 0);
  client.SendRT("Ask", "Other", reply, 0, [this] { *trace += "unsent "; }, {});
  ASSERT_TRUE(Until(client, [&] { return !trace->empty(); }));
  // The wait is over, but it still takes this reply: neither its callback nor "Greet" runs. The
  // request made after the close adds nothing either.
  EXPECT_EQ(AfterTick(greet), "late ");
  EXPECT_EQ(AfterTick(greet), "greet1 ");
}

TEST_F(Calls, CallCatchesAReplyThatComesAtOnceAndOtherwiseGivesAnEmptyModel) {
  struct Answering : BenchClient {
    using BenchClient::SendRT;
    // Answers from inside the send, so `Call` must already be waiting before it sends.
    void SendRT(std::uint8_t, const std::string&, Parameters pars) override { Receive(CallOf("Answer", pars)); }
  } answering;
  EXPECT_EQ(answering.Call("Ask", "Answer", {42}).get().pars.at(0).Get<int>(), 42);
  // Nobody answers, and after the timeout the future yields a model without a name instead of an
  // exception.
  EXPECT_EQ(client.Call("Ask", "Answer", 10, {42}).get().func, "");
}

TEST_F(Calls, TheCallSiteAdapterTakesExactTypesAndOneMethodToAName) {
  client.AddAdapter(std::make_shared<Adapter::CallSiteRpcAdapter<>>());
  client.AddRpcHandle(lobby);
  EXPECT_THAT([&] { client.AddRpcHandle(std::make_shared<Lobby>()); },
              testing::ThrowsMessage<ArgumentError>(testing::HasSubstr("已经有Greet键存在!, 添加失败!")));

  // Surplus parameters are ignored here.
  client.Receive(Pack(CallOf("Urgent", {1}), CallOf({NetCmd::CallRpc, kGreetMask, {std::int64_t{2}, "extra"}})));
  EXPECT_EQ(Trace(), "") << "the command does not choose the thread";
  Tick();
  EXPECT_EQ(Trace(), "urgent greet2 ");
  // Unlike the default handling, this adapter does not convert an int to the 64-bit parameter, and
  // the exception leaves the tick.
  EXPECT_THROW(AfterTick(CallOf("Greet", {1})), InvalidCastError);
  EXPECT_THROW(AfterTick(CallOf("Greet")), IndexOutOfRangeError);

  client.Receive(greet);
  client.RemoveRpc(lobby);
  EXPECT_EQ(AfterTick(greet), "");
}

TEST_F(Calls, AdaptersAreInstalledByTheirKind) {
  // Fills two roles at once, so a single `AddAdapter` has to install it for both.
  struct Both : Share::ISerializeAdapter, Adapter::CallSiteRpcAdapter<> {
    Bytes OnSerializeRpc(const RPCModel&) override { return {7}; }
    Share::FuncData OnDeserializeRpc(ByteView) override { return {"Urgent", {}}; }
    Bytes OnSerializeOpt(const Share::OperationList&) override { return {}; }
    Share::OperationList OnDeserializeOpt(ByteView) override { return {}; }
  };
  client.AddRpcHandle(lobby);
  client.AddAdapter(std::make_shared<Both>());
  client.Close(false, 0);
  client.Connect();
  // The record has no body, so the name "Urgent" can only come from `OnDeserializeRpc`, which is
  // still in use after the reconnect.
  EXPECT_EQ(AfterTick(RecordOf(1, {}, 'D')), "urgent ");

  const auto listener = std::make_shared<Adapter::ListenerAdapter>();
  EXPECT_THROW(client.AddAdapter(std::make_shared<Adapter::CallSiteRpcAdapter<Lobby>>()), ArgumentError);
  EXPECT_THROW(client.AddAdapter(Share::AdapterType::RPC, listener), InvalidCastError);
  EXPECT_THROW(client.AddAdapter(Share::AdapterType::Serialize, nullptr), ArgumentNullError);

  client.AddAdapter(listener);
  AfterTick(RecordOf(NetCmd::BlockConnection));
  client.RemoveNetworkHandle(listener);
  AfterTick(RecordOf(NetCmd::BlockConnection));
  // Two records arrive but only the first finds the listener installed. The count of one below
  // shows that the client has let go of it.
  EXPECT_EQ(log.Count("[Error] 服务器爆满了!"), 1);
  EXPECT_EQ(listener.use_count(), 1);
}

// Three members are unsuitable: "again" repeats the ID of "hp", "record" has an unsupported type
// and "Age" has no setter. "coins" is passive, so it is received but not sent.
struct Hero {
  std::atomic<int> hp = 1;
  Guarded<std::string> name;
  std::atomic<State> mood = State::None;
  std::atomic<int> coins = 0;
  Share::Operation record;
  std::atomic<bool> unreadable = false;

  static void Describe(Reflect::TypeBuilder<Hero>& type) {
    const auto read = [](const Hero& self) { return self.unreadable ? throw Error("unreadable") : 0; };
    type.LiveClass("Test.Hero")
        .Field("hp", &Hero::hp, VarSync{1})
        .Property(
            "Luck", read, [](Hero&, int) {}, VarSync{2})
        .Field("name", &Hero::name, VarSync{3})
        .Field("mood", &Hero::mood, VarSync{4})
        .Field("coins", &Hero::coins, VarSync{5, /*passive=*/true})
        .Field("again", &Hero::coins, VarSync{1})
        .Field("record", &Hero::record, VarSync{6})
        .Property("Age", read, nullptr, VarSync{7});
  }
};

using Variables = Bench;

TEST_F(Variables, UnsuitableMembersAreLoggedAndTheOthersSyncBothWays) {
  const auto hero = std::make_shared<Hero>();
  client.AddRpcHandle(hero);
  EXPECT_TRUE(log.Has("[Error] 错误! 变量同步唯一id冲突, Hero类的hp字段和Hero类的again字段id冲突!"));
  EXPECT_TRUE(log.Has("[Error] 错误! 尚未支持同步字段,属性的Net.Share.Operation类型! 错误定义:Hero类的record字段"));
  EXPECT_TRUE(log.Has("[Error] 错误! Hero类的Age属性不能完全读写!"));
  // The values at registration are the starting point, so nothing counts as changed yet.
  EXPECT_THAT(client.varSyncInfos.TakeChanges(), IsEmpty());

  hero->hp = 2;
  hero->unreadable = true;
  hero->mood = State::Reconnect;
  hero->coins = 9;
  // In each group of four bytes the second is the ID and the last the value: hp is 2 and mood is
  // 8. "coins" is left out as passive, and "Luck", whose getter throws, is logged without holding
  // up the others.
  EXPECT_EQ(ToHex(client.varSyncInfos.TakeChanges()), "01 01 01 02 01 04 01 08");
  EXPECT_TRUE(log.Has("[Error] unreadable"));
  hero->unreadable = false;

  // Sets mood to 3 and coins to 7, then names the unknown ID 0x63, which is 99. Reading ends
  // there, so the 9 for hp behind it is not applied.
  client.Receive(RecordOf(29, Hex("01 04 01 03  01 05 01 07  01 63 00  01 01 01 09")));
  EXPECT_EQ(hero->mood, State::TryToConnect);
  EXPECT_EQ(hero->coins, 7);
  EXPECT_EQ(hero->hp, 2);
  EXPECT_TRUE(log.Has("[Warning] 未定义同步变量ID=99, "));
  EXPECT_EQ(ToHex(client.varSyncInfos.TakeChanges()), "01 04 01 03") << "what was received is echoed once";

  hero->name = std::string(100'000, 'x');
  const Bytes change = client.varSyncInfos.TakeChanges();
  // Emptied so that the long text can only come back from the received change.
  hero->name = "";
  client.Receive(RecordOf(29, change));
  EXPECT_EQ(hero->name.Get().size(), 100'000u);
}

TEST_F(Variables, OfAnObjectThatHasGoneAreLeftAloneAndGiveUpTheirIds) {
  client.AddRpcHandle(std::make_shared<Hero>());
  auto unshared = std::make_unique<Hero>();
  // The first hero is already gone, so this one can take over its IDs, and the change to ID 1
  // reaches it.
  client.AddRpcHandle(unshared.get());
  client.Receive(RecordOf(29, Hex("01 01 01 05")));
  EXPECT_EQ(unshared->hp, 5);

  client.RemoveRpc(unshared.get());
  unshared.reset();
  EXPECT_THAT(client.varSyncInfos.TakeChanges(), IsEmpty());
}

}  // namespace
}  // namespace Net::Client

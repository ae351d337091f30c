/*
 * Tests how scenes tick, relay operations and move players, and how timed actions run. A scene
 * ticks when the test calls Tick, so frame numbers and update counts are exact. Walker and Room
 * report their callbacks to the shared journal `hooks`, while tests over the wire read relayed
 * lists from a peer. The timed actions are driven directly, without a server.
 */
#include "TestServer.h"
#include "platform/codec/Protobuf.h"

namespace Net::Server {
namespace {

using Share::Operation;
using Share::OperationList;
using testing::ElementsAre;

// Shared by the players and scenes, some of which the server creates itself. It outlives a single
// test, so a test empties it before comparing notes.
Journal hooks;

struct Walker : NetPlayer {
  void OnEnter() override { hooks.Note("player enters " + sceneID.Get()); }
  void OnExit() override { hooks.Note("player exits " + sceneID.Get()); }
  void OnRemove() override { hooks.Note("player loses " + sceneID.Get()); }
  void OnUpdate() override { ++updates; }
  // Returning true keeps the list from the scene, so its operations are not relayed.
  bool OnOperationSync(const OperationList& list) override { return list.frame == kKeptByThePlayer; }

  static constexpr std::uint16_t kKeptByThePlayer = 9;
  int updates = 0;
};

struct Room : NetScene<Walker> {
  using NetScene::NetScene;
  void OnEnter(Walker&) override { hooks.Note(Name + " is entered"); }
  void OnExit(Walker&) override { hooks.Note(Name + " is left"); }
  void OnRemove() override { hooks.Note(Name + " is removed"); }
  void OnRecovery(std::span<const Operation> relayed) override { recovered += relayed.size(); }

  std::size_t recovered = 0;
};

class Scenes : public ServerTest<Stepped<ServerBase<Walker, Room>>> {
 protected:
  static OperationList NextList(WirePeer& peer) {
    return Codec::Protobuf::Decode<OperationList>(peer.AwaitPayload(NetCmd::OperationSync));
  }

  const std::shared_ptr<Walker> walker = std::make_shared<Walker>();
};

TEST_F(Scenes, ATickRelaysWhatIsPendingInListsOfOneFrameNumber) {
  WirePeer& peer = Join();
  const auto room = server.CreateScene("room");
  room->SendOperationReliable = false;
  server.Tick();
  EXPECT_EQ(room->frame, 0);

  server.JoinScene(*PlayerOf(peer), "room");
  // The tick before found no player in the room and left the frame at 0. This one counts 1 and
  // sends no list, the next counts 2 and cuts 1200 operations into 500, 500 and 200.
  server.Tick();
  room->AddOperations(std::vector<Operation>(1200, Operation(1)));
  server.Tick();
  for (const std::size_t size : {500, 500, 200}) {
    const OperationList list = NextList(peer);
    EXPECT_EQ(list.frame, 2);
    EXPECT_EQ(list.Entries().size(), size);
  }
  EXPECT_EQ(room->OperationLists().size(), 3U);
  EXPECT_EQ(room->OperationLists(2).at(0).Entries().size(), 200U);
  EXPECT_EQ(room->recovered, 1200U);
  EXPECT_EQ(PlayerOf(peer)->updates, 2);

  // List numbers have 16 bits, and the frame moves on before the list is sent, so 65535 is
  // followed by 0.
  room->frame = 65535;
  room->AddOperation(Operation(1, Bytes(60000)));
  server.Tick();
  EXPECT_EQ(NextList(peer).frame, 0);
}

TEST_F(Scenes, OnlyANamedSceneGetsTheListsThatThePlayerLetsThrough) {
  WirePeer& peer = Join();
  const auto send = [&](std::uint16_t frame, std::uint8_t cmd) {
    peer.Send(RecordOf(NetCmd::OperationSync, Codec::Protobuf::Encode(OperationList(frame, {Operation(cmd)}))));
    ASSERT_TRUE(peer.Sync());
  };
  // The player is not yet in a named scene, so this operation is lost. The sync inside `send`
  // makes sure that the server has read it before the room is created.
  send(0, 1);
  server.CreateScene(*PlayerOf(peer), "room");
  send(Walker::kKeptByThePlayer, 2);
  send(0, 3);
  server.Tick();
  EXPECT_THAT(NextList(peer).Entries(), ElementsAre(testing::Field(&Operation::Cmd, 3)));
}

TEST_F(Scenes, APlayerCannotPileUpOperationsWithoutEnd) {
  WirePeer& peer = Join();
  const auto room = server.CreateScene(*PlayerOf(peer), "room");
  room->AddOperations(std::vector<Operation>(65530));
  // 65530 and 4 make 65534. The second 4 would pass 65535 and is refused as a whole, the next 1
  // still fits, and the last does not.
  for (const std::size_t count : {4, 4, 1, 1}) {
    peer.Send(
        RecordOf(NetCmd::OperationSync, Codec::Protobuf::Encode(OperationList(0, std::vector<Operation>(count)))));
  }
  ASSERT_TRUE(peer.Sync());
  server.Tick();
  EXPECT_EQ(room->recovered, 65535U);
}

TEST_F(Scenes, AFailingSceneDoesNotCostTheOthersTheirTick) {
  // Made directly rather than by CreateScene, so it has no serializer and its tick fails once
  // there is an operation to send. The constructor also puts the walker into it.
  const auto unlisted = std::make_shared<Room>(*walker, 2);
  unlisted->AddOperation(Operation(1));
  server.Scenes.TryAdd("no serializer", unlisted);
  server.CreateScene("sound")->Event.AddEvent(0, [&] { journal.Note("ticked"); });
  server.Tick();
  EXPECT_EQ(log.Count("[Error] 场景更新异常:"), 1);
  EXPECT_THAT(journal.Take(), ElementsAre("ticked"));
  EXPECT_EQ(walker->Scene(), unlisted);
}

TEST_F(Scenes, MovesRunTheHooksInOrderAndBadNamesChangeNothing) {
  const auto noteLeft = [](Room& left) { hooks.Note("told of " + left.Name); };
  server.CreateScene(*walker, "a");
  server.CreateScene("b");
  (void)hooks.Take();
  EXPECT_EQ(server.CreateScene(*walker, "b"), nullptr);
  EXPECT_EQ(server.CreateScene(""), nullptr);
  EXPECT_EQ(server.SwitchScene(*walker, "missing"), nullptr);
  EXPECT_FALSE(server.RemoveScene("missing"));

  EXPECT_EQ(server.SwitchScene(*walker, "b", noteLeft), server["b"]);
  EXPECT_THAT(hooks.Take(), ElementsAre("a is left", "player exits a", "told of a", "b is entered", "player enters b"));

  // OnRemove runs while sceneID still names the scene. Afterwards it is empty, as no main scene
  // takes the walker in.
  EXPECT_TRUE(server.RemoveScene("b", /*addToMainScene=*/false, noteLeft));
  EXPECT_THAT(hooks.Take(), ElementsAre("told of b", "player loses b", "b is removed"));
  EXPECT_EQ(walker->sceneID.Get(), "");
  EXPECT_FALSE(server.RemoveScenePlayer(*walker));

  server.EnterScene(*walker, "a");
  server.RemoveScene("a");
  EXPECT_EQ(walker->Scene(), server.MainSceness().at(0));
}

TEST_F(Scenes, TheHundredAndFirstPlayerOpensASecondMainScene) {
  for (int i = 0; i < 101; ++i) server.GetMainScens()->AddPlayer(*std::make_shared<Walker>());
  EXPECT_EQ(server.MainSceness().at(0)->ToString(), "MainScene0:100/100");
  EXPECT_EQ(server.MainSceness().at(1)->ToString(), "MainScene1:1/100");
  server.MainSceness().at(0)->RemoveAll();
  EXPECT_EQ(server.GetMainScens()->Name, "MainScene0");
}

class TimedActions : public testing::Test {
 protected:
  /// The numbers of the updates, counted from 1, in which an action called `Ran`.
  std::vector<int> RunsIn(int updates) {
    for (update_ = 1; update_ <= updates; ++update_) events.UpdateEvent();
    return std::exchange(runs_, {});
  }
  std::size_t Ran() { return runs_.push_back(update_), runs_.size(); }

  Share::ActionEvent events;

 private:
  int update_ = 0;
  std::vector<int> runs_;
};

TEST_F(TimedActions, RunWhenTheClockHasPassedTheirDelay) {
  EXPECT_EQ(events.AddEvent(1, [&] { Ran(); }), 1);
  EXPECT_EQ(events.AddEvent(
                5, [&](const Boxed& obj) { obj == Boxed(7) ? Ran() : 0; }, 7),
            2);
  EXPECT_EQ(events.AddEvent(0, [&] { return Ran() < 3; }), 3);
  // Twenty updates make a delay of 1 and a hundred a delay of 5, so an update is worth 0.05 here.
  // The third action repeats while it returns true, which ends with its third run.
  EXPECT_THAT(RunsIn(200), ElementsAre(1, 2, 3, 20, 100));

  events._DeltaTime = 0.25F;
  events.AddEvent(
      0.6F, 3, [&](const Boxed&) { Ran(); }, nullptr);
  // The next delay counts from the run itself: 0.6 is passed at 0.75, then 1.35 at 1.5 and 2.1 at
  // 2.25, which are updates 3, 6 and 9. Multiples of 0.6 would give 3, 5 and 8.
  EXPECT_THAT(RunsIn(20), ElementsAre(3, 6, 9));
  EXPECT_EQ(events.Count(), 0);
}

TEST_F(TimedActions, SurviveRemovalFromInsideAndAFailure) {
  events.AddEvent(0, [&] {
    for (const int id : {1, 2, 99}) events.RemoveEvent(id);
  });
  events.AddEvent(0, [] { FAIL(); });
  events.AddEvent(0, [isFirstRun = true]() mutable {
    if (std::exchange(isFirstRun, false)) throw Error("once");
  });
  events.AddEvent(0, [&] { Ran(); });
  // The throw ends this update before the last action, whose run would have been noted as 0. It
  // runs in the next update instead.
  EXPECT_THROW(events.UpdateEvent(), Error);
  EXPECT_THAT(RunsIn(3), ElementsAre(1));
}

}  // namespace
}  // namespace Net::Server

/*
 * Checks the records that carry operations, remote calls and synchronized members. `Lobby` is the
 * target the reflection tests share: it describes a method and a field with their marks, and the
 * tests look both up by name through the registry. The call and sync handles are given a shared
 * pointer which the test later resets, to see what they do once the target is gone. The other
 * tests pin down bit layouts, limits and exact texts.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "net/protocol/Constituency.h"
#include "net/protocol/Models.h"
#include "net/protocol/NetCmd.h"
#include "net/protocol/Operation.h"
#include "net/protocol/RPCFun.h"
#include "net/protocol/RPCMethod.h"
#include "net/protocol/RPCModel.h"
#include "net/protocol/Reliable.h"
#include "net/protocol/VarSync.h"

namespace Net::Share {
namespace {

struct Lobby {
  std::string greeted;
  // Although atomic, it is read and written through reflection as a plain int: `GetValue` equals
  // `Boxed(3)`.
  std::atomic<int> seats = 3;

  void Greet(const std::string& name) {
    // Gives the invocation tests an error raised by the target itself, which has to reach the
    // caller with its type intact.
    if (name.empty()) throw IoError("nobody there");
    greeted = name;
  }

  static void Describe(Reflect::TypeBuilder<Lobby>& type) {
    type.LiveClass("Test.Lobby")
        .Method("Greet", &Lobby::Greet, Rpc(NetCmd::SafeCall, 7))
        .Field("seats", &Lobby::seats, VarSync{.id = 1});
  }
};

// Flash is bit 1, skip 2 and play 4. Play alone gives 4, setting the other two gives 7, and
// clearing flash leaves 6.
TEST(Operation, KeepsItsButtonsInTheLowThreeBits) {
  Operation operation;
  operation.SetIsPlay(true);
  EXPECT_EQ(operation.BtnOperates, 4);
  operation.SetIsFlash(true);
  operation.SetIsSkip(true);
  operation.SetIsFlash(false);
  EXPECT_EQ(operation.BtnOperates, 6);
  operation.BtnOperates = 2;
  EXPECT_TRUE(!operation.GetIsFlash() && operation.GetIsSkip() && !operation.GetIsPlay());
}

TEST(Operation, IsStampedUnlessAComputerPlayerSentIt) {
  // A PID below 100 is overwritten, so 99 becomes 7. From 100 upwards the operation keeps the one
  // it has.
  for (const auto& [before, after] : {std::pair(0, 7), {99, 7}, {100, 100}, {255, 255}}) {
    Operation operation(56, static_cast<std::uint8_t>(before));
    operation.SetPID(7);
    EXPECT_EQ(operation.ToString(), "56:" + std::to_string(after));
  }
}

TEST(Operation, MovesOnTheGroundPlane) {
  Operation operation;
  // The height is dropped: (1, 5, -2) is stored as (1, -2) and comes back as (1, 0, -2).
  operation.SetMoveDir({1, 5, -2});
  EXPECT_TRUE(operation.MovingDir.Equals({1, -2}) && operation.GetMoveDir().Equals({1, 0, -2}));
  EXPECT_EQ(OperationList(9).ToString(), "frame:9 - opers:");
  EXPECT_EQ(OperationList(9, {operation}).ToString(), "frame:9 - opers:Net.Share.Operation[]");
}

TEST(RPCModel, ViewsOneRecordOfAPacket) {
  auto packet = std::make_shared<Bytes>(1300);
  (*packet)[7] = 42;
  // The view covers bytes 6 to 8 of the shared packet, so the 42 at byte 7 appears in the middle.
  RPCModel model(NetCmd::OperationSync, false, packet, 6, 3);
  EXPECT_EQ(model.Buffer(), (Bytes{0, 42, 0}));
  // The text gives the size of the whole packet, 1300, not the 3 bytes in view.
  EXPECT_EQ(model.ToString(), "指令:OperationSync 内核:False 方法: 数据:1300");
  // 1298 plus the count of 3 ends at 1301, one byte beyond the packet.
  model.index = 1298;
  EXPECT_THROW((void)model.Payload(), ArgumentOutOfRangeError);
  // Replaces the view altogether; the index of 1298 no longer matters to what `Buffer` returns.
  model.SetBuffer({1, 2});
  EXPECT_EQ(model.Buffer(), (Bytes{1, 2}));
}

TEST(RPCModel, IsACallWhenItHasANameOrAMask) {
  const RPCModel named(Component::Command::Settlement, "Login", {}, true, true);
  const RPCModel masked(NetCmd::UpdateArea, 7, BoxAll(1));
  EXPECT_EQ(named.ToString(), "指令: 内核:True 方法:Login 数据:0");
  EXPECT_EQ(masked.ToString(), "指令:UpdateArea 内核:True 方法: 数据:0");
  EXPECT_TRUE(masked.serialize && masked.methodMask == 7);
  EXPECT_FALSE(RPCModel(NetCmd::OtherCmd, Bytes(4)).kernel);
  EXPECT_THROW((void)FuncData("Login", masked.pars)[1], IndexOutOfRangeError);
}

TEST(RPCMethod, InvokesAMarkedMethodWithoutOwningItsTarget) {
  auto lobby = std::make_shared<Lobby>();
  const MethodHandle greet = Reflect::TypeOf<Lobby>().FindMethod("Greet");
  ASSERT_EQ(greet->GetMarks().Find<RPCFun>()->mask, 7);
  const RPCMethod method(lobby, greet);
  method.Invoke(BoxAll("Ada"));
  EXPECT_EQ(lobby->greeted, "Ada");
  EXPECT_THROW(RevdBuffer(lobby, greet, BoxAll("")).Invoke(), IoError);
  EXPECT_EQ(RevdBuffer(lobby, greet, {}).ToString(), "Test.Lobby->System.Void Greet(System.String)");
  // With no method set, invoking does nothing and raises nothing.
  RevdBuffer().Invoke();

  lobby.reset();
  EXPECT_TRUE(method.IsOrphaned());
  EXPECT_THROW(method.Invoke(BoxAll("Ada")), NullReferenceError);
}

TEST(RPCMethod, WrapsACallback) {
  int sum = 0;
  RPCMethod method("Tick", [&] { ++sum; });
  method.Invoke();
  // Replaces the first callback instead of joining it: 1 + 10 gives 11, where running both again
  // would give 12.
  method.AddMethodEvent("Add", std::function<void(int)>([&](int amount) { sum += amount; }));
  method.Invoke(BoxAll(10));
  EXPECT_EQ(sum, 11);
  EXPECT_EQ(method.method->Name(), "Add");
  EXPECT_FALSE(method.IsOrphaned());
}

TEST(VarSyncInfo, ReachesTheMemberWhileItsTargetLives) {
  auto lobby = std::make_shared<Lobby>();
  VarSyncFieldInfo info;
  info.target = Boxed(lobby);
  info.fieldInfo = Reflect::TypeOf<Lobby>().FindMember("seats");
  EXPECT_EQ(info.GetValue(), Boxed(3));
  info.SetValue(4);
  EXPECT_EQ(lobby->seats, 4);
  lobby.reset();
  // Once the target is gone a write is dropped silently and a read gives an empty value, unlike
  // `RPCMethod`, which throws.
  info.SetValue(5);
  EXPECT_FALSE(info.GetValue());
}

TEST(FrameList, CountsEachChunkOfTheFrameOnce) {
  FrameList frame(3);
  // The frame has three chunks, numbered 0 to 2. The repeated 2 and the out-of-range 3 are both
  // refused and leave the count at 2.
  for (const auto& [index, isNew] : {std::pair(2, true), {0, true}, {2, false}, {3, false}}) {
    EXPECT_EQ(frame.Add(static_cast<std::uint16_t>(index)), isNew) << index;
  }
  EXPECT_EQ(frame.Count(), 2);
  EXPECT_FALSE(frame.ContainsKey(1));
}

TEST(Constituency, NamesItsLoad) {
  // The limits belong to the lower level: 500 and 1000 still count as the quieter status.
  for (const auto& [online, status] : {std::pair(500, "顺畅"), {501, "拥挤"}, {1000, "拥挤"}, {1001, "爆满"}}) {
    EXPECT_STREQ(Constituency::StatusOf(online), status);
  }
}

TEST(SettlementInfos, RunsItsEntriesTogether) {
  using namespace TolkServer::Models;
  SettlementInfos infos;
  for (const SettlementInfo& result : {SettlementInfo{2, 150}, SettlementInfo{0, 0.5f}}) {
    infos.SettlementInfos_.push_back(
        std::make_shared<SettlementInfoKV>(SettlementInfoKV{3, std::make_shared<SettlementInfo>(result)}));
  }
  // Key, goal and score follow one another without separators: "3" "2" "150", then "3" "0" "0.5".
  EXPECT_EQ(infos.GetIdentify(), "32150300.5");
}

}  // namespace
}  // namespace Net::Share

#include "TestServer.h"

namespace Net::Server {
namespace {

/// What a server holds for players whose address never answers.
class Held : public ServerTest<> {
 protected:
  /// A datagram peer that logs in as a client does and then answers nothing, not even its identity or a ping.
  std::shared_ptr<NetPlayer> JoinSilently() {
    if (!server.IsRunServer) Start();
    WirePeer& peer = peers.emplace_back(server.Port);
    peer.answersChunks = false;
    peer.answersPings = false;
    peer.Send(RecordOf(NetCmd::Connect));
    EXPECT_TRUE(peer.Await(NetCmd::Connect).has_value());
    peer.Send(RecordOf(12));
    EXPECT_TRUE(peer.Sync());
    const auto player = PlayerOf(peer);
    EXPECT_TRUE(player && player->Login && !player->HasAnswered());
    return player;
  }
};

struct Limits {
  const char* name;
  std::int64_t ownBytes;
  std::int64_t allBytes;
  const char* removal;

  friend void PrintTo(const Limits& limits, std::ostream* out) { *out << limits.name; }
};

// A room of one player that answers and two that never do, which ticks a list of about 1 KB each time. The lists
// held for the two count in the players' pool, stay within their cap or their share of the pool, and each is removed
// when it can hold no more, leaving nothing counted and nothing queued. The one that answers plays on.
TEST_F(Held, ListsForPlayersThatNeverAnswerStayWithinTheirCapAndThePoolUntilTheyAreRemoved) {
  for (const Limits limits : {Limits{"OwnCap", 64 << 10, 64 << 20, "待发数据超出限制(65536字节), 强制下线!"},
                              Limits{"Pool", 16 << 20, 256 << 10, "所有客户端的待处理数据超出总限制(262144字节)"}}) {
    SCOPED_TRACE(limits.name);
    server.MaxPendingBytes = limits.ownBytes;
    server.MaxPendingBytesInAll = limits.allBytes;
    WirePeer& healthy = Join();
    const auto silent = std::vector{JoinSilently(), JoinSilently()};
    const auto room = server.CreateScene(*PlayerOf(healthy), std::string("room") + limits.name);
    for (const auto& player : silent) room->AddPlayer(*player);

    const std::int64_t bound = std::min(2 * limits.ownBytes, limits.allBytes) + (64 << 10);
    std::int64_t mostHeld = 0;
    const auto isGone = [](const auto& player) { return player->isDispose.load(); };
    for (int tick = 0; tick < 5000 && !std::ranges::all_of(silent, isGone); ++tick) {
      room->AddOperation(Share::Operation(1, Bytes(1000)));
      server.Tick();
      ASSERT_TRUE(healthy.Sync());  // Which acknowledges its lists.
      mostHeld = std::max(mostHeld, server.PendingBytesInAll());
    }
    EXPECT_TRUE(std::ranges::all_of(silent, isGone));
    EXPECT_GT(mostHeld, limits.allBytes < limits.ownBytes ? limits.allBytes / 2 : limits.ownBytes) << "counted";
    EXPECT_LE(mostHeld, bound);
    EXPECT_EQ(log.Count(limits.removal), 2);
    EXPECT_TRUE(PlayerOf(healthy) && PlayerOf(healthy)->Login);
    EXPECT_TRUE(WaitUntil([&] { return healthy.Sync() && server.PendingBytesInAll() == 0; }));
    for (const auto& player : silent) EXPECT_EQ(player->tcpRPCModels.Count(), 0);
    server.Close();
    peers.clear();
  }
}

}  // namespace
}  // namespace Net::Server

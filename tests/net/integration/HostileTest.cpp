/*
 * Sends damaged packets to a running server over each pairing and checks that the sender gets no
 * further while an honest player is still served. Many of the packets carry a valid login behind
 * the damage, so a reader that went on past the fault would let Mallory in and raise the number of
 * online players to 2. Each attack uses a fresh peer, and the server state is compared only after
 * that peer has synchronized or been removed.
 */
#include "Game.h"
#include "platform/codec/Gzip.h"
#include "serialization/converters/NetConvert.h"
#include "support/WirePeer.h"

namespace Game {
namespace {

using Testing::ChunkOf;
using Testing::Pack;
using Testing::RecordOf;
using Testing::WirePeer;

template <class... Pars>
Bytes CallOf(std::uint8_t cmd, const char* name, Pars... pars) {
  return RecordOf(cmd, Share::NetConvert::Serialize(Share::RPCModel(cmd, name, BoxAll(pars...))), 'D');
}

// The secret is the right one, so nothing but the damage around it keeps this login out.
Bytes Login() { return CallOf(NetCmd::CallRpc, "Login", "Mallory", "sesame"); }

Bytes Repeated(const Bytes& bytes, int times) {
  Bytes all;
  while (times-- > 0) all.insert(all.end(), bytes.begin(), bytes.end());
  return all;
}

struct Attack {
  const char* name;
  std::vector<Bytes> bodies;
  // The chunks that count here get a `ReliableCallback` even when a later or an inner one is
  // refused.
  int acknowledged = 0;  ///< How many of its chunks are sound.
  bool isRemoved = false;
};

/// None may get as far as the login that it carries, if any.
std::vector<Attack> Attacks() {
  const Bytes login = Login();
  // A chunk puts 22 bytes around its content, 6 of record head and 16 of chunk head, hence the
  // `size + 22` for a chunk within a chunk.
  const auto size = static_cast<std::int32_t>(login.size());
  // The content of a full chunk. Totals follow from it: 3 chunks make 3900 bytes, 20 make 26'000
  // and 10000 make 13'000'000.
  const Bytes full(1300);
  // The lengths aim at the reader's arithmetic: with a head of 6 bytes, -6 would leave it standing
  // on the same record, and the largest length overflows 32 bits once the head is added. Of the
  // two frames of 26'000 bytes the first is still accepted, and only both together are too much.
  return {
      {"a length of -6", {Pack('J', '\50', -6, login)}},
      {"the most negative length", {Pack('J', '\50', INT32_MIN, login)}},
      {"the largest length", {Pack('J', '\50', INT32_MAX, login)}},
      {"a length one beyond the body", {CopyOf(ByteView(login).first(login.size() - 1))}},
      {"half a record head", {Pack(RecordOf(NetCmd::RevdHeartbeat), 'J', '\50', '\0')}},
      {"no marker", {Pack('X', '\50', 0, login)}},
      // A record that is whole but cut short is dropped by itself, so these carry no login.
      {"a short acknowledgement", {RecordOf(NetCmd::ReliableCallback, Bytes(5))}},
      {"a short request for a chunk", {RecordOf(NetCmd::TakeFrame, Bytes(5))}},
      {"a short request for a frame", {RecordOf(NetCmd::TakeFrameList, Bytes(3))}},
      {"a short ping", {RecordOf(NetCmd::Ping, Bytes(7))}},
      {"a short ping answer", {RecordOf(NetCmd::PingCallback, Bytes(7))}},
      {"a short peer request", {RecordOf(NetCmd::P2P, Bytes(3))}},
      {"a short chunk head", {RecordOf(NetCmd::ReliableTransport, Bytes(15))}},
      {"corrupt gzip", {Pack(Bytes{0x1F, 0x8B, 0x08}, login)}},
      {"a call of a million empty parameters, in two kilobytes",
       {Codec::Gzip(Pack(RecordOf(NetCmd::CallRpc, Pack('\0', Repeated({0x0A, 0}, 1'000'000)), 'D'), login))}},
      {"a chunk inside a frame", {ChunkOf(0, 0, 1, size + 22, ChunkOf(1, 0, 1, size, login))}, 1},
      {"an index beyond the count", {ChunkOf(0, 1, 1, size, login)}},
      {"a count of zero", {ChunkOf(0, 0, 0, size, login)}},
      {"a negative total", {ChunkOf(0, 0, 1, -1, login)}},
      {"a total of two gigabytes", {ChunkOf(0, 0, 1, INT32_MAX, login)}},
      {"a chunk longer than its record",
       {RecordOf(15, Pack(std::uint16_t{0}, std::uint16_t{1}, size + 9, size + 9, 0, login))}},
      {"a short chunk that is not the last", {ChunkOf(0, 0, 2, 1300 + size, login)}},
      {"a chunk that contradicts its frame", {ChunkOf(0, 0, 3, 3900, full), ChunkOf(0, 1, 2, 1300 + size, login)}, 1},
      {"more than a stranger may have pending", {ChunkOf(1, 0, 20, 26'000, full), ChunkOf(2, 0, 20, 26'000, full)}, 1},
      {"a frame larger than a stranger may have pending", {ChunkOf(0, 0, 10000, 13'000'000, full)}, 0, true},
      {"a call to the player before the login", {CallOf(NetCmd::EntityRpc, "Train", 99)}},
  };
}

WirePeer Connect(const Pairing& pairing, std::uint16_t port) {
  // The raw pairing is no stream, so it is met through an ordinary UDP socket as well.
  return WirePeer(port, pairing.isStream ? Os::SocketKind::Tcp : Os::SocketKind::Udp, pairing.headBytes);
}

TEST_P(EveryPairing, HostilePacketsGetNobodyInAndHarmNobody) {
  Guest& ann = Join("Ann");
  for (const Attack& attack : Attacks()) {
    SCOPED_TRACE(attack.name);
    WirePeer mallory = Connect(GetParam(), server->Port);
    for (const Bytes& body : attack.bodies) mallory.Send(body);
    // The server has dropped this peer, so there is no `Sync` to wait for; a client count of 1
    // means that only Ann is left.
    if (attack.isRemoved) {
      EXPECT_TRUE(WaitUntil([&] { return log.Has("待收的可靠数据超出限制") && server->AllClients.Count() == 1; }));
      ASSERT_TRUE(ann.IsServed());
      continue;
    }
    // Has to come before the counts: it shows that the server got through the bodies and still
    // answers this peer.
    ASSERT_TRUE(mallory.Sync());
    EXPECT_EQ(mallory.CountWaiting(NetCmd::ReliableCallback), attack.acknowledged);
    EXPECT_EQ(server->OnlinePlayers(), 1);
    ASSERT_TRUE(ann.IsServed());
    // Its end point may be given to the next attacker.
    server->RemoveClient(*(*server)[mallory.socket.LocalEndPoint()]);
  }
}

TEST_P(EveryPairing, ARecordBehindAQuitDoesNotReviveThePlayer) {
  Guest& ann = Join("Ann");
  WirePeer mallory = Connect(GetParam(), server->Port);
  ASSERT_TRUE(mallory.Sync());
  // Held weakly, so that the test itself does not keep the player alive and `expired` tells when
  // the server has let go.
  const std::weak_ptr<Hero> player = (*server)[mallory.socket.LocalEndPoint()];
  // Both records travel in one packet, so the login is already at hand when the quit is carried
  // out.
  mallory.Send(Pack(RecordOf(NetCmd::QuitGame), Login()));
  ASSERT_TRUE(WaitUntil([&] { return ann.IsServed() && player.expired(); }));
  EXPECT_EQ(server->OnlinePlayers(), 1);
  EXPECT_EQ(server->UnClientNumber(), 0);
  EXPECT_FALSE(log.Has("Mallory"));
}

}  // namespace
}  // namespace Game

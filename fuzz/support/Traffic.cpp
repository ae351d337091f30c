/*
 * Turns a fuzz input into the reads that one end of a connection would get from its peer, and
 * builds the seeds for it. The first byte of the input settles transport, form and login. Each
 * piece then passes through `Wrap`, which adds the layers its own first byte asks for, and the
 * resulting packets go to the receiver whole or in two reads. Seeds are made with the same flags,
 * so `SendTraffic` does their wrapping when they are run.
 */
#include "fuzz/support/Traffic.h"

#include "fuzz/support/Target.h"
#include "net/protocol/NetCmd.h"
#include "net/protocol/RPCFun.h"
#include "net/protocol/VarSync.h"
#include "net/wire/Chunk.h"
#include "net/wire/Fields.h"
#include "net/wire/Packet.h"
#include "net/wire/Payloads.h"
#include "net/wire/Record.h"
#include "platform/codec/Gzip.h"
#include "platform/codec/Protobuf.h"

namespace Fuzz {
namespace {

using namespace Net::Share;
using namespace Net::Wire;

// Has to match the number of `Transport` values, as `Connection` casts the remainder straight to
// one.
constexpr std::size_t kTransports = 3;
// Shared by the registration of `Add` and the seed that calls it, which have to agree.
constexpr std::uint16_t kAddMask = 300;

/// The bits of a piece's first byte, from the innermost layer outwards.
enum Wrapping : std::uint8_t {
  kInRecord = 1 << 0,  ///< The bytes are a command and its payload.
  kAsCall = 1 << 1,
  kGzipped = 1 << 2,
  kInChunks = 1 << 3,
  kInPacket = 1 << 4,
  kInTwoReads = 1 << 5,
  kByDatagram = 1 << 6,  ///< Over the mixed transport, which has both.
};

Bytes RecordOf(ByteView commandAndPayload, bool isCall) {
  Bytes body;
  // The first byte is taken as the command, so an empty piece body makes no record at all.
  if (!commandAndPayload.empty()) AppendRecord(body, {isCall, commandAndPayload[0], commandAndPayload.subspan(1)});
  return body;
}

/// The last chunk comes first, so that the frame has to wait in the spill file.
std::vector<Bytes> ChunksOf(ByteView body, std::uint32_t frame) {
  const auto count = static_cast<std::uint16_t>(ChunkCount(body.size(), kMtu));
  std::vector<Bytes> records(count);
  for (std::uint16_t index = 0; index < count; ++index) {
    const ByteView rest = body.subspan(std::size_t{index} * kMtu);
    const ByteView bytes = rest.first(std::min<std::size_t>(rest.size(), kMtu));
    // The index in the record stays true while its place is reversed: of three chunks, index 0
    // lands in place 2.
    AppendChunkRecord(records[count - 1 - index], {frame, index, count, static_cast<std::int32_t>(body.size()), bytes});
  }
  return records;
}

Bytes PacketOf(ByteView body, Transport transport) {
  Bytes packet = PackFields(static_cast<std::int32_t>(body.size()), std::uint8_t{0}, kDefaultCheckTable[0]);
  // The mixed transport's header has one more 32-bit field, which the other two must not get.
  if (transport == Transport::Mixed) AppendFields(packet, std::int32_t{0});
  AppendBytes(packet, body);
  return packet;
}

// Applies the layers from the inside out, each one to the result of the last. `nextFrame` moves on
// only for a chunked body, so the chunks of two pieces do not share a frame number.
std::vector<Bytes> Wrap(std::uint8_t wrapping, ByteView bytes, Transport transport, std::uint32_t& nextFrame) {
  Bytes body = (wrapping & kInRecord) != 0 ? RecordOf(bytes, (wrapping & kAsCall) != 0) : CopyOf(bytes);
  if ((wrapping & kGzipped) != 0) body = Codec::Gzip(body);
  std::vector<Bytes> packets = (wrapping & kInChunks) != 0 ? ChunksOf(body, nextFrame++) : std::vector<Bytes>{body};
  if ((wrapping & kInPacket) != 0) {
    // Each chunk record travels in a packet of its own.
    for (Bytes& packet : packets) packet = PacketOf(packet, transport);
  }
  return packets;
}

Bytes Command(std::uint8_t cmd, ByteView payload = {}, int wrapping = 0) {
  // The inner `Seed` puts the command before the payload and the outer one puts the wrapping byte
  // before both. A plain command thus begins with 1 + 16 = 17.
  return Seed(kInRecord | kInPacket | wrapping, Seed(cmd, payload));
}

std::vector<std::vector<Bytes>> Conversations(const Connection& connection) {
  ISerializeAdapter& form = *connection.form;
  const auto call = [&](const RPCModel& model, int wrapping = 0) {
    return Command(model.cmd, form.OnSerializeRpc(model), kAsCall | wrapping);
  };
  const auto list = [&](std::uint16_t frame) {
    return Command(NetCmd::OperationSync, form.OnSerializeOpt(SampleList(frame)));
  };
  const RPCModel say(NetCmd::CallRpc, "Say", BoxAll("hello"));
  const Bytes ping = PackFields(std::int64_t{1});
  const Bytes variables = {1, 1, 1, 7, 1, 2, 1, 2, 'a', 'b', 1, 3, 0, 1, 4, 0};
  // Each inner list becomes one seed, its pieces sent in order. The operation lists for frames 0
  // and 2 leave a gap at 1, which `FillFrame` then carries. In the last list only one of two
  // chunks is sent, so its frame stays incomplete; its packet is already built, hence the wrapping
  // of 0.
  return {
      {call({NetCmd::CallRpc, "Login", BoxAll("name")}), call(say, kInChunks), call(say, kGzipped | kInTwoReads)},
      {call({NetCmd::EntityRpc, "Say", BoxAll("hi")}), call({NetCmd::CallRpc, kAddMask, BoxAll(1, std::uint8_t{2})})},
      {list(0), list(2), Command(NetCmd::FillFrame, Codec::Protobuf::Encode(List<OperationList>{SampleList(1)}))},
      {Command(NetCmd::Identify, PackIdentity({7, "me"})), Command(NetCmd::VarSync, variables, kByDatagram),
       Command(NetCmd::P2P, PackEndPoint({Os::IpAddress::Loopback(), 9})), Command(NetCmd::Ping, ping),
       Command(NetCmd::PingCallback, ping), call({NetCmd::SwitchPort, "", BoxAll("host", std::uint16_t{9})})},
      {Command(NetCmd::SceneRT, Bytes(2 * kMtu, 1)), Command(NetCmd::TakeFrame, PackChunkId(0, 1)),
       Command(NetCmd::TakeFrameList, PackFields(0)), Command(NetCmd::ReliableCallback, PackChunkId(0, 0))},
      {Seed(0, PacketOf(ChunksOf(Bytes(2 * kMtu, 'J'), 1)[0], connection.transport)), Command(NetCmd::QuitGame)},
  };
}

}  // namespace

// Splits one byte into three choices. With five forms, 20 gives 20 % 3 = 2, the mixed transport;
// 20 / 3 % 5 = 1, the second form; and 20 / 3 / 5 % 2 = 1, not logged in. The choices repeat after
// 30.
Connection::Connection(std::uint8_t choice)
    : transport(static_cast<Transport>(choice % kTransports)),
      form(Forms()[choice / kTransports % Forms().size()]),
      loggedIn(choice / kTransports / Forms().size() % 2 == 0) {}

void SendTraffic(const Connection& connection, ByteView input, FunctionRef<void(ByteView, bool)> receive) {
  const Transport transport = connection.transport;
  // Starts afresh for each input, so that the same input makes the same bytes.
  std::uint32_t nextFrame = 0;
  for (const ByteView piece : SplitPieces(input)) {
    const std::uint8_t wrapping = piece[0];
    const bool isStream = transport == Transport::Mixed ? (wrapping & kByDatagram) == 0 : transport == Transport::Tcp;
    for (const ByteView packet : Wrap(wrapping, piece.subspan(1), transport, nextFrame)) {
      // A cut of 0 leaves the first read empty, and it is skipped below, so the packet arrives
      // whole. Cut in two, 31 bytes arrive as 15 and 16. Datagrams are not cut.
      const std::size_t cut = isStream && (wrapping & kInTwoReads) != 0 ? packet.size() / 2 : 0;
      // Copies, so that reading past the end of either is caught.
      for (const Bytes& read : {CopyOf(packet.first(cut)), CopyOf(packet.subspan(cut))}) {
        // Errors are caught for each read, so a refused one does not keep the rest of the input
        // from arriving.
        if (!read.empty()) IgnoringErrors([&] { receive(read, isStream); });
      }
    }
  }
}

std::vector<Bytes> TrafficSeeds() {
  std::vector<Bytes> seeds;
  // Covers 2 * 3 * 5 = 30 choices, one for each mix of login, form and transport. The bound has to
  // stay below 256, or the one-byte counter would wrap round and never reach it.
  for (std::uint8_t choice = 0; choice < 2 * kTransports * Forms().size(); ++choice) {
    for (const auto& pieces : Conversations(Connection(choice))) seeds.push_back(Seed(choice, JoinPieces(pieces)));
  }
  return seeds;
}

void Callee::Describe(Reflect::TypeBuilder<Callee>& type) {
  type.LiveClass("Fuzz.Callee")
      .Method("Add", &Callee::Add, Rpc(NetCmd::CallRpc, kAddMask))
      .Method("Say", &Callee::Say, Rpc())
      .Field("level", &Callee::level, VarSync{.id = 1})
      .Field("motto", &Callee::motto, VarSync{.id = 2})
      .Field("seen", &Callee::seen, VarSync{.id = 3})
      .Field("price", &Callee::price, VarSync{.id = 4});
}

}  // namespace Fuzz

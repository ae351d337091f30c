#include "flood/Packets.h"

#include "net/protocol/NetCmd.h"
#include "net/wire/Chunk.h"
#include "net/wire/Fields.h"
#include "net/wire/Packet.h"
#include "platform/codec/Protobuf.h"
#include "platform/reflect/List.h"
#include "serialization/converters/Data.h"
#include "serialization/converters/NetConvert.h"

namespace Flood {

using namespace Net::Share;
using namespace Net::Wire;

const ChannelSettings kChannel;

Bytes PacketOf(ByteView body, bool compress) {
  Bytes packet;
  AppendHead(packet, kChannel.CRCCode);
  AppendBytes(packet, body);
  return SealPacket(std::move(packet), kHeadBytes, compress);
}

Bytes Packet(const Record& record, bool compress) {
  Bytes body;
  AppendRecord(body, record);
  return PacketOf(body, compress);
}

Bytes Fixed(std::uint8_t cmd) { return FixedFrame(cmd, kChannel.CRCCode); }

Bytes LoginCall(std::vector<Boxed> parameters) {
  const Bytes call = NetConvert::Serialize(RPCModel(NetCmd::CallRpc, "Login", std::move(parameters)));
  return Packet({.kernel = true, .cmd = NetCmd::CallRpc, .payload = call});
}

Bytes EmptyParametersCall(int parameters) {
  Bytes call = NetConvert::Serialize(RPCModel(NetCmd::CallRpc, "Login", {}));
  const Bytes body = Codec::Protobuf::Encode(List<Data>(static_cast<std::size_t>(parameters)));
  call.insert(call.end(), body.begin(), body.end());
  return Packet({.kernel = true, .cmd = NetCmd::CallRpc, .payload = call});
}

Bytes ChunkDatagram(std::uint32_t frame, std::uint16_t index, std::int32_t frameBytes) {
  const int mtu = kChannel.MTU;
  const std::int64_t left = frameBytes - std::int64_t{index} * mtu;
  const Bytes bytes(static_cast<std::size_t>(std::clamp<std::int64_t>(left, 0, mtu)));
  Bytes body;
  AppendChunkRecord(body, {.frame = frame,
                           .index = index,
                           .count = static_cast<std::uint16_t>(ChunkCount(static_cast<std::size_t>(frameBytes), mtu)),
                           .frameBytes = frameBytes,
                           .bytes = bytes});
  return PacketOf(body, /*compress=*/false);
}

Bytes Acknowledgement(std::uint32_t frame, std::uint16_t index) {
  return Packet({.cmd = NetCmd::ReliableCallback, .payload = PackChunkId(frame, index)}, /*compress=*/false);
}

}  // namespace Flood

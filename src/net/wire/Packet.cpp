#include "net/wire/Packet.h"

#include "containers/RandomHelper.h"
#include "net/wire/Fields.h"
#include "net/wire/Record.h"
#include "serialization/UnZipHelper.h"

namespace Net::Wire {
namespace {

constexpr std::size_t kCompressAboveBytes = 1000;

}  // namespace

std::optional<PacketHead> ParseHead(ByteView packet, std::size_t headBytes) {
  const auto fields = ReadFields<std::int32_t, std::uint8_t, std::uint8_t>(packet);
  const auto uid = headBytes >= kMixedHeadBytes ? ReadField<std::int32_t>(packet, kHeadBytes) : std::int32_t{0};
  if (packet.size() < headBytes || !fields || !uid) return std::nullopt;
  const auto [bodyBytes, checkIndex, checkByte] = *fields;
  return PacketHead{.bodyBytes = bodyBytes, .checkIndex = checkIndex, .checkByte = checkByte, .uid = *uid};
}

std::optional<ByteView> OpenDatagram(ByteView datagram, std::size_t headBytes, CheckPairTest check) {
  const auto head = ParseHead(datagram, headBytes);
  if (!head || !std::cmp_equal(head->bodyBytes, datagram.size() - headBytes)) return std::nullopt;
  if (!check(head->checkIndex, head->checkByte)) return std::nullopt;
  return datagram.subspan(headBytes);
}

void AppendHead(Bytes& packet, const CheckTable& table) {
  const auto index = static_cast<std::uint8_t>(Share::RandomHelper::Range(0, 256));
  AppendFields(packet, std::int32_t{0}, index, table[index]);
}

Bytes SealPacket(Bytes packet, std::size_t headBytes, bool compress, std::size_t headOffset) {
  const std::size_t bodyOffset = headOffset + headBytes;
  if (compress && packet.size() > kCompressAboveBytes) {
    const Bytes body = Share::UnZipHelper::Compress(ByteView(packet).subspan(bodyOffset));
    packet.resize(bodyOffset);
    AppendBytes(packet, body);
  }
  WriteField(packet, headOffset, static_cast<std::int32_t>(packet.size() - bodyOffset));
  return packet;
}

Bytes FixedFrame(std::uint8_t cmd, const CheckTable& table, std::size_t headBytes, ByteView payload) {
  Bytes packet(headBytes);
  packet[5] = table[0];
  AppendRecord(packet, {.cmd = cmd, .payload = payload});
  return SealPacket(std::move(packet), headBytes, /*compress=*/false);
}

}  // namespace Net::Wire

#pragma once

#include "net/wire/ChannelSettings.h"
#include "net/wire/Record.h"
#include "platform/reflect/Boxed.h"

namespace Flood {

/// The settings of the server under the flood, which are its defaults.
extern const Net::Wire::ChannelSettings kChannel;

/// A datagram of one packet that holds `body`, its records already appended.
[[nodiscard]] Bytes PacketOf(ByteView body, bool compress = true);
[[nodiscard]] Bytes Packet(const Net::Wire::Record& record, bool compress = true);

/// A raw record without a payload, as the example's clients send a heartbeat, a connect or a quit: 12 bytes.
[[nodiscard]] Bytes Fixed(std::uint8_t cmd);

[[nodiscard]] Bytes LoginCall(std::vector<Boxed> parameters);

/// A "Login" call of `parameters` empty parameters, whose type has no name. Such a call is too large for our own
/// writer, so its body is appended.
[[nodiscard]] Bytes EmptyParametersCall(int parameters);

template <class Integer>
void Put(Bytes& bytes, Integer value) {
  for (std::size_t i = 0; i < sizeof value; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

/// A datagram of chunk `index` of reliable frame `frame`, which claims to be `frameBytes` long.
[[nodiscard]] Bytes ChunkDatagram(std::uint32_t frame, std::uint16_t index, std::int32_t frameBytes);

/// A datagram of the acknowledgement of chunk `index` of frame `frame`, as a peer that may never have seen it: 18
/// bytes.
[[nodiscard]] Bytes Acknowledgement(std::uint32_t frame, std::uint16_t index);

}  // namespace Flood

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/server/WorkQueue.h"
#include "platform/base/Bytes.h"
#include "platform/os/EndPoint.h"
#include "serialization/Segment.h"

namespace Net::Server {

class NetPlayer;

/// A finished packet on its way to a send worker.
struct SendDataBuffer {
  std::shared_ptr<NetPlayer> client;
  Bytes buffer;
  bool reliable = false;

  [[nodiscard]] std::string ToString() const;
};

/// A datagram, or one read of a stream, on its way to a receive worker.
struct RevdDataBuffer {
  std::shared_ptr<NetPlayer> client;
  Share::Segment buffer;
  int index = 0;         ///< Where the packet starts in `buffer`.
  int count = 0;         ///< Where it ends.
  bool tcp_udp = false;  ///< True when it came from a stream.

  [[nodiscard]] ByteView Received() const;
  [[nodiscard]] std::string ToString() const;
};

/// Received bytes with their sender, for a derived server's own queues.
struct ReceiveBuffer {
  ReceiveBuffer(Bytes buffer, int count) : buffer(std::move(buffer)), count(count) {}
  ReceiveBuffer(Bytes buffer, int count, const Os::EndPoint& remotePoint)
      : buffer(std::move(buffer)), count(count), remotePoint(remotePoint) {}
  ReceiveBuffer(Bytes buffer, int count, std::shared_ptr<NetPlayer> client)
      : buffer(std::move(buffer)), count(count), client(std::move(client)) {}

  Bytes buffer;
  int count;
  std::optional<Os::EndPoint> remotePoint;
  std::shared_ptr<NetPlayer> client;
};

using ReceiveQueue = WorkQueue<RevdDataBuffer>;
using SendQueue = WorkQueue<SendDataBuffer>;

}  // namespace Net::Server

#pragma once

#include "net/server/RawPlayer.h"
#include "net/server/ServerCore.h"

namespace Net::Server {

/// The UDP protocol on a raw socket, which needs the CAP_NET_RAW privilege. It listens on `BindAddress` if that is set,
/// and otherwise on the host's first IPv4 address. The system does not fragment what it sends, so set `IsEthernet`
/// unless every unreliable packet fits the link.
class RawTransport : public virtual ServerCore {
 protected:
  void OpenSockets(std::uint16_t port) override;
  void StartReceiving() override;
  void CloseSockets() override;

  /// The body of the thread "ProcessReceive".
  virtual void ProcessReceive() { ReceiveDatagrams(); }
  void OnIOCompleted(const Os::Datagram& datagram) override;

  /// `buffer` is a whole IP packet. There is no white list.
  void ReceiveProcessed(const Os::EndPoint& remotePoint, ByteView buffer, bool tcp_udp) override;
  bool IsInternalCommand(NetPlayer& client, const Share::RPCModel& model) override;

  /// Both put the headers in front, so that everything before them deals in ordinary packets.
  void SendByteData(NetPlayer& client, Bytes buffer, bool reliable) override;
  void SendUnqueued(const Os::EndPoint& remotePoint, ByteView datagram) override;
  [[nodiscard]] std::int64_t OuterHeadBytes() const override { return std::int64_t{Wire::kRawHeaderBytes}; }

 private:
  [[nodiscard]] Os::IpAddress ListeningAddress() const;

  /// A raw socket has no port. This one reserves it, and keeps the system from telling clients that nobody is there.
  Guarded<std::shared_ptr<Os::Socket>> portHolder_;
  Os::EndPoint local_;
};

}  // namespace Net::Server

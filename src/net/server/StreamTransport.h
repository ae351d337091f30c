#pragma once

#include <map>
#include <mutex>

#include "net/server/ServerCore.h"
#include "platform/os/Poller.h"

namespace Net::Server {

/// What the servers that give every player a TCP connection have in common. The connection takes the place of the
/// reliable channel and a player exists from the moment that it is accepted. No admission limit applies: `LineUp` is
/// only the backlog of the listening socket.
class StreamTransport : public virtual ServerCore {
 public:
  /// A peer that falls this far behind in reading loses its connection.
  std::atomic<std::size_t> MaxUnsentBytes = 32 << 20;

  void RemoveClient(NetPlayer& client) override;

 protected:
  explicit StreamTransport(Wire::BadHeadText badHeadText) : badHeadText_(badHeadText) {}

  /// Binds the listening socket and returns it.
  std::shared_ptr<Os::Socket> Listen(std::uint16_t port);
  void CloseSockets() override;

  /// Starts one thread that both accepts and reads.
  void StartCompletions();

  /// The bodies of two threads that share that work.
  void ProcessAcceptConnect();
  void ProcessReceive();

  /// Gives a player that has just been accepted the end points and the table entries of its transport.
  virtual void Identify(NetPlayer& client) = 0;

  /// The player whose connection it is, logged in or not.
  [[nodiscard]] PlayerPtr FindConnected(int uid) const { return connections_.Find(uid); }

  /// The part of a heartbeat pass for a player that is still connected.
  virtual void Beat(NetPlayer& client) = 0;

  using ServerCore::DataHandle;
  void DataHandle(NetPlayer& client, ByteView received, bool tcp_udp) override;

  /// Puts one read of the stream back into packets.
  virtual void BufferHandle(NetPlayer& client, ByteView read);
  /// How a packet's head is judged, by whether `client` has logged in.
  [[nodiscard]] Wire::StreamSplitter::Rules RulesFor(const NetPlayer& client) const;

  void HeartHandle() override;
  void AwaitSent(NetPlayer& client) override;
  void SendRTDataHandle(NetPlayer& client, Wire::ModelQueue& rtRPCModels) override;
  void SendByteData(NetPlayer& client, Bytes buffer, bool reliable) override;
  void WritePackets(std::span<SendDataBuffer> packets) override;

 private:
  enum class Pace { Relaxed, Urgent };

  /// A player that has been forced off, whose connection stays open until its last packets are out or `deadline`.
  struct Farewell {
    PlayerPtr client;
    TimePoint deadline;
  };

  void AcceptConnect(Os::Socket& listener);
  void SetUp(std::shared_ptr<Os::Socket> socket);
  [[nodiscard]] Pace OnTCPIOCompleted(const Os::Poller::Ready& ready, Os::Poller& poller, Bytes& buffer);
  [[nodiscard]] Pace Read(const PlayerPtr& client, Bytes& buffer);
  void Watch(const NetPlayer& client, bool isBlocked);
  void Flush(NetPlayer& client);
  void SeeOff(NetPlayer& client, const Os::Poller::Ready& ready, Os::Poller& poller, Bytes& buffer);
  [[nodiscard]] PlayerPtr FindLeaving(int uid) const;
  void EndFarewells(bool isClosing = false);

  const Wire::BadHeadText badHeadText_;
  Guarded<std::shared_ptr<Os::Socket>> listener_;
  Guarded<std::shared_ptr<Os::Poller>> poller_;
  SharedMap<int, NetPlayer> connections_;
  mutable std::mutex farewellsMutex_;
  std::map<int, Farewell> farewells_;  // By user id. Ended by the thread that reads.
};

}  // namespace Net::Server

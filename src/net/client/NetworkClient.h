#pragma once

#include "net/client/LoadTest.h"
#include "net/client/StreamClient.h"

namespace Net::Client {

/// The mixed transport: small plain packets go as datagrams on `Client`, and all others on a TCP stream. Every head
/// carries the user id, by which the server knows a datagram's sender.
class NetworkClient : public StreamClient {
 public:
  explicit NetworkClient(bool useMainThread = false);
  ~NetworkClient() override { CloseForGood(); }
  static void Describe(Reflect::TypeBuilder<NetworkClient>& type);

  /// The stream's socket.
  Guarded<std::shared_ptr<Os::Socket>> TcpClient;

  /// Never pauses. What is queued stays for the next connection.
  void Close(bool await = true, int millisecondsTimeout = kCloseWaitMs) override;

  /// Opens `clientLen` bare streams, and sends a record of `dataLen` bytes on each every 31 ms.
  [[nodiscard]] static LoadTest Testing(const std::string& ip, int port, int clientLen, int dataLen);

 protected:
  void OpenSocket(const std::string& host, int port, int localPort) override;
  void CloseSockets() override;
  [[nodiscard]] std::shared_ptr<Os::Socket> SocketFor(std::size_t packetBytes, bool reliable) override;
  void LogConnectFailure(const std::string& text) override { NDebug::Log(text); }
  void StartupThread() override;
  void WriteDataHead(Bytes& stream) override;
  /// Probes the stream in every pass.
  void HeartPass() override;
};

}  // namespace Net::Client

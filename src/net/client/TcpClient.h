#pragma once

#include "net/client/LoadTest.h"
#include "net/client/StreamClient.h"

namespace Net::Client {

/// The transport that sends everything on one TCP stream.
class TcpClient : public StreamClient {
 public:
  class TcpClientTest;

  explicit TcpClient(bool useMainThread = false) : StreamClient(useMainThread, Wire::BadSizeAdviceText) {}
  ~TcpClient() override { CloseForGood(); }
  static void Describe(Reflect::TypeBuilder<TcpClient>& type);

  /// With `await` it pauses for a second, whatever the time given. What is queued stays for the next connection.
  void Close(bool await = true, int millisecondsTimeout = kCloseWaitMs) override;

  /// As `UdpClient::Testing`, with a raw record of `dataLen` bytes that the server echoes.
  [[nodiscard]] static LoadTest Testing(
      const std::string& ip, int port, int clientLen, int dataLen, std::function<void(TcpClientTest&)> onInit = nullptr,
      std::function<void(const std::vector<std::unique_ptr<TcpClientTest>>&)> fpsAct = nullptr);

 protected:
  void OpenSocket(const std::string& host, int port, int localPort) override;
  [[nodiscard]] std::shared_ptr<Os::Socket> SocketFor(std::size_t, bool) override { return Client; }
  void LogConnectFailure(const std::string& text) override { NDebug::LogError(text); }
  /// Silence alone never counts as a loss.
  void HeartPass() override;
};

}  // namespace Net::Client

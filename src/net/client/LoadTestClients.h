#pragma once

#include "net/client/TcpClient.h"
#include "net/client/UdpClient.h"

namespace Net::Client {

/// A client without threads, so that one thread can drive many. It awaits no answer to its connect, logs no bad check
/// pair, and neither encodes nor decodes operation lists. Its spill files are temporary.
template <class Transport>
class LoadTestClient : public Transport {
 public:
  LoadTestClient();
  ~LoadTestClient() override;

  /// Records that have reached `OnRevdBufferHandle` in this second.
  std::atomic<int> fps = 0;

  // The traffic of this second.
  [[nodiscard]] int revdSize() const { return this->traffic.receiveCount; }
  [[nodiscard]] int sendSize() const { return this->traffic.sendCount; }
  [[nodiscard]] int sendNum() const { return this->traffic.sendAmount; }
  [[nodiscard]] int revdNum() const { return this->traffic.receiveAmount; }
  [[nodiscard]] int resolveNum() const { return revdNum(); }

  [[nodiscard]] std::string ToString() const;

  /// Resolves what has arrived.
  void Receive();

 protected:
  ClientBase::Task ConnectResult(const std::string& host, int port, int localPort,
                                 ClientBase::ConnectCallback result) override;
  void StartupThread() override {}
  void OnConnected(bool) override {}
  Bytes OnSerializeOptInternal(const Share::OperationList&) override { return {}; }
  Share::OperationList OnDeserializeOptInternal(ByteView) override { return {}; }
  bool OnCRC(int index, std::uint8_t crcCode) override { return Wire::IsCheckPair(this->CRCCode, index, crcCode); }

 private:
  const std::filesystem::path spillFolder_ = ClientBase::SpillPathIn(std::filesystem::temp_directory_path());
};

extern template class LoadTestClient<UdpClient>;
extern template class LoadTestClient<TcpClient>;

class UdpClientTest final : public LoadTestClient<UdpClient> {
 public:
  /// The server's address, in the system's own form.
  Bytes addressBuffer;

  /// One turn: receives, then sends.
  void Update();

 protected:
  void OpenSocket(const std::string& host, int port, int localPort) override;
};

class TcpClient::TcpClientTest final : public LoadTestClient<TcpClient> {};

}  // namespace Net::Client

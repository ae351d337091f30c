#pragma once

#include "net/client/ClientBase.h"
#include "net/wire/StreamSplitter.h"

namespace Net::Client {

/// What the TCP and the mixed transport share. The stream itself is the reliable channel, and the connection counts as
/// made once the server has sent the client's identity.
class StreamClient : public ClientBase {
 protected:
  StreamClient(bool useMainThread, Wire::BadHeadText badHeadText)
      : ClientBase(useMainThread), badHeadText_(badHeadText) {
    datagramLimit.reset();
  }

 public:
  [[nodiscard]] std::optional<std::filesystem::path> StackStream() const override;
  void SetStackStream(std::filesystem::path path) override;

 protected:
  /// The socket that carries a packet of this size.
  [[nodiscard]] virtual std::shared_ptr<Os::Socket> SocketFor(std::size_t packetBytes, bool reliable) = 0;
  virtual void LogConnectFailure(const std::string& text) = 0;

  Task ConnectResult(const std::string& host, int port, int localPort, ConnectCallback result) override;
  void StartupThread() override;
  void ResetChannel() override;
  void SendRTDataHandle() override;
  void WriteDataBody(Bytes& stream, Wire::ModelQueue& models, int count, bool reliable) override;
  void SendByteData(ByteView buffer, bool reliable) override;
  void ResolveBuffer(ByteView buffer, bool isTcp) override;

  /// Drops all that an earlier connection has left, and opens the sockets.
  void OpenAfresh(const std::string& host, int port, int localPort);

 private:
  [[nodiscard]] bool AwaitIdentity(Attempt attempt);
  [[noreturn]] void EndStream(const std::string& reason);
  /// Gathers the handling of what `read` completes, to be run once the lock is let go.
  void Split(ByteView read, std::vector<Action>& handlers);
  void NameSpillFile();

  const Wire::BadHeadText badHeadText_;
  mutable std::recursive_mutex splitterMutex_;
  Wire::StreamSplitter splitter_;
  /// Where the caller wants the spill file, for this connection and the later ones. It moves there once no packet is
  /// in hand.
  std::optional<std::filesystem::path> chosenSpill_;
};

}  // namespace Net::Client

#include "net/client/LoadTestClients.h"

#include <fmt/core.h>

#include "net/protocol/NetCmd.h"
#include "serialization/BufferPool.h"

namespace Net::Client {

template <class Transport>
LoadTestClient<Transport>::LoadTestClient() {
  this->OnRevdBufferHandle.Add([this](const Share::RPCModel&) { ++fps; });
}

template <class Transport>
LoadTestClient<Transport>::~LoadTestClient() {
  if (this->openClient) this->Close(/*await=*/false, 0);
  std::error_code ignored;
  std::filesystem::remove_all(spillFolder_, ignored);
}

template <class Transport>
std::string LoadTestClient<Transport>::ToString() const {
  return fmt::format("uid:{0} conv:{1}", this->Identify.Get(), ToText(this->Connected.load()));
}

template <class Transport>
void LoadTestClient<Transport>::Receive() {
  const auto socket = ClientBase::Present(this->Client);
  Share::Segment buffer = Share::BufferPool::Take(Wire::kMaxDatagramBytes);
  while (this->ReceiveUpdate(*socket, buffer.Buffer()) && !Os::StopRequested()) {
  }
  buffer.Dispose();
}

template <class Transport>
ClientBase::Task LoadTestClient<Transport>::ConnectResult(const std::string& host, int port, int localPort,
                                                          ClientBase::ConnectCallback) {
  this->persistentDataPath = spillFolder_;
  this->SpillInto(spillFolder_);
  this->ResetChannel();
  this->OpenSocket(host, port, localPort);
  this->SendByteData(Wire::FixedFrame(Share::NetCmd::Connect, this->CRCCode), /*reliable=*/false);
  this->Connected = true;
  return {};
}

template class LoadTestClient<UdpClient>;
template class LoadTestClient<TcpClient>;

void UdpClientTest::Update() {
  Receive();
  SendDirect();
}

void UdpClientTest::OpenSocket(const std::string& host, int port, int localPort) {
  LoadTestClient::OpenSocket(host, port, localPort);
  addressBuffer = Client.Get()->RemoteEndPoint().value().ToSocketAddress();
}

}  // namespace Net::Client

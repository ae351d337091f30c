// What a server sends to a client, from the first byte to the main thread's handlers, and the answers up to the socket.

#include "fuzz/support/Target.h"
#include "fuzz/support/Traffic.h"
#include "net/client/NetworkClient.h"
#include "net/client/TcpClient.h"
#include "net/client/UdpClient.h"
#include "platform/os/Folders.h"
#include "platform/os/MainThreadContext.h"

namespace {

using namespace Net::Client;

/// A client without a socket or workers, so that all happens on the caller's thread and an input repeats exactly.
template <class Transport>
class SteppedClient final : public Transport {
 public:
  SteppedClient() : Transport(/*useMainThread=*/true) {
    this->Context = mainThread_;
    this->MTU = Fuzz::kMtu;
    this->StackNumberMax = 3;
    this->persistentDataPath = spillFolder_;
    this->SpillInto(spillFolder_);
    this->ResetChannel();
    this->InstallDefaultHooks();
    this->AddRpcHandle(callee_);
  }
  ~SteppedClient() override {
    this->CloseForGood();
    std::filesystem::remove_all(spillFolder_);
  }

  void Listen(const Fuzz::Connection& connection, ByteView input) {
    this->InstallSerializer(connection.form);
    if (connection.loggedIn) LogIn();
    Fuzz::SendTraffic(connection, input, [&](ByteView bytes, bool isStream) {
      this->ResolveBuffer(bytes, isStream);
      mainThread_->RunPosted();
      this->FixedUpdate();
      this->SendDirect();
    });
  }

 private:
  /// Also leaves a frame in flight, for acknowledgements and requests to find.
  void LogIn() {
    this->UID = 7;
    this->SendRT(std::uint8_t{100}, Bytes(3 * Fuzz::kMtu));
    this->SendDirect();
  }

  void SendByteData(ByteView, bool) override {}
  void OnSwitchPortInternal(const std::string&, std::uint16_t) override {}

  std::filesystem::path spillFolder_ = Os::PersistentDataPath() / "spill";
  std::shared_ptr<Os::MainThreadContext> mainThread_ = std::make_shared<Os::MainThreadContext>();
  std::shared_ptr<Fuzz::Callee> callee_ = std::make_shared<Fuzz::Callee>();
};

}  // namespace

std::vector<Bytes> Fuzz::Seeds() { return TrafficSeeds(); }

void Fuzz::Run(std::uint8_t choice, ByteView input) {
  const Connection connection(choice);
  if (connection.transport == Transport::Udp) SteppedClient<UdpClient>().Listen(connection, input);
  if (connection.transport == Transport::Tcp) SteppedClient<TcpClient>().Listen(connection, input);
  if (connection.transport == Transport::Mixed) SteppedClient<NetworkClient>().Listen(connection, input);
}

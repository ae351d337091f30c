#pragma once

#include "net/client/ClientBase.h"
#include "net/client/LoadTest.h"

namespace Net::Client {

class UdpClientTest;

/// The UDP transport, which is the base client as it is.
class UdpClient : public ClientBase {
 public:
  using ClientBase::ClientBase;
  ~UdpClient() override { CloseForGood(); }
  static void Describe(Reflect::TypeBuilder<UdpClient>& type);

  /// Asks the server where a logged-in player is. The answer, if there is one, goes to `OnP2PCallback`.
  void GetP2P(int uid);

  /// Connects `clientLen` clients (LoadTestClients.h), each of which adds an operation of `dataLen` bytes every 30 ms.
  /// `onInit` sees each before it connects, and `fpsAct` sees them all once a second; both run on the test's threads.
  [[nodiscard]] static LoadTest Testing(
      const std::string& ip, int port, int clientLen, int dataLen, std::function<void(UdpClientTest&)> onInit = nullptr,
      std::function<void(const std::vector<std::unique_ptr<UdpClientTest>>&)> fpsAct = nullptr,
      std::shared_ptr<Share::IAdapter> adapter = nullptr);
};

}  // namespace Net::Client

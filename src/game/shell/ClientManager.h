#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/client/SendForwarder.h"
#include "net/client/components/SingleCase.h"

namespace Net::Component {

enum class TransportProtocol : std::int32_t {
  Gudp,  ///< UDP, with the framework's reliable channel.
  Tcp,
  Network,  ///< TCP for what is reliable, UDP for the rest.
};

void Describe(Reflect::TypeBuilder<TransportProtocol>& type);

/// Owns the application's one client: creates it, ticks it once a frame and closes it. The first manager outlives scene
/// loads, and any later one destroys its own object. The send members need a client that exists. Main thread only.
class ClientManager final : public SingleCase<ClientManager>, public Client::SendForwarder {
 public:
  /// Created on first use. Throws `ArgumentOutOfRangeError` for a `protocol` that does not exist.
  [[nodiscard]] const std::shared_ptr<Client::ClientBase>& client();
  void SetClient(std::shared_ptr<Client::ClientBase> value) { _client = std::move(value); }

  /// Connects to the server that `GlobalData` names. `call` hears only of success; the client's events tell of failure.
  void Connect(std::function<void(bool)> call = nullptr);

  void SetFrameRate() const;

  /// Moves to another server, and logs in there with the login that the script has stored.
  void OnSwitchPortHandle(const std::string& host, std::uint16_t port);
  void Login(bool result);

  /// The server's notice that this client is logged out: shows it, and then goes back to the first scene.
  void Offline(const std::string& info);

  // These reach the client of the scene's manager, and throw `NullReferenceError` when there is no manager.
  static void AddOperation(Share::Operation operation);
  [[nodiscard]] static std::string Identify();
  [[nodiscard]] static int UID();
  static void AddRpcHandler(const Boxed& target);

  /// False when there is no manager.
  [[nodiscard]] static bool IsLocal(const std::string& name);
  [[nodiscard]] static bool IsLocal(int uid);

  static void Describe(Reflect::TypeBuilder<ClientManager>& type);

  // These three count when the client is created.
  TransportProtocol protocol = TransportProtocol::Gudp;
  bool throwException = false;
  bool debugRpc = true;

  /// Frames a second.
  std::int32_t frameRate = 60;

 private:
  void OnWake() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
  [[nodiscard]] Client::ClientBase& SendingClient() override;

  bool mainInstance = false;
  std::shared_ptr<Client::ClientBase> _client;
  NDebug::Handler logHandler_;
};

}  // namespace Net::Component

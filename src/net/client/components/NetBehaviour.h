#pragma once

#include <atomic>

#include "net/client/ISendHandle.h"
#include "platform/base/Guarded.h"
#include "platform/engine/Component.h"

namespace Net::Client {

class ClientBase;

/// A component whose remote-call methods are registered with the client as soon as that is connected, and which sends
/// through it. Without a client, nothing is registered and nothing is sent.
class NetBehaviour : public Host::Component, public Share::ISendHandle {
 public:
  /// The stored client while it exists, or else `ClientBase::Instance`, which is stored from then on. It may be null.
  [[nodiscard]] ISendHandle* Handle();

  static void AddRpc(const Boxed& target, bool append = false);
  static void AddRpc(ClientBase* client, const Boxed& target, bool append = false);
  static void RemoveRpc(const Boxed& target);
  static void RemoveRpc(ClientBase* client, const Boxed& target);
  void InitRpc();

  using ISendHandle::Send;
  using ISendHandle::SendRT;

  void Send(std::uint8_t cmd, Bytes buffer) override;
  void Send(std::uint8_t cmd, const Boxed& obj) override;
  void Send(std::uint8_t cmd, const std::string& func, Share::Parameters pars) override;
  void Send(std::uint8_t cmd, const std::string& func, const std::string& callbackFunc, Share::ReplyCallback callback,
            Share::Parameters pars);
  void Send(std::uint8_t cmd, const std::string& func, const std::string& funcCB, Share::ReplyCallback callback,
            int millisecondsDelay, Action outTimeAct, Share::SynchronizationContext context,
            Share::Parameters pars) override;

  void SendRT(std::uint8_t cmd, Bytes buffer) override;
  void SendRT(std::uint8_t cmd, const Boxed& obj) override;
  void SendRT(std::uint8_t cmd, const std::string& func, Share::Parameters pars) override;
  void SendRT(std::uint8_t cmd, const std::string& func, const std::string& funcCB, Share::ReplyCallback callback,
              int millisecondsDelay, Action outTimeAct, Share::SynchronizationContext context,
              Share::Parameters pars) override;

 protected:
  /// A class that overrides it calls this one too.
  void OnWake() override;
  [[nodiscard]] Share::SynchronizationContext ReplyContext() override { return mainThread_; }

 private:
  struct StoredClient {
    ClientBase* client = nullptr;
    std::shared_ptr<const std::atomic<bool>> alive;
  };

  ClientBase* StoreInstance();
  Host::Task<> RegisterOnceConnected();

  Guarded<StoredClient> handle_;
  Share::SynchronizationContext mainThread_ = Os::MainThreadContext::Current();
};

void Describe(Reflect::TypeBuilder<NetBehaviour>& type);

}  // namespace Net::Client

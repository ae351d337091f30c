#pragma once

#include "net/server/ServerBase.h"

namespace Net::Server {

/// `ServerBase` under a name of its own.
template <class Player, class Scene>
class UdpServerIOCP : public ServerBase<Player, Scene> {
 public:
  ~UdpServerIOCP() override { this->CloseIfRunning(); }
};

/// `UdpServer<Player, Scene>` or `UdpServer<This, Player, Scene>`.
template <class... Classes>
class UdpServer;

/// A UDP server whose receiving thread can be replaced, and whose `Instance` has the class `This`.
template <class This, class Player, class Scene>
class UdpServer<This, Player, Scene> : public ServerBase<This, Player, Scene> {
 public:
  ~UdpServer() override { this->CloseIfRunning(); }

 protected:
  /// The body of the thread "ProcessReceive".
  virtual void ProcessReceive() { this->ReceiveDatagrams(); }

  void StartReceiving() override {
    this->threads.Start("ProcessReceive", [this] { ProcessReceive(); });
  }

  void ClaimInstance() override {
    This* none = nullptr;
    claimed_ = dynamic_cast<This*>(this);
    UdpServer::Instance.compare_exchange_strong(none, claimed_);
  }

  void ReleaseInstance() override {
    This* self = claimed_;
    UdpServer::Instance.compare_exchange_strong(self, nullptr);
  }

 private:
  This* claimed_ = nullptr;  // Kept, because a destructor can no longer make the cast.
};

template <class Player, class Scene>
class UdpServer<Player, Scene> : public UdpServer<UdpServer<Player, Scene>, Player, Scene> {
 public:
  ~UdpServer() override { this->CloseIfRunning(); }
};

}  // namespace Net::Server

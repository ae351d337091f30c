#pragma once

#include <memory>
#include <mutex>

#include "platform/base/FunctionRef.h"

namespace Net::Client {

class ClientBase;

/// Refers to a client that may be destroyed at any time, on another thread.
class WeakClient {
 public:
  WeakClient() = default;

  /// Calls `use` if the client is still there, and holds its destruction up meanwhile.
  void Use(FunctionRef<void(ClientBase&)> use) const {
    if (!anchor_) return;
    const std::lock_guard lock(anchor_->mutex);
    if (anchor_->client != nullptr) use(*anchor_->client);
  }

 private:
  friend class ClientBase;

  struct Anchor {
    std::recursive_mutex mutex;
    ClientBase* client = nullptr;
  };

  explicit WeakClient(ClientBase& client) : anchor_(std::make_shared<Anchor>()) { anchor_->client = &client; }

  void Expire() const {
    const std::lock_guard lock(anchor_->mutex);
    anchor_->client = nullptr;
  }

  std::shared_ptr<Anchor> anchor_;
};

}  // namespace Net::Client

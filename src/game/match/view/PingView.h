#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/engine/Graphic.h"

namespace Net::Client {
class ClientBase;
}

/// Shows the client's ping, which is half the round trip, on its object's label.
class PingView : public Host::Component {
 public:
  static void Describe(Reflect::TypeBuilder<PingView>& type);

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(double pingMs) const;

  Host::Ref<Host::Text> PingText;
  /// The one that was listened to: the manager may be gone, or have another, when this is disabled.
  std::weak_ptr<Net::Client::ClientBase> client_;
  Handler<double> pingHandler_;
};

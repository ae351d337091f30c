#pragma once

#include "net/client/components/SingleCase.h"
#include "platform/engine/Time.h"

namespace Net::Component {

/// A gate that limits how often per-frame code sends.
class NetworkTime : public SingleCase<NetworkTime> {
 public:
  /// True in one frame of each `CanSentTime`.
  [[nodiscard]] static bool CanSent() { return Instance()->canSent; }

  /// The engine time, in seconds, after which the gate opens next.
  float time = 0;
  bool canSent = false;
  float CanSentTime = 1.0f / 30;

 protected:
  void OnFrame() override {
    const float now = Host::Time::Current().Seconds();
    canSent = now > time;
    if (canSent) time = now + CanSentTime;
  }
};

void Describe(Reflect::TypeBuilder<NetworkTime>& type);

}  // namespace Net::Component

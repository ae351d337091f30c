#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "net/client/WeakClient.h"
#include "platform/base/Clock.h"
#include "platform/base/Hook.h"
#include "platform/os/Thread.h"
#include "platform/reflect/Describe.h"

namespace Net::Client {

/// Shows the frame rate and the delay: once a second, on the client's clock, it sends the frames counted in that second
/// on a round trip to the server. While one probe is out no other is sent, so a slow reply is measured whole; one that
/// has not come back within `kLostAfter` is given up. It belongs to the main thread. Own it through a shared pointer
/// when the client ticks on a thread of its own.
class NetworkCondition : public std::enable_shared_from_this<NetworkCondition> {
 public:
  static constexpr auto kLostAfter = std::chrono::seconds(5);

  ~NetworkCondition() { Dispose(); }
  static void Describe(Reflect::TypeBuilder<NetworkCondition>& type);

  Hook<void(const std::string& text, int frame, int delayTime)> ShowFPS;
  /// Frames since the last probe.
  std::atomic<int> frame = 0;
  /// Of the last probe that came back, in milliseconds.
  std::atomic<int> delayTime = 0;

  /// On `ClientBase::Instance`.
  void Start();
  void Start(ClientBase& client);
  /// Once for each rendered frame.
  void Update() { ++frame; }
  /// The remote call that comes back.
  void NetworkDelay(int frames);
  void Dispose();

 private:
  void Probe(TimePoint now);

  std::atomic<const Clock*> clock_ = &Clock::Steady();
  /// When the probe that is out was sent.
  std::atomic<TimePoint> time_{};
  std::atomic<bool> awaited_ = false;
  WeakClient client_;
  std::unique_ptr<Os::Thread> prober_;
};

}  // namespace Net::Client

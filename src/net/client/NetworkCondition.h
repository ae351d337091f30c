#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "net/client/WeakClient.h"
#include "platform/base/Clock.h"
#include "platform/base/Hook.h"
#include "platform/os/Thread.h"
#include "platform/reflect/Describe.h"

namespace Net::Client {

/// Shows the frame rate and the delay: once a second, on the client's clock, it sends the frames counted in that second
/// on a round trip to the server, which returns the call as it came. Each probe carries a number of its own, so that a
/// reply is timed against the probe that it answers and no other. While one probe is out no other is sent, so a slow
/// reply is measured whole; one that has not come back within `kLostAfter`, or whose connection has gone, is given up,
/// though its reply still counts should it come. It belongs to the main thread. Own it through a shared pointer when
/// the client ticks on a thread of its own.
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
  /// The remote call that comes back, carrying the number of its probe.
  void NetworkDelay(int frames, int probe);
  /// A reply that does not say which probe it answers: it is taken for the one that is out.
  void NetworkDelay(int frames);
  void Dispose();

 private:
  struct Probe {
    int number = 0;
    TimePoint sent;
  };
  /// Probes remembered for their replies, the one out among them.
  static constexpr std::size_t kRemembered = 8;

  void Tick(TimePoint now);
  /// The probe to send now, if any; it is then the one out.
  [[nodiscard]] std::optional<Probe> NextProbe(TimePoint now);
  [[nodiscard]] bool SendProbe(int frames, int number);
  void Show(int frames, TimePoint sent);

  std::atomic<const Clock*> clock_ = &Clock::Steady();
  std::mutex mutex_;
  std::deque<Probe> sent_;    // Under `mutex_`, the latest last.
  std::optional<Probe> out_;  // Under `mutex_`: the probe awaited.
  int lastNumber_ = 0;        // Under `mutex_`.
  WeakClient client_;
  std::unique_ptr<Os::Thread> prober_;
};

}  // namespace Net::Client

#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "net/wire/ChannelSettings.h"
#include "platform/base/Clock.h"
#include "platform/base/Guarded.h"

namespace Net::Client {

/// These are read at each use, and may be changed from any thread.
struct ClientSettings : Wire::ChannelSettings {
  Guarded<std::string> host{"127.0.0.1"};
  std::atomic<int> port = 6666;

  /// The host calls `FixedUpdate` from its main loop; otherwise the client runs a thread for that.
  std::atomic<bool> UseMainThread = false;

  /// Milliseconds between heartbeat passes.
  std::atomic<int> HeartInterval = 1000;

  /// Milliseconds between resends under `RTOMode::Fixed`.
  std::atomic<int> RTO = 20;

  std::atomic<bool> SendOperationReliable = true;

  /// `OnOperationSync` is raised on the receive thread, and the frame buffer is not kept.
  std::atomic<bool> OperationSyncInThread = false;

  /// Logs each remote call that the tick runs.
  std::atomic<bool> LogRpc = false;

  /// For the game's own use.
  std::atomic<bool> ThrowException = false;

  /// The time of the heartbeat, pings, handshakes, resends, reply time-outs, delayed actions, the traffic figures and
  /// the sweep of remote calls (once a second each), and the delay meter. Set it before connecting; it has to outlive
  /// the client. It does not drive the loops that look for work every millisecond (sending, receiving, variable sync
  /// and the update thread, which stands in for the host's frames), nor the pause of `Close`: those are the machine's,
  /// so that a clock held still holds back no traffic and no queued call.
  std::atomic<const Clock*> clock = &Clock::Steady();

  void SetHeartTime(std::uint8_t timeoutLimit, int interval) {
    HeartLimit = timeoutLimit;
    HeartInterval = interval;
  }
};

}  // namespace Net::Client

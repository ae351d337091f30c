#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/os/Descriptor.h"
#include "platform/os/Socket.h"

namespace Os {

/// Waits for many sockets at once. One thread waits; any thread may change what is watched, or wake it. A socket that
/// is closed leaves by itself.
class Poller {
 public:
  enum class Interest { Read, Write, ReadWrite };

  struct Ready {
    std::uint64_t key;
    /// Both are set when the socket has failed or ended, so that the next call on it reports why.
    bool readable;
    bool writable;
  };

  Poller();

  /// Begins to watch `socket`, or changes what it is watched for. `key` is the caller's name for it.
  void Watch(const Socket& socket, std::uint64_t key, Interest interest = Interest::Read);
  void Forget(const Socket& socket);

  /// Ends the current wait, or else the next.
  void Wake();

  /// A socket is reported for as long as it stays ready. Empty on the time-out, which is rounded up to milliseconds,
  /// after `Wake`, and when the thread is asked to stop. The result is valid until the next wait.
  [[nodiscard]] std::span<const Ready> Wait(Duration timeout = Duration::max());

 private:
  Descriptor set_;
  Descriptor waker_;
  std::vector<Ready> ready_;
};

}  // namespace Os

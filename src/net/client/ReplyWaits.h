#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "net/client/DelayQueue.h"
#include "net/protocol/RPCModel.h"

namespace Net::Client {

/// The requests that await a reply, by the reply's name. For any thread.
class ReplyWaits {
 public:
  /// Time-outs are measured on whatever `clock` points to, which has to outlive the waits.
  explicit ReplyWaits(const std::atomic<const Clock*>& clock) : timeouts_(clock) {}

  /// Called once, with the reply or with null at the time-out. It must not block.
  using Waiter = std::function<void(const Share::RPCModel* reply)>;

  void Add(const std::string& name, Duration timeout, Waiter waiter);

  /// Ends every wait for `name`. True as well when they have all timed out: the first late reply is still theirs.
  bool Complete(const std::string& name, const Share::RPCModel& reply);

 private:
  struct Wait {
    Waiter waiter;
    DelayQueue::Ticket timeout;
  };

  void Expire(const std::string& name, std::uint64_t serial);

  std::mutex mutex_;
  std::unordered_map<std::string, std::map<std::uint64_t, Wait>> slots_;
  std::uint64_t lastSerial_ = 0;
  DelayQueue timeouts_;
};

}  // namespace Net::Client

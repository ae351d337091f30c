#pragma once

#include <atomic>
#include <cstddef>

#include "platform/base/Event.h"

namespace Net::Wire {

/// Its handlers have the parameters of `NetworkDataTraffic`.
using TrafficEvent = ::Event<int, int, int, int, int, int, int>;

/// What has happened since the last report, which an end makes once a second.
struct TrafficCounters {
  std::atomic<int> sendAmount = 0;     ///< Packets written.
  std::atomic<int> sendCount = 0;      ///< Their bytes.
  std::atomic<int> receiveAmount = 0;  ///< Datagrams and stream reads.
  std::atomic<int> receiveCount = 0;   ///< Their bytes.
  std::atomic<int> resolveAmount = 0;  ///< Records that reached the command dispatcher.
  std::atomic<int> sendLoopNum = 0;    ///< Passes of a server's send thread.
  std::atomic<int> revdLoopNum = 0;    ///< Passes of the receiving threads.

  /// Counts one received piece of `length` bytes.
  void SetRAC(int length) {
    ++receiveAmount;
    receiveCount += length;
  }

  void CountSent(std::size_t bytes) {
    ++sendAmount;
    sendCount += static_cast<int>(bytes);
  }

  /// Hands the counts to `report` in the order above. They start again from 0, whatever it does.
  template <class Report>
  void TakeAll(const Report& report) {
    report(sendAmount.exchange(0), sendCount.exchange(0), receiveAmount.exchange(0), receiveCount.exchange(0),
           resolveAmount.exchange(0), sendLoopNum.exchange(0), revdLoopNum.exchange(0));
  }
};

}  // namespace Net::Wire

#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <span>

#include "net/protocol/Operation.h"
#include "platform/base/Clock.h"
#include "platform/reflect/List.h"

namespace Net::Client {

/// The match's operation lists, without a gap and in the order of their numbers. It belongs to the main thread.
class FrameBuffer {
 public:
  /// What the buffer needs from its client.
  struct Services {
    std::function<void(std::uint16_t from)> requestFill;
    std::function<void(Duration delay, std::function<void()> action)> runLater;
  };

  explicit FrameBuffer(Services services) : services_(std::move(services)) {}

  List<Share::OperationList> Snapshots;
  /// The number of the next list expected, and the stamp of the lists that are sent.
  std::atomic<std::uint16_t> Frame = 0;
  /// The match's own position; the buffer only sets it back to 0.
  std::atomic<std::uint32_t> CurrentViewFrame = 0;
  /// False while the answer to a fill request is awaited.
  std::atomic<bool> IsFillFrame = true;
  /// False while a reset is pending, when the match must not step.
  std::atomic<bool> StartUpdateFrame = true;
  /// Set by the match, cleared by every reset.
  std::atomic<bool> StartBattle = false;

  /// Keeps the expected list, and starts over at list 0. A gap asks for a fill; a list from the past clears the cache.
  void AcceptList(Share::OperationList list);

  /// Keeps those lists of a fill answer that come in turn.
  void FillFrameCallback(std::span<const Share::OperationList> lists);

  /// Holds the match, and empties the buffer a second later.
  void ClearingFrameCache();

 private:
  void Append(Share::OperationList list);
  void Restart();

  Services services_;
  // A client that has no main thread runs its posted work on whichever thread posts it.
  std::recursive_mutex mutex_;
};

}  // namespace Net::Client

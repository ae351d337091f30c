#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "net/server/QueueRecords.h"
#include "platform/base/FunctionRef.h"
#include "platform/os/Signal.h"

namespace Net::Server {

/// The receive workers' unpacking, shared among the clients. A worker hands a client's gzipped datagram or stream read
/// over, and every later one of that client follows it, so that the client's own order holds while the worker goes on
/// with the others' pings, inputs and acknowledgements. The unpacking threads take the waiting clients in turn, the one
/// with the most of its allowance left first, one costly piece a turn: one client alone may use all of it, and many
/// share it. A client's pieces are read by one thread at a time: its worker, or, while it waits here, the unpacking
/// thread whose turn it is. For any thread.
class UnpackShare {
 public:
  /// What the client has left of its allowance; the most goes first.
  using Priority = FunctionRef<double(NetPlayer&)>;
  using IsCostly = FunctionRef<bool(const RevdDataBuffer&)>;

  /// Puts `item` behind what its client has waiting here, and says true; false, leaving it, when it has nothing.
  /// `weight` counts in `WaitingWeight` until it is read.
  bool Follow(RevdDataBuffer& item, std::size_t weight);

  /// Makes the client wait for a turn, with `item` first.
  void Hand(RevdDataBuffer item, std::size_t weight);

  /// What the client has waiting here, by the weights that its pieces came with.
  [[nodiscard]] std::size_t WaitingWeight(const NetPlayer& client) const;

  /// For an unpacking thread: the waiting client whose turn is next. Null once `deadline` passes first, or the thread
  /// is asked to stop.
  [[nodiscard]] std::shared_ptr<NetPlayer> TakeTurn(Priority priority, TimePoint deadline);

  /// The next piece of the client whose turn it is: the first one, and after it those that are not costly. With none,
  /// the turn ends, and the client waits for another if it has pieces left.
  [[nodiscard]] std::optional<RevdDataBuffer> Next(const NetPlayer& client, bool isFirst, IsCostly isCostly);

  /// Forgets everything that waits, when no thread reads.
  void Clear();

 private:
  struct Piece {
    RevdDataBuffer item;
    std::size_t weight;
  };
  struct Waiting {
    std::deque<Piece> pieces;
    std::size_t weight = 0;
    std::uint64_t since = 0;  // Breaks ties: the one that has waited longest goes first.
    bool isInTurn = false;
  };

  mutable std::mutex mutex_;
  std::unordered_map<const NetPlayer*, Waiting> waiting_;
  std::uint64_t arrivals_ = 0;
  Os::Signal arrived_;
};

}  // namespace Net::Server

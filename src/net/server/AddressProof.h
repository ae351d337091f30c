#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/base/Bytes.h"
#include "platform/base/Clock.h"

namespace Net::Server {

/// Whether a datagram client has shown that it reads what the server sends to the address that its datagrams name,
/// which anyone may forge. A client echoes a ping's payload as it is, so a ping whose payload nobody else can make
/// proves it: the time stamp of the round trip, masked with a key of the player's own from the system's random source.
/// An acknowledgement proves nothing, since its frame and chunk numbers are easy to guess.
///
/// Two kinds of ping carry the stamp: the server's own probes, sent until the address is proven, and the pings that
/// measure the round trip. Each has its key, so that the echo of a probe is told from the echo of a ping. For any
/// thread.
class AddressProof {
 public:
  enum class Kind : std::uint8_t { Probe, Ping };

  struct Echo {
    Kind kind;
    double roundTripMs;
  };

  AddressProof();

  /// The payload of a ping of `kind` sent at `now`: 8 bytes, as every ping's.
  [[nodiscard]] Bytes Stamp(TimePoint now, Kind kind) const;

  /// Empty unless `echo` is a stamp of ours sent no longer than `limit` before `now`: a guess has about one chance in
  /// 2^64 divided by the ticks of `limit`, one in 10^11 for 20 s.
  [[nodiscard]] std::optional<Echo> Read(ByteView echo, TimePoint now, Duration limit) const;

  [[nodiscard]] bool IsProven() const { return isProven_.load(std::memory_order_acquire); }
  void Prove() { isProven_.store(true, std::memory_order_release); }

  /// Asks the send pass for a probe, unless the address is proven.
  void Want() {
    if (!IsProven()) isWanted_.store(true, std::memory_order_release);
  }
  [[nodiscard]] bool IsWanted() const { return isWanted_.load(std::memory_order_acquire); }

  // For the send pass. Probes go at least a time-out apart, so that the echo of one does not earn the next.
  [[nodiscard]] bool IsDue(TimePoint now) const { return IsWanted() && now >= nextProbe_; }
  /// A probe that is wanted waits for this.
  [[nodiscard]] TimePoint NextProbe() const { return nextProbe_; }
  void Sent(TimePoint next) {
    nextProbe_ = next;
    isWanted_.store(false, std::memory_order_release);
  }

 private:
  [[nodiscard]] std::uint64_t KeyOf(Kind kind) const { return kind == Kind::Probe ? probeKey_ : pingKey_; }

  std::uint64_t probeKey_ = 0;
  std::uint64_t pingKey_ = 0;
  std::atomic<bool> isProven_ = false;
  std::atomic<bool> isWanted_ = false;
  TimePoint nextProbe_ = TimePoint::min();  // The send pass's.
};

}  // namespace Net::Server

#pragma once

#include <atomic>
#include <limits>
#include <optional>

#include "net/wire/BodyWriter.h"
#include "net/wire/ChannelSettings.h"
#include "net/wire/Record.h"
#include "net/wire/ReliableReceiver.h"
#include "net/wire/ReliableSender.h"
#include "platform/base/Clock.h"

/// The reliable channel as both ends run it, around their own sender and receiver for each peer.
namespace Net::Wire {

/// Where the two ends' channels differ.
struct ChannelRules {
  const ChannelSettings& settings;
  const Clock& clock;
  /// A client spreads `MTPS` over a thousand passes; a server may spend all of it on one peer in each.
  End end;
  /// Milliseconds between resends under `RTOMode::Fixed`.
  int fixedRtoMs;
  /// What the peer may be sent in all, as `SendBudget::allowance`, asked once the feedback has been applied; no limit
  /// without it.
  std::optional<FunctionRef<std::int64_t()>> allowance = std::nullopt;
};

/// What a send pass does with what it makes, all on the thread of the pass.
struct SendPassSinks {
  /// Appends a head with a fresh check pair, which all chunks of a frame share.
  FunctionRef<void(Bytes& head)> writeHead;
  /// Appends up to `count` queued records to `body`, with no head.
  FunctionRef<void(Bytes& body, int count)> writeBody;
  ReliableSender::Seal seal;
  ProgressSink progress;
  /// While true, due chunks stay due rather than being handed on once more.
  FunctionRef<bool()> isBacklogged;
  ReliableSender::Send send;
};

/// One pass of the sending half for one peer: makes a frame of up to `kMaxRecordsPerFrame` queued records when the
/// window allows, applies the peer's feedback, and sends the chunks that are due. Under `RTOMode::Fixed` it first sets
/// `rtoMs` to `fixedRtoMs`.
void SendReliable(ReliableSender& sender, ModelQueue& models, std::atomic<double>& rtoMs, const ChannelRules& rules,
                  const SendPassSinks& sinks);

/// Hands the receiving half the payload of a chunk record, on the peer's receiving thread. Without `maxPendingBytes`,
/// the peer's next frame may be as long as a frame can be and the frames behind it wait within the settings'
/// `MaxPendingBytes`; with it, as for a peer that has yet to be trusted, all that it has waiting shares that cap.
/// `roomBytes` is what a frame that has not begun may add now.
void ReceiveChunk(ReliableReceiver& receiver, ByteView payload, double rtoMs, const ChannelRules& rules,
                  const ReliableReceiver::Sinks& sinks, std::optional<std::int64_t> maxPendingBytes = std::nullopt,
                  std::int64_t roomBytes = std::numeric_limits<std::int64_t>::max());

}  // namespace Net::Wire

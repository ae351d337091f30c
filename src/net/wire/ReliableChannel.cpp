#include "net/wire/ReliableChannel.h"

#include <algorithm>

namespace Net::Wire {

void SendReliable(ReliableSender& sender, ModelQueue& models, std::atomic<double>& rtoMs, const ChannelRules& rules,
                  const SendPassSinks& sinks) {
  const ChannelSettings& settings = rules.settings;
  if (settings.RTOMode == Share::RTOMode::Fixed) rtoMs = rules.fixedRtoMs;
  const int count = std::min(models.Count(), ReliableSender::kMaxRecordsPerFrame);
  if (count > 0 && sender.MayAddFrame(settings.Seqencing)) {
    Bytes head;
    Bytes body;
    sinks.writeHead(head);
    sinks.writeBody(body, count);
    sender.AddFrame(body, settings.MTU, head);
  }
  sender.ApplyFeedback(sinks.progress);
  const TimePoint now = rules.clock.Now();
  if (now < sender.NextDue() || sinks.isBacklogged()) return;
  SendBudget budget =
      rules.end == End::Client ? SendBudget::OfClient(settings.MTPS) : SendBudget::OfServer(settings.MTPS);
  if (rules.allowance) budget.allowance = (*rules.allowance)();
  sender.SendDue(now, rtoMs, budget, sinks.seal, sinks.send);
}

void ReceiveChunk(ReliableReceiver& receiver, ByteView payload, double rtoMs, const ChannelRules& rules,
                  const ReliableReceiver::Sinks& sinks, std::optional<std::int64_t> maxPendingBytes,
                  std::int64_t roomBytes) {
  receiver.Receive(payload, rules.clock.Now(),
                   {.mtu = rules.settings.MTU,
                    .rtoMs = rtoMs,
                    .maxPendingBytes = maxPendingBytes.value_or(rules.settings.MaxPendingBytes),
                    .nextFrameMayFillTheChannel = !maxPendingBytes,
                    .roomBytes = roomBytes},
                   sinks);
}

}  // namespace Net::Wire

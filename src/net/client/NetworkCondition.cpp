#include "net/client/NetworkCondition.h"

#include <fmt/core.h>

#include <algorithm>

#include "net/client/ClientBase.h"
#include "net/client/ClientClock.h"
#include "net/protocol/NetCmd.h"
#include "net/protocol/RPCFun.h"

namespace Net::Client {

using namespace std::chrono_literals;

void NetworkCondition::Describe(Reflect::TypeBuilder<NetworkCondition>& type) {
  const auto reply = [](NetworkCondition& self, int frames, int probe) { self.NetworkDelay(frames, probe); };
  type.LiveClass("Net.Client.NetworkCondition").Method("NetworkDelay", reply, Share::Rpc());
}

void NetworkCondition::Start() {
  ClientBase* client = ClientBase::Instance;
  if (client == nullptr) throw NullReferenceError();
  Start(*client);
}

void NetworkCondition::Start(ClientBase& client) {
  if (prober_) return;
  client.AddRpcHandle(this);
  client_ = client.Weak();
  clock_ = client.clock.load();
  frame = 0;
  {
    const std::lock_guard lock(mutex_);
    out_.reset();
  }
  // Each second is counted from the reading before a probe, so that whoever sees the probe can turn the clock on.
  prober_ = std::make_unique<Os::Thread>("NetworkCondition", [this, due = clock_.load()->Now() + 1s]() mutable {
    for (const Clock& clock = *clock_.load(); SleepOn(clock, due); due += 1s) {
      due = clock.Now();
      Tick(due);
    }
  });
}

// The frames are taken last, so that whoever sees the count start again knows that this second has been dealt with.
void NetworkCondition::Tick(TimePoint now) {
  const int frames = frame;
  if (const auto probe = NextProbe(now); probe && !SendProbe(frames, probe->number)) {
    const std::lock_guard lock(mutex_);
    if (out_ && out_->number == probe->number) out_.reset();
  }
  frame -= frames;
}

std::optional<NetworkCondition::Probe> NetworkCondition::NextProbe(TimePoint now) {
  bool connected = false;
  client_.Use([&](ClientBase& client) { connected = client.Connected; });
  const std::lock_guard lock(mutex_);
  if (!connected) {
    out_.reset();  // It has gone with its connection.
    return std::nullopt;
  }
  if (out_ && now - out_->sent < kLostAfter) return std::nullopt;
  // Remembered before it is sent, since the reply may come before the send returns.
  out_ = Probe{++lastNumber_, now};
  sent_.push_back(*out_);
  if (sent_.size() > kRemembered) sent_.pop_front();
  return out_;
}

bool NetworkCondition::SendProbe(int frames, int number) {
  bool sent = false;
  client_.Use([&](ClientBase& client) {
    sent = client.Connected;
    if (sent) client.Send(Share::NetCmd::Local, "NetworkDelay", frames, number);
  });
  return sent;
}

void NetworkCondition::NetworkDelay(int frames, int probe) {
  std::unique_lock lock(mutex_);
  const auto answered = std::ranges::find(sent_, probe, &Probe::number);
  if (answered == sent_.end()) return;  // Came twice, or too late to be told from a later probe.
  const TimePoint sent = answered->sent;
  sent_.erase(answered);
  if (out_ && out_->number == probe) out_.reset();
  lock.unlock();
  Show(frames, sent);
}

void NetworkCondition::NetworkDelay(int frames) {
  std::unique_lock lock(mutex_);
  if (!out_) return;
  const Probe probe = *std::exchange(out_, std::nullopt);
  std::erase_if(sent_, [&](const Probe& known) { return known.number == probe.number; });
  lock.unlock();
  Show(frames, probe.sent);
}

void NetworkCondition::Show(int frames, TimePoint sent) {
  const auto delayMs = static_cast<int>((clock_.load()->Now() - sent) / 1ms);
  delayTime = delayMs;
  ShowFPS(fmt::format("FPS:{}  {}ms", frames, delayMs), frames, delayMs);
}

void NetworkCondition::Dispose() {
  prober_ = nullptr;
  std::exchange(client_, {}).Use([this](ClientBase& client) { client.RemoveRpc(this); });
}

}  // namespace Net::Client

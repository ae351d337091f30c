#include "net/client/NetworkCondition.h"

#include <fmt/core.h>

#include "net/client/ClientBase.h"
#include "net/client/ClientClock.h"
#include "net/protocol/NetCmd.h"
#include "net/protocol/RPCFun.h"

namespace Net::Client {

using namespace std::chrono_literals;

void NetworkCondition::Describe(Reflect::TypeBuilder<NetworkCondition>& type) {
  type.LiveClass("Net.Client.NetworkCondition").Method("NetworkDelay", &NetworkCondition::NetworkDelay, Share::Rpc());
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
  awaited_ = false;
  // Each second is counted from the reading before a probe, so that whoever sees the probe can turn the clock on.
  prober_ = std::make_unique<Os::Thread>("NetworkCondition", [this, due = clock_.load()->Now() + 1s]() mutable {
    for (const Clock& clock = *clock_.load(); SleepOn(clock, due); due += 1s) {
      due = clock.Now();
      Probe(due);
    }
  });
}

void NetworkCondition::Probe(TimePoint now) {
  const int frames = frame.exchange(0);
  if (awaited_ && now - time_.load() < kLostAfter) return;
  time_ = now;
  awaited_ = true;
  client_.Use([frames](ClientBase& client) { client.Send(Share::NetCmd::Local, "NetworkDelay", frames); });
}

void NetworkCondition::NetworkDelay(int frames) {
  if (!awaited_.exchange(false)) return;  // The reply to a probe that was given up.
  const auto delayMs = static_cast<int>((clock_.load()->Now() - time_.load()) / 1ms);
  delayTime = delayMs;
  ShowFPS(fmt::format("FPS:{}  {}ms", frames, delayMs), frames, delayMs);
}

void NetworkCondition::Dispose() {
  prober_ = nullptr;
  std::exchange(client_, {}).Use([this](ClientBase& client) { client.RemoveRpc(this); });
}

}  // namespace Net::Client

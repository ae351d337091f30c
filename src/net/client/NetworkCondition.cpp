#include "net/client/NetworkCondition.h"

#include <fmt/core.h>

#include "net/client/ClientBase.h"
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
  frame = 0;
  prober_ = std::make_unique<Os::Thread>("NetworkCondition", [this] {
    while (Os::Sleep(1s)) Probe();
  });
}

void NetworkCondition::Probe() {
  time_ = clock_.Now();
  client_.Use(
      [frames = frame.exchange(0)](ClientBase& client) { client.Send(Share::NetCmd::Local, "NetworkDelay", frames); });
}

void NetworkCondition::NetworkDelay(int frames) {
  const auto delayMs = static_cast<int>((clock_.Now() - time_.load()) / 1ms);
  delayTime = delayMs;
  ShowFPS(fmt::format("FPS:{}  {}ms", frames, delayMs), frames, delayMs);
}

void NetworkCondition::Dispose() {
  prober_ = nullptr;
  std::exchange(client_, {}).Use([this](ClientBase& client) { client.RemoveRpc(this); });
}

}  // namespace Net::Client

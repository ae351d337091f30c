#include "net/client/ReplyWaits.h"

namespace Net::Client {

void ReplyWaits::Add(const std::string& name, Duration timeout, Waiter waiter) {
  const std::lock_guard lock(mutex_);
  const std::uint64_t serial = ++lastSerial_;
  slots_[name][serial] = {std::move(waiter), timeouts_.Add(timeout, [this, name, serial] { Expire(name, serial); })};
}

bool ReplyWaits::Complete(const std::string& name, const Share::RPCModel& reply) {
  std::unique_lock lock(mutex_);
  const auto slot = slots_.extract(name);
  lock.unlock();
  if (!slot) return false;
  for (const auto& [serial, wait] : slot.mapped()) {
    timeouts_.Cancel(wait.timeout);
    wait.waiter(&reply);
  }
  return true;
}

void ReplyWaits::Expire(const std::string& name, std::uint64_t serial) {
  std::unique_lock lock(mutex_);
  const auto slot = slots_.find(name);
  if (slot == slots_.end()) return;
  const auto wait = slot->second.extract(serial);
  lock.unlock();
  if (wait) wait.mapped().waiter(nullptr);
}

}  // namespace Net::Client

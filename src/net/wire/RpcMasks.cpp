#include "net/wire/RpcMasks.h"

#include <fmt/core.h>

#include <mutex>

#include "containers/NDebug.h"

namespace Net::Wire {

void RpcMasks::Bind(std::uint16_t mask, const std::string& name) {
  if (mask == 0) return;
  std::unique_lock lock(mutex_);
  const std::string bound = names_.try_emplace(mask, name).first->second;
  lock.unlock();
  if (bound != name)
    NDebug::LogError(fmt::format("错误! 请修改Rpc方法{}或{}的mask值, mask值必须是唯一的!", name, bound));
}

std::optional<std::string> RpcMasks::Find(std::uint16_t mask) const {
  const std::shared_lock lock(mutex_);
  const auto bound = names_.find(mask);
  return bound != names_.end() ? std::optional(bound->second) : std::nullopt;
}

std::optional<std::string> RpcMasks::NameOf(const Share::RPCModel& call) const {
  return call.methodMask != 0 ? Find(call.methodMask) : call.func;
}

std::string RpcMasks::NameOrMask(const Share::RPCModel& call) const {
  auto name = NameOf(call);
  return name ? std::move(*name) : fmt::format("[mask:{0}]", call.methodMask);
}

}  // namespace Net::Wire

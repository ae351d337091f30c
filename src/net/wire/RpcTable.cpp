#include "net/wire/RpcTable.h"

#include <algorithm>

#include "net/protocol/RPCFun.h"

namespace Net::Wire {

using Share::RPCMethod;

std::vector<RPCMethod> MarkedMethodsOf(const Boxed& target) {
  if (!target) throw ArgumentNullError("target");
  std::vector<RPCMethod> marked;
  for (const Share::MethodHandle& method : target.GetType()->Methods()) {
    const auto* mark = method->GetMarks().Find<Share::RPCFun>();
    if (mark != nullptr && !method->IsStatic()) marked.emplace_back(target, method, mark->cmd);
  }
  return marked;
}

std::uint16_t MaskOf(const RPCMethod& item) {
  const auto* mark = item.method ? item.method->GetMarks().Find<Share::RPCFun>() : nullptr;
  return mark != nullptr ? mark->mask : 0;
}

bool RpcTable::Add(const Boxed& target, bool append) {
  const std::lock_guard change(changeMutex_);
  if (!append && HasTarget(target)) return false;
  for (RPCMethod& item : MarkedMethodsOf(target)) {
    masks_.Bind(MaskOf(item), item.method->Name());
    Add(std::move(item));
  }
  return true;
}

void RpcTable::Add(RPCMethod item) {
  if (!item.method) throw ArgumentNullError("method");
  const std::lock_guard change(changeMutex_);
  const Methods known = Find(item.method->Name());
  auto methods = std::make_shared<std::vector<RPCMethod>>(known ? *known : std::vector<RPCMethod>());
  methods->push_back(item);

  const std::lock_guard lock(mutex_);
  byName_[item.method->Name()] = std::move(methods);
  all_.push_back(std::move(item));
}

RpcTable::Methods RpcTable::Find(const std::string& name) const {
  const std::shared_lock lock(mutex_);
  const Methods* methods = byName_.Find(name);
  return methods != nullptr ? *methods : nullptr;
}

bool RpcTable::HasTarget(const Boxed& target) const {
  return std::ranges::any_of(Listed(), [&](const RPCMethod& item) { return item.target.Refers(target); });
}

std::vector<std::string> RpcTable::Names() const {
  const std::shared_lock lock(mutex_);
  std::vector<std::string> names;
  for (const auto& [name, methods] : byName_) names.push_back(name);
  return names;
}

std::vector<RPCMethod> RpcTable::All() const {
  const std::shared_lock lock(mutex_);
  return all_;
}

void RpcTable::RemoveTarget(const Boxed& target) {
  // A target that is being destroyed can no longer be compared, and goes as an orphan.
  RemoveIf([&](const RPCMethod& item) { return item.IsOrphaned() || (target && item.target.Lock() == target); });
}

void RpcTable::RemoveMethod(const Reflect::Method& method) {
  RemoveIf([&](const RPCMethod& item) { return item.method.get() == &method; });
}

void RpcTable::RemoveName(const std::string& name) {
  const std::lock_guard change(changeMutex_);
  const std::lock_guard lock(mutex_);
  byName_.Remove(name);
}

void RpcTable::RemoveGone() {
  if (std::ranges::any_of(Listed(), &RPCMethod::IsOrphaned)) RemoveIf(std::mem_fn(&RPCMethod::IsOrphaned));
}

void RpcTable::Clear() {
  RemoveIf([](const RPCMethod&) { return true; });
}

std::vector<RPCMethod> RpcTable::Listed() const {
  const std::shared_lock lock(mutex_);
  std::vector<RPCMethod> listed;
  for (const auto& [name, methods] : byName_) listed.insert(listed.end(), methods->begin(), methods->end());
  return listed;
}

void RpcTable::RemoveIf(FunctionRef<bool(const RPCMethod&)> matches) {
  const std::lock_guard change(changeMutex_);
  Dictionary<std::string, Methods> byName;
  std::vector<RPCMethod> all;
  for (const std::string& name : Names()) {
    const Methods methods = Find(name);
    std::vector<RPCMethod> kept;
    if (methods) std::ranges::remove_copy_if(*methods, std::back_inserter(kept), matches);
    all.insert(all.end(), kept.begin(), kept.end());
    if (!kept.empty()) byName.Add(name, std::make_shared<const std::vector<RPCMethod>>(std::move(kept)));
  }
  const std::lock_guard lock(mutex_);
  std::swap(byName_, byName);
  all_.swap(all);
}

}  // namespace Net::Wire

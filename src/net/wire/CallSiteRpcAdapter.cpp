/*
 * Maps method names to invokers for incoming calls. `Add` binds each method's mask and name and
 * lists its invoker, and `Find` turns a call into a name and looks that up. The mutex covers the
 * map alone, and invokers are shared pointers, so one that was found stays usable after its
 * removal.
 */
#include "net/wire/CallSiteRpcAdapter.h"

#include <fmt/core.h>

#include "net/wire/RpcTable.h"

namespace Net::Adapter {

void CallSiteTable::Add(const Boxed& target) {
  // Frees the names of targets that have gone, so that a new object can register the same methods.
  RemoveGone();
  for (const Share::RPCMethod& item : Wire::MarkedMethodsOf(target)) {
    const std::string& name = item.method->Name();
    masks_.Bind(Wire::MaskOf(item), name);
    auto invoker = RPCPTR::For(item);
    const std::lock_guard lock(mutex_);
    if (!invokers_.try_emplace(name, std::move(invoker)).second) {
      throw ArgumentError(fmt::format("已经有{0}键存在!, 添加失败!", name));
    }
  }
}

void CallSiteTable::Remove(const Boxed& target) {
  if (const auto* name = target.TryGet<std::string>()) {
    const std::lock_guard lock(mutex_);
    invokers_.erase(*name);
  } else {
    RemoveIf([&](const Boxed& own) { return !own || own == target; });
  }
}

void CallSiteTable::RemoveGone() {
  RemoveIf([](const Boxed& own) { return !own; });
}

std::shared_ptr<const RPCPTR> CallSiteTable::Find(const Share::RPCModel& call) const {
  const std::string name = masks_.NameOrMask(call);
  const std::lock_guard lock(mutex_);
  const auto found = invokers_.find(name);
  return found != invokers_.end() ? found->second : nullptr;
}

CallSiteTable::Invokers CallSiteTable::Snapshot() const {
  const std::lock_guard lock(mutex_);
  return invokers_;
}

// Looking at a target may run its code, so that happens outside the lock.
void CallSiteTable::RemoveIf(FunctionRef<bool(const Boxed&)> matches) {
  for (const auto& [name, invoker] : Snapshot()) {
    if (!matches(invoker->target.Lock())) continue;
    const std::lock_guard lock(mutex_);
    const auto listed = invokers_.find(name);
    // The name may have been registered anew since the snapshot, and the newer invoker must stay.
    if (listed != invokers_.end() && listed->second == invoker) invokers_.erase(listed);
  }
}

void CallSiteRpcAdapter<void>::OnRpcExecute(const Share::RPCModel& model) {
  const auto invoker = RPCS.Find(model);
  if (!invoker) return;
  if (!Context) return invoker->Invoke(model.pars);
  // The posted call owns its parameters but not the invoker, so it does nothing if the invoker has
  // been released before it runs.
  Context->Post([registered = std::weak_ptr(invoker), pars = model.pars] {
    if (const auto still = registered.lock()) still->Invoke(pars);
  });
}

}  // namespace Net::Adapter

#pragma once

#include <map>
#include <mutex>

#include "net/protocol/NetCmd.h"
#include "net/wire/Adapters.h"
#include "net/wire/RPCPTR.h"
#include "net/wire/RpcMasks.h"
#include "platform/base/FunctionRef.h"
#include "platform/os/MainThreadContext.h"

namespace Net::Adapter {

/// One invoker for each method name, made at registration. For any thread.
class CallSiteTable {
 public:
  /// Raises an error at the first method whose name is taken or that cannot be invoked; those before it stay.
  void Add(const Boxed& target);
  /// `target` is an object or a method's name.
  void Remove(const Boxed& target);
  void RemoveGone();

  /// Null when the call is meant for no method here.
  [[nodiscard]] std::shared_ptr<const RPCPTR> Find(const Share::RPCModel& call) const;

 private:
  using Invokers = std::map<std::string, std::shared_ptr<const RPCPTR>>;

  [[nodiscard]] Invokers Snapshot() const;
  void RemoveIf(FunctionRef<bool(const Boxed& target)> matches);

  mutable std::mutex mutex_;
  Invokers invokers_;
  Wire::RpcMasks masks_;
};

/// A server's remote-call adapter with one method to a name. It calls on the receive worker, and gives a `SafeCall`
/// method the player first.
template <class Player = void>
class CallSiteRpcAdapter : public Share::IRPCAdapter<Player> {
 public:
  void AddRpcHandle(const Boxed& target, bool /*append*/) override { RPCS.Add(target); }
  void RemoveRpc(const Boxed& target) override { RPCS.Remove(target); }

  void OnRpcExecute(const std::shared_ptr<Player>& client, const Share::RPCModel& model) override {
    const auto invoker = RPCS.Find(model);
    if (!invoker) return;
    if (invoker->cmd != Share::NetCmd::SafeCall) return invoker->Invoke(model.pars);
    std::vector<Boxed> pars = BoxAll(client);
    pars.insert(pars.end(), model.pars.begin(), model.pars.end());
    invoker->Invoke(pars);
  }

 protected:
  CallSiteTable RPCS;
};

/// The client's form. It calls on the main thread if it was made there, and otherwise on the receive thread.
template <>
class CallSiteRpcAdapter<void> : public Share::IRPCAdapter<> {
 public:
  void AddRpcHandle(const Boxed& target, bool /*append*/) override { RPCS.Add(target); }
  void OnRpcExecute(const Share::RPCModel& model) override;
  void RemoveRpc(const Boxed& target) override { RPCS.Remove(target); }
  void CheckRpcUpdate() override { RPCS.RemoveGone(); }

 protected:
  const std::shared_ptr<Os::MainThreadContext> Context = Os::MainThreadContext::Current();
  CallSiteTable RPCS;
};

}  // namespace Net::Adapter

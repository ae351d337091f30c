#pragma once

#include <memory>

#include "net/protocol/ISerializeAdapter.h"
#include "platform/base/Errors.h"

namespace Net::Share {

enum class AdapterType : std::int32_t { Serialize, RPC, NetworkEvt };

/// Replaces a server's remote-call registry; without a player type, a client's. Calls arrive on receive threads.
template <class Player = void>
class IRPCAdapter : public virtual IAdapter {
 public:
  virtual void AddRpcHandle(const Boxed& target, bool append) = 0;
  virtual void OnRpcExecute(const std::shared_ptr<Player>& client, const RPCModel& model) = 0;
  virtual void RemoveRpc(const Boxed& target) = 0;
};

template <>
class IRPCAdapter<void> : public virtual IAdapter {
 public:
  virtual void AddRpcHandle(const Boxed& target, bool append) = 0;
  virtual void OnRpcExecute(const RPCModel& model) = 0;
  virtual void RemoveRpc(const Boxed& target) = 0;
  /// Once a second: lets go of the methods whose target has gone.
  virtual void CheckRpcUpdate() = 0;
};

}  // namespace Net::Share

namespace Net::Wire {

/// What either end raises for an adapter of no kind that it takes.
[[nodiscard]] inline ArgumentError UnknownAdapterError() {
  return ArgumentError("无法识别的适配器!， 注意: IRPCAdapter<Player>是服务器的RPC适配器，IRPCAdapter是客户端适配器！");
}

/// Raises `ArgumentNullError` for no adapter, and `InvalidCastError` for one of another kind.
template <class Kind>
[[nodiscard]] std::shared_ptr<Kind> AdapterAs(const std::shared_ptr<Share::IAdapter>& adapter) {
  if (!adapter) throw ArgumentNullError("adapter");
  if (auto typed = std::dynamic_pointer_cast<Kind>(adapter)) return typed;
  throw InvalidCastError("The adapter is not of the kind that it is to be installed as.");
}

}  // namespace Net::Wire

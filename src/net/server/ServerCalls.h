#pragma once

#include "net/wire/RpcTable.h"
#include "net/wire/SerializerHooks.h"

namespace Net::Server {

class NetPlayer;

/// A server's remote-call registry and its serializers, each of which an adapter can replace. For any thread.
class ServerCalls : public Wire::SerializerHooks {
 public:
  /// The server's own registry: its methods in order and by name, and their masks.
  Wire::RpcTable Rpcs;

  Hook<void(const Boxed& target, bool append)> OnAddRpcHandle;
  Hook<void(const Boxed& target)> OnRemoveRpc;

  /// Registers the methods of `target` that are marked `Rpc`; a second time only with `append`. The target is held
  /// weakly. One that is given by plain pointer and is not shared has to be removed before it dies.
  void AddRpcHandle(const Boxed& target, bool append = false);
  void RemoveRpc(const Boxed& target);

  /// All that the server sends and receives passes through these, which call the hooks of the same names.
  [[nodiscard]] virtual Bytes OnSerializeRpc(const Share::RPCModel& model) { return OnSerializeRPC(model); }
  [[nodiscard]] virtual Share::FuncData OnDeserializeRpc(ByteView buffer) { return OnDeserializeRPC(buffer); }
  [[nodiscard]] virtual Bytes OnSerializeOpt(const Share::OperationList& list) { return OnSerializeOPT(list); }
  [[nodiscard]] virtual Share::OperationList OnDeserializeOpt(ByteView buffer) { return OnDeserializeOPT(buffer); }

 protected:
  ~ServerCalls() = default;

  void AddRpcInternal(const Boxed& target, bool append) { Rpcs.Add(target, append); }
  void RemoveRpcInternal(const Boxed& target) { Rpcs.RemoveTarget(target); }

  /// Runs every method of the call's name. One that is registered as a `SafeCall` gets the player first.
  void OnRpcExecuteInternal(NetPlayer& client, const Share::RPCModel& model);

  [[nodiscard]] static Bytes OnSerializeRpcInternal(const Share::RPCModel& model);
  [[nodiscard]] static Share::FuncData OnDeserializeRpcInternal(ByteView buffer);
  [[nodiscard]] static Bytes OnSerializeOptInternal(const Share::OperationList& list);
  [[nodiscard]] static Share::OperationList OnDeserializeOptInternal(ByteView buffer);

  /// Gives each hook that is unset the function above.
  void InstallDefaults();

 private:
  void InstallDefaultRegistry();
};

}  // namespace Net::Server

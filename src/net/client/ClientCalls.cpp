/*
 * Routes incoming remote calls to the methods registered for them, and supplies the defaults
 * behind the hooks that adapters may replace. A call enters through AddRpcBuffer, which looks up
 * the methods of its name and either invokes them there or puts them in revdBuffers_. FixedUpdate
 * later drains that queue on its caller's thread and then reports the connection state. revdMutex_
 * guards the queue and is not held while a method runs, so a called method may queue further
 * calls.
 */
#include <fmt/core.h>

#include "net/client/ClientBase.h"
#include "net/protocol/NetCmd.h"
#include "serialization/converters/NetConvert.h"

namespace Net::Client {
namespace {

using Share::AdapterType;

// Every value is followed by the separator, the last one too, so two values a and b read "a , b ,
// ". A call without parameters reads "null".
std::string FailureText(const Share::RevdBuffer& rpc, const std::exception& error) {
  std::string pars = rpc.pars.empty() ? "null" : "";
  for (const Boxed& value : rpc.pars) pars += value.ToString() + " , ";
  return fmt::format("BUG:{0} -> Target:{1} -> Pars:{2} -> {3}", rpc.name, rpc.target.ToString(), pars, error.what());
}

// A null adapter is of no kind, since the cast of a null pointer gives null. AddAdapter then ends
// in UnknownAdapterError.
template <class Kind>
bool Is(const std::shared_ptr<Share::IAdapter>& adapter) {
  return dynamic_cast<const Kind*>(adapter.get()) != nullptr;
}

}  // namespace

// Open runs this on every connect, so a hook that an adapter or the host has filled before must
// keep its value. That is why each one is set only if unset.
void ClientBase::InstallDefaultHooks() {
  OnAddRpcHandle.SetIfUnset(std::bind_front(&ClientBase::AddRpcInternal, this));
  OnRPCExecute.SetIfUnset(std::bind_front(&ClientBase::AddRpcBuffer, this));
  OnRemoveRpc.SetIfUnset(std::bind_front(&ClientBase::RemoveRpcInternal, this));
  OnSerializeRPC.SetIfUnset(std::bind_front(&ClientBase::OnSerializeRpcInternal, this));
  OnDeserializeRPC.SetIfUnset(std::bind_front(&ClientBase::OnDeserializeRpcInternal, this));
  OnSerializeOPT.SetIfUnset(std::bind_front(&ClientBase::OnSerializeOptInternal, this));
  OnDeserializeOPT.SetIfUnset(std::bind_front(&ClientBase::OnDeserializeOptInternal, this));
}

Bytes ClientBase::OnSerializeRpcInternal(const Share::RPCModel& model) { return Share::NetConvert::Serialize(model); }

Share::FuncData ClientBase::OnDeserializeRpcInternal(ByteView buffer) { return Share::NetConvert::Deserialize(buffer); }

void ClientBase::AddRpcHandle(const Boxed& target, bool append) {
  // A target may be registered before Open has installed the defaults, so the hook is filled here
  // as well.
  OnAddRpcHandle.SetIfUnset(std::bind_front(&ClientBase::AddRpcInternal, this));
  OnAddRpcHandle(target, append);
}

void ClientBase::AddRpcInternal(const Boxed& target, bool append) {
  // The result of Add decides about the variables too: a target for which it returns false leaves
  // varSyncInfos untouched.
  if (rpcs_.Add(target, append)) varSyncInfos.Add(target);
}

void ClientBase::AddRpc(Share::RPCMethod item) {
  // The mask is bound first because the next line moves the item away. An item without a method
  // binds no mask but still reaches the table.
  if (item.method) rpcs_.Masks().Bind(Wire::MaskOf(item), item.method->Name());
  rpcs_.Add(std::move(item));
}

void ClientBase::RemoveRpc(const Boxed& target) {
  OnRemoveRpc.SetIfUnset(std::bind_front(&ClientBase::RemoveRpcInternal, this));
  OnRemoveRpc(target);
}

void ClientBase::RemoveRpcInternal(const Boxed& target) {
  // The type of the boxed value chooses what is removed: a string is taken as a name, a method as
  // that method, and anything else as the object whose methods were registered.
  if (const auto* name = target.TryGet<std::string>()) return rpcs_.RemoveName(*name);
  if (const auto* method = target.TryGet<Reflect::Method>()) return rpcs_.RemoveMethod(*method);
  rpcs_.RemoveTarget(target);
  if (target.Owner().use_count() == 0) ForgetUnshared(target);
}

// Nothing tells when an object that is not shared dies, which it may do as soon as it has been removed.
void ClientBase::ForgetUnshared(const Boxed& target) {
  varSyncInfos.Remove(target);
  const std::lock_guard lock(revdMutex_);
  for (QueuedCall& call : revdBuffers_) {
    // The entry stays in the queue with an empty target. RunQueuedCall then drops it, unless its
    // method is static and needs no object.
    if (call.target.Refers(target)) call.target = {};
  }
}

void ClientBase::AddRpcBuffer(const Share::RPCModel& model) {
  AddRpcBufferEvent(model);
  const std::string name = rpcs_.Masks().NameOrMask(model);
  // A call that completes a task in rpcTasks_ is used up by it and does not reach the registered
  // methods. AddRpcBufferEvent has seen the model by then, even one whose name is empty.
  if (name.empty() || rpcTasks_.Complete(name, model)) return;
  const Wire::RpcTable::Methods methods = rpcs_.Find(name);
  if (!methods) return;
  for (const Share::RPCMethod& item : *methods) {
    // Only ThreadRpc runs at once, on the calling thread, where an exception passes on to the
    // caller. The other commands wait for FixedUpdate, which logs failures instead.
    if (item.cmd != Share::NetCmd::ThreadRpc) {
      QueueCall({item.target, item.method, model.pars});
    } else if (const Boxed target = item.target.Lock(); target || item.method->IsStatic()) {
      item.method->Invoke(target, model.pars);
    }
  }
}

void ClientBase::AddRevdBuffer(Share::RevdBuffer rpc) {
  // A buffer without a method is dropped here, since RunQueuedCall uses the method without testing
  // it.
  if (rpc.method) QueueCall({rpc.target, std::move(rpc.method), std::move(rpc.pars)});
}

void ClientBase::QueueCall(QueuedCall call) {
  const std::lock_guard lock(revdMutex_);
  revdBuffers_.push_back(std::move(call));
}

std::optional<ClientBase::QueuedCall> ClientBase::TakeQueuedCall() {
  const std::lock_guard lock(revdMutex_);
  if (revdBuffers_.empty()) return std::nullopt;
  QueuedCall call = std::move(revdBuffers_.front());
  revdBuffers_.pop_front();
  return call;
}

void ClientBase::FixedUpdate() {
  std::unique_lock lock(revdMutex_);
  // Only the calls present at the start run in this tick. If three are queued and one of them
  // queues a fourth, three run now and the fourth waits, so a method that queues itself again
  // cannot hold the loop forever.
  const std::size_t arrived = revdBuffers_.size();
  lock.unlock();
  for (std::size_t i = 0; i < arrived; ++i) {
    // The lock was released after counting, so the queue may have shrunk since, and an empty
    // result is normal.
    if (auto call = TakeQueuedCall()) RunQueuedCall(std::move(*call));
  }
  StateHandle();
}

void ClientBase::RunQueuedCall(QueuedCall call) {
  // The target is locked for the length of the call. If the object has gone since the call was
  // queued, the call is dropped, except for a static method.
  const Share::RevdBuffer rpc(call.target.Lock(), std::move(call.method), std::move(call.pars));
  if (!rpc.target && !rpc.method->IsStatic()) return;
  if (LogRpc) NDebug::Log(fmt::format("RPC:{0}", rpc.name));
  try {
    OnInvokeRpc(rpc);
  } catch (const std::exception& error) {
    NDebug::LogError(FailureText(rpc, error));
  }
}

void ClientBase::OnInvokeRpc(const Share::RevdBuffer& rpc) { rpc.Invoke(); }

void ClientBase::CheckEventsUpdate() {
  RemoveGoneHandlers();
  // RemoveGoneHandlers sweeps the hooks that ClientEvents declares. These four are not among them
  // and need their own sweep.
  OnSerializeRPC.RemoveGone();
  OnDeserializeRPC.RemoveGone();
  OnSerializeOPT.RemoveGone();
  OnDeserializeOPT.RemoveGone();
}

void ClientBase::AddAdapter(const std::shared_ptr<Share::IAdapter>& adapter) {
  // The first kind that matches wins, so an adapter that is both a serializer and a call registry
  // is installed as a serializer only. The overload with a type installs it as the other.
  if (Is<Share::ISerializeAdapter>(adapter)) return AddAdapter(AdapterType::Serialize, adapter);
  if (Is<Share::IRPCAdapter<>>(adapter)) return AddAdapter(AdapterType::RPC, adapter);
  if (Is<Share::INetworkEvtAdapter>(adapter)) return AddAdapter(AdapterType::NetworkEvt, adapter);
  throw Wire::UnknownAdapterError();
}

void ClientBase::AddAdapter(AdapterType type, const std::shared_ptr<Share::IAdapter>& adapter) {
  using Registry = Share::IRPCAdapter<>;
  if (type == AdapterType::Serialize) {
    InstallSerializer(Wire::AdapterAs<Share::ISerializeAdapter>(adapter));
  } else if (type == AdapterType::NetworkEvt) {
    BindNetworkHandle(Wire::AdapterAs<Share::INetworkHandle>(adapter));
  } else if (type == AdapterType::RPC) {
    const auto registry = Wire::AdapterAs<Registry>(adapter);
    // Plain assignment replaces a default that is already in place, and a later
    // InstallDefaultHooks leaves these alone. The hooks change together so that adding, executing
    // and removing all reach the same registry.
    OnAddRpcHandle = std::bind_front(&Registry::AddRpcHandle, registry);
    OnRPCExecute = std::bind_front(&Registry::OnRpcExecute, registry);
    OnRemoveRpc = std::bind_front(&Registry::RemoveRpc, registry);
    OnCheckRpcUpdate = std::bind_front(&Registry::CheckRpcUpdate, registry);
  }
}

}  // namespace Net::Client

#include "net/server/ServerCalls.h"

#include <fmt/core.h>

#include "containers/NDebug.h"
#include "net/protocol/NetCmd.h"
#include "net/server/NetPlayer.h"
#include "platform/codec/Protobuf.h"
#include "serialization/converters/NetConvert.h"

namespace Net::Server {
namespace {

/// The types and not the values, one of which may be a password.
std::string ParameterTypes(std::span<const Boxed> pars) {
  std::string text;
  for (const Boxed& par : pars) text += (par ? par.GetType()->FullName() : "Null") + " , ";
  return pars.empty() ? "null" : text;
}

void Invoke(const Share::RPCMethod& rpc, NetPlayer& client, std::span<const Boxed> pars) {
  if (rpc.cmd != Share::NetCmd::SafeCall) return rpc.Invoke(pars);
  std::vector<Boxed> withPlayer = BoxAll(client.Self());
  withPlayer.insert(withPlayer.end(), pars.begin(), pars.end());
  rpc.Invoke(withPlayer);
}

}  // namespace

void ServerCalls::AddRpcHandle(const Boxed& target, bool append) {
  InstallDefaultRegistry();
  OnAddRpcHandle(target, append);
}

void ServerCalls::RemoveRpc(const Boxed& target) {
  InstallDefaultRegistry();
  OnRemoveRpc(target);
}

void ServerCalls::OnRpcExecuteInternal(NetPlayer& client, const Share::RPCModel& model) {
  const auto name = Rpcs.Masks().NameOf(model);
  const auto methods = name ? Rpcs.Find(*name) : nullptr;
  if (!methods) {
    return NDebug::LogWarning(
        fmt::format("没有找到:{}的Rpc方法,请使用server(你的服务器类).AddRpcHandle方法注册!", name.value_or("")));
  }
  for (const Share::RPCMethod& rpc : *methods) {
    try {
      if (rpc.IsOrphaned()) {
        Rpcs.RemoveGone();
      } else {
        Invoke(rpc, client, model.pars);
      }
    } catch (const std::exception& error) {
      NDebug::LogError(fmt::format("方法:{} 参数:{} -> {}", rpc.Name, ParameterTypes(model.pars), error.what()));
    }
  }
}

Bytes ServerCalls::OnSerializeRpcInternal(const Share::RPCModel& model) { return Share::NetConvert::Serialize(model); }

Share::FuncData ServerCalls::OnDeserializeRpcInternal(ByteView buffer) {
  return Share::NetConvert::Deserialize(buffer);
}

Bytes ServerCalls::OnSerializeOptInternal(const Share::OperationList& list) { return Codec::Protobuf::Encode(list); }

Share::OperationList ServerCalls::OnDeserializeOptInternal(ByteView buffer) {
  return Codec::Protobuf::Decode<Share::OperationList>(buffer);
}

void ServerCalls::InstallDefaults() {
  InstallDefaultRegistry();
  OnSerializeRPC.SetIfUnset(OnSerializeRpcInternal);
  OnDeserializeRPC.SetIfUnset(OnDeserializeRpcInternal);
  OnSerializeOPT.SetIfUnset(OnSerializeOptInternal);
  OnDeserializeOPT.SetIfUnset(OnDeserializeOptInternal);
}

void ServerCalls::InstallDefaultRegistry() {
  OnAddRpcHandle.SetIfUnset([this](const Boxed& target, bool append) { AddRpcInternal(target, append); });
  OnRemoveRpc.SetIfUnset([this](const Boxed& target) { RemoveRpcInternal(target); });
}

}  // namespace Net::Server

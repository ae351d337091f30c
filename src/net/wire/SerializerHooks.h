#pragma once

#include <functional>

#include "net/protocol/ISerializeAdapter.h"
#include "platform/base/Hook.h"

namespace Net::Wire {

/// How an end turns remote calls and operation lists into payloads and back. Both ends need the same forms. Those that
/// are unset when an end starts get its defaults.
struct SerializerHooks {
  Hook<Bytes(const Share::RPCModel&)> OnSerializeRPC;
  Hook<Share::FuncData(ByteView)> OnDeserializeRPC;
  Hook<Bytes(const Share::OperationList&)> OnSerializeOPT;
  Hook<Share::OperationList(ByteView)> OnDeserializeOPT;

  void InstallSerializer(const std::shared_ptr<Share::ISerializeAdapter>& adapter) {
    OnSerializeRPC = std::bind_front(&Share::ISerializeAdapter::OnSerializeRpc, adapter);
    OnDeserializeRPC = std::bind_front(&Share::ISerializeAdapter::OnDeserializeRpc, adapter);
    OnSerializeOPT = std::bind_front(&Share::ISerializeAdapter::OnSerializeOpt, adapter);
    OnDeserializeOPT = std::bind_front(&Share::ISerializeAdapter::OnDeserializeOpt, adapter);
  }
};

}  // namespace Net::Wire

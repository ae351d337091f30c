#pragma once

#include "net/protocol/ISerializeAdapter.h"

/// Each adapter pairs a form of remote calls with a form of operation lists; both ends of a connection must use the
/// same one. They have no state. A list that cannot be written or read whole raises an error.
namespace Net::Adapter {

/// Calls and lists through `NetConvertBinary`. That form carries a list's frame number but none of its operations, so
/// this adapter cannot serve a match; it logs an error whenever it drops some.
class SerializeAdapter : public Share::ISerializeAdapter {
 public:
  Bytes OnSerializeRpc(const Share::RPCModel& model) override;
  Share::FuncData OnDeserializeRpc(ByteView buffer) override;
  Bytes OnSerializeOpt(const Share::OperationList& list) override;
  Share::OperationList OnDeserializeOpt(ByteView buffer) override;
};

/// What the other three share: lists through `NetConvertFast2`.
class BinderListAdapter : public Share::ISerializeAdapter {
 public:
  Bytes OnSerializeOpt(const Share::OperationList& list) override;
  Share::OperationList OnDeserializeOpt(ByteView buffer) override;
};

/// Calls through `NetConvertBinary`.
class SerializeAdapter2 : public BinderListAdapter {
 public:
  Bytes OnSerializeRpc(const Share::RPCModel& model) override;
  Share::FuncData OnDeserializeRpc(ByteView buffer) override;
};

/// Calls through `NetConvertFast2`.
class SerializeAdapter3 : public BinderListAdapter {
 public:
  Bytes OnSerializeRpc(const Share::RPCModel& model) override;
  Share::FuncData OnDeserializeRpc(ByteView buffer) override;
};

/// Calls through `NetConvertFast`.
class SerializeFastAdapter : public BinderListAdapter {
 public:
  Bytes OnSerializeRpc(const Share::RPCModel& model) override;
  Share::FuncData OnDeserializeRpc(ByteView buffer) override;
};

}  // namespace Net::Adapter

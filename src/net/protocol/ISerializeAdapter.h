#pragma once

#include "net/protocol/Operation.h"
#include "net/protocol/RPCModel.h"
#include "platform/base/Bytes.h"

namespace Net::Share {

/// Anything that a client or a server takes as an adapter.
class IAdapter {
 public:
  virtual ~IAdapter() = default;
};

/// Replaces the default forms of remote calls and operation lists. The writers run on send threads and the readers on
/// receive threads, at the same time.
class ISerializeAdapter : public virtual IAdapter {
 public:
  /// An empty result makes the sender skip the record.
  [[nodiscard]] virtual Bytes OnSerializeRpc(const RPCModel& model) = 0;
  [[nodiscard]] virtual FuncData OnDeserializeRpc(ByteView buffer) = 0;
  [[nodiscard]] virtual Bytes OnSerializeOpt(const OperationList& list) = 0;
  [[nodiscard]] virtual OperationList OnDeserializeOpt(ByteView buffer) = 0;
};

}  // namespace Net::Share

#include "serialization/adapters/SerializeAdapters.h"

#include <fmt/core.h>

#include "containers/NDebug.h"
#include "serialization/BufferPool.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/binders/NetConvertFast2.h"
#include "serialization/converters/NetConvertFast.h"

namespace Net::Adapter {
namespace {

using namespace Share;

/// No encoding of an operation's own members is longer, its buffer's bytes aside; nor is that of a list's.
constexpr std::size_t kMaxRecordBytes = 64;

/// A segment that holds `list` in the binder form, however long the list is.
Segment SegmentFor(const OperationList& list) {
  std::size_t size = kMaxRecordBytes;
  for (const Operation& operation : list.Entries()) {
    size += kMaxRecordBytes + (operation.buffer ? operation.buffer->size() : 0);
  }
  if (!std::in_range<int>(size)) throw OverflowError("The operation list is too large to send.");
  return BufferPool::Take(static_cast<int>(size));
}

}  // namespace

Bytes SerializeAdapter::OnSerializeRpc(const RPCModel& model) { return NetConvertBinary::SerializeModel(model); }

FuncData SerializeAdapter::OnDeserializeRpc(ByteView buffer) { return NetConvertBinary::DeserializeModel(buffer); }

Bytes SerializeAdapter::OnSerializeOpt(const OperationList& list) {
  if (!list.Entries().empty()) {
    NDebug::LogError(fmt::format("SerializeAdapter carries no operations: {} of frame {} are dropped.",
                                 list.Entries().size(), list.frame));
  }
  Segment segment = BufferPool::Take(kMaxRecordBytes);
  NetConvertBinary::WriteObject(segment, Reflect::TypeOf<OperationList>(), Reflect::ViewOf(list));
  return segment.ToArray(/*recovery=*/true);
}

OperationList SerializeAdapter::OnDeserializeOpt(ByteView buffer) {
  return NetConvertBinary::DeserializeObject<OperationList>(buffer);
}

Bytes BinderListAdapter::OnSerializeOpt(const OperationList& list) {
  Segment segment = SegmentFor(list);
  NetConvertFast2::WriteObject(segment, list);
  return segment.ToArray(/*recovery=*/true);
}

OperationList BinderListAdapter::OnDeserializeOpt(ByteView buffer) {
  Segment view(buffer);
  return NetConvertFast2::DeserializeObject<OperationList>(view);
}

Bytes SerializeAdapter2::OnSerializeRpc(const RPCModel& model) { return NetConvertBinary::SerializeModel(model); }

FuncData SerializeAdapter2::OnDeserializeRpc(ByteView buffer) { return NetConvertBinary::DeserializeModel(buffer); }

Bytes SerializeAdapter3::OnSerializeRpc(const RPCModel& model) { return NetConvertFast2::SerializeModel(model); }

FuncData SerializeAdapter3::OnDeserializeRpc(ByteView buffer) {
  Segment view(buffer);
  return NetConvertFast2::DeserializeModel(view);
}

Bytes SerializeFastAdapter::OnSerializeRpc(const RPCModel& model) { return NetConvertFast::Serialize(model); }

FuncData SerializeFastAdapter::OnDeserializeRpc(ByteView buffer) { return NetConvertFast::Deserialize(buffer); }

}  // namespace Net::Adapter

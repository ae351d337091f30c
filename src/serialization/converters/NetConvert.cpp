#include "serialization/converters/NetConvert.h"

#include <algorithm>

#include "platform/codec/Protobuf.h"
#include "serialization/Messages.h"
#include "serialization/converters/CallRecord.h"
#include "serialization/converters/Data.h"
#include "serialization/converters/ParameterPayloads.h"
#include "serialization/converters/TypeNames.h"

namespace Net::Share {
namespace {

/// Never destroyed, since threads may outlive the statics.
ParameterPayloads& Payloads() {
  static auto& payloads = *new ParameterPayloads;
  return payloads;
}

}  // namespace

bool NetConvert::LimitPropsContractResolver::operator()(const Reflect::Member& member) const {
  return (std::ranges::find(props_, member.Name()) != props_.end()) == retain_;
}

Bytes NetConvert::Serialize(const RPCModel& model, ByteView flag) {
  return CallRecord::Write(model, flag, [&] {
    List<Data> body;
    for (const Boxed& value : model.pars)
      body.push_back({Messages::TypeOf(value.Peek()).FullName(), Payloads().Pack(value)});
    return Codec::Protobuf::Encode(body);
  });
}

FuncData NetConvert::Deserialize(ByteView buffer, int index, int count) {
  return CallRecord::Read(buffer, index, count, [](ByteView body) {
    std::vector<Boxed> pars;
    bool logged = false;  // A peer may name a million unknown types in one call.
    for (const Data& data : Codec::Protobuf::Decode<List<Data>>(body)) {
      const Reflect::Type* type = TypeNames::Shared().Search(data.type);
      if (type == nullptr && !std::exchange(logged, true)) LogUnknownName(data.type);
      pars.push_back(Payloads().Unpack(type, data.buffer, logged));
    }
    return pars;
  });
}

FuncData NetConvert::Deserialize(ByteView buffer) { return Deserialize(buffer, 0, static_cast<int>(buffer.size())); }

Bytes NetConvert::SerializeComplex(const Reflect::Type& type, const Boxed& value) {
  return Payloads().PackJson(type, value);
}

Boxed NetConvert::DeserializeComplex(const Reflect::Type& type, ByteView buffer) {
  return Payloads().UnpackJson(type, buffer);
}

}  // namespace Net::Share

/*
 * Packs remote calls and reads them back, with a one-byte id standing for each parameter's type.
 * One process-wide table, reached through Ids, maps types to ids and back, and one shared
 * ParameterPayloads turns values into bytes. Serialize looks up the id of each value's own type,
 * packs the value and hands the encoded list to CallRecord; Deserialize takes the same path
 * backwards. Types have to be registered before a call that carries them is written.
 */
#include "serialization/converters/NetConvertFast.h"

#include <fmt/core.h>

#include "containers/ThrowHelper.h"
#include "net/protocol/Operation.h"
#include "platform/codec/Protobuf.h"
#include "serialization/Messages.h"
#include "serialization/ProcessWide.h"
#include "serialization/TypeIdTable.h"
#include "serialization/ValueTypes.h"
#include "serialization/converters/CallRecord.h"
#include "serialization/converters/Data.h"
#include "serialization/converters/ParameterPayloads.h"
#include "serialization/converters/TypeNames.h"

namespace Net::Share {
namespace {

using Reflect::Type;

class IdTable {
 public:
  IdTable() { AddBuiltIn(); }

  /// The order is part of the protocol.
  void AddBuiltIn() {
    // The pack expands group by group, and so do the ids: the 13 items take 0 to 12, their vectors
    // 13 to 25 and their Lists 26 to 38. std::int32_t is 1, its vector 14 and its List 27.
    AddWithCollections<std::int16_t, std::int32_t, std::int64_t, std::uint16_t, std::uint32_t, std::uint64_t, float,
                       double, bool, char16_t, std::optional<std::string>, std::uint8_t, std::int8_t>();
    ValueTypes::ForEach([this]<class T>() { Add(Reflect::TypeOf<T>()); });
    AddEach<Operation, std::vector<Operation>, OperationList>();
  }

  void Add(const Type& type) {
    if (IdOf(type)) throw Error(fmt::format("已经添加{}键，不需要添加了!", type.FullName()));
    if (TypeOf(UINT8_MAX) != nullptr) ThrowHelper::ThrowDuplicateKeyException("0");  // The next id would wrap to that.
    ids_.Add(type);
  }

  [[nodiscard]] std::optional<std::uint16_t> IdOf(const Type& type) const { return ids_.IdOf(type); }
  [[nodiscard]] const Type* TypeOf(std::uint8_t id) const { return ids_.TypeOf(id); }

 private:
  template <class... Items>
  void AddEach() {
    (Add(Reflect::kHolder<Items>.DeclaredType()), ...);
  }

  template <class... Items>
  void AddWithCollections() {
    AddEach<Items..., std::vector<Items>..., List<Items>...>();
  }

  TypeIdTable ids_;
};

using Ids = ProcessWide<IdTable>;

/// Never destroyed, since threads may outlive the statics.
ParameterPayloads& FastPayloads() {
  static auto& payloads = *new ParameterPayloads;
  return payloads;
}

// Logs nothing, so that Deserialize can hold itself to one message per call.
const Type* TypeOfId(std::uint8_t id) {
  return Ids::Inspect([&](const IdTable& ids) { return ids.TypeOf(id); });
}

}  // namespace

void NetConvertFast::Init() {
  Ids::Change([](IdTable& ids) { ids = {}; });
}

void NetConvertFast::AddNetworkBaseType() {
  Ids::Change([](IdTable& ids) { ids.AddBuiltIn(); });
}

void NetConvertFast::AddNetworkType(const Type& type) {
  Ids::Change([&](IdTable& ids) { ids.Add(type); });
}

void NetConvertFast::AddAssembly(const Reflect::Module& assembly) {
  for (const Type* type : assembly.types) {
    // An abstract type uses up no id. If A and C take 56 and 57, a concrete B put between them
    // moves C to 58, and both ends must agree on that.
    if (!type->IsAbstract()) AddNetworkType(*type);
  }
}

void NetConvertFast::AddNameSpaceTypes(const Reflect::Module& assembly, std::string_view nameSpace) {
  for (const Type* type : assembly.types) {
    if (!type->IsAbstract() && type->Namespace() == nameSpace) AddNetworkType(*type);
  }
}

std::uint8_t NetConvertFast::GetTypeHash(const Type& type) {
  if (const auto id = Ids::Inspect([&](const IdTable& ids) { return ids.IdOf(type); })) {
    return static_cast<std::uint8_t>(*id);
  }
  throw KeyNotFoundError(
      fmt::format("参数类型:[{0}]没有被注册! 请使用NetConvertFast.AddNetworkType<{0}>()添加序列化类型! 双端都要添加",
                  type.FullName()));
}

const Type* NetConvertFast::GetTypeHash(std::uint8_t hashCode) {
  const Type* type = TypeOfId(hashCode);
  if (type == nullptr) LogUnknownHash(hashCode);
  return type;
}

Bytes NetConvertFast::Serialize(const RPCModel& model) {
  return CallRecord::Write(model, {}, [&] {
    List<FastData> body;
    for (const Boxed& value : model.pars) {
      // The id stands first in the braces and so is looked up first: an unregistered type raises
      // its error before its value is packed.
      body.push_back({GetTypeHash(Messages::TypeOf(value.Peek())), FastPayloads().Pack(value)});
    }
    return Codec::Protobuf::Encode(body);
  });
}

FuncData NetConvertFast::Deserialize(ByteView buffer, int index, int count) {
  return CallRecord::Read(buffer, index, count, [](ByteView body) {
    std::vector<Boxed> pars;
    bool logged = false;  // A peer may name a million unknown types in one call.
    for (const FastData& data : Codec::Protobuf::Decode<List<FastData>>(body)) {
      const Type* type = TypeOfId(data.type);
      if (type == nullptr && !std::exchange(logged, true)) LogUnknownHash(data.type);
      // An unknown type still adds an empty value, so the parameters after it keep their
      // positions. The flag goes along so that unknown ids and failed JSON share one message.
      pars.push_back(FastPayloads().Unpack(type, data.buffer, logged));
    }
    return pars;
  });
}

FuncData NetConvertFast::Deserialize(ByteView buffer) {
  return Deserialize(buffer, 0, static_cast<int>(buffer.size()));
}

// Gives JSON even for a type that Pack would send as protobuf, and puts no id in front, so the
// reader has to know the type.
Bytes NetConvertFast::SerializeComplex(const Type& type, const Boxed& value) {
  return FastPayloads().PackJson(type, value);
}

Boxed NetConvertFast::DeserializeComplex(const Type& type, ByteView buffer) {
  return FastPayloads().UnpackJson(type, buffer);
}

}  // namespace Net::Share

#include "serialization/converters/NetConvertFast.h"

#include <fmt/core.h>

#include <mutex>

#include "containers/MyDictionary.h"
#include "net/protocol/Color.h"
#include "net/protocol/Operation.h"
#include "net/protocol/Quaternion.h"
#include "net/protocol/Rect.h"
#include "platform/codec/Protobuf.h"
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
    AddWithCollections<std::int16_t, std::int32_t, std::int64_t, std::uint16_t, std::uint32_t, std::uint64_t, float,
                       double, bool, char16_t, std::optional<std::string>, std::uint8_t, std::int8_t>();
    AddEach<Vector2, Vector3, Vector4, Quaternion, Rect, Color, Color32>();
    AddEach<Host::Vector2, Host::Vector3, Host::Vector4, Host::Quaternion, Host::Rect, Host::Color, Host::Color32>();
    AddEach<Operation, std::vector<Operation>, OperationList>();
  }

  void Add(const Type& type) {
    if (IdOf(type)) throw Error(fmt::format("已经添加{}键，不需要添加了!", type.FullName()));
    const auto id = static_cast<std::uint8_t>(types_.Count());
    types_.Add(id, &type);  // The 257th wraps to id 0, and fails here.
    ids_.Add(type.GetHashCode(), id);
  }

  [[nodiscard]] std::optional<std::uint8_t> IdOf(const Type& type) const {
    std::uint8_t id = 0;
    return ids_.TryGetValue(type.GetHashCode(), id) ? std::optional(id) : std::nullopt;
  }

  [[nodiscard]] const Type* TypeOf(std::uint8_t id) const { return types_.ContainsKey(id) ? types_.Item(id) : nullptr; }

 private:
  template <class... Items>
  void AddEach() {
    (Add(Reflect::kHolder<Items>.DeclaredType()), ...);
  }

  template <class... Items>
  void AddWithCollections() {
    AddEach<Items..., std::vector<Items>..., List<Items>...>();
  }

  MyDictionary<std::uint8_t, const Type*> types_;
  /// By the type's hash code, which only equal types share.
  MyDictionary<std::int32_t, std::uint8_t> ids_;
};

struct State {
  std::mutex mutex;
  IdTable ids;
  ParameterPayloads payloads;
};

/// Never destroyed, since threads may outlive the statics.
State& Shared() {
  static auto& state = *new State;
  return state;
}

auto WithIds(auto use) {
  const std::lock_guard lock(Shared().mutex);
  return use(Shared().ids);
}

bool CanTravel(const Type& type) { return type.IsSerializable() && !type.IsAbstract(); }

}  // namespace

void NetConvertFast::Init() {
  WithIds([](IdTable& ids) { ids = {}; });
}

void NetConvertFast::AddNetworkBaseType() {
  WithIds([](IdTable& ids) { ids.AddBuiltIn(); });
}

void NetConvertFast::AddNetworkType(const Type& type) {
  WithIds([&](IdTable& ids) { ids.Add(type); });
}

void NetConvertFast::AddAssembly(const Reflect::Module& assembly) {
  for (const Type* type : assembly.types) {
    if (CanTravel(*type)) AddNetworkType(*type);
  }
}

void NetConvertFast::AddNameSpaceTypes(const Reflect::Module& assembly, std::string_view nameSpace) {
  for (const Type* type : assembly.types) {
    if (CanTravel(*type) && type->Namespace() == nameSpace) AddNetworkType(*type);
  }
}

std::uint8_t NetConvertFast::GetTypeHash(const Type& type) {
  if (const auto id = WithIds([&](IdTable& ids) { return ids.IdOf(type); })) return *id;
  throw KeyNotFoundError(
      fmt::format("参数类型:[{0}]没有被注册! 请使用NetConvertFast.AddNetworkType<{0}>()添加序列化类型! 双端都要添加",
                  type.FullName()));
}

const Type* NetConvertFast::GetTypeHash(std::uint8_t hashCode) {
  const Type* type = WithIds([&](IdTable& ids) { return ids.TypeOf(hashCode); });
  if (type == nullptr) LogUnknownHash(hashCode);
  return type;
}

Bytes NetConvertFast::Serialize(const RPCModel& model) {
  return CallRecord::Write(model, {}, [&] {
    List<FastData> body;
    for (const Boxed& value : model.pars) {
      body.push_back({GetTypeHash(ParameterPayloads::TypeOf(value)), Shared().payloads.Pack(value)});
    }
    return Codec::Protobuf::Encode(body);
  });
}

FuncData NetConvertFast::Deserialize(ByteView buffer, int index, int count) {
  return CallRecord::Read(buffer, index, count, [](ByteView body) {
    std::vector<Boxed> pars;
    for (const FastData& data : Codec::Protobuf::Decode<List<FastData>>(body)) {
      pars.push_back(Shared().payloads.Unpack(GetTypeHash(data.type), data.buffer));
    }
    return pars;
  });
}

FuncData NetConvertFast::Deserialize(ByteView buffer) {
  return Deserialize(buffer, 0, static_cast<int>(buffer.size()));
}

Bytes NetConvertFast::SerializeComplex(const Type& type, const Boxed& value) {
  return Shared().payloads.PackJson(type, value);
}

Boxed NetConvertFast::DeserializeComplex(const Type& type, ByteView buffer) {
  return Shared().payloads.UnpackJson(type, buffer);
}

}  // namespace Net::Share

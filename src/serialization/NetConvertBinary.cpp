// The type table and the member lists of `NetConvertBinary`.

#include "serialization/NetConvertBinary.h"

#include <fmt/core.h>

#include <unordered_map>

#include "containers/NDebug.h"
#include "net/protocol/Models.h"
#include "net/protocol/Operation.h"
#include "serialization/DBNull.h"
#include "serialization/ProcessWide.h"
#include "serialization/TypeIdTable.h"
#include "serialization/ValueTypes.h"
#include "serialization/WireMembers.h"

namespace Net::Share {
namespace {

using Member = NetConvertBinary::Member;
using Members = NetConvertBinary::Members;
using Reflect::Kind;
using Reflect::Type;
using Reflect::TypeOf;

using namespace TolkServer::Models;

using Records =
    TypeList<Operation, std::vector<Operation>, OperationList, PlayerInfos, RoomPlayerInfos, PlayerInfo,
             PrivacyChatDatas, UnreadRecord, SettlementInfo, SettlementInfos, AgainstType, SkinInfo, PlayerState>;

/// A member travels if its type can be made from nothing. An array cannot: it needs a length.
bool IsCarried(const Type& type) {
  return type.Is(Kind::Scalar) || type.IsEnum() || type.IsGeneric() || type.Is(Kind::Record) ||
         (type.Is(Kind::Class) && type.CanCreate());
}

Members ListMembers(const Type& type, std::type_index nonSerialized) {
  Members members;
  if (type.IsEnum()) {
    members.push_back(NetConvertBinary::GetFPMember(Reflect::ScalarType(type.Code()), "value__"));
  } else if (type.Is(Kind::Scalar) || type.ItemType() != nullptr) {
    members.push_back(NetConvertBinary::GetFPMember(type, type.Is(Kind::Scalar) ? "" : type.FullName()));
  }
  for (const Reflect::Member* member : WireMembers(type, nonSerialized)) {
    const Type& memberType = member->ValueType();
    if (IsCarried(memberType)) members.push_back(NetConvertBinary::GetFPMember(memberType, member->Name(), member));
  }
  return members;
}

struct Tables {
  Tables() { AddBuiltInTypes(); }

  void AddBuiltInTypes() {
    const auto add = [this]<class T>() { networkTypes.Add(TypeOf<T>()); };
    const auto addListed = [this]<class T>() {
      networkTypes.Add(TypeOf<T>());
      MembersOf(TypeOf<T>());
    };
    map.clear();
    BaseTypes::ForEach(add);
    TypeList<DBNull, Type>::ForEach(add);
    BaseTypes::ForEach([this]<class T>() { networkTypes.Add(TypeOf<std::vector<Element<T>>>()); });
    BaseTypes::ForEach([this]<class T>() { networkTypes.Add(TypeOf<List<Element<T>>>()); });
    BaseTypes::ForEach([this]<class T>() { networkTypes.Add(TypeOf<List<std::optional<std::vector<Element<T>>>>>()); });
    ValueTypes::ForEach(addListed);
    Records::ForEach(addListed);
  }

  const std::shared_ptr<const Members>& MembersOf(const Type& type) {
    std::shared_ptr<const Members>& members = map[type.GetHashCode()];
    if (!members) members = std::make_shared<Members>(ListMembers(type, nonSerialized));
    return members;
  }

  /// A text in a collection may be null.
  template <class T>
  using Element = std::conditional_t<std::same_as<T, std::string>, std::optional<T>, T>;

  TypeIdTable networkTypes;
  std::type_index nonSerialized = typeid(Reflect::NonSerialized);
  std::unordered_map<std::int32_t, std::shared_ptr<const Members>> map;  // By the type's hash code.
};

using Shared = ProcessWide<Tables>;

std::optional<std::uint16_t> IdOf(const Type& type) {
  return Shared::Inspect([&](const Tables& tables) { return tables.networkTypes.IdOf(type); });
}

bool TryAdd(const Type& type) {
  return Shared::Change([&](Tables& tables) { return tables.networkTypes.Add(type); });
}

}  // namespace

NetConvertBinary::Member::Member(std::string name, const Reflect::Type& type)
    : name(std::move(name)),
      IsPrimitive(type.Is(Kind::Scalar)),
      IsEnum(type.IsEnum()),
      IsArray(type.IsArray()),
      IsGenericType(type.IsGeneric()),
      Type(&type),
      TypeCode(type.Code()),
      ItemType(type.AsSequence() != nullptr ? type.ItemType() : nullptr),
      KeyType(type.KeyType()),
      ValueType(type.AsMap() != nullptr ? type.ItemType() : nullptr) {}

void NetConvertBinary::FPMember::GetValue(Reflect::View target, FunctionRef<void(Reflect::View)> read) const {
  member_.Read(target, read);
}

void NetConvertBinary::FPMember::SetValue(Reflect::Place target, FunctionRef<void(Reflect::Place)> write) const {
  member_.Edit(target.Open(), write);
}

bool NetConvertBinary::Init() {
  Shared::Change([](Tables& tables) { tables = Tables(); });
  return true;
}

void NetConvertBinary::AddNetworkBaseType() {
  Shared::Change([](Tables& tables) { tables.AddBuiltInTypes(); });
}

void NetConvertBinary::AddBaseType(const Type& type) { TryAdd(type); }

void NetConvertBinary::AddNetworkType(const Type& type) {
  if (!TryAdd(type)) return NDebug::Log(fmt::format("已经添加{}键，不需要添加了!", type.FullName()));
  Shared::Change([&](Tables& tables) { tables.MembersOf(type); });
}

void NetConvertBinary::AddNetworkType(std::span<const Type* const> types) {
  for (const Type* type : types) AddNetworkType(*type);
}

void NetConvertBinary::AddNetworkTypeAssembly(const Type& type) {
  AddNetworkAssembly(std::array{Reflect::ModuleOf(type)});
}

void NetConvertBinary::AddNetworkAssembly(std::span<const Reflect::Module> assemblies) {
  for (const Reflect::Module& assembly : assemblies) {
    for (const Type* type : assembly.types) {
      if (type->IsPublic() && !type->IsAbstract() && type->ItemType() == nullptr) AddBaseType(*type);
    }
  }
}

void NetConvertBinary::MakeNonSerializedAttribute(std::type_index mark) {
  Shared::Change([&](Tables& tables) { tables.nonSerialized = mark; });
}

const Type* NetConvertBinary::IndexToType(std::uint16_t typeIndex) {
  return Shared::Inspect([&](const Tables& tables) { return tables.networkTypes.TypeOf(typeIndex); });
}

std::uint16_t NetConvertBinary::TypeToIndex(const Type& type) {
  if (const auto id = IdOf(type)) return *id;
  throw KeyNotFoundError(fmt::format(
      "没有注册[{0}]类为序列化对象, 请使用NetConvertBinary.AddNetworkType<{0}>()进行注册类型!", type.FullName()));
}

void NetConvertBinary::RequireRegistered(const Type& type) {
  if (IdOf(type)) return;
  throw NotSupportedError(fmt::format(
      "你没有标记此类[{}]为可序列化! 请使用NetConvertBinary.AddNetworkType<T>()方法进行添加此类为可序列化类型!",
      type.FullName()));
}

std::shared_ptr<const Members> NetConvertBinary::GetMembers(const Type& type) {
  const auto cached = Shared::Inspect([&](const Tables& tables) {
    const auto found = tables.map.find(type.GetHashCode());
    return found != tables.map.end() ? found->second : nullptr;
  });
  return cached ? cached : Shared::Change([&](Tables& tables) { return tables.MembersOf(type); });
}

std::unique_ptr<Member> NetConvertBinary::GetFPMember(const Type& type, std::string name,
                                                      const Reflect::Member* member) {
  if (member != nullptr) return std::make_unique<FPMember>(std::move(name), type, *member);
  return std::make_unique<Member>(std::move(name), type);
}

}  // namespace Net::Share

#include "serialization/binders/NetConvertFast2.h"

#include <fmt/core.h>

#include "platform/base/ItemLimit.h"
#include "serialization/ProcessWide.h"
#include "serialization/binders/BinderRegistry.h"

namespace Net::Share {
namespace {

using Reflect::Type;
using Registry = ProcessWide<BinderRegistry>;

}  // namespace

void NetConvertFast2::AddBinders(Binders binders) {
  Registry::Change([&](BinderRegistry& registry) { registry.AddBinders(binders); });
}

bool NetConvertFast2::Init() {
  Init({}, {});
  return true;
}

void NetConvertFast2::Init(Binders binders, Types types) {
  Registry::Change([&](BinderRegistry& registry) {
    BinderRegistry fresh(registry.AddedBinders());
    fresh.AddBinders(binders);
    for (const Type* type : types) fresh.AddTypeWithCollections(*type);
    registry = std::move(fresh);
  });
}

void NetConvertFast2::InitBindInterfaces() { Registry::Change(&BinderRegistry::DiscoverBinders); }

void NetConvertFast2::AddBaseType() { Registry::Change(&BinderRegistry::AddBuiltInTypes); }

void NetConvertFast2::AddSerializeType(const Type& type) {
  Registry::Change([&](BinderRegistry& registry) { registry.AddType(type.FullName()); });
}

void NetConvertFast2::AddSerializeType(Types types) {
  for (const Type* type : types) AddSerializeType(*type);
}

void NetConvertFast2::AddSerializeType3(const Type& type) {
  Registry::Change([&](BinderRegistry& registry) { registry.AddTypeWithCollections(type); });
}

const Type* NetConvertFast2::IndexToType(std::uint16_t typeIndex) {
  return Registry::Inspect([&](const BinderRegistry& registry) { return registry.TypeOf(typeIndex); });
}

std::uint16_t NetConvertFast2::TypeToIndex(const Type& type) {
  if (const TypeBind bind = Find(type); bind.type != nullptr) return bind.hashCode;
  throw KeyNotFoundError(fmt::format(
      "没有注册[{0}]类为序列化对象, 请使用序列化生成工具生成{0}绑定类! (如果是基类,请类型作者修复!)", type.FullName()));
}

Boxed NetConvertFast2::DeserializeObject(const Type& type, Segment& segment) {
  Boxed value = ReaderOf(type).ReadValue(segment);
  segment.Dispose();
  return value;
}

Bytes NetConvertFast2::SerializeModel(const RPCModel& model) {
  const auto write = [&](Segment& segment) {
    segment.WriteByte(Messages::FlagsOf(model));
    if (!model.func.empty()) segment.WriteValue(model.func);
    if (model.methodMask != 0) segment.WriteValue(model.methodMask);
    for (const Boxed& parameter : model.pars) {
      segment.WriteValue(TypeToIndex(Messages::TypeOf(parameter.Peek())));
      WriterOf(parameter.Peek()).WriteValue(parameter, segment);
    }
  };
  return Messages::WriteOrLog(write, [&] { return model.func + "方法"; });
}

FuncData NetConvertFast2::DeserializeModel(Segment& segment) {
  FuncData result = Messages::ReadOrLog([&](FuncData& call) {
    const std::uint8_t flags = segment.ReadByte();
    if ((flags & Messages::kHasName) != 0) call.name = segment.ReadString();
    if ((flags & Messages::kHasMask) != 0) call.mask = segment.ReadValue<std::uint16_t>();
    while (segment.Remaining() > 0) {
      const auto id = segment.ReadValue<std::uint16_t>();
      const Type* type = IndexToType(id);
      if (type == nullptr) throw FormatError(fmt::format("No type has the id {}.", id));
      ItemLimit::Count(1);
      call.pars.push_back(ReaderOf(*type).ReadValue(segment));
    }
  });
  segment.Dispose();
  return result;
}

NetConvertFast2::TypeBind NetConvertFast2::Find(const Type& type) {
  return Registry::Inspect([&](const BinderRegistry& registry) { return registry.Find(type); });
}

const ISerialize<>& NetConvertFast2::WriterOf(Reflect::View value) {
  if (const ISerialize<>* binder = Find(Messages::TypeOf(value)).type) return *binder;
  throw NotSupportedError(fmt::format("请注册或绑定:{}类型后才能序列化!", value.type->FullName()));
}

const ISerialize<>& NetConvertFast2::ReaderOf(const Type& type) {
  if (const ISerialize<>* binder = Find(type).type) return *binder;
  throw NotSupportedError(fmt::format("请注册或绑定:{}类型后才能反序列化!", type.FullName()));
}

}  // namespace Net::Share

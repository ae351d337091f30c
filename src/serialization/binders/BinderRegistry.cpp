#include "serialization/binders/BinderRegistry.h"

#include <fmt/core.h>

#include "platform/reflect/Names.h"
#include "serialization/binders/BuiltIns.h"
#include "serialization/binders/DictionaryBinders.h"

namespace Net::Share {

BinderRegistry::BinderRegistry(std::vector<const ISerialize<>*> added) : added_(std::move(added)) {
  DiscoverBinders();
  AddBuiltInTypes();
}

void BinderRegistry::AddBinders(Binders binders) {
  BinderRegistry extended = *this;
  extended.Discover(binders);
  extended.added_.insert(extended.added_.end(), binders.begin(), binders.end());
  *this = std::move(extended);
}

void BinderRegistry::DiscoverBinders() {
  Discover(GeneratedBinders());
  Discover(Binding::InstancesOf<::Binding::Dictionary_Int32_Boolean__Bind, ::Binding::Dictionary_String_List1__Bind>());
  Discover(added_);
}

void BinderRegistry::AddBuiltInTypes() {
  for (const ISerialize<>* binder : BaseBinders()) Register(*binder);
  for (const ISerialize<>* binder : GeneratedBinders()) AddType(binder->ServedType().FullName());
}

void BinderRegistry::AddType(const std::string& fullName) {
  const auto serves = [&](const ISerialize<>* binder) { return binder->ServedType().FullName() == fullName; };
  if (std::ranges::any_of(byId_, serves)) throw ArgumentError(fmt::format("已经添加{}键，不需要添加了!", fullName));
  const auto* binder = bindTypes_.Find(fullName);
  if (binder == nullptr)
    throw NotSupportedError(fmt::format("类型{}尚未实现绑定类型,请使用工具生成绑定类型!", fullName));
  Register(**binder);
}

void BinderRegistry::AddTypeWithCollections(const Reflect::Type& type) {
  for (const std::string& name : {type.FullName(), Reflect::ArrayName(type), Reflect::ListName(type)}) AddType(name);
}

NetConvertFast2::TypeBind BinderRegistry::Find(const Reflect::Type& type) const {
  const auto id = ids_.IdOf(type);
  return {.type = id ? byId_[*id] : nullptr, .hashCode = id.value_or(0)};
}

void BinderRegistry::Discover(Binders binders) {
  for (const ISerialize<>* binder : binders) bindTypes_.Add(binder->ServedType().FullName(), binder);
}

void BinderRegistry::Register(const ISerialize<>& binder) {
  if (ids_.Add(binder.ServedType())) byId_.push_back(&binder);
}

}  // namespace Net::Share

#include "platform/reflect/Member.h"

#include <fmt/core.h>

namespace Reflect {

Member::Member(std::string name, Form form, const Holder& holder, Access access, Marks marks)
    : name_(std::move(name)), form_(form), holder_(&holder), access_(std::move(access)), marks_(std::move(marks)) {}

Boxed Member::Get(View owner) const {
  if (HasPlace()) return Locate(owner).Get();
  if (!access_.get) throw InvalidOperationError(fmt::format("{}.{} cannot be read.", owner_->FullName(), name_));
  return access_.get(Part(owner));
}

void Member::Set(MutableView owner, const Boxed& value) const {
  if (HasPlace()) return Locate(owner).Set(value);
  if (!access_.set) throw InvalidOperationError(fmt::format("{}.{} cannot be set.", owner_->FullName(), name_));
  access_.set(Part(owner), value.ConvertTo(ValueType()));
}

Boxed Member::Share(const Boxed& owner) const {
  const Kind kind = ValueType().GetKind();
  // What a nullable holder points to may be freed while the owner lives.
  if (!HasPlace() || holder_->IsNullable() || kind == Kind::Scalar) return Get(owner.Peek());
  return {Locate(owner.Open()).Open(), owner.Owner()};
}

void Member::Read(View owner, FunctionRef<void(View)> read) const {
  if (HasPlace()) return read(Locate(owner).Peek());
  read(Get(owner).Peek());
}

void Member::Edit(MutableView owner, FunctionRef<void(Place)> edit) const {
  if (HasPlace()) return edit(Locate(owner));
  Boxed value = CanRead() ? Get(owner) : Boxed();
  edit({&ValueType().BoxHolder(), &value});
  Set(owner, value);
}

Place Member::Locate(MutableView owner) const { return {holder_, access_.locate(Part(owner))}; }

ConstPlace Member::Locate(View owner) const { return {holder_, access_.locate(Part(owner))}; }

void* Member::Part(View owner) const {
  if (IsStatic()) return nullptr;
  if (!owner) throw NullReferenceError(fmt::format("{}.{} needs an object.", owner_->FullName(), name_));
  void* part = owner.type->Upcast(const_cast<void*>(owner.data), *owner_);
  if (part == nullptr) throw InvalidCastError(fmt::format("A {} has no member {}.", owner.type->FullName(), name_));
  return part;
}

}  // namespace Reflect

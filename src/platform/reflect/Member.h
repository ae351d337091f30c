#pragma once

#include <functional>
#include <string>

#include "platform/base/FunctionRef.h"
#include "platform/reflect/BoxedCore.h"

namespace Reflect {

/// A field or a property. An `owner` is a value of the declaring type or of one derived from it, and null for a static
/// member; anything else raises an error.
class Member {
 public:
  /// Either `locate` alone, or the accessors that the member has. Each takes the declaring type's part of the owner.
  struct Access {
    std::function<void*(void* owner)> locate;
    std::function<Boxed(void* owner)> get;
    std::function<void(void* owner, const Boxed& value)> set;
  };

  enum class Form : std::uint8_t { Field, Property, StaticProperty };

  Member(std::string name, Form form, const Holder& holder, Access access, Marks marks);

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] const Type& DeclaringType() const { return *owner_; }
  [[nodiscard]] const Type& ValueType() const { return holder_->DeclaredType(); }
  [[nodiscard]] const Holder& GetHolder() const { return *holder_; }
  [[nodiscard]] const Marks& GetMarks() const { return marks_; }

  [[nodiscard]] bool IsField() const { return form_ == Form::Field; }
  [[nodiscard]] bool IsStatic() const { return form_ == Form::StaticProperty; }
  [[nodiscard]] bool IsPublic() const { return !marks_.Has<Private>(); }
  [[nodiscard]] bool CanRead() const { return HasPlace() || access_.get; }
  [[nodiscard]] bool CanWrite() const { return HasPlace() || access_.set; }

  [[nodiscard]] Boxed Get(View owner) const;
  void Set(MutableView owner, const Boxed& value) const;

  /// As `Get`, but a record or a collection that the field holds is referred to rather than copied.
  [[nodiscard]] Boxed Share(const Boxed& owner) const;

  /// Show and change the value where it is; a member that has no place goes through a box and its accessors.
  void Read(View owner, FunctionRef<void(View)> read) const;
  void Edit(MutableView owner, FunctionRef<void(Place)> edit) const;

  /// True for a plain property, and for every field but an atomic one. The place is at the same offset in all values of
  /// one type.
  [[nodiscard]] bool HasPlace() const { return static_cast<bool>(access_.locate); }
  [[nodiscard]] Place Locate(MutableView owner) const;
  [[nodiscard]] ConstPlace Locate(View owner) const;

 private:
  friend class Type;

  [[nodiscard]] void* Part(View owner) const;

  std::string name_;
  Form form_;
  const Holder* holder_;
  Access access_;
  Marks marks_;
  const Type* owner_ = nullptr;
};

}  // namespace Reflect

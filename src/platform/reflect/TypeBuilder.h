#pragma once

#include <concepts>
#include <string>
#include <utility>

#include "platform/reflect/Families.h"
#include "platform/reflect/Member.h"

namespace Reflect {

/// The part of a builder that is the same for every type.
class TypeDraft {
 public:
  [[nodiscard]] const Type& Finish() && { return Type::Define(std::move(facts_)); }

 protected:
  void SetName(std::string_view fullName, Kind kind, Marks marks);
  void AddMember(std::string_view name, Member::Form form, const Holder& holder, Member::Access access, Marks marks);
  void AddMethod(std::string_view name, Signature signature, bool isStatic, Reflect::Method::Body body, Marks marks);
  void AddConstructor(Signature signature, Reflect::Method::Body body, Marks marks);

  TypeFacts facts_;
};

/// What a `Describe` function speaks to. It first names the type, then lists its members in declaration order:
///
///     void Describe(Reflect::TypeBuilder<Goal>& type) {
///       type.Record("Arena.Goal", Reflect::Protobuf::AllFields)
///           .Field("Scorer", &Goal::Scorer)
///           .Property("Frame", &Goal::Frame, &Goal::SetFrame)
///           .Method("Cheer", &Goal::Cheer, Reflect::Scripted());
///     }
///
/// Trailing arguments are marks (Marks.h). A lambda may stand for a member function, and then takes the object first.
/// The type's own `Equals`, `ToString` and `IsDestroyed` are picked up. A description must not ask for its own type.
template <class T>
class TypeBuilder : public TypeDraft {
 public:
  template <class... M>
  TypeBuilder& Record(std::string_view fullName, const M&... marks) {
    facts_.operations.copy = Copy<T>;
    return Named(fullName, Kind::Record, Marks::Of(marks...));
  }

  template <class... M>
  TypeBuilder& Class(std::string_view fullName, const M&... marks) {
    return Named(fullName, Kind::Class, Marks::Of(marks...));
  }

  template <class... M>
  TypeBuilder& LiveClass(std::string_view fullName, const M&... marks) {
    return Named(fullName, Kind::Live, Marks::Of(marks...));
  }

  template <class... M>
  TypeBuilder& Enum(std::string_view fullName, const M&... marks) {
    facts_.code = CodeOf<T>();
    SetName(fullName, Kind::Enum, Marks::Of(marks...));
    return *this;
  }

  template <std::same_as<T> Value>
  TypeBuilder& Enumerator(std::string_view name, Value value) {
    facts_.enumerators.push_back({std::string(name), static_cast<std::int64_t>(value)});
    return *this;
  }

  template <Known Parent>
  TypeBuilder& Base() {
    const auto upcast = [](void* value) -> void* { return static_cast<Parent*>(static_cast<T*>(value)); };
    facts_.bases.push_back({&TypeOf<Parent>(), upcast});
    return *this;
  }

  /// A field with `load` and `store`, such as a `std::atomic`, is read and written only through them.
  template <class Storage, class Owner, class... M>
  TypeBuilder& Field(std::string_view name, Storage Owner::*field, const M&... marks) {
    if constexpr (requires(Storage& cell) { cell.store(cell.load()); }) {
      using Value = decltype(std::declval<Storage>().load());
      const auto get = [field](void* owner) { return Holding<Value>::Box((Self(owner).*field).load()); };
      const auto set = [field](void* owner, const Boxed& value) { (Self(owner).*field).store(value.As<Value>()); };
      AddMember(name, Member::Form::Field, kHolder<Value>, {.get = get, .set = set}, Marks::Of(marks...));
    } else {
      const auto locate = [field](void* owner) -> void* { return &(Self(owner).*field); };
      AddMember(name, Member::Form::Field, kHolder<Storage>, {.locate = locate}, Marks::Of(marks...));
    }
    return *this;
  }

  /// A plain member that peers count among the properties.
  template <class Storage, class Owner, class... M>
  TypeBuilder& PlainProperty(std::string_view name, Storage Owner::*member, const M&... marks) {
    const auto locate = [member](void* owner) -> void* { return &(Self(owner).*member); };
    AddMember(name, Member::Form::Property, kHolder<Storage>, {.locate = locate}, Marks::Of(marks...));
    return *this;
  }

  /// `setter` is `nullptr` for a property that can only be read.
  template <class Getter, class Setter, class... M>
  TypeBuilder& Property(std::string_view name, Getter getter, Setter setter, const M&... marks) {
    using Result = std::invoke_result_t<Getter, T&>;
    using Value = std::remove_cvref_t<Result>;
    Member::Access access{.get = [getter](void* owner) { return BoxAs<Result>(std::invoke(getter, Self(owner))); }};
    if constexpr (!std::is_null_pointer_v<Setter>) {
      access.set = [setter](void* owner, const Boxed& value) {
        std::invoke(setter, Self(owner), Holding<Value>::Unbox(value));
      };
    }
    AddMember(name, Member::Form::Property, kHolder<Value>, std::move(access), Marks::Of(marks...));
    return *this;
  }

  template <class Getter, class Setter, class... M>
  TypeBuilder& StaticProperty(std::string_view name, Getter getter, Setter setter, const M&... marks) {
    using Result = std::invoke_result_t<Getter>;
    using Value = std::remove_cvref_t<Result>;
    Member::Access access{.get = [getter](void*) { return BoxAs<Result>(getter()); }};
    if constexpr (!std::is_null_pointer_v<Setter>) {
      access.set = [setter](void*, const Boxed& value) { setter(Holding<Value>::Unbox(value)); };
    }
    AddMember(name, Member::Form::StaticProperty, kHolder<Value>, std::move(access), Marks::Of(marks...));
    return *this;
  }

  template <class Value, class... M>
  TypeBuilder& Constant(std::string_view name, Value value, const M&... marks) {
    return StaticProperty(
        name, [value] { return value; }, nullptr, marks...);
  }

  /// Overloads are described one by one under the same name.
  template <class Function, class... M>
  TypeBuilder& Method(std::string_view name, Function function, const M&... marks) {
    using Caller = decltype(MethodCallOf(function));
    const auto body = [function](const Boxed& target, std::span<const Boxed> arguments) {
      return Caller::Invoke(function, arguments, target.Get<T>());
    };
    AddMethod(name, Caller::MakeSignature(), /*isStatic=*/false, body, Marks::Of(marks...));
    return *this;
  }

  template <class Function, class... M>
  TypeBuilder& StaticMethod(std::string_view name, Function function, const M&... marks) {
    using Caller = decltype(CallOf(function));
    const auto body = [function](const Boxed&, std::span<const Boxed> arguments) {
      return Caller::Invoke(function, arguments);
    };
    AddMethod(name, Caller::MakeSignature(), /*isStatic=*/true, body, Marks::Of(marks...));
    return *this;
  }

  /// For scripts. `Type::Create` works without one, whenever the type can be made from nothing.
  template <class... Parameters, class... M>
  TypeBuilder& Constructor(const M&... marks) {
    using Caller = Call<std::shared_ptr<T>, Parameters...>;
    const auto body = [](const Boxed&, std::span<const Boxed> arguments) {
      const auto make = [](Parameters... values) { return std::make_shared<T>(std::forward<Parameters>(values)...); };
      return Caller::Invoke(make, arguments);
    };
    AddConstructor(Caller::MakeSignature(), body, Marks::Of(marks...));
    return *this;
  }

 private:
  static T& Self(void* value) { return *static_cast<T*>(value); }
  static const T& Self(const void* value) { return *static_cast<const T*>(value); }

  TypeBuilder& Named(std::string_view fullName, Kind kind, Marks marks) {
    SetName(fullName, kind, std::move(marks));
    facts_.cppType = &typeid(T);
    facts_.isAbstract = std::is_abstract_v<T>;
    TypeOperations& operations = facts_.operations;
    if constexpr (std::is_default_constructible_v<T>) operations.create = Create<T>;
    if constexpr (requires(const T& value) { value.Equals(value); }) {
      operations.equals = [](const void* a, const void* b) -> bool { return Self(a).Equals(Self(b)); };
    }
    if constexpr (requires(const T& value) { value.ToString(); }) {
      operations.toString = [](const void* value) -> std::string { return Self(value).ToString(); };
    }
    if constexpr (requires(const T& value) { value.IsDestroyed(); }) {
      operations.isDestroyed = [](const void* value) -> bool { return Self(value).IsDestroyed(); };
    }
    return *this;
  }
};

template <Described T>
const Type& DefineDescribed() {
  TypeBuilder<T> type;
  if constexpr (DescribedInside<T>) {
    T::Describe(type);
  } else {
    Describe(type);
  }
  return std::move(type).Finish();
}

}  // namespace Reflect

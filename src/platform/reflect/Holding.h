#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/Bytes.h"
#include "platform/reflect/BoxedCore.h"

/// A `Holding<Storage>` names the `Value` type that the storage holds, and has
///  - `Box(storage)` and `Unbox(box)`, where the box is null or has been converted to `Value`;
///  - `kNullable`;
///  - `Peek(storage)` and `Open(storage)`, unless the storage is only fit for parameters and results.
namespace Reflect {

/// Boxes an object that lives on outside the box, and shares in its ownership if the object knows its owner.
template <Known T>
[[nodiscard]] Boxed Borrow(const T& value) {
  const MutableView view = ViewOf(const_cast<T&>(value));
  if constexpr (requires { value.weak_from_this(); }) return {view, value.weak_from_this().lock()};
  return {view, nullptr};
}

template <Known T>
struct Holding<T> {
  using Value = T;
  static constexpr bool kNullable = false;

  static View Peek(const T& value) { return {&TypeOf<T>(), &value}; }
  static MutableView Open(T& value) { return {&TypeOf<T>(), &value}; }

  template <class Argument>
  static Boxed Box(Argument&& value) {
    if constexpr (CodeOf<T>() != TypeCode::Object && CodeOf<T>() != TypeCode::String) {
      return Borrow(value);  // A box copies what is small.
    } else if constexpr (std::is_constructible_v<T, Argument>) {
      return {TypeOf<T>(), std::make_shared<T>(std::forward<Argument>(value))};
    } else {
      return Borrow(value);
    }
  }

  static T Unbox(const Boxed& box)
    requires std::is_copy_constructible_v<T>
  {
    if constexpr (std::is_default_constructible_v<T>) {
      if (!box) return T();
    }
    return box.Get<T>();
  }
};

template <Known T>
struct Holding<std::optional<T>> {
  using Value = T;
  static constexpr bool kNullable = true;

  static View Peek(const std::optional<T>& value) { return value ? Holding<T>::Peek(*value) : View(); }
  static MutableView Open(std::optional<T>& value) { return Holding<T>::Open(value ? *value : value.emplace()); }
  static Boxed Box(std::optional<T> value) { return value ? Holding<T>::Box(std::move(*value)) : Boxed(); }
  static std::optional<T> Unbox(const Boxed& box) { return box ? std::optional<T>(box.Get<T>()) : std::nullopt; }
};

template <class T>
  requires Known<std::remove_const_t<T>>
struct Holding<std::shared_ptr<T>> {
  using Value = std::remove_const_t<T>;
  static constexpr bool kNullable = true;

  static MutableView Peek(const std::shared_ptr<T>& value) {
    return value ? ViewOf(const_cast<Value&>(*value)) : MutableView();
  }
  static MutableView Open(std::shared_ptr<T>& value) {
    if (!value) value = Unbox(TypeOf<Value>().Create());
    return Peek(value);
  }
  static Boxed Box(const std::shared_ptr<T>& value) { return {Peek(value), value}; }
  static std::shared_ptr<T> Unbox(const Boxed& box) {
    static_assert(CodeOf<Value>() == TypeCode::Object || CodeOf<Value>() == TypeCode::String, "Use std::optional.");
    return box ? std::shared_ptr<T>(box.Owner(), &box.Get<Value>()) : nullptr;
  }
};

/// For a handle that does not own its object: it is made from a `std::shared_ptr<T>`, and `Lock` gives one or null.
template <class Handle, class T, auto Lock>
struct WeakHolding {
  using Value = T;
  using Strong = Holding<std::shared_ptr<T>>;
  static constexpr bool kNullable = true;

  static MutableView Peek(const Handle& handle) { return Strong::Peek((handle.*Lock)()); }
  static MutableView Open(Handle& handle) {
    if (const MutableView object = Peek(handle)) return object;
    throw NullReferenceError();
  }
  static Boxed Box(const Handle& handle) { return Strong::Box((handle.*Lock)()); }
  static Handle Unbox(const Boxed& box) { return Handle(Strong::Unbox(box)); }
};

template <Known T>
struct Holding<std::weak_ptr<T>> : WeakHolding<std::weak_ptr<T>, T, &std::weak_ptr<T>::lock> {};

template <class T>
  requires(std::is_class_v<T> && Known<std::remove_const_t<T>>)
struct Holding<T*> {
  using Value = std::remove_const_t<T>;
  static constexpr bool kNullable = true;

  static View Peek(T* value) { return value != nullptr ? View(ViewOf(*value)) : View(); }
  static Boxed Box(T* value) { return value != nullptr ? Borrow(*value) : Boxed(); }
  static T* Unbox(const Boxed& box) { return box ? &box.Get<Value>() : nullptr; }
};

template <>
struct Holding<Boxed> {
  using Value = Boxed;
  static constexpr bool kNullable = true;

  static View Peek(const Boxed& box) { return box.Peek(); }
  static MutableView Open(Boxed& box) {
    if (!box) throw NullReferenceError();
    return box.Open();
  }
  static Boxed Box(Boxed box) { return box; }
  static Boxed Unbox(const Boxed& box) { return box; }
};

/// For a view of a text or of bytes: boxing copies them, and unboxing views the box, so only a call may unbox one.
template <class Span, class Owner>
struct SpanHolding {
  using Value = Owner;
  static constexpr bool kNullable = false;

  static Boxed Box(Span span) { return Holding<Owner>::Box(Owner(span.begin(), span.end())); }
  static Span Unbox(const Boxed& box) { return box ? Span(box.Get<Owner>()) : Span(); }
};

template <>
struct Holding<std::string_view> : SpanHolding<std::string_view, std::string> {};

template <>
struct Holding<const char*> {
  using Value = std::string;
  static Boxed Box(const char* text) { return text != nullptr ? Holding<std::string>::Box(text) : Boxed(); }
};

template <Boxable Storage>
class HolderFor final : public Holder {
  using Traits = Holding<Storage>;

 public:
  [[nodiscard]] const Type& DeclaredType() const override { return TypeOf<typename Traits::Value>(); }
  [[nodiscard]] bool IsNullable() const override { return Traits::kNullable; }
  [[nodiscard]] Boxed Get(const void* storage) const override {
    return Traits::Box(*static_cast<const Storage*>(storage));
  }

  [[nodiscard]] View Peek(const void* storage) const override {
    if constexpr (requires(const Storage& value) { Traits::Peek(value); }) {
      return Traits::Peek(*static_cast<const Storage*>(storage));
    }
    throw NotSupportedError("This value can only be read through a box.");
  }

  [[nodiscard]] MutableView Open(void* storage) const override {
    if constexpr (requires(Storage& value) { Traits::Open(value); })
      return Traits::Open(*static_cast<Storage*>(storage));
    throw NotSupportedError("This value cannot be changed in place.");
  }

  void Set(void* storage, const Boxed& value) const override {
    if constexpr (requires(Storage& target) { Traits::Peek(target), target = Traits::Unbox(value); }) {
      *static_cast<Storage*>(storage) = value.As<Storage>();
    } else {
      throw NotSupportedError("This value cannot be replaced.");
    }
  }
};

/// A holder finds its type only when asked, which is how a type can have members of its own type.
template <Boxable Storage>
inline constexpr HolderFor<Storage> kHolder;

}  // namespace Reflect

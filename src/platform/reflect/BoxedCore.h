#pragma once

// The class `Boxed` alone, for the headers of this folder. Everyone else includes Boxed.h.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/reflect/TypeOf.h"

namespace Reflect {

/// How the C++ type `Storage` holds a value; Holding.h has the cases.
template <class Storage>
struct Holding {};

template <class Storage>
concept Boxable = requires { typename Holding<std::decay_t<Storage>>::Value; };

}  // namespace Reflect

/// Any value with its exact type, or null. Copying a box copies a scalar, an enumeration or a record, and shares a
/// class or a collection. As with a pointer, a const box does not make its value const.
class Boxed {
 public:
  Boxed() = default;
  Boxed(std::nullptr_t) {}

  /// From a value, or from whatever holds one: an empty optional or pointer gives null, a raw pointer is borrowed.
  /// Explicit for a parameter array, so that braces around one do not nest it.
  template <class Storage>
    requires(!std::is_same_v<std::decay_t<Storage>, Boxed> && Reflect::Boxable<Storage>)
  explicit(std::is_same_v<std::decay_t<Storage>, std::vector<Boxed>>) Boxed(Storage&& value)
      : Boxed(Reflect::Holding<std::decay_t<Storage>>::Box(std::forward<Storage>(value))) {}

  /// Shares `value`, which is of exactly that type.
  Boxed(const Reflect::Type& type, std::shared_ptr<void> value);

  /// Refers to `value` and keeps `owner` alive. With no owner, the caller sees to it that the value outlives the box.
  Boxed(Reflect::MutableView value, const std::shared_ptr<const void>& owner);

  /// Of a scalar or an enumeration other than a text.
  [[nodiscard]] static Boxed Zero(const Reflect::Type& type) { return {type, nullptr}; }

  Boxed(const Boxed& other);
  Boxed(Boxed&& other) noexcept;
  Boxed& operator=(Boxed other) noexcept;
  ~Boxed();

  /// False for null.
  explicit operator bool() const { return type_ != nullptr; }
  /// Null for null.
  [[nodiscard]] const Reflect::Type* GetType() const { return type_; }

  [[nodiscard]] Reflect::View Peek() const { return Open(); }
  [[nodiscard]] Reflect::MutableView Open() const;
  /// What keeps a class, record, text or collection alive.
  [[nodiscard]] const std::shared_ptr<void>& Owner() const { return shared_; }

  /// The value if it is a `T` or derives from one, or else null. Nothing is converted.
  template <Reflect::Known T>
  [[nodiscard]] T* TryGet() const {
    return type_ != nullptr ? static_cast<T*>(type_->Upcast(Open().data, Reflect::TypeOf<T>())) : nullptr;
  }

  template <Reflect::Known T>
  [[nodiscard]] bool Is() const {
    return TryGet<T>() != nullptr;
  }

  /// As `TryGet`, raising `NullReferenceError` or `InvalidCastError` in place of null.
  template <Reflect::Known T>
  [[nodiscard]] T& Get() const {
    return *static_cast<T*>(Cast(Reflect::TypeOf<T>()));
  }

  /// The value as a parameter of type `Storage` would take it: converted as by `ConvertTo`, and with null giving the
  /// default where `Storage` cannot be null.
  template <Reflect::Boxable Storage>
  [[nodiscard]] Storage As() const {
    using Holding = Reflect::Holding<Storage>;
    return Holding::Unbox(ConvertTo(Reflect::TypeOf<typename Holding::Value>()));
  }

  /// Null stays null and a derived class stays itself. An integer widens to a type that holds all of its values or to
  /// a float, a float to a double, and a collection to an equal type. Anything else raises `InvalidCastError`.
  [[nodiscard]] Boxed ConvertTo(const Reflect::Type& type) const;

  /// True for null, and for an object whose own `IsDestroyed` says so.
  [[nodiscard]] bool IsGone() const;

  [[nodiscard]] std::string ToString() const { return Peek().ToString(); }

  /// As `View::Equals`.
  friend bool operator==(const Boxed& a, const Boxed& b) { return a.Peek().Equals(b.Peek()); }

 private:
  [[nodiscard]] void* Cast(const Reflect::Type& type) const;

  const Reflect::Type* type_ = nullptr;
  std::shared_ptr<void> shared_;  // Null while the value is in `small_`.
  alignas(8) mutable std::byte small_[16] = {};
};

/// A box that does not keep its object alive.
class WeakBoxed {
 public:
  WeakBoxed() = default;
  WeakBoxed(const Boxed& object);

  /// Null once the object has gone or has been destroyed. A borrowed object is taken to be there still.
  [[nodiscard]] Boxed Lock() const;

  /// By identity.
  [[nodiscard]] bool Refers(const Boxed& object) const { return object && Lock().Peek().data == object.Peek().data; }

 private:
  Reflect::MutableView value_;
  std::weak_ptr<void> owner_;
  bool borrowed_ = false;
};

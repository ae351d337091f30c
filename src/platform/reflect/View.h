#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

class Boxed;

namespace Reflect {

class Type;

/// Someone else's value with its exact type, or null. It is how a converter walks an object without boxing it.
struct View {
  const Type* type = nullptr;
  const void* data = nullptr;

  explicit operator bool() const { return data != nullptr; }

  /// Unchecked: the caller has looked at `type`.
  template <class T>
  [[nodiscard]] const T& Get() const {
    return *static_cast<const T*>(data);
  }

  /// As `Get`, for the type that the value's code names: this also reads an enumeration as its integer.
  template <class T>
  [[nodiscard]] T Load() const {
    if constexpr (std::is_integral_v<T>) {
      T value;
      std::memcpy(&value, data, sizeof value);
      return value;
    } else {
      return Get<T>();
    }
  }

  /// The value of a bool, a character, an integer or an enumeration; an unsigned 64-bit one keeps its bits.
  [[nodiscard]] std::int64_t ToInteger() const;

  /// Empty for null, an enumerator's name, the type's own `ToString`, or else the type's name.
  [[nodiscard]] std::string ToString() const;

  /// Same type and same value: by the type's own `Equals`, else by fields for a record, by items for a collection and
  /// by identity for a class. NaN equals NaN.
  [[nodiscard]] bool Equals(View other) const;
};

/// A value that may be changed in place.
struct MutableView {
  const Type* type = nullptr;
  void* data = nullptr;

  explicit operator bool() const { return data != nullptr; }
  operator View() const { return {type, data}; }

  template <class T>
  [[nodiscard]] T& Get() const {
    return *static_cast<T*>(data);
  }

  /// The counterpart of `View::Load`.
  template <class T>
  void Store(T value) const {
    if constexpr (std::is_integral_v<T>) {
      std::memcpy(data, &value, sizeof value);
    } else {
      Get<T>() = std::move(value);
    }
  }

  /// The counterpart of `View::ToInteger`: keeps the low bits.
  void StoreInteger(std::int64_t value) const;
};

/// How a field, an item or a parameter keeps its value: plainly, in an optional, behind a pointer or in a box. The
/// declared type is the same whichever it is.
class Holder {
 public:
  [[nodiscard]] virtual const Type& DeclaredType() const = 0;
  [[nodiscard]] virtual bool IsNullable() const = 0;
  [[nodiscard]] virtual View Peek(const void* storage) const = 0;
  [[nodiscard]] virtual MutableView Open(void* storage) const = 0;
  [[nodiscard]] virtual Boxed Get(const void* storage) const = 0;
  virtual void Set(void* storage, const Boxed& value) const = 0;

 protected:
  ~Holder() = default;
};

/// Where a value is kept, to read from.
struct ConstPlace {
  const Holder* holder;
  const void* storage;

  [[nodiscard]] const Type& DeclaredType() const { return holder->DeclaredType(); }
  [[nodiscard]] View Peek() const { return holder->Peek(storage); }
  [[nodiscard]] Boxed Get() const;
};

/// Where a value is kept, to write to.
struct Place {
  const Holder* holder;
  void* storage;

  operator ConstPlace() const { return {holder, storage}; }

  [[nodiscard]] const Type& DeclaredType() const { return holder->DeclaredType(); }
  [[nodiscard]] View Peek() const { return holder->Peek(storage); }
  [[nodiscard]] Boxed Get() const;

  /// The value that is there, or a new default one put in the place of null.
  [[nodiscard]] MutableView Open() const { return holder->Open(storage); }

  /// Converts as `Boxed::As` does, so null stores the default where null cannot be kept.
  void Set(const Boxed& value) const { holder->Set(storage, value); }
};

}  // namespace Reflect

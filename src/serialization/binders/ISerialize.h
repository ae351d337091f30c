#pragma once

#include <span>

#include "platform/reflect/Boxed.h"
#include "serialization/Segment.h"

namespace Net::Share {

/// A binder writes the whole encoding of one type at a segment's cursor and reads it back, without consulting the
/// type's description. It has no state, so one instance serves every thread.
template <class T = void>
class ISerialize;

/// A binder whose type is known only at run time.
template <>
class ISerialize<void> {
 public:
  /// Tells apart the C++ types that peers know under one name.
  [[nodiscard]] virtual const Reflect::Holder& ServedHolder() const = 0;
  [[nodiscard]] const Reflect::Type& ServedType() const { return ServedHolder().DeclaredType(); }

  /// Null unless this binder deals in exactly the C++ type `T`.
  template <class T>
  [[nodiscard]] const ISerialize<T>* AsBinderOf() const {
    return &ServedHolder() == &Reflect::kHolder<T> ? static_cast<const ISerialize<T>*>(this) : nullptr;
  }

  virtual void WriteValue(const Boxed& value, Segment& stream) const = 0;
  virtual Boxed ReadValue(Segment& stream) const = 0;

 protected:
  ~ISerialize() = default;
};

template <class T>
class ISerialize : public ISerialize<> {
 public:
  virtual void Write(const T& value, Segment& stream) const = 0;
  virtual T Read(Segment& stream) const = 0;

  [[nodiscard]] const Reflect::Holder& ServedHolder() const final { return Reflect::kHolder<T>; }
  Boxed ReadValue(Segment& stream) const override { return Boxed(Read(stream)); }

 protected:
  ~ISerialize() = default;
};

/// Binders that live as long as the process.
using Binders = std::span<const ISerialize<>* const>;

}  // namespace Net::Share

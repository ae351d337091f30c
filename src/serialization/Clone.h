#pragma once

#include <span>

#include "platform/reflect/Boxed.h"

namespace Net {

/// Copies objects by their descriptions. `T` is how the result is held: a record, or a `std::shared_ptr` to a class.
class Clone {
 public:
  /// A new `T` with every field of `source`, private ones too. Objects that the fields point to are shared.
  template <Reflect::Boxable T>
  [[nodiscard]] static T Copy(const Boxed& source) {
    return Copy(Reflect::kHolder<T>.DeclaredType(), source).template As<T>();
  }

  /// As `Copy`, but collections and nested objects are copied too, each once: what was shared or formed a cycle in
  /// `source` does so in the copy. Live objects stay shared. Callbacks, and objects in fields marked `NonSerialized`,
  /// are left as the constructor made them.
  template <Reflect::Boxable T>
  [[nodiscard]] static T DeepCopy(const Boxed& source) {
    return DeepCopy(Reflect::kHolder<T>.DeclaredType(), source).template As<T>();
  }
  [[nodiscard]] static Boxed DeepCopy(const Boxed& source);
  [[nodiscard]] static Boxed DeepCopy(const Reflect::Type& type, const Boxed& source);

  /// Fills `destination`. Objects of `types`, and of types derived from them, stay shared as live ones do.
  static void DeepCopy(const Boxed& source, const Boxed& destination, std::span<const Reflect::Type* const> types);

  /// A copy through the object form of `NetConvertBinary`, and so without the members that the form leaves out. The
  /// source is written as its own type and read back as `T`. A failure to write is logged, and what was written before
  /// it is read back; a failure to read is raised.
  template <Reflect::Boxable T>
  [[nodiscard]] static T Instance(const Boxed& source) {
    return Instance(Reflect::kHolder<T>.DeclaredType(), source).template As<T>();
  }

 private:
  static Boxed Copy(const Reflect::Type& type, const Boxed& source);
  static Boxed Instance(const Reflect::Type& type, const Boxed& source);
};

}  // namespace Net

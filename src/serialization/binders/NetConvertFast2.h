#pragma once

#include <span>

#include "containers/NetConvertBase.h"
#include "net/protocol/RPCModel.h"
#include "serialization/BufferPool.h"
#include "serialization/Messages.h"
#include "serialization/binders/ISerialize.h"

namespace Net::Share {

/// The converter that encodes through binders (docs/protocol.md). Every member may be called from any thread.
///
/// A type of your own needs binders, from `vortella_binders` in cmake/Binders.cmake, and ids:
///
///     NetConvertFast2::AddBinders(Binding::GameBinders());
///     NetConvertFast2::AddSerializeType3<Loadout>();
class NetConvertFast2 : public NetConvertBase {
 public:
  using Types = std::span<const Reflect::Type* const>;

  // Defined in BaseBinders.h.
  template <class T>
  struct BaseBind;
  template <class T>
  struct BaseArrayBind;
  template <class T>
  struct BaseListBind;

  struct TypeBind {
    const ISerialize<>* type;  ///< Null for a type that is not registered.
    std::uint16_t hashCode;    ///< The type's id.
  };

  // ---- The registry. Both peers must register the same types in the same order. ----

  /// Makes binders known for good, which gives their types no ids yet. When a type has a binder already, it raises an
  /// error and adds none.
  static void AddBinders(Binders binders);

  /// Takes the ids from all but the built-in types: empty tables, `InitBindInterfaces`, then `AddBaseType`.
  static bool Init();

  /// `AddBinders`, `Init` and `AddSerializeType3` of each type, as one step: after an error nothing has changed.
  static void Init(Binders binders, Types types);

  /// The two halves of `Init`. Each raises an error for what it finds in the tables already.
  static void InitBindInterfaces();
  static void AddBaseType();

  /// Gives a type the next id. Raises an error when it has one, or has no binder.
  static void AddSerializeType(const Reflect::Type& type);
  static void AddSerializeType(Types types);
  template <class T>
  static void AddSerializeType() {
    AddSerializeType(Reflect::TypeOf<T>());
  }

  /// The same for a type, its array and its list, in that order.
  static void AddSerializeType3(const Reflect::Type& type);
  template <class T>
  static void AddSerializeType3() {
    AddSerializeType3(Reflect::TypeOf<T>());
  }

  /// Null when no type has the id.
  [[nodiscard]] static const Reflect::Type* IndexToType(std::uint16_t typeIndex);
  /// Raises `KeyNotFoundError` for a type that is not registered.
  [[nodiscard]] static std::uint16_t TypeToIndex(const Reflect::Type& type);

  // ---- Objects: the binder's bytes and nothing else. ----

  /// Writes at the cursor, and raises a failure.
  template <Reflect::Boxable T>
  static void WriteObject(Segment& segment, const T& value) {
    const ISerialize<>& binder = WriterOf(Reflect::kHolder<T>.Peek(&value));
    const auto* typed = binder.AsBinderOf<T>();
    typed != nullptr ? typed->Write(value, segment) : binder.WriteValue(Boxed(value), segment);
  }

  /// A rewound segment from the pool. A failure is logged, and leaves in it what had been written.
  template <Reflect::Boxable T>
  [[nodiscard]] static Segment SerializeObject(const T& value) {
    Segment segment = BufferPool::Take();
    Messages::WriteObjectOrLog(Reflect::kHolder<T>.Peek(&value), [&] { WriteObject(segment, value); });
    segment.Rewind();
    return segment;
  }

  /// Both read one object at the cursor and then return the segment to the pool, or raise a failure.
  template <Reflect::Boxable T>
  [[nodiscard]] static T DeserializeObject(Segment& segment) {
    const ISerialize<>& binder = ReaderOf(Reflect::kHolder<T>.DeclaredType());
    const auto* typed = binder.AsBinderOf<T>();
    T value = typed != nullptr ? typed->Read(segment) : binder.ReadValue(segment).template As<T>();
    segment.Dispose();
    return value;
  }
  [[nodiscard]] static Boxed DeserializeObject(const Reflect::Type& type, Segment& segment);

  // ---- Calls. A failure is logged, and gives no bytes or a call with its error flag. ----

  [[nodiscard]] static Bytes SerializeModel(const RPCModel& model);
  /// Reads to the end of the segment, and returns it to the pool.
  [[nodiscard]] static FuncData DeserializeModel(Segment& segment);

 private:
  static TypeBind Find(const Reflect::Type& type);
  static const ISerialize<>& WriterOf(Reflect::View value);
  static const ISerialize<>& ReaderOf(const Reflect::Type& type);
};

}  // namespace Net::Share

#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "containers/NetConvertBase.h"
#include "net/protocol/RPCModel.h"
#include "platform/reflect/Registry.h"
#include "serialization/Segment.h"

namespace Net::Share {

/// The converter that walks type descriptions: an object travels as a mask of its present members followed by their
/// values (docs/protocol.md). Members of array type are never carried. Every member may be called from any thread.
///
/// Two flags recur. With `recordType`, each element of a collection of objects is preceded by the id of its own type,
/// which may derive from the declared one. With `ignore`, a member's type need not be registered.
class NetConvertBinary : public NetConvertBase {
 public:
  static constexpr std::uint8_t BYTE = 1, SHORT = 2, INT24 = 3, INT32 = 4, INT40 = 5, INT48 = 6, INT56 = 7, LONG = 8;
  static constexpr std::int64_t Int24 = Segment::Int24, Int40 = Segment::Int40;
  static constexpr std::int64_t Int48 = Segment::Int48, Int56 = Segment::Int56;

  /// One entry of a member list. This one stands for the whole value, as for a number or a collection.
  class Member {
   public:
    Member(std::string name, const Reflect::Type& type);
    virtual ~Member() = default;

    virtual void GetValue(Reflect::View target, FunctionRef<void(Reflect::View)> read) const { read(target); }
    virtual void SetValue(Reflect::Place target, FunctionRef<void(Reflect::Place)> write) const { write(target); }
    [[nodiscard]] std::string ToString() const { return name + " " + Type->FullName(); }

    std::string name;
    bool IsPrimitive;  ///< Written in the value form; texts, decimals and dates are too.
    bool IsEnum;
    bool IsArray;
    bool IsGenericType;
    const Reflect::Type* Type;
    Reflect::TypeCode TypeCode;
    const Reflect::Type* ItemType;  ///< Of an array or a list.
    const Reflect::Type* KeyType;   ///< Of a dictionary, as is `ValueType`.
    const Reflect::Type* ValueType;
  };

  /// A field or a property.
  class FPMember final : public Member {
   public:
    FPMember(std::string name, const Reflect::Type& type, const Reflect::Member& member)
        : Member(std::move(name), type), member_(member) {}

    void GetValue(Reflect::View target, FunctionRef<void(Reflect::View)> read) const override;
    void SetValue(Reflect::Place target, FunctionRef<void(Reflect::Place)> write) const override;

   private:
    const Reflect::Member& member_;
  };

  using Members = std::vector<std::unique_ptr<const Member>>;

  // ---- The type table. Both peers must register the same types in the same order. ----

  /// Forgets every added type and member list, and makes `Reflect::NonSerialized` the excluding mark again.
  static bool Init();

  /// Registers the 89 built-in types, and forgets the member lists built so far.
  static void AddNetworkBaseType();

  /// Gives `T` the next id unless it has one.
  template <class T>
  static void AddBaseType() {
    AddBaseType(Reflect::TypeOf<T>());
  }
  static void AddBaseType(const Reflect::Type& type);

  /// As `AddBaseType`, but builds the member list at once and logs a duplicate.
  template <class T>
  static void AddNetworkType() {
    AddNetworkType(Reflect::TypeOf<T>());
  }
  static void AddNetworkType(const Reflect::Type& type);
  static void AddNetworkType(std::span<const Reflect::Type* const> types);

  /// `AddBaseType` for each public, concrete type of the module that registered `type`, or of each module given.
  static void AddNetworkTypeAssembly(const Reflect::Type& type);
  static void AddNetworkAssembly(std::span<const Reflect::Module> assemblies);

  /// Member lists built from now on leave out the members marked `Mark`.
  template <class Mark>
  static void MakeNonSerializedAttribute() {
    MakeNonSerializedAttribute(typeid(Mark));
  }
  static void MakeNonSerializedAttribute(std::type_index mark);

  /// Null when no type has the id.
  [[nodiscard]] static const Reflect::Type* IndexToType(std::uint16_t typeIndex);
  /// Raises `KeyNotFoundError` for a type that is not registered.
  [[nodiscard]] static std::uint16_t TypeToIndex(const Reflect::Type& type);
  /// Raises `NotSupportedError` for a member type that is not registered.
  static void RequireRegistered(const Reflect::Type& type);

  [[nodiscard]] static std::shared_ptr<const Members> GetMembers(const Reflect::Type& type);

  /// The entry for `member`, or, when that is null, for a whole value of `type`.
  [[nodiscard]] static std::unique_ptr<Member> GetFPMember(const Reflect::Type& type, std::string name,
                                                           const Reflect::Member* member = nullptr);

  // ---- Values, objects and arrays. Failures are raised. ----

  /// False when the value is of the kind that is left out, such as a zero, and nothing was written.
  static bool WriteValue(Segment& segment, Reflect::View value);
  /// Null for a length byte that the type cannot have.
  static Boxed ReadValue(Reflect::TypeCode code, Segment& segment);

  /// Writes the members that `target` has as a `type`.
  static void WriteObject(Segment& segment, const Reflect::Type& type, Reflect::View target, bool recordType = false,
                          bool ignore = false);
  static Boxed ReadObject(Segment& segment, const Reflect::Type& type, bool recordType = false, bool ignore = false);

  /// Writes an array or a list with its count, and nothing at all for an empty one.
  static void WriteArray(Segment& segment, Reflect::View list, bool recordType = false, bool ignore = false);
  /// Reads as many elements as `list` holds; the count has been read before.
  static void ReadArray(Segment& segment, Reflect::MutableView list, bool recordType = false, bool ignore = false);

  // ---- Calls. A failure is logged, and gives no bytes or a call with its error flag. ----

  [[nodiscard]] static Bytes SerializeModel(const RPCModel& model);
  [[nodiscard]] static FuncData DeserializeModel(ByteView buffer, bool ignore = false);

  /// The plain form: no flags and no mask, and null parameters are left out.
  [[nodiscard]] static Bytes Serialize(const std::string& name, std::span<const Boxed> pars);
  [[nodiscard]] static FuncData Deserialize(ByteView buffer, bool ignore = false);

  // ---- Whole objects. The writers log a failure and keep what they had written; the readers raise it. A reader
  // gives the last object of its data, and returns a segment to the pool. ----

  /// Rewound, ready to be read; empty for null.
  template <Reflect::Boxable T>
  [[nodiscard]] static Segment SerializeObject(const T& value, bool recordType = false, bool ignore = false) {
    return SerializeView(Reflect::kHolder<T>.Peek(&value), recordType, ignore);
  }

  template <Reflect::Boxable T>
  static void SerializeObject(Segment& segment, const T& value, bool recordType = false, bool ignore = false) {
    SerializeView(segment, Reflect::kHolder<T>.Peek(&value), recordType, ignore);
  }

  template <Reflect::Boxable T>
  [[nodiscard]] static T DeserializeObject(Segment& segment, bool recordType = false, bool ignore = false) {
    return DeserializeLast(segment, Reflect::kHolder<T>.DeclaredType(), recordType, ignore).template As<T>();
  }

  template <Reflect::Boxable T>
  [[nodiscard]] static T DeserializeObject(ByteView buffer, bool recordType = false, bool ignore = false) {
    Segment view(buffer);
    return DeserializeObject<T>(view, recordType, ignore);
  }

  /// With the type id in front. The cursor stays at the end; null gives no segment.
  [[nodiscard]] static std::optional<Segment> Serialize(const Boxed& value, bool recordType = false,
                                                        bool ignore = false);
  [[nodiscard]] static Boxed Deserialize(Segment& segment, bool ignore = false);

  /// The same form as bytes, of which there are none for null or after a failure.
  [[nodiscard]] static Bytes SerializeComplex(const Boxed& value, bool recordType = false, bool ignore = false);
  [[nodiscard]] static Boxed DeserializeComplex(ByteView buffer, bool recordType = false, bool ignore = false);

  /// As `SerializeObject` and `DeserializeObject`, for a value that is held by its description: it is written as its
  /// own type, and read as `type`.
  [[nodiscard]] static Segment SerializeView(Reflect::View value, bool recordType, bool ignore);
  static void SerializeView(Segment& segment, Reflect::View value, bool recordType, bool ignore);
  [[nodiscard]] static Boxed DeserializeLast(Segment& segment, const Reflect::Type& type, bool recordType, bool ignore);
};

}  // namespace Net::Share

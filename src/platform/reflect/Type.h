#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/reflect/Marks.h"
#include "platform/reflect/View.h"

namespace Reflect {

class Callback;
class EventAccess;
class Map;
class Member;
class Method;
class Sequence;

/// The numbers are those that peers use. An enumeration has the code of its integer type.
enum class TypeCode : std::uint8_t {
  Object = 1,
  Boolean = 3,
  Char,
  SByte,
  Byte,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Single,
  Double,
  Decimal,
  DateTime,
  String = 18,
};

enum class Kind : std::uint8_t {
  Scalar,      ///< One of the fifteen types that have a code of their own.
  Enum,        ///< Never equal to its integer.
  Record,      ///< Data that is copied whole.
  Class,       ///< Data that is shared, and may be null.
  Live,        ///< A component, a client, a service: shared, and never copied or sent.
  Array,       ///< `std::vector`.
  List,        ///< `List`.
  Dictionary,  ///< `Dictionary`, or another map.
  Any,         ///< The declared type of a `Boxed`. No value has it.
  Callback,    ///< `std::function` or `Handler`.
  Event,       ///< `Event`.
};

struct Enumerator {
  std::string name;
  std::int64_t value;
};

/// What only code that knows the C++ type can do. Null where the type has no such operation of its own.
struct TypeOperations {
  std::shared_ptr<void> (*create)() = nullptr;
  std::shared_ptr<void> (*copy)(const void* value) = nullptr;
  bool (*equals)(const void* a, const void* b) = nullptr;
  std::string (*toString)(const void* value) = nullptr;
  bool (*isDestroyed)(const void* value) = nullptr;
};

struct BaseType {
  const Type* type;
  void* (*upcast)(void* derived);
};

/// Everything that a `Type` is made from.
struct TypeFacts {
  std::string fullName;
  Kind kind = Kind::Live;
  TypeCode code = TypeCode::Object;
  const std::type_info* cppType = nullptr;
  bool isAbstract = false;
  Marks marks;
  TypeOperations operations;
  std::vector<BaseType> bases;
  std::vector<std::shared_ptr<Member>> members;
  std::vector<std::shared_ptr<Method>> methods;
  std::vector<std::shared_ptr<Method>> constructors;
  std::vector<Enumerator> enumerators;
  const Sequence* sequence = nullptr;
  const Map* map = nullptr;
  const Callback* callback = nullptr;
  const EventAccess* event = nullptr;
};

/// A type as peers, scene files and scripts know it. It never changes and lives as long as the process.
///
/// Types are equal when their full names are. Only collections and callbacks can be equal without being one object:
/// `std::vector<std::string>` and `std::vector<std::optional<std::string>>` are both "System.String[]". So reach a
/// value's data through the type that came with it, never through an equal one.
class Type {
 public:
  [[nodiscard]] static const Type& Define(TypeFacts facts);

  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;

  /// As on the wire: "Net.Share.Operation", "Outer+Inner", "System.Int32[]".
  [[nodiscard]] const std::string& FullName() const { return facts_.fullName; }
  /// Without namespace, outer type or type arguments: "Operation", "Int32[]", "List`1".
  [[nodiscard]] std::string_view Name() const;
  [[nodiscard]] std::string_view Namespace() const;

  [[nodiscard]] Kind GetKind() const { return facts_.kind; }
  [[nodiscard]] bool Is(Kind kind) const { return facts_.kind == kind; }
  [[nodiscard]] TypeCode Code() const { return facts_.code; }
  [[nodiscard]] const Marks& GetMarks() const { return facts_.marks; }

  /// A bool, a character, an integer or a float; not a text, a decimal, a date or an enumeration.
  [[nodiscard]] bool IsPrimitive() const { return Is(Kind::Scalar) && Code() <= TypeCode::Double; }
  [[nodiscard]] bool IsEnum() const { return Is(Kind::Enum); }
  [[nodiscard]] bool IsArray() const { return Is(Kind::Array); }
  [[nodiscard]] bool IsGeneric() const { return Is(Kind::List) || Is(Kind::Dictionary); }
  [[nodiscard]] bool IsValueType() const;
  [[nodiscard]] bool IsAbstract() const { return facts_.isAbstract; }
  [[nodiscard]] bool IsPublic() const { return !facts_.marks.Has<Private>(); }

  /// Plain data, or a collection of it: all that a peer may ask us to create.
  [[nodiscard]] bool IsSerializable() const;

  /// Of an array or a list, and the values' type of a dictionary; otherwise null.
  [[nodiscard]] const Type* ItemType() const;
  [[nodiscard]] const Type* KeyType() const;

  /// Each is null for a type of another kind.
  [[nodiscard]] const Sequence* AsSequence() const { return facts_.sequence; }
  [[nodiscard]] const Map* AsMap() const { return facts_.map; }
  [[nodiscard]] const Callback* AsCallback() const { return facts_.callback; }
  [[nodiscard]] const EventAccess* AsEvent() const { return facts_.event; }

  /// An instance's members in declaration order, those of the bases first, private ones included.
  [[nodiscard]] std::span<const Member* const> Fields() const { return fields_; }
  [[nodiscard]] std::span<const Member* const> Properties() const { return properties_; }
  /// Fields and properties together, static ones too.
  [[nodiscard]] std::span<const Member* const> Members() const { return members_; }
  [[nodiscard]] const Member* FindMember(std::string_view name) const;

  /// Those of the bases first. A method that is described again takes the place of the base's.
  [[nodiscard]] std::span<const std::shared_ptr<const Method>> Methods() const { return methods_; }
  /// The first of that name.
  [[nodiscard]] std::shared_ptr<const Method> FindMethod(std::string_view name) const;
  /// Only those that the description names; they are static methods that return the new value.
  [[nodiscard]] std::span<const std::shared_ptr<const Method>> Constructors() const { return constructors_; }

  [[nodiscard]] std::span<const Enumerator> Enumerators() const { return facts_.enumerators; }
  [[nodiscard]] const Enumerator* FindEnumerator(std::string_view name) const;
  [[nodiscard]] const Enumerator* FindEnumerator(std::int64_t value) const;

  [[nodiscard]] std::span<const BaseType> Bases() const { return facts_.bases; }
  /// True for the type itself too.
  [[nodiscard]] bool DerivesFrom(const Type& base) const;
  /// The `base` part of a value of this type; null when it has none.
  [[nodiscard]] void* Upcast(void* value, const Type& base) const;

  [[nodiscard]] bool CanCreate() const;
  /// A default value. Raises `NotSupportedError` when there is none.
  [[nodiscard]] Boxed Create() const;
  /// A value of this integer or enumeration type, from the low bits of `value`.
  [[nodiscard]] Boxed FromInteger(std::int64_t value) const;

  /// The holder of a `Boxed` that may only be null or of this type: `Place{&type.BoxHolder(), &box}`.
  [[nodiscard]] const Holder& BoxHolder() const { return *boxHolder_; }

  [[nodiscard]] const TypeOperations& Operations() const { return facts_.operations; }

  /// The type of a polymorphic object's own class, if it is registered or has been asked for.
  [[nodiscard]] static const Type* OfObject(const std::type_info& cppType);

  bool operator==(const Type& other) const { return id_ == other.id_; }

  /// The same for equal types, but not from run to run.
  [[nodiscard]] std::int32_t GetHashCode() const { return id_; }
  [[nodiscard]] const std::string& ToString() const { return FullName(); }

 private:
  explicit Type(TypeFacts facts);
  void Inherit(const Type& base);
  void Declare(const Member& member);
  void Declare(std::shared_ptr<const Method> method);

  TypeFacts facts_;
  std::int32_t id_ = 0;
  std::shared_ptr<const Holder> boxHolder_;
  std::vector<const Member*> members_;
  std::vector<const Member*> fields_;
  std::vector<const Member*> properties_;
  std::vector<std::shared_ptr<const Method>> methods_;
  std::vector<std::shared_ptr<const Method>> constructors_;
};

}  // namespace Reflect

#pragma once

#include <cstdint>
#include <string_view>

#include "containers/NetConvertBase.h"
#include "net/protocol/RPCModel.h"
#include "platform/reflect/Registry.h"

namespace Net::Share {

/// As `NetConvert`, with a one-byte id in place of each type's name. An id is a type's place in the order of
/// registration, so both ends register the same types in the same order. Any thread may call it.
class NetConvertFast : public NetConvertBase {
 public:
  /// Drops all that was added, and leaves the 56 built-in types that are there from the start.
  static void Init();

  /// Each raises an error at a type that has an id already, and at the 257th; the types before it keep theirs.
  static void AddNetworkBaseType();
  static void AddNetworkType(const Reflect::Type& type);

  template <Reflect::Known T>
  static void AddNetworkType() {
    AddNetworkType(Reflect::TypeOf<T>());
  }

  /// These two take a module's types in its order, less the abstract ones. A type that is not plain data takes its id
  /// too, so that it keeps the place of those after it; no value of it is ever made from a peer's bytes.
  static void AddAssembly(const Reflect::Module& assembly);
  static void AddNameSpaceTypes(const Reflect::Module& assembly, std::string_view nameSpace);

  /// Raises an error for a type that has no id.
  [[nodiscard]] static std::uint8_t GetTypeHash(const Reflect::Type& type);

  /// Logs an error and gives null for an id that no type has.
  [[nodiscard]] static const Reflect::Type* GetTypeHash(std::uint8_t hashCode);

  [[nodiscard]] static Bytes Serialize(const RPCModel& model);
  [[nodiscard]] static FuncData Deserialize(ByteView buffer, int index, int count);
  [[nodiscard]] static FuncData Deserialize(ByteView buffer);
  [[nodiscard]] static Bytes SerializeComplex(const Reflect::Type& type, const Boxed& value);
  [[nodiscard]] static Boxed DeserializeComplex(const Reflect::Type& type, ByteView buffer);
};

}  // namespace Net::Share

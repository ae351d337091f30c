#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "containers/NetConvertBase.h"
#include "net/protocol/RPCModel.h"

namespace Net::Share {

/// The lookup of a type by its name, and the text form of a remote call. Any thread may call it.
class NetConvertOld : public NetConvertBase {
 public:
  using Callback = std::function<void(const std::string& name, const std::vector<Boxed>& pars)>;

  /// Follows every piece of a text.
  static constexpr std::string_view Split = "\n---------------------------------\n";
  /// The piece that ends an object.
  static constexpr std::string_view FieldEnd = "\n----------Orvex:19.11.6----------\n";
  /// One of these two pieces comes before each item of a collection.
  static constexpr std::string_view NullValue = "\n----------Pellwist----------\n";
  static constexpr std::string_view HasValue = "\n----------Dornacle----------\n";

  /// Registered plain data, or a collection of it, by its exact full name. Anything else logs an error and gives null.
  [[nodiscard]] static const Reflect::Type* GetTypeAll(std::string_view typeName);
  [[nodiscard]] static const Reflect::Type* GetType(std::string_view typeName) { return GetTypeAll(typeName); }

  /// By the sum of the bytes of the full name in UTF-16.
  [[nodiscard]] static const Reflect::Type* GetTypeAll(std::int32_t hashCode);

  /// Lets peers name a type of the application's own. Raises `ArgumentError` for one that is not plain data.
  static void AddSerializeType(const Reflect::Type& type);

  template <Reflect::Known T>
  static void AddSerializeType() {
    AddSerializeType(Reflect::TypeOf<T>());
  }

  /// Raises an error for a null parameter, and for a value that would not read back as it is.
  [[nodiscard]] static std::string Serialize(std::string_view funcName, std::span<const Boxed> pars);
  [[nodiscard]] static std::string Serialize(std::span<const Boxed> pars) { return Serialize({}, pars); }

  /// A parameter of an unknown type ends the reading; a text that does not follow the form raises an error.
  [[nodiscard]] static FuncData Deserialize(std::string_view text);
  static void Deserialize(std::string_view text, const Callback& callback);

  /// The name is the piece at `index`; `count` is the index at which the pieces end.
  [[nodiscard]] static FuncData Deserialize(std::span<const std::string_view> pieces, int index, int count);
  static void Deserialize(std::span<const std::string_view> pieces, int index, int count, const Callback& callback);
};

}  // namespace Net::Share

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/JsonNode.h"
#include "platform/reflect/Boxed.h"

/// The JSON form of any described type; docs/protocol.md has the rules. Any thread may call these.
///
/// An object is its public fields and then its public properties, under their own names. Reading sets those that the
/// text names and that can be set, and replaces the contents of a collection.
namespace Codec::Json {

struct Options {
  /// Members that are null are not written, and a null in the text leaves its member as it is.
  bool skipNulls = false;

  /// Reading fails on a key that names no member, which catches misspellings in files that people write.
  bool rejectUnknownKeys = false;

  /// Where given, only the members that it accepts are written and read, at every level.
  std::function<bool(const Reflect::Member&)> takes;

  /// Is asked first for each value that is read, and may supply it: that is how a file refers to other objects.
  std::function<std::optional<Boxed>(const Reflect::Type& declared, const JsonNode& node)> resolve;
};

/// A value and its JSON form that do not fit. The message gives the path to the place.
class MappingError : public FormatError {
 public:
  MappingError(const std::string& message, std::string culprit) : FormatError(message), culprit_(std::move(culprit)) {}

  /// The member that the work could succeed without: its getter or setter failed, it closes a loop of references, or
  /// its type cannot be written or created. Empty when the fault lies with the text.
  [[nodiscard]] const std::string& Culprit() const { return culprit_; }

 private:
  std::string culprit_;
};

/// On one line, without spaces.
[[nodiscard]] std::string Write(Reflect::View value, const Options& options = {});

/// Null for the text "null". Raises `FormatError`.
[[nodiscard]] Boxed Read(const Reflect::Type& type, const JsonNode& node, const Options& options = {});

/// Fills an object or a collection that is already there.
void ReadInto(const JsonNode& node, Reflect::MutableView target, const Options& options = {});

[[nodiscard]] inline std::string Write(const Boxed& value, const Options& options = {}) {
  return Write(value.Peek(), options);
}

template <Reflect::Known T>
[[nodiscard]] std::string Write(const T& value, const Options& options = {}) {
  return Write(Reflect::ViewOf(value), options);
}

[[nodiscard]] inline Boxed Read(const Reflect::Type& type, std::string_view json, const Options& options = {}) {
  return Read(type, JsonNode::Parse(json), options);
}

/// `T` is a value, or a pointer or an optional where the text may be "null".
template <Reflect::Boxable T>
[[nodiscard]] T Read(std::string_view json, const Options& options = {}) {
  return Read(Reflect::kHolder<T>.DeclaredType(), json, options).template As<T>();
}

}  // namespace Codec::Json

#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect/Boxed.h"

namespace Net::Share {

/// Turns one parameter of a call into bytes and back: protobuf where its type has that form, JSON otherwise. When a
/// member makes the JSON step fail, the failure is logged and the step tried again without the members of that name.
/// Any thread may call it.
class ParameterPayloads {
 public:
  /// Raises an error for null, and for a value that cannot be encoded.
  [[nodiscard]] Bytes Pack(const Boxed& value);

  /// Null when `type` is, and for JSON that cannot be read. Protobuf that cannot be read raises an error. The JSON
  /// step logs a failure only while `logged` is clear, and sets it: once for all the parameters of a peer's call.
  [[nodiscard]] Boxed Unpack(const Reflect::Type* type, const std::optional<Bytes>& payload, bool& logged);

  /// UTF-16 JSON, or no bytes after a failure that names no new member.
  [[nodiscard]] Bytes PackJson(const Reflect::Type& type, const Boxed& value);
  [[nodiscard]] Boxed UnpackJson(const Reflect::Type& type, ByteView payload);
  [[nodiscard]] Boxed UnpackJson(const Reflect::Type& type, ByteView payload, bool& logged);

 private:
  [[nodiscard]] std::vector<std::string> Filter(const Reflect::Type& type);
  void Remember(const Reflect::Type& type, const std::vector<std::string>& names);

  std::mutex mutex_;
  /// The member names that are left out, by type name. Only our own values teach it: what a peer's bytes teach lasts
  /// for that one payload, or one peer could take a member away from all the others.
  std::map<std::string, std::vector<std::string>> filter_;
};

}  // namespace Net::Share

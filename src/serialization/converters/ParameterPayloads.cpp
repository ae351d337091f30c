/*
 * Chooses protobuf or JSON for a parameter by its type alone, so that both ends choose alike
 * without a mark in the bytes. The JSON path runs through Retry, which drops a blamed member and
 * tries again; its list starts as a copy from filter_, and only PackJson writes back what was
 * learned. The mutex guards just that copying and merging, so encoding and decoding run unlocked.
 */
#include "serialization/converters/ParameterPayloads.h"

#include <fmt/core.h>

#include <algorithm>

#include "containers/NDebug.h"
#include "platform/base/Clock.h"
#include "platform/base/Utf.h"
#include "platform/codec/Json.h"
#include "platform/codec/Protobuf.h"
#include "serialization/Messages.h"
#include "serialization/converters/NetConvert.h"

namespace Net::Share {
namespace {

using Reflect::Kind;
using Reflect::Type;

constexpr std::chrono::seconds kRetryTime(5);

bool IsProtobufItem(const Type& type) { return type.IsPrimitive() || type.GetMarks().Has<Reflect::Protobuf>(); }

/// Both ends decide by this. A text counts by itself, but not inside a list or a dictionary.
bool TravelsAsProtobuf(const Type& type) {
  if (!type.IsGeneric()) return IsProtobufItem(type) || type.Code() == Reflect::TypeCode::String;
  // A List of int goes as protobuf and a List of text as JSON. A dictionary needs both its key and
  // its item to qualify; KeyType is null for a list.
  return IsProtobufItem(*type.ItemType()) && (type.KeyType() == nullptr || IsProtobufItem(*type.KeyType()));
}

Bytes ToUtf16Bytes(std::string_view text) {
  Bytes bytes;
  for (const char16_t unit : ToUtf16(text)) {
    // Low byte first: "A", U+0041, becomes 41 00, and FromUtf16Bytes joins the two in the same
    // order.
    bytes.push_back(static_cast<std::uint8_t>(unit));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return bytes;
}

std::string FromUtf16Bytes(ByteView bytes) {
  if (bytes.size() % 2 != 0) throw FormatError("UTF-16 text has an odd number of bytes.");
  std::u16string units;
  for (std::size_t i = 0; i < bytes.size(); i += 2) units += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
  return ToUtf8(units);
}

/// Adds the member that `error` blames, if that is news.
bool Learn(const std::exception& error, std::vector<std::string>& leftOut) {
  const auto* mapping = dynamic_cast<const Codec::Json::MappingError*>(&error);
  // A name that is already in the list means that leaving it out did not help, so another try
  // would fail the same way.
  if (mapping == nullptr || mapping->Culprit().empty() || std::ranges::count(leftOut, mapping->Culprit()) > 0)
    return false;
  leftOut.push_back(mapping->Culprit());
  return true;
}

/// Repeats `attempt` for as long as each failure adds a name to `leftOut`. Logs each failure; with `logged`, only the
/// first that finds it clear.
bool Retry(std::vector<std::string>& leftOut, FunctionRef<void(const Codec::Json::Options&)> attempt,
           bool* logged = nullptr) {
  const TimePoint deadline = Clock::Steady().Now() + kRetryTime;
  while (true) {
    try {
      attempt({.skipNulls = true, .takes = NetConvert::LimitPropsContractResolver(leftOut, /*retain=*/false)});
      return true;
    } catch (const std::exception& error) {
      if (logged == nullptr || !std::exchange(*logged, true)) NDebug::LogError(error);
      // Learn comes first, so a name found too late is in leftOut, but the false result keeps
      // PackJson from remembering it. The deadline is looked at only after a failure and cuts no
      // attempt short.
      if (!Learn(error, leftOut) || Clock::Steady().Now() > deadline) return false;
    }
  }
}

}  // namespace

Bytes ParameterPayloads::Pack(const Boxed& value) {
  const Type& type = Messages::TypeOf(value.Peek());
  if (TravelsAsProtobuf(type)) return Codec::Protobuf::Encode(value);
  Bytes json = type.Is(Kind::Live) ? Bytes() : PackJson(type, value);
  // No bytes means a Live type, or a failure that Retry has logged and given up on.
  if (json.empty()) throw NotSupportedError(fmt::format("This {} cannot be encoded.", type.FullName()));
  return json;
}

Boxed ParameterPayloads::Unpack(const Type* type, const std::optional<Bytes>& payload, bool& logged) {
  if (type == nullptr) return {};
  const ByteView bytes = payload ? ByteView(*payload) : ByteView();
  // Protobuf errors go up to the caller, while a JSON failure leaves a null.
  return TravelsAsProtobuf(*type) ? Codec::Protobuf::Decode(*type, bytes) : UnpackJson(*type, bytes, logged);
}

Bytes ParameterPayloads::PackJson(const Type& type, const Boxed& value) {
  std::vector<std::string> leftOut = Filter(type);
  std::string json;
  // A Write that fails assigns nothing, so json is still empty and the result has no bytes.
  if (Retry(leftOut, [&](const auto& options) { json = Codec::Json::Write(value, options); })) Remember(type, leftOut);
  return ToUtf16Bytes(json);
}

Boxed ParameterPayloads::UnpackJson(const Type& type, ByteView payload) {
  std::vector<std::string> leftOut = Filter(type);
  Boxed value;
  // The bytes are converted inside the attempt, so an odd number of them is logged and gives null,
  // as bad JSON does.
  Retry(leftOut, [&](const auto& options) { value = Codec::Json::Read(type, FromUtf16Bytes(payload), options); });
  return value;
}

Boxed ParameterPayloads::UnpackJson(const Type& type, ByteView payload, bool& logged) {
  std::vector<std::string> leftOut = Filter(type);
  Boxed value;
  const auto read = [&](const auto& options) { value = Codec::Json::Read(type, FromUtf16Bytes(payload), options); };
  Retry(leftOut, read, &logged);
  return value;
}

std::vector<std::string> ParameterPayloads::Filter(const Type& type) {
  const std::lock_guard lock(mutex_);
  const auto found = filter_.find(type.FullName());
  return found != filter_.end() ? found->second : std::vector<std::string>();
}

void ParameterPayloads::Remember(const Type& type, const std::vector<std::string>& names) {
  const std::lock_guard lock(mutex_);
  // Names are merged, not replaced, as another thread may have added some since Filter made its
  // copy.
  for (const std::string& name : names) {
    std::vector<std::string>& known = filter_[type.FullName()];
    if (std::ranges::count(known, name) == 0) known.push_back(name);
  }
}

}  // namespace Net::Share

/*
 * Forwards lookups to the shared TypeNames, and writing and reading to TextForm. What it adds is
 * the cutting of a text into pieces and the check of a caller's range; the callback forms only
 * hand on the finished result.
 */
#include "serialization/converters/NetConvertOld.h"

#include "platform/base/Text.h"
#include "serialization/converters/TextForm.h"
#include "serialization/converters/TypeNames.h"

namespace Net::Share {

const Reflect::Type* NetConvertOld::GetTypeAll(std::string_view typeName) { return TypeNames::Shared().Find(typeName); }

const Reflect::Type* NetConvertOld::GetTypeAll(std::int32_t hashCode) { return TypeNames::Shared().Find(hashCode); }

void NetConvertOld::AddSerializeType(const Reflect::Type& type) { TypeNames::Shared().Add(type); }

std::string NetConvertOld::Serialize(std::string_view funcName, std::span<const Boxed> pars) {
  return TextForm::Write(funcName, pars);
}

FuncData NetConvertOld::Deserialize(std::string_view text) {
  // A text without any separator stays one piece, which is then the name of a call without
  // parameters.
  std::vector<std::string_view> pieces = SplitText(text, Split);
  // What follows the last separator is nothing, or a piece that was cut short.
  if (pieces.size() > 1) pieces.pop_back();
  return TextForm::Read(pieces);
}

FuncData NetConvertOld::Deserialize(std::span<const std::string_view> pieces, int index, int count) {
  if (count < 0 || count > std::ssize(pieces)) throw ArgumentOutOfRangeError("count");
  // An index equal to count is refused, so Read gets at least the name. Of 10 pieces, index 2 and
  // count 6 pass on pieces 2 to 5.
  if (index < 0 || index >= count) throw ArgumentOutOfRangeError("index");
  return TextForm::Read(pieces.first(static_cast<std::size_t>(count)).subspan(static_cast<std::size_t>(index)));
}

void NetConvertOld::Deserialize(std::string_view text, const Callback& callback) {
  // Reading is over before the callback runs, so a text that raises an error never reaches it.
  const FuncData call = Deserialize(text);
  callback(call.name, call.pars);
}

void NetConvertOld::Deserialize(std::span<const std::string_view> pieces, int index, int count,
                                const Callback& callback) {
  const FuncData call = Deserialize(pieces, index, count);
  callback(call.name, call.pars);
}

}  // namespace Net::Share

#include "serialization/generator/Spelling.h"

#include <fmt/core.h>

#include <map>

#include "platform/base/Text.h"
#include "platform/reflect/Type.h"

namespace Net::Binding::Spelling {
namespace {

std::string JoinNames(const Reflect::Type& type, std::string_view separator) {
  return ReplaceAll(ReplaceAll(type.FullName(), "+", "."), ".", separator);
}

}  // namespace

std::string TypeName(const Reflect::Type& type) {
  using enum Reflect::TypeCode;
  static const std::map<Reflect::TypeCode, std::string> kScalars = {
      {Boolean, "bool"},       {Char, "char16_t"},        {SByte, "std::int8_t"},  {Byte, "std::uint8_t"},
      {Int16, "std::int16_t"}, {UInt16, "std::uint16_t"}, {Int32, "std::int32_t"}, {UInt32, "std::uint32_t"},
      {Int64, "std::int64_t"}, {UInt64, "std::uint64_t"}, {Single, "float"},       {Double, "double"},
      {Decimal, "::Decimal"},  {DateTime, "::DateTime"},  {String, "std::string"}};
  return type.Is(Reflect::Kind::Scalar) ? kScalars.at(type.Code()) : "::" + JoinNames(type, "::");
}

BinderName::BinderName(const Reflect::Type& type, std::string_view suffix, bool addNs)
    : name(JoinNames(type, "") + std::string(suffix)),
      header(JoinNames(type, "") + "Bind.h"),
      inNamespace(addNs || !type.Namespace().empty()) {}

BinderName::BinderName(const Reflect::Type& dictionary)
    : name(fmt::format("Dictionary_{}_{}__Bind", dictionary.KeyType()->Name(),
                       ReplaceAll(dictionary.ItemType()->Name(), "`", ""))),
      header("serialization/binders/DictionaryBinders.h") {}

std::string BinderName::Wrap(const std::string& text) const {
  return inNamespace ? "namespace Binding {\n" + Indent(text) + "}\n" : text;
}

std::string Indent(std::string_view text) {
  std::string indented;
  for (const char character : text) {
    if (character != '\n' && (indented.empty() || indented.back() == '\n')) indented += '\t';
    indented += character;
  }
  return indented;
}

}  // namespace Net::Binding::Spelling

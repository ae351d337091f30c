#include "serialization/generator/MemberText.h"

#include <fmt/core.h>

#include <cctype>

namespace Net::Binding {
namespace {

using Spelling::BinderName;

/// What the segment is asked to read: a collection's item, or the value itself.
const Reflect::Type& ContentOf(const Reflect::Type& type) {
  return type.AsSequence() != nullptr ? *type.ItemType() : type;
}

std::optional<BinderName> BinderOf(const Reflect::Type& type, bool addNs) {
  if (type.AsMap() != nullptr) return BinderName(type);
  if (ContentOf(type).Code() != Reflect::TypeCode::Object) return std::nullopt;
  const auto suffix = type.IsArray() ? Spelling::kArray : type.IsGeneric() ? Spelling::kList : Spelling::kElement;
  return BinderName(ContentOf(type), suffix, addNs);
}

}  // namespace

MemberText::MemberText(const Reflect::Member& member, std::size_t index, bool addNs)
    : member_(member),
      type_(member.ValueType()),
      bit_(fmt::format("bits[{}], {}", index / 8, index % 8 + 1)),
      binder_(BinderOf(type_, addNs)) {}

std::string MemberText::Write() const {
  const std::string statement = binder_ ? fmt::format("WriteWith<{}>({}, stream);{}", binder_->Qualified(), Getter(),
                                                      DictionaryHint("请定义这个字典结构类来实现字典序列化"))
                                        : fmt::format("stream.Write{}(Held({}));", SegmentForm(), Getter());
  return fmt::format("if (IsPresent({})) {{\n\tSetBit({}, true);\n\t{}\n}}\n", Getter(), bit_, statement);
}

// An absent member was at its default, whatever the constructor or an earlier setter has made of it since. A setter is
// not called when there is nothing to change, because it may replace what other members have stored.
std::string MemberText::Read() const {
  if (member_.HasPlace()) {
    return fmt::format("if (GetBit({})) {{\n\t{}\n}} else {{\n\t{} = {{}};\n}}\n", bit_, ReadInto(Getter()), Getter());
  }
  return fmt::format(
      "if (GetBit({bit})) {{\n"
      "\tstd::remove_cvref_t<decltype({get})> member{{}};\n"
      "\t{read}\n"
      "\t{set}(std::move(member));\n"
      "}} else if (IsPresent({get})) {{\n"
      "\t{set}({{}});\n"
      "}}\n",
      fmt::arg("bit", bit_), fmt::arg("get", Getter()), fmt::arg("set", Setter()),
      fmt::arg("read", ReadInto("member")));
}

std::string MemberText::Getter() const {
  if (member_.HasPlace()) return "value." + member_.Name();
  const auto* through = member_.GetMarks().Find<Reflect::ReadThrough>();
  return fmt::format("value.{}()", through != nullptr ? through->name : member_.Name().c_str());
}

std::string MemberText::Setter() const {
  std::string name = member_.Name();
  name.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
  return "value.Set" + name;
}

std::string_view MemberText::SegmentForm() const {
  return type_.IsArray() ? "Array" : type_.IsGeneric() ? "List" : "Value";
}

std::string MemberText::ReadInto(std::string_view target) const {
  if (binder_) {
    return fmt::format("ReadWith<{}>({}, stream);{}", binder_->Qualified(), target,
                       DictionaryHint("请定义这个字典结构类来实现字典反序列化"));
  }
  return fmt::format("Store({}, stream.Read{}<{}>());", target, SegmentForm(), Spelling::TypeName(ContentOf(type_)));
}

std::string MemberText::DictionaryHint(std::string_view text) const {
  return type_.AsMap() != nullptr ? fmt::format("  // {}", text) : "";
}

}  // namespace Net::Binding

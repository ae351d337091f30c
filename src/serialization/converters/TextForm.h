#pragma once

#include <span>
#include <string>
#include <string_view>

#include "net/protocol/RPCModel.h"

/// The writer and the reader behind `NetConvertOld`, and what they agree on.
namespace Net::Share::TextForm {

[[nodiscard]] std::string Write(std::string_view name, std::span<const Boxed> pars);
[[nodiscard]] FuncData Read(std::span<const std::string_view> pieces);

// The first piece of a parameter.
constexpr std::string_view kPrimitive = "基本类型";
constexpr std::string_view kEnum = "枚举类型";
constexpr std::string_view kArray = "数组类型";
constexpr std::string_view kText = "字符串类型";
constexpr std::string_view kGeneric = "泛型";
constexpr std::string_view kObject = "自定义类型";

/// Between the halves of a pair piece, "{first}*{second}".
constexpr std::string_view kPairJoint = "}*{";

constexpr int kMaxDepth = 64;

/// Its value is one text.
[[nodiscard]] inline bool IsSimple(const Reflect::Type& type) {
  return type.IsPrimitive() || type.IsEnum() || type.Code() == Reflect::TypeCode::String;
}

[[nodiscard]] inline std::string_view CategoryOf(const Reflect::Type& type) {
  if (IsSimple(type)) return type.IsPrimitive() ? kPrimitive : type.IsEnum() ? kEnum : kText;
  return type.IsArray() ? kArray : type.IsGeneric() ? kGeneric : kObject;
}

/// Peers expect pieces only for a class that can be made from nothing and for a record that declares a constructor.
[[nodiscard]] inline bool HasObjectForm(const Reflect::Type& type) {
  if (!type.CanCreate()) return false;
  return type.Is(Reflect::Kind::Class) || (type.Is(Reflect::Kind::Record) && !type.Constructors().empty());
}

[[nodiscard]] inline bool Carries(const Reflect::Member& member) {
  return member.IsField() && member.IsPublic() && !member.GetMarks().Has<Reflect::NonSerialized>();
}

}  // namespace Net::Share::TextForm

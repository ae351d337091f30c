/*
 * Decides by marks which types, members and methods the script may see, and collects them by name
 * for the code that reads tables, indexes types and constructs values. Something unmarked gives
 * the same null or empty list as something absent, so callers report both alike.
 */
#include "platform/script/Reach.h"

#include <fmt/core.h>

#include <algorithm>

namespace Script {
namespace {

using Reflect::Member;
using Reflect::Method;
using Reflect::Type;

bool IsMarked(const auto& described) { return described.GetMarks().template Has<Reflect::Scripted>(); }

}  // namespace

bool IsScripted(const Member& member) {
  // The mark of a type opens only its public members. Any other member needs a mark of its own.
  return IsMarked(member) || (member.IsPublic() && IsMarked(member.DeclaringType()));
}

bool IsScripted(const Method& method) { return IsMarked(method) || IsMarked(*method.DeclaringType()); }

bool IsScripted(const Type& type) {
  // What is inherited does not count: a type is not known by name merely because its base declares
  // something marked.
  const auto isOwn = [&](const auto& method) { return method->DeclaringType() == &type && IsScripted(*method); };
  const auto isOwnMember = [&](const Member* member) { return member->DeclaringType() == type && IsScripted(*member); };
  return IsMarked(type) || std::ranges::any_of(type.Members(), isOwnMember) ||
         std::ranges::any_of(type.Methods(), isOwn) || std::ranges::any_of(type.Constructors(), isOwn);
}

bool IsFillable(const Type& type) {
  // `CanCreate` matters because a table is read into a value that has been created first.
  return (type.Is(Reflect::Kind::Record) || type.Is(Reflect::Kind::Class)) && type.CanCreate() && IsScripted(type);
}

const Member* FindScripted(const Type& type, std::string_view name) {
  const Member* member = type.FindMember(name);
  return member != nullptr && IsScripted(*member) ? member : nullptr;
}

Overloads ScriptedMethods(const Type& type, std::string_view name, bool isStatic) {
  Overloads found;
  for (const auto& method : type.Methods()) {
    if (method->Name() == name && method->IsStatic() == isStatic && IsScripted(*method)) found.push_back(method.get());
  }
  return found;
}

Overloads ScriptedConstructors(const Type& type) {
  Overloads found;
  for (const auto& constructor : type.Constructors()) {
    if (IsScripted(*constructor)) found.push_back(constructor.get());
  }
  return found;
}

std::string NoSuchMember(const Type& type, std::string_view name) {
  return fmt::format("{} has no member {} for the script.", type.FullName(), name);
}

}  // namespace Script

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Boxed.h"

/// What the script can reach: that which is marked `Reflect::Scripted` itself, or is declared by a type that is.
namespace Script {

using Overloads = std::vector<const Reflect::Method*>;

[[nodiscard]] bool IsScripted(const Reflect::Member& member);
[[nodiscard]] bool IsScripted(const Reflect::Method& method);

/// Whether the script knows the type by name, which it does when the type is marked or declares something that is.
[[nodiscard]] bool IsScripted(const Reflect::Type& type);

/// Whether the script may make a value of the type from a table of its members.
[[nodiscard]] bool IsFillable(const Reflect::Type& type);

/// Null or empty when there is none.
[[nodiscard]] const Reflect::Member* FindScripted(const Reflect::Type& type, std::string_view name);
[[nodiscard]] Overloads ScriptedMethods(const Reflect::Type& type, std::string_view name, bool isStatic);
[[nodiscard]] Overloads ScriptedConstructors(const Reflect::Type& type);

[[nodiscard]] std::string NoSuchMember(const Reflect::Type& type, std::string_view name);

}  // namespace Script

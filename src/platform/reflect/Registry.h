#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Boxed.h"

/// The types that can be found by name. Any thread may register and look up.
namespace Reflect {

/// The types that one library registered, in its order.
struct Module {
  std::string name;
  std::vector<const Type*> types;
};

/// Registering a type again changes nothing; registering another under a taken name raises `ArgumentError`.
void Register(std::string_view module, std::span<const Type* const> types);

template <Known... Types>
void Register(std::string_view module) {
  Register(module, std::array{&TypeOf<Types>()...});
}

/// In the order of their first registration, after "System", which has the scalars and their arrays and lists.
[[nodiscard]] std::vector<Module> Modules();

/// The module that registered `type`; an empty one when none did.
[[nodiscard]] Module ModuleOf(const Type& type);

/// The type registered under exactly that name, or null.
[[nodiscard]] const Type* FindType(std::string_view fullName);

/// As `FindType`, and also collections of such types, which are made up when no one has registered them: they keep
/// their items in boxes, and `Boxed::As` turns them into the C++ collection of the same name. A peer may choose the
/// name, so the nesting and the number of made-up types are bounded; beyond either the answer is null.
[[nodiscard]] const Type* ResolveType(std::string_view fullName);

/// Collection types for a type that is known only at run time: registered ones, or else made up as above.
[[nodiscard]] const Type& ArrayOf(const Type& item);
[[nodiscard]] const Type& ListOf(const Type& item);

}  // namespace Reflect

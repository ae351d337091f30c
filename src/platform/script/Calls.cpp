/*
 * Matches the values on the Lua stack with native signatures. `CallOverload` sorts the candidates
 * by how well the number of values suits them, lets `ReadArguments` convert the values for each in
 * turn and invokes the first that fits. An `InvalidCastError` during conversion means "try the
 * next one"; other errors pass through.
 */
#include "platform/script/Calls.h"

#include <fmt/core.h>

#include <algorithm>

namespace Script {
namespace {

int CountFrom(lua_State* lua, int first) { return lua_gettop(lua) - first + 1; }

bool TakesTheRest(const Reflect::Signature& signature) {
  return !signature.parameters.empty() &&
         signature.parameters.back()->DeclaredType() == Reflect::TypeOf<std::vector<Boxed>>();
}

/// How many of `count` arguments get a parameter of their own; -1 when that is not a number that the signature takes.
int NamedArguments(const Reflect::Signature& signature, int count) {
  const int parameters = static_cast<int>(signature.parameters.size());
  // With parameters (int, rest), three values give 1 and none gives -1. Without a rest, a count
  // that differs gives -1 even if the missing parameters may be null; such an overload is tried
  // later, not ruled out.
  if (TakesTheRest(signature)) return count >= parameters - 1 ? parameters - 1 : -1;
  return count == parameters ? count : -1;
}

/// Whether the values from `index` on are the items of an array, rather than the array itself.
bool AreLooseItems(lua_State* lua, int index) {
  // When no values are left, `index` is one past the top, and the rest becomes an empty array.
  if (index != lua_gettop(lua)) return true;
  const Boxed* box = BoxAt(lua, index);
  return !lua_istable(lua, index) && (box == nullptr || !box->Is<std::vector<Boxed>>());
}

}  // namespace

std::vector<Boxed> ReadArguments(lua_State* lua, int first, const Reflect::Signature& signature) {
  std::vector<Boxed> arguments;
  for (const Reflect::Holder* parameter : signature.parameters) {
    const int index = first + static_cast<int>(arguments.size());
    if (arguments.size() + 1 == signature.parameters.size() && TakesTheRest(signature) && AreLooseItems(lua, index)) {
      arguments.emplace_back(ReadRest(lua, index));
      return arguments;
    }
    // `index` may lie past the top here; `Read` then decides whether the parameter can do without
    // a value.
    arguments.push_back(Read(lua, index, *parameter));
  }
  // Lua would drop surplus values silently. Raising an error lets `CallOverload` move on to a
  // longer signature.
  if (CountFrom(lua, first) <= std::ssize(arguments)) return arguments;
  throw InvalidCastError("There are too many arguments.");
}

int CallOverload(lua_State* lua, int first, Overloads overloads, const Boxed& target) {
  // For two values, (a, b) ranks 2, (a, rest) ranks 1 and (a) ranks -1. Equal ranks keep their
  // order.
  std::ranges::stable_sort(overloads, std::greater(), [&](const Reflect::Method* method) {
    return NamedArguments(method->GetSignature(), CountFrom(lua, first));
  });
  const int top = lua_gettop(lua);
  std::string misfits;
  for (const Reflect::Method* method : overloads) {
    std::vector<Boxed> arguments;
    try {
      // Only the conversion is inside the `try`, so an `InvalidCastError` from the method itself
      // is not taken for a misfit.
      arguments = ReadArguments(lua, first, method->GetSignature());
    } catch (const InvalidCastError& misfit) {
      misfits += fmt::format("{}{}: {}", misfits.empty() ? "" : "\n", method->ToString(), misfit.what());
      // The next attempt counts its values from the top, so anything a failed conversion left
      // there must go.
      lua_settop(lua, top);
      continue;
    }
    Push(lua, method->Invoke(target, arguments));
    // A value is pushed even for a method without a result; returning 0 makes Lua ignore it.
    return method->GetSignature().result != nullptr ? 1 : 0;
  }
  throw InvalidCastError(misfits);
}

}  // namespace Script

/*
 * Builds the one metatable that gives boxed native values their behaviour in Lua. Reads go through
 * `Index`, which tries collections, fields, methods and date parts before the type's own members;
 * writes go through `Assign`, and calls either construct a type or invoke a callback. A method is
 * handed out as a closure over its name, and its overloads are looked up only when it is called.
 * `OpenBoxes` stores the table in the registry under `kBoxTable`.
 */
#include "platform/script/Boxes.h"

#include "platform/script/Calls.h"
#include "platform/script/Collections.h"
#include "platform/script/Types.h"

namespace Script {
namespace {

using Reflect::Kind;
using Reflect::Type;

/// The upvalue is the method's name.
int CallMethod(lua_State* lua) {
  const Boxed& self = CheckBox(lua, 1);
  const std::string_view name = CheckText(lua, lua_upvalueindex(1));
  // The lookup uses the type of the value passed now, not of the one the method was read from.
  // After `local f = a.Move`, `f(b)` finds `Move` on the type of `b`, and raises the error below
  // if there is none.
  const Overloads overloads = ScriptedMethods(*self.GetType(), name, /*isStatic=*/false);
  if (overloads.empty()) throw InvalidCastError(NoSuchMember(*self.GetType(), name));
  return CallOverload(lua, 2, overloads, self);
}

/// Null for another name.
Boxed PartOf(const DateTime& time, std::string_view name) {
  const CivilTime civil = time.Civil();
  // The common 64-bit type makes each part reach the script as the same kind of integer.
  const std::pair<std::string_view, std::int64_t> parts[] = {
      {"Ticks", time.Ticks()}, {"Year", civil.year},     {"Month", civil.month},  {"Day", civil.day},
      {"Hour", civil.hour},    {"Minute", civil.minute}, {"Second", civil.second}};
  for (const auto& [partName, value] : parts) {
    if (partName == name) return value;
  }
  return {};
}

int Index(lua_State* lua) {
  const Boxed& self = CheckBox(lua, 1);
  const Type& type = *self.GetType();
  // A boxed `Type` stands for the type it names, so its members are those of the named type and
  // not those of `Type` itself.
  if (const Type* named = self.TryGet<Type>()) return IndexType(lua, *named);
  if (type.ItemType() != nullptr || type.Is(Kind::Event)) return IndexCollection(lua);

  const std::string_view name = CheckText(lua, 2);
  if (const Reflect::Member* member = FindScripted(type, name)) {
    // A record is a value, and a callback may be replaced in its field while it runs.
    const bool isCopied = member->ValueType().Is(Kind::Record) || member->ValueType().Is(Kind::Callback);
    Push(lua, isCopied ? member->Get(self.Peek()) : member->Share(self));
  } else if (!ScriptedMethods(type, name, /*isStatic=*/false).empty()) {
    // The name is on top of the stack, and the closure takes it from there as the upvalue that
    // `CallMethod` reads.
    lua_pushcclosure(lua, Native<CallMethod>, 1);
  } else if (Boxed part = self.Is<DateTime>() ? PartOf(self.Get<DateTime>(), name) : Boxed()) {
    Push(lua, std::move(part));
  } else {
    // The last resort is the lookup that a named type gets, so a type's own members can be reached
    // through a value too.
    return IndexType(lua, type);
  }
  return 1;
}

int Assign(lua_State* lua) {
  const Boxed& self = CheckBox(lua, 1);
  // Sequences are written by position only, so this comes before the key is read as a member's
  // name.
  if (self.GetType()->AsSequence() != nullptr) return SetItem(lua);
  const Type* named = self.TryGet<Type>();
  const Type& type = named != nullptr ? *named : *self.GetType();
  const std::string_view name = CheckText(lua, 2);
  const Reflect::Member* member = FindScripted(type, name);
  if (member == nullptr) throw KeyNotFoundError(NoSuchMember(type, name));
  if (member->ValueType().Is(Kind::Event)) throw InvalidOperationError("An event takes handlers through Add.");
  // A member set through a type has no object behind it and gets an empty view. The new value is
  // converted to the member's declared type first.
  member->Set(named != nullptr ? Reflect::MutableView() : self.Open(), Read(lua, 3, member->GetHolder()));
  return 0;
}

int Call(lua_State* lua) {
  const Boxed& self = CheckBox(lua, 1);
  // Calling a boxed type constructs a value of it; otherwise only a callback can be called.
  if (const Type* named = self.TryGet<Type>()) return Construct(lua, *named);
  const Reflect::Callback* callback = self.GetType()->AsCallback();
  if (callback == nullptr) throw InvalidCastError("A " + self.GetType()->FullName() + " cannot be called.");
  const std::vector<Boxed> arguments = ReadArguments(lua, 2, callback->GetSignature());
  Push(lua, callback->Invoke(self.Peek().data, arguments));
  return 1;
}

int Equal(lua_State* lua) {
  const Boxed* left = BoxAt(lua, 1);
  const Boxed* right = BoxAt(lua, 2);
  // Lua also comes here when just one of two userdata is a box. The other then gives null, and the
  // two count as unequal.
  lua_pushboolean(lua, static_cast<int>(left != nullptr && right != nullptr && *left == *right));
  return 1;
}

int ToText(lua_State* lua) {
  const Boxed* self = BoxAt(lua, 1);
  // A value whose object is gone still has a text, so printing it does not raise an error.
  PushText(lua, self != nullptr && !self->IsGone() ? self->ToString() : "destroyed");
  return 1;
}

int Join(lua_State* lua) {
  // `luaL_tolstring` takes values of every type, so joining a box with nil appends "nil" instead
  // of failing.
  luaL_tolstring(lua, 1, nullptr);
  luaL_tolstring(lua, 2, nullptr);
  lua_concat(lua, 2);
  return 1;
}

/// Leaves an empty box behind, since a script's own finalizer may still come upon it.
int Collect(lua_State* lua) {
  // Lua frees the memory of a userdata without running a C++ destructor, so the held value has to
  // be let go here.
  if (Boxed* self = BoxAt(lua, 1)) *self = Boxed();
  return 0;
}

// `luaL_setfuncs` stores false for a null function. With false in `__metatable`, `getmetatable`
// gives the script false and not this table.
constexpr luaL_Reg kBehaviour[] = {{"__index", Native<Index>},
                                   {"__newindex", Native<Assign>},
                                   {"__call", Native<Call>},
                                   {"__eq", Native<Equal>},
                                   {"__tostring", Native<ToText>},
                                   {"__concat", Join},
                                   {"__len", Native<CountItems>},
                                   {"__pairs", Native<PairsOfCollection>},
                                   {"__gc", Collect},
                                   {"__metatable", nullptr},
                                   {nullptr, nullptr}};

}  // namespace

void OpenBoxes(lua_State* lua) {
  luaL_newmetatable(lua, kBoxTable);
  luaL_setfuncs(lua, kBehaviour, 0);
  lua_pop(lua, 1);
}

}  // namespace Script

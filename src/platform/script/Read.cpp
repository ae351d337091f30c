/*
 * Turns values of the script into native ones, to fit a declared holder or, without one, into the
 * form that suits the value. `Read` sets a `Reader` on one stack slot, and a table makes further
 * readers, one level deeper, for its keys, items and members. `From` reports a misfit as an empty
 * value, which `As` turns into an error, so a failure deep inside a table ends the whole read.
 */
#include <fmt/core.h>

#include <utility>

#include "platform/script/Reach.h"
#include "platform/script/Values.h"

namespace Script {
namespace {

using Reflect::Holder;
using Reflect::Kind;
using Reflect::Type;
using Reflect::TypeCode;

/// A table may contain itself.
constexpr int kMaxNesting = 32;

/// Each `From` gives null when the value does not fit the type.
class Reader {
 public:
  // The index is made absolute, because reading a table pushes more values and -1 would then mean
  // another slot.
  Reader(lua_State* lua, int index, int nesting) : lua_(lua), index_(lua_absindex(lua, index)), nesting_(nesting) {
    // The outermost value has nesting 0, so 32 levels below it are read and the next one throws,
    // before a table that contains itself exhausts the native stack.
    if (nesting > kMaxNesting) throw InvalidCastError("The table is nested too deeply.");
    luaL_checkstack(lua, 4, nullptr);
  }

  [[nodiscard]] Boxed As(const Holder& holder) const {
    const Type& type = holder.DeclaredType();
    if (type.Is(Kind::Any)) return ReadAny(lua_, index_);
    // For any other type nil goes on to `From`, fits nothing and ends in the error below.
    if (lua_isnoneornil(lua_, index_) && (holder.IsNullable() || type.Is(Kind::Callback))) return {};
    // `BoxAt` only tells that there is a box, while `CheckBox` also throws when its object has
    // been destroyed.
    if (BoxAt(lua_, index_) != nullptr) return CheckBox(lua_, index_).ConvertTo(type);
    if (Boxed value = From(type)) return value;
    throw InvalidCastError(fmt::format("{} cannot be used as a {}.", Text(), type.FullName()));
  }

 private:
  [[nodiscard]] Boxed From(const Type& type) const {
    const bool wantsObject = type == Reflect::TypeOf<Object>();
    switch (lua_type(lua_, index_)) {
      case LUA_TBOOLEAN:
        return type.Code() == TypeCode::Boolean ? Boxed(lua_toboolean(lua_, index_) != 0) : Boxed();
      case LUA_TNUMBER:
        return FromNumber(type);
      case LUA_TSTRING:
        return FromText(CheckText(lua_, index_), type);
      case LUA_TFUNCTION:
        if (type.Is(Kind::Callback)) return Keep(lua_, index_).AsCallback(type);
        if (type == Reflect::TypeOf<Reflect::Method>()) return Keep(lua_, index_).AsMethod("function");
        return wantsObject ? Keep(lua_, index_) : Boxed();
      case LUA_TTABLE:
        return wantsObject ? Keep(lua_, index_) : FromTable(type);
      default:
        return {};
    }
  }

  [[nodiscard]] Boxed FromNumber(const Type& type) const {
    if (type.Code() == TypeCode::Single) return static_cast<float>(lua_tonumber(lua_, index_));
    if (type.Code() == TypeCode::Double) return lua_tonumber(lua_, index_);
    int isWhole = 0;
    const std::int64_t number = lua_tointegerx(lua_, index_, &isWhole);
    // A float with a whole value passes, so 3.0 is read as 3, but 3.5 gives an empty value.
    if (isWhole == 0 || type.Code() < TypeCode::Char || type.Code() > TypeCode::UInt64) return {};
    Boxed value = type.FromInteger(number);
    // A number that does not survive the round trip is out of range. A byte cannot hold 300, so
    // what comes back differs and the result is empty.
    return value.Peek().ToInteger() == number ? value : Boxed();
  }

  [[nodiscard]] static Boxed FromText(std::string_view text, const Type& type) {
    if (type.Code() == TypeCode::String) return text;
    const Reflect::Enumerator* named = type.FindEnumerator(text);
    return named != nullptr ? type.FromInteger(named->value) : Boxed();
  }

  [[nodiscard]] Boxed FromTable(const Type& type) const {
    if (type.ItemType() == nullptr && !IsFillable(type)) return {};
    Boxed value = type.Create();
    if (type.AsSequence() != nullptr) {
      ReadItems(value.Open());
    } else {
      // `lua_next` needs the previous key on top of the stack, so only the value is popped, and
      // `ReadPair` must leave the stack as it found it.
      for (lua_pushnil(lua_); lua_next(lua_, index_) != 0; lua_pop(lua_, 1)) ReadPair(value.Open());
    }
    return value;
  }

  void ReadItems(Reflect::MutableView target) const {
    const Reflect::Sequence& items = *target.type->AsSequence();
    // The first nil ends the sequence: { 1, 2, nil, 4 } gives two items. The raw access ignores
    // metamethods.
    for (lua_Integer i = 1; lua_rawgeti(lua_, index_, i) != LUA_TNIL; ++i, lua_pop(lua_, 1)) {
      const Boxed item = Inner(-1, items.Items());
      items.Append(target.data, [&](Reflect::Place place) { place.Set(item); });
    }
    // The nil that ended the loop is still on the stack.
    lua_pop(lua_, 1);
  }

  /// The key and the value are on top of the stack.
  void ReadPair(Reflect::MutableView target) const {
    if (const Reflect::Map* map = target.type->AsMap()) {
      return map->Add(target.data, Inner(-2, map->Keys()), Inner(-1, map->Values()));
    }
    const auto name = Inner(-2, Reflect::kHolder<std::string>).Get<std::string>();
    const Reflect::Member* member = FindScripted(*target.type, name);
    // An unknown name is an error and is not skipped, so a misspelt member in a table does not go
    // unnoticed.
    if (member == nullptr) throw InvalidCastError(NoSuchMember(*target.type, name));
    member->Set(target, Inner(-1, member->GetHolder()));
  }

  [[nodiscard]] Boxed Inner(int index, const Holder& holder) const {
    return Reader(lua_, index, nesting_ + 1).As(holder);
  }

  [[nodiscard]] std::string Text() const {
    if (lua_isnoneornil(lua_, index_)) return "Nil";
    if (lua_isinteger(lua_, index_) != 0) return std::to_string(lua_tointeger(lua_, index_));
    if (lua_type(lua_, index_) == LUA_TNUMBER) return fmt::format("{}", lua_tonumber(lua_, index_));
    return fmt::format("A {}", luaL_typename(lua_, index_));
  }

  lua_State* lua_;
  int index_;
  int nesting_;
};

}  // namespace

Boxed Read(lua_State* lua, int index, const Holder& holder) { return Reader(lua, index, 0).As(holder); }

Boxed ReadAny(lua_State* lua, int index) {
  if (lua_isnoneornil(lua, index)) return {};
  // A box is returned even when its object has been destroyed, which `alive` needs in order to
  // answer false.
  if (const Boxed* box = BoxAt(lua, index)) return *box;
  if (lua_isboolean(lua, index)) return lua_toboolean(lua, index) != 0;
  // `lua_isstring` would also accept numbers, so the exact type is compared.
  if (lua_type(lua, index) == LUA_TSTRING) return CheckText(lua, index);
  if (lua_type(lua, index) != LUA_TNUMBER) return Keep(lua, index);
  if (lua_isinteger(lua, index) == 0) return static_cast<float>(lua_tonumber(lua, index));
  const std::int64_t number = lua_tointeger(lua, index);
  // 2147483647 still becomes a 32-bit integer, and 2147483648 a 64-bit one.
  return std::in_range<std::int32_t>(number) ? Boxed(static_cast<std::int32_t>(number)) : Boxed(number);
}

std::vector<Boxed> ReadRest(lua_State* lua, int first) {
  std::vector<Boxed> values;
  for (int index = first; index <= lua_gettop(lua); ++index) values.push_back(ReadAny(lua, index));
  return values;
}

}  // namespace Script

/*
 * Gives arrays, lists, dictionaries and events their members in the script. `IndexCollection`
 * resolves text to a method, `Count` or, for a dictionary, `Values` or an entry, and takes other
 * keys as item lookups. The functions reach the native data through `SelfAs`, which pairs it with
 * the operations of its type and rejects types that lack them. Walks go over entries gathered
 * beforehand, so adding or removing items inside a loop does not disturb it. Positions count from
 * 1 in the script and from 0 in native code.
 */
#include "platform/script/Collections.h"

#include <fmt/core.h>

#include "platform/script/Reach.h"

namespace Script {
namespace {

using Reflect::ConstPlace;

/// The first argument, with the operations of its type.
template <class Operations>
struct Self {
  // Both members are borrowed: the operations belong to the type, and `data` points at the value
  // in the box.
  const Operations& operations;
  void* data;
};

// `as` is the accessor for one kind of operations, such as `&Type::AsMap`, and gives null for a
// type of another kind. As the metatable is common to all boxes, this is also where `#` or `pairs`
// on something that is no collection ends in an error.
template <class Operations>
Self<Operations> SelfAs(lua_State* lua, const Operations* (Reflect::Type::*as)() const) {
  const Reflect::MutableView self = CheckBox(lua, 1).Open();
  const Operations* operations = (self.type->*as)();
  if (operations == nullptr) throw InvalidCastError("A " + self.type->FullName() + " cannot be used in this way.");
  return {*operations, self.data};
}

Self<Reflect::Sequence> SequenceSelf(lua_State* lua) { return SelfAs(lua, &Reflect::Type::AsSequence); }
Self<Reflect::Map> MapSelf(lua_State* lua) { return SelfAs(lua, &Reflect::Type::AsMap); }
bool IsMap(lua_State* lua) { return CheckBox(lua, 1).GetType()->AsMap() != nullptr; }

int Answer(lua_State* lua, Boxed value) {
  Push(lua, std::move(value));
  return 1;
}

/// Keys and values in turn; the keys of a sequence count from 1.
std::vector<Boxed> Entries(lua_State* lua) {
  std::vector<Boxed> entries;
  const auto add = [&](Boxed key, ConstPlace value) { entries.insert(entries.end(), {std::move(key), value.Get()}); };
  if (IsMap(lua)) {
    const auto [map, data] = MapSelf(lua);
    map.ForEach(data, [&](ConstPlace key, ConstPlace value) { add(key.Get(), value); });
  } else {
    const auto [items, data] = SequenceSelf(lua);
    // A list of x and y becomes 1, x, 2, y.
    for (std::size_t i = 0; i < items.Count(data); ++i) add(static_cast<std::int64_t>(i + 1), items.At(data, i));
  }
  return entries;
}

// Steps through a flat list of keys and values. `end_` is the index just past the current pair: 0
// before the first step, then 2 for the pair at 0 and 1. With four elements the steps give 2, 4
// and then 6, which is past the end, so `MoveNext` is false and `Key` and `Current` are null.
class Enumerator {
 public:
  explicit Enumerator(std::vector<Boxed> entries) : entries_(std::move(entries)) {}

  bool MoveNext() { return (end_ += 2) <= entries_.size(); }
  [[nodiscard]] Boxed Key() const { return IsOnEntry() ? entries_[end_ - 2] : Boxed(); }
  [[nodiscard]] Boxed Current() const { return IsOnEntry() ? entries_[end_ - 1] : Boxed(); }

  static void Describe(Reflect::TypeBuilder<Enumerator>& type) {
    // `Key` is not offered to the script; only `NextPair` uses it.
    type.LiveClass("Script.Enumerator", Reflect::Scripted())
        .Method("MoveNext", &Enumerator::MoveNext)
        .Property("Current", &Enumerator::Current, nullptr);
  }

 private:
  [[nodiscard]] bool IsOnEntry() const { return end_ != 0 && end_ <= entries_.size(); }

  std::vector<Boxed> entries_;
  std::size_t end_ = 0;
};

int GetEnumerator(lua_State* lua) { return Answer(lua, Enumerator(Entries(lua))); }

int NextPair(lua_State* lua) {
  // Lua passes the enumerator and the previous key, which is not needed because the enumerator
  // keeps its own place. Returning nothing gives a nil key, which ends the loop.
  auto& walk = CheckBox(lua, 1).Get<Enumerator>();
  return walk.MoveNext() ? PushAll(lua, BoxAll(walk.Key(), walk.Current())) : 0;
}

// Sequences.

/// From 0; empty when the second argument is out of range.
std::optional<std::size_t> FindPosition(lua_State* lua) {
  const lua_Integer position = luaL_checkinteger(lua, 2);
  const auto [items, data] = SequenceSelf(lua);
  // With three items, position 3 gives 2, while 0 and 4 give nothing. `std::cmp_greater` compares
  // the signed position with the unsigned count correctly.
  if (position < 1 || std::cmp_greater(position, items.Count(data))) return std::nullopt;
  return static_cast<std::size_t>(position - 1);
}

std::size_t CheckPosition(lua_State* lua) {
  if (const auto position = FindPosition(lua)) return *position;
  throw IndexOutOfRangeError(fmt::format("There is no item {}.", lua_tointeger(lua, 2)));
}

int Append(lua_State* lua) {
  const auto [items, data] = SequenceSelf(lua);
  // The item is converted before the sequence grows, so a value of the wrong type leaves it
  // unchanged.
  const Boxed item = Read(lua, 2, items.Items());
  items.Append(data, [&](Reflect::Place place) { place.Set(item); });
  return 0;
}

int RemoveAt(lua_State* lua) {
  const auto [items, data] = SequenceSelf(lua);
  items.RemoveAt(data, CheckPosition(lua));
  return 0;
}

// Dictionaries.

std::optional<ConstPlace> FindValue(lua_State* lua) {
  const auto [map, data] = MapSelf(lua);
  // The key is converted to the dictionary's key type first. One that cannot be converted raises
  // an error and does not count as missing.
  return map.Find(data, Read(lua, 2, map.Keys()));
}

int ContainsKey(lua_State* lua) { return Answer(lua, FindValue(lua).has_value()); }

int Item(lua_State* lua) {
  if (const auto value = FindValue(lua)) return Answer(lua, value->Get());
  // Unlike indexing, which gives nil, `Item` treats a missing key as an error.
  throw KeyNotFoundError();
}

int TryGetValue(lua_State* lua) {
  const auto value = FindValue(lua);
  // The script gets two results, the flag and the value, so a stored null can be told from a
  // missing key.
  return PushAll(lua, BoxAll(value.has_value(), value ? value->Get() : Boxed()));
}

int AddPair(lua_State* lua) {
  const auto [map, data] = MapSelf(lua);
  map.Add(data, Read(lua, 2, map.Keys()), Read(lua, 3, map.Values()));
  return 0;
}

int RemoveKey(lua_State* lua) {
  const auto [map, data] = MapSelf(lua);
  return Answer(lua, map.Remove(data, Read(lua, 2, map.Keys())));
}

int Values(lua_State* lua) {
  const auto [map, data] = MapSelf(lua);
  // The result is a new array, so it does not follow later changes to the dictionary.
  std::vector<Boxed> values;
  map.ForEach(data, [&](ConstPlace, ConstPlace value) { values.push_back(value.Get()); });
  return Answer(lua, Boxed(std::move(values)));
}

// Events.

int AddHandler(lua_State* lua) {
  const auto [event, data] = SelfAs(lua, &Reflect::Type::AsEvent);
  const Boxed handler = Read(lua, 2, event.HandlerType().BoxHolder());
  event.Add(data, handler);
  // The converted handler goes back to the script, which can keep it and pass it to `Remove`
  // later.
  return Answer(lua, handler);
}

int RemoveHandler(lua_State* lua) {
  const auto [event, data] = SelfAs(lua, &Reflect::Type::AsEvent);
  event.Remove(data, ReadAny(lua, 2));
  return 0;
}

constexpr luaL_Reg kSequenceMethods[] = {
    {"Add", Native<Append>}, {"RemoveAt", Native<RemoveAt>}, {"GetEnumerator", Native<GetEnumerator>}};
// In a dictionary these names win over equal text keys: `d.Item` is the method even if there is an
// entry "Item", which `d:Item("Item")` still reaches.
constexpr luaL_Reg kMapMethods[] = {{"Add", Native<AddPair>},
                                    {"Remove", Native<RemoveKey>},
                                    {"Item", Native<Item>},
                                    {"ContainsKey", Native<ContainsKey>},
                                    {"TryGetValue", Native<TryGetValue>}};
constexpr luaL_Reg kEventMethods[] = {{"Add", Native<AddHandler>}, {"Remove", Native<RemoveHandler>}};

// What is neither a map nor a sequence is taken for an event, since `Index` sends only types with
// items and events here.
std::span<const luaL_Reg> MethodsOf(const Reflect::Type& type) {
  if (type.AsMap() != nullptr) return kMapMethods;
  if (type.AsSequence() != nullptr) return kSequenceMethods;
  return kEventMethods;
}

int ItemOrNil(lua_State* lua) {
  if (IsMap(lua)) {
    const auto value = FindValue(lua);
    // No result reads as nil in the script, so a missing key or position can simply be tested. It
    // also ends `ipairs`: after three items, position 4 gives nil.
    return value ? Answer(lua, value->Get()) : 0;
  }
  const auto [items, data] = SequenceSelf(lua);
  const auto position = FindPosition(lua);
  return position ? Answer(lua, items.At(data, *position).Get()) : 0;
}

}  // namespace

int IndexCollection(lua_State* lua) {
  // `lua_isstring` would accept numbers too, and `list[1]` would then be looked up as a name.
  if (lua_type(lua, 2) != LUA_TSTRING) return ItemOrNil(lua);
  const Reflect::Type& type = *CheckBox(lua, 1).GetType();
  const std::string_view name = CheckText(lua, 2);
  for (const luaL_Reg& method : MethodsOf(type)) {
    if (name != method.name) continue;
    lua_pushcfunction(lua, method.func);
    return 1;
  }
  if (name == "Count") return CountItems(lua);
  if (!IsMap(lua)) throw KeyNotFoundError(NoSuchMember(type, name));
  // Any other text is a key of the dictionary, so `d.apple` gives the entry "apple", or nil.
  return name == "Values" ? Values(lua) : ItemOrNil(lua);
}

int SetItem(lua_State* lua) {
  const auto [items, data] = SequenceSelf(lua);
  // Conversion and the position check both precede the edit. Only existing items can be set: with
  // three items, `list[4] = x` raises an error, and growing takes `Add`.
  const Boxed item = Read(lua, 3, items.Items());
  items.Edit(data, CheckPosition(lua), [&](Reflect::Place place) { place.Set(item); });
  return 0;
}

int CountItems(lua_State* lua) {
  const auto count = [](const auto& self) { return static_cast<std::int64_t>(self.operations.Count(self.data)); };
  return Answer(lua, IsMap(lua) ? count(MapSelf(lua)) : count(SequenceSelf(lua)));
}

int PairsOfCollection(lua_State* lua) {
  // The generic `for` gets the step function and, as its state, a new enumerator: two results in
  // all.
  lua_pushcfunction(lua, Native<NextPair>);
  return 1 + GetEnumerator(lua);
}

}  // namespace Script

/*
 * Prepares the globals that a script starts with and compiles source text. The standard libraries
 * must be opened first, since the base library would otherwise overwrite the replacements, and
 * `load` has to exist before it can be wrapped. `require` compiles a module with `PushChunk`, runs
 * it and keeps its result in a table that lives as an upvalue.
 */
#include "platform/script/Sandbox.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/app/FileSystem.h"
#include "platform/engine/Log.h"
#include "platform/script/Values.h"

namespace Script {
namespace {

constexpr luaL_Reg kLibraries[] = {{LUA_GNAME, luaopen_base},       {LUA_COLIBNAME, luaopen_coroutine},
                                   {LUA_TABLIBNAME, luaopen_table}, {LUA_STRLIBNAME, luaopen_string},
                                   {LUA_MATHLIBNAME, luaopen_math}, {LUA_UTF8LIBNAME, luaopen_utf8}};

template <void (*Write)(const std::string&)>
int Print(lua_State* lua) {
  std::string line;
  for (int index = 1; index <= lua_gettop(lua); ++index) {
    // This honours `__tostring` and pushes the text, which must stay on the stack until it has
    // been appended.
    luaL_tolstring(lua, index, nullptr);
    line.append(index > 1 ? "\t" : "").append(CheckText(lua, -1));
    lua_pop(lua, 1);
  }
  Write(line);
  return 0;
}

/// The upvalue is the standard `load`.
int LoadText(lua_State* lua) {
  constexpr int kMode = 3;
  // Makes sure that the mode has a slot: load(s) becomes load(s, nil, "t"), and a mode given by
  // the script is overwritten. A fourth argument is passed on only if there was one, since an
  // explicit nil would become the chunk's environment.
  lua_settop(lua, std::max(lua_gettop(lua), kMode));
  lua_pushliteral(lua, "t");
  lua_replace(lua, kMode);
  lua_pushvalue(lua, lua_upvalueindex(1));
  lua_insert(lua, 1);
  lua_call(lua, lua_gettop(lua) - 1, LUA_MULTRET);
  return lua_gettop(lua);
}

/// The upvalues are the folder and the modules that have been loaded.
int Require(lua_State* lua) {
  const std::string name(CheckText(lua, 1));
  if (lua_getfield(lua, lua_upvalueindex(2), name.c_str()) != LUA_TNIL) return 1;

  std::string file = name;
  // With the folder "scripts", the name "ui.menu" leads to "scripts/ui/menu.lua".
  std::ranges::replace(file, '.', '/');
  const std::string path = fmt::format("{}/{}.lua", CheckText(lua, lua_upvalueindex(1)), file);
  PushChunk(lua, App::MainService<App::FileSystem>().LoadText(path), path);
  lua_call(lua, 0, 1);
  // A module without a result is stored as true, since a stored nil would make the next `require`
  // run it again.
  if (lua_isnil(lua, -1)) lua_pushboolean(lua, 1);
  lua_pushvalue(lua, -1);
  lua_setfield(lua, lua_upvalueindex(2), name.c_str());
  return 1;
}

int IsAlive(lua_State* lua) {
  lua_pushboolean(lua, static_cast<int>(!ReadAny(lua, 1).IsGone()));
  return 1;
}

void RemoveField(lua_State* lua, const char* table, const char* name) {
  lua_getglobal(lua, table);
  lua_pushnil(lua);
  lua_setfield(lua, -2, name);
  lua_pop(lua, 1);
}

}  // namespace

void OpenSandbox(lua_State* lua, std::string_view folder) {
  for (const luaL_Reg& library : kLibraries) {
    luaL_requiref(lua, library.name, library.func, /*glb=*/1);
    lua_pop(lua, 1);
  }
  RemoveField(lua, LUA_GNAME, "dofile");
  RemoveField(lua, LUA_GNAME, "loadfile");
  RemoveField(lua, LUA_STRLIBNAME, "dump");

  lua_register(lua, "print", Native<Print<Host::Log::Info>>);
  lua_register(lua, "warn", Native<Print<Host::Log::Warning>>);
  lua_register(lua, "alive", Native<IsAlive>);

  lua_getglobal(lua, "load");
  lua_pushcclosure(lua, LoadText, 1);
  lua_setglobal(lua, "load");

  PushText(lua, folder);
  lua_newtable(lua);
  lua_pushcclosure(lua, Native<Require>, 2);
  lua_setglobal(lua, "require");
}

void PushChunk(lua_State* lua, std::string_view source, const std::string& path) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // `luaL_loadbufferx` does not skip the mark as Lua's file loader does, and would report a syntax
  // error.
  if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
  // The '@' tells Lua that the name is a file, so that messages begin with the path and the line.
  if (luaL_loadbufferx(lua, source.data(), source.size(), ('@' + path).c_str(), "t") != LUA_OK) {
    throw ScriptError(lua_tostring(lua, -1));
  }
}

}  // namespace Script

/*
 * Turns script functions into the client's remote calls: the embedded chunk receives Register and
 * DictionaryOf as its arguments and wraps them in the names the script uses.
 */
#include "game/boot/NetworkBindings.h"

#include "containers/DescribedDictionary.h"
#include "game/shell/ClientManager.h"
#include "net/client/ClientBase.h"
#include "net/protocol/RPCFun.h"

namespace {

using Net::Share::MyDictionary;
using Net::Share::RPCMethod;
using Reflect::Type;

// The __newindex handler registers the function without storing it, so Remote stays empty and
// assigning a name a second time registers again.
constexpr std::string_view kSource = R"lua(
local register, dictionaryOf = ...

function rpc(name, body, cmd, mask) register(name, body, cmd or 0, mask or 0) end

Remote = setmetatable({}, {__newindex = function(_, name, body) rpc(name, body) end})

Net.Share.MyDictionary = dictionaryOf
)lua";

void Register(std::string name, const Script::Object& body, std::uint8_t cmd, std::uint16_t mask) {
  const auto method = body.AsMethod(std::move(name), Reflect::Marks::Of(Net::Share::RPCFun(cmd, mask)));
  Net::Component::ClientManager::Instance()->client()->AddRpc({Boxed(), method, cmd});
}

/// The script's own tables of remote calls: methods by name, and names by mask.
const Type* DictionaryOf(const Type& key, const Type& value) {
  // Key and item type must both match: a string key with a string item fits neither entry and
  // throws.
  for (const Type* type : {&Reflect::TypeOf<MyDictionary<std::string, std::shared_ptr<List<RPCMethod>>>>(),
                           &Reflect::TypeOf<MyDictionary<std::uint16_t, std::string>>()}) {
    if (*type->KeyType() == key && *type->ItemType() == value) return type;
  }
  throw NotSupportedError("There is no MyDictionary from " + key.FullName() + " to " + value.FullName() + ".");
}

}  // namespace

void RegisterNetworkBindings(Script::Interpreter& interpreter) {
  // The order must match the chunk's first line, which unpacks register and then dictionaryOf.
  interpreter.Install(kSource, "network", BoxAll(std::function(Register), std::function(DictionaryOf)));
}

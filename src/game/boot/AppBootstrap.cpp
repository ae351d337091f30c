/*
 * Prepares a script interpreter for the game: three base classes, then the callback signatures,
 * then the network bindings. The helpers only add signatures to the interpreter's CallbackShapes,
 * grouped by engine object, by result and by parameters, and keep no state of their own. A
 * signature is written as a function type, such as bool(PlayerInfo) for a callback that takes a
 * PlayerInfo and returns a bool.
 */
#include "game/boot/AppBootstrap.h"

#include "game/boot/NetworkBindings.h"
#include "net/client/NetworkState.h"
#include "net/protocol/Models.h"
#include "net/protocol/RPCModel.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Waits.h"
#include "platform/script/BaseClasses.h"

namespace Pimsel::Example {
namespace {

using Host::PointerEvent;
using Host::Task;
using Script::CallbackShapes;
using TolkServer::Models::ChatData;
using TolkServer::Models::PlayerInfo;

using Node = Host::Ref<Host::SceneObject>;
using Part = Host::Ref<Host::Component>;
using Picture = std::shared_ptr<Host::Texture>;
using ErrorText = std::string;

/// An object of the engine is either a scene object or a component.
template <class EngineObject>
void AllowForEngineObject(CallbackShapes& shapes) {
  // Run for Node and for Part, the last two entries cover all four pairings of the two, such as
  // void(Part, Node) and void(Node, Node).
  shapes.Allow<bool(EngineObject), void(EngineObject), void(List<EngineObject>),
               void(Dictionary<std::string, EngineObject>), void(Part, EngineObject), void(Node, EngineObject)>();
}

void AllowWithResult(CallbackShapes& shapes) {
  shapes.Allow<Task<Script::Object>(), Task<>(), bool(), float()>();
  shapes.Allow<bool(Script::Object), bool(const Reflect::Method*)>();
  shapes.Allow<std::int32_t(PlayerInfo), bool(PlayerInfo), std::int64_t(ChatData)>();
}

void AllowWithoutResult(CallbackShapes& shapes) {
  // Taking a signed and taking an unsigned integer are different function types, so each has its
  // own entry.
  shapes.Allow<void(bool), void(float), void(std::int32_t), void(std::uint32_t), void(std::string), void(DateTime),
               void(std::int32_t, std::int32_t), void(std::string, std::string)>();
  shapes.Allow<void(Boxed), void(Script::Object), void(std::vector<Boxed>), void(std::string, std::vector<Boxed>),
               void(Boxed, ErrorText)>();
  // ErrorText is std::string under another name, so void(Node, ErrorText) is the same type as
  // void(Node, std::string).
  shapes.Allow<void(bool, Node), void(Node, std::function<void()>), void(Node, ErrorText), void(Picture),
               void(Picture, ErrorText), void(Task<>), void(Host::CancellationToken)>();
  shapes.Allow<void(PointerEvent), void(PointerEvent, std::int32_t, std::int32_t), void(Host::Vector2),
               void(Host::Vector3)>();
  shapes.Allow<void(Net::Share::NetworkState), void(Net::Share::RPCModel)>();
}

/// Handlers, predicates and thread bodies go by their parameters and result like any other callback, so only the
/// shape that takes and gives nothing remains to be named for them.
void AllowConversions(CallbackShapes& shapes) { shapes.Allow<void()>(); }

}  // namespace

void AppBootstrap::RegisterScriptBindings(Script::Interpreter& interpreter) {
  Script::RegisterComponentBase(interpreter);
  Script::RegisterPageBase(interpreter);
  Script::RegisterRoutineBase(interpreter);

  // Held by reference, so all five calls below add to the one object that the interpreter gives
  // out.
  CallbackShapes& shapes = interpreter.Shapes();
  AllowForEngineObject<Node>(shapes);
  AllowForEngineObject<Part>(shapes);
  AllowWithResult(shapes);
  AllowWithoutResult(shapes);
  AllowConversions(shapes);

  RegisterNetworkBindings(interpreter);
}

}  // namespace Pimsel::Example

/*
 * Defines three Lua base classes and the native component that links the first of them to the
 * engine. `AddTo` turns a table into an instance and attaches a component to the scene object;
 * each engine callback then looks up a function of its own name on that instance and starts it as
 * a task that the component owns. `Page` derives from the global `Component`, so
 * `RegisterComponentBase` has to run before `RegisterPageBase`.
 */
#include "platform/script/BaseClasses.h"

#include "platform/engine/EngineTypes.h"
#include "platform/reflect/Registry.h"

namespace Script {
namespace {

// `fields` itself becomes the instance, so one table must not go to `AddTo` twice: the second call
// would overwrite `owner` and `component`. `owner` is set before `attach`, so `OnWake` can already
// use it.
constexpr std::string_view kComponent = R"lua(
local attach = ...
Component = class()

function Component:AddTo(object, fields)
  local instance = setmetatable(fields or {}, self)
  instance.owner = object
  attach(object, instance, function(component) instance.component = component end)
  return instance
end

function Component:StartRoutine(routine, ...)
  if type(routine) == "table" then return self.component:Own(routine:Start()) end
  return self.component:Own(async(routine, self, ...))
end
)lua";

constexpr std::string_view kPage = R"lua(
Page = class(Component)

function Page:Open(path, fields)
  local object = await(App.UiKit.Instance:OpenAsync(path))
  if not object then return nil end
  local page = self:AddTo(object, fields)
  object.active = true
  return page
end

function Page:Get(path, componentType)
  local child = self.owner:Find(path) or error("The page has no " .. path .. ".", 2)
  if not componentType then return child end
  return child:GetComponent(componentType) or error(path .. " has no " .. componentType .. ".", 2)
end

function Page:Close() self.owner:Destroy() end
)lua";

// `MoveNext` comes from the derived class. A userdata in `Current` is awaited and anything else
// goes to `wait`, so 0.5 pauses for half a second and nil until the next frame. The `pcall` lets
// `Dispose` run before a failure is raised again.
constexpr std::string_view kRoutine = R"lua(
Routine = class()

function Routine:New(fields) return setmetatable(fields or {}, self) end
function Routine:Reset() end
function Routine:Dispose() end

function Routine:Start()
  return async(function()
    local finished, failure = pcall(function()
      while self:MoveNext() do
        if type(self.Current) == "userdata" then await(self.Current) else wait(self.Current) end
      end
    end)
    self:Dispose()
    if not finished then error(failure, 0) end
  end)
end
)lua";

/// Passes the engine's callbacks on to an instance of a script's class. What they wait for ends with the component.
class Behaviour final : public Host::Component {
 public:
  /// `introduce` is given the component before it wakes.
  static void Attach(Host::SceneObject& object, const Script::Object& instance, const Script::Object& introduce) {
    // Both steps happen before the component wakes: forwarding `OnWake` needs `instance_`, and the
    // script's function may use `self.component`.
    object.Add<Behaviour>([&](Behaviour& behaviour) {
      behaviour.instance_ = instance;
      introduce.Notify(BoxAll(&behaviour));
    });
  }

  static void Describe(Reflect::TypeBuilder<Behaviour>& type) {
    const auto own = [](const Behaviour& self, const Host::BoxedTask& boxed) { return self.Own(boxed.task); };
    type.LiveClass("Script.Behaviour").Base<Host::Component>().Method("Own", own, Reflect::Scripted());
  }

 private:
  Host::Task<Boxed> Own(Host::Task<Boxed> task) const {
    OwnedTasks().Add(task.State().shared_from_this());
    return task;
  }

  void Forward(const char* name) const {
    // The instance is the only argument and arrives as `self`. A callback that the class does not
    // define is skipped.
    if (const Script::Object function = instance_.Function(name)) Own(function.Start(BoxAll(instance_)));
  }

  void OnWake() override { Forward("OnWake"); }
  void OnEnable() override { Forward("OnEnable"); }
  void OnStart() override { Forward("OnStart"); }
  void OnFrame() override { Forward("OnFrame"); }
  void OnLateFrame() override { Forward("OnLateFrame"); }
  void OnDisable() override { Forward("OnDisable"); }
  void OnQuit() override { Forward("OnQuit"); }

  /// The instance refers to this component, and the collector cannot see through the cycle.
  void OnDestroy() override {
    // Forwarding comes first, because it finds the function through `instance_`.
    Forward("OnDestroy");
    instance_ = {};
  }

  Script::Object instance_;
};

}  // namespace

void RegisterComponentBase(Interpreter& interpreter) {
  Reflect::Register<Behaviour>("Script");
  interpreter.Install(kComponent, "Component", BoxAll(std::function(Behaviour::Attach)));
}

void RegisterPageBase(Interpreter& interpreter) { interpreter.Install(kPage, "Page"); }

void RegisterRoutineBase(Interpreter& interpreter) { interpreter.Install(kRoutine, "Routine"); }

}  // namespace Script

/*
 * Keeps the list of live worlds and the default one, and looks after a world's systems from
 * adoption to disposal. The default world is tied to the main loop: its fixed step handler both
 * updates it and owns it.
 */
#include "platform/ecs/World.h"

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Ecs {
namespace {

std::vector<World*> liveWorlds;
World* defaultWorld = nullptr;

}  // namespace

World::World(std::string name) : name_(std::move(name)) { liveWorlds.push_back(this); }

World::~World() { Dispose(); }

World& World::CreateDefault(std::string name) {
  Host::Engine& engine = Host::Engine::Current();
  if (defaultWorld != nullptr) defaultWorld->Dispose();
  const auto world = std::make_shared<World>(std::move(name));
  // Set before `FixedStep()` is called, since `SetTimestep` reaches the engine's clock only from
  // the default world.
  defaultWorld = world.get();
  world->stepHandler_ = engine.On(Host::Phase::FixedStep).Add([world, &group = world->FixedStep()] { group.Update(); });
  engine.On(Host::Phase::Quit).Add(DisposeAll);
  return *world;
}

World* World::Default() { return defaultWorld; }

void World::DisposeAll() {
  while (!liveWorlds.empty()) liveWorlds.back()->Dispose();
}

void World::Dispose() {
  // Lets the destructor call this again without effect, and makes `Adopt` refuse new systems from
  // here on.
  if (std::exchange(disposed_, true)) return;
  std::erase(liveWorlds, this);
  // Last adopted, first told, so a system still finds those from before it undestroyed.
  for (std::size_t i = systems_.size(); i-- > 0;) Host::Log::Guard([&] { systems_[i]->OnDestroy(); });
  // `Destroy` marks slots and never removes them, so the loop over them may go on.
  entities_.ForEach<>([&](Entity entity) { entities_.Destroy(entity); });
  // Must come last: it can free this world, and no member may be touched after that.
  if (defaultWorld == this) LeaveMainLoop();
}

void World::LeaveMainLoop() {
  defaultWorld = nullptr;
  Host::Engine& engine = Host::Engine::Current();
  engine.On(Host::Phase::Quit).Remove(DisposeAll);
  // This frees the world, unless a step of it is running.
  engine.On(Host::Phase::FixedStep).Remove(std::exchange(stepHandler_, {}));
}

System* World::FindSystem(const std::type_info& type) const {
  // Compares the exact type, so a search for a base class does not find a system derived from it.
  const auto found = std::ranges::find_if(systems_, [&](const auto& owned) {
    const System& system = *owned;
    return typeid(system) == type;
  });
  return found != systems_.end() ? found->get() : nullptr;
}

System& World::Adopt(std::shared_ptr<System> system) {
  if (disposed_) throw ObjectDisposedError("The world \"" + name_ + "\" is disposed.");
  System& adopted = *systems_.emplace_back(std::move(system));
  adopted.world_ = this;
  // The system is already listed and has its world, so `OnCreate` can use both. `adopted` refers
  // to the system itself and holds even if `systems_` grows meanwhile.
  adopted.OnCreate();
  return adopted;
}

}  // namespace Ecs

#include "platform/ecs/World.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/Errors.h"

namespace Ecs {
namespace {

struct Worlds {
  std::vector<World*> all;
  std::shared_ptr<World> byDefault;
};

// Never destroyed: systems would otherwise run their `OnDestroy` among half-destroyed statics.
Worlds& TheWorlds() {
  static auto* const worlds = new Worlds;
  return *worlds;
}

}  // namespace

World::World(std::string name) : name_(std::move(name)) { TheWorlds().all.push_back(this); }

World::~World() { Dispose(); }

World& World::CreateDefault(std::string name) {
  if (World* old = Default()) old->Dispose();
  TheWorlds().byDefault = std::make_shared<World>(std::move(name));
  return *TheWorlds().byDefault;
}

World* World::Default() {
  World* world = TheWorlds().byDefault.get();
  return world != nullptr && !world->disposed_ ? world : nullptr;
}

void World::DisposeAll() {
  Worlds& worlds = TheWorlds();
  while (!worlds.all.empty()) worlds.all.back()->Dispose();
  worlds.byDefault.reset();
}

void World::AdvanceDefault(double seconds) {
  const std::shared_ptr<World> world = TheWorlds().byDefault;
  if (world && !world->disposed_) world->FixedStep().Advance(seconds);
}

void World::Dispose() {
  if (std::exchange(disposed_, true)) return;
  std::erase(TheWorlds().all, this);
  for (auto system = systems_.rbegin(); system != systems_.rend(); ++system) {
    try {
      (*system)->OnDestroy();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
    }
  }
  entities_.ForEach<>([&](Entity entity) { entities_.Destroy(entity); });
}

System* World::FindSystem(const std::type_info& type) const {
  const auto found = std::ranges::find_if(systems_, [&](const auto& owned) {
    const System& system = *owned;
    return typeid(system) == type;
  });
  return found != systems_.end() ? found->get() : nullptr;
}

System& World::Adopt(std::unique_ptr<System> system) {
  if (disposed_) throw ObjectDisposedError("The world \"" + name_ + "\" is disposed.");
  System& adopted = *systems_.emplace_back(std::move(system));
  adopted.world_ = this;
  adopted.OnCreate();
  return adopted;
}

}  // namespace Ecs

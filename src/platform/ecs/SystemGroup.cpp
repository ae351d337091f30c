#include "platform/ecs/SystemGroup.h"

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/engine/Log.h"

namespace Ecs {
namespace {

bool Names(const std::vector<std::type_index>& types, const System& system) {
  return std::ranges::find(types, std::type_index(typeid(system))) != types.end();
}

bool MustPrecede(const System& first, const System& second) {
  Ordering ofFirst;
  Ordering ofSecond;
  first.DeclareOrder(ofFirst);
  second.DeclareOrder(ofSecond);
  return Names(ofFirst.before, second) || Names(ofSecond.after, first);
}

/// Always takes the earliest system that waits for no other, so that the result depends on nothing but the input.
std::vector<System*> Sorted(std::vector<System*> waiting) {
  std::vector<System*> sorted;
  while (!waiting.empty()) {
    const auto next = std::ranges::find_if(waiting, [&](const System* system) {
      return std::ranges::none_of(waiting, [&](const System* other) { return MustPrecede(*other, *system); });
    });
    if (next == waiting.end()) throw InvalidOperationError("The ordering declarations of a group form a circle.");
    sorted.push_back(*next);
    waiting.erase(next);
  }
  return sorted;
}

}  // namespace

void SystemGroup::Add(System& system) {
  if (std::ranges::find(added_, &system) != added_.end()) return;
  std::vector<System*> added = added_;
  added.push_back(&system);
  sorted_ = Sorted(added);
  added_ = std::move(added);
}

void SystemGroup::UpdateMembers() {
  // By index, since a member may add another.
  for (std::size_t i = 0; i < sorted_.size(); ++i) Host::Log::Guard([&] { sorted_[i]->Update(); });
}

}  // namespace Ecs

/*
 * Hands out ids from 0 upwards, distinct even when several threads ask at once.
 */
#include "platform/ecs/ComponentType.h"

#include <atomic>

namespace Ecs {

std::size_t ComponentType::NextId() {
  static std::atomic<std::size_t> next = 0;
  return next++;
}

}  // namespace Ecs

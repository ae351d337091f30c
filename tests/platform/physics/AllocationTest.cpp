/*
 * Replaces the global operator new with a counting one, then plays the same Scrimmage repeatedly:
 * the first Play may allocate, the next 2000 may not.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/physics/Scrimmage.h"

namespace {
// Counted per thread, so allocations on other threads don't disturb the comparison.
thread_local std::size_t allocations = 0;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size);
}

void* operator new(std::size_t size) {
  if (void* memory = operator new(size, std::nothrow)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace Physics {
namespace {

TEST(Simulation, AllocatesOnlyInItsFirstStep) {
  Scrimmage scrimmage;
  const std::size_t cold = allocations;
  scrimmage.Play();
  const std::size_t warm = allocations;
  // Proves that the counter works; otherwise zero growth would mean nothing.
  ASSERT_GT(warm, cold);
  for (int i = 0; i < 2000; ++i) scrimmage.Play();
  EXPECT_EQ(allocations, warm);
}

}  // namespace
}  // namespace Physics

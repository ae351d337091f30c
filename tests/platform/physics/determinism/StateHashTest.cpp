#include <gtest/gtest.h>

#include <cstdint>

#include "platform/physics/Scrimmage.h"

namespace Physics {
namespace {

/// FNV-1a, a word at a time.
class StateHash {
 public:
  void Add(std::uint32_t word) { value_ = (value_ ^ word) * 0x100'0000'01B3; }

  void Add(const SoftVector3& v) {
    for (const SoftFloat component : {v.x, v.y, v.z}) Add(component.Bits());
  }

  void Add(const Body& body) {
    for (const SoftVector3& v :
         {body.pose.position, body.pose.rotation.Xyz(), body.velocity.linear, body.velocity.angular})
      Add(v);
    Add(body.pose.rotation.w.Bits());
  }

  void Add(const CollisionEvent& event) {
    Add(static_cast<std::uint32_t>(event.bodyA << 16 | event.bodyB));
    Add(event.details.averageContactPoint);
    Add(event.details.impulse.Bits());
  }

  [[nodiscard]] std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF2'9CE4'8422'2325;
};

// Every build on every processor must arrive at this one figure. A change to the step that moves it is a change to
// the rules: clients with and without it cannot play each other.
constexpr std::uint64_t kExpectedHash = 0x1D43'D500'773E'493B;

TEST(PhysicsState, IsTheSameInEveryBuildAfterTenThousandSteps) {
  Scrimmage scrimmage;
  StateHash hash;
  for (int step = 0; step < 10'000; ++step) {
    scrimmage.Play();
    for (const Body& sphere : std::span(scrimmage.world.bodies).first(Scrimmage::kSpheres)) {
      ASSERT_LT(TestWorld::Escape(sphere), 0.1) << "step " << step;
      hash.Add(sphere);
    }
    for (const CollisionEvent& event : scrimmage.simulation.CollisionEvents()) hash.Add(event);
  }
  EXPECT_EQ(hash.Value(), kExpectedHash) << std::hex << hash.Value();
}

}  // namespace
}  // namespace Physics

// Steps a ball and ten players that roll, jump and collide in an arena of six boxes, against Bullet in hardware floats.
// Both sides get the same bodies, materials, pushes and single solver iteration, and neither lets a body sleep.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "harness/Compare.h"
#include "platform/physics/Simulation.h"

namespace {

// The ball, which is sphere 0, and the ten players.
constexpr int kSpheres = 11;
constexpr float kSeconds = 1.0F / 60;
constexpr float kGravity = -100;
constexpr float kFriction = 0.5F;
constexpr float kRestitution = 0.5F;
constexpr float kLinearDamping = 0.01F;
constexpr float kAngularDamping = 0.05F;

struct Vector {
  float x, y, z;
};

struct Box {
  Vector size, position;
};

// Full sizes with center positions. The floor is 4 high around y = -2, so its top lies at y = 0,
// and the ceiling starts at 14 - 2 = 12. The inner faces of the walls are at x = ±20 and z = ±10.
constexpr std::array<Box, 6> kArena{{{{48, 4, 28}, {0, -2, 0}},
                                     {{48, 4, 28}, {0, 14, 0}},
                                     {{4, 20, 28}, {-22, 6, 0}},
                                     {{4, 20, 28}, {22, 6, 0}},
                                     {{48, 20, 4}, {0, 6, -12}},
                                     {{48, 20, 4}, {0, 6, 12}}}};

float RadiusOf(int sphere) { return sphere == 0 ? 1 : 0.5F; }
// x runs from -15 to 15 in steps of 3. The largest sum of two radii is 1.5, so no spheres overlap
// at the start.
Vector StartOf(int sphere) { return {3.0F * static_cast<float>(sphere - kSpheres / 2), 2, 0}; }

// The spheres are added before the boxes, so the number of a sphere is also its index in
// `world_.bodies`. `Push` and `PositionOf` depend on that order.
class OurScene {
 public:
  OurScene() {
    const Physics::Material material{.friction = SoftFloat(kFriction),
                                     .restitution = SoftFloat(kRestitution),
                                     .response = Physics::CollisionResponse::CollideAndRaiseEvents};
    for (int i = 0; i < kSpheres; ++i) {
      const auto sphere = Physics::Collider::Sphere(SoftFloat(RadiusOf(i)), {}, material);
      world_.bodies.push_back({.pose = {SoftVector3::From(StartOf(i))},
                               .collider = sphere,
                               .isDynamic = true,
                               .mass = Physics::Mass::Dynamic(sphere->GetMassProperties(), SoftFloat::One()),
                               .damping = {SoftFloat(kLinearDamping), SoftFloat(kAngularDamping)}});
    }
    for (const auto& [size, position] : kArena) {
      world_.bodies.push_back(
          {{SoftVector3::From(position)}, Physics::Collider::Box(SoftVector3::From(size), {}, material)});
    }
  }

  void Step() { simulation_.Step(world_, kSettings, SoftFloat(kSeconds)); }
  // Replaces the linear velocity instead of adding to it, and leaves the spin alone, as the peer's
  // `Push` does.
  void Push(int sphere, Vector velocity) { world_.bodies[sphere].velocity.linear = SoftVector3::From(velocity); }
  [[nodiscard]] Vector PositionOf(int sphere) const { return world_.bodies[sphere].pose.position.To<Vector>(); }

 private:
  static constexpr Physics::StepSettings kSettings{.gravity = SoftVector3::FromFloats(0, kGravity, 0),
                                                   .solverIterationCount = 1,
                                                   .stabilization = {.enabled = true, .inertiaScalingFactor = {}}};
  Physics::World world_;
  Physics::Simulation simulation_;
};

// The same scene in Bullet, again with the spheres first. The world keeps pointers to the bodies,
// shapes and helpers, so it is declared last: it is built after them and destroyed before them.
class PeerScene {
 public:
  PeerScene() {
    world_.setGravity({0, kGravity, 0});
    world_.getSolverInfo().m_numIterations = 1;
    for (int i = 0; i < kSpheres; ++i) {
      Add(std::make_unique<btSphereShape>(RadiusOf(i)), StartOf(i), 1).setActivationState(DISABLE_DEACTIVATION);
    }
    // Bullet takes half extents, hence the division, and a mass of 0 makes a body static.
    for (const auto& [size, position] : kArena) Add(std::make_unique<btBoxShape>(Convert(size) / 2), position, 0);
  }

  // With 0 substeps Bullet advances by exactly the given time in one step. Otherwise it would
  // collect time and cut it into fixed steps, and a call might do no step or several.
  void Step() { world_.stepSimulation(kSeconds, 0); }
  void Push(int sphere, Vector velocity) { bodies_[sphere].setLinearVelocity(Convert(velocity)); }
  [[nodiscard]] Vector PositionOf(int sphere) const {
    const btVector3& position = bodies_[sphere].getCenterOfMassPosition();
    return {position.x(), position.y(), position.z()};
  }

 private:
  static btVector3 Convert(Vector v) { return {v.x, v.y, v.z}; }

  btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, Vector position, float mass) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get());
    // The inertia has to be in `info` before the body is constructed from it.
    shape->calculateLocalInertia(mass, info.m_localInertia);
    info.m_startWorldTransform.setOrigin(Convert(position));
    // It multiplies the coefficients of a pair.
    info.m_friction = std::sqrt(kFriction);
    // The root of 0.5 is about 0.707, and 0.707 * 0.707 gives a pair the intended 0.5 again.
    info.m_restitution = std::sqrt(kRestitution);
    info.m_linearDamping = kLinearDamping;
    info.m_angularDamping = kAngularDamping;
    // The body holds a bare pointer to its shape. Moving the `unique_ptr` does not move the shape,
    // so that pointer stays valid.
    shapes_.push_back(std::move(shape));
    // The world keeps the address of the body. A deque leaves its elements in place when it grows
    // at the end, where a vector could move them.
    world_.addRigidBody(&bodies_.emplace_back(info));
    return bodies_.back();
  }

  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::deque<btRigidBody> bodies_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
};

/// Each sphere is sent off anew about once a second, and now and then with a jump.
template <class Scene>
void Play(benchmark::State& state) {
  Scene scene;
  // The fixed seed gives both scenes the same pushes, and the braces below draw x before z in
  // both.
  std::minstd_rand random(1);
  std::uniform_real_distribution<float> speed(-30, 30);
  int step = 0;
  for (auto _ : state) {
    // A push every 5 steps goes round the 11 spheres, so each gets one every 55 steps, or 0.92 s.
    // Every eighth push is a jump: step 0 throws sphere 0 upwards, step 40 sphere 8.
    if (step % 5 == 0) scene.Push(step / 5 % kSpheres, {speed(random), step % 40 == 0 ? 30.0F : 0, speed(random)});
    scene.Step();
    ++step;
  }
  for (int i = 0; i < kSpheres; ++i) {
    const auto [x, y, z] = scene.PositionOf(i);
    // The limits lie one unit beyond the inner faces, so a center may be slightly past a face.
    // Negating the whole condition also catches NaN, for which each comparison is false.
    if (!(std::abs(x) < 21 && std::abs(y - 6) < 7 && std::abs(z) < 11)) state.SkipWithError("a sphere left the arena");
  }
}

}  // namespace

int main() { return Bench::Compare("physics-step", Play<OurScene>, Play<PeerScene>); }

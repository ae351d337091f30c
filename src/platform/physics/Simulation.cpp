/*
 * Advances a world by one step, as a queue of impacts played in order of time. Bodies are loaded
 * into movers and scenery, accelerated, and freed of their first contacts by the solver; then the
 * earliest impact is played and its bodies' futures predicted anew, until none is left. Only then
 * are the movers written back. Pairs hold pointers into `movers_` and `scenery_`, so neither may
 * grow once Load has returned.
 */
#include "platform/physics/Simulation.h"

#include <algorithm>
#include <array>

#include "platform/physics/Require.h"
#include "platform/physics/Solver.h"

namespace Physics {
namespace {

/// A body that is squeezed could be struck without end. After this many impacts it waits out the step where it is,
/// keeping its velocity, which bounds the work and lets nothing through.
constexpr int kMostImpactsOfBody = 8;

/// Room that the buffers take ahead of need, so that a busy step does not have to grow them.
constexpr std::size_t kContactsPerBody = 8;

void SetCourse(Mover& mover, SoftFloat seconds) {
  if (mover.impactCount >= kMostImpactsOfBody) return mover.SetCourse({});
  const SoftVector3 motion = mover.linear * seconds;
  // Drift is a distance, so it is not scaled by the time. Only the course before a body's first
  // impact includes it.
  mover.SetCourse(mover.impactCount > 0 || mover.drift.IsZero() ? motion : motion + mover.drift);
}

/// Each pair of `movers` once.
void ForEachPair(std::span<Mover> movers, const auto& visit) {
  for (auto a = movers.begin(); a != movers.end(); ++a) {
    for (auto b = a + 1; b != movers.end(); ++b) visit(Pair{&*a, &*b});
  }
}

}  // namespace

void Simulation::Step(World& world, const StepSettings& settings, SoftFloat seconds) {
  // The length is checked before the world or a buffer is touched.
  const Solver solver(settings, RequirePositive(seconds, "A step's length"));
  Load(world);
  // Gravity comes before the solver, so that the first contacts already answer the velocity it
  // adds.
  for (Mover& mover : movers_) mover.Accelerate(solver.GravityPerStep(), world.bodies[mover.index].damping, seconds);
  FindFirstContacts();
  solver.SolveAtStart(contacts_, movers_);
  RecordContacts();
  PlayImpacts(solver, seconds);
  for (Mover& mover : movers_) mover.Finish(world.bodies[mover.index], seconds);
}

void Simulation::Load(const World& world) {
  movers_.clear();
  scenery_.clear();
  for (std::size_t i = 0; i < world.bodies.size(); ++i) {
    const Body& body = world.bodies[i];
    // The index is the body's place in the world, not in `movers_`, since bodies that take no part
    // are skipped.
    if (body.TakesPart()) (body.isDynamic ? movers_ : scenery_).emplace_back(body, i);
  }
  const std::size_t capacity = kContactsPerBody * movers_.size();
  contacts_.Reserve(capacity);
  impacts_.reserve(capacity);
  events_.Restart(capacity);
}

void Simulation::FindFirstContacts() {
  contacts_.Clear();
  for (Mover& mover : movers_) contacts_.AddFixed(mover, scenery_);
  ForEachPair(movers_, [this](const Pair& pair) {
    if (pair.MayTouch()) contacts_.AddMoving(pair);
  });
}

void Simulation::RecordContacts() {
  events_.Record(contacts_.moving);
  events_.Record(contacts_.fixed);
}

void Simulation::PlayImpacts(const Solver& solver, SoftFloat seconds) {
  impacts_.clear();
  for (Mover& mover : movers_) {
    SetCourse(mover, seconds);
    for (Mover& piece : scenery_) Predict({&mover, &piece}, SoftFloat::Zero());
  }
  // This waits for the loop above because a prediction reads the motion and bounds of both bodies.
  // Scenery has no course to wait for.
  ForEachPair(movers_, [this](const Pair& pair) { Predict(pair, SoftFloat::Zero()); });
  while (!impacts_.empty()) {
    // Rank gives plain integers to compare, and of equal times the one listed first is played.
    Play(*std::ranges::min_element(impacts_, {}, [](const Impact& impact) { return impact.time.Rank(); }), solver,
         seconds);
  }
}

// The impact is taken by value because its own entry in `impacts_` is erased below.
void Simulation::Play(Impact impact, const Solver& solver, SoftFloat seconds) {
  const std::array both{impact.pair.a, impact.pair.b};
  const std::span struck(both.data(), impact.pair.b->isDynamic ? 2 : 1);

  contacts_.Clear();
  for (Mover* mover : struck) {
    ++mover->impactCount;
    // Only the struck bodies move up to this moment. The others stay at their own times, and
    // predictions ask where they are by PositionAt.
    mover->AdvanceTo(impact.time);
    contacts_.AddFixed(*mover, scenery_);
    // A struck body is about to change course, which voids whatever was predicted for it.
    std::erase_if(impacts_, [mover](const Impact& other) { return other.pair.Includes(mover); });
  }
  // The pair's own contact is sought only once both bodies have been advanced to the impact.
  if (impact.pair.b->isDynamic) contacts_.AddMoving(impact.pair);
  solver.Solve(contacts_);
  RecordContacts();

  // Both courses are set before either body is predicted, as the two may meet again.
  for (Mover* mover : struck) SetCourse(*mover, seconds);
  PredictAgain(struck, impact.time);
}

void Simulation::PredictAgain(std::span<Mover* const> struck, SoftFloat now) {
  for (Mover* mover : struck) {
    for (Mover& piece : scenery_) Predict({mover, &piece}, now);
    for (Mover& other : movers_) {
      // The first struck body has already been paired with the second, so the second skips it;
      // otherwise that impact would be listed twice. If movers 1 and 3 of four were struck, 1 is
      // tried with 0, 2 and 3, then 3 with 0 and 2.
      const bool isDone = &other == mover || &other == struck.front();
      // The lower address becomes `a`, the same order that ForEachPair gives.
      if (!isDone) Predict({std::min(mover, &other), std::max(mover, &other)}, now);
    }
  }
}

void Simulation::Predict(const Pair& pair, SoftFloat now) {
  if (!pair.MayTouch()) return;
  if (const auto time = pair.PredictImpact(now)) impacts_.push_back({*time, pair});
}

}  // namespace Physics

#pragma once

#include <span>
#include <vector>

#include "platform/physics/Contacts.h"
#include "platform/physics/EventLog.h"
#include "platform/physics/StepSettings.h"
#include "platform/physics/World.h"

namespace Physics {

class Solver;

/// Steps worlds. It first solves the contacts with which a step begins, then sweeps the bodies along their paths and
/// plays every impact at its own moment, so that even a body struck within the step cannot pass through anything.
///
/// Nothing carries over from one step to the next but buffers: a world's bodies are its whole state.
class Simulation {
 public:
  /// Throws ArgumentError unless `seconds` is positive and finite.
  void Step(World& world, const StepSettings& settings, SoftFloat seconds);

  /// Of the latest step: one for each pair that touched, sorted by body A and then body B.
  [[nodiscard]] std::span<const CollisionEvent> CollisionEvents() const { return events_.Events(); }

 private:
  struct Impact {
    SoftFloat time;
    Pair pair;
  };

  void Load(const World& world);
  void FindFirstContacts();
  void RecordContacts();

  void PlayImpacts(const Solver& solver, SoftFloat seconds);
  void Play(Impact impact, const Solver& solver, SoftFloat seconds);
  void PredictAgain(std::span<Mover* const> struck, SoftFloat now);
  void Predict(const Pair& pair, SoftFloat now);

  std::vector<Mover> movers_;
  std::vector<Mover> scenery_;
  Contacts contacts_;
  /// What the present courses lead to.
  std::vector<Impact> impacts_;
  EventLog events_;
};

}  // namespace Physics

#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "platform/base/Event.h"
#include "platform/engine/Application.h"
#include "platform/engine/Service.h"
#include "platform/engine/Time.h"
#include "platform/reflect/Describe.h"

namespace Os {
class MainThreadContext;
}

namespace Host {

/// Where the layers above the engine take part in a frame, in the order in which they come.
enum class Phase {
  Begin,      ///< First of all: a back end injects input. Then come posted work, pointer events and `OnStart`.
  FixedStep,  ///< Once for each `Time::FixedStep` that has passed. Then come `OnFrame`, waits and tweens.
  Frame,      ///< Then comes `OnLateFrame`.
  LateFrame,  ///< Then come destruction and scene loads.
  Present,    ///< The frame is complete: a back end draws it.
  Quit,       ///< Once, as the engine ends: after `OnQuit`, while the scene still stands.
};

/// The main loop and the owner of every `Service`. The thread that creates it is the main thread, and there is one
/// engine at a time. Ending it quits the application: the scene is destroyed and all coroutines are stopped.
class Engine : public Service<Engine> {
 public:
  explicit Engine(ApplicationFacts facts = {});
  ~Engine();

  /// One frame that is `elapsed` after the last.
  void Step(Duration elapsed = kSixtiethOfASecond);

  /// Frames in real time, at the application's target rate, until `Quit`.
  void Run();

  /// From any thread or a signal handler.
  void Quit() { quit_ = true; }
  [[nodiscard]] bool IsQuitting() const { return quit_; }

  [[nodiscard]] Event<>& On(Phase phase) { return phases_[static_cast<std::size_t>(phase)]; }

  /// What is posted here runs early in the next frame.
  [[nodiscard]] const std::shared_ptr<Os::MainThreadContext>& Context() const;

 private:
  struct Services;

  void Raise(Phase phase);
  void RunPosted();
  void Simulate();

  std::unique_ptr<Services> services_;
  std::array<Event<>, static_cast<std::size_t>(Phase::Quit) + 1> phases_;
  std::atomic<bool> quit_ = false;
  bool stepping_ = false;
};

void Describe(Reflect::TypeBuilder<Engine>& type);

}  // namespace Host

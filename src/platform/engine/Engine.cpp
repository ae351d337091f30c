/*
 * Creates all services, drives them through frames and takes them down in order. `Run` paces the
 * frames and `Step` carries one through input, posted work, pointers, simulation, the scene's end
 * of frame, saving and presenting. Callbacks raised here run under a guard, so an error in one
 * phase does not keep the next from coming.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <thread>

#include "platform/engine/Assets.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Waits.h"
#include "platform/os/MainThreadContext.h"

namespace Host {

// Members are created from top to bottom and destroyed in reverse. `assets` reads a folder from
// `application` and so must follow it, and the scene goes first, while the other services still
// exist.
struct Engine::Services {
  explicit Services(ApplicationFacts facts) : application(std::move(facts)) {}

  std::shared_ptr<Os::MainThreadContext> context = std::make_shared<Os::MainThreadContext>();
  // Taken before the engine installs its own context, so that the destructor can put it back.
  std::shared_ptr<Os::MainThreadContext> outerContext = Os::MainThreadContext::Current();
  Application application;
  Assets assets{{application.builtInFolder}};
  Settings settings;
  Time time;
  Random random;
  Screen screen;
  Input input;
  Waits waits;
  PointerRouter pointers;
  Scene scene;
};

Engine::Engine(ApplicationFacts facts) : services_(std::make_unique<Services>(std::move(facts))) {
  RegisterEngineTypes();
  Os::MainThreadContext::SetCurrent(services_->context);
}

Engine::~Engine() {
  services_->scene.AnnounceQuit();
  Raise(Phase::Quit);
  TaskGroup::Everything().StopAll();
  services_->scene.DestroyEverything();
  // Stops again, for callbacks that ran during the destruction may have started new tasks.
  TaskGroup::Everything().StopAll();
  for (Event<>& phase : phases_) phase.Clear();
  Log::Guard([&] { services_->settings.Save(); });
  Os::MainThreadContext::SetCurrent(services_->outerContext);
}

void Engine::Step(Duration elapsed) {
  if (std::exchange(stepping_, true)) throw InvalidOperationError("A frame cannot begin inside another.");
  services_->time.BeginFrame(elapsed);
  // Comes before the input's own frame begins, so that what a back end injects here counts for
  // this frame.
  Raise(Phase::Begin);
  services_->input.BeginFrame();
  RunPosted();
  Log::Guard([&] { services_->pointers.Route(services_->input.PointerSamples()); });
  Simulate();
  services_->scene.EndFrame();
  Log::Guard([&] { services_->settings.Save(); });
  Raise(Phase::Present);
  stepping_ = false;
}

void Engine::Run() {
  const Application& application = services_->application;
  TimePoint last = Clock::Steady().Now();
  for (TimePoint due = last; !quit_; std::this_thread::sleep_until(due)) {
    const TimePoint now = Clock::Steady().Now();
    // `last` moves on even when no frame is stepped, so the time spent in the background is not
    // added to the first frame afterwards.
    const Duration elapsed = now - std::exchange(last, now);
    if (application.focused || application.runInBackground) {
      Step(elapsed);
    } else {
      // A paused application still raises this phase, which gives the back end its turn to take in
      // events.
      Raise(Phase::Begin);
    }
    const int rate = application.targetFrameRate;
    // Counting from the last due time keeps the rate steady. At 50 frames a second a frame due at
    // 100 ms is followed by one at 120 ms; if it only began at 135 ms, the next is due at once,
    // and lost frames are not made up in a burst.
    due = rate > 0 ? std::max(due + Duration(std::chrono::seconds(1)) / rate, now) : now;
  }
}

const std::shared_ptr<Os::MainThreadContext>& Engine::Context() const { return services_->context; }

void Engine::Raise(Phase phase) {
  Log::Guard([&] { On(phase)(); });
}

void Engine::RunPosted() {
  // An error leaves the rest queued. The bound keeps work that posts itself again and fails from holding the frame.
  constexpr int kMostErrors = 100;
  bool drained = false;
  for (int errors = 0; !drained && errors < kMostErrors; ++errors) {
    Log::Guard([&] {
      services_->context->RunPosted();
      // Reached only when the queue ran without an error; otherwise the loop goes round again for
      // the rest.
      drained = true;
    });
  }
}

void Engine::Simulate() {
  Scene& scene = services_->scene;
  // Starts new components before the fixed steps, so that `OnStart` has run for them when the
  // handlers of that phase do.
  scene.StartNew();
  while (services_->time.TakeFixedStep()) Raise(Phase::FixedStep);
  scene.RunFrame();
  // Polled between the two passes, so that what a wait resumes sees the results of `OnFrame` and
  // comes before `OnLateFrame`.
  services_->waits.Poll();
  Raise(Phase::Frame);
  scene.RunLateFrame();
  Raise(Phase::LateFrame);
}

}  // namespace Host

/*
 * Gives the running engine a window and speakers, and saves at most one screenshot of the match.
 * The constructor hooks the screenshot check into the Present phase and the destructor unhooks it,
 * so the same engine must be current at both times.
 */
#include "arena/client/FrontEnd.h"

#include <fmt/core.h>

#include "arena/client/Program.h"
#include "game/match/LockStepOperationSystem.h"
#include "game/match/LockStepSystem.h"

namespace Arena {

using Host::Engine;
using Host::Phase;

FrontEnd::FrontEnd(FrontEndOptions options)
    : options_(std::move(options)), window_({.title = "Vortella", .fullScreen = options_.fullScreen}) {
  onPresent_ = Engine::Current().On(Phase::Present).Add([this] { SaveScreenshotWhenDue(); });
  if (!speakers_.IsOpen()) Program::Say("There is no sound device, so the game is silent.");
}

// The handler holds `this` and must not be called after the object is gone.
FrontEnd::~FrontEnd() { Engine::Current().On(Phase::Present).Remove(onPresent_); }

void FrontEnd::SaveScreenshotWhenDue() try {
  if (options_.screenshot.empty() || LockStepSystem::Instance == nullptr) return;
  const std::uint16_t frame = LockStepSystem::Instance->OperationList_.frame;
  const auto& result = LockStepOperationSystem::Instance->Result;
  // A match that ended at frame 120 never reaches frame 150, so waiting on would be useless.
  if (result && result->frame < options_.screenshotFrame) {
    Program::Fail(fmt::format("no screenshot: the match ended before frame {}", options_.screenshotFrame));
  } else if (frame >= options_.screenshotFrame) {
    // Emptying the option makes later calls return at once, even if the capture or the saving
    // throws.
    const std::string file = std::exchange(options_.screenshot, {});
    window_.Capture().SavePng(file);
    Program::Say(fmt::format("saved frame {} as {}", frame, file));
  }
} catch (const IoError& error) {
  Program::Fail(error.what());
}

}  // namespace Arena

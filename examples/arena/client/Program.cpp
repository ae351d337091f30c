/*
 * Turns the engine's log, the stop signals and the script's reports into console output and an
 * exit code. The log handler stores the latest error, and the Present handler from `Follow` takes
 * it out once a frame and lets `OnError` judge it. `Succeed` and `Fail` set the exit code, upon
 * which that same handler quits the engine. The login secret is also kept here, loaded on first
 * use.
 */
#include "arena/client/Program.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <random>

#include "arena/Folders.h"
#include "arena/Terminal.h"
#include "game/boot/AppStartup.h"
#include "game/shell/GlobalData.h"
#include "game/shell/update/DownloadedRes.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Scene.h"
#include "platform/os/File.h"
#include "platform/os/Folders.h"

namespace Arena {
namespace {

using Host::Engine;
using Host::Log::Level;

/// What a shell reports for Ctrl-C.
constexpr int kInterrupted = 130;

// The signal handler does no more than set this, and the next Present acts on it.
std::atomic<bool> interrupted = false;

bool HasUpdateFailed() {
  const auto startup = Host::Scene::Current().FindFirst<Pimsel::Example::AppStartup>();
  return startup && startup->HasUpdateFailed();
}

bool IsRetryOffered() {
  const auto update = DownloadedRes::Insance();
  return update && update->_DownloadedResHintUI->Owner().IsActive();
}

constexpr std::size_t kSecretDigits = 32;

/// 128 random bits, in lower-case hexadecimal.
std::string MakeSecret() {
  std::random_device random;
  std::string secret;
  // Padding keeps each part at 8 digits, so 0x2a becomes "0000002a". Without it, a small number
  // would make a secret that `IsSecret` refuses on the next start.
  for (int part = 0; part < 4; ++part) secret += fmt::format("{:08x}", random());
  return secret;
}

bool IsSecret(std::string_view text) {
  const auto isDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  return text.size() == kSecretDigits && std::ranges::all_of(text, isDigit);
}

/// The secret in `file`, or a new one that takes the place of a missing, unreadable or damaged file. The file is
/// replaced in one step, for its owner alone, as the settings are.
std::string KeptSecret(const std::filesystem::path& file) {
  try {
    const Bytes content = Os::ReadFile(file);
    // The match is exact: upper-case digits or a newline at the end, which makes 33 characters,
    // count as damage.
    if (IsSecret(AsText(content))) return std::string(AsText(content));
  } catch (const IoError&) {
    // Drawn anew.
  }
  std::string secret = MakeSecret();
  // Outside the `try`, so that an `IoError` from writing is not swallowed like one from reading.
  Os::ReplaceFile(file, AsBytes(secret));
  return secret;
}

}  // namespace

Program::Program(bool headless, bool verbose) : headless_(headless), verbose_(verbose) {
  for (const int number : {SIGINT, SIGTERM}) std::signal(number, [](int) { interrupted = true; });
  logHandler_ = Host::Log::Written().Add([this](Level level, const std::string& message) {
    if (verbose_) PrintLine(stderr, message);
    // An error that arrives before the next Present replaces the one waiting there.
    if (level == Level::Error) newError_ = message;
  });
}

Program::~Program() { Host::Log::Written().Remove(logHandler_); }

void Program::Follow(Engine& engine) {
  engine.On(Host::Phase::Present).Add([this, &engine] {
    if (headless_) PrintStatus();
    // The exchange leaves nothing behind, so an error is handled once. It comes before the exit
    // check, so a `Fail` from `OnError` quits in the same frame.
    if (const auto error = newError_.Exchange(std::nullopt)) OnError(*error);
    if (exitCode_ || interrupted) engine.Quit();
  });
}

void Program::Say(const std::string& line) { PrintLine(stdout, line); }

void Program::Succeed() {
  if (!Current().exitCode_) Current().exitCode_ = EXIT_SUCCESS;
}

void Program::Fail(const std::string& reason) {
  if (Current().exitCode_) return;
  Current().exitCode_ = EXIT_FAILURE;
  PrintLine(stderr, "vortella: " + reason);
}

// A result that was set wins over Ctrl-C: after `Succeed`, an interrupted program still returns 0.
int Program::ExitCode() const { return exitCode_.value_or(interrupted ? kInterrupted : EXIT_SUCCESS); }

// Most errors are got over. Those of the update are not even shown: a first attempt may fail, and the panel tells of
// more.
void Program::OnError(const std::string& message) const {
  const App::Core* core = App::Core::Main();
  // Without a core the program is still in its update.
  if (core == nullptr) {
    if (!HasUpdateFailed() && !(headless_ && IsRetryOffered())) return;
    Fail("cannot update from " + GlobalData::Instance().ResourceServerBaseUrl + ": " + message);
  } else if (core->HasFailed()) {
    Fail("cannot start: " + message);
  } else if (!verbose_) {
    // With `verbose_` the log handler has printed the message already.
    PrintLine(stderr, message);
  }
}

const std::string& Program::Secret() {
  std::optional<std::string>& secret = Current().secret_;
  // A failed load leaves `secret_` empty, so the next call tries again.
  if (!secret) secret = KeptSecret(Os::PersistentDataPath() / kSecretFile);
  return *secret;
}

void Program::PrintStatus() {
  if (App::Core::Main() != nullptr) return;
  const auto update = DownloadedRes::Insance();
  // The text is stored as it is printed, so a status that stays the same for many frames appears
  // once.
  if (update && update->_HintTxt->text != status_) Say(status_ = update->_HintTxt->text);
}

void Program::Describe(Reflect::TypeBuilder<Program>& type) {
  // Both lambdas look up the current program when they are called, so the type can be registered
  // before a `Program` exists, as `Play` does.
  const auto headless = [] { return Current().headless_; };
  const auto secret = [] { return Secret(); };
  type.LiveClass("Arena.Program", Reflect::Scripted())
      .StaticProperty("Headless", headless, nullptr)
      .StaticProperty("Secret", secret, nullptr)
      .StaticMethod("Say", Say)
      .StaticMethod("Succeed", Succeed)
      .StaticMethod("Fail", Fail);
}

}  // namespace Arena

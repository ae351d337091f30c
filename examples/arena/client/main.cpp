/*
 * Reads the command line and runs the game client until the program has a result. `Play` registers
 * the types, copies the options into `GlobalData`, and creates the program, the engine and the
 * front end in that order. It then puts the boot scene in place and runs the engine, which
 * `Program` quits. The exit code comes from `Program`, or from `main` when an exception ends the
 * run.
 */
#include <CLI/CLI.hpp>

#include "arena/Folders.h"
#include "arena/Terminal.h"
#include "arena/Transport.h"
#include "arena/client/FrontEnd.h"
#include "arena/client/Program.h"
#include "game/boot/GameTypes.h"
#include "game/shell/ClientManager.h"
#include "game/shell/GlobalData.h"
#include "platform/audio/speakers/Speakers.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/reflect/Registry.h"

namespace Arena {
namespace {

using Net::Component::TransportProtocol;

constexpr const char* kBootScene = "Boot.scene";

struct Options {
  std::string resources = "http://127.0.0.1:6667/";
  std::string data;
  std::string name = "Player";
  std::string transport = "udp";
  // Host and port stay empty unless given, which is how an override is told from the configured
  // server.
  std::optional<std::string> host;
  std::optional<std::uint16_t> port;
  FrontEndOptions frontEnd;
  bool headless = false;
  bool autoPlay = false;
  bool verbose = false;
};

void Declare(CLI::App& app, Options& options) {
  // New options copy these defaults when they are added, so this must come before the first
  // `add_option`. It makes the help show the initial values from `Options`.
  app.option_defaults()->always_capture_default();
  app.add_option("--resources", options.resources, "The resource server, whose configuration names the game server");
  app.add_option("--data", options.data, "The folder for downloads and settings; one for each client that runs");
  app.add_option("--name", options.name, "The player's name");
  // The check admits only the keys of `kTransports`, so the `at` in `Play` finds its entry.
  app.add_option("--transport", options.transport, "The same as the server's")->check(CLI::IsMember(kTransports));
  app.add_option("--host", options.host, "The game server's host, in place of the configured one");
  app.add_option("--port", options.port, "The game server's port, in place of the configured one");
  app.add_flag("--auto-play", options.autoPlay, "Let the computer play for you");
  app.add_flag("--verbose", options.verbose, "Write the engine's log to the standard error stream");

  // The pointer is kept because the options that need a window exclude this flag.
  auto* headless = app.add_flag("--headless", options.headless, "Run without a window or sound");
  FrontEndOptions& frontEnd = options.frontEnd;
  app.add_flag("--fullscreen", frontEnd.fullScreen, "Take the whole screen")->excludes(headless);
  auto* screenshot = app.add_option("--screenshot", frontEnd.screenshot, "Save a picture of the match as a PNG file");
  screenshot->excludes(headless);
  app.add_option("--screenshot-frame", frontEnd.screenshotFrame, "The logic frame to save")->needs(screenshot);
}

void Configure(const Options& options) {
  GlobalData& data = GlobalData::Instance();
  // Ensures a slash at the end, so that paths can be appended: "a/b" becomes "a/b/", and "a/b/"
  // stays.
  data.ResourceServerBaseUrl = options.resources + (options.resources.ends_with('/') ? "" : "/");
  data.IpOverride = options.host;
  data.PortOverride = options.port;
  data.PlayerName = options.name;
  data.PlayerIsAI = options.autoPlay;
}

TransportProtocol ProtocolOf(Transport transport) {
  // `Mixed` is what remains after the two tests and maps to `Network`.
  if (transport == Transport::Udp) return TransportProtocol::Gudp;
  return transport == Transport::Tcp ? TransportProtocol::Tcp : TransportProtocol::Network;
}

/// From here the scene's `AppStartup` takes over: the update, the framework, and then scripts/main.lua.
void Boot(Transport transport) {
  const auto scene = Host::Assets::Current().ReadScene(kBootScene);
  // The boot scene must have an object "Network" with a `ClientManager`, as neither lookup is
  // checked. The protocol is set before the scene becomes the current one.
  scene->Find("Network")->Get<Net::Component::ClientManager>()->protocol = ProtocolOf(transport);
  Host::Scene::Current().Replace(scene);
}

int Play(const Options& options) {
  // The types are registered before the engine exists and before `Boot` reads the scene.
  RegisterGameTypes();
  Reflect::Register<Program>("Arena");
  Configure(options);

  // Declared before the engine and so destroyed after it, which lets the log handler hear the
  // engine's first and last messages.
  Program program(options.headless, options.verbose);
  Host::Engine engine(
      {.dataFolder = options.data, .builtInFolder = DataOfTheBuild() / "builtin", .scenes = {kBootScene}});
  // An update goes on while the user looks at another window.
  Host::Application::Current().runInBackground = true;
  // Declared after the engine, so it is destroyed first, while its destructor can still reach the
  // current engine. It stays empty without a window.
  std::optional<FrontEnd> frontEnd;
  if (!options.headless) frontEnd.emplace(options.frontEnd);
  program.Follow(engine);
  Boot(kTransports.at(options.transport));
  engine.Run();
  return program.ExitCode();
}

}  // namespace
}  // namespace Arena

int main(int argc, char** argv) try {
  Audio::Speakers::SearchQuietly();
  CLI::App app("Plays one match of Vortella.");
  Arena::Options options;
  Arena::Declare(app, options);
  // The macro returns from `main` by itself after `--help` or a wrong argument, with the exit code
  // that CLI11 chooses.
  CLI11_PARSE(app, argc, argv);
  return Arena::Play(options);
} catch (const Desktop::NoWindowError& error) {
  // Caught apart from other errors to add the hint about `--headless`.
  Arena::PrintLine(stderr, std::string("vortella: ") + error.what() + " Use --headless to run without a window.");
  return EXIT_FAILURE;
} catch (const std::exception& error) {
  Arena::PrintLine(stderr, std::string("vortella: ") + error.what());
  return EXIT_FAILURE;
}

/*
 * Parses the command line into Options, then runs the game server and the resource server side by
 * side until SIGINT or SIGTERM. The main thread only sets things up and waits; leaving Serve
 * destroys both servers, the resource server first. Exceptions thrown on the way reach main, which
 * prints them and returns a failure code.
 */
#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "arena/Folders.h"
#include "arena/Terminal.h"
#include "arena/resources/ResourceServer.h"
#include "arena/server/GameServer.h"

namespace Arena {
namespace {

struct Options {
  Rules rules;
  std::string transport = "udp";
  std::string bind = "127.0.0.1";
  std::uint16_t port = 6666;
  std::optional<std::uint16_t> resourcePort;
  std::string resourceTree = DataOfTheBuild() / "served";
  bool verbose = false;
};

void Declare(CLI::App& app, Options& options) {
  // Options added later inherit this, so it has to stand first for the help to show their
  // defaults.
  app.option_defaults()->always_capture_default();
  app.add_option("--port", options.port, "The game's port; 0 picks a free one");
  app.add_option("--players", options.rules.players, "Clients in a room");
  app.add_option("--computers", options.rules.computers, "Computer players in a room");
  app.add_option("--frames", options.rules.frames, "The length of a match, in frames of 33 ms");
  app.add_option("--line-up", options.rules.lineUpFrames, "For how many frames the players are shown before a match")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--transport", options.transport, "The clients must use the same")->check(CLI::IsMember(kTransports));
  app.add_option("--bind", options.bind, "The address to listen on; 0.0.0.0 lets other machines in");
  app.add_option("--resource-port", options.resourcePort,
                 "For HTTP; by default the next after the game's, or a free one");
  app.add_option("--resource-tree", options.resourceTree, "The folder to serve");
  app.add_flag("--verbose", options.verbose, "Write the framework's log to the standard error stream");
}

/// Threads inherit this, so it comes before any is started.
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // A blocked signal stays pending instead of ending the process, which lets sigwait pick it up in
  // Serve.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

/// Every player may need a socket and a spill file, which is more than a process is usually given.
void RaiseDescriptorLimit() {
  rlimit limit{};
  // Failure here is no reason to stop: the server then runs with the limit it was given.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

void Serve(const Options& options) {
  const auto address = Os::IpAddress::Parse(options.bind);
  if (!address) throw ArgumentError("--bind takes an IPv4 address, not " + options.bind);
  const sigset_t stopSignals = BlockStopSignals();
  RaiseDescriptorLimit();

  const auto server = MakeServer(kTransports.at(options.transport), options.rules, std::bind_front(PrintLine, stdout));
  server->BindAddress = *address;
  server->Name = fmt::format("arena-{}", getpid());
  if (options.verbose) server->Log = [](const std::string& line) { PrintLine(stderr, line); };
  server->Start(options.port);

  // By default this gives 6667. After port 65535 the sum 65536 wraps to 0, which stands for a free
  // port, as it does when the game's port is 0.
  const auto nextPort = static_cast<std::uint16_t>(options.port == 0 ? 0 : options.port + 1);
  const ResourceServer resources(options.resourceTree, {*address, options.resourcePort.value_or(nextPort)},
                                 server->Port);
  PrintLine(stdout, "resources at " + resources.Url());
  // Port is read back from the server, because with --port 0 the number is known only after Start.
  PrintLine(stdout, fmt::format("listening on port {}", server->Port.load()));

  int received = 0;
  sigwait(&stopSignals, &received);
}

}  // namespace
}  // namespace Arena

int main(int argc, char** argv) try {
  CLI::App app("Runs Vortella matches and serves the game's resources, until it is interrupted.");
  Arena::Options options;
  Arena::Declare(app, options);
  // The macro returns from main on a parse error and on --help, so Serve runs only with parsed
  // options.
  CLI11_PARSE(app, argc, argv);
  Arena::Serve(options);
} catch (const std::exception& error) {
  Arena::PrintLine(stderr, std::string("vortella-server: ") + error.what());
  return EXIT_FAILURE;
}

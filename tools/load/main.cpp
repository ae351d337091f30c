#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <ctime>

#include "load/Crowd.h"

namespace Load {
namespace {

using namespace std::chrono_literals;

constexpr auto kFrameTime = 33ms;
/// Players in a room of the example's server, as scripts/load starts it.
constexpr int kRoom = 6;

/// For the logins, and again for the last lists.
constexpr auto kPatience = 60s;

struct Options {
  std::uint16_t port = 0;
  int serverProcess = 0;
  int players = 0;
  int frames = 0;
  int threads = 2;
  std::string spillFolder;
};

/// How many cores another process has kept busy since this was made.
class CoreMeter {
 public:
  explicit CoreMeter(int process) {
    if (clock_getcpuclockid(process, &clock_) != 0) throw Error("The server's process is not there.");
    usedAtStart_ = Used();
  }

  [[nodiscard]] double Cores() const { return (Used() - usedAtStart_) / (Clock::Steady().Now() - start_); }

 private:
  [[nodiscard]] std::chrono::duration<double> Used() const {
    timespec time{};
    if (clock_gettime(clock_, &time) != 0) throw Error("The server has ended.");
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
  }

  clockid_t clock_{};
  TimePoint start_ = Clock::Steady().Now();
  std::chrono::duration<double> usedAtStart_{};
};

void WaitFor(const std::atomic<int>& count, int wanted, Duration limit) {
  const TimePoint deadline = Clock::Steady().Now() + limit;
  while (count < wanted && Clock::Steady().Now() < deadline) Os::Sleep(10ms);
}

/// The server's time is measured while every room is playing.
void Run(const Options& options) {
  Tally tally;
  std::deque<Crowd> crowds;
  for (int i = 0; i < options.threads; ++i) {
    crowds.emplace_back(fmt::format("crowd{}", i), (options.players + i) / options.threads,
                        Os::EndPoint{Os::IpAddress::Loopback(), options.port}, options.spillFolder, tally);
  }
  WaitFor(tally.playing, options.players, kPatience);
  const CoreMeter meter(options.serverProcess);
  WaitFor(tally.settled, 1, options.frames * kFrameTime + kPatience);
  const double cores = meter.Cores();
  WaitFor(tally.settled, options.players, kPatience);
  // The verdict follows the last settlement, which may still be on its way.
  WaitFor(tally.toldTheEnd, options.players, kPatience);
  crowds.clear();

  const std::int64_t lists = std::int64_t{options.players} * (options.frames + 1);
  fmt::print("{} {:.2f} {:.2f} {}\n", lists - tally.listsInOrder, cores,
             static_cast<double>(tally.inputsRelayed) / static_cast<double>(lists), tally.toldTheyAgree / kRoom);
}

}  // namespace
}  // namespace Load

int main(int argc, char** argv) try {
  Load::Options options;
  CLI::App app(
      "Plays one match in every seat of a vortella-server on this machine, for scripts/load. Prints the lists that "
      "were "
      "missed or out of order, the cores that the server used, the inputs in an average list, and the rooms whose "
      "players were told that their settlements agree.");
  app.add_option("--port", options.port, "The server's")->required();
  app.add_option("--pid", options.serverProcess, "The server's")->required();
  app.add_option("--frames", options.frames, "As the server was given")->required();
  app.add_option("--players", options.players, "Enough to fill every room")->required()->check(CLI::PositiveNumber);
  app.add_option("--threads", options.threads, "That pump the players")->check(CLI::PositiveNumber);
  app.add_option("--data", options.spillFolder, "A folder for spill files")->required();
  CLI11_PARSE(app, argc, argv);
  Load::Run(options);
} catch (const std::exception& error) {
  fmt::print(stderr, "vortella-load: {}\n", error.what());
  return EXIT_FAILURE;
}

/*
 * Times two pieces of work in alternating rounds and prints the best time of each with their
 * ratio. Both `Compare` overloads turn the peer into a function that returns seconds, and `Report`
 * calls it after each of our own rounds. A body is measured by registering it alone with Google
 * Benchmark and reading the result from a `Stopwatch`. A run that was skipped with an error
 * becomes an exception, which `Report` prints and turns into exit code 1.
 */
#include "harness/Compare.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/Errors.h"

namespace Bench {
namespace {

constexpr int kRounds = 9;
constexpr double kRoundSeconds = 0.1;

/// Keeps the time of a run and prints nothing.
class Stopwatch final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    const Run& run = runs.front();
    if (run.error_occurred) throw Error(run.error_message);
    // The accumulated time covers all turns of the run: 0.1 s over 50 turns gives 0.002 s.
    secondsPerTurn_ = run.real_accumulated_time / static_cast<double>(run.iterations);
  }

  [[nodiscard]] double SecondsPerTurn() const { return secondsPerTurn_; }

 private:
  double secondsPerTurn_ = 0;
};

double SecondsPerTurn(const Body& body) {
  // The registry is global, so without this the bodies of earlier rounds would run again.
  benchmark::ClearRegisteredBenchmarks();
  benchmark::RegisterBenchmark("round", body)->UseRealTime()->MinTime(kRoundSeconds);
  Stopwatch stopwatch;
  benchmark::RunSpecifiedBenchmarks(&stopwatch, "round");
  return stopwatch.SecondsPerTurn();
}

std::string TimeText(double seconds) {
  // 0.0025 is below 1 as seconds, becomes 2.5 and prints as "2.50ms". What is still below 1 as
  // microseconds ends up as nanoseconds.
  for (const char* unit : {"s", "ms", "us"}) {
    if (seconds >= 1) return fmt::format("{:.2f}{}", seconds, unit);
    seconds *= 1000;
  }
  return fmt::format("{:.2f}ns", seconds);
}

int Report(std::string_view name, const Body& ours, const std::function<double()>& peerSeconds) try {
  double ourBest = std::numeric_limits<double>::infinity();
  double peerBest = ourBest;
  for (int round = 0; round < kRounds; ++round) {
    ourBest = std::min(ourBest, SecondsPerTurn(ours));
    peerBest = std::min(peerBest, peerSeconds());
  }
  fmt::print("{} ours={} peer={} ratio={:.4f}\n", name, TimeText(ourBest), TimeText(peerBest), ourBest / peerBest);
  return 0;
} catch (const std::exception& error) {
  fmt::print(stderr, "{} failed: {}\n", name, error.what());
  return 1;
}

}  // namespace

int Compare(std::string_view name, const Body& ours, const Body& peer) {
  return Report(name, ours, [&] { return SecondsPerTurn(peer); });
}

int Compare(std::string_view name, const Body& ours, Duration peer) {
  return Report(name, ours, [&] { return std::chrono::duration<double>(peer).count(); });
}

}  // namespace Bench

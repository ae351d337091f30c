#include "flood/Stage.h"

#include <fmt/core.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Flood {
namespace {

using namespace std::chrono_literals;

/// How long the server may take to answer pings again once a stage is over.
constexpr auto kPingPatience = 120s;

double Ms(Duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

}  // namespace

Footprint Footprint::Of(int process, const std::string& spillFolder) {
  Footprint footprint;
  std::ifstream status(fmt::format("/proc/{}/status", process));
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) footprint.rssMib = std::stod(line.substr(6)) / 1024;
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(spillFolder, error)) {
    if (entry.is_regular_file(error)) footprint.spillMib += static_cast<double>(entry.file_size(error)) / (1 << 20);
  }
  return footprint;
}

void Footprint::KeepLarger(const Footprint& other) {
  rssMib = std::max(rssMib, other.rssMib);
  spillMib = std::max(spillMib, other.spillMib);
}

std::filesystem::path Target::FolderFor(const std::string& name) const {
  std::filesystem::path folder = scratchFolder / name;
  std::filesystem::create_directories(folder);
  return folder;
}

Players::Players(const Os::EndPoint& server, const std::filesystem::path& spillFolder)
    : server_(server), spillFolder_(spillFolder), players_(2) {
  for (std::size_t i = 0; i < players_.size(); ++i) LogIn(i, Clock::Steady().Now());
  thread_.emplace("pingers", [this] { Pump(); });
}

void Players::LogIn(std::size_t index, TimePoint now) {
  Player& player = players_[index];
  if (player.bot) {
    player.bot->Quit();  // In case the server still knows it after all.
    poller_.Forget(player.bot->GetSocket());
    std::ranges::move(player.bot->roundTrips, std::back_inserter(formerTrips_));
    ++loggedInAgain;
  }
  player.bot = std::make_unique<Load::Bot>(server_, spillFolder_ / fmt::format("pinger-{}.tmp", sockets_++), tally);
  player.answered = 0;
  player.lastAnswer = now;
  poller_.Watch(player.bot->GetSocket(), index);
  player.bot->LogIn(fmt::format("pinger-{}", index));
}

std::vector<double> Players::Between(TimePoint from, TimePoint to) {
  const std::lock_guard lock(mutex_);
  std::vector<double> all;
  const auto take = [&](const Load::Bot::RoundTrip& trip) {
    if (trip.sent >= from && trip.sent < to) all.push_back(trip.ms);
  };
  std::ranges::for_each(formerTrips_, take);
  for (const Player& player : players_) std::ranges::for_each(player.bot->roundTrips, take);
  return all;
}

void Players::Pump() {
  Bytes buffer(Os::Socket::kMaxDatagramBytes);
  TimePoint nextPing = Clock::Steady().Now();
  while (!Os::StopRequested()) {
    const auto ready = poller_.Wait(10ms);
    const TimePoint now = Clock::Steady().Now();
    const std::lock_guard lock(mutex_);
    for (const Os::Poller::Ready& socket : ready) players_[socket.key].bot->Receive(buffer, now);
    const bool pings = now >= nextPing;
    if (pings) nextPing = now + kPingPeriod;
    for (std::size_t i = 0; i < players_.size(); ++i) {
      Player& player = players_[i];
      if (player.bot->roundTrips.size() > player.answered) {
        player.answered = player.bot->roundTrips.size();
        player.lastAnswer = now;
      } else if (now - player.lastAnswer > kLossTime) {
        LogIn(i, now);
      }
      if (pings) player.bot->Ping(now);
      player.bot->Send(now);
    }
  }
  for (const Player& player : players_) player.bot->Quit();
}

Summary Summary::Of(std::vector<double> roundTrips, Duration length) {
  // Each of the two players pings once a period.
  const auto sent = static_cast<std::size_t>(2 * (length / Players::kPingPeriod));
  Summary summary{.answered = fmt::format("{}/{}", roundTrips.size(), sent)};
  if (roundTrips.empty()) return summary;
  std::ranges::sort(roundTrips);
  summary.maxMs = fmt::format("{:.1f}", roundTrips.back());
  if (roundTrips.size() > sent / 2) summary.medianMs = fmt::format("{:.1f}", roundTrips[sent / 2]);
  if (roundTrips.size() > sent * 9 / 10) summary.p90Ms = fmt::format("{:.1f}", roundTrips[sent * 9 / 10]);
  return summary;
}

void Figures::Add(std::string_view name, std::string_view value) {
  if (!line_.empty()) line_ += ' ';
  line_ += fmt::format("{}={}", name, value);
}

Stage::Stage(Players& players, const Target& target)
    : footprint(target.Measure()), players_(players), target_(target), start_(Clock::Steady().Now()) {}

bool Stage::Watch(Duration duration) {
  const TimePoint end = Clock::Steady().Now() + duration;
  while (Clock::Steady().Now() < end) {
    Sample();
    if (!Os::Sleep(std::min<Duration>(100ms, end - Clock::Steady().Now()))) return false;
  }
  return true;
}

void Stage::Tick() {
  const TimePoint now = Clock::Steady().Now();
  if (now < nextSample_) return;
  Sample();
  nextSample_ = now + 100ms;
}

Summary Stage::End() {
  Sample();
  const TimePoint end = Clock::Steady().Now();
  // The answers to its last pings may still be queued, and the next stage should find the server caught up.
  const TimePoint patience = end + kPingPatience;
  std::vector<double> after;
  while ((after = players_.Between(end, TimePoint::max())).empty() && Clock::Steady().Now() < patience) {
    Os::Sleep(10ms);
  }
  Summary summary = Summary::Of(players_.Between(start_, end), end - start_);
  if (!after.empty()) summary.recoveryMs = fmt::format("{:.0f}", Ms(Clock::Steady().Now() - end));
  return summary;
}

void Stage::End(std::string_view name, Figures& figures) {
  const Summary summary = End();
  figures.Add(fmt::format("{}_ping_median_ms", name), summary.medianMs);
  figures.Add(fmt::format("{}_ping_p90_ms", name), summary.p90Ms);
  figures.Add(fmt::format("{}_ping_max_ms", name), summary.maxMs);
  figures.Add(fmt::format("{}_pings_answered", name), summary.answered);
  figures.Add(fmt::format("{}_recovery_ms", name), summary.recoveryMs);
  figures.Add(fmt::format("{}_server_mib", name), fmt::format("{:.0f}", footprint.rssMib));
}

}  // namespace Flood

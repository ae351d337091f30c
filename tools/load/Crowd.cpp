#include "load/Crowd.h"

#include <fmt/core.h>

namespace Load {
namespace {

constexpr auto kSweepPeriod = std::chrono::milliseconds(20);
constexpr int kLoginsPerSweep = 20;

}  // namespace

Crowd::Crowd(std::string name, int size, const Os::EndPoint& server, const std::filesystem::path& spillFolder,
             Tally& tally)
    : name_(std::move(name)) {
  while (std::ssize(bots_) < size) {
    const std::size_t index = bots_.size();
    bots_.emplace_back(server, spillFolder / fmt::format("{}-{}.tmp", name_, index), tally);
    poller_.Watch(bots_.back().GetSocket(), index);
  }
  thread_.emplace(name_, [this] { Pump(); });
}

void Crowd::Pump() {
  Bytes buffer(Os::Socket::kMaxDatagramBytes);
  TimePoint nextSweep = TimePoint::min();
  while (!Os::StopRequested()) {
    const auto ready = poller_.Wait(kSweepPeriod);
    const TimePoint now = Clock::Steady().Now();
    for (const Os::Poller::Ready& socket : ready) {
      Bot& bot = bots_[static_cast<std::size_t>(socket.key)];
      bot.Receive(buffer, now);
      bot.Send(now);
    }
    if (now < nextSweep) continue;
    Sweep(now);
    nextSweep = now + kSweepPeriod;
  }
  for (Bot& bot : bots_) bot.Quit();
}

void Crowd::Sweep(TimePoint now) {
  for (int count = 0; count < kLoginsPerSweep && loggedIn_ < bots_.size(); ++count, ++loggedIn_) {
    bots_[loggedIn_].LogIn(fmt::format("{}-{}", name_, loggedIn_));
  }
  for (Bot& bot : bots_) bot.Send(now);
}

}  // namespace Load

#include <fmt/core.h>

#include <algorithm>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "net/client/ClientRig.h"
#include "net/server/NetScene.h"
#include "net/server/ServerBase.h"
#include "support/UdpProxy.h"

// Real clients and a real server on 127.0.0.1, the receivers behind a proxy that loses a share of the datagrams each
// way. Each test prints what it measured; the deadlines only bound a failure. Run with `--gtest_repeat=N` for N seeds.
namespace Net::Client {
namespace {

using Server::NetPlayer;
using UdpHost = Server::ServerBase<NetPlayer, Server::NetScene<NetPlayer>>;
using Steady = std::chrono::steady_clock;

/// A new seed for each repetition of a test.
std::uint32_t NextSeed() {
  static std::atomic<std::uint32_t> seed = 0;
  return ++seed;
}

Testing::Link Losing(int percent) { return {.name = "Losing", .lossPercent = percent}; }

double MsBetween(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

/// When each numbered relay went, and when it came to each receiver.
class Arrivals {
 public:
  explicit Arrivals(int receivers) : arrived_(receivers) {}

  void Sent(int id) {
    const std::lock_guard lock(mutex_);
    sent_[id] = Steady::now();
  }
  void Arrived(int receiver, int id) {
    const auto now = Steady::now();
    const std::lock_guard lock(mutex_);
    arrived_.at(receiver).emplace_back(id, now);
  }
  [[nodiscard]] std::size_t Count() const {
    const std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& arrivals : arrived_) count += arrivals.size();
    return count;
  }

  /// The largest delay of a relay and the longest gap between two arrivals at a receiver, in milliseconds.
  [[nodiscard]] std::pair<double, double> Worst() const {
    const std::lock_guard lock(mutex_);
    double delay = 0;
    double gap = 0;
    for (const auto& arrivals : arrived_) {
      for (std::size_t i = 0; i < arrivals.size(); ++i) {
        delay = std::max(delay, MsBetween(sent_.at(arrivals[i].first), arrivals[i].second));
        if (i > 0) gap = std::max(gap, MsBetween(arrivals[i - 1].second, arrivals[i].second));
      }
    }
    return {delay, gap};
  }

 private:
  mutable std::mutex mutex_;
  std::map<int, Steady::time_point> sent_;
  std::vector<std::vector<std::pair<int, Steady::time_point>>> arrived_;
};

class LossyLink : public ClientRig {
 protected:
  LossyLink() : port(StartOnLoopback(server)) {}

  /// A client without a main thread, logged in directly or through a proxy of its own.
  UdpClient& Join(const Testing::Link& link = Testing::kPerfect) {
    auto& proxy = proxies.emplace_back(port, link, seed + static_cast<std::uint32_t>(proxies.size()));
    UdpClient& client = clients.emplace_back(/*useMainThread=*/false);
    EXPECT_TRUE(Connect(client, link.lossPercent == 0 ? port : proxy.Port()));
    client.SendRT(Bytes());
    EXPECT_TRUE(Until(client, [&] { return client.UID != 0; }));
    // Until then the server holds what goes to it within a share of what came from it, which is not at stake here.
    EXPECT_TRUE(Testing::WaitUntil([&] {
      const auto player = server[client.UID.load()];
      return player && player->HasAnswered();
    }));
    return client;
  }

  /// Ten players each relay a 1,000-byte scene record 30 times a second for 15 s to their scene, where `spectators`
  /// that send nothing of their own sit behind a link that loses `lossPercent` of the datagrams each way.
  void ExpectEveryRelayOfTheSceneAtEachSpectator(int lossPercent, int spectators) {
    Arrivals arrivals(spectators);
    for (int s = 0; s < spectators; ++s) {
      Join(Losing(lossPercent)).AddRpcBufferEvent = [&arrivals, s](const RPCModel& model) {
        if (model.func == "Take") arrivals.Arrived(s, model.pars.at(0).As<int>());
      };
    }
    std::vector<UdpClient*> players;
    for (int p = 0; p < 10; ++p) {
      players.push_back(&Join());
      players.back()->AddRpcBufferEvent = [](const RPCModel&) {};
    }
    const std::string filler(960, 'x');
    constexpr int kTurns = 15 * 30;
    const auto start = Steady::now();
    for (int turn = 0; turn < kTurns; ++turn) {
      std::this_thread::sleep_until(start + turn * std::chrono::microseconds(33'333));
      for (int p = 0; p < 10; ++p) {
        const int id = turn * 10 + p;
        arrivals.Sent(id);
        players[p]->SendRT(NetCmd::SceneRT, "Take", id, filler);
      }
    }
    const std::size_t expected = static_cast<std::size_t>(kTurns) * 10 * spectators;
    EXPECT_TRUE(Testing::WaitUntil([&] { return context->RunPosted(), arrivals.Count() >= expected; }, 20s));
    const auto [delay, gap] = arrivals.Worst();
    std::printf("%d %% loss, seed %u: %zu of %zu relays, largest delay %.0f ms, longest gap %.0f ms\n", lossPercent,
                seed, arrivals.Count(), expected, delay, gap);
    EXPECT_EQ(arrivals.Count(), expected);
  }

  const std::uint32_t seed = NextSeed();
  UdpHost server;
  const std::uint16_t port;
  std::list<Testing::UdpProxy> proxies;
  std::list<Brisk<UdpClient>> clients;
};

TEST_F(LossyLink, ASpectatorGetsEveryRelayOfItsScene) { ExpectEveryRelayOfTheSceneAtEachSpectator(10, 1); }

TEST_F(LossyLink, TwoSpectatorsGetEveryRelayOfTheirSceneThroughALinkThatLosesAQuarter) {
  ExpectEveryRelayOfTheSceneAtEachSpectator(25, 2);
}

// The server sends 17 MiB in one call to a player that pings every 100 ms, or only as often as the client does.
TEST_F(LossyLink, ALongFrameComesWhole) {
  struct Case {
    int lossPercent;
    bool pingsOften;
  };
  const auto large = std::make_shared<Bytes>(17 << 20);
  for (std::size_t i = 0; i < large->size(); ++i) (*large)[i] = static_cast<std::uint8_t>((i * 2654435761U) >> 24);
  for (const auto [lossPercent, pingsOften] : {Case{2, true}, {5, true}, {10, true}, {25, true}, {10, false}}) {
    SCOPED_TRACE(fmt::format("{} % loss", lossPercent));
    UdpClient& receiver = Join(Losing(lossPercent));
    const auto arrived = std::make_shared<std::atomic<bool>>(false);
    receiver.OnRevdBufferHandle.Add([arrived, large](const RPCModel& model) {
      if (model.cmd == 40) *arrived = std::ranges::equal(model.Payload(), *large);
    });
    const auto player = server[receiver.UID.load()];
    ASSERT_TRUE(player);

    const auto start = Steady::now();
    server.SendRT(*player, std::uint8_t{40}, *large);
    auto nextPing = start;
    EXPECT_TRUE(Testing::WaitUntil(
        [&] {
          if (pingsOften && Steady::now() >= nextPing) {
            receiver.Ping();
            nextPing += 100ms;
          }
          context->RunPosted();
          return arrived->load();
        },
        60s));
    std::printf("%d %% loss, seed %u, %s: 17 MiB in %.2f s\n", lossPercent, seed,
                pingsOften ? "pinging every 100 ms" : "with its own pings", MsBetween(start, Steady::now()) / 1000);
    receiver.Close(/*await=*/false, 0);
  }
}

// One player sends 2,000 notices of 500 bytes at once; another behind a link that loses a quarter gets each.
TEST_F(LossyLink, EveryNoticeOfABurstArrives) {
  Arrivals arrivals(1);
  UdpClient& receiver = Join(Losing(25));
  receiver.AddRpcBufferEvent = [&](const RPCModel& model) {
    if (model.func == "Take") arrivals.Arrived(0, model.pars.at(0).As<int>());
  };
  UdpClient& sender = Join();
  const std::string filler(470, 'x');
  constexpr int kNotices = 2000;
  for (int id = 0; id < kNotices; ++id) {
    arrivals.Sent(id);
    sender.SendRT(NetCmd::NoticeRT, "Take", id, filler);
  }
  EXPECT_TRUE(Testing::WaitUntil([&] { return context->RunPosted(), arrivals.Count() >= kNotices; }, 30s));
  const auto [delay, gap] = arrivals.Worst();
  std::printf("25 %% loss, seed %u: %zu of %d notices, the last after %.2f s\n", seed, arrivals.Count(), kNotices,
              delay / 1000);
  EXPECT_EQ(arrivals.Count(), static_cast<std::size_t>(kNotices));
}

// A player relays to its scene 30 times a second while the link of a spectator drops everything for 3 s.
TEST_F(LossyLink, WhatALossBurstHeldUpComesSoonAfterIt) {
  Testing::UdpProxy& cable = proxies.emplace_back(port, Testing::kPerfect, seed);
  UdpClient& spectator = clients.emplace_back(/*useMainThread=*/false);
  ASSERT_TRUE(Connect(spectator, cable.Port()));
  spectator.SendRT(Bytes());
  ASSERT_TRUE(Until(spectator, [&] { return spectator.UID != 0; }));
  Arrivals arrivals(1);
  spectator.AddRpcBufferEvent = [&](const RPCModel& model) {
    if (model.func == "Take") arrivals.Arrived(0, model.pars.at(0).As<int>());
  };
  UdpClient& player = Join();
  player.AddRpcBufferEvent = [](const RPCModel&) {};
  const std::string filler(200, 'x');
  constexpr int kTurns = 6 * 30;
  const auto start = Steady::now();
  Steady::time_point burstEnd;
  for (int turn = 0; turn < kTurns; ++turn) {
    std::this_thread::sleep_until(start + turn * std::chrono::microseconds(33'333));
    if (turn == 30) cable.SetLink({.name = "Pulled", .lossPercent = 100});
    if (turn == 120) {
      cable.SetLink(Testing::kPerfect);
      burstEnd = Steady::now();
    }
    arrivals.Sent(turn);
    player.SendRT(NetCmd::SceneRT, "Take", turn, filler);
  }
  EXPECT_TRUE(Testing::WaitUntil([&] { return context->RunPosted(), arrivals.Count() >= kTurns; }, 20s));
  const auto [delay, gap] = arrivals.Worst();
  std::printf("seed %u: %zu of %d relays, the last that the burst held up came %.0f ms after it\n", seed,
              arrivals.Count(), kTurns, delay - MsBetween(start + std::chrono::microseconds(33'333 * 30), burstEnd));
  EXPECT_EQ(arrivals.Count(), static_cast<std::size_t>(kTurns));
}

}  // namespace
}  // namespace Net::Client

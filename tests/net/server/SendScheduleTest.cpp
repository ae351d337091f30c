#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "net/server/NetPlayer.h"
#include "net/server/SendSchedule.h"

namespace Net::Server {
namespace {

using namespace std::chrono_literals;

std::vector<std::shared_ptr<NetPlayer>> MakePlayers(int count) {
  std::vector<std::shared_ptr<NetPlayer>> players;
  for (int i = 0; i < count; ++i) players.push_back(std::make_shared<NetPlayer>());
  return players;
}

TEST(SendSchedule, GivesPlayersAddedFromManyThreadsOncePerPassAndAllOfThem) {
  SendSchedule schedule;
  const auto players = MakePlayers(64);
  std::vector<std::jthread> adders;
  for (int thread = 0; thread < 8; ++thread) {
    adders.emplace_back([&] {
      for (int round = 0; round < 300; ++round) {
        for (const auto& player : players) schedule.Add(*player);
      }
    });
  }
  // A timed visit of a player of its own bounds every wait, so that a lost player fails the test rather than hangs it.
  const auto guard = std::make_shared<NetPlayer>();
  std::set<NetPlayer*> seen;
  SendSchedule::Players pass;
  const auto takePass = [&] {
    schedule.AddAt(Clock::Steady().Now() + 2s, *guard);
    schedule.NextPass(Clock::Steady(), pass);
    std::set<NetPlayer*> inPass;
    for (const auto& player : pass) inPass.insert(player.get());
    EXPECT_EQ(inPass.size(), pass.size()) << "a player came twice in one pass";
    inPass.erase(guard.get());
    std::erase(pass, guard);
    seen.insert(inPass.begin(), inPass.end());
  };
  for (int passes = 0; seen.size() < players.size() && passes < 1000; ++passes) takePass();
  adders.clear();
  EXPECT_EQ(seen.size(), players.size());

  // Once the adders are done, one more pass empties the list, and a player added after it wakes the next at once.
  schedule.Add(*players.front());
  takePass();
  schedule.Add(*players.back());
  const TimePoint start = Clock::Steady().Now();
  takePass();
  EXPECT_LT(Clock::Steady().Now() - start, 1s);
  ASSERT_EQ(pass.size(), 1U);
  EXPECT_EQ(pass.front(), players.back());
}

TEST(SendSchedule, HoldsAListedPlayerUntilItsPassOrTheClear) {
  SendSchedule schedule;
  auto player = std::make_shared<NetPlayer>();
  const std::weak_ptr<NetPlayer> watched = player;
  schedule.Add(*player);
  player.reset();
  EXPECT_FALSE(watched.expired());
  schedule.Clear();
  EXPECT_TRUE(watched.expired());
}

TEST(SendSchedule, VisitsAPlayerWhenItsTimeComes) {
  SendSchedule schedule;
  const auto players = MakePlayers(1);
  const TimePoint due = Clock::Steady().Now() + 20ms;
  schedule.AddAt(due, *players.front());
  SendSchedule::Players pass;
  schedule.NextPass(Clock::Steady(), pass);
  EXPECT_GE(Clock::Steady().Now(), due);
  ASSERT_EQ(pass.size(), 1U);
  EXPECT_EQ(pass.front(), players.front());
}

}  // namespace
}  // namespace Net::Server

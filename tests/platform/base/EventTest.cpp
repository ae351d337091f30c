#include <gtest/gtest.h>

#include <string>

#include "platform/base/Event.h"

namespace {

void AppendF(std::string& trace) { trace += 'f'; }

TEST(Event, RemovesTheLatestAdditionOfAHandler) {
  Event<std::string&> event;
  const auto a = event.Add([](std::string& trace) { trace += 'a'; });
  event.Add(AppendF);
  event.Add([](std::string& trace) { trace += 'b'; });
  event.Add(a);

  event.Remove(a);
  event.Remove(AppendF);

  std::string trace;
  event(trace);
  EXPECT_EQ(trace, "ab");
}

TEST(Event, AChangeMadeByAHandlerCountsFromTheNextRaise) {
  Event<> event;
  int calls = 0;
  event.Add([&] { event.Clear(); });
  event.Add([&] { ++calls; });

  event();
  event();

  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event);
}

}  // namespace

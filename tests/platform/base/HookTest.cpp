#include <gtest/gtest.h>

#include "platform/base/Event.h"
#include "platform/base/Hook.h"

namespace {

TEST(Hook, MayReplaceItselfAndKeepsWhatIsSetAgainstADefault) {
  Hook<int()> hook;
  EXPECT_THROW(hook(), NullReferenceError);
  hook = [&, answer = std::make_shared<int>(1)] {
    hook = [] { return 2; };
    return *answer;
  };
  hook.SetIfUnset([] { return 3; });
  EXPECT_EQ(hook(), 1);
  EXPECT_EQ(hook(), 2);
}

TEST(Hook, CallbacksOfAnOwnerThatHasGoneAreNotCalledAndCanBeSwept) {
  bool alive = true;
  const auto calls = std::make_shared<int>(0);
  Hook<void()> hook;
  Event<> event;
  hook.SetWhile([&] { return alive; }, [calls] { ++*calls; });
  event.Add(Handler<>::While([&] { return alive; }, [calls] { ++*calls; }));
  for (const bool lives : {true, false}) {
    alive = lives;
    hook();
    event();
    hook.RemoveGone();
    event.RemoveGone();
  }
  EXPECT_EQ(*calls, 2);
  EXPECT_EQ(calls.use_count(), 1);
}

}  // namespace

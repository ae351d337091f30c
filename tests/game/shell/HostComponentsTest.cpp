/*
 * Checks shell components that live on scene objects: the per-frame callbacks and asynchronous
 * calls of `MainProjectCall`, how a `TSingleBehaviour` finds or makes its object, and how
 * `Resolution` picks a screen size. Each case gets a fresh engine, so no instance or screen size
 * carries over.
 */
#include <gmock/gmock.h>

#include "game/shell/AudioManager.h"
#include "game/shell/MainProjectCall.h"
#include "game/shell/Resolution.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Waits.h"
#include "support/TestEngine.h"

namespace {

TEST(MainProjectCall, RunsItsCallbacksEveryFrameThroughSceneLoadsAndErrors) {
  Testing::TestEngine host;
  MainProjectCall& placed = Host::SceneObject::Create("Placed").Add<MainProjectCall>();
  ASSERT_EQ(MainProjectCall::Instance().Get(), &placed);
  std::string trace;
  // Kept in a variable because `RemoveUpdateEvent` needs the same handler again to find it.
  const Handler<> twice = [&] { trace += 'a'; };
  placed.RegisterUpdateEvent(twice);
  placed.RegisterUpdateEvent(twice);
  placed.RegisterUpdateEvent([] { throw Error("oops"); });
  placed.RegisterUpdateEvent([&] { trace += 'b'; });

  Host::Scene::Current().Replace(Host::SceneObject::CreateTemplate("Next"));
  host.Step();
  // Removes one of the two registrations, so the handler still runs once per frame.
  placed.RemoveUpdateEvent(twice);
  host.Step();

  // The first frame adds "aa", the second "a". The callback that throws ends the round for that
  // frame, so `b` is never reached, but it is called again in the next frame: hence two errors.
  EXPECT_EQ(trace, "aaa");
  EXPECT_EQ(host.log.TakeErrors().size(), 2U);
}

TEST(MainProjectCall, AnAsynchronousCallEndsWithItsTask) {
  Testing::TestEngine host;
  const auto waiting = MainProjectCall::Instance()->StartCallAsync([] { return Host::DelayFrames(2); });
  EXPECT_FALSE(waiting.IsDone());
  host.Step(2);
  EXPECT_TRUE(waiting.IsDone());

  // A missing function and a function that returns an empty task end in the same error.
  EXPECT_THROW(MainProjectCall::Instance()->StartCallAsync(nullptr).Result(), NullReferenceError);
  EXPECT_THROW(MainProjectCall::Instance()->StartCallAsync([] { return Host::Task<>(); }).Result(), NullReferenceError);
}

TEST(TSingleBehaviour, JoinsTheScenesObjectOfItsNameOrMakesOneThatOutlivesScenes) {
  Testing::TestEngine host;
  const auto nextScene = [&] {
    Host::Scene::Current().Replace(Host::SceneObject::CreateTemplate("Next"));
    host.Step();
  };
  Host::SceneObject& placed = Host::SceneObject::Create("TSingleBehaviour");
  const Host::Ref<AudioManager> joined = AudioManager::Instance();
  // A component that joins an object placed in the scene shares its fate and goes with the scene,
  // unlike the one made further down.
  EXPECT_EQ(&joined->Owner(), &placed);
  EXPECT_EQ(AudioManager::Instance(), joined);

  nextScene();
  EXPECT_FALSE(joined);
  const Host::Ref<AudioManager> made = AudioManager::Instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Owner().name, "TSingleBehaviour");
  nextScene();
  EXPECT_EQ(AudioManager::Instance(), made);
}

TEST(Resolution, FitsTheGamesAspectIntoTheDisplay) {
  // The aspect is 3641 to 884. For 2400 by 1080, 2400 * 884 / 3641 is 582.7, cut to 582, and 582 *
  // 3641 / 884 gives 2397. At 4000 by 900 the height is the limit: 900 * 3641 / 884 is 3706.9, cut
  // to 3706.
  const std::pair<Host::PixelSize, Host::PixelSize> cases[] = {
      {{2400, 1080}, {2397, 582}}, {{1920, 1080}, {1919, 466}}, {{4000, 900}, {3706, 900}}, {{3641, 884}, {3641, 884}}};
  for (const auto& [display, expected] : cases) {
    Testing::TestEngine host;
    Host::Screen& screen = Host::Screen::Current();
    screen.size = screen.displaySize = display;
    // No frame is stepped, so the size has to be set while the component is being added.
    Host::SceneObject::Create("Boot").Add<Resolution>();
    EXPECT_EQ(screen.size, expected) << display.width;
    EXPECT_TRUE(screen.fullScreen);
  }
}

}  // namespace

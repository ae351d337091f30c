/*
 * Checks when the engine calls components and when changes to the scene take effect. Most tests
 * attach probes that append every call to one shared trace, step the engine and compare the trace
 * with the expected order. Probes can also run an action inside a call, such as destroying an
 * object or throwing, to disturb a frame halfway. The remaining tests cover poses, fixed steps,
 * work from other threads, input and stored settings.
 */
#include <gmock/gmock.h>

#include <map>
#include <thread>

#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/os/MainThreadContext.h"
#include "support/TestEngine.h"

namespace Host {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// Global because probes still write to it while the engine is torn down, after the objects of a
// test are gone.
std::string trace;

// Empties the trace as well, so each check sees only what happened since the last one.
std::string TakeTrace() { return std::exchange(trace, {}); }

struct Probe : Component {
  void Note(const std::string& what) {
    trace += Owner().name + '.' + what + ' ';
    // The entry is written before the action runs, so a call that throws still shows in the trace.
    if (const auto action = actions.find(what); action != actions.end()) action->second();
  }
  void OnWake() override { Note("wake"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnQuit() override { Note("quit"); }

  std::map<std::string, std::function<void()>> actions;
};

// In a running scene the probe wakes and is enabled before this returns; under a template's object
// it stays silent until the tree is adopted.
Probe& Probed(std::string name, SceneObject* parent = nullptr) {
  return SceneObject::Create(std::move(name), parent).Add<Probe>();
}

struct SceneTest : testing::Test, Testing::TestEngine {
  // The engine of an earlier test wrote its quit and destroy entries after that test's last check.
  SceneTest() { trace.clear(); }
};

TEST(LifeCycle, RunsInItsOrderFromWakingToQuitting) {
  trace.clear();
  {
    Testing::TestEngine test;
    const auto tree = SceneObject::CreateTemplate("a");
    tree->Add<Probe>();
    Probed("b", tree.get());
    EXPECT_EQ(TakeTrace(), "");
    Scene::Current().Adopt(tree);
    // The whole tree wakes before any of it is enabled, so a component can rely on its neighbours
    // having woken.
    EXPECT_EQ(TakeTrace(), "a.wake b.wake a.enable b.enable ");
    test.engine.On(Phase::FixedStep).Add([] { trace += "fixed "; });
    test.engine.Context()->Post([] { trace += "posted "; });
    test.Step();
    // Posted work comes before everything else in a frame, and starting waits for the first frame
    // after enabling.
    EXPECT_EQ(TakeTrace(), "posted a.start b.start fixed a.frame b.frame a.late b.late ");
    tree->SetActive(false);
    test.Step();
    tree->SetActive(true);
    // Inactive objects get no frame calls, while the engine's own fixed step goes on.
    EXPECT_EQ(TakeTrace(), "a.disable b.disable fixed a.enable b.enable ");
  }
  // Everyone hears of quitting while all objects are still there; only then does the teardown go
  // object by object.
  EXPECT_EQ(TakeTrace(), "a.quit b.quit a.disable a.destroy b.disable b.destroy ");
}

TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrameAndAnErrorDoesNotEndIt) {
  const Ref<Probe> a = Probed("a"), b = Probed("b"), c = Probed("c");
  // A reference by the base type must become empty just like the one by the exact type.
  const Ref<Component> alias = b;
  Step();
  TakeTrace();
  // Only the component of a is destroyed, but the whole object of b. Both stay reachable until the
  // frame ends, yet b gets no frame call any more. The error is logged and c still has its turn.
  a->actions["frame"] = [&] {
    a->Destroy();
    b->Owner().Destroy();
    EXPECT_TRUE(a && b);
    throw Error("after the deed");
  };
  // This runs while the destroyed objects are being removed; c must go in the same sweep and not
  // one frame later.
  b->actions["destroy"] = [&] { c->Owner().Destroy(); };
  Step();
  EXPECT_EQ(TakeTrace(), "a.frame c.frame c.late a.disable a.destroy b.disable b.destroy c.disable c.destroy ");
  EXPECT_FALSE(a || b || c || alias);
  EXPECT_THROW((void)b->Owner(), NullReferenceError);
  // The object a only lost its probe.
  EXPECT_TRUE(Scene::Current().Find("a"));
  EXPECT_THAT(log.TakeErrors(), ElementsAre("after the deed"));
}

TEST_F(SceneTest, ADuplicateThatDestroysItselfAsItWakesNeverRuns) {
  // The action is set in the initializer because waking happens inside Add. The object was never
  // enabled, so it is not disabled either.
  SceneObject::Create("a").Add<Probe>([](Probe& probe) { probe.actions["wake"] = [&] { probe.Owner().Destroy(); }; });
  Step();
  EXPECT_EQ(TakeTrace(), "a.wake a.destroy ");
}

TEST_F(SceneTest, OnlyKeptObjectsOutliveAReplacement) {
  SceneObject& old = Probed("old").Owner();
  old.SetLocalPosition({1, 2, 3});
  // A child of an object that will go: to survive, it must become a root of its own and keep its
  // world position.
  const Ref<SceneObject> kept = Probed("kept", &old).Owner();
  kept->KeepAcrossScenes();
  const auto content = SceneObject::CreateTemplate("next");
  Probed("new", content.get());
  const Task<> loaded = Scene::Current().Replace(content);
  Step();
  EXPECT_TRUE(loaded.IsDone());
  // The old scene is gone before the new one wakes, so the two never run side by side.
  EXPECT_THAT(TakeTrace(), testing::EndsWith("kept.late old.disable old.destroy new.wake new.enable "));
  EXPECT_EQ(kept->Position(), (Vector3{1, 2, 3}));
  EXPECT_THAT(Scene::Current().Roots(), ElementsAre(kept, Scene::Current().Find("new")));
}

TEST_F(SceneTest, PosesComposeAndSurviveANewParent) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(Quaternion::FromEuler({0, 90, 0}));
  parent.SetLocalScale({2, 2, 2});
  SceneObject& child = SceneObject::Create("child", &parent);
  child.SetLocalPosition({0, 1, 3});
  // Scaling makes (0, 1, 3) into (0, 2, 6), the quarter turn about y makes that (6, 2, 0), and the
  // parent's position adds 10 to x. One unit forward is two units in the world, hence 18 below.
  EXPECT_TRUE(Near(child.Position(), {16, 2, 0}));
  EXPECT_TRUE(Near(child.WorldMatrix().TransformPoint(kForward), {18, 2, 0}));
  child.SetParent(nullptr);
  EXPECT_TRUE(Near(child.Forward(), kRight));
  child.SetParent(&parent);
  EXPECT_TRUE(Near(child.LocalPosition(), {0, 1, 3}));
  // A parent under its own child would close a loop.
  EXPECT_THROW(parent.SetParent(&child), ArgumentError);

  child.SetActive(false);
  // A search by bare name skips inactive objects, while a full path still reaches them.
  EXPECT_FALSE(Scene::Current().Find("child"));
  EXPECT_EQ(Scene::Current().Find("parent/child").Get(), &child);
}

TEST_F(SceneTest, FixedStepsCatchUpButNotWithoutBound) {
  int steps = 0;
  Time::Current().SetFixedStep(10ms);
  engine.On(Phase::FixedStep).Add([&] { ++steps; });
  // 9 + 1 ms fill the first step of 10. The next 35 add three and leave 5 ms over. A whole minute
  // would hold 6000 steps but adds only 33, so one long pause cannot stall the engine with
  // catching up.
  for (const auto& [elapsed, total] : {std::pair{9ms, 0}, {1ms, 1}, {35ms, 4}, {60'000ms, 37}}) {
    engine.Step(elapsed);
    EXPECT_EQ(steps, total);
  }
}

TEST_F(SceneTest, RunEndsWhenWorkFromAnotherThreadQuits) {
  const std::jthread worker([this] {
    // An error in posted work must neither end the loop nor hold up the work behind it.
    engine.Context()->Post([] { throw Error("first"); });
    engine.Context()->Post([this] { engine.Quit(); });
  });
  engine.Run();
  EXPECT_THAT(log.TakeErrors(), ElementsAre("first"));
}

TEST_F(SceneTest, InputTakesEffectWithTheNextFrame) {
  Input& input = Input::Current();
  input.PressKey(Key::Left);
  input.PressKey(Key::J);
  // Pressed and released between two frames: both changes must show in the next one, though the
  // key is no longer held.
  input.ReleaseKey(Key::J);
  EXPECT_EQ(input.Axis("Horizontal"), 0);
  Step();
  EXPECT_TRUE(input.WentDown(Key::J) && input.WentUp(Key::J) && !input.IsHeld(Key::J));
  // The key is already held, so a repeated press does not count as going down again.
  input.PressKey(Key::Left);
  Step();
  EXPECT_EQ(input.Axis("Horizontal"), -1);
  EXPECT_FALSE(input.WentDown(Key::Left) || input.WentUp(Key::J));
}

TEST(SettingsStore, OutlastsTheEngineInAPrivateFileAndSurvivesDamage) {
  const Testing::TempFolder folder;
  std::string deviceId;
  {
    // Only one engine may live at a time, so each block ends its engine before the next one opens
    // the same folder.
    const Engine engine({.dataFolder = folder.Path()});
    Settings::Current().SetFloat("volume", 1);
    Settings::Current().SetFloat("third", 0.3f);
    Settings::Current().SetString("name", "红\"\n");
    deviceId = Application::Current().DeviceId();
  }
  using std::filesystem::perms;
  // Readable and writable by the owner alone.
  EXPECT_EQ(status(folder / "settings.json").permissions(), perms::owner_read | perms::owner_write);
  {
    const Engine engine({.dataFolder = folder.Path()});
    EXPECT_EQ(Settings::Current().GetFloat("volume"), 1);
    EXPECT_EQ(Settings::Current().GetFloat("third"), 0.3f);
    // The volume was stored as a float; asked for as an integer, it yields the default.
    EXPECT_EQ(Settings::Current().GetInt("volume", 7), 7);
    EXPECT_EQ(Settings::Current().GetString("name"), "红\"\n");
    EXPECT_EQ(Application::Current().DeviceId(), deviceId);
  }
  // Cutting the file to 10 bytes leaves broken JSON. The engine must still start, with empty
  // settings and a logged error that names the file.
  std::filesystem::resize_file(folder / "settings.json", 10);
  Testing::EngineLog log;
  const Engine engine({.dataFolder = folder.Path()});
  EXPECT_FALSE(Settings::Current().Has("name"));
  EXPECT_THAT(log.TakeErrors(), ElementsAre(testing::HasSubstr("settings.json")));
}

}  // namespace
}  // namespace Host

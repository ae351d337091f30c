/*
 * Exercises the client components in a headless engine whose frames advance only when a test steps
 * them. The tests build scene objects from code or small prefabs, trigger them by clicks, input,
 * threads or elapsed time, and compare the result with an exact trace or log. Panel is a minimal
 * single-instance panel that counts its Init calls and can be made to fail.
 */
#include <gmock/gmock.h>

#include <thread>

#include "net/client/components/ARPGcamera.h"
#include "net/client/components/ComponentTypes.h"
#include "net/client/components/MainThread.h"
#include "net/client/components/MessageBox.h"
#include "net/client/components/NetEvent.h"
#include "net/client/components/NetworkTime.h"
#include "net/client/components/UIPanelInit.h"
#include "platform/engine/Assets.h"
#include "platform/engine/EngineTypes.h"
#include "serialization/converters/MessageModel.h"
#include "support/TestEngine.h"
#include "support/WaitUntil.h"

namespace Net::Component {
namespace {

using namespace std::chrono_literals;
using Client::NetEvent;
using Host::SceneObject;
using testing::ElementsAre;

struct Panel : SingleCasePanel<Panel, Host::Text> {
  static void Describe(Reflect::TypeBuilder<Panel>& type) {
    type.LiveClass("Test.Panel").Base<Host::Component>().Method("Init", &Panel::Init, Reflect::Private());
  }

  void Init() {
    // Counted before the throw, so a failing panel still records the attempt.
    ++inits;
    if (Owner().name == "broken") throw Error("no label");
  }

  int inits = 0;
};

struct Components : testing::Test, Testing::TestEngine {
  Components() {
    RegisterComponentTypes();
    Reflect::Register<Panel>("Test");
    WriteAsset("panel.prefab", R"({"Test.Panel": {}})");
  }
};

TEST_F(Components, ASingleCaseIsTheScenesEvenWhenHiddenAndIsSoughtAgainWhenDestroyed) {
  const auto loaded = Host::Assets::Current().LoadTemplate("panel.prefab");
  // The loaded template holds a Panel too, but a template is not part of the scene and does not
  // count as the instance.
  EXPECT_FALSE(Panel::Instance());
  SceneObject& first = Host::Instantiate(*loaded);
  SceneObject& second = Host::Instantiate(*loaded);
  first.SetActive(false);
  EXPECT_EQ(Panel::Show(), first.Get<Panel>());
  EXPECT_TRUE(first.IsActive());
  first.Destroy();
  // The step lets the destruction finish, after which Hide has to look again and finds the second
  // panel.
  Step();
  Panel::Hide();
  EXPECT_FALSE(second.IsActive());
}

TEST_F(Components, PanelInitReachesHiddenPanelsAndTemplatesPastAFailure) {
  SceneObject::Create("broken").Add<Panel>();
  Panel& hidden = SceneObject::Create("hidden").Add<Panel>();
  hidden.Owner().SetActive(false);
  const auto loaded = Host::Assets::Current().LoadTemplate("panel.prefab");
  // Adding the component is enough to run the initialisation, with no step needed. The broken
  // panel was created first, so its exception must not stop the others.
  SceneObject::Create("init").Add<UIPanelInit>();
  EXPECT_EQ(hidden.inits, 1);
  EXPECT_EQ(loaded->Get<Panel>()->inits, 1);
  EXPECT_THAT(log.TakeMessages(), ElementsAre("错误物体名称:broken : no label"));
}

TEST_F(Components, TheMessageBoxAnswersItsLatestActionOnce) {
  WriteAsset("box.prefab", R"({"active": false,
    "Net.Component.MessageBox": {"tips": "Tips", "info": "Info", "confirm": "Yes", "cancel": "No"},
    "children": [{"name": "Tips", "Text": {}}, {"name": "Info", "Text": {}},
                 {"name": "Yes", "Button": {}}, {"name": "No", "Button": {}}]})");
  MessageBox& box = *Host::Instantiate(*Host::Assets::Current().LoadTemplate("box.prefab")).Get<MessageBox>();
  std::vector<bool> answers;
  for (const auto& button : {box.confirm, box.cancel}) {
    // The second Show replaces this action before a button is pressed, so running it fails the
    // test.
    MessageBox::Show("old", "old", [](bool) { ADD_FAILURE(); });
    MessageBox::Show("title", "text", [&](bool answer) { answers.push_back(answer); });
    Step();
    button->Click();
    EXPECT_FALSE(box.Owner().IsActive());
  }
  // Without a title the box uses its default one, and without an action the click only hides it.
  // The answers stay at two, which shows that the previous action was dropped.
  MessageBox::Show("plain");
  EXPECT_EQ(box.tips->text + box.info->text, "消息plain");
  box.confirm->Click();
  EXPECT_FALSE(box.Owner().IsActive());
  EXPECT_THAT(answers, ElementsAre(true, false));
}

TEST_F(Components, TheSendGateOpensOnlyAfterItsTime) {
  SceneObject::Create("gate").Add<NetworkTime>().CanSentTime = 0.25f;
  std::string opened;
  for (int frame = 0; frame < 7; ++frame) {
    engine.Step(125ms);
    opened += NetworkTime::CanSent() ? 'x' : '-';
  }
  // The gate opens on the first frame, then needs strictly more than 0.25 s: two frames later
  // exactly 0.25 s have passed and it is still shut, and the third, at 0.375 s, opens it. Both
  // durations are exact in binary, so rounding cannot blur the boundary.
  EXPECT_EQ(opened, "x--x--x");
}

TEST_F(Components, TheOrbitCameraFollowsTheMouseOnlyWithItsKey) {
  auto& camera = SceneObject::Create("camera").Add<ARPGcamera>();
  camera.target = SceneObject::Create("hero");
  camera.target->SetPosition({10, 0, 0});
  Host::Input& input = Host::Input::Current();
  input.MovePointer({0, 0});
  input.MovePointer({500, 500});
  Step();
  EXPECT_EQ(camera.x, 20);
  // The 70 pixels turn the camera from 20 to 90 degrees, so it looks along +x and stands at x = 6,
  // 4 short of the hero.
  input.PressPointer({570, 500}, Host::kMouse, Host::Key::MouseRight);  // 7 × 500 × 0.02 degrees.
  Step();
  EXPECT_LT(Distance(camera.Owner().Position(), {6, 1.2f, 0}), 1e-4f);
  // With no key set the mouse turns the camera freely. The large drag and scroll then run into the
  // limits of 70 degrees and a distance of 20.
  camera.key = Host::Key::None;
  input.ReleasePointer({570, 0}, Host::kMouse, Host::Key::MouseRight);
  input.Scroll(-1000);
  Step();
  EXPECT_EQ(camera.y, 70);
  EXPECT_EQ(camera.distance, 20);
  // A full turn is added first, -365 + 360 = -5, which already lies within the range.
  EXPECT_EQ(ARPGcamera::ClampAngle(-365, -10, 70), -5);
}

TEST_F(Components, WorkFromOtherThreadsAndFromTimersRunsOnTheMainThread) {
  EXPECT_THROW(MainThread::Call([] {}), NullReferenceError);
  SceneObject::Create("dispatcher").Add<MainThread>();
  Step();
  int sum = 0;
  // The id is captured on the test's thread, and as the additions all run there, sum needs no
  // lock.
  const auto add = [&, main = std::this_thread::get_id()](const Boxed& value) {
    EXPECT_EQ(std::this_thread::get_id(), main);
    sum += value.As<int>();
  };
  NetEvent::AddContextEvent(1, add, 1);
  // The values 1, 20 and 300 fill separate digits, so a wrong sum shows which call is missing. The
  // thread is declared after sum and add, so it joins before they are destroyed.
  const std::jthread worker([&] {
    MainThread::Call(add, 20);
    NetEvent::AddContextEvent(0, add, 300);
  });
  EXPECT_TRUE(Testing::WaitUntil([&] { return Step(), sum == 321; }));
}

TEST_F(Components, RoutinesTakeTheirFirstStepAtOnceAndEndWithTheirComponent) {
  Panel& owner = SceneObject::Create("owner").Add<Panel>();
  std::string trace;
  const auto note = [&](char mark) { trace += mark; };
  NetEvent::AddCoroutineEvent(owner, 0, [&] { note('0'); });
  NetEvent::AddCoroutineEvent(
      owner, 500, [&] { note('u'); }, [&] { note('e'); });
  // Integer delays are milliseconds and float delays seconds. This one repeats twice, at 500 and
  // 1000 ms, while the zero count below never fires.
  NetEvent::AddCoroutineEvent(owner, 0.5f, 2, note, 'r');
  NetEvent::AddCoroutineEvent(owner, 0.5f, 0, note, '!');
  NetEvent::AddCoroutineEvent(
      owner, [&](int& left) { return note('p'), --left == 0; }, 2);
  NetEvent::AddCoroutineEvent(owner, 2000, [&] { note('!'); });
  for (int frame = 0; frame < 10; ++frame) {
    note('|');
    // Destroyed after 1500 ms, so the routine due at 2000 ms, in frame 7, must not write its mark.
    if (frame == 6) owner.Destroy();
    engine.Step(250ms);
  }
  // Before the first bar stand the steps taken at once. The predicate ends on its second 'p' when
  // left reaches 0, and 'e' comes once at 500 ms.
  EXPECT_EQ(trace, "0up|up|re||r||||||");
}

TEST(MessageModel, CarriesTypedArgumentsAsJson) {
  Share::MessageModel model(2, "Chat", BoxAll(1, nullptr, "a"));
  auto& pars = *model.pars;
  // Type name and JSON are joined here: "System.Int32" followed by "1".
  EXPECT_EQ(pars[0]->typeName + pars[0]->jsonStr, "System.Int321");
  EXPECT_EQ(pars[1], nullptr);
  EXPECT_EQ(pars[2]->typeName + pars[2]->jsonStr, "System.String\"a\"");
  EXPECT_EQ(model.GetPars(), BoxAll(1, nullptr, "a"));
  EXPECT_EQ(Share::MessageModel(2, "Chat", std::nullopt).GetPars(), std::nullopt);
  // The JSON is still a string, so it no longer fits its type name; an unknown type name below
  // raises the same error.
  pars[2]->typeName = "System.Int32";
  EXPECT_THROW((void)model.GetPars(), FormatError);
  pars[2]->typeName = "No.Such";
  EXPECT_THROW((void)model.GetPars(), FormatError);
}

}  // namespace
}  // namespace Net::Component

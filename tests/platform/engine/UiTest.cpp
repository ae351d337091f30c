/*
 * Drives a canvas with simulated pointers, touches and typing and checks layout, hits and the
 * widgets' reactions. The fixture creates a screen canvas and adds panels to it, each with a
 * rectangle and an image that can be hit. Input calls only queue up; a step hands them to the
 * widgets, so several of them can fall into one frame. Expected pixels follow from the screen size
 * and the panels' offsets.
 */
#include <gmock/gmock.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TouchControls.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Widgets.h"
#include "support/TestEngine.h"

namespace Host {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

struct Recorder : Component, PointerListener {
  bool ListensTo(PointerAction) const override { return true; }
  void HandlePointer(const PointerEvent& event) override {
    // Indexed by the action's number, so the order here must match that of the enumeration.
    static constexpr const char* kNames[] = {"enter ", "exit ", "down ", "up ", "click ", "begin ", "drag ", "end "};
    seen += kNames[static_cast<int>(event.action)];
  }

  std::string seen;
};

/// The screen is 1280 by 720, so the canvas's centre is at (640, 360).
struct UiTest : testing::Test, Testing::TestEngine {
  // The offset counts from the panel's anchor, and without a parent the panel goes straight onto
  // the canvas.
  SceneObject& Panel(Vector2 offset, Vector2 size, SceneObject* parent = nullptr) {
    SceneObject& panel = SceneObject::Create("panel", parent != nullptr ? parent : &canvas.Owner());
    panel.SetLocalPosition({offset.x, offset.y, 0});
    panel.Add<UiRect>().size = size;
    panel.Add<Image>();
    return panel;
  }

  SceneObject* Picked(Vector2 point) {
    const Ref<Graphic> graphic = Canvas::Pick(point);
    return graphic ? &graphic->Owner() : nullptr;
  }

  // The engine is a base class and already exists when this runs.
  Canvas& canvas = SceneObject::Create("canvas").Add<Canvas>();
  Input& input = Input::Current();
};

TEST_F(UiTest, AnchorsFollowTheScaledScreen) {
  canvas.referenceSize = {640, 360};
  SceneObject& bar = Panel({0, -10}, {-40, 30});
  UiRect& rect = *bar.Get<UiRect>();
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  // The height allows a scale of 2 and the width 3.125; the smaller one counts, so the canvas is
  // 1000 by 360 units. The bar is 1000 - 40 = 960 wide and its top lies at (360 - 10) * 2 = 700
  // pixels. It reaches from x = 40 to 1960, so 39 just misses it.
  Screen::Current().SetResolution({2000, 720}, false);
  Step();
  EXPECT_EQ(rect.Size(), (Vector2{960, 30}));
  EXPECT_EQ(bar.Position(), (Vector3{1000, 700, 0}));
  EXPECT_EQ(Picked({40, 640}), &bar);
  EXPECT_EQ(Picked({39, 640}), nullptr);
  bar.SetPosition({1100, 100, 0});
  // In canvas units the point is (550, 50), measured from the anchor at (500, 360).
  EXPECT_EQ(bar.LocalPosition(), (Vector3{50, -310, 0}));
}

TEST_F(UiTest, TheForemostGraphicIsHit) {
  SceneObject& back = Panel({}, {100, 100});
  // The later sibling lies in front. It covers 615 to 665, so 600 only meets the one behind.
  SceneObject& front = Panel({}, {50, 50});
  EXPECT_EQ(Picked({640, 360}), &front);
  EXPECT_EQ(Picked({600, 360}), &back);
  // A canvas of its own with a higher order lifts the panel over its later sibling.
  back.Add<Canvas>().sortingOrder = 1;
  EXPECT_EQ(Picked({640, 360}), &back);
  // Scaled to nothing, a panel has no area to hit and must not block what lies behind.
  back.SetLocalScale({});
  EXPECT_EQ(Picked({640, 360}), &front);
  front.SetActive(false);
  EXPECT_EQ(Picked({640, 360}), nullptr);
}

TEST_F(UiTest, AWorldCanvasIsHitThroughTheMainCamera) {
  SceneObject::Create("camera").Add<Camera>().verticalDegrees = 90;
  SceneObject& sign = SceneObject::Create("sign");
  sign.Add<Canvas>([](Canvas& world) { world.space = CanvasSpace::World; });
  sign.SetLocalPosition({0, 0, 10});
  SceneObject& panel = Panel({5, 0}, {2, 2}, &sign);  // One unit is 36 pixels there.
  // The panel's middle is 5 * 36 = 180 pixels right of the centre and its edge 36 further, so 35
  // hits and 37 misses.
  EXPECT_EQ(Picked({640 + 180 + 35, 360}), &panel);
  EXPECT_EQ(Picked({640 + 180 + 37, 360}), nullptr);
  // Behind the camera, a plain division by depth would mirror the panel to the left of the centre,
  // where it must not be hit.
  sign.SetLocalPosition({0, 0, -10});
  EXPECT_EQ(Picked({640 - 180, 360}), nullptr);
}

TEST_F(UiTest, PointerEventsBubbleAndStayWithThePressedObject) {
  SceneObject& outer = Panel({}, {200, 200});
  const Recorder& recorder = outer.Add<Recorder>();
  // The small panel is what the pointer hits, but it has no listener, so the events go up to its
  // parent.
  Panel({}, {20, 20}, &outer);
  input.PressPointer({640, 360});
  // Two pixels are too little to begin a drag; the jump to 700 does begin one.
  input.MovePointer({642, 360});
  input.MovePointer({700, 360});
  // Released at 900, outside the panel that ends at 740: it hears the exit, yet still gets the
  // rest of the drag and the release. No click follows.
  input.ReleasePointer({900, 360});
  Step();
  EXPECT_EQ(recorder.seen, "enter down begin drag exit drag up end ");
}

TEST_F(UiTest, AButtonClicksOnlyForALeftPressAndReleaseOnIt) {
  int clicks = 0;
  Button& button = Panel({}, {100, 100}).Add<Button>();
  button.Clicked.Add([&] { ++clicks; });
  Click({640, 360});
  EXPECT_EQ(clicks, 1);
  // Pressed on the button but released elsewhere, then the other way round, then with the right
  // button: none of these is a click.
  input.PressPointer({640, 360});
  input.ReleasePointer({0, 0});
  input.PressPointer({0, 0});
  input.ReleasePointer({640, 360});
  input.PressPointer({640, 360}, kMouse, Key::MouseRight);
  input.ReleasePointer({640, 360}, kMouse, Key::MouseRight);
  Step();
  button.interactable = false;
  Click({640, 360});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, EachThumbWorksItsOwnStick) {
  AnalogStick& left = Panel({-400, 0}, {200, 200}).Add<AnalogStick>();
  AnalogStick& right = Panel({400, 0}, {200, 200}).Add<AnalogStick>();
  // The sticks are centred at x = 240 and 1040 and reach 100 pixels.
  left.knob = Panel({}, {40, 40}, &left.Owner());
  int releases = 0;
  left.Released.Add([&] { ++releases; });
  input.PressPointer({240, 360}, 1);
  input.PressPointer({1090, 360}, 2);
  // 340 pixels up is beyond the reach, so the direction is cut to length 1 and the knob stops at
  // 360 + 100 = 460.
  input.MovePointer({240, 700}, 1);
  // A third finger on a stick that is already held must neither move it nor release it.
  input.PressPointer({200, 360}, 3);
  input.ReleasePointer({200, 360}, 3);
  Step();
  EXPECT_EQ(left.GroundDirection(), kForward);
  EXPECT_EQ(left.knob->Position(), (Vector3{240, 460, 0}));
  // 50 of 100 pixels to the right.
  EXPECT_EQ(right.Direction(), (Vector2{0.5f, 0}));
  input.ReleasePointer({240, 700}, 1);
  Step();
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(left.Direction(), Vector2{});
  EXPECT_TRUE(right.IsPressed());
}

TEST_F(UiTest, ASliderClampsAndFollowsThePointer) {
  Slider& slider = Panel({}, {200, 20}).Add<Slider>();
  slider.fill = Panel({}, {0, 20}, &slider.Owner()).Get<UiRect>();
  // The slider runs from 540 to 740, so 590 is 50 / 200 = 0.25 of the way.
  Click({590, 360});
  EXPECT_EQ(slider.Value(), 0.25f);
  EXPECT_EQ(slider.fill->Size().x, 50);
  // Not a number compares false with everything and would slip through a plain clamp, so it has to
  // end at 0.
  for (const auto& [value, shown] : {std::pair(INFINITY, 1.0f), {NAN, 0.0f}, {-3.0f, 0.0f}}) {
    slider.SetValue(value);
    EXPECT_EQ(slider.Value(), shown);
  }
}

TEST_F(UiTest, AnInputFieldEditsWholeCharactersWhileItHasTheFocus) {
  InputField& field = Panel({}, {200, 40}).Add<InputField>();
  field.label = field.Owner().Add<Text>();
  field.lengthLimit = 3;
  field.secret = true;
  Click({640, 360});
  // The limit of 3 counts characters and drops the x. Backspace then takes away the whole last
  // character, not one of its bytes.
  input.TypeText("a红方x");
  input.PressKey(Key::Backspace);
  Step();
  input.TypeText("lost");
  // There is room for one more character, so the unchanged text shows that the click elsewhere
  // takes the focus before this typing is applied.
  Click({0, 0});
  EXPECT_EQ(field.text, "a红");
  // One star for each character, not for each byte.
  EXPECT_EQ(field.label->text, "**");
}

TEST(TextRuns, FollowSizeTagsAndKeepWhatIsNone) {
  Text text;
  // The inner size is capped at 256, and its closing tag returns to 50. A closing tag with nothing
  // open, a size that is no number and an unfinished tag stay in the text, at the default size of
  // 24.
  text.text = "<size=50>[已<size=99999>准</size>备]</size> a</size><size=x><size=7";
  EXPECT_THAT(text.Runs(), ElementsAre(TextRun{"[已", 50}, TextRun{"准", 256}, TextRun{"备]", 50},
                                       TextRun{" a</size><size=x><size=7", 24}));
}

TEST_F(UiTest, TweensOvershootEndExactlyAndOutliveNoTarget) {
  SceneObject& panel = Panel({}, {10, 10});
  const Task<> scale = TweenScale(panel, {2, 2, 2}, 0.3f, Ease::OutBack);
  const Task<> color = TweenColor(panel.Get<Image>(), {}, 10);
  engine.Step(174ms);
  // At 0.58 of its time this easing has reached 1.1 of the way from 1 to 2, past its end.
  EXPECT_NEAR(panel.LocalScale().x, 2.1f, 1e-3f);
  engine.Step(174ms);
  EXPECT_EQ(panel.LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_TRUE(scale.IsDone() && !color.IsDone());
  // The colour tween still has most of its 10 seconds to go; losing its target must end it
  // quietly, not with an error.
  panel.Destroy();
  Step(2);
  EXPECT_NO_THROW(color.Result());
}

}  // namespace
}  // namespace Host

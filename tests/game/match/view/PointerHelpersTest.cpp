/*
 * Simulates a pointer over a square and checks which callbacks a helper component runs, and how it
 * changes the square's scale and color. `Square` builds the object from JSON and hooks recorders
 * into the helper through reflection. The tests then move or press through `input` and step the
 * engine. Tests that try several helpers in a row must empty `calls` and destroy the canvas
 * between rounds.
 */
#include <fmt/core.h>

#include "ViewFixture.h"
#include "game/match/view/PointerAnims.h"
#include "platform/engine/EngineTypes.h"

namespace {

using Host::Color;
using Host::SceneObject;

constexpr Host::Vector2 kOver{640, 360};
constexpr Host::Vector2 kAway{10, 10};
constexpr Color kGreen{0, 1, 0, 1};

struct PointerHelpers : ViewFixture {
  /// A square in the middle of the screen, whose callbacks are assigned by name and write their names into `calls`.
  SceneObject& Square(const std::string& helper, std::string_view color = "#0f0") {
    // Doubled braces come out of `fmt::format` as single ones, and the two `{}` take the color and
    // the component's name.
    SceneObject& canvas = Make(fmt::format(
        R"({{"Canvas": {{}}, "children": [{{"scale": 2, "UiRect": {{"size": [50, 50]}}, "Image": {{"color": "{}"}}, "{}": {{}}}}]}})",
        color, helper));
    const Reflect::Type& type = Host::ComponentType(helper);
    const Boxed component(Host::GetComponent(canvas.Child(0), type).Lock());
    for (const std::string name :
         {"OnEnter", "OnDown", "BeginDrag", "OnDrag", "OnUp", "OnClick", "EndDrag", "OnExit"}) {
      const PointerCallback record = [this, name](Host::PointerEvent) { calls += calls.empty() ? name : " " + name; };
      // A helper that lacks one of these callbacks is skipped here, so `calls` can name just those
      // it has, declared or inherited.
      if (const auto* member = type.FindMember(name)) member->Set(component.Open(), Boxed(record));
    }
    Step();
    return canvas.Child(0);
  }

  void MoveTo(const Host::Vector2& position, int frames = 1) {
    input.MovePointer(position);
    Step(frames);
  }

  static Color ColorOf(const SceneObject& square) { return square.Get<Host::Image>()->color; }

  Host::Input& input = Host::Input::Current();
  std::string calls;
};

TEST_F(PointerHelpers, EachCallsItsOwnCallbacksAndItsBases) {
  for (const auto& [helper, expected] : std::map<std::string, std::string>{
           {"OnPointerClick", "OnClick"},
           {"OnPointerDown", "OnDown OnUp OnClick"},
           {"OnPointerEnter", "OnEnter OnClick OnExit"},
           {"OnPointerClickAnim", "OnClick"},
           {"OnPointerDownAnim", "OnDown OnUp OnClick"},
           {"OnPointerEnterAnim", "OnEnter OnClick OnExit"},
           {"OnPointerEventAnim", "OnEnter OnDown OnUp OnClick OnExit"},
           {"OnPointerEnterEX", "OnEnter OnClick OnExit"},
           {"OnMouseDrag", "BeginDrag OnDrag EndDrag"},
           {"OnMouseDragMove", "BeginDrag EndDrag"},
       }) {
    SceneObject& square = Square(helper);
    MoveTo(kOver);
    input.PressPointer(kOver);
    // The square is 50 wide at scale 2 and so reaches 50 to either side. 20 to the right is a drag
    // that is still released on it.
    MoveTo({660, 360});
    input.ReleasePointer({660, 360});
    MoveTo(kAway);
    EXPECT_EQ(std::exchange(calls, ""), expected) << helper;
    if (const auto mover = square.Get<OnMouseDragMove>()) {
      EXPECT_EQ(mover->DragPoint(), (Host::Vector2{20, 0}));
    }
    // The square's parent is the canvas. If it stayed, the next helper's square would lie over
    // this one at the same spot.
    square.Parent()->Destroy();
  }
}

// With the right button, the plain helper skips `OnDown` and `OnUp` but still reports the click.
TEST_F(PointerHelpers, OnlyThePlainPressHelperIgnoresTheRightButton) {
  for (const auto& [helper, expected] :
       {std::pair("OnPointerDown", "OnClick"), {"OnPointerDownAnim", "OnDown OnUp OnClick"}}) {
    SceneObject& square = Square(helper);
    input.PressPointer(kOver, Host::kMouse, Host::Key::MouseRight);
    Step();
    input.ReleasePointer(kOver, Host::kMouse, Host::Key::MouseRight);
    Step();
    EXPECT_EQ(std::exchange(calls, ""), expected);
    square.Parent()->Destroy();
  }
}

TEST_F(PointerHelpers, QuickClicksSpringFromAndToTheSameScales) {
  const SceneObject& square = Square("OnPointerClickAnim");
  for (int click = 0; click < 2; ++click) {
    float atCallback = 0;
    // Replaces the recorder from `Square`, anew in each round because `atCallback` lives for one
    // round.
    square.Get<OnPointerClickAnim>()->OnClick = [&](Host::PointerEvent) { atCallback = square.LocalScale().x; };
    Click(kOver);
    // 1.6 is 0.8 of the resting scale 2. A second click that started from the shrunken scale would
    // give 1.28.
    EXPECT_FLOAT_EQ(atCallback, 1.6F);
  }
  Step(11);
  // The spring overshoots its resting scale before it settles on exactly 2.
  EXPECT_GT(square.LocalScale().x, 2);
  Step(8);
  EXPECT_EQ(square.LocalScale(), Host::kOne * 2);
}

TEST_F(PointerHelpers, HoveringHalvesTheAlphaUntilThePointerLeaves) {
  SceneObject& square = Square("OnPointerEnterAnim");
  OnPointerEnterAnim& helper = *square.Get<OnPointerEnterAnim>();
  MoveTo(kOver, 14);
  EXPECT_EQ(ColorOf(square), (Color{0, 1, 0, 0.5F}));
  // A color set while hovering becomes the one to return to.
  helper.SetColor(Host::kWhite);
  MoveTo(kAway, 14);
  EXPECT_EQ(ColorOf(square), Host::kWhite);

  helper.RevertToDefault();
  MoveTo(kOver, 14);
  // No frame passes before the check, so disabling has to restore the color at once.
  helper.SetEnabled(false);
  EXPECT_EQ(ColorOf(square), kGreen);
}

TEST_F(PointerHelpers, AClearGraphicStaysClear) {
  // The last digit of `#0f00` is the alpha, 0. A hover that set a fixed alpha of 0.5 would make
  // the square appear.
  const SceneObject& square = Square("OnPointerEnterAnim", "#0f00");
  MoveTo(kOver, 14);
  EXPECT_EQ(ColorOf(square).a, 0);
  EXPECT_EQ(calls, "OnEnter");
}

TEST_F(PointerHelpers, AHighlightIsVisibleOnlyUnderThePointer) {
  const SceneObject& square = Square("OnPointerEnterEX");
  EXPECT_EQ(ColorOf(square), Color());
  MoveTo(kOver, 20);
  // After 20 frames the fade is still under way; after 32 it has ended.
  EXPECT_LT(ColorOf(square).a, 1);
  Step(12);
  EXPECT_EQ(ColorOf(square), kGreen);
  MoveTo(kAway, 32);
  EXPECT_EQ(ColorOf(square), Color());
}

}  // namespace

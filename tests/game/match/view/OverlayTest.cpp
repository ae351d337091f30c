/*
 * Checks the overlay that keeps interface items on the screen positions of the objects they
 * follow, and turns items in the world towards the view. The fixture places a camera in a known
 * quarter of the screen and loads the overlay; items are registered with an object to follow, and
 * a step of the engine then places them. The overlay outlives scene changes as a single instance.
 * Other helpers place or turn one item at once, without registering it.
 */
#include "ViewFixture.h"
#include "game/match/view/LACanvas.h"
#include "game/match/view/LAItemNodeGM.h"
#include "platform/engine/UiRect.h"

namespace {

using Host::SceneObject;
using Host::Vector3;

/// The camera is at the origin, looks along z, and shows x and y from -256 to 256 in the pixels from 512 to 1024.
struct Overlay : ViewFixture {
  Overlay() { Host::Screen::Current().size = {1024, 1024}; }

  // Puts the new item under the overlay's canvas for its kind before registering it, as the tests
  // for screen positions need.
  SceneObject& Follow(const Host::Ref<SceneObject>& following, bool is3D = false) {
    SceneObject& item = SceneObject::Create("Item", overlay.GetLaNode(is3D).Get());
    overlay.RegisterLayerItems(item, following, is3D);
    return item;
  }

  // The view is 512 units high on 512 pixels, so one unit is one pixel and the origin lies on
  // pixel (768, 768).
  SceneObject& eye = Make(R"({"Camera": {"orthographicHalfHeight": 256, "viewport": [0.5, 0.5, 0.5, 0.5]}})");
  LACanvas& overlay = *Load("View/Overlay.prefab").Get<LACanvas>();
};

TEST_F(Overlay, ShowsAScreenItemOnItsPixelWhileThatIsInSight) {
  struct Case {
    const char* name;
    Vector3 point;
    bool isShown;
    Host::Vector2 pixel;
  };
  SceneObject& following = NodeAt({});
  const SceneObject& item = Follow(following);
  // The order of the cases matters, since a hidden item keeps the pixel of the case before it. The
  // point (10, -20) gives 768 + 10 = 778 and 768 - 20 = 748. The left and bottom edges belong to
  // the view, the right and top ones do not.
  for (const Case& each : {Case{"ahead", {10, -20, 5}, true, {778, 748}},
                           {"behind, where it last was", {50, 50, -1}, false, {778, 748}},
                           {"in the camera's plane", {1, 1, 0}, true, {769, 769}},
                           {"on the left and bottom edges", {-256, -256, 5}, true, {512, 512}},
                           {"on the right edge", {256, 0, 5}, false, {512, 512}},
                           {"on the top edge", {0, 256, 5}, false, {512, 512}}}) {
    SCOPED_TRACE(each.name);
    following.SetPosition(each.point);
    Step();
    // An item is hidden by a scale of zero and stays active.
    EXPECT_EQ(item.LocalScale(), each.isShown ? Host::kOne : Vector3());
    EXPECT_THAT(item.Position(), IsAt(each.pixel.x, each.pixel.y, 0));
    EXPECT_TRUE(item.IsActive());
  }
}

TEST_F(Overlay, DividesByDistanceForAPerspectiveCamera) {
  // A half height of zero makes the camera a perspective one.
  eye.Get<Host::Camera>()->orthographicHalfHeight = 0;
  eye.Get<Host::Camera>()->verticalDegrees = 90;
  const SceneObject& item = Follow(NodeAt({5, 0, 10}));
  const SceneObject& atTheLens = Follow(NodeAt({}));
  Step();
  // At distance 10 and 90 degrees the view reaches 10 units to each side, so x = 5 is half of 256
  // pixels: 768 + 128 = 896.
  EXPECT_THAT(item.Position(), IsAt(896, 768, 0));
  // At the camera's own position there is no distance to divide by, so the item is hidden.
  EXPECT_EQ(atTheLens.LocalScale(), Vector3());
}

TEST_F(Overlay, TurnsAWorldItemAboutTheVerticalOnly) {
  SceneObject& item = Follow(NodeAt({}));
  // Registering the item again replaces its first entry, so it is now treated as a world item.
  overlay.RegisterLayerItems(item, NodeAt({-7, 30, 0}), /*is3D=*/true);
  item.SetParent(overlay.GetLaNode(true).Get());
  item.SetPosition({1, 2, 3});
  Step();
  // The followed object is 30 units up, but the item's forward stays level.
  EXPECT_THAT(item.Forward(), IsAt(-1, 0, 0));
  EXPECT_THAT(item.Position(), IsAt(1, 2, 0));
  EXPECT_EQ(item.LocalScale(), Host::kOne);
}

TEST_F(Overlay, LeavesWrittenOffItemsAloneAndSurvivesWhatIsDestroyed) {
  SceneObject& following = NodeAt({0, 0, 5});
  SceneObject& lost = NodeAt({0, 0, 5});
  SceneObject& writtenOff = Follow(following);
  const SceneObject& orphan = Follow(lost);
  const SceneObject& kept = Follow(following);
  // This item is destroyed while it is still registered, and the next line does the same to a
  // followed object.
  Follow(following).Destroy();
  lost.Destroy();
  Step(2);
  overlay.WriteOffLayerItems(writtenOff);
  following.SetPosition({100, 0, 5});
  Step();
  // The item that was written off keeps its old pixel, while the other follower of the same object
  // moves 100 pixels on.
  EXPECT_THAT(writtenOff.Position(), IsAt(768, 768, 0));
  EXPECT_THAT(kept.Position(), IsAt(868, 768, 0));
  EXPECT_EQ(orphan.LocalScale(), Vector3());

  eye.Destroy();
  Step(2);
  // Without a camera the items stay where they were last placed.
  EXPECT_THAT(kept.Position(), IsAt(868, 768, 0));
}

// For the thread sanitizer above all: the scene changes between the overlay's frame and its late frame.
TEST_F(Overlay, PlacesManyItemsWhileTheFrameGoesOn) {
  SceneObject& crowd = NodeAt({});
  std::vector<Host::Ref<SceneObject>> items;
  // The handler lifts the crowd by one unit and adds ten followers in each frame, so the list of
  // items grows while the overlay is at work.
  const auto moveOn = engine.On(Host::Phase::Frame).Add([&] {
    crowd.SetPosition(crowd.Position() + Host::kUp);
    for (int i = 0; i < 10; ++i) {
      SceneObject& following = SceneObject::Create("Following", &crowd);
      following.SetLocalPosition({static_cast<float>(items.size()) - 200, 0, 5});
      items.emplace_back(Follow(following));
    }
  });
  Step(40);
  engine.On(Host::Phase::Frame).Remove(moveOn);
  // One more step without changes brings the items to their final places.
  Step();
  // After 40 frames the crowd is 40 units up, hence 768 + 40 = 808. Item i follows a point at x =
  // i - 200, hence 568 + i.
  for (int i = 0; i < std::ssize(items); ++i) ASSERT_THAT(items[i]->Position(), IsAt(568 + i, 808, 0));
}

TEST_F(Overlay, TheFirstStaysTheInstanceAndKeepsItsLayers) {
  // A second overlay must not take over the instance.
  Load("View/Overlay.prefab");
  const auto names = overlay.GetLayerNode("Names", /*isWorld=*/false);
  EXPECT_EQ(names->Parent()->name, "ScreenCanvas");
  EXPECT_EQ(names->layer, 5);
  EXPECT_TRUE(names->Get<Host::UiRect>());
  EXPECT_EQ(overlay.GetLayerNode("Names", true)->Parent()->name, "WorldCanvas");
  // Asking for a canvas by its own name gives the canvas itself and no new layer in it.
  EXPECT_EQ(overlay.GetLayerNode("WorldCanvas", true), overlay.GetLaNode(true));

  overlay.OnOffAllLACanvas(false);
  EXPECT_FALSE(names->IsActiveInScene());
  overlay.OnOffAllLACanvas(true);
  // The overlay and its layers have to survive the change of scene.
  Host::Scene::Current().Replace(SceneObject::CreateTemplate("Empty"));
  Step();
  EXPECT_TRUE(names->IsActiveInScene());
  EXPECT_EQ(LACanvas::Instance->GetLayerNode("Names", false), names);
}

TEST_F(Overlay, PlacesAndTurnsSingleItemsAtOnce) {
  SceneObject& item = NodeAt({});
  // The returned value is the squared distance to the camera: 3 * 3 + 4 * 4 = 25. The point is
  // behind the camera, and here the item is made inactive, not scaled to zero.
  EXPECT_EQ(LACanvas::WorldToUIPos1(item, {3, 0, -4}), 25);
  EXPECT_FALSE(item.IsActive());
  LACanvas::WorldToUIPos1(item, {3, 0, 4});
  EXPECT_TRUE(item.IsActive());
  EXPECT_THAT(item.Position(), IsAt(771, 768, 0));
  EXPECT_TRUE(LACanvas::SortItemFunc(item, eye));
  // An item never comes before itself, as a comparison for sorting requires.
  EXPECT_FALSE(LACanvas::SortItemFunc(item, item));

  item.SetPosition({4, -3, 0});
  EXPECT_EQ(LACanvas::FacingTheWay(item, false), 25);
  // The item turns away from the camera at the origin. Without tilt the height of -3 is ignored;
  // with tilt the direction is (4, -3) divided by its length of 5.
  EXPECT_THAT(item.Forward(), IsAt(1, 0, 0));
  LACanvas::FacingTheWay(item, true);
  EXPECT_THAT(item.Forward(), IsAt(0.8, -0.6, 0));
  eye.SetRotation(Host::Quaternion::FromEuler({60, 0, 0}));
  LACanvas::FacingTheWay(item, true);
  // With the camera pitched by 60 degrees the item tilts by 45, where before it tilted by about
  // 37.
  EXPECT_THAT(item.Forward(), IsAt(0.7071, -0.7071, 0));
}

TEST_F(Overlay, ItemNodesAreListedByGroup) {
  using enum LAItemNodeGM::LAType;
  LAItemNodeGM& nodes = *LAItemNodeGM::Instance();
  // A group is found by an object with the name of the enumerator. A group without such an object
  // gives no list, while an existing but childless one gives an empty list.
  SceneObject& group = SceneObject::Create("学校点位", &nodes.Owner());
  EXPECT_EQ(nodes.GetLAItemNode(学校建筑名片), std::nullopt);
  EXPECT_TRUE(nodes.GetLAItemNode(学校点位).value().empty());
  const Host::Ref<SceneObject> site = SceneObject::Create("Site", &group);
  EXPECT_EQ(nodes.GetLAItemNode(学校点位), std::vector{site});

  const SceneObject& point = nodes.GetFollowingPoints({1, 1, 1});
  // The same object is used for each call, so the second call also moves the point that the first
  // one returned.
  LAItemNodeGM::Instance()->GetFollowingPoints({4, 5, 6});
  EXPECT_THAT(point.Position(), IsAt(4, 5, 6));
}

}  // namespace

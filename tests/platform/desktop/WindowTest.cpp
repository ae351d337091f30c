/*
 * Opens a real window on a virtual display, draws small scenes and checks the pixels, then sends
 * keys and mouse events the other way. Load writes a scene file with a camera, puts it in place of
 * the current scene and steps the engine; Show also captures the window. With the camera at 10
 * pixels a unit, an object at (x, y) has its centre at pixel (200 + 10x, 100 + 10y), with rows
 * counted from the bottom.
 */
#include <gmock/gmock.h>

#include "platform/desktop/Window.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Scene.h"
#include "platform/os/File.h"
#include "support/TestEngine.h"
#include "support/VirtualDisplay.h"

namespace {

using namespace Host;
using Desktop::Picture;
using Testing::VirtualDisplay;

// Each channel may be off by 3, which allows for rounding while blending and lighting. Alpha is
// not compared.
MATCHER_P(Shows, html, "") {
  const Color32 wanted = ParseHtmlColor(html).value();
  *result_listener << "which is #" << ToHexRgb(arg);
  return std::abs(arg.r - wanted.r) <= 3 && std::abs(arg.g - wanted.g) <= 3 && std::abs(arg.b - wanted.b) <= 3;
}

/// The smallest rectangle around the pixels that are mostly red.
Rect RedPart(const Picture& picture) {
  // Starting at the far corner lets the first red pixel replace it.
  Vector2 low = picture.size.ToVector();
  Vector2 high;
  for (int y = 0; y < picture.size.height; ++y) {
    for (int x = 0; x < picture.size.width; ++x) {
      // Green and blue are not looked at, so white counts as red too. Some tests rely on this for
      // text and images in their default colour.
      if (picture.At(x, y).r < 128) continue;
      low = {std::min<float>(low.x, x), std::min<float>(low.y, y)};
      // The far edge lies one past the last pixel, so a single pixel has a width of 1.
      high = {std::max<float>(high.x, x + 1), std::max<float>(high.y, y + 1)};
    }
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

/// A window of 400 × 200 in the middle of a display of 600 × 400.
class WindowTest : public testing::Test {
 protected:
  WindowTest() { Screen::Current().SetResolution({400, 200}, true); }

  /// The camera shows 10 pixels a unit, with the origin in the middle. It sees layer 0 only.
  void Load(const std::string& objects) {
    // The mask is a set of bits: 1 admits layer 0, and 2 would admit layer 1.
    host.WriteAsset("Test.scene", R"({"children": [{"position": [0, 0, -20],
        "Camera": {"orthographicHalfHeight": 10, "background": "#000040", "layerMask": 1}},)" +
                                      objects + "]}");
    Scene::Current().Replace(Assets::Current().ReadScene("Test.scene"));
    host.Step(3);
  }

  Picture Show(const std::string& objects) {
    Load(objects);
    return window.Capture();
  }

  // The order matters: the window needs the display and the engine, so it is built after them and
  // destroyed before them.
  VirtualDisplay display{600, 400};
  Testing::TestEngine host;
  Desktop::Window window{{.title = "Test"}};
};

TEST_F(WindowTest, MeshesAreLitHiddenAndBlended) {
  // The lit cube gets 0.5 * cos 60° = 0.25 of full red, which is #40. The see-through quad mixes
  // half red with the green behind it. Both it and the white quad are listed ahead of the green
  // one but lie nearer to the camera, so depth has to decide and not the order in the scene. The
  // quad turned by 180 degrees shows its back, which is not drawn.
  const Picture picture = Show(R"(
      {"Light": {"intensity": 0.5, "ambient": "#000"}, "angles": [0, 60, 0]},
      {"position": [-15, 0, 0], "scale": 4, "MeshRenderer": {"mesh": "Cube", "material": {"color": "#f00"}}},
      {"position": [-5, 5, -1], "scale": 4,
       "MeshRenderer": {"mesh": "Quad", "material": {"color": "#ff000080", "lit": false}}},
      {"position": [-5, 0, -1], "scale": 4, "MeshRenderer": {"mesh": "Quad", "material": {"lit": false}}},
      {"position": [-5, 0, 0], "scale": [4, 20, 1],
       "MeshRenderer": {"mesh": "Quad", "material": {"color": "#0f0", "lit": false}}},
      {"position": [5, 0, 0], "scale": 4, "angles": [0, 180, 0], "MeshRenderer": {"mesh": "Quad"}},
      {"position": [15, 0, 0], "scale": 4, "layer": 1, "MeshRenderer": {"mesh": "Cube"}})");
  ASSERT_EQ(picture.size, (PixelSize{400, 200}));
  EXPECT_THAT(picture.At(50, 100), Shows("#400000")) << "half a sun at 60 degrees";
  EXPECT_THAT(picture.At(150, 150), Shows("#807f00")) << "seen through";
  EXPECT_THAT(picture.At(150, 100), Shows("#ffffff")) << "in front";
  EXPECT_THAT(picture.At(250, 100), Shows("#000040")) << "from behind";
  EXPECT_THAT(picture.At(350, 100), Shows("#000040")) << "on another layer";
}

TEST_F(WindowTest, LinesTaperAndParticlesGlow) {
  // The line narrows from 40 pixels at the left edge to 0 at the right. At x = 100 it is 30 wide
  // and covers rows 135 to 165, so 162 is inside; at x = 300 it is 10 wide and 162 is outside. A
  // quarter of the way along, the colour is three parts red to one part green.
  const Picture picture = Show(R"(
      {"LineRenderer": {"points": [[-20, 5, 0], [20, 5, 0]], "width": 4, "widthCurve": [[0, 1], [1, 0]],
                        "colorGradient": [[0, "#f00"], [1, "#0f0"]]}},
      {"position": [0, -5, 0], "ParticleEffect": {"burst": 1, "perSecond": 0, "startSpeed": 0, "startSize": 8,
                                                  "startColor": "#800000", "material": {"additive": true}}})");
  EXPECT_THAT(picture.At(100, 150), Shows("#bf4000"));
  EXPECT_THAT(picture.At(100, 162), Shows("#bf4000"));
  EXPECT_THAT(picture.At(300, 162), Shows("#000040"));
  // Additive means that the particle's #800000 is added to the background's #000040.
  EXPECT_THAT(picture.At(200, 50), Shows("#800040"));
  // This point is 35 off the centre both ways, inside the particle's square of 80 pixels but about
  // 49 from its centre: the particle is round.
  EXPECT_THAT(picture.At(235, 85), Shows("#000040"));
}

TEST_F(WindowTest, CanvasesDrawShapesInSortingOrder) {
  const Picture picture = Show(R"(
      {"Canvas": {"sortingOrder": 1}, "children": [
        {"UiRect": {"size": [100, 100]}, "Image": {"color": "#f00", "cornerRadius": 50, "borderWidth": 10}}]},
      {"Canvas": {}, "children": [{"UiRect": {"size": [100, 100]}, "Image": {"color": "#0f0"}}]},
      {"Canvas": {"space": "World", "sortingOrder": 5}, "UiRect": {"size": [20, 2]}, "Image": {}})");
  // The ring alone spans columns 150 to 250. The rest comes from the white bar of the world's
  // canvas, 200 pixels wide, whose ends stick out on both sides and count as red.
  EXPECT_EQ(RedPart(picture), (Rect{100, 50, 200, 100}));
  EXPECT_THAT(picture.At(200, 145), Shows("#f00"));
  // The bar has the highest sorting order of the three, but canvases on the screen still cover
  // those in the world.
  EXPECT_THAT(picture.At(200, 100), Shows("#0f0")) << "inside the ring, over the world's canvas";
  EXPECT_THAT(picture.At(245, 145), Shows("#0f0")) << "outside the ring";
}

TEST_F(WindowTest, TextIsDrawnAtItsSizeWithItsOutlineAroundIt) {
  // Measures the reddish pixels, so a test picks what is measured by colouring either the glyph or
  // its outline red.
  const auto ink = [&](const std::string& settings) {
    return RedPart(Show(R"({"Canvas": {}, "Text": {"fontSize": 40, )" + settings + "}}"));
  };
  const Rect plain = ink(R"("text": "国", "color": "#f00")");
  EXPECT_NEAR(plain.height, 37, 3);
  EXPECT_LT(Distance(plain.Center(), {200, 100}), 3);
  EXPECT_NEAR(ink(R"("text": "<size=120>国</size>", "color": "#f00")").width, 3 * plain.width, 4);
  // The glyph itself is black here, so the red rectangle is the outline's, 2 pixels further out on
  // each side.
  EXPECT_EQ(ink(R"("text": "国", "color": "#000", "outline": "#f00")"),
            (Rect{plain.x - 2, plain.y - 2, plain.width + 4, plain.height + 4}));
  // This character is one flat stroke, while a box for a missing glyph would be about as tall as
  // the font.
  EXPECT_LT(ink(R"("text": "一", "color": "#f00")").height, 6) << "not the box that stands for a missing glyph";
}

TEST_F(WindowTest, TextComesBackAfterMoreGlyphsThanThereIsRoomFor) {
  const Picture before = Show(R"({"Canvas": {}, "Text": {"text": "国家"}})");
  const Ref<Text> text = Scene::Current().FindFirst<Text>();
  // Twenty sizes of two large glyphs each, with a step in between so that every size is drawn.
  for (text->fontSize = 480; text->fontSize < 500; ++text->fontSize) host.Step();
  text->fontSize = 24;
  host.Step();
  // The scene did not set a size, so this also needs 24 to be the default.
  EXPECT_EQ(RedPart(window.Capture()), RedPart(before));
}

TEST_F(WindowTest, ImagesShowFilesAndWhatCamerasFilmTheRightWayUp) {
  host.WriteAsset("Broken.png", "not an image");
  // One pixel wide and three high, with red in the bottom row and green in the top one, so a
  // flipped image shows at once.
  Picture{{1, 3}, {{255, 0, 0, 255}, {}, {0, 255, 0, 255}}}.SavePng(host.folder / "built-in/Flag.png");
  Load(R"(
      {"name": "Eye", "position": [0, 0, -5], "Camera": {"orthographicHalfHeight": 1, "layerMask": 2}},
      {"layer": 1, "position": [0, 0.5, 0], "MeshRenderer": {"mesh": "Quad", "material": {"lit": false}}},
      {"position": [10, 0, 0], "scale": [2, 10, 1],
       "MeshRenderer": {"mesh": "Quad", "material": {"texture": "Flag.png", "lit": false}}},
      {"Canvas": {}, "children": [
        {"name": "Film", "UiRect": {"size": [100, 100]}, "Image": {}},
        {"position": [-150, 0], "UiRect": {"size": [50, 100]}, "Image": {"texture": "Flag.png"}},
        {"position": [150, 0], "UiRect": {"size": [50, 100]}, "Image": {"texture": "Broken.png"}}]})");
  // The camera draws into the very texture that the image shows. Its quad fills the upper half of
  // the view, so Film must be white above and black below.
  Scene::Current().Find("Film")->Get<Image>()->texture = Scene::Current().Find("Eye")->Get<Camera>()->target =
      std::make_shared<RenderTexture>(1000, 1000, 16);

  // Going through a file also checks that saving and decoding keep the rows in order.
  window.Capture().SavePng(host.folder / "Shot.png");
  const Picture picture = Picture::Decode(Os::ReadFile(host.folder / "Shot.png"));
  EXPECT_THAT(picture.At(200, 125), Shows("#fff"));
  EXPECT_THAT(picture.At(200, 75), Shows("#000"));
  EXPECT_THAT(picture.At(50, 140), Shows("#0f0"));
  EXPECT_THAT(picture.At(50, 60), Shows("#f00"));
  EXPECT_THAT(picture.At(300, 140), Shows("#0f0")) << "on a mesh";
  EXPECT_THAT(picture.At(350, 100), Shows("#f0f"));
  // The unreadable image is drawn as magenta and logged once, although several frames were drawn.
  EXPECT_THAT(host.log.TakeErrors(), testing::ElementsAre(testing::HasSubstr("An image cannot be read")));
  EXPECT_THROW(picture.SavePng(host.folder / "missing/Shot.png"), IoError);
}

TEST_F(WindowTest, KeysReachTheEngine) {
  const Input& input = Input::Current();
  std::string typed;
  host.engine.On(Phase::Frame).Add([&] { typed += input.TypedText(); });
  host.Step();
  // Waits until the window exists and has the focus; keys sent earlier could go elsewhere.
  VirtualDisplay::Do("search --sync --onlyvisible --name Test windowfocus --sync");
  host.Step();
  VirtualDisplay::Do("key J keydown Left");
  ASSERT_TRUE(host.StepUntil([&] { return input.Axis("Horizontal") == -1; }));
  // The arrow key moves the axis but must add nothing to the typed text.
  EXPECT_EQ(typed, "J");
  VirtualDisplay::Do("keyup Left keydown w");
  EXPECT_TRUE(host.StepUntil([&] { return input.Axis("Horizontal") == 0 && input.IsHeld(Key::W); }));
}

TEST_F(WindowTest, AResizedWindowKeepsThePicturesShapeAndTheMouseFollows) {
  const std::string window = "search --sync --onlyvisible --name Test ";
  // With its corner at 0 0, the window's coordinates equal those of the display, which the mouse
  // command below uses.
  VirtualDisplay::Do(window + "windowmove 0 0 windowsize 300 350");
  // The picture keeps its shape of 2 to 1, so a width of 300 allows a height of 150.
  ASSERT_TRUE(host.StepUntil([] { return Screen::Current().size == PixelSize{300, 150}; }));

  VirtualDisplay::Do("mousemove 30 110 mousedown 3");
  ASSERT_TRUE(host.StepUntil([] { return Input::Current().IsHeld(Key::MouseRight); }));
  // The 350 rows leave bars of 100 above and below. Row 110 is thus 10 below the picture's top,
  // and counted from the bottom to the pixel's middle that is 150 - 10.5 = 139.5.
  EXPECT_EQ(Input::Current().PointerSamples().back().position, (Vector2{30.5f, 139.5f}));
}

TEST(Window, SaysThatThereIsNoDisplay) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
  Testing::TestEngine host;
  // Both drivers have to end in the same error, whichever way each of them fails to give a usable
  // window.
  for (const char* driver : {"x11", "offscreen"}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    EXPECT_THAT([] { Desktop::Window window; },
                testing::ThrowsMessage<Desktop::NoWindowError>(testing::HasSubstr("there is no display")));
  }
}

}  // namespace

/*
 * Reads scene and prefab texts from a test asset folder and checks the object trees, references
 * and errors that come out. The fixture registers a component type and writes a button prefab, on
 * which the later texts build. A text is read into a detached tree, which enters the scene only
 * when it is loaded, adopted by a replacement or instantiated. The tests then click, step and copy
 * to show that references point at the right objects, and that a bad text fails with the place of
 * its mistake. The last test covers how asset paths are looked up in several root folders.
 */
#include <gmock/gmock.h>

#include "platform/engine/Assets.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Ribbon.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Waits.h"
#include "platform/engine/Widgets.h"
#include "support/TestEngine.h"

namespace Host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

/// Counts clicks; at the second it destroys itself and its victim in mid-frame.
struct Menu : Component {
  // These names are the keys and method names that the scene texts below use. The field clicks is
  // not listed, so it is no key for a file.
  static void Describe(Reflect::TypeBuilder<Menu>& type) {
    type.LiveClass("Test.Menu")
        .Base<Component>()
        .Field("label", &Menu::label)
        .Field("victim", &Menu::victim)
        .Field("spawn", &Menu::spawn)
        .Field("others", &Menu::others)
        .Method("Count", &Menu::Count);
  }

  void Count() { label->text = std::to_string(++clicks); }

  void OnFrame() override {
    if (clicks < 2) return;
    // Destruction waits for the end of the frame, so the component can still reach its victim
    // after destroying itself.
    Destroy();
    victim->Destroy();
  }

  Ref<Text> label;
  Ref<SceneObject> victim;
  Ref<SceneObject> spawn;
  std::vector<Ref<Graphic>> others;
  int clicks = 0;
};

struct SceneFileTest : testing::Test, Testing::TestEngine {
  SceneFileTest() {
    // Must come before any text with a Test.Menu in it is read, since a file can only name
    // registered types.
    Reflect::Register<Menu>("Test");
    WriteAsset("Ui/Button.prefab", R"({
      "UiRect": {"size": [200, 80]}, "Image": {"color": "#336699"}, "Button": {},
      "children": [{"name": "Label", "Text": {"text": "Button", "fontSize": 30}}]
    })");
  }

  // Every call overwrites the same file, and the returned tree is not yet part of the scene. The
  // caller's pointer keeps it.
  std::shared_ptr<SceneObject> Read(const std::string& text) {
    WriteAsset("test.scene", text);
    return Assets::Current().ReadScene("test.scene");
  }

  // The engine is a base class and so is constructed before this member asks for its scene.
  Scene& scene = Scene::Current();
};

TEST_F(SceneFileTest, ASceneRunsAndASecondReplacesIt) {
  // Both buttons come from one prefab, 200 wide and centred 150 to either side of x = 640, so 490
  // and 790 are their middles. The override changes only the label's text; its font size of 30
  // still comes from the prefab. Paths starting with a slash begin at the scene's top, and the
  // others at the object that holds the component.
  WriteAsset("first.scene", R"({"children": [
    // The right button counts; the left one does nothing.
    {"name": "Canvas", "Canvas": {}, "children": [
      {"name": "Left", "template": "Ui/Button.prefab", "position": [-150, 0]},
      {"name": "Right", "template": "Ui/Button.prefab", "position": [150, 0],
       "Button": {"calls": [["/Logic:Test.Menu", "Count"]]},
       "overrides": {"Label": {"Text": {"text": "0"}}}}]},
    {"name": "Logic", "Test.Menu": {"label": "../Canvas/Right/Label", "victim": "/Canvas/Left"}}
  ]})");
  WriteAsset("second.scene", R"({"children": [{"name": "Eye", "Camera": {"viewport": [0, 0, 0.5, 1]}}]})");
  Application::Current().scenes = {"first.scene", "second.scene", "missing.scene"};
  // The name is taken by value because the coroutine outlives the call; a reference to the
  // caller's temporary would dangle after the first wait.
  const auto loadAndFind = [](int index, std::string name) -> Task<Ref<SceneObject>> {
    co_await Scene::Current().Load(index);
    co_return Scene::Current().Find(name);
  };

  const auto logic = loadAndFind(0, "Logic");
  Step();
  const Ref<Menu> menu = logic.Result()->Get<Menu>();
  const Ref<Text> label = menu->label;
  EXPECT_EQ(label->fontSize, 30);
  Click({490, 360});
  EXPECT_EQ(label->text, "0");
  Click({790, 360});
  // The second click brings the count to 2, upon which the menu destroys itself and the left
  // button. The label belongs to the right button and lives on.
  Click({790, 360});
  EXPECT_EQ(label->text, "2");
  EXPECT_FALSE(menu || scene.Find("Left"));

  // Index 2 is listed but has no file, while index 3 is not listed at all, so the errors differ.
  EXPECT_THROW(scene.Load(2).Result(), IoError);
  EXPECT_THROW(scene.Load(3).Result(), ArgumentOutOfRangeError);
  const auto eye = loadAndFind(1, "Eye");
  // Loading does not replace the scene on the spot: the old objects stay valid until frames have
  // run.
  EXPECT_TRUE(label);
  Step(2);
  EXPECT_FALSE(label);
  // Half of the 1280 pixel width.
  EXPECT_EQ(eye.Result()->Get<Camera>()->PixelRect(), (Rect{0, 0, 640, 720}));
  // The two failed loads were observed through their results, so they are not logged.
  EXPECT_THAT(log.TakeErrors(), IsEmpty());
}

TEST_F(SceneFileTest, ACopyRefersToItsOwnPartsAndSharesWhatIsOutside) {
  // The value stands before the maximum in the text. A slider's maximum is 1 by default, so
  // applying the two naively in that order would cut 7 down to 1.
  scene.Replace(Read(R"({"children": [
    {"name": "Outside", "Image": {}},
    {"name": "Original", "active": false, "scale": 2, "layer": 5,
     "Test.Menu": {"label": "Label", "victim": ".", "spawn": "@Ui/Button.prefab", "others": ["Label", "/Outside", null]},
     "Slider": {"value": 7, "max": 10, "enabled": false},
     "children": [{"name": "Label", "Text": {"text": "红"}}]}]})"));
  Step();
  // The original is inactive, and a plain search would not find it.
  SceneObject& copy = Instantiate(*scene.Find("Original", Search::IncludeInactive));
  const Menu& menu = *copy.Get<Menu>();
  // References to the object itself and to its child must lead into the copy, not back to the
  // original. The one to Outside stays shared, and the null entry keeps its place in the list.
  EXPECT_EQ(menu.victim.Get(), &copy);
  EXPECT_EQ(&menu.label->Owner(), &copy.Child(0));
  EXPECT_THAT(menu.others, ElementsAre(Ref<Graphic>(menu.label), scene.Find("Outside")->Get<Graphic>(), nullptr));
  EXPECT_EQ(menu.label->text, "红");
  // The text gives the label no layer; it takes the 5 of its parent.
  EXPECT_EQ(copy.Child(0).layer, 5);
  EXPECT_EQ(copy.Get<Slider>()->Value(), 7);
  // A reference to a prefab names a template, which is not in the scene and does not run until it
  // is instantiated.
  EXPECT_FALSE(copy.IsActive() || copy.Get<Slider>()->IsEnabled() || menu.spawn->IsInScene());
  EXPECT_TRUE(Instantiate(*menu.spawn).Get<Button>()->IsRunning());

  // Copying needs a type's description, so a component without one makes the whole copy fail
  // instead of being left out.
  struct Unregistered : Component {};
  copy.Add<Unregistered>();
  EXPECT_THROW(Instantiate(copy), InvalidOperationError);
}

TEST_F(SceneFileTest, ReadsTheShortForms) {
  WriteAsset("glow.json", R"({"color": "#f008", "additive": true, "texture": "glow.png"})");
  // These bytes are no image, so reading the material must keep the file as it is and not decode
  // it.
  WriteAsset("glow.png", "pixels");
  // A list under one component name adds one component for each entry.
  const auto tree = Read(R"({"angles": [0, 180, 0],
    "MeshRenderer": [{"mesh": "Sphere", "material": "@glow.json"},
                     {"mesh": {"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "indices": [0, 1, 2]}}],
    "LineRenderer": {"colorGradient": [[0, "#000"], [0.5, [1, 1, 1, 1]]], "widthCurve": [{"at": 1, "value": 3}]}})");
  EXPECT_EQ(tree->LocalRotation(), (Quaternion{0, 1, 0, 0}));
  const auto renderers = tree->GetAllInTree<MeshRenderer>();
  ASSERT_EQ(renderers.size(), 2u);
  EXPECT_EQ(renderers[0]->mesh, Mesh::Primitive("Sphere"));
  // Each digit of the short colour is doubled, so the 8 for alpha becomes 0x88.
  EXPECT_EQ(ToColor32(renderers[0]->material.color), (Color32{255, 0, 0, 0x88}));
  EXPECT_EQ(AsText(renderers[0]->material.texture->file), "pixels");
  // The mesh text has no normals, so they are computed: the edges (0, 0, 1) and (1, 0, 0) have the
  // cross product (0, 1, 0), which is up.
  EXPECT_EQ(renderers[1]->mesh->normals[2], kUp);
  // A quarter lies halfway between black at 0 and white at 0.5.
  EXPECT_EQ(tree->Get<Ribbon>()->colorGradient.At(0.25f).g, 0.5f);
  // Before its first key a curve holds that key's value.
  EXPECT_EQ(tree->Get<Ribbon>()->widthCurve.At(0), 3);
}

TEST_F(SceneFileTest, ABadFileIsNamedWithItsMember) {
  WriteAsset("loop.prefab", R"({"children": [{"template": "loop.prefab"}]})");
  // Each pair is a text and a part of the message it must cause. The message leads through the
  // children's names, or their index where there is no name, down to the member. The 100,000
  // brackets must meet a depth limit and not exhaust the stack; 1e39 is a valid double but too
  // large for a float.
  const std::pair<std::string, std::string> cases[] = {
      {"{\n\"name\": }", "line 2"},
      {std::string(100'000, '['), "nests more than"},
      {R"({"children": [{"name": "A", "children": [{"name": "B", "Text": {"size": 1}}]}]})", "A: B: Text: size: Text"},
      {R"({"children": [{"name": "A", "postion": [0, 0]}]})", "A: postion: no component type"},
      {R"({"children": [3]})", "child 0: expected an object, found 3"},
      {R"({"position": [1, 2, 3, 4]})", "position: expected a list of 3, found a list of 4"},
      {R"({"Text": {}, "Text": {}})", "Text is given twice"},
      {R"({"layer": 32})", "layer: expected 0 to 31"},
      {R"({"Widget": {}})", "Widget: "},
      {R"({"Camera": {"layerMask": -1}})", "Camera: layerMask: expected a number of the type UInt32"},
      {R"({"Camera": {"farPlane": 1e39}})", "Camera: farPlane: expected a number"},
      {R"({"Canvas": {"space": "Outer"}})", "Canvas: space: expected a name of CanvasSpace"},
      {R"({"Button": {"Clicked": 1}})", "Button: Clicked: a file cannot set"},
      {R"({"Image": {"color": "red"}})", "Image: color: expected a colour"},
      {R"({"Image": {"texture": "../data/x"}})", "Image: texture: The asset path"},
      {R"({"MeshRenderer": {"mesh": {"vertices": [[0, 0, 0]], "indices": [0, 0, 1]}}})", "mesh: an index names no"},
      {R"({"Test.Menu": {"others": [null, ".."]}})", "Test.Menu: others: 1: there is no object \"..\""},
      {R"({"Test.Menu": {"label": "."}})", "label: \".\" has no Text"},
      {R"({"template": "loop.prefab"})", "loop.prefab refers to itself"},
      {R"({"template": "Ui/Button.prefab", "overrides": {"Lable": {}}})", "overrides: Lable: there is no such child"},
  };
  for (const auto& bad : cases) {
    // The message starts with the file that was asked for, even if the mistake lies in a template
    // it uses.
    EXPECT_THAT([&] { Read(bad.first); },
                ThrowsMessage<FormatError>(AllOf(testing::StartsWith("test.scene: "), HasSubstr(bad.second))));
  }
  // No failed text may leave a half-built object in the scene.
  EXPECT_THAT(scene.Roots(), IsEmpty());
}

TEST_F(SceneFileTest, EarlierRootsWinAndNoPathLeavesOne) {
  Assets& assets = Assets::Current();
  WriteAsset("new/a", "new");
  WriteAsset("old/a", "old");
  WriteAsset("old/b", "old");
  const auto base = assets.Roots().front();
  // The link lies inside a root but leads out of it, to the prefab folder that the fixture made.
  std::filesystem::create_directory_symlink(base / "Ui", base / "old/link");
  // A root that does not exist is passed over without an error.
  assets.SetRoots({base / "absent", base / "new", base / "old"});
  EXPECT_EQ(AsText(assets.ReadBytes("a")), "new");
  EXPECT_EQ(AsText(assets.ReadBytes("b")), "old");
  EXPECT_FALSE(assets.Exists("c"));
  // The targets exist, so it is the path that is refused: one climbs out of the root, one is
  // absolute although it points into a root, and one leaves through the link.
  for (const std::string& path :
       {std::string("../Ui/Button.prefab"), (base / "old/a").string(), {"link/Button.prefab"}}) {
    EXPECT_THROW((void)assets.ReadBytes(path), ArgumentError) << path;
  }
}

}  // namespace
}  // namespace Host

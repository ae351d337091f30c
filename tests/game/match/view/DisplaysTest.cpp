/*
 * Checks the text labels for the ping and a debug counter, and the display that lines up a room's
 * players with their names, skins and cameras. The labels are driven as in the game, by the
 * network client's callback or a button's click. The display is given a room, sorts its players
 * into numbered slots around the local one, and loads their skins over the following frames. Its
 * rig is found by object names, so the slots' names are part of what is tested.
 */
#include "ViewFixture.h"
#include "game/match/view/DebugUI.h"
#include "game/match/view/PingView.h"
#include "game/match/view/PlayersShowGM.h"
#include "game/match/view/SkinParts.h"
#include "game/shell/ClientManager.h"
#include "net/client/ClientBase.h"
#include "platform/engine/UiRect.h"
#include "platform/engine/Widgets.h"

namespace {

using Host::SceneObject;
using Host::Text;
using Net::Component::ClientManager;
using namespace TolkServer::Models;

struct Labels : ViewFixture {
  // The client belongs to an object in the scene, so it is closed here, before the base fixture is
  // taken down, and without waiting.
  ~Labels() override { client.Close(/*await=*/false, 0); }

  Net::Client::ClientBase& client = *SceneObject::Create("Network").Add<ClientManager>().client();
};

TEST_F(Labels, ThePingIsShownInWholeMillisecondsWhileItsViewIsEnabled) {
  SceneObject& label = Make(R"({"Text": {}, "PingView": {}})");
  // Switching the view off and on first shows that it listens again after being enabled a second
  // time.
  label.SetActive(false);
  label.SetActive(true);
  // The fraction is cut off and not rounded: 48.9 gives 48.
  client.OnPingCallback(48.9);
  label.SetActive(false);
  // The view is disabled, so this value must not reach the label.
  client.OnPingCallback(7);
  EXPECT_EQ(label.Get<Text>()->text, "48 ms");
}

TEST_F(Labels, AButtonStepsTheCounterWhichStartsAgainWhenEnabled) {
  SceneObject& label = Make(R"({"Text": {}, "DebugUI": {}, "Button": {"calls": [[".:DebugUI", "AddCount"]]}})");
  Step();
  label.Get<Host::Button>()->Click();
  label.Get<Host::Button>()->Click();
  EXPECT_EQ(label.Get<Text>()->text, "2");
  // Enabling starts the count at 0 again, so one more step shows 1 and not 3.
  label.SetActive(false);
  label.SetActive(true);
  DebugUI::Instance->AddCount();
  EXPECT_EQ(label.Get<Text>()->text, "1");
}

struct PlayersDisplay : Labels {
  PlayersDisplay() { client.Identify = std::string("m"); }

  /// One letter for each player; "m" is the local one, who alone is ready.
  static RoomPlayerInfos Room(std::string_view letters) {
    RoomPlayerInfos room;
    for (const char letter : letters) {
      const std::string name(1, letter);
      // The letter's character code serves as the player's id, which is how a test can ask for the
      // skin of 'b'.
      const RoomPlayerInfo player{name, name, letter == 'm', static_cast<std::uint8_t>(letter)};
      room._RoomPlayerInfos.push_back(std::make_shared<RoomPlayerInfo>(player));
    }
    return room;
  }

  SceneObject& Part(const std::string& group, int slot) { return *rig.Find(group + "/" + std::to_string(slot)); }
  Text& Label(int slot) { return *Part("PlayerNames", slot).Get<Text>(); }

  /// The letter on each slot's label, or "." for a hidden slot.
  std::string Slots() {
    std::string slots;
    for (int slot = 0; slot < 6; ++slot) {
      const bool isShown = Part("Players", slot).IsActive();
      // A slot's figure, base and name must be shown or hidden together.
      EXPECT_EQ(Part("PlayerBases", slot).IsActive(), isShown);
      EXPECT_EQ(Part("PlayerNames", slot).IsActive(), isShown);
      // The label begins with the ready mark and ends with the name, so its last character is the
      // player's letter.
      slots += isShown ? Label(slot).text.back() : '.';
    }
    return slots;
  }

  SceneObject& rig = Load("View/PlayersShow.prefab").Child(0);
  PlayersShowGM& display = *PlayersShowGM::Instance();
};

TEST_F(PlayersDisplay, PutsTheLocalPlayerInFrontAndFilmsFromItsSide) {
  // With two sides, even places form one side and odd places the other, and the local player swaps
  // with the first of its own side. In "abmc", m is at place 2 and swaps with a at 0, giving
  // "mbac" and view 0. In "abcm" it is at 3 and swaps with b at 1, giving "amcb" and view 1. With
  // one side, m goes to the very front and the players take slots 0, 2 and 4.
  struct Case {
    const char* room;
    bool isTwoSided;
    const char* slots;
    int view;
    Host::Color32 oddLabel;
  };
  for (const Case& each : {Case{"abmc", true, "mbac..", 0, {150, 150, 255, 255}},
                           {"abcm", true, "amcb..", 1, {150, 150, 255, 255}},
                           {"abm", false, "m.b.a.", 0, {148, 109, 109, 255}},
                           {"am", true, "am....", 1, {150, 150, 255, 255}}}) {
    SCOPED_TRACE(each.room);
    display.Init(Room(each.room), each.isTwoSided);
    EXPECT_EQ(Slots(), each.slots);
    EXPECT_EQ(rig.Find("PlayerCamera")->Position(), rig.Find("CameraViewGM")->Child(each.view).Position());
    EXPECT_EQ(ToColor32(Label(1).color), each.oddLabel);
  }
  // These last checks read the labels of the final case, "am", where a is not ready and m is.
  EXPECT_EQ(ToColor32(Label(0).color), (Host::Color32{255, 150, 150, 255}));
  EXPECT_EQ(Label(0).text, "<size=50>[未准备]</size> a");
  EXPECT_EQ(Label(1).text, "<size=50>[已准备]</size> m");
}

TEST_F(PlayersDisplay, ASlotHoldsOneSkinAfterItsPlayerHasLeft) {
  display.Init(Room("mab"), true);
  Step(2);
  // Player a has left, so b moves from slot 2 to slot 1, where a's skin was.
  display.Init(Room("mb"), true);
  Step(3);
  // Eight children are the parts of one skin, so a's parts are gone and b's have not been added
  // twice.
  EXPECT_EQ(Part("Players", 1).ChildCount(), 8);
  EXPECT_EQ(SkinGM::Instance().GetSkin<SkinGM::SkinModel>('b')->SkinObject->Parent(), &Part("Players", 1));
}

TEST_F(PlayersDisplay, ARoomThatCannotBeShownChangesNothing) {
  display.Init(Room("ma"), true);
  // A room needs the local player exactly once: here it is absent, and in the next it is there
  // twice.
  EXPECT_THROW(display.Init(Room("ab"), true), InvalidOperationError);
  EXPECT_THROW(display.Init(Room("mam"), true), InvalidOperationError);
  // With one side, six players would need slots 0 to 10 in steps of two, but the last slot is 9.
  EXPECT_THROW(display.Init(Room("abcdem"), false), KeyNotFoundError);
  EXPECT_EQ(Slots(), "ma....");
}

TEST_F(PlayersDisplay, FilmsEverySlotAndThreeSingleSkinsOnceItIsShown) {
  // Nothing is filmed until the display is switched on.
  EXPECT_TRUE(Host::Camera::InDrawOrder().empty());
  display.OnOffPlayersShow(true);
  // There is room for three single skins, so the fourth id throws; the third place, number 232, is
  // filled all the same.
  EXPECT_THROW(display.InitSkinShow({0, 1, 0, 1}), KeyNotFoundError);
  Step();
  EXPECT_EQ(Part("Skins", 232).ChildCount(), 8);
  EXPECT_EQ(Part("SkinCameras", 232).Get<Host::Camera>()->target, display.Get_SkinCameraCameraRenderTextures().at(2));
  EXPECT_EQ(display.Get_SkinCameraCameraRenderTextures()[2]->size, (Host::PixelSize{600, 400}));

  const Host::Camera& camera = *rig.Find("PlayerCamera")->Get<Host::Camera>();
  EXPECT_EQ(camera.target, display.Get_CameraRenderTexture());
  for (const int view : {0, 1}) {
    display.Set_CameraView(view);
    for (int slot = 0; slot < 10; ++slot) {
      const Host::Rect bounds = Label(slot).Bounds();
      // The two opposite corners of each label must fall inside the picture in both views, so no
      // name is cut off at an edge.
      for (const Host::Vector2 corner : {bounds.Min(), bounds.Max()}) {
        const Host::Vector3 pixel = camera.WorldToScreen(Label(slot).Owner().ToWorld({corner.x, corner.y, 0}));
        EXPECT_TRUE((Host::Rect{0, 0, 1920, 1080}.Contains({pixel.x, pixel.y}))) << slot << " at " << pixel.x;
      }
      EXPECT_TRUE(camera.Sees(Label(slot).Owner().layer) && camera.Sees(Part("PlayerBases", slot).layer));
    }
  }
}

TEST_F(PlayersDisplay, ARigWithAnUnnumberedSlotFailsToWake) {
  // The added child's name is not a number, so it cannot be given a slot.
  Make(R"({"template": "View/PlayersShow.prefab",
           "overrides": {"GMNode/Players": {"children": [{"name": "ten"}]}}})");
  EXPECT_EQ(log.TakeErrors().size(), 1);
}

TEST_F(PlayersDisplay, ItsPictureKeepsItsShapeAtAnyWidth) {
  const SceneObject& canvas = Make(R"({"Canvas": {}, "children": [
    {"UiRect": {"anchorMin": [0, 0], "anchorMax": [0.5, 1]}, "PlayersShow": {}}]})");
  Step();
  const Host::Vector2 size = canvas.Child(0).Get<Host::UiRect>()->Size();
  EXPECT_EQ(size.x, 640);
  // The width of 640 sets the height: 640 * 9 / 16 = 360.
  EXPECT_NEAR(size.y, 360, 1e-3);
}

}  // namespace

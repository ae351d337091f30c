/*
 * Tests the way from touches, buttons and keys to the operations a client sends. A scene with two
 * sticks, two buttons and a tilted camera is put into an open battle. The tests act on the
 * simulated device, step the host so that the controls take notice, and then let a list arrive,
 * because its arrival is what makes the client send.
 */
#include "game/match/GameInputGM.h"
#include "game/match/MatchFixture.h"
#include "platform/engine/SceneFile.h"

namespace {

using Host::Key;
using Host::Vector2;

// The camera looks along +x and 60 degrees down. Positions are pixels from the lower left corner.
constexpr const char* kControls = R"({"children": [
  {"angles": [60, 90, 0], "Camera": {}},
  {"name": "Hud", "Canvas": {}, "children": [
    {"name": "Move", "position": [100, 100], "UiRect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "size": [100, 100]},
     "Image": {}, "AnalogStick": {}},
    {"name": "Kick", "position": [300, 100], "UiRect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "size": [100, 100]},
     "Image": {}, "AnalogStick": {}},
    {"name": "Jump", "Button": {}},
    {"name": "Flash", "Button": {}}]},
  {"GameInputGM": {"_MoveStick": "/Hud/Move", "_XuLiStick": "/Hud/Kick", "_SkipBtn": "/Hud/Jump",
                   "_FlashBtn": "/Hud/Flash"}}]})";
constexpr Vector2 kMoveStick{100, 100};
constexpr Vector2 kKickStick{300, 100};

class GameInput : public MatchFixture {
 protected:
  void SetUp() override {
    StartBattle();
    Host::Instantiate(*Host::ParseSceneFile(kControls, "Controls"));
    // The step lets the new controls start up before a test touches them.
    host.Step();
  }

  static GameInputGM& Input() { return *GameInputGM::Instance(); }
  static Host::Input& Device() { return Host::Input::Current(); }

  void Push(const Vector2& stick, const Vector2& by) {
    // The pointer goes down in the middle of the stick and only then moves, so that the stick
    // takes the press and follows the drag.
    Device().PressPointer(stick);
    finger_ = stick + by;
    Device().MovePointer(finger_);
    host.Step();
  }

  void Release() {
    Device().ReleasePointer(finger_);
    host.Step();
  }

  /// What the arrival of a list makes the client send.
  Operation Sent() {
    // The room holds no computer players, so exactly one operation is due for a list. An operation
    // left over from before would break that count.
    Receive();
    const auto sent = client->TakeOperations();
    EXPECT_EQ(sent.size(), 1U);
    return sent.at(0);
  }

 private:
  Vector2 finger_;
};

TEST_F(GameInput, MovesAsThePlayerSeesItAndKeysWinOverTheStick) {
  Push(kMoveStick, {0, 50});
  // Up on the screen is +x in the world, since the camera looks that way; its tilt must not
  // shorten the move or give it a height.
  EXPECT_THAT(Vector3(Sent().GetMoveDir()), IsAbout({0.5, 0, 0}));
  Device().PressKey(Key::D);
  host.Step();
  EXPECT_THAT(Vector3(Sent().GetMoveDir()), IsAbout({0, 0, -1}));
  Device().ReleaseKey(Key::D);
  // The step in Release makes both the lifted key and the lifted finger count.
  Release();
  EXPECT_EQ(Vector3(Sent().GetMoveDir()), Vector3());
}

TEST_F(GameInput, KicksOnReleaseWithTheAimOfALongPush) {
  // 40 pixels to the left are 0.8 of the stick's half size of 50 and aim at +z. 20 pixels are too
  // short for an aim, but the release still kicks.
  for (const auto& [push, aim] : {std::pair<Vector2, Vector3>{{-40, 0}, {0, 0, 0.8}}, {{-20, 0}, {}}}) {
    Push(kKickStick, push);
    EXPECT_THAT(Input().XuLiDir, IsAbout(aim));
    EXPECT_EQ(Sent().BtnOperates, 0);
    Release();
    const Operation kick = Sent();
    EXPECT_EQ(kick.BtnOperates, 4);
    // The two parts of PlayDir are the x and z of the world.
    EXPECT_THAT((Vector3{kick.PlayDir.x, 0, kick.PlayDir.y}), IsAbout(aim));
    // Sending uses up the aim, so it cannot slip into the next kick.
    EXPECT_EQ(Input().XuLiDir, Vector3());
  }
}

TEST_F(GameInput, GathersButtonsAndKeysUntilTheNextListUnlessAComputerPlays) {
  Input()._SkipBtn->Click();
  Input()._FlashBtn->Click();
  // Both clicks arrive as bits of one value, 1 for the flash and 2 for the jump. The next
  // operation starts from 0 again.
  EXPECT_EQ(Sent().BtnOperates, 3);
  EXPECT_EQ(Sent().BtnOperates, 0);

  for (const auto& [key, bit] : {std::pair{Key::L, 1}, {Key::K, 2}, {Key::J, 4}}) {
    // Press and release fall into the same step, and the tap must still count.
    Device().PressKey(key);
    Device().ReleaseKey(key);
    host.Step();
    GlobalData::Instance().PlayerIsAI = true;
    // Without its helper the computer sends nothing for this list. The tap has to survive it and
    // go out with the next list, after the player has taken over again.
    GameGMSystem::Instance->_PlayerAIHelper.reset();
    Receive();
    GlobalData::Instance().PlayerIsAI = false;
    EXPECT_EQ(Sent().BtnOperates, bit);
  }
}

TEST_F(GameInput, TheFlashButtonNeedsTheChargeOfAFlash) {
  EXPECT_TRUE(Input()._FlashBtn->interactable);
  // A flash costs a charge of 10, so 9 is just too little.
  State().CurrentKickForce = SoftFloat(9);
  host.Step();
  EXPECT_FALSE(Input()._FlashBtn->interactable);
}

TEST_F(GameInput, DisablingRemovesItsOwnHandlersAndDestroyingEndsTheSending) {
  const Host::Ref<GameInputGM> input = Input();
  // This handler belongs to somebody else and must outlive the disabling, so the handlers cannot
  // simply be cleared.
  input->_SkipBtn->Clicked.Add([] {});
  input->SetEnabled(false);
  EXPECT_FALSE(input->_MoveStick->Pressed || input->_MoveStick->Dragged || input->_XuLiStick->Dragged ||
               input->_XuLiStick->Released || input->_FlashBtn->Clicked);
  EXPECT_TRUE(input->_SkipBtn->Clicked);

  input->Destroy();
  host.Step();
  Receive();
  EXPECT_TRUE(client->TakeOperations().empty());
}

}  // namespace

// The game in a window, worked with a real keyboard and mouse, in a match with a client that has no screen.

#include "examples/arena/ProgramsFixture.h"
#include "platform/desktop/Picture.h"
#include "support/VirtualDisplay.h"

namespace Arena {
namespace {

using Testing::Process;
using Testing::VirtualDisplay;

constexpr const char* kSayWhereRedEnds = R"(
async(function()
  waitUntil(function() return LockStepOperationSystem.Instance and LockStepOperationSystem.Instance.Result end)
  local position = Host.Scene.Find("0_Node").position
  Arena.Program.Say(("red ends at %f %f"):format(position.x, position.z))
end)
)";

/// Where the first to come begins, who is red and looks along z.
constexpr Host::Vector2 kStart{-12, 0};

/// The picture is 824 × 200, half the canvases' reference size, and fills the display.
class ArenaWindow : public ProgramsFixture {
 protected:
  ArenaWindow() { Publish("scripts/main.lua", kSayWhereRedEnds + Asset("scripts/main.lua")); }

  [[nodiscard]] Process Start(const std::string& name, Words options) const {
    options.insert(options.begin(), {CLIENT, "--resources", resources_, "--name", name, "--data", folder_ / name});
    return Process(options);
  }

  /// Plays a match in which nobody moves but by `input`. That is held from before the kick-off to the end, so it does
  /// not matter how slowly the window draws. Returns how far the client without a screen saw the other's player go.
  Host::Vector2 Play(const std::string& input, const Words& options = {}) {
    StartServer({"--players", "2", "--computers", "0", "--frames", "180", "--line-up", "15"});
    Process ada = Start("Ada", options);
    ada.Await("waiting for the other players");
    VirtualDisplay::Do("search --sync --onlyvisible --name Vortella windowfocus --sync " + input);
    Process bo = Start("Bo", {"--headless"});

    EXPECT_EQ(ada.Await("match over"), bo.Await("match over"));
    EXPECT_THAT(ada.Output(), testing::HasSubstr("Ada plays for red"));
    Leave(ada);
    Host::Vector2 end;
    std::istringstream(bo.Await("red ends at ")) >> end.x >> end.y;
    return end - kStart;
  }

  /// By the result's button, once that is there.
  static void Leave(Process& client) {
    EXPECT_TRUE(Testing::WaitUntil(
        [&] {
          VirtualDisplay::Do("mouseup 1 mousemove 412 156 click 1");
          return client.HasEnded();
        },
        Process::kPatience));
    EXPECT_EQ(client.ExitCode(), 0) << client.Errors();
    EXPECT_THAT(client.Errors(), testing::Not(testing::HasSubstr(".lua")));
  }

  VirtualDisplay display_{824, 200};
};

TEST_F(ArenaWindow, AKeyMovesThePlayer) {
  const Host::Vector2 way = Play("keydown a");
  EXPECT_LT(way.x, -5);
  EXPECT_NEAR(way.y, 0, -way.x / 5);
}

TEST_F(ArenaWindow, DraggingTheStickMovesThePlayer) {
  const Host::Vector2 way = Play("mousemove 65 145 mousedown 1 mousemove 65 90", {"--fullscreen"});
  EXPECT_GT(way.y, 5);
  EXPECT_NEAR(way.x, 0, way.y / 5);
}

TEST_F(ArenaWindow, AScreenshotShowsThePitchBothCampsAndTheBall) {
  const Host::Vector2 way = Play("", {"--screenshot", folder_ / "shot.png", "--screenshot-frame", "170"});
  EXPECT_LT(Length(way), 0.1f);

  const auto picture = Desktop::Picture::Decode(Os::ReadFile(folder_ / "shot.png"));
  ASSERT_EQ(picture.size.height, 200);
  const auto countAround = [&](int middle, auto isWanted) {
    int count = 0;
    for (int y = 85; y < 115; ++y) {
      for (int x = middle - 15; x < middle + 15; ++x) count += isWanted(picture.At(x, y)) ? 1 : 0;
    }
    return count;
  };
  // The camera looks at red, and sees ten pixels to the unit. The ball is 12 units to the right, and blue 24.
  EXPECT_GT(countAround(412, [](auto c) { return c.r > 2 * c.g && c.r > 2 * c.b; }), 10) << "red";
  EXPECT_GT(countAround(532, [](auto c) { return std::min({c.r, c.g, c.b}) > 170 && c.b >= c.g; }), 40) << "ball";
  EXPECT_GT(countAround(652, [](auto c) { return c.b > 2 * c.r && c.b > c.g + 50; }), 10) << "blue";
  EXPECT_GT(countAround(300, [](auto c) { return c.g > c.r + 40 && c.g > c.b + 40; }), 800) << "grass";
}

TEST_F(ArenaWindow, WithoutADisplayTheGameSuggestsHeadless) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(name);
  Process ada = Start("Ada", {});
  EXPECT_EQ(ada.ExitCode(), 1);
  EXPECT_EQ(ada.Errors(),
            "vortella: No window can be opened: there is no display. Use --headless to run without a window.\n");
}

}  // namespace
}  // namespace Arena

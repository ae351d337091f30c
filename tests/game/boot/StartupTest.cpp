/*
 * Follows the game from its boot scene through the update to the first script, and examines what
 * the finished core offers. `Boot` plays the resource server, loads the scene and steps the engine
 * until an error is logged, so both tests that use it are built to end in one. The other two skip
 * scene and update: they create the core directly with an empty main script, then open pages or
 * ask the interpreter which callback shapes it supports. The game's types are registered first in
 * either case, since scenes and prefabs refer to them by name.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "game/boot/AppStartup.h"
#include "game/boot/GameTypes.h"
#include "game/shell/GlobalData.h"
#include "net/client/NetworkState.h"
#include "net/protocol/Models.h"
#include "net/protocol/Operation.h"
#include "net/protocol/RPCModel.h"
#include "platform/app/UiKit.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Waits.h"
#include "platform/script/Interpreter.h"
#include "platform/script/Object.h"
#include "support/ScriptChecks.h"
#include "support/WebServer.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::StartsWith;

// The strings under `DownloadedRes` are names of objects in this same scene, so renaming one means
// changing both places. "Status" serves three of the fields, which spares the scene an
// announcement panel.
constexpr const char* kBootScene = R"({"children": [
  {"name": "Screen", "Canvas": {}, "Pimsel.Example.AppStartup": {},
   "DownloadedRes": {"_DownloadedResHintUI": "Retry", "_HintTxt": "Status", "_ProgressSlider": "Bar",
                     "_AnnouncementPanel": "Status", "_AnnouncementText": "Status"},
   "children": [
     {"name": "Status", "Text": {}}, {"name": "Bar", "Slider": {}},
     {"name": "Retry", "DownloadedResHintUI": {}, "children": [
       {"name": "HintTxt", "Text": {}},
       {"name": "RetryBtn", "Button": {}, "children": [{"name": "Label", "Text": {}}]}]}]}]})";

class Startup : public testing::Test {
 protected:
  Startup() { RegisterGameTypes(); }

  /// From a server that has nothing to download and answers every request for a record with `record`. Runs until
  /// there is an error.
  void Boot(const std::string& record, const std::string& script) {
    // Requests for .ini files get the configuration, all others the record. The server and the
    // references it captures live only as long as `Boot`, so the update has to be over when the
    // stepping ends.
    const Testing::WebServer server([&](const httplib::Request& request, httplib::Response& response) {
      const char* configuration = "[VFS]\nDownloadedResDirName=v1\n[ClientInfo]\nVersions=1.0\n";
      response.set_content(request.path.ends_with(".ini") ? configuration : record, "text/plain");
    });
    // The instance outlives a single test. It is reset before the address is set, as the reset
    // would wipe that too.
    GlobalData::Instance() = {};
    GlobalData::Instance().ResourceServerBaseUrl = server.BaseAddress();
    host.WriteAsset("VFSConfig.json", R"({"Groups": [{"GroupName": "abc"}]})");
    host.WriteAsset("Boot.scene", kBootScene);
    host.WriteAsset("scripts/main.lua", script);
    Host::Application::Current().scenes = {"Boot.scene"};
    Host::Scene::Current().Load(0);
    // The assertion leaves `Boot` alone: after a timeout the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(host.StepUntil([&] {
      // Overwritten at every step, so at the end it holds the errors of the last step only. The
      // harmless one is removed before the check for emptiness, or it would end the wait too
      // early.
      errors = host.log.TakeErrors();
      // A first start finds no build information on the device, and says so.
      std::erase_if(errors, [](const std::string& error) { return error.starts_with("Failed to load file"); });
      return !errors.empty();
    }));
  }

  Testing::TestEngine host;
  std::vector<std::string> errors;
};

TEST_F(Startup, RunsTheScriptAfterTheUpdateAndLogsAFailedStart) {
  Boot(R"({"BuildID": "1", "Files": []})", "print(Page ~= nil)\nerror('no lobby')");
  EXPECT_THAT(host.log.TakeMessages(), Contains("true"));
  EXPECT_THAT(errors, ElementsAre(StartsWith("scripts/main.lua:2: no lobby")));
}

// The answer is no JSON, so the update fails, and the error it logs ends the wait.
TEST_F(Startup, BuildsNoCoreAfterAFailedUpdate) {
  Boot("not a record", "");
  EXPECT_EQ(App::Core::Main(), nullptr);
}

TEST_F(Startup, PagesOpenHiddenAndInTheOrderOfTheirLayers) {
  host.WriteAsset("scripts/main.lua", "");
  App::Core& core = Pimsel::Example::AppStartup::CreateCore();
  core.Run().Result();
  // The expected order is 1000 times the layer plus the canvas's own 5: layer 2 gives 2005, layer
  // 0 gives 5 and layer -1 gives -995. A lower layer therefore stays behind whatever small order
  // its canvas has.
  for (const auto& [layer, order] : {std::pair{2, 2005}, {0, 5}, {-1, -995}}) {
    const std::string path = fmt::format("Page{}.prefab", layer);
    // Doubled braces are literal ones for `fmt::format`; the single pair takes the layer.
    host.WriteAsset(path,
                    fmt::format(R"({{"Canvas": {{"sortingOrder": 5}}, "App.UiPage": {{"sortingLayer": {}}}}})", layer));
    const auto opening = core.Get<App::UiKit>().OpenAsync(path);
    ASSERT_TRUE(host.StepUntil([&] { return opening.IsDone(); }));
    EXPECT_FALSE(opening.Result()->IsActive());
    EXPECT_EQ(opening.Result()->Get<Host::Canvas>()->sortingOrder, order);
  }
}

/// The signatures of `Shapes`, in the form in which the interpreter keeps them.
template <class... Shapes>
std::vector<Reflect::Signature> SignaturesOf() {
  // A function type cannot be passed by value, so a null pointer carries it. Inside `decltype`
  // nothing is called; only the resulting type is used, once for each shape.
  return {decltype(Reflect::CallOf(static_cast<Shapes*>(nullptr)))::MakeSignature()...};
}

TEST_F(Startup, ScriptFunctionsStandForTheGamesCallbackShapesAndNoOthers) {
  using Node = Host::Ref<Host::SceneObject>;
  using Part = Host::Ref<Host::Component>;
  using Picture = std::shared_ptr<Host::Texture>;
  using Host::PointerEvent;
  using Host::Task;
  using Script::Object;
  using TolkServer::Models::ChatData;
  using TolkServer::Models::PlayerInfo;
  host.WriteAsset("scripts/main.lua", "");
  App::Core& core = Pimsel::Example::AppStartup::CreateCore();
  core.Run().Result();
  // Refers into the interpreter, which the core owns, so it is valid only while the core lives.
  const Script::CallbackShapes& shapes = core.Get<Script::Interpreter>().Shapes();

  // Functions that give a result; an engine object is a scene object or a component.
  const auto withResult =
      SignaturesOf<Task<Object>(), bool(Object), std::int32_t(PlayerInfo), std::int64_t(ChatData), bool(PlayerInfo),
                   bool(const Reflect::Method*), bool(Node), bool(Part), bool(), float(), Task<>()>();
  // Functions that give none, and the native callbacks that a function is converted to.
  const auto withoutResult =
      SignaturesOf<void(Node), void(Part), void(Boxed), void(List<Node>), void(Dictionary<std::string, Part>),
                   void(bool), void(float), void(Boxed, std::string), void(bool, Node),
                   void(std::int32_t, std::int32_t), void(std::string), void(Object), void(Part, Node),
                   void(Node, Part), void(std::int32_t), void(Node, std::function<void()>), void(Node, std::string),
                   void(Task<>), void(PointerEvent), void(Host::Vector3), void(Picture), void(Picture, std::string),
                   void(Host::CancellationToken), void(PointerEvent, std::int32_t, std::int32_t),
                   void(std::vector<Boxed>), void(std::uint32_t), void(std::string, std::vector<Boxed>), void(DateTime),
                   void(Net::Share::NetworkState), void(Host::Vector2), void(Net::Share::RPCModel),
                   void(std::string, std::string), void()>();
  for (const auto& signatures : {withResult, withoutResult}) {
    // A shape added to the game's callbacks belongs in one of the lists above. The message prints
    // the signature, so a failure names the one that is not supported.
    for (const Reflect::Signature& shape : signatures) EXPECT_TRUE(shapes.Allows(shape)) << shape.ToString("shape");
  }

  // The client's callbacks that a script cannot serve: the ping, the lists, the switch order.
  for (const Reflect::Signature& shape :
       SignaturesOf<void(double), void(Net::Share::OperationList), void(std::string, std::uint16_t), bool(float),
                    std::int32_t(), void(Host::Vector4)>()) {
    // Shapes are matched exactly, not by what could be converted: `void(float)` is allowed but
    // `void(double)` is not, and `std::int32_t(PlayerInfo)` is but `std::int32_t()` is not.
    EXPECT_FALSE(shapes.Allows(shape)) << shape.ToString("shape");
  }
}

}  // namespace

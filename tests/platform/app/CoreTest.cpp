#include <gmock/gmock.h>

#include "platform/app/AppTypes.h"
#include "platform/app/PackageLayout.h"
#include "platform/engine/Waits.h"
#include "platform/os/File.h"
#include "support/TestEngine.h"

namespace {

using testing::ElementsAre;

std::vector<std::string> trace;

class Step final : public App::Service {
 public:
  explicit Step(std::string name) : name_(std::move(name)) {}

  [[nodiscard]] std::string_view Name() const override { return name_; }
  void Stop() override { trace.push_back("stop " + name_); }

  Host::Task<> Start(App::Core&) override {
    co_await Host::NextFrame();
    if (name_ == "broken") throw Error("broken");
    trace.push_back("start " + name_);
  }

 private:
  std::string name_;
};

class Hooks final : public App::Bootstrap {
  void OnInit(App::Core&) override { trace.emplace_back("init"); }
  void OnStart(App::Core&) override { trace.emplace_back("started"); }
  void OnQuit() override { trace.emplace_back("quit"); }
};

std::vector<std::string> Live(const std::vector<std::string>& services) {
  {
    Testing::TestEngine host;
    App::Core& core = App::Core::Create();
    for (const std::string& name : services) core.Add<Step>(name);
    core.AddBootstrap<Hooks>();
    core.onStartFailure = [](std::string_view name, const auto&) { trace.push_back("failed " + std::string(name)); };
    core.Run();
    host.Step(5);
  }
  EXPECT_EQ(App::Core::Main(), nullptr);
  return std::exchange(trace, {});
}

TEST(Core, StartsItsServicesInOrderUntilOneFails) {
  EXPECT_THAT(Live({"a", "b"}), ElementsAre("init", "start a", "start b", "started", "quit", "stop b", "stop a"));
  EXPECT_THAT(Live({"broken", "b"}), ElementsAre("init", "failed broken", "quit", "stop b", "stop broken"));
}

class Framework : public testing::Test {
 protected:
  Framework() {
    App::RegisterAppTypes();
    core_.Run();
  }

  Testing::TestEngine host_;
  App::Core& core_ = App::Core::Create();
  App::FileSystem& files_ = core_.Add<App::FileSystem>();
  App::UiKit& ui_ = core_.Add<App::UiKit>();
};

TEST_F(Framework, ADownloadedAssetHidesTheBuiltInOneAndNoPathLeavesItsFolder) {
  host_.WriteAsset("old.txt", "built in");
  host_.WriteAsset("new.txt", "built in");
  Os::ReplaceFile(App::PackageRoot() / App::kAssetsFolder / "new.txt", AsBytes("downloaded"));
  Os::ReplaceFile(App::PackageRoot() / "outside.txt", AsBytes("private"));

  const auto loading = files_.LoadTextAsync("new.txt");
  EXPECT_FALSE(loading.IsDone());
  host_.Step();

  EXPECT_EQ(loading.Result(), "downloaded");
  EXPECT_EQ(files_.LoadText("old.txt"), "built in");
  EXPECT_THROW((void)files_.LoadText("../outside.txt"), ArgumentError);
}

TEST_F(Framework, APagePassesInsertedStepsAndOneMayTurnItDown) {
  host_.WriteAsset("Page.prefab", R"({"Canvas": {}, "App.UiPage": {"sortingLayer": 2}})");
  host_.WriteAsset("Plain.prefab", "{}");
  const auto opened = ui_.OpenAsync("Page.prefab");
  const auto plain = ui_.OpenAsync("Plain.prefab");

  using Pipeline = App::Pipeline<App::UiEntity>;
  const auto refuse = [](App::UiEntity& entity) -> Host::Task<bool> { co_return entity.page->sortingLayer != 2; };
  ui_.openPipeline.Walk([&](Pipeline::Cursor& cursor) {
    if (cursor.Next() == nullptr)
      cursor.InsertAfter(std::make_shared<Pipeline::Step>(Pipeline::Step{"Refuse", refuse}));
    return true;
  });
  const auto refused = ui_.OpenAsync("Page.prefab");
  host_.Step(2);

  EXPECT_TRUE(opened.Result()->IsActiveInScene());
  EXPECT_THROW(plain.Result(), FormatError);
  EXPECT_FALSE(refused.Result());
  EXPECT_EQ(Host::Canvas::InDrawOrder().size(), 1U);
}

}  // namespace

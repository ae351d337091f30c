// The real client against a web server that the test can watch and break.

#include <fmt/core.h>

#include <mutex>

#include "examples/arena/ProgramsFixture.h"
#include "platform/app/PackageLayout.h"
#include "support/WebServer.h"

namespace Arena {
namespace {

using testing::Contains;
using testing::ElementsAre;
using Testing::Process;

// Path below the assets folder. The same text is what `Publish` is given, what the stalled
// request's path ends with and what `fetched_` notes, so the tests can compare them directly.
constexpr const char* kScript = "scripts/main.lua";

class ArenaUpdate : public ProgramsFixture {
 protected:
  ArenaUpdate() {
    resources_ = web_.BaseAddress();
    PublishGreeting("hello");
  }

  // `text` lands inside a single-quoted Lua string, so it must hold no quote, backslash or line
  // break.
  void PublishGreeting(const std::string& text) {
    Publish(kScript, fmt::format("Arena.Program.Say('the script says {}') Arena.Program.Succeed()", text));
  }

  /// Starts the client, and returns what its script says.
  std::string Greeting() {
    Process client = StartClient("Ada");
    EXPECT_EQ(client.ExitCode(), 0) << client.Errors();
    return client.Await("the script says ");
  }

  /// The assets that were asked for since the last call.
  Words TakeFetched() {
    // Server threads append while the test reads, hence the lock. The exchange leaves an empty
    // list, so the next call sees later requests only.
    const std::lock_guard lock(mutex_);
    return std::exchange(fetched_, {});
  }

  const std::filesystem::path served_ = tree_ / "files/VRTLRes" / App::PlatformName() / "1";

  /// While set, the script's download stands still after its first bytes.
  std::atomic<bool> stalls_ = false;

 private:
  // Runs on the server's threads, several of them perhaps at once, so what it shares with the test
  // is either fixed, atomic or guarded by `mutex_`.
  void Serve(const httplib::Request& request, httplib::Response& response) {
    // The leading slash has to go: joining `tree_` with an absolute path would discard `tree_`.
    const std::filesystem::path file = tree_ / request.path.substr(1);
    // A file outside the assets folder gets a relative path that begins with "..", so records and
    // configuration are not counted. An asset is noted before its existence is checked, so a
    // request that ends in 404 counts too.
    if (const std::string asset = file.lexically_relative(served_ / App::kAssetsFolder); !asset.starts_with("..")) {
      const std::lock_guard lock(mutex_);
      fetched_.push_back(asset);
    }
    if (!std::filesystem::exists(file)) {
      response.status = 404;
    } else if (stalls_ && request.path.ends_with(kScript)) {
      // Promises 1000 bytes, sends 5, then holds the connection until `stalls_` is cleared.
      // Returning false breaks it off, so even a client that waited has to ask for the script
      // again.
      response.set_content_provider(1000, "text/plain", [this](std::size_t, std::size_t, httplib::DataSink& sink) {
        sink.write("Arena", 5);
        (void)Testing::WaitUntil([&] { return !stalls_; });
        return false;
      });
    } else {
      response.set_content(std::string(AsText(Os::ReadFile(file))), "application/octet-stream");
    }
  }

  std::mutex mutex_;
  Words fetched_;
  // Declared last, so that it starts when all that `Serve` uses is built, and is destroyed before
  // any of that.
  Testing::WebServer web_{std::bind_front(&ArenaUpdate::Serve, this)};
};

TEST_F(ArenaUpdate, FetchesOnlyWhatChangedAndRunsTheNewScript) {
  EXPECT_EQ(Greeting(), "hello");
  EXPECT_THAT(TakeFetched(), testing::IsSupersetOf({kScript, "Assets/Res/AudioAssets/背景音乐.bytes"}));
  // Both starts use the data folder of "Ada", so the second finds everything in place and asks for
  // no asset.
  EXPECT_EQ(Greeting(), "hello");
  EXPECT_THAT(TakeFetched(), ElementsAre());

  PublishGreeting("HELLO");
  EXPECT_EQ(Greeting(), "HELLO");
  EXPECT_THAT(TakeFetched(), ElementsAre(kScript));
}

TEST_F(ArenaUpdate, AClientKilledHalfwayCompletesItAtTheNextStart) {
  stalls_ = true;
  Process killed = StartClient("Ada");
  const auto package = folder_ / "Ada/vfs" / App::PlatformName();
  // Waits for a moment with both kinds of file: the scene already among the finished assets, the
  // script still unchecked. For a folder that does not exist yet, `is_empty` returns false and
  // sets `none`, so the error must be looked at as well.
  ASSERT_TRUE(Testing::WaitUntil([&] {
    std::error_code none;
    return !std::filesystem::is_empty(package / App::kUncheckedFolder, none) && !none &&
           exists(package / App::kAssetsFolder / "Scenes/Match.scene");
  }));
  killed.Stop(SIGKILL);
  stalls_ = false;
  // Drops the killed client's requests, so that the check below sees those of the new start alone.
  TakeFetched();

  EXPECT_EQ(Greeting(), "hello");
  EXPECT_THAT(TakeFetched(), testing::AllOf(Contains(kScript), testing::Not(Contains("Scenes/Match.scene"))));
}

TEST_F(ArenaUpdate, ASecondClientOfTheSameDataFolderStopsBeforeItHarmsTheFirst) {
  stalls_ = true;
  Process first = StartClient("Ada");
  const auto unchecked = folder_ / "Ada/vfs" / App::PlatformName() / App::kUncheckedFolder;
  ASSERT_TRUE(Testing::WaitUntil([&] {
    std::error_code none;
    return !std::filesystem::is_empty(unchecked, none) && !none;
  }));
  // The first client must still be stalled here, or it could finish and release the folder before
  // the second one looks.
  ExpectFailure(StartClient("Ada"), "cannot update from http.*data folder .* is in use by another client");
  stalls_ = false;
  EXPECT_EQ(first.ExitCode(), 0) << first.Errors();
  EXPECT_EQ(first.Await("the script says "), "hello");

  TakeFetched();
  // Nothing is left to fetch, which shows that the refused client did not spoil the files of the
  // first.
  EXPECT_EQ(Greeting(), "hello");
  EXPECT_THAT(TakeFetched(), ElementsAre());
}

TEST_F(ArenaUpdate, WhatCannotBeMendedEndsAHeadlessClientWithTheReason) {
  // Written past `Publish`, so the records still describe the old script and the hash no longer
  // fits.
  Os::ReplaceFile(served_ / App::kAssetsFolder / kScript, AsBytes("Arena.Program.Succeed()"));
  ExpectFailure(StartClient("Ada"), "cannot update from http.*hash");

  Os::RemoveFile(served_ / App::kAssetsFolder / kScript);
  ExpectFailure(StartClient("Ada"), "cannot update from http.*not found.*main.lua");

  Os::ReplaceFile(served_ / App::kRecordsFolder / "build_info.json", AsBytes("<html>"));
  ExpectFailure(StartClient("Ada"), "cannot update from http");

  Publish(kScript, "\n\nthis is no script");
  ExpectFailure(StartClient("Ada"), "cannot start: .*main.lua:3");

  resources_ = "http://127.0.0.1:1";
  ExpectFailure(StartClient("Ada"), "cannot update from http://127.0.0.1:1/: .*connect");
}

}  // namespace
}  // namespace Arena

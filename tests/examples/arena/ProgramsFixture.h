#pragma once

#include <gmock/gmock.h>

#include <memory>

#include "arena/resources/Pack.h"
#include "platform/os/File.h"
#include "support/Process.h"

namespace Arena {

using Words = std::vector<std::string>;

/// The example's resources in a tree of the test's own, and its two programs as processes.
class ProgramsFixture : public testing::Test {
 protected:
  ProgramsFixture() {
    setenv("VORTELLA_DATA", (folder_ / "server").c_str(), 1);
    std::filesystem::create_directory(folder_ / "changed");
    Pack();
  }

  /// A sanitizer's finding shows in the exit code.
  void TearDown() override {
    if (server_) {
      EXPECT_EQ(server_->Stop(SIGTERM), 0) << server_->Errors();
    }
  }

  static std::string Asset(const std::string& path) {
    return std::string(AsText(Os::ReadFile(ARENA_ASSETS "/" + path)));
  }

  void Publish(const std::string& path, const std::string& content) {
    Os::ReplaceFile(folder_ / "changed" / path, AsBytes(content));
    Pack();
  }

  void StartServer(Words options) {
    options.insert(options.begin(), {SERVER, "--port", "0", "--resource-tree", tree_});
    server_ = std::make_unique<Testing::Process>(options);
    resources_ = server_->Await("resources at ");
    port_ = static_cast<std::uint16_t>(std::stoi(server_->Await("listening on port ")));
  }

  /// Clients of one name share their data folder.
  [[nodiscard]] Testing::Process StartClient(const std::string& name, Words options = {}) const {
    options.insert(options.begin(), {CLIENT, "--headless", "--auto-play", "--resources", resources_, "--name", name,
                                     "--data", folder_ / name});
    return Testing::Process(options);
  }

  static void ExpectFailure(Testing::Process&& program, const std::string& reason) {
    EXPECT_EQ(program.ExitCode(), 1) << reason;
    EXPECT_THAT(program.Errors(), testing::ContainsRegex(reason));
  }

  const Testing::TempFolder folder_;
  const std::filesystem::path tree_ = folder_ / "tree";
  std::unique_ptr<Testing::Process> server_;
  std::string resources_;
  std::uint16_t port_ = 0;

 private:
  void Pack() const {
    PackResources(ARENA_ASSETS "/../GlobalData.ini", {ARENA_ASSETS, BUILT_ASSETS, folder_ / "changed"}, tree_);
  }
};

}  // namespace Arena

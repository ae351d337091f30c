// The scripts as a newcomer meets them, run as processes.

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "support/Process.h"
#include "support/TempFolder.h"

namespace {

using testing::HasSubstr;
using Testing::Process;

TEST(Scripts, RefuseAFirstWordThatIsNeitherAPresetNorAnOption) {
  for (const std::string script : {"test", "build", "cross-check"}) {
    SCOPED_TRACE(script);
    // A word taken for something else would start a whole build, which the time-out ends.
    Process run({"/usr/bin/timeout", "--signal=KILL", "60", PROJECT_ROOT "/scripts/" + script, "tasn"});
    EXPECT_EQ(run.ExitCode(), 2);
    EXPECT_THAT(run.Errors(), HasSubstr("There is no preset named 'tasn'. The presets are: release"));
    EXPECT_THAT(run.Errors(), HasSubstr(" tsan"));
  }
}

/// What a user that is not the checkout's owner may read and enter.
void OpenToOthers(const std::filesystem::path& path) {
  using std::filesystem::perms;
  std::filesystem::permissions(path, perms::owner_all | perms::others_read | perms::others_exec);
}

/// The scripts and what they read, in a folder of their own: a checkout may lie where only its owner can enter.
void CopyScripts(const std::filesystem::path& checkout) {
  std::filesystem::create_directory(checkout / "scripts");
  for (const char* file : {"scripts/common.sh", "scripts/packages.txt", "CMakePresets.json"}) {
    std::filesystem::copy_file(std::filesystem::path(PROJECT_ROOT) / file, checkout / file);
    OpenToOthers(checkout / file);
  }
  OpenToOthers(checkout);
  OpenToOthers(checkout / "scripts");
}

TEST(Scripts, SayWhatToDoWhenPackagesAreMissingAndThereIsNeitherRootNorSudo) {
  if (!std::filesystem::exists("/usr/bin/apt-get")) GTEST_SKIP() << "The scripts install packages only with apt.";
  // A path on which only what the installation needs is found, and sudo is not.
  const Testing::TempFolder bin, checkout;
  OpenToOthers(bin.Path());
  for (const char* tool : {"bash", "dirname", "nproc", "dpkg-query", "apt-get", "mkdir", "cat"}) {
    std::filesystem::create_symlink(std::filesystem::path("/usr/bin") / tool, bin / tool);
  }
  CopyScripts(checkout.Path());
  const std::string common = (checkout / "scripts/common.sh").string();
  std::vector<std::string> asUser;
  // Root would need no sudo.
  if (geteuid() == 0) asUser = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  const auto run = [&](const std::string& line) {
    std::vector<std::string> command = asUser;
    command.insert(command.end(), {"/usr/bin/bash", "-c", "PATH=" + bin.Path().string() + " && " + line});
    return std::make_unique<Process>(command);
  };
  if (run("test -r " + common)->ExitCode() != 0) {
    GTEST_SKIP() << "The user nobody cannot read " << common << ": a folder above it is closed to others.";
  }

  const auto install =
      run("source " + common + " && packages_of() { echo vortella-absent-package; } && install_packages build");
  EXPECT_EQ(install->ExitCode(), 1);
  EXPECT_THAT(install->Errors(), HasSubstr("vortella-absent-package"));
  EXPECT_THAT(install->Errors(), HasSubstr("as root or through sudo"));
}

}  // namespace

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

TEST(Scripts, SayWhatToDoWhenPackagesAreMissingAndThereIsNeitherRootNorSudo) {
  if (!std::filesystem::exists("/usr/bin/apt-get")) GTEST_SKIP() << "The scripts install packages only with apt.";
  // A path on which only what the installation needs is found, and sudo is not.
  const Testing::TempFolder bin;
  std::filesystem::permissions(bin.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
  for (const char* tool : {"bash", "dirname", "nproc", "dpkg-query", "apt-get", "mkdir", "cat"}) {
    std::filesystem::create_symlink(std::filesystem::path("/usr/bin") / tool, bin / tool);
  }
  const std::string install = "PATH=" + bin.Path().string() +
                              " && source " PROJECT_ROOT
                              "/scripts/common.sh && packages_of() { echo vortella-absent-package; } && "
                              "install_packages build";
  std::vector<std::string> command = {"/usr/bin/bash", "-c", install};
  // Root would need no sudo.
  if (geteuid() == 0)
    command.insert(command.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  Process run(command);
  EXPECT_EQ(run.ExitCode(), 1);
  EXPECT_THAT(run.Errors(), HasSubstr("vortella-absent-package"));
  EXPECT_THAT(run.Errors(), HasSubstr("as root or through sudo"));
}

}  // namespace

#pragma once

#include <filesystem>

namespace Arena {

/// Where the build puts the example's data: "arena", beside the folder of the running program.
[[nodiscard]] inline std::filesystem::path DataOfTheBuild() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "arena";
}

}  // namespace Arena

#pragma once

#include <filesystem>

namespace Arena {

/// Where the build puts the example's data: "arena", beside the folder of the running program.
[[nodiscard]] inline std::filesystem::path DataOfTheBuild() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "arena";
}

/// In a client's data folder, for its user alone: the secret of its logins, which lets a client that is started again
/// on the folder take its seat back.
inline constexpr const char* kSecretFile = "login-secret";

}  // namespace Arena

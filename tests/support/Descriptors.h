#pragma once

#include <algorithm>
#include <filesystem>

namespace Testing {

/// This process's. Pipes are left out: the undefined-behaviour sanitizer opens one for a moment, on any thread,
/// whenever it checks a type for the first time.
[[nodiscard]] inline int OpenDescriptors() {
  const auto counts = [](const std::filesystem::directory_entry& entry) {
    std::error_code closed;
    const std::string target = std::filesystem::read_symlink(entry, closed);
    return !closed && !target.starts_with("pipe:");
  };
  return static_cast<int>(std::ranges::count_if(std::filesystem::directory_iterator("/proc/self/fd"), counts));
}

}  // namespace Testing

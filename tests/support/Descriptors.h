#pragma once

#include <algorithm>
#include <array>
#include <filesystem>

namespace Testing {

/// This process's, less those that the runtime opens for a moment on any thread: the undefined-behaviour sanitizer's
/// pipe, and the system's files that tell the number of cores or the time zone.
[[nodiscard]] inline int OpenDescriptors() {
  const auto counts = [](const std::filesystem::directory_entry& entry) {
    std::error_code closed;
    const std::string target = std::filesystem::read_symlink(entry, closed);
    const auto isIn = [&](const char* prefix) { return target.starts_with(prefix); };
    return !closed && std::ranges::none_of(std::array{"pipe:", "/sys/", "/proc/", "/etc/", "/usr/"}, isIn);
  };
  return static_cast<int>(std::ranges::count_if(std::filesystem::directory_iterator("/proc/self/fd"), counts));
}

}  // namespace Testing

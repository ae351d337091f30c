#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace Testing {

/// What a shell command prints: for asking an independent program. Raises an error when the command fails.
inline std::string Shell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("Could not run: " + command);
  std::string output;
  for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) output += static_cast<char>(c);
  if (pclose(pipe) != 0) throw std::runtime_error("Failed: " + command);
  return output;
}

}  // namespace Testing

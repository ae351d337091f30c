#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Errors.h"

namespace Net::Share {

/// The source did not become a loaded library. The message is what the compiler or the loader said.
class CompileError : public Error {
 public:
  using Error::Error;
};

/// A private temporary folder in which one shared library is built. It is removed with all that it holds.
class Workshop {
 public:
  Workshop();
  ~Workshop();
  Workshop(const Workshop&) = delete;
  Workshop& operator=(const Workshop&) = delete;

  [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

  /// Runs `command`, a compiler and its arguments, without a shell. Loads the result for the rest of the process's
  /// life, since type descriptions come to point into it, and gives the address of `symbol`.
  [[nodiscard]] void* BuildAndLoad(std::vector<std::string> command, const char* symbol) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace Net::Share

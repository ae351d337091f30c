#pragma once

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace Testing {

/// A program that runs beside the test, and that is killed with this object or with the test at the latest.
class Process {
 public:
  static constexpr std::chrono::seconds kPatience{120};

  /// The first word is the program's path.
  explicit Process(std::vector<std::string> command) : id_(Start(command, folder_ / "out", folder_ / "errors")) {}
  ~Process() { Stop(SIGKILL); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  /// What it has written so far.
  [[nodiscard]] std::string Output() const { return Read("out"); }
  [[nodiscard]] std::string Errors() const { return Read("errors"); }

  /// The rest of the first whole line that has `text` in it. Throws when the program ends without one.
  std::string Await(const std::string& text) {
    std::optional<std::string> rest;
    (void)WaitUntil(
        [&] {
          const bool ended = HasEnded();
          return (rest = RestOfLine(text)) || ended;
        },
        kPatience);
    if (!rest) throw std::runtime_error("No \"" + text + "\" in:\n" + Output() + Errors());
    return *rest;
  }

  bool HasEnded() {
    int status = 0;
    if (!exitCode_ && waitpid(id_, &status, WNOHANG) == id_) {
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return exitCode_.has_value();
  }

  /// As a shell gives it: 128 + the number of a signal that ended it. -1 when it does not end.
  int ExitCode() {
    return WaitUntil([&] { return HasEnded(); }, kPatience) ? *exitCode_ : -1;
  }

  void Signal(int number) {
    if (!HasEnded()) kill(id_, number);
  }

  int Stop(int number) {
    Signal(number);
    return ExitCode();
  }

 private:
  static pid_t Start(std::vector<std::string>& command, const std::string& out, const std::string& errors) {
    std::vector<char*> words;
    for (std::string& word : command) words.push_back(word.data());
    words.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("Cannot start " + command[0]);
    if (child > 0) return child;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT, 0600), STDOUT_FILENO);
    dup2(open(errors.c_str(), O_WRONLY | O_CREAT, 0600), STDERR_FILENO);
    closefrom(STDERR_FILENO + 1);
    execv(words[0], words.data());
    _exit(127);
  }

  [[nodiscard]] std::string Read(const char* name) const {
    std::ostringstream content;
    content << std::ifstream(folder_ / name).rdbuf();
    return content.str();
  }

  [[nodiscard]] std::optional<std::string> RestOfLine(const std::string& text) const {
    const std::string output = Output();
    const std::size_t found = output.find(text);
    const std::size_t end = output.find('\n', found);
    if (end == std::string::npos) return std::nullopt;
    return output.substr(found + text.size(), end - found - text.size());
  }

  TempFolder folder_;
  pid_t id_;
  std::optional<int> exitCode_;
};

}  // namespace Testing

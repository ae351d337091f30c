#pragma once

#include <fmt/core.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/Shell.h"

namespace Testing {

/// An X server of the test's own, on a free display number. It is the display of this process and of its children.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height) {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("No pipe.");
    server_ = Start(fmt::format("{}x{}x24", width, height), std::to_string(ends[1]));
    close(ends[1]);
    std::string name = ":";
    for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';) name += digit;
    close(ends[0]);
    if (name == ":") throw std::runtime_error("Xvfb did not start.");
    setenv("DISPLAY", name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The software renderer then starts no threads, whose ways of waiting the thread sanitizer cannot see.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);  // A test is not to be heard.
  }

  ~VirtualDisplay() {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }

  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// Works the keyboard and the mouse, by the commands of xdotool.
  static std::string Do(const std::string& commands) { return Shell("xdotool " + commands); }

 private:
  /// The server writes its number to the descriptor once it takes clients.
  static pid_t Start(const std::string& screen, const std::string& descriptor) {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("No process.");
    if (child > 0) return child;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", nullptr);
    _exit(EXIT_FAILURE);
  }

  pid_t server_ = 0;
};

}  // namespace Testing

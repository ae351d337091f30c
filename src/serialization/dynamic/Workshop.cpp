#include "serialization/dynamic/Workshop.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/os/File.h"

namespace Net::Share {
namespace {

std::string ErrorText(int code) { return std::generic_category().message(code); }

/// Starts `command` with both of its outputs going to the file `output`.
pid_t Spawn(std::vector<std::string>& command, const std::filesystem::path& output) {
  std::vector<char*> arguments;
  for (std::string& argument : command) arguments.push_back(argument.data());
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  const int failure = posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failure != 0) throw CompileError(fmt::format("Could not run {}: {}", command.front(), ErrorText(failure)));
  return child;
}

bool Succeeds(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

Workshop::Workshop() {
  std::string pattern = std::filesystem::temp_directory_path() / "vortella-binders-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    throw IoError(fmt::format("Could not make {}: {}", pattern, ErrorText(errno)));
  folder_ = pattern;
}

Workshop::~Workshop() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void* Workshop::BuildAndLoad(std::vector<std::string> command, const char* symbol) const {
  const std::filesystem::path library = folder_ / "library.so";
  const std::filesystem::path output = folder_ / "output.txt";
  command.insert(command.end(), {"-shared", "-fPIC", "-o", library});
  if (!Succeeds(Spawn(command, output))) throw CompileError(std::string(AsText(Os::ReadFile(output))));

  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* address = handle != nullptr ? dlsym(handle, symbol) : nullptr;
  if (address == nullptr) throw CompileError(dlerror());
  return address;
}

}  // namespace Net::Share

/*
 * Points the operating system layer at the given data folder for as long as the application lives,
 * and finds the cache folder and the device id below it.
 */
#include "platform/engine/Application.h"

#include <fmt/core.h>

#include <algorithm>
#include <random>
#include <thread>

#include "platform/os/File.h"
#include "platform/os/Folders.h"

namespace Host {

// The facts have been moved into the base by the time the body runs, so `dataFolder` there is the
// inherited member.
Application::Application(ApplicationFacts facts) : ApplicationFacts(std::move(facts)) {
  if (!dataFolder.empty()) Os::SetPersistentDataPath(dataFolder);
}

Application::~Application() {
  if (!dataFolder.empty()) Os::SetPersistentDataPath({});
}

std::filesystem::path Application::PersistentDataPath() const { return Os::PersistentDataPath(); }

std::filesystem::path Application::CachePath() const {
  auto path = PersistentDataPath() / "cache";
  Os::CreateFolder(path);
  return path;
}

std::string Application::DeviceId() const {
  const auto path = PersistentDataPath() / "device-id";
  if (!std::filesystem::exists(path)) {
    std::random_device random;
    // Each draw is padded to eight digits, so four of them always make 32.
    Os::ReplaceFile(path, AsBytes(fmt::format("{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random())));
  }
  return std::string(AsText(Os::ReadFile(path)));
}

// The standard library may report 0 when it cannot tell the number, hence the lower bound.
int Application::ProcessorCount() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

}  // namespace Host

#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Task.h"

namespace App {

class Core;

class Service : public Host::TaskOwner {
 public:
  virtual ~Service() = default;

  [[nodiscard]] virtual std::string_view Name() const = 0;
  virtual Host::Task<> Start(Core& /*core*/) { co_return; }

  /// The application quits; the scene still stands.
  virtual void Stop() {}
};

/// The application's own hooks into the life of the core.
class Bootstrap {
 public:
  virtual ~Bootstrap() = default;

  /// The services are there, and none has started.
  virtual void OnInit(Core& core) = 0;
  virtual void OnStart(Core& /*core*/) {}
  virtual void OnQuit() {}
  virtual void OnAppRestart() {}
};

/// Holds the application's services and starts them in order. Main thread only.
class Core final : public Host::TaskOwner {
 public:
  /// A new core becomes the main one, and lives until the engine ends. For an earlier one this is a restart: its hooks
  /// are told so and its services stop.
  static Core& Create();

  /// Null when there is none.
  [[nodiscard]] static Core* Main();

  template <std::derived_from<Service> T, class... Arguments>
  T& Add(Arguments&&... arguments) {
    return static_cast<T&>(*services_.emplace_back(std::make_unique<T>(std::forward<Arguments>(arguments)...)));
  }

  template <std::derived_from<Bootstrap> T>
  void AddBootstrap() {
    hooks_.push_back(std::make_unique<T>());
  }

  /// Null when the service was not added.
  template <std::derived_from<Service> T>
  [[nodiscard]] T* Find() const {
    for (const auto& service : services_) {
      if (T* typed = dynamic_cast<T*>(service.get())) return typed;
    }
    return nullptr;
  }

  /// Raises `NullReferenceError` when the service was not added.
  template <std::derived_from<Service> T>
  [[nodiscard]] T& Get() const {
    T* service = Find<T>();
    if (service == nullptr) throw NullReferenceError("The application's core does not have that service.");
    return *service;
  }

  /// `OnInit` of every hook, the start of every service, then `OnStart` of every hook. An error of a hook is logged.
  /// A service that fails ends the run, since those after it build on it.
  Host::Task<> Run();

  /// A service has failed to start.
  [[nodiscard]] bool HasFailed() const { return hasFailed_; }

  /// Without one, the failure is the run's.
  std::function<void(std::string_view serviceName, const std::exception_ptr& error)> onStartFailure;

 private:
  Core() = default;
  void End(void (Bootstrap::*hook)());

  std::vector<std::unique_ptr<Service>> services_;
  std::vector<std::unique_ptr<Bootstrap>> hooks_;
  bool ended_ = false;
  bool hasFailed_ = false;
};

/// That service of the main core. Raises `NullReferenceError` when either is missing.
template <std::derived_from<Service> T>
[[nodiscard]] T& MainService() {
  if (Core::Main() == nullptr) throw NullReferenceError("The application's core has not been created.");
  return Core::Main()->Get<T>();
}

}  // namespace App

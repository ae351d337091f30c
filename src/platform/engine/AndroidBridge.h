#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Host {

/// An object of the phone's system. A port derives from it to keep its own handle.
struct AndroidObject {
  explicit AndroidObject(std::string_view name) : className(name) {}
  virtual ~AndroidObject() = default;

  std::string className;
};

using AndroidArgument = std::variant<std::string, std::shared_ptr<AndroidObject>>;

/// The calls into the system's side of the application, for a port to override. This one has no such side: it hands
/// out empty objects and logs each call with its texts.
class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  [[nodiscard]] virtual std::shared_ptr<AndroidObject> CurrentActivity();

  /// With the constructor that takes no arguments.
  [[nodiscard]] virtual std::shared_ptr<AndroidObject> Create(std::string_view className);

  virtual void Call(AndroidObject& object, std::string_view method, const std::vector<AndroidArgument>& arguments);
};

}  // namespace Host

/*
 * Answers each request for a system object with a new one that holds little more than its class
 * name, and turns each call into one log line.
 */
#include "platform/engine/AndroidBridge.h"

#include "platform/engine/Log.h"

namespace Host {

std::shared_ptr<AndroidObject> AndroidBridge::CurrentActivity() { return Create("currentActivity"); }

std::shared_ptr<AndroidObject> AndroidBridge::Create(std::string_view className) {
  return std::make_shared<AndroidObject>(className);
}

void AndroidBridge::Call(AndroidObject&, std::string_view method, const std::vector<AndroidArgument>& arguments) {
  std::string line(method);
  for (const AndroidArgument& argument : arguments) {
    // An object among the arguments is left out of the line: `show` with the text "a" and an
    // object logs "show a".
    if (const auto* text = std::get_if<std::string>(&argument)) line += ' ' + *text;
  }
  Log::Info(line);
}

}  // namespace Host

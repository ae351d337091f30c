#pragma once

#include <string>
#include <string_view>

#include "platform/base/DateTime.h"
#include "platform/base/Event.h"
#include "platform/base/ToText.h"
#include "platform/reflect/Describe.h"

// Inside `Net` this namespace hides the template of the same name, which is therefore written `::Event` there.
namespace Net::Event {

/// The framework's log. It writes nowhere itself: each line goes to the handlers of its level, on the calling thread,
/// and is dropped unformatted when there are none. Usable from any thread, also while statics are made or destroyed.
class NDebug {
 public:
  using Handlers = ::Event<const std::string&>;
  using Handler = Handlers::Handler;

  [[nodiscard]] static Handlers& LogHandle();
  [[nodiscard]] static Handlers& LogWarningHandle();
  [[nodiscard]] static Handlers& LogErrorHandle();

  /// `message` is anything that `ToText` takes.
  static void Log(const auto& message) { Write(LogHandle(), "Log", message); }
  static void LogWarning(const auto& message) { Write(LogWarningHandle(), "Warning", message); }
  static void LogError(const auto& message) { Write(LogErrorHandle(), "Error", message); }

  /// Adds the handler to all three levels, and returns it for `RemoveLogAll`.
  static Handler BindLogAll(Handler handler);
  static void RemoveLogAll(const Handler& handler);

  /// "[2021-03-04 14:05:07:57][Log] text". The last field of the time repeats the minute and the second, unpadded.
  [[nodiscard]] static std::string FormatLine(DateTime time, std::string_view level, std::string_view text);

 private:
  static void Write(const Handlers& handlers, std::string_view level, const auto& message) {
    if (handlers) handlers(FormatLine(DateTime::Now(), level, ToText(message)));
  }
};

void Describe(Reflect::TypeBuilder<NDebug>& type);

}  // namespace Net::Event

namespace Net {
using Event::NDebug;
}  // namespace Net

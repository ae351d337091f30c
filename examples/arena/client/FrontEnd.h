#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/speakers/Speakers.h"
#include "platform/desktop/Window.h"

namespace Arena {

struct FrontEndOptions {
  bool fullScreen = false;

  /// A PNG file; empty for none.
  std::string screenshot;

  /// A client that is catching up draws only some logic frames, and then saves the first that it draws from this on.
  std::uint16_t screenshotFrame = 150;
};

/// The window and the speakers of the running engine, which must outlive them.
class FrontEnd {
 public:
  /// Throws `Desktop::NoWindowError`.
  explicit FrontEnd(FrontEndOptions options);
  ~FrontEnd();

 private:
  void SaveScreenshotWhenDue();

  FrontEndOptions options_;
  Desktop::Window window_;
  Audio::Speakers speakers_;
  Handler<> onPresent_;
};

}  // namespace Arena

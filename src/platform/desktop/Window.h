#pragma once

#include <memory>
#include <string>

#include "platform/base/Errors.h"
#include "platform/base/Event.h"
#include "platform/desktop/Picture.h"

namespace Desktop {

/// The machine lacks a display, a graphics driver or the font. The text says which.
class NoWindowError : public Error {
 public:
  using Error::Error;
};

struct WindowOptions {
  std::string title;

  /// The whole display in place of a window that the user can resize, whatever the application asks for.
  bool fullScreen = false;
};

/// Shows the running engine's scene after every frame, and gives it the keys, the mouse and touches before the next.
/// Closing it quits the engine. It only reads the scene. There is one at a time, and it must end before the engine.
///
/// A resolution that the application asks for sizes the window and fixes the picture's shape: from then on the picture
/// is the largest of that shape that fits, between black bars.
class Window {
 public:
  /// Throws `NoWindowError`.
  explicit Window(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Draws the scene as it stands, without the bars.
  [[nodiscard]] Picture Capture();

 private:
  struct Parts;

  std::unique_ptr<Parts> parts_;
  Handler<> poll_;
  Handler<> present_;
  Handler<Host::PixelSize> resize_;
};

}  // namespace Desktop

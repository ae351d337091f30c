#pragma once

#include <optional>

#include "platform/desktop/Letterbox.h"
#include "platform/desktop/Sdl.h"
#include "platform/desktop/Window.h"

namespace Desktop {

/// The operating system's window, with an OpenGL ES 2 context that is current for as long as it lives.
class Display {
 public:
  /// Throws `NoWindowError`.
  Display(const WindowOptions& options, Host::PixelSize size);

  /// Of the main display, on which the window opens.
  [[nodiscard]] static Host::PixelSize NativeSize();

  /// Gives the picture that shape for good, and the window that size if the desktop has room for it.
  void Reshape(Host::PixelSize wanted);

  [[nodiscard]] Letterbox PictureArea() const;

  /// In the units of mouse events, which on a dense display are larger than pixels.
  [[nodiscard]] Host::Vector2 WindowSize() const;

  /// From those units and the window's upper left corner, to pixels from the picture's lower left one.
  [[nodiscard]] Host::Vector2 ToPicture(const Host::Vector2& windowPoint) const;

  void Swap() { SDL_GL_SwapWindow(window_.get()); }

 private:
  struct Video {
    Video();
    ~Video() { SDL_Quit(); }
  };

  bool Open(const WindowOptions& options, Host::PixelSize size, int samples);
  [[nodiscard]] Host::PixelSize DrawableSize() const;

  Video video_;
  SdlPointer<SDL_Window, SDL_DestroyWindow> window_;
  SdlPointer<void, SDL_GL_DeleteContext> context_;
  std::optional<Host::PixelSize> shape_;
};

}  // namespace Desktop

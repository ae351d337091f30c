#include "platform/desktop/Display.h"

#include <fmt/core.h>

#include <cstdlib>
#include <string>
#include <string_view>

#ifdef __SANITIZE_ADDRESS__
// The graphics driver stays loaded, or what its global variables point to would count as leaked.
extern "C" int dlclose(void*) { return 0; }

// SDL never shuts the message bus's library down, which nothing here calls.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so"; }
#endif

namespace Desktop {
namespace {

constexpr int kSamplesPerPixel = 4;

/// With no display at hand, SDL settles for a driver that shows nothing.
bool ShowsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

/// Wayland's library writes an error of its own when it has no socket to look for: one named by WAYLAND_SOCKET or by
/// an absolute WAYLAND_DISPLAY, or one in XDG_RUNTIME_DIR.
bool CanReachWayland() {
  const auto isAbsolute = [](const char* name) { return name != nullptr && name[0] == '/'; };
  return std::getenv("WAYLAND_SOCKET") != nullptr || isAbsolute(std::getenv("WAYLAND_DISPLAY")) ||
         isAbsolute(std::getenv("XDG_RUNTIME_DIR"));
}

/// SDL's video drivers but Wayland, in SDL's order.
std::string AllButWayland() {
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name != "wayland") drivers.append(drivers.empty() ? "" : ",").append(name);
  }
  return drivers;
}

void AskForContext(int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

Host::PixelSize ShrunkToDesktop(Host::PixelSize size) {
  SDL_Rect room;
  if (SDL_GetDisplayUsableBounds(0, &room) != 0 || (size.width <= room.w && size.height <= room.h)) return size;
  return Letterbox::Fit(size, {room.w, room.h}).size;
}

}  // namespace

Display::Video::Video() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Only where X cannot be reached either, since SDL would then try Wayland next; SDL_VIDEODRIVER in the environment
  // takes precedence over this.
  if (std::getenv("DISPLAY") == nullptr && !CanReachWayland()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, AllButWayland().c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) == 0 && !ShowsNothing(SDL_GetCurrentVideoDriver())) return;
  SDL_Quit();
  throw NoWindowError("No window can be opened: there is no display.");
}

Display::Display(const WindowOptions& options, Host::PixelSize size) {
  if (!Open(options, size, kSamplesPerPixel) && !Open(options, size, 0)) {
    throw NoWindowError(fmt::format("No window can be opened with OpenGL ES 2: {}.", SDL_GetError()));
  }
  // The engine paces the frames, and must go on while the window is hidden.
  SDL_GL_SetSwapInterval(0);
}

bool Display::Open(const WindowOptions& options, Host::PixelSize size, int samples) {
  // Without a window manager, a window that asks for the whole screen stays as large as it was made.
  const auto [width, height] = options.fullScreen ? NativeSize() : ShrunkToDesktop(size);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                       (options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
  AskForContext(samples);
  window_.reset(
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags));
  if (window_) context_.reset(SDL_GL_CreateContext(window_.get()));
  return context_ != nullptr;
}

Host::PixelSize Display::NativeSize() {
  SDL_DisplayMode mode{};
  SDL_GetDesktopDisplayMode(0, &mode);
  return {std::max(mode.w, 1), std::max(mode.h, 1)};
}

void Display::Reshape(Host::PixelSize wanted) {
  shape_ = wanted;
  if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0) return;
  const auto [width, height] = ShrunkToDesktop(wanted);
  SDL_SetWindowSize(window_.get(), width, height);
  SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

Letterbox Display::PictureArea() const {
  const Host::PixelSize room = DrawableSize();
  return Letterbox::Fit(shape_.value_or(room), room);
}

Host::Vector2 Display::WindowSize() const {
  Host::PixelSize size;
  SDL_GetWindowSize(window_.get(), &size.width, &size.height);
  return size.ToVector();
}

Host::Vector2 Display::ToPicture(const Host::Vector2& windowPoint) const {
  const Host::Vector2 room = DrawableSize().ToVector();
  const Host::Vector2 fromTop = windowPoint * (room / WindowSize());
  const Letterbox area = PictureArea();
  return {fromTop.x - static_cast<float>(area.left), room.y - fromTop.y - static_cast<float>(area.bottom)};
}

Host::PixelSize Display::DrawableSize() const {
  Host::PixelSize size;
  SDL_GL_GetDrawableSize(window_.get(), &size.width, &size.height);
  return {std::max(size.width, 1), std::max(size.height, 1)};
}

}  // namespace Desktop

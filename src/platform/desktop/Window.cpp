/*
 * Ties the display and the renderer to the engine through three handlers. At the start of a frame
 * input is fed and the picture's area measured; at its end that same area is drawn and the display
 * swapped. A requested resolution reshapes the display in between.
 */
#include "platform/desktop/Window.h"

#include "platform/desktop/Display.h"
#include "platform/desktop/InputFeed.h"
#include "platform/desktop/Renderer.h"
#include "platform/engine/Engine.h"

namespace Desktop {

using Host::Engine;
using Host::Phase;
using Host::Screen;

struct Window::Parts {
  explicit Parts(const WindowOptions& options) : display(options, Screen::Current().size) {}

  void Measure() {
    area = display.PictureArea();
    Screen::Current().size = area.size;
  }

  // Declared before the renderer, so it is built first and destroyed last.
  Display display;
  Renderer renderer;

  /// What this frame was laid out for.
  Letterbox area;
};

Window::Window(const WindowOptions& options) : parts_(std::make_unique<Parts>(options)) {
  Screen::Current().displaySize = Display::NativeSize();
  parts_->Measure();
  resize_ = Screen::Current().ResolutionRequested.Add([this](Host::PixelSize wanted) {
    parts_->display.Reshape(wanted);
    // Renews the screen's size within the request, not only at the next frame.
    parts_->Measure();
  });
  poll_ = Engine::Current().On(Phase::Begin).Add([this] {
    FeedInput(parts_->display);
    parts_->Measure();
  });
  present_ = Engine::Current().On(Phase::Present).Add([this] {
    parts_->renderer.Draw(parts_->area);
    parts_->display.Swap();
  });
}

// The handlers hold `this`, so they must go before `parts_` does.
Window::~Window() {
  Screen::Current().ResolutionRequested.Remove(resize_);
  Engine::Current().On(Phase::Begin).Remove(poll_);
  Engine::Current().On(Phase::Present).Remove(present_);
}

Picture Window::Capture() { return parts_->renderer.Capture(parts_->area); }

}  // namespace Desktop

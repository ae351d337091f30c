/*
 * Empties SDL's event queue and turns the events it knows into calls on the engine's input, its
 * focus flag or its quit request. `Feed` picks the handler by the event's type, which also decides
 * which member of SDL's union may be read. Pointer positions go through the display on the way,
 * from the window to the picture.
 */
#include "platform/desktop/InputFeed.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace Desktop {
namespace {

using Host::Input;
using Host::Key;

Key KeyOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_KP_ENTER:
      return Key::Enter;
    default:
      break;
  }
  // SDL gives these keys their ASCII codes, and the cast needs `Key` to use the same numbers, such
  // as 97 for the A key.
  if (key.sym > 0 && key.sym < 128) return static_cast<Key>(key.sym);
  // A layout without Latin letters has them where an English keyboard does.
  const bool letter = key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z;
  // On a Russian layout the W key gives U+0446, beyond ASCII, but its scancode is still 26, and
  // 'a' + 26 - 4 is 'w'.
  return letter ? static_cast<Key>('a' + key.scancode - SDL_SCANCODE_A) : Key::None;
}

Key ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return Key::MouseLeft;
    case SDL_BUTTON_RIGHT:
      return Key::MouseRight;
    case SDL_BUTTON_MIDDLE:
      return Key::MouseMiddle;
    default:
      return Key::None;
  }
}

/// The middle of that pixel.
Host::Vector2 MouseAt(const Display& display, int x, int y) {
  return display.ToPicture({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
}

void FeedKey(const SDL_KeyboardEvent& event) {
  const Key key = KeyOf(event.keysym);
  if (key == Key::None) return;
  event.state == SDL_PRESSED ? Input::Current().PressKey(key) : Input::Current().ReleaseKey(key);
}

void FeedButton(const Display& display, const SDL_MouseButtonEvent& event) {
  const Key button = ButtonOf(event.button);
  if (button == Key::None) return;
  const auto inject = event.state == SDL_PRESSED ? &Input::PressPointer : &Input::ReleasePointer;
  (Input::Current().*inject)(MouseAt(display, event.x, event.y), Host::kMouse, button);
}

void FeedFinger(const Display& display, const SDL_TouchFingerEvent& event) {
  // SDL gives a finger's place as fractions of the window, so 0.25 in a window 800 wide becomes
  // 200 before it is mapped to the picture.
  const Host::Vector2 position = display.ToPicture(Host::Vector2{event.x, event.y} * display.WindowSize());
  // SDL's finger ids have 64 bits. The low 31 make an int that is not negative and stays the same
  // from press to release.
  const auto pointer = static_cast<int>(event.fingerId & 0x7FFFFFFF);
  if (event.type == SDL_FINGERDOWN) Input::Current().PressPointer(position, pointer);
  if (event.type == SDL_FINGERMOTION) Input::Current().MovePointer(position, pointer);
  if (event.type == SDL_FINGERUP) Input::Current().ReleasePointer(position, pointer);
}

void FeedFocus(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) Host::Application::Current().focused = true;
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) Host::Application::Current().focused = false;
}

void Feed(const Display& display, const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return FeedKey(event.key);
    case SDL_TEXTINPUT:
      // Typed text comes apart from the key events, as UTF-8 with the layout already applied.
      return Input::Current().TypeText(event.text.text);
    case SDL_MOUSEMOTION:
      return Input::Current().MovePointer(MouseAt(display, event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return FeedButton(display, event.button);
    case SDL_MOUSEWHEEL:
      return Input::Current().Scroll(event.wheel.preciseY);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return FeedFinger(display, event.tfinger);
    case SDL_WINDOWEVENT:
      return FeedFocus(event.window);
    case SDL_QUIT:
      return Host::Engine::Current().Quit();
    default:
      return;
  }
}

}  // namespace

void FeedInput(const Display& display) {
  // A quit request does not end the loop, so events queued behind it are still handed on.
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) Feed(display, event);
}

}  // namespace Desktop

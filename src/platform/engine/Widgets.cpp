/*
 * Turns pointer events and typed text into widget state, and that state into tints, anchors and
 * label text. `Widget::HandlePointer` records hovering and pressing, then passes the event to the
 * subclass through `Operate`. The `OnLateFrame` overrides show the result, whatever changed it
 * during the frame. `InputField` works from the frame's typed text instead, and gets its focus
 * from the `PointerRouter`.
 */
#include "platform/engine/Widgets.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/PointerRouter.h"
#include "platform/reflect/Boxed.h"

namespace Host {
namespace {

using enum PointerAction;

constexpr Color kDimmed{0.6f, 0.6f, 0.6f, 0.5f};
constexpr Color kPressed{0.75f, 0.75f, 0.75f, 1};
constexpr Color kHovered{0.92f, 0.92f, 0.92f, 1};

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. "é" is C3 A9: C3 counts, A9
// does not, so it is one character.
bool BeginsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }
std::ptrdiff_t CharacterCount(std::string_view utf8) { return std::ranges::count_if(utf8, BeginsCharacter); }

}  // namespace

bool Widget::ListensTo(PointerAction action) const {
  return action != BeginDrag && action != Drag && action != EndDrag;
}

void Widget::HandlePointer(const PointerEvent& event) {
  if (event.button != Key::MouseLeft) return;
  // Hovering and pressing are followed even while the widget is not interactable, so the tint is
  // right as soon as it becomes so.
  if (event.action == Enter || event.action == Exit) hovered_ = event.action == Enter;
  if (event.action == Down || event.action == Up) pressed_ = event.action == Down;
  if (interactable) Operate(event);
}

void Widget::OnLateFrame() {
  const Ref<Graphic> graphic = Owner().Get<Graphic>();
  if (graphic) graphic->tint = !interactable ? kDimmed : pressed_ ? kPressed : hovered_ ? kHovered : kWhite;
}

void MethodCall::Invoke() const {
  const Boxed object = Reflect::Borrow(*target);
  // The name is looked up at the time of the call, so a wrong one shows up as an exception here,
  // not when the object is set up.
  const auto found = object.GetType()->FindMethod(method);
  if (!found) throw InvalidOperationError(object.GetType()->FullName() + " has no method " + method + ".");
  found->Invoke(object, {});
}

void Button::Click() {
  if (!IsRunning() || !interactable) return;
  // An exception from one call skips the remaining calls and `Clicked`.
  for (const MethodCall& call : calls) call.Invoke();
  Clicked();
}

void Button::Operate(const PointerEvent& event) {
  if (event.action == PointerAction::Click) Click();
}

// NaN fails the comparison and so yields `min`. With a range of 0 to 1, a stored 3 reads as 1.
float Slider::Value() const { return value_ > min ? std::min(value_, max) : min; }

void Slider::SetValue(float value) {
  const float before = Value();
  // The raw value is stored and limited only on reading, so a later change of `min` or `max`
  // applies to it. Handlers hear only of a change in the limited value: going from 1 to 1.5 with a
  // `max` of 1 raises nothing.
  value_ = value;
  if (Value() != before) Changed(Value());
}

void Slider::Operate(const PointerEvent& event) {
  if (event.action != Down && event.action != Drag) return;
  const Ref<UiRect> rect = Owner().Get<UiRect>();
  const auto point = Canvas::ScreenToLocal(Owner(), event.position);
  // On a bar that starts at 100 and is 200 wide, a point at 150 gives a quarter of the range. A
  // drag past either end is held by the limits in `Value`.
  if (rect && point) SetValue(Lerp(min, max, (point->x - rect->Bounds().x) / rect->Size().x));
}

void Slider::OnLateFrame() {
  if (interactable) Widget::OnLateFrame();  // A progress bar is never interactable, and should not look dimmed.
  // An empty range shows as 0 instead of dividing by zero. From 10 to 20, a value of 15 gives 0.5.
  const float fraction = max > min ? (Value() - min) / (max - min) : 0;
  if (fill) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = fraction;
  }
  if (handle) handle->anchorMin.x = handle->anchorMax.x = fraction;
}

bool InputField::HasFocus() const { return interactable && PointerRouter::Current().Focus().Get() == &Owner(); }

void InputField::OnFrame() {
  if (!HasFocus()) return;
  const std::string& typed = Input::Current().TypedText();
  const std::string before = text;
  for (auto begin = typed.begin(); begin != typed.end();) {
    // Starting one byte further on finds the beginning of the next character, so `Type` receives
    // whole characters and never part of one.
    const auto end = std::find_if(begin + 1, typed.end(), BeginsCharacter);
    Type({std::exchange(begin, end), end});
  }
  // Compared once for the whole frame: a letter and a backspace typed together raise nothing.
  if (text != before) Changed(text);
  if (typed.find('\n') != typed.npos) Submitted(text);
}

void InputField::OnLateFrame() {
  Widget::OnLateFrame();
  if (placeholder) placeholder->SetActive(text.empty() && !HasFocus());
  if (!label) return;
  label->readsTags = false;
  // One asterisk per character, not per byte; `text` itself stays as typed.
  label->text = (secret ? std::string(CharacterCount(text), '*') : text) + (HasFocus() ? "|" : "");
}

void InputField::OnDestroy() {
  Changed.Clear();
  Submitted.Clear();
}

void InputField::Type(std::string_view character) {
  if (character == "\b") {
    // Searches backwards for the byte that begins the last character. `base()` points one past
    // that byte, hence the `prev`; for "aé" both bytes of "é" go. Empty text erases an empty
    // range.
    const auto last = std::find_if(text.rbegin(), text.rend(), BeginsCharacter);
    text.erase(last == text.rend() ? text.begin() : std::prev(last.base()), text.end());
  } else if (character != "\n" && (lengthLimit <= 0 || CharacterCount(text) < lengthLimit)) {
    text += character;
  }
}

}  // namespace Host

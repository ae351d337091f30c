/*
 * Describes the UI types to the reflection system and registers them in one call. Each `Describe`
 * gives a type its registered name, its base and the members that reflection may reach, with marks
 * such as `Scripted` on some. `CopyTree` relies on these descriptions: a component's setting that
 * is not described as a field does not reach the copy.
 */
#include "platform/engine/Canvas.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/TouchControls.h"
#include "platform/engine/Widgets.h"

namespace Host {

using Reflect::Scripted;
using Reflect::TypeBuilder;

// `size` is the stored part, not the result of `Size()`. With anchors at 0 and 1 in a parent 200
// wide, a `size.x` of -20 makes the rectangle 180 wide.
void Describe(TypeBuilder<UiRect>& type) {
  type.LiveClass("Host.UiRect")
      .Base<Component>()
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("size", &UiRect::size, Scripted());
}

// The registered name and the enumerator are given separately, so renaming one in C++ leaves the
// text as it was.
void Describe(TypeBuilder<CanvasSpace>& type) {
  using enum CanvasSpace;
  type.Enum("Host.CanvasSpace").Enumerator("Screen", Screen).Enumerator("World", World);
}

void Describe(TypeBuilder<Canvas>& type) {
  type.LiveClass("Host.Canvas")
      .Base<Component>()
      .Field("space", &Canvas::space)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceSize", &Canvas::referenceSize);
}

void Describe(TypeBuilder<Graphic>& type) {
  type.LiveClass("Host.Graphic")
      .Base<Component>()
      .Field("color", &Graphic::color, Scripted())
      .Field("hitByPointers", &Graphic::hitByPointers);
}

// `color` and `hitByPointers` are described with `Graphic` and so are not repeated here.
void Describe(TypeBuilder<Image>& type) {
  type.LiveClass("Host.Image")
      .Base<Graphic>()
      .Field("texture", &Image::texture, Scripted())
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("borderWidth", &Image::borderWidth);
}

void Describe(TypeBuilder<HorizontalAlignment>& type) {
  using enum HorizontalAlignment;
  type.Enum("Host.HorizontalAlignment")
      .Enumerator("Left", Left)
      .Enumerator("Center", Center)
      .Enumerator("Right", Right);
}

void Describe(TypeBuilder<VerticalAlignment>& type) {
  using enum VerticalAlignment;
  type.Enum("Host.VerticalAlignment").Enumerator("Top", Top).Enumerator("Middle", Middle).Enumerator("Bottom", Bottom);
}

void Describe(TypeBuilder<Text>& type) {
  type.LiveClass("Host.Text")
      .Base<Graphic>()
      .Field("text", &Text::text, Scripted())
      .Field("fontSize", &Text::fontSize)
      .Field("horizontal", &Text::horizontal)
      .Field("vertical", &Text::vertical)
      .Field("wrap", &Text::wrap)
      .Field("readsTags", &Text::readsTags)
      .Field("outline", &Text::outline);
}

// `action` is not among the fields, so a reader of the description cannot tell a press from a
// release by it.
void Describe(TypeBuilder<PointerEvent>& type) {
  type.Record("Host.PointerEvent", Scripted())
      .Field("pointer", &PointerEvent::pointer)
      .Field("button", &PointerEvent::button)
      .Field("position", &PointerEvent::position)
      .Field("delta", &PointerEvent::delta)
      .Field("pressPosition", &PointerEvent::pressPosition);
}

void Describe(TypeBuilder<Widget>& type) {
  type.LiveClass("Host.Widget").Base<Component>().Field("interactable", &Widget::interactable, Scripted());
}

// As a record, it is walked field by field in `CopyTree`, so a `target` that refers into the
// copied tree can be turned towards its twin.
void Describe(TypeBuilder<MethodCall>& type) {
  type.Record("Host.MethodCall").Field("target", &MethodCall::target).Field("method", &MethodCall::method);
}

void Describe(TypeBuilder<Button>& type) {
  type.LiveClass("Host.Button")
      .Base<Widget>()
      .Field("calls", &Button::calls)
      .Field("Clicked", &Button::Clicked, Scripted())
      .Method("Click", &Button::Click, Scripted());
}

// The number is described twice: `value_` reaches the stored member directly, while `value` goes
// through `Value` and `SetValue`.
void Describe(TypeBuilder<Slider>& type) {
  type.LiveClass("Host.Slider")
      .Base<Widget>()
      .Field("min", &Slider::min)
      .Field("max", &Slider::max)
      .Field("fill", &Slider::fill)
      .Field("handle", &Slider::handle)
      .Field("Changed", &Slider::Changed, Scripted())
      .Field("value_", &Slider::value_, Reflect::Private())
      .Property("value", &Slider::Value, &Slider::SetValue, Scripted());
}

void Describe(TypeBuilder<InputField>& type) {
  type.LiveClass("Host.InputField")
      .Base<Widget>()
      .Field("text", &InputField::text, Scripted())
      .Field("label", &InputField::label)
      .Field("placeholder", &InputField::placeholder)
      .Field("secret", &InputField::secret)
      .Field("lengthLimit", &InputField::lengthLimit)
      .Field("Submitted", &InputField::Submitted, Scripted());
}

// No fields are described, so a copy starts unpressed and without the listeners of `Pressed`,
// `Dragged` and `Released`.
void Describe(TypeBuilder<TouchButton>& type) { type.LiveClass("Host.TouchButton").Base<Component>(); }

void Describe(TypeBuilder<TouchArea>& type) { type.LiveClass("Host.TouchArea").Base<TouchButton>(); }

// `knob` is described so that the copy of a stick moves its own copied child, not the knob of the
// source. The current direction is left out, and a copy starts at rest.
void Describe(TypeBuilder<AnalogStick>& type) {
  type.LiveClass("Host.AnalogStick")
      .Base<TouchButton>()
      .Field("knob", &AnalogStick::knob)
      .Field("deadZone", &AnalogStick::deadZone);
}

// A new `Describe` above needs its type in this list too. `CopyTree` throws for a component whose
// type is not registered.
void Detail::RegisterUiTypes() {
  Reflect::Register<UiRect, CanvasSpace, Canvas, Graphic, Image, HorizontalAlignment, VerticalAlignment, Text,
                    PointerEvent, Widget, MethodCall, Button, Slider, InputField, TouchButton, TouchArea, AnalogStick>(
      "Host");
}

}  // namespace Host

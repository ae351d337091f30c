#pragma once

#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiRect.h"

namespace Host {

/// What a user operates with a finger or the left mouse button. It shows its state by tinting its object's graphic.
/// A destroyed one lets go of its handlers, which may be all that keeps a script's page, and so itself, in memory.
class Widget : public Component, public PointerListener {
 public:
  [[nodiscard]] bool ListensTo(PointerAction action) const override;
  void HandlePointer(const PointerEvent& event) final;

  /// A widget that is not interactable is dimmed, and still hides what is behind it from the pointer.
  bool interactable = true;

 protected:
  Widget() = default;

  /// Only while the widget is interactable.
  virtual void Operate(const PointerEvent&) {}

  void OnLateFrame() override;
  void OnDisable() override { hovered_ = pressed_ = false; }

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

/// A described method without parameters, named in a scene file.
struct MethodCall {
  void Invoke() const;

  Ref<Component> target;
  std::string method;
};

class Button : public Widget {
 public:
  /// As the user's click: nothing happens unless the button is running and interactable.
  void Click();

  /// Made before `Clicked` is raised.
  std::vector<MethodCall> calls;
  Event<> Clicked;

 protected:
  void Operate(const PointerEvent& event) override;
  void OnDestroy() override { Clicked.Clear(); }
};

/// A bar that fills from the left.
class Slider : public Widget {
 public:
  [[nodiscard]] float Value() const;

  /// Clamps to `min` and `max`; NaN counts as `min`.
  void SetValue(float value);

  [[nodiscard]] bool ListensTo(PointerAction) const override { return true; }

  float min = 0;
  float max = 1;

  /// The slider sets their horizontal anchors: `fill` reaches up to the value and `handle` sits on it.
  Ref<UiRect> fill;
  Ref<UiRect> handle;

  Event<float> Changed;

 protected:
  void Operate(const PointerEvent& event) override;
  void OnLateFrame() override;
  void OnDestroy() override { Changed.Clear(); }

 private:
  friend void Describe(Reflect::TypeBuilder<Slider>& type);

  float value_ = 0;
};

/// One line of text, edited at its end. It takes what is typed from a press on it until a press elsewhere.
class InputField : public Widget {
 public:
  [[nodiscard]] bool HasFocus() const;

  std::string text;

  /// Shows `text`, and a caret while the field has the focus.
  Ref<Text> label;

  /// Active while the field is empty and does not have the focus.
  Ref<SceneObject> placeholder;

  /// Whether the label shows asterisks.
  bool secret = false;

  /// In characters; 0 for none.
  int lengthLimit = 0;

  /// Both are raised only by typing; `Submitted` by Enter.
  Event<const std::string&> Changed;
  Event<const std::string&> Submitted;

 protected:
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  void Type(std::string_view character);
};

void Describe(Reflect::TypeBuilder<Widget>& type);
void Describe(Reflect::TypeBuilder<MethodCall>& type);
void Describe(Reflect::TypeBuilder<Button>& type);
void Describe(Reflect::TypeBuilder<Slider>& type);
void Describe(Reflect::TypeBuilder<InputField>& type);

}  // namespace Host

#pragma once

// Pointer helpers that also answer with an animation. A new one starts over any that is still running.

#include "game/match/view/PointerHelpers.h"
#include "platform/engine/Graphic.h"

/// A click shrinks the object, which springs back.
class OnPointerClickAnim : public ClickHelper {
 public:
  void HandlePointer(const Host::PointerEvent& event) override;

 private:
  /// The scale at the first click: a later one may find the object still shrunken.
  Host::Vector3 original;
  bool mIsHaveToClick = false;
};

class OnPointerDownAnim : public WithPressCallbacks<OnPointerClickAnim> {};

/// Also makes the first graphic on or below the object half transparent while the pointer is over it.
class OnPointerEnterAnim : public WithHoverCallbacks<OnPointerClickAnim> {
 public:
  void HandlePointer(const Host::PointerEvent& event) override;

  /// Looks for the graphic on first use. If there is none, or it is clear, the colour effect is switched off.
  Host::Ref<Host::Graphic> MGraphic();

  /// To the colour that the graphic had when it was found.
  void RevertToDefault();
  void SetColor(const Host::Color& color);

  /// Whether the colour effect is on.
  bool mIsSelectTheEffect = false;
  /// What the graphic returns to when the pointer leaves.
  Host::Color TheDefaultColor;

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  void FadeTo(const Host::Color& color);

  Host::Ref<Host::Graphic> mGraphic;
  Host::Color mInitColor;
};

class OnPointerEventAnim : public WithPressCallbacks<OnPointerEnterAnim> {};

/// Its object's graphic is visible only while the pointer is over it.
class OnPointerEnterEX : public WithHoverCallbacks<ClickHelper> {
 public:
  void HandlePointer(const Host::PointerEvent& event) override;

 protected:
  void OnWake() override;

 private:
  Host::Ref<Host::Graphic> mGraphic;
  Host::Color mOriginalColor;
};

void Describe(Reflect::TypeBuilder<OnPointerClickAnim>& type);
void Describe(Reflect::TypeBuilder<OnPointerDownAnim>& type);
void Describe(Reflect::TypeBuilder<OnPointerEnterAnim>& type);
void Describe(Reflect::TypeBuilder<OnPointerEventAnim>& type);
void Describe(Reflect::TypeBuilder<OnPointerEnterEX>& type);

/*
 * Starts scale and colour tweens on pointer events and passes the events on to the base helpers,
 * which call the script's callbacks. The resting scale and colours are kept in fields, so that an
 * event during a tween does not take a half-way value for the resting one.
 */
#include "game/match/view/PointerAnims.h"

#include "platform/engine/Tween.h"

using Host::Color;
using Host::PointerAction;
using Host::PointerEvent;

namespace {

constexpr float kPressedScale = 0.8F;
constexpr float kSpringSeconds = 0.3F;
constexpr float kHoverAlpha = 0.5F;
constexpr float kHoverSeconds = 0.2F;
constexpr float kRevealSeconds = 0.5F;

}  // namespace

void OnPointerClickAnim::HandlePointer(const PointerEvent& event) {
  if (event.action == PointerAction::Click) {
    if (!std::exchange(mIsHaveToClick, true)) original = Owner().LocalScale();
    // Works from the stored scale, so quick clicks do not add up: a second one starts again at 0.8
    // and not at 0.64.
    Owner().SetLocalScale(original * kPressedScale);
    Host::TweenScale(Owner(), original, kSpringSeconds, Host::Ease::OutBack);
  }
  PointerHelper::HandlePointer(event);
}

void OnPointerEnterAnim::OnStart() {
  // Must come before MGraphic, which does not search while the effect is off.
  mIsSelectTheEffect = true;
  if (MGraphic()) TheDefaultColor = mGraphic->color;
}

void OnPointerEnterAnim::OnDisable() {
  if (mGraphic) mGraphic->color = TheDefaultColor;
}

void OnPointerEnterAnim::HandlePointer(const PointerEvent& event) {
  const Color& rest = TheDefaultColor;
  if (event.action == PointerAction::Enter) FadeTo({rest.r, rest.g, rest.b, kHoverAlpha});
  if (event.action == PointerAction::Exit) FadeTo(rest);
  OnPointerClickAnim::HandlePointer(event);
}

void OnPointerEnterAnim::FadeTo(const Color& color) {
  if (mIsSelectTheEffect && MGraphic()) Host::TweenColor(mGraphic, color, kHoverSeconds);
}

Host::Ref<Host::Graphic> OnPointerEnterAnim::MGraphic() {
  if (!mIsSelectTheEffect || mGraphic) return mGraphic;
  mGraphic = Owner().GetInTree<Host::Graphic>();
  if (mGraphic && mGraphic->color.a != 0) {
    mInitColor = mGraphic->color;
  } else {
    mGraphic = nullptr;
    mIsSelectTheEffect = false;
  }
  return mGraphic;
}

void OnPointerEnterAnim::RevertToDefault() {
  // Called for its side effect: the first successful search fills mInitColor, which the next line
  // reads.
  MGraphic();
  SetColor(mInitColor);
}

void OnPointerEnterAnim::SetColor(const Color& color) {
  if (MGraphic()) mGraphic->color = color;
  TheDefaultColor = color;
}

void OnPointerEnterEX::OnWake() {
  mGraphic = Owner().Get<Host::Graphic>();
  if (mGraphic) mOriginalColor = std::exchange(mGraphic->color, {});
}

void OnPointerEnterEX::HandlePointer(const PointerEvent& event) {
  // Comes before the check for a graphic, so the callbacks also run on an object that has none.
  PointerHelper::HandlePointer(event);
  if (!mGraphic) return;
  if (event.action == PointerAction::Enter) Host::TweenColor(mGraphic, mOriginalColor, kRevealSeconds);
  if (event.action == PointerAction::Exit) Host::TweenColor(mGraphic, {}, kRevealSeconds);
}

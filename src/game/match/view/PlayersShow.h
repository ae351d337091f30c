#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/engine/UiRect.h"

/// Gives its object's rectangle the height that shows the players' display undistorted.
class PlayersShow : public Host::Component {
 public:
  static void Describe(Reflect::TypeBuilder<PlayersShow>& type);

 protected:
  void OnWake() override { _Rect = Owner().Get<Host::UiRect>(); }

  void OnFrame() override {
    const float width = _Rect->Size().x;
    _Rect->Resize({width, width / kAspect});
  }

 private:
  static constexpr float kAspect = 1.7777778F;

  Host::Ref<Host::UiRect> _Rect;
};

#pragma once

#include <cstdint>

#include "platform/engine/Graphic.h"
#include "platform/engine/SceneObject.h"

/// A counter on its object's label, for a button of the scene to step. It starts again whenever it is enabled.
class DebugUI : public Host::Component {
 public:
  void AddCount() { text->text = std::to_string(++_Count); }

  static void Describe(Reflect::TypeBuilder<DebugUI>& type);

  /// The one that woke last.
  static inline Host::Ref<DebugUI> Instance;

 protected:
  void OnWake() override { Instance = this; }
  void OnEnable() override { _Count = 0; }
  void OnStart() override { text = Owner().Get<Host::Text>(); }

 private:
  Host::Ref<Host::Text> text;
  std::int32_t _Count = 0;
};

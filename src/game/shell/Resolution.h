#pragma once

#include "platform/engine/Component.h"
#include "platform/reflect/Describe.h"

/// Asks, as it wakes, for the largest full-screen picture with the game's aspect ratio of 3641:884.
class Resolution final : public Host::Component {
 public:
  static void SetResolution();

 private:
  void OnWake() override { SetResolution(); }
};

void Describe(Reflect::TypeBuilder<Resolution>& type);

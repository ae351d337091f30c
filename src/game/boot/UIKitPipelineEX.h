#pragma once

#include "platform/app/Core.h"

/// Adds two steps to the opening of a page: it starts hidden, and its sorting layer raises its sorting order.
class UIKitPipelineEX final : public App::Bootstrap {
 public:
  static constexpr int kOrdersPerLayer = 1000;

  void OnInit(App::Core& core) override;
};

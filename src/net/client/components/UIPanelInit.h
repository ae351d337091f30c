#pragma once

#include "platform/engine/Component.h"

namespace Net::Component {

/// As it wakes, calls the described method "Init" of every loaded component that has one without parameters. That is
/// how panels that start hidden, and so do not wake, get set up.
class UIPanelInit : public Host::Component {
 protected:
  void OnWake() override;
};

void Describe(Reflect::TypeBuilder<UIPanelInit>& type);

}  // namespace Net::Component

#pragma once

#include "platform/ecs/System.h"

namespace Physics {

/// Writes the stepped bodies back to their entities' components.
class ExportWorldSystem final : public Ecs::System {
 public:
  void DeclareOrder(Ecs::Ordering& order) const override;

 private:
  void OnUpdate() override;
};

}  // namespace Physics

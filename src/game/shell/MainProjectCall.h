#pragma once

#include <functional>

#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/reflect/Describe.h"

/// The component on which the script, which has none of its own, runs code on the main thread.
class MainProjectCall final : public Host::Component {
 public:
  /// The scene's, or else a new one; either outlives scene loads from then on.
  [[nodiscard]] static Host::Ref<MainProjectCall> Instance();

  void StartCall(const std::function<void()>& call) const;

  /// Fails with the error of `call` or of its task, and also when either is missing.
  Host::Task<> StartCallAsync(std::function<Host::Task<>()> call);

  void RegisterUpdateEvent(const Handler<>& e) { _UpdateEvent.Add(e); }
  void RemoveUpdateEvent(const Handler<>& e) { _UpdateEvent.Remove(e); }

 private:
  void OnFrame() override { _UpdateEvent(); }

  static inline Host::Ref<MainProjectCall> _Instance;
  Event<> _UpdateEvent;
};

void Describe(Reflect::TypeBuilder<MainProjectCall>& type);

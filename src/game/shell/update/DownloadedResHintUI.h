#pragma once

#include <string>

#include "platform/engine/Waits.h"
#include "platform/engine/Widgets.h"
#include "platform/reflect/Describe.h"

/// The panel that reports a failed download. Its object has the children "HintTxt" and "RetryBtn", and is active when
/// the scene loads; the panel then hides itself.
class DownloadedResHintUI final : public Host::Component {
 public:
  /// Ends at the next press of the button, as do all others that are waiting. The caller shows the panel.
  Host::Task<> OpenPanelAsync(std::string hint, std::string buttonText);

  void On_RetryBtn();

 private:
  void OnWake() override;
  void OnStart() override;

  Host::Ref<Host::Text> _HintTxt;
  Host::Ref<Host::Text> _ConfirmBtnTxt;
  Host::Ref<Host::Button> _ConfirmBtn;
  Host::CancellationSource _TokenSource;
};

void Describe(Reflect::TypeBuilder<DownloadedResHintUI>& type);

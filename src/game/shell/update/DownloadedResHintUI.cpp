/*
 * Lets a failed download wait for the user: `OpenPanelAsync` sets the texts and returns a task
 * that watches the current token, and a press of the button cancels that token and hides the
 * panel.
 */
#include "game/shell/update/DownloadedResHintUI.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/SceneObject.h"

void DownloadedResHintUI::OnWake() {
  _HintTxt = Owner().Find("HintTxt")->Get<Host::Text>();
  _ConfirmBtn = Owner().Find("RetryBtn")->Get<Host::Button>();
  _ConfirmBtnTxt = _ConfirmBtn->Owner().GetInTree<Host::Text>();
}

void DownloadedResHintUI::OnStart() {
  _ConfirmBtn->Clicked.Add([self = Host::Ref<DownloadedResHintUI>(*this)] {
    if (self) self->On_RetryBtn();
  });
  Owner().SetActive(false);
}

Host::Task<> DownloadedResHintUI::OpenPanelAsync(std::string hint, std::string buttonText) {
  _HintTxt->text = std::move(hint);
  _ConfirmBtnTxt->text = std::move(buttonText);
  return Host::Until([token = _TokenSource.Token()] { return token.IsCanceled(); });
}

void DownloadedResHintUI::On_RetryBtn() {
  // A new source is in place before the old one is canceled, so a later wait needs a press of its
  // own.
  std::exchange(_TokenSource, {}).Cancel();
  Owner().SetActive(false);
}

void Describe(Reflect::TypeBuilder<DownloadedResHintUI>& type) {
  type.LiveClass("DownloadedResHintUI").Base<Host::Component>();
}

#include "net/client/components/MessageBox.h"

namespace Net::Component {

void MessageBox::Show(std::string info) { Show("消息", std::move(info)); }

void MessageBox::Show(std::string tips, std::string info, std::function<void(bool)> action) {
  MessageBox& box = *I();
  box.tips->text = std::move(tips);
  box.info->text = std::move(info);
  box.action = std::move(action);
  box.Owner().SetActive(true);
}

void MessageBox::OnStart() {
  instance = this;
  confirm->Clicked.Add([self = instance] { self->Answer(true); });
  cancel->Clicked.Add([self = instance] { self->Answer(false); });
}

void MessageBox::Answer(bool confirmed) {
  if (const auto call = action) call(confirmed);  // A copy, since the action may replace itself.
  action = nullptr;
  Hide();
}

}  // namespace Net::Component

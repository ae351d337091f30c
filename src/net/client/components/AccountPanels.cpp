/*
 * Sends the two account fields as a remote call on a click, and reacts to the answer with a
 * message box or, after a successful login, by loading scene 1.
 */
#include "net/client/components/AccountPanels.h"

#include "net/client/components/MessageBox.h"

namespace Net::Component {

void AccountPanel::SendOnClick(Host::Button& button, std::string func, std::string refusal) {
  button.Clicked.Add([self = Host::Ref(this), func = std::move(func), refusal = std::move(refusal)] {
    // The fields are read at the click, not when the handler is added.
    if (self->acc->text.empty() || self->pwd->text.empty()) return MessageBox::Show(refusal);
    self->Send(func, self->acc->text, self->pwd->text);
  });
}

void Login::LoginCallback(bool result, const std::string& info) {
  if (!result) return MessageBox::Show(info);
  Owner().SetActive(false);
  Host::Scene::Current().Load(1);
}

void Login::OnStart() { SendOnClick(*logBtn, "Login", "登录错误!"); }

void Register::RegisterCallback(const std::string& info) { MessageBox::Show(info); }

void Register::OnStart() { SendOnClick(*regBtn, "Register", "注册错误!"); }

}  // namespace Net::Component

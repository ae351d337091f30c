#pragma once

#include <string>

#include "net/client/components/NetBehaviour.h"
#include "platform/engine/Widgets.h"

namespace Net::Component {

/// What the sample login and register panels share: two fields, which a button sends as a remote call.
class AccountPanel : public Client::NetBehaviour {
 public:
  Host::Ref<Host::InputField> acc;
  Host::Ref<Host::InputField> pwd;

 protected:
  /// `refusal` is shown instead when a field is empty.
  void SendOnClick(Host::Button& button, std::string func, std::string refusal);
};

class Login : public AccountPanel {
 public:
  void LoginCallback(bool result, const std::string& info);

  Host::Ref<Host::Button> logBtn;

 protected:
  void OnStart() override;
};

class Register : public AccountPanel {
 public:
  void RegisterCallback(const std::string& info);

  Host::Ref<Host::Button> regBtn;

 protected:
  void OnStart() override;
};

void Describe(Reflect::TypeBuilder<Login>& type);
void Describe(Reflect::TypeBuilder<Register>& type);

}  // namespace Net::Component

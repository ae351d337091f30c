#pragma once

#include <functional>
#include <string>

#include "net/client/components/SingleCase.h"
#include "platform/engine/Widgets.h"

namespace Net::Component {

/// The scene's one dialog, with a title, a message and two buttons.
class MessageBox : public SingleCase<MessageBox> {
 public:
  using SingleCase::Show;

  static void Show(std::string info);

  /// `action` gets true for `confirm` and false for `cancel`; one that is still waiting is dropped. Throws
  /// `NullReferenceError` when the scene has no box.
  static void Show(std::string tips, std::string info, std::function<void(bool)> action = nullptr);

  Host::Ref<Host::Text> tips;
  Host::Ref<Host::Text> info;
  Host::Ref<Host::Button> confirm;
  Host::Ref<Host::Button> cancel;
  std::function<void(bool)> action;

 protected:
  void OnStart() override;

 private:
  void Answer(bool confirmed);
};

void Describe(Reflect::TypeBuilder<MessageBox>& type);

}  // namespace Net::Component

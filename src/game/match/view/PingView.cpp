/*
 * Subscribes to the client's ping event while the component is enabled and rewrites the label on
 * each report.
 */
#include "game/match/view/PingView.h"

#include <fmt/core.h>

#include "game/shell/ClientManager.h"
#include "net/client/ClientBase.h"
#include "platform/base/FloatToInt.h"

void PingView::OnWake() { PingText = Owner().Get<Host::Text>(); }

void PingView::OnEnable() {
  const auto& client = Net::Component::ClientManager::Instance()->client();
  client_ = client;
  pingHandler_ = client->OnPingCallback.Add([this](double pingMs) { Show(pingMs); });
}

void PingView::OnDisable() {
  // A client that has been destroyed locks to null, and then there is nothing to unsubscribe from.
  if (const auto client = client_.lock()) client->OnPingCallback.Remove(pingHandler_);
}

void PingView::Show(double pingMs) const { PingText->text = fmt::format("{} ms", FloatToInt<std::int32_t>(pingMs)); }

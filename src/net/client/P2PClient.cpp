#include "net/client/P2PClient.h"

namespace Net::Client {

using namespace std::chrono_literals;

ClientBase::Task P2PClient::ConnectResult(const std::string& host, int port, int localPort, ConnectCallback result) {
  const Attempt attempt = CurrentAttempt();
  try {
    OpenSocket(host, port, localPort);
  } catch (const Error&) {
    networkState = Share::NetworkState::None;  // Or the next connect would be taken for a second one.
    throw;
  }
  ReportHandshake(attempt, IfCurrent(attempt, [this] { StartupThread(); }), std::move(result));
  return RunTask("ConnectHandle", [] { Os::Sleep(1ms); });
}

}  // namespace Net::Client

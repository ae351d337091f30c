#pragma once

#include <memory>

namespace Net::Client {

class ClientBase;

/// Lets a script that reads `ClientBase::Instance` share in the ownership of this client, so that it may keep it. Any
/// other client is only lent, and has to outlive the script. Main thread only.
void ShareWithScript(const std::shared_ptr<ClientBase>& client);

}  // namespace Net::Client

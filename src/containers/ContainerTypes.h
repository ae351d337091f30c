#pragma once

namespace Net::Share {

/// Makes the log known to the type registry, and so to the script.
void RegisterContainerTypes();

}  // namespace Net::Share

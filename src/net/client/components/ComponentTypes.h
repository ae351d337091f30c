#pragma once

namespace Net::Component {

/// Makes the components and records of this folder known by name, as scene files need them.
void RegisterComponentTypes();

}  // namespace Net::Component

#pragma once

namespace Net {

/// Makes the value types, records and data models of this folder, and the engine's value types, known by name. Calling
/// it again changes nothing.
void RegisterProtocolTypes();

}  // namespace Net

#pragma once

#include <cstdint>

#include "platform/reflect/Describe.h"

namespace Net::Share {

/// What a room or a server's scene is doing: open, closed to entry and exit, or settling. The framework never reads it.
enum class NetState : std::int32_t { Default, 禁止出入, 结算 };

void Describe(Reflect::TypeBuilder<NetState>& type);

}  // namespace Net::Share

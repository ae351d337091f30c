#pragma once

namespace Host {

/// Whose axes a move or a turn follows.
enum class Space { World, Self };

}  // namespace Host

#pragma once

#include <cstdint>

namespace Ecs {
class World;
}

/// Sums up what all clients of a match must agree on: the bits of every body, and each player's charge, score, goals
/// and touches. Two clients that give different values after the same view frame are out of step. It is the same on
/// every processor, and no defence against a cheat.
[[nodiscard]] std::uint64_t StateHash(Ecs::World& world);

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/base/FunctionRef.h"

/// An input is one byte that chooses what is tried, and the bytes that it is tried with.
namespace Fuzz {

// Each program defines these two.

[[nodiscard]] std::vector<Bytes> Seeds();

/// May refuse the input by raising an `Error`. Any other exception is a finding.
void Run(std::uint8_t choice, ByteView input);

[[nodiscard]] Bytes Seed(std::size_t choice, ByteView input);

/// An input of several pieces has a separator between them, which mutation disturbs less than it would lengths. No
/// piece is empty.
[[nodiscard]] std::vector<ByteView> SplitPieces(ByteView input);
[[nodiscard]] Bytes JoinPieces(const std::vector<Bytes>& pieces);

/// Goes on after an `Error`, as the loop around `step` would.
void IgnoringErrors(FunctionRef<void()> step);

/// Ends the program with a finding unless `condition` holds.
void Require(bool condition, std::string_view expectation);

}  // namespace Fuzz

#pragma once

#include <array>
#include <cstdint>

namespace Net::Wire {

/// A packet's head names one entry and repeats its value. The pair tells this protocol from stray traffic; it is no
/// checksum. Both ends need the same table.
using CheckTable = std::array<std::uint8_t, 256>;

inline constexpr CheckTable kDefaultCheckTable = [] {
  CheckTable table{};
  for (unsigned i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(167 * i + 13);
  return table;
}();

[[nodiscard]] constexpr bool IsCheckPair(const CheckTable& table, int index, std::uint8_t code) {
  return index >= 0 && index < static_cast<int>(table.size()) && table[static_cast<std::size_t>(index)] == code;
}

/// `IsCheckPair`, with an error in the log when it is not.
[[nodiscard]] bool VerifyCheckPair(const CheckTable& table, int index, std::uint8_t code);

}  // namespace Net::Wire

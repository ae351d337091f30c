#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Codec {

/// Sections of `key = value` lines. Names are case-sensitive, the first of two equal sections or keys counts, and a
/// line that is neither a section head nor a pair is skipped: no text is an error.
class IniFile {
 public:
  /// Replaces what was read before.
  void Open(std::string_view text);

  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       std::string_view fallback = {}) const;

  /// Numbers may be written as an accountant would: "(1,200.50)", "12-", "¤5", "1e3". An integer may have a fraction
  /// only when that is zero.
  [[nodiscard]] std::int32_t ReadInteger(std::string_view section, std::string_view key,
                                         std::int32_t fallback = 0) const;
  [[nodiscard]] double ReadReal(std::string_view section, std::string_view key, double fallback = 0) const;

 private:
  using Section = std::map<std::string, std::string, std::less<>>;

  std::map<std::string, Section, std::less<>> sections_;
};

}  // namespace Codec

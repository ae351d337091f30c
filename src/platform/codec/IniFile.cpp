#include "platform/codec/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace Codec {
namespace {

constexpr std::string_view kByteOrderMark = "\uFEFF";
constexpr std::string_view kCurrencySign = "¤";
constexpr std::string_view kBlanks[] = {" ",      "\t",     "\v",     "\f",     "\xC2\x85", "\u00A0",
                                        "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",   "\u2004",
                                        "\u2005", "\u2006", "\u2007", "\u2008", "\u2009",   "\u200A",
                                        "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool TakeSuffix(std::string_view& text, std::string_view suffix) {
  if (!text.ends_with(suffix)) return false;
  text.remove_suffix(suffix.size());
  return true;
}

std::string_view Trim(std::string_view text) {
  const auto take = [&](std::string_view blank) { return TakePrefix(text, blank) || TakeSuffix(text, blank); };
  while (std::ranges::any_of(kBlanks, take)) {
  }
  return text;
}

std::string_view TakeLine(std::string_view& text) {
  const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  text.remove_prefix(std::min(line.size() + 1, text.size()));
  return Trim(line);
}

bool TakeAtEitherEnd(std::string_view& text, std::string_view mark) {
  const bool taken = TakePrefix(text, mark) || TakeSuffix(text, mark);
  text = Trim(text);
  return taken;
}

/// Takes a sign at either end, or parentheses, which mean a negative number.
double TakeSign(std::string_view& text) {
  if (text.starts_with('(') && text.ends_with(')')) {
    text = Trim(text.substr(1, text.size() - 2));
    return -1;
  }
  return !TakeAtEitherEnd(text, "+") && TakeAtEitherEnd(text, "-") ? -1 : 1;
}

std::optional<double> ParseMagnitude(std::string_view text) {
  if (text.find_first_of("0123456789.") != 0) return std::nullopt;
  const std::string_view whole = text.substr(0, text.find_first_of(".eE"));
  std::string plain(whole);
  std::erase(plain, ',');
  plain += text.substr(whole.size());

  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  return error == std::errc() && end == plain.data() + plain.size() ? std::optional(value) : std::nullopt;
}

std::optional<double> ParseNumber(std::string_view text) {
  const bool hadCurrency = TakeAtEitherEnd(text, kCurrencySign);
  const double sign = TakeSign(text);
  if (!hadCurrency) TakeAtEitherEnd(text, kCurrencySign);
  const auto magnitude = ParseMagnitude(text);
  return magnitude ? std::optional(sign * *magnitude) : std::nullopt;
}

}  // namespace

void IniFile::Open(std::string_view text) {
  sections_.clear();
  TakePrefix(text, kByteOrderMark);
  Section* section = nullptr;
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    if (line.size() >= 3 && line.starts_with('[') && line.ends_with(']')) {
      const auto [entry, isNew] = sections_.try_emplace(std::string(line.substr(1, line.size() - 2)));
      section = isNew ? &entry->second : nullptr;
    } else if (const auto equals = line.find('='); section != nullptr && equals != line.npos && equals > 0) {
      section->emplace(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
  }
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  const auto pairs = sections_.find(section);
  if (pairs == sections_.end()) return std::string(fallback);
  const auto pair = pairs->second.find(key);
  return pair != pairs->second.end() ? pair->second : std::string(fallback);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const {
  using Limits = std::numeric_limits<std::int32_t>;
  const double value = ReadReal(section, key, fallback);
  const bool fits = value == std::trunc(value) && value >= Limits::min() && value <= Limits::max();
  return fits ? static_cast<std::int32_t>(value) : fallback;
}

double IniFile::ReadReal(std::string_view section, std::string_view key, double fallback) const {
  return ParseNumber(ReadString(section, key)).value_or(fallback);
}

}  // namespace Codec

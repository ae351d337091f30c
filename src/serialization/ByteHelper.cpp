/*
 * Divides by 1024 until the value is below 1024 or the last unit is reached, then rounds to two
 * decimals.
 */
#include "serialization/ByteHelper.h"

#include <fmt/core.h>

#include <cmath>
#include <string_view>

namespace Net::Share {

std::string ByteHelper::HumanReadableFilesize(double size) {
  std::string_view units = "BKMGTP";
  for (; size >= 1024.0 && units.size() > 1; units.remove_prefix(1)) size /= 1024.0;
  return fmt::format("{}{}", std::nearbyint(size * 100.0) / 100.0, units.front());
}

}  // namespace Net::Share

#pragma once

#include <string>

namespace Net::Share {

class ByteHelper {
 public:
  ByteHelper() = delete;

  /// `size` bytes to two decimal places in the largest unit that it fills, from "B" to "P": 1536 gives "1.5K".
  [[nodiscard]] static std::string HumanReadableFilesize(double size);
};

}  // namespace Net::Share

#pragma once

#include <filesystem>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/engine/Screen.h"
#include "platform/math/Color.h"

namespace Desktop {

/// Pixels row by row, from the lower left corner.
struct Picture {
  /// From the bytes of an image file. Throws `FormatError`.
  [[nodiscard]] static Picture Decode(ByteView file);

  /// Without the alpha. Throws `IoError`.
  void SavePng(const std::filesystem::path& path) const;

  [[nodiscard]] Host::Color32 At(int x, int y) const { return pixels.at(y * size.width + x); }

  Host::PixelSize size;
  std::vector<Host::Color32> pixels;
};

}  // namespace Desktop

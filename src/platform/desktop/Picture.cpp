/*
 * Reads image files into memory and writes pictures as PNG, turning the rows over both ways,
 * because SDL's surfaces start at the top and a `Picture` at the bottom.
 */
#include "platform/desktop/Picture.h"

#include <SDL_image.h>
#include <fmt/core.h>

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/desktop/Sdl.h"

namespace Desktop {
namespace {

// Null passes through, so callers need to check just once, after the conversion.
SdlSurface Converted(const SdlSurface& surface, SDL_PixelFormatEnum format) {
  return SdlSurface(surface ? SDL_ConvertSurfaceFormat(surface.get(), format, 0) : nullptr);
}

}  // namespace

Picture Picture::Decode(ByteView file) {
  SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  // RGBA32 means the bytes R, G, B, A in memory on any machine. With `freesrc` set, SDL_image
  // closes the source even when loading fails.
  const SdlSurface surface = Converted(SdlSurface(IMG_Load_RW(source, /*freesrc=*/1)), SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw FormatError(fmt::format("An image cannot be read: {}", SDL_GetError()));
  Picture picture{{surface->w, surface->h}, {}};
  for (int row = surface->h - 1; row >= 0; --row) {
    // Rows may be padded in a surface, so they are copied one at a time.
    const auto* first = RowOf<Host::Color32>(*surface, row);
    picture.pixels.insert(picture.pixels.end(), first, first + surface->w);
  }
  return picture;
}

void Picture::SavePng(const std::filesystem::path& path) const {
  const SdlSurface surface(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; surface && y < size.height; ++y) {
    // Of three rows, y 0 goes to SDL's row 2.
    std::copy_n(pixels.begin() + y * size.width, size.width, RowOf<Host::Color32>(*surface, size.height - 1 - y));
  }
  const SdlSurface opaque = Converted(surface, SDL_PIXELFORMAT_RGB24);
  if (!opaque || IMG_SavePNG(opaque.get(), path.c_str()) != 0) {
    throw IoError(fmt::format("{} cannot be written: {}", path.string(), SDL_GetError()));
  }
}

}  // namespace Desktop

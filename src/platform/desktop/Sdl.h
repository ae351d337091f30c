#pragma once

#include <SDL.h>

#include <memory>
#include <type_traits>

namespace Desktop {

/// Owns an object of SDL's, which `Free` ends.
template <class T, auto Free>
using SdlPointer = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

using SdlSurface = SdlPointer<SDL_Surface, SDL_FreeSurface>;

template <class Pixel>
[[nodiscard]] Pixel* RowOf(const SDL_Surface& surface, int rowFromTop) {
  return reinterpret_cast<Pixel*>(static_cast<char*>(surface.pixels) + std::ptrdiff_t{rowFromTop} * surface.pitch);
}

}  // namespace Desktop

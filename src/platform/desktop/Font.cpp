#include "platform/desktop/Font.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>

#include "platform/desktop/Window.h"

namespace Desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFontFile = "wqy-microhei.ttc";
constexpr int kPixelSizePerOutlinePixel = 14;

fs::path FindFontFile() {
  std::vector<fs::path> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) folders.push_back(fs::path(home) / ".local/share/fonts");
  for (const fs::path& folder : folders) {
    std::error_code error;
    for (fs::recursive_directory_iterator file(folder, fs::directory_options::skip_permission_denied, error), end;
         file != end; file.increment(error)) {
      if (file->path().filename() == kFontFile) return file->path();
    }
  }
  throw NoWindowError(fmt::format("The font {} is missing: install the package fonts-wqy-microhei.", kFontFile));
}

/// 0 outside the surface.
std::uint8_t AlphaAt(const SDL_Surface& surface, int x, int y) {
  const bool inside = x >= 0 && x < surface.w && y >= 0 && y < surface.h;
  return inside ? static_cast<std::uint8_t>(RowOf<Uint32>(surface, y)[x] >> 24) : 0;
}

/// What has ink, and a pixel more on every side.
SDL_Rect InkOf(const SDL_Surface& surface) {
  SDL_Rect ink{};
  for (int y = 0; y < surface.h; ++y) {
    for (int x = 0; x < surface.w; ++x) {
      const SDL_Rect around{x - 1, y - 1, 3, 3};
      if (AlphaAt(surface, x, y) != 0) SDL_UnionRect(&ink, &around, &ink);
    }
  }
  return ink;
}

Picture Cut(const SDL_Surface& surface, const SDL_Rect& part) {
  Picture picture{{part.w, part.h}, {}};
  for (int y = part.y + part.h - 1; y >= part.y; --y) {
    for (int x = part.x; x < part.x + part.w; ++x) {
      const std::uint8_t alpha = AlphaAt(surface, x, y);
      picture.pixels.push_back({alpha, alpha, alpha, alpha});
    }
  }
  return picture;
}

}  // namespace

Font::Font() : face_(TTF_OpenFont(FindFontFile().c_str(), 16)) {
  if (!face_) throw NoWindowError(fmt::format("The font {} cannot be read: {}.", kFontFile, SDL_GetError()));
  TTF_SetFontHinting(face_.get(), TTF_HINTING_LIGHT);
}

GlyphImage Font::Draw(const GlyphKey& key) {
  const int outline = key.outline ? std::max(1, key.pixelSize / kPixelSizePerOutlinePixel) : 0;
  int left = 0;
  int top = 0;
  int advance = 0;
  TTF_SetFontSize(face_.get(), key.pixelSize);
  TTF_SetFontOutline(face_.get(), 0);
  TTF_GlyphMetrics32(face_.get(), key.character, &left, nullptr, nullptr, &top, &advance);
  // The surface begins at the pen and at the font's ascent, unless the glyph reaches beyond them.
  const int penX = std::max(0, -left) + outline;
  const int penY = std::max(top, TTF_FontAscent(face_.get())) + outline;
  TTF_SetFontOutline(face_.get(), outline);
  const SdlSurface surface(TTF_RenderGlyph32_Blended(face_.get(), key.character, {255, 255, 255, 255}));
  const SDL_Rect ink = surface ? InkOf(*surface) : SDL_Rect{};
  return {surface ? Cut(*surface, ink) : Picture{},
          {static_cast<float>(ink.x - penX), static_cast<float>(penY - ink.y - ink.h)},
          static_cast<float>(advance)};
}

}  // namespace Desktop

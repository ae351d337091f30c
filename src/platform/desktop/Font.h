#pragma once

#include <SDL_ttf.h>

#include <compare>

#include "platform/desktop/Picture.h"
#include "platform/desktop/Sdl.h"

namespace Desktop {

struct GlyphKey {
  char32_t character = 0;
  int pixelSize = 0;

  /// The thickened glyph that goes behind the plain one.
  bool outline = false;

  friend auto operator<=>(const GlyphKey&, const GlyphKey&) = default;
};

struct GlyphImage {
  /// White and premultiplied, with a clear border; empty for a blank.
  Picture picture;

  /// From the pen on the baseline to the picture's lower left corner, in pixels.
  Host::Vector2 offset;
  float advance = 0;
};

/// The one typeface, which has Latin and Chinese.
class Font {
 public:
  /// Throws `NoWindowError` when the machine does not have it.
  Font();

  [[nodiscard]] GlyphImage Draw(const GlyphKey& key);

 private:
  struct Library {
    Library() { TTF_Init(); }
    ~Library() { TTF_Quit(); }
  };

  Library library_;
  SdlPointer<TTF_Font, TTF_CloseFont> face_;
};

}  // namespace Desktop

#pragma once

#include <map>

#include "platform/desktop/Font.h"
#include "platform/desktop/Gl.h"
#include "platform/math/Rect.h"

namespace Desktop {

struct Glyph {
  /// In pixels from the pen on the baseline; empty for a blank.
  Host::Rect box;
  Host::Rect uvs;
  float advance = 0;
};

/// One texture with every glyph that has been asked for, each at the size at which it is seen.
class GlyphAtlas {
 public:
  GlyphAtlas();

  /// A glyph for which there is no room is blank until the next `MakeRoom`.
  [[nodiscard]] const Glyph& Find(const GlyphKey& key);

  /// Between frames: begins afresh if the texture has filled up.
  void MakeRoom();

  [[nodiscard]] GLuint Texture() const { return texture_; }

 private:
  /// The row that is being filled, from left to right.
  struct Shelf {
    int x = 0;
    int y = 0;
    int height = 0;
  };

  [[nodiscard]] Glyph Store(const GlyphImage& image);

  Font font_;
  GlTexture texture_;
  std::map<GlyphKey, Glyph> glyphs_;
  Shelf shelf_;
  bool full_ = false;
};

}  // namespace Desktop

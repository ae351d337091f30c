/*
 * Draws a glyph the first time it is asked for, packs it into rows of one shared texture and
 * remembers its box and uvs for later lookups.
 */
#include "platform/desktop/GlyphAtlas.h"

#include <algorithm>
#include <utility>

namespace Desktop {
namespace {

constexpr int kSide = 2048;

}  // namespace

GlyphAtlas::GlyphAtlas() { DefineTexture(texture_, {kSide, kSide}, nullptr); }

const Glyph& GlyphAtlas::Find(const GlyphKey& key) {
  const auto [entry, isNew] = glyphs_.try_emplace(key);
  if (isNew) entry->second = Store(font_.Draw(key));
  return entry->second;
}

// References from `Find` end when the map is emptied here.
void GlyphAtlas::MakeRoom() {
  if (!std::exchange(full_, false)) return;
  glyphs_.clear();
  shelf_ = {};
}

Glyph GlyphAtlas::Store(const GlyphImage& image) {
  const auto [width, height] = image.picture.size;
  // A picture 40 wide at x 2020 would reach 2060, beyond 2048, so a new row starts above the
  // tallest of this one.
  if (shelf_.x + width > kSide) shelf_ = {.y = shelf_.y + shelf_.height};
  full_ = full_ || shelf_.y + height > kSide;
  // Once one glyph finds no room, later ones are refused too; they keep their advance, so that
  // text is still spaced as before.
  if (full_ || width == 0) return {.advance = image.advance};

  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelf_.x, shelf_.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                  image.picture.pixels.data());
  const Host::Vector2 corner = Host::PixelSize{shelf_.x, shelf_.y}.ToVector() / kSide;
  const Host::Vector2 size = image.picture.size.ToVector();
  shelf_ = {shelf_.x + width, shelf_.y, std::max(shelf_.height, height)};
  return {{image.offset.x, image.offset.y, size.x, size.y},
          {corner.x, corner.y, size.x / kSide, size.y / kSide},
          image.advance};
}

}  // namespace Desktop

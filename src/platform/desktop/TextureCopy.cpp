/*
 * Puts a texture's pixels into the driver, or makes the driver's texture something to draw on. The
 * constructor first defines a single blank pixel and then, unless the source is a render texture,
 * loads the file over it. `BecomeTarget` makes the framebuffer on first use and again when the
 * size changes.
 */
#include "platform/desktop/TextureCopy.h"

#include <bit>

#include "platform/desktop/Picture.h"
#include "platform/engine/Log.h"

namespace Desktop {
namespace {

constexpr Host::Color32 kMagenta{255, 0, 255, 255};

/// Only then can every driver repeat a texture and keep smaller copies of it.
bool HasPowerOfTwoSides(Host::PixelSize size) {
  return std::has_single_bit(static_cast<unsigned>(size.width)) &&
         std::has_single_bit(static_cast<unsigned>(size.height));
}

}  // namespace

TextureCopy::TextureCopy(const Host::Texture& source) {
  const bool isFilmed = dynamic_cast<const Host::RenderTexture*>(&source) != nullptr;
  const Host::Color32 blank = isFilmed ? Host::Color32{} : kMagenta;
  DefineTexture(texture_, {1, 1}, &blank);
  // A decoding error ends in `Guard`, before the texture is defined anew, so the magenta pixel
  // stays.
  if (!isFilmed) Host::Log::Guard([&] { Load(source.file); });
}

void TextureCopy::Load(ByteView file) {
  Picture picture = Picture::Decode(file);
  for (Host::Color32& pixel : picture.pixels) {
    opaque_ = opaque_ && pixel.a == 255;
    // The product is an int, so it cannot overflow, and the division rounds down: 200 at alpha 128
    // becomes 100.
    for (auto* part : {&pixel.r, &pixel.g, &pixel.b}) *part = static_cast<std::uint8_t>(*part * pixel.a / 255);
  }
  DefineTexture(texture_, picture.size, picture.pixels.data());
  if (!HasPowerOfTwoSides(picture.size)) return;
  // These calls act on the bound texture, so they count on `DefineTexture` to leave `texture_`
  // bound.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void TextureCopy::BecomeTarget(Host::PixelSize size, bool withDepth) {
  // The size alone decides whether a target is made anew; `withDepth` counts only at that moment.
  if (!target_ || target_->size != size) CreateTarget(size, withDepth);
  glBindFramebuffer(GL_FRAMEBUFFER, target_->frame);
}

void TextureCopy::CreateTarget(Host::PixelSize size, bool withDepth) {
  target_.emplace(size);
  DefineTexture(texture_, size, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, target_->frame);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  if (!withDepth) return;
  glBindRenderbuffer(GL_RENDERBUFFER, target_->depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size.width, size.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_->depth);
}

}  // namespace Desktop

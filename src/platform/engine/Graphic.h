#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace Host {

/// Something that a canvas draws in its object's `UiRect`.
class Graphic : public Component {
 public:
  /// In the object's own space; empty without a `UiRect`.
  [[nodiscard]] Rect Bounds() const;
  [[nodiscard]] Color DrawnColor() const { return color * tint; }

  Color color = kWhite;

  /// How a widget shows its state without touching `color`.
  Color tint = kWhite;

  /// Whether pointers hit it, even where it is clear.
  bool hitByPointers = true;

 protected:
  Graphic() = default;
};

class Image : public Graphic {
 public:
  /// Null for the plain colour.
  std::shared_ptr<Texture> texture;

  /// Half the shorter side or more makes a circle or a pill.
  float cornerRadius = 0;

  /// Above 0, only a frame of this width is drawn.
  float borderWidth = 0;
};

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextRun {
  std::string text;
  float fontSize;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class Text : public Graphic {
 public:
  Text() { hitByPointers = false; }

  /// `text` cut where its size changes. "<size=50>" and "</size>" nest; whatever else looks like a tag is text.
  [[nodiscard]] std::vector<TextRun> Runs() const;

  std::string text;
  float fontSize = 24;
  HorizontalAlignment horizontal = HorizontalAlignment::Center;
  VerticalAlignment vertical = VerticalAlignment::Middle;

  /// Whether lines break at the rectangle's width.
  bool wrap = false;

  /// Off for text that a user wrote.
  bool readsTags = true;

  /// Clear for none.
  Color outline;
};

void Describe(Reflect::TypeBuilder<Graphic>& type);
void Describe(Reflect::TypeBuilder<Image>& type);
void Describe(Reflect::TypeBuilder<HorizontalAlignment>& type);
void Describe(Reflect::TypeBuilder<VerticalAlignment>& type);
void Describe(Reflect::TypeBuilder<Text>& type);

}  // namespace Host

#include "platform/engine/Graphic.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/engine/SceneObject.h"
#include "platform/engine/UiRect.h"

namespace Host {
namespace {

constexpr std::string_view kOpeningTag = "<size=";
constexpr std::string_view kClosingTag = "</size>";

/// A player's name may hold a tag, and must not make a back end draw glyphs of any size.
constexpr unsigned kLargestTagSize = 256;

/// Takes an opening tag off the front of `rest`, if there is one.
std::optional<float> TakeOpeningTag(std::string_view& rest) {
  if (!rest.starts_with(kOpeningTag)) return std::nullopt;
  const char* end = rest.data() + rest.size();
  unsigned size = 0;
  const auto [next, error] = std::from_chars(rest.data() + kOpeningTag.size(), end, size);
  if (error != std::errc() || next == end || *next != '>') return std::nullopt;
  rest = {next + 1, end};
  return static_cast<float>(std::clamp(size, 1u, kLargestTagSize));
}

}  // namespace

Rect Graphic::Bounds() const {
  const Ref<UiRect> rect = Owner().Get<UiRect>();
  return rect ? rect->Bounds() : Rect{};
}

std::vector<TextRun> Text::Runs() const {
  std::vector<TextRun> runs;
  std::vector<float> sizes{fontSize};
  for (std::string_view rest = text; !rest.empty();) {
    if (const auto size = readsTags ? TakeOpeningTag(rest) : std::nullopt) {
      sizes.push_back(*size);
    } else if (sizes.size() > 1 && rest.starts_with(kClosingTag)) {
      sizes.pop_back();
      rest.remove_prefix(kClosingTag.size());
    } else {
      if (runs.empty() || runs.back().fontSize != sizes.back()) runs.push_back({{}, sizes.back()});
      runs.back().text += rest.front();
      rest.remove_prefix(1);
    }
  }
  return runs;
}

}  // namespace Host

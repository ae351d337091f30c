/*
 * Holds the settings in a map and mirrors them to a JSON file. Getters and setters go through
 * Values, which fixes the path and loads the file on first use. Changes set `changed_`, and Save
 * does nothing until one has.
 */
#include "platform/engine/Settings.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>

#include "platform/codec/Json.h"
#include "platform/engine/Log.h"
#include "platform/os/File.h"
#include "platform/os/Folders.h"

namespace Host {
namespace {

using Codec::JsonNode;

std::string ToJson(int value) { return std::to_string(value); }
std::string ToJson(const std::string& text) { return Codec::Json::Write(text); }

/// Nine digits keep every bit, and the exponent tells it from an int.
std::string ToJson(float value) { return std::isfinite(value) ? fmt::format("{:.8e}", value) : "null"; }

template <class Number>
Number NumberOf(const std::string& text) {
  // The 0 stays when the number does not fit the type, since from_chars then leaves its target
  // alone.
  Number value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The spelling decides the type: "5" is an int, "5.00000000e+00" a float. Other kinds are skipped,
// so a float that was not finite, saved as null, is missing after the next load.
std::optional<Settings::Value> FromJson(const JsonNode& node) {
  if (node.Is(JsonNode::Kind::Text)) return node.text;
  if (!node.Is(JsonNode::Kind::Number)) return std::nullopt;
  if (node.text.find_first_of(".eE") == std::string::npos) return NumberOf<int>(node.text);
  return NumberOf<float>(node.text);
}

}  // namespace

int Settings::GetInt(std::string_view key, int fallback) { return Get(key, fallback); }
float Settings::GetFloat(std::string_view key, float fallback) { return Get(key, fallback); }
std::string Settings::GetString(std::string_view key, std::string fallback) { return Get(key, std::move(fallback)); }

void Settings::Save() {
  if (!std::exchange(changed_, false)) return;
  std::string file = "{";
  for (const auto& [key, value] : values_) {
    const std::string json = std::visit([](const auto& typed) { return ToJson(typed); }, value);
    file += fmt::format("{}\n  {}: {}", file.size() > 1 ? "," : "", ToJson(key), json);
  }
  Os::ReplaceFile(path_, AsBytes(file + "\n}\n"));
}

template <class T>
T Settings::Get(std::string_view key, T fallback) {
  const auto found = Values().find(key);
  const T* value = found != values_.end() ? std::get_if<T>(&found->second) : nullptr;
  return value != nullptr ? *value : fallback;
}

void Settings::Set(std::string key, Value value) {
  // For an existing key, try_emplace leaves the old value, which the next line compares. A change
  // of type alone, such as int 1 to float 1, also counts.
  const auto [entry, added] = Values().try_emplace(std::move(key), value);
  changed_ |= added || entry->second != value;
  entry->second = std::move(value);
}

Settings::Map& Settings::Values() {
  // A path that is set marks the file as dealt with, so a missing or damaged one is not tried
  // again.
  if (!path_.empty()) return values_;
  path_ = Os::PersistentDataPath() / "settings.json";
  if (!std::filesystem::exists(path_)) return values_;
  try {
    // The whole text is parsed before the first entry is stored, so a FormatError from Parse
    // leaves the map empty.
    for (const JsonNode& entry : JsonNode::Parse(AsText(Os::ReadFile(path_))).children) {
      if (auto value = FromJson(entry)) values_[entry.name] = std::move(*value);
    }
  } catch (const FormatError& error) {
    Log::Error(fmt::format("{} is damaged, and counts as empty: {}", path_.string(), error.what()));
  }
  return values_;
}

}  // namespace Host

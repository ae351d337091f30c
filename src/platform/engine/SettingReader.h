#pragma once

// For the scene file's reader only: it exposes the JSON library.

#include <nlohmann/json.hpp>

#include <string_view>

#include "platform/engine/EngineTypes.h"

namespace Host {

using Json = nlohmann::ordered_json;

/// With comments, and with a bound on the nesting.
[[nodiscard]] Json ParseJson(std::string_view text);

/// Puts `place` before the text of any error that `read` raises.
void Within(std::string_view place, FunctionRef<void()> read);

void Expect(bool holds, std::string_view expected, const Json& found);
[[nodiscard]] const std::string& TextOf(const Json& json);

/// Reads values of described types for one object of a file, from which their references start.
class SettingReader {
 public:
  explicit SettingReader(SceneObject& origin) : origin_(origin) {}

  template <class T>
  [[nodiscard]] T Read(const Json& json) {
    T value{};
    ReadValue(json, {&Reflect::kHolder<T>, &value});
    return value;
  }

  /// Members that `json` leaves out keep their values.
  void ReadMembers(const Json& json, Reflect::MutableView owner);

 private:
  void ReadValue(const Json& json, Reflect::Place place);
  void ReadItems(const Json& json, Reflect::MutableView sequence);
  void ReadMesh(const Json& json, Reflect::Place place);
  void ReadComposite(const Json& json, Reflect::MutableView value);
  void ReadInOrder(const Json& json, Reflect::MutableView value);
  void ReadMember(const Json& json, Reflect::MutableView owner, const std::string& name);
  [[nodiscard]] Boxed ReadReference(const std::string& path, const Reflect::Type& type) const;
  [[nodiscard]] SceneObject& FindObject(std::string_view path) const;

  SceneObject& origin_;
};

}  // namespace Host

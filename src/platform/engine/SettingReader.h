#pragma once

#include <string_view>

#include "platform/codec/JsonNode.h"
#include "platform/engine/EngineTypes.h"

namespace Host {

using Codec::JsonNode;

/// Puts `place` before the text of any error that `read` raises.
void Within(std::string_view place, FunctionRef<void()> read);

void Expect(bool holds, std::string_view expected, const JsonNode& found);
[[nodiscard]] const std::string& TextOf(const JsonNode& json);
[[nodiscard]] const std::vector<JsonNode>& ItemsOf(const JsonNode& json);
[[nodiscard]] const std::vector<JsonNode>& MembersOf(const JsonNode& json);

/// Reads values of described types for one object of a file, from which their references start.
class SettingReader {
 public:
  explicit SettingReader(SceneObject& origin) : origin_(origin) {}

  template <class T>
  [[nodiscard]] T Read(const JsonNode& json) {
    T value{};
    ReadValue(json, {&Reflect::kHolder<T>, &value});
    return value;
  }

  /// Members that `json` leaves out keep their values.
  void ReadMembers(const JsonNode& json, Reflect::MutableView owner);

 private:
  void ReadValue(const JsonNode& json, Reflect::Place place);
  void ReadItems(const JsonNode& json, Reflect::MutableView sequence);
  void ReadMesh(const JsonNode& json, Reflect::Place place);
  void ReadComposite(const JsonNode& json, Reflect::MutableView value);
  void ReadInOrder(const JsonNode& json, Reflect::MutableView value);
  void ReadMember(const JsonNode& json, Reflect::MutableView owner, const std::string& name);
  [[nodiscard]] Boxed ReadReference(const std::string& path, const Reflect::Type& type) const;
  [[nodiscard]] SceneObject& FindObject(std::string_view path) const;

  SceneObject& origin_;
};

}  // namespace Host

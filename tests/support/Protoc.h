#pragma once

#include <fmt/core.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/base/Bytes.h"
#include "support/TempFolder.h"

/// The stock protobuf compiler with docs/records.proto, as the judge of our bytes. Texts are in its text format.
namespace Testing::Protoc {

inline std::string Run(std::string_view action, std::string_view message, std::string_view input) {
  const TempFolder folder;
  std::ofstream(folder / "in", std::ios::binary) << input;
  const std::string command =
      fmt::format("protoc -I '{}/docs' records.proto --{}=vortella.{} <'{}' >'{}'", VORTELLA_SOURCE_DIR, action,
                  message, (folder / "in").string(), (folder / "out").string());
  if (std::system(command.c_str()) != 0) throw std::runtime_error("Failed: " + command);
  std::ifstream output(folder / "out", std::ios::binary);
  return {std::istreambuf_iterator<char>(output), {}};
}

[[nodiscard]] inline Bytes Encode(std::string_view message, std::string_view text) {
  return CopyOf(AsBytes(Run("encode", message, text)));
}

/// On one line, with single spaces.
[[nodiscard]] inline std::string Decode(std::string_view message, ByteView bytes) {
  std::istringstream words(Run("decode", message, AsText(bytes)));
  std::string line;
  for (std::string word; words >> word;) line += (line.empty() ? "" : " ") + word;
  return line;
}

}  // namespace Testing::Protoc

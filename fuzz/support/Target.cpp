/*
 * Connects a fuzz program's `Seeds` and `Run` to libFuzzer. At the start it points persistent data
 * at a temporary folder and writes the seeds if asked to; after that, each input is split into its
 * choice byte and the rest and handed to `Run`. An `Error` counts as a refusal, whereas a failed
 * `Require` ends the process.
 */
#include "fuzz/support/Target.h"

#include <fmt/core.h>

#include <cstdlib>

#include "net/wire/Fields.h"
#include "platform/base/Errors.h"
#include "platform/base/Text.h"
#include "platform/os/File.h"
#include "platform/os/Folders.h"
#include "support/TempFolder.h"

namespace Fuzz {
namespace {

constexpr std::string_view kSeparator = "<|>";

/// libFuzzer passes over the options that begin with two hyphens.
constexpr std::string_view kSeedsOption = "--write-seeds=";

void WriteSeeds(const std::filesystem::path& folder) {
  Os::CreateFolder(folder);
  for (int number = 0; const Bytes& seed : Seeds()) Os::ReplaceFile(folder / fmt::format("seed-{}", number++), seed);
}

}  // namespace

Bytes Seed(std::size_t choice, ByteView input) {
  Bytes seed{static_cast<std::uint8_t>(choice)};
  Net::Wire::AppendBytes(seed, input);
  return seed;
}

std::vector<ByteView> SplitPieces(ByteView input) {
  std::vector<ByteView> pieces;
  for (const std::string_view piece : SplitText(AsText(input), kSeparator)) {
    // Dropping empty pieces lets callers read `piece[0]` unchecked. The views point into `input`,
    // which has to outlive them.
    if (!piece.empty()) pieces.push_back(AsBytes(piece));
  }
  return pieces;
}

Bytes JoinPieces(const std::vector<Bytes>& pieces) {
  Bytes input;
  for (const Bytes& piece : pieces) {
    Net::Wire::AppendBytes(input, piece);
    // The last piece gets a separator too; `SplitPieces` drops the empty rest after it. A piece
    // that contains the separator comes back as several.
    Net::Wire::AppendBytes(input, AsBytes(kSeparator));
  }
  return input;
}

void IgnoringErrors(FunctionRef<void()> step) {
  try {
    step();
  } catch (const Error&) {
    // Refusing bad bytes is what the code is there for.
  }
}

void Require(bool condition, std::string_view expectation) {
  if (condition) return;
  fmt::print(stderr, "Expected that {}.\n", expectation);
  // An exception could be swallowed by a handler on the way out; an abort cannot.
  std::abort();
}

}  // namespace Fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Static, so that the folder lasts as long as the inputs that write to it.
  static const Testing::TempFolder folder;
  Os::SetPersistentDataPath(folder.Path());
  for (const std::string_view argument : std::span(*argv, static_cast<std::size_t>(*argc))) {
    if (argument.starts_with(Fuzz::kSeedsOption)) Fuzz::WriteSeeds(argument.substr(Fuzz::kSeedsOption.size()));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no choice byte and is passed over.
  if (size > 0) Fuzz::IgnoringErrors([&] { Fuzz::Run(data[0], {data + 1, size - 1}); });
  return 0;
}

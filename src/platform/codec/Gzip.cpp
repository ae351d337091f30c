#include "platform/codec/Gzip.h"

#define ZLIB_CONST
#include <fmt/core.h>
#include <zlib.h>

#include <array>
#include <limits>
#include <memory>
#include <new>

#include "platform/base/Errors.h"

namespace Codec {
namespace {

constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kChunkBytes = 4096;

using StreamGuard = std::unique_ptr<z_stream, int (*)(z_streamp)>;

z_stream StreamOver(ByteView input) {
  if (input.size() > std::numeric_limits<uInt>::max()) throw OverflowError("Too many bytes for one gzip stream.");
  return {.next_in = input.data(), .avail_in = static_cast<uInt>(input.size())};
}

/// Runs one step of `zlib` and appends what it yields.
int Pump(z_stream& zlib, int (*step)(z_streamp, int), int flush, Bytes& output) {
  std::array<std::uint8_t, kChunkBytes> chunk;
  zlib.next_out = chunk.data();
  zlib.avail_out = chunk.size();
  const int status = step(&zlib, flush);
  output.insert(output.end(), chunk.begin(), chunk.end() - zlib.avail_out);
  return status;
}

bool AtAnotherMember(const z_stream& zlib) {
  return zlib.avail_in >= 2 && zlib.next_in[0] == 0x1F && zlib.next_in[1] == 0x8B;
}

}  // namespace

Bytes Gzip(ByteView data) {
  z_stream zlib = StreamOver(data);
  if (deflateInit2(&zlib, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::bad_alloc();
  }
  const StreamGuard guard(&zlib, deflateEnd);
  Bytes output;
  while (Pump(zlib, deflate, Z_FINISH, output) != Z_STREAM_END) {
  }
  return output;
}

Bytes Gunzip(ByteView stream, std::size_t maxBytes, std::size_t* produced) {
  z_stream zlib = StreamOver(stream);
  if (inflateInit2(&zlib, kGzipWindowBits) != Z_OK) throw std::bad_alloc();
  const StreamGuard guard(&zlib, inflateEnd);
  Bytes output;
  while (true) {
    const int status = Pump(zlib, inflate, Z_NO_FLUSH, output);
    if (produced != nullptr) *produced = output.size();
    if (output.size() > maxBytes) throw OverflowError(fmt::format("The gzip stream holds over {} bytes.", maxBytes));
    if (status == Z_STREAM_END) {
      if (!AtAnotherMember(zlib)) return output;
      inflateReset(&zlib);
    } else if (status != Z_OK) {
      throw FormatError(fmt::format("Invalid gzip stream: {}.", zlib.msg != nullptr ? zlib.msg : "it ends too early"));
    }
  }
}

}  // namespace Codec

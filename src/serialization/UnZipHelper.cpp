#include "serialization/UnZipHelper.h"

#include <algorithm>

#include "platform/codec/Gzip.h"

namespace Net::Share {

Bytes UnZipHelper::Compress(ByteView buffer) { return Codec::Gzip(buffer); }

Bytes UnZipHelper::Decompress(ByteView data) { return Codec::Gunzip(data, MaxOutputBytes); }

Bytes UnZipHelper::Decompress(ByteView data, std::size_t maxOutputBytes, std::size_t* produced) {
  return Codec::Gunzip(data, std::min<std::size_t>(maxOutputBytes, MaxOutputBytes), produced);
}

std::size_t UnZipHelper::DeclaredBytes(ByteView data) {
  if (data.size() < 4) return 0;
  const ByteView trailer = data.last(4);
  return std::size_t{trailer[0]} | std::size_t{trailer[1]} << 8 | std::size_t{trailer[2]} << 16 |
         std::size_t{trailer[3]} << 24;
}

}  // namespace Net::Share

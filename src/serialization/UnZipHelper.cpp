#include "serialization/UnZipHelper.h"

#include <algorithm>

#include "platform/codec/Gzip.h"

namespace Net::Share {

Bytes UnZipHelper::Compress(ByteView buffer) { return Codec::Gzip(buffer); }

Bytes UnZipHelper::Decompress(ByteView data) { return Codec::Gunzip(data, MaxOutputBytes); }

Bytes UnZipHelper::Decompress(ByteView data, std::size_t maxOutputBytes) {
  return Codec::Gunzip(data, std::min<std::size_t>(maxOutputBytes, MaxOutputBytes));
}

}  // namespace Net::Share

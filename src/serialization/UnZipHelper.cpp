#include "serialization/UnZipHelper.h"

#include "platform/codec/Gzip.h"

namespace Net::Share {

Bytes UnZipHelper::Compress(ByteView buffer) { return Codec::Gzip(buffer); }

Bytes UnZipHelper::Decompress(ByteView data) { return Codec::Gunzip(data, MaxOutputBytes); }

}  // namespace Net::Share

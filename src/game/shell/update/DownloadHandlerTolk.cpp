/*
 * Writes each chunk of a response at the offset given by the bytes received so far, then reports
 * its size. A refused chunk leaves the file and the count as they were.
 */
#include "game/shell/update/DownloadHandlerTolk.h"

#include <algorithm>

#include "platform/os/Folders.h"

DownloadHandlerTolk::DownloadHandlerTolk(const std::filesystem::path& path, std::function<void(int)> receiveDataEvent,
                                         std::size_t bufferBytes, std::uint64_t maxBytes)
    : DownloadHandler(bufferBytes), maxBytes_(maxBytes), _ReceiveDataEvent(std::move(receiveDataEvent)) {
  Os::CreateFolder(path.parent_path());
  mStream.emplace(path);
}

bool DownloadHandlerTolk::ReceiveData(ByteView data) {
  if (data.empty() || !mStream) return false;
  // `mReceivedLength` never passes `maxBytes_`, so the subtraction cannot wrap. With 8 of 10 bytes
  // received, a chunk of 2 passes and one of 3 is refused.
  if (data.size() > maxBytes_ - mReceivedLength) {
    overflowed_ = true;
    return false;
  }
  mStream->WriteAt(static_cast<std::int64_t>(mReceivedLength), data);
  mReceivedLength += data.size();
  if (_ReceiveDataEvent) _ReceiveDataEvent(static_cast<int>(data.size()));
  return true;
}

float DownloadHandlerTolk::GetProgress() const {
  if (mContentLength == 0) return 0;
  return std::min(static_cast<float>(mReceivedLength) / static_cast<float>(mContentLength), 1.0f);
}

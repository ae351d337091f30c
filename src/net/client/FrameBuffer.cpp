#include "net/client/FrameBuffer.h"

#include <fmt/core.h>

#include "containers/NDebug.h"

namespace Net::Client {

using namespace std::chrono_literals;

void FrameBuffer::AcceptList(Share::OperationList list) {
  const std::uint16_t expected = Frame;
  if (list.frame == expected || list.frame == 0) {
    Append(std::move(list));
  } else if (list.frame > expected) {
    NDebug::Log(fmt::format("帧错误:{0} - {1}", expected, list.frame));
    if (IsFillFrame.exchange(false)) services_.requestFill(expected);
  } else {
    NDebug::Log(fmt::format("客户端帧大于服务器帧 {0} {1}", expected, list.frame));
    ClearingFrameCache();
  }
}

void FrameBuffer::FillFrameCallback(std::span<const Share::OperationList> lists) {
  for (const Share::OperationList& list : lists) {
    if (list.frame == Frame) Append(list);
  }
  services_.runLater(100ms, [this] { IsFillFrame = true; });
}

void FrameBuffer::ClearingFrameCache() {
  StartUpdateFrame = false;
  services_.runLater(1s, [this] {
    Restart();
    NDebug::Log("清空帧缓存");
  });
}

void FrameBuffer::Append(Share::OperationList list) {
  const std::lock_guard lock(mutex_);
  if (list.frame == 0) Restart();
  Snapshots.push_back(std::move(list));
  ++Frame;
}

void FrameBuffer::Restart() {
  const std::lock_guard lock(mutex_);
  Snapshots.clear();
  Frame = 0;
  CurrentViewFrame = 0;
  StartBattle = false;
  IsFillFrame = true;
  StartUpdateFrame = true;
}

}  // namespace Net::Client

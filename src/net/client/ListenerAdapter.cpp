#include "net/client/ListenerAdapter.h"

#include "containers/NDebug.h"

namespace Net::Adapter {

void ListenerAdapter::OnConnected() { NDebug::Log("成功连接服务器"); }
void ListenerAdapter::OnConnectFailed() { NDebug::LogError("连接服务器失败"); }
void ListenerAdapter::OnConnectLost() { NDebug::LogError("连接中断了"); }
void ListenerAdapter::OnDisconnect() { NDebug::Log("主动断开连接!"); }
void ListenerAdapter::OnTryToConnect() { NDebug::Log("尝试重新连接服务器!"); }
void ListenerAdapter::OnReconnect() { NDebug::Log("重连服务器成功!"); }
void ListenerAdapter::OnCloseConnect() { NDebug::Log("客户端关闭了连接"); }
void ListenerAdapter::OnBlockConnection() { NDebug::LogError("服务器爆满了!"); }

}  // namespace Net::Adapter

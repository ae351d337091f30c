/*
 * Sends a P2P request whose body is the player's id as 32 bits.
 */
#include "net/client/UdpClient.h"

#include "net/protocol/NetCmd.h"
#include "net/wire/Fields.h"

namespace Net::Client {

void UdpClient::GetP2P(int uid) { SendRT(Share::NetCmd::P2P, Wire::PackFields(std::int32_t{uid})); }

}  // namespace Net::Client

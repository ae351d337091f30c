/*
 * Answers clients' calls about a table of area servers: it lists them, stores an area's report, or
 * directs a player to one with room. A report is parsed and its sender checked before it enters
 * the table. The mutex covers table access only; sends and the event work on copies after it is
 * released.
 */
#include "net/server/AreaDirectory.h"

#include <fmt/core.h>

#include <algorithm>

#include "containers/NDebug.h"
#include "platform/reflect/List.h"

namespace Net::Server {
namespace {

using Share::Constituency;
using Share::NetCmd;

/// Empty unless the parameters are a name, an address, a 16-bit port and a count of players.
std::optional<Constituency> ParseReport(std::span<const Boxed> pars) {
  if (pars.size() < 4 || !pars[0] || pars[1].ToString().empty()) return std::nullopt;
  const auto* port = pars[2].TryGet<std::uint16_t>();
  const auto* online = pars[3].TryGet<std::int32_t>();
  // Zero players is a valid count, but port 0 is refused.
  if (port == nullptr || *port == 0 || online == nullptr || *online < 0) return std::nullopt;
  Constituency area(pars[0].ToString(), pars[1].ToString(), *port);
  area.online = *online;
  area.status = Constituency::StatusOf(*online);
  return area;
}

}  // namespace

std::vector<Constituency> AreaDirectory::serverArea() const {
  std::vector<Constituency> areas;
  const std::lock_guard lock(mutex_);
  for (const auto& [connection, area] : areas_) areas.push_back(area);
  return areas;
}

void AreaDirectory::Answer(ServerSender& server, NetPlayer& client, const Share::RPCModel& model) {
  if (model.func == "GetArea") SendAreas(server, client);
  if (model.func == "UpdateArea") TakeReport(client, model.pars);
  if (model.func == "AutoSelectArea") SendToAnArea(server, client);
}

void AreaDirectory::SendAreas(ServerSender& server, NetPlayer& client) const {
  List<std::shared_ptr<Constituency>> areas;
  for (Constituency& area : serverArea()) areas.push_back(std::make_shared<Constituency>(std::move(area)));
  server.Send(client, "SetArea", std::move(areas));
}

void AreaDirectory::SendToAnArea(ServerSender& server, NetPlayer& client) {
  if (const auto area = ReservePlace()) {
    server.SendRT(client, NetCmd::SwitchPort, "", area->ip, area->port);
  } else {
    // Reached when no area has reported or every one is at the limit.
    server.SendRT(client, NetCmd::BlockConnection, Bytes{0});
  }
}

// The test and the increment share one lock, so two requests cannot both take the last place: at
// 799 the first raises the count to 800, and the next skips that area. The reservation holds until
// the area's next report overwrites the count.
std::optional<Constituency> AreaDirectory::ReservePlace() {
  const std::lock_guard lock(mutex_);
  for (auto& [connection, area] : areas_) {
    if (area.online >= kSelectionLimit) continue;
    ++area.online;
    return area;
  }
  return std::nullopt;
}

void AreaDirectory::TakeReport(const NetPlayer& client, std::span<const Boxed> pars) {
  const auto area = ParseReport(pars);
  if (!area || !MayReport(client)) {
    return NDebug::LogWarning(
        fmt::format("Refused \"UpdateArea\" from {}: {}.", client.RemotePoint.Get().value_or(Os::EndPoint()).ToString(),
                    area ? "the address is not among AllowedAreaAddresses" : "its parameters are not valid"));
  }
  {
    const std::lock_guard lock(mutex_);
    areas_[client.UserID] = *area;
  }
  // Raised after unlocking, because a handler that calls `serverArea` would otherwise lock the
  // same mutex twice.
  OnAreaUpdate(*area);
}

bool AreaDirectory::MayReport(const NetPlayer& client) const {
  const auto point = client.RemotePoint.Get();
  // A client without a remote point is refused; loopback passes without being listed.
  return point && (point->address.IsLoopback() || std::ranges::count(AllowedAreaAddresses.Get(), point->address) > 0);
}

}  // namespace Net::Server

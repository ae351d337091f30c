/*
 * Divides the world into cells and tells bodies about each other as they move between them. Once a
 * body is placed, TryGetGrid compares its position with its cell, calls OnExit and OnEnter at once
 * and queues the change of cell. UpdateHandler carries the queued moves out, so until then Grid()
 * still gives the old cell. Cells and moves hold plain pointers, so a body has to be removed
 * before it is destroyed.
 */
#include "net/client/components/GridManager.h"

#include <fmt/core.h>

#include <algorithm>

#include "containers/NDebug.h"
#include "platform/base/Errors.h"

namespace Net::AOI {
namespace {

template <class T>
bool Holds(const std::vector<T*>& items, const T* item) {
  return std::ranges::find(items, item) != items.end();
}

void LinkNeighbours(std::vector<Grid>& cells, std::size_t columns, std::size_t rows) {
  for (std::size_t index = 0; index < cells.size(); ++index) {
    const std::size_t row = index / columns;
    const std::size_t column = index % columns;
    // The block around a cell is cut at the edges and includes the cell itself: in a 3 by 3 grid,
    // cell 0 gets 0, 1, 3 and 4, and cell 4 gets all nine.
    for (std::size_t r = row > 0 ? row - 1 : 0; r < std::min(row + 2, rows); ++r) {
      for (std::size_t c = column > 0 ? column - 1 : 0; c < std::min(column + 2, columns); ++c) {
        cells[index].grids.push_back(&cells[r * columns + c]);
      }
    }
  }
}

/// Tells `mover` and each body that is in the area of `cell` but not in that of `except` about each other.
void Introduce(IGridBody& mover, const Grid& cell, const Grid& except, void (IGridBody::*tell)(IGridBody&)) {
  for (const Grid* neighbour : cell.grids) {
    // A move from column 1 to column 2 thus reports exits in column 0 and entries in column 3, and
    // passes over the cells both areas share.
    if (Holds(except.grids, neighbour)) continue;
    // A callback may remove bodies.
    for (IGridBody* body : std::vector(neighbour->gridBodies)) {
      // The copy can still name such a body, so the live list decides before the pointer is used.
      if (body == &mover || !Holds(neighbour->gridBodies, body)) continue;
      (body->*tell)(mover);
      (mover.*tell)(*body);
    }
  }
}

void Enter(IGridBody& body, std::shared_ptr<Grid> cell) {
  if (const auto old = body.Grid()) std::erase(old->gridBodies, &body);
  cell->gridBodies.push_back(&body);
  body.SetGrid(std::move(cell));
}

}  // namespace

std::vector<IGridBody*> Grid::GetGridBodiesAll() const {
  std::vector<IGridBody*> bodies;
  for (const Grid* cell : grids) bodies.insert(bodies.end(), cell->gridBodies.begin(), cell->gridBodies.end());
  return bodies;
}

void GridManager::Init(float xPos, float zPos, std::uint32_t xMax, std::uint32_t zMax, int width, int height) {
  // Multiplied in 64 bits, so that large counts cannot wrap below the limit.
  if (std::uint64_t{xMax} * zMax > kMostCells) throw ArgumentOutOfRangeError("xMax", "The grid has too many cells.");
  worldSize = {xPos, zPos, static_cast<float>(std::int64_t{width} * xMax),
               static_cast<float>(std::int64_t{height} * zMax)};
  const auto cells = std::make_shared<std::vector<Grid>>(xMax * zMax);
  grids.clear();
  Rect rect(xPos, zPos, static_cast<float>(width), static_cast<float>(height));
  for (Grid& cell : *cells) {
    cell.rect = rect;
    // Each pointer shares ownership of the whole vector, which keeps the raw neighbour links valid
    // while any cell is held.
    grids.emplace_back(cells, &cell);
    rect.SetPosition(grids.size() % xMax == 0 ? Vector2(xPos, rect.yMax()) : Vector2(rect.xMax(), rect.y()));
  }
  LinkNeighbours(*cells, xMax, zMax);
}

bool GridManager::Insert(IGridBody& body) {
  const Vector3 position = body.Position();
  const auto cell = std::ranges::find_if(grids, [&](const auto& grid) { return grid->rect.ContainsXZ(position); });
  if (cell == grids.end()) return false;
  CancelMove(body);
  Enter(body, *cell);
  return true;
}

std::shared_ptr<Grid> GridManager::TryGetGrid(IGridBody& body) {
  // A pending target counts as the present cell, so a second call before UpdateHandler does not
  // announce the same move twice.
  const auto pending = moveOf_.find(&body);
  const std::shared_ptr<Grid> from = pending != moveOf_.end() ? pending->second->newGrid : body.Grid();
  if (!from) return Place(body);
  const auto contains = [position = body.Position()](const Grid* cell) { return cell->rect.ContainsXZ(position); };
  if (contains(from.get())) return body.Grid();
  const auto next = std::ranges::find_if(from->grids, contains);
  if (next == from->grids.end()) {
    Remove(body);
    // Remove leaves the body's own pointer alone; cleared here, it stays null if Place fails.
    body.SetGrid(nullptr);
    return Place(body);
  }
  QueueMove(body, {from, *next});  // First, so that a callback that removes the body cancels it.
  Introduce(body, *from, **next, &IGridBody::OnExit);
  Introduce(body, **next, *from, &IGridBody::OnEnter);
  return body.Grid();
}

void GridManager::Remove(IGridBody& body) {
  CancelMove(body);
  if (const auto cell = body.Grid()) std::erase(cell->gridBodies, &body);
}

void GridManager::UpdateHandler() {
  // Its iterators point into moves_, which is emptied next.
  moveOf_.clear();
  for (GridData& move : std::exchange(moves_, {})) Enter(*move.body, std::move(move.newGrid));
}

std::shared_ptr<Grid> GridManager::Place(IGridBody& body) {
  if (worldSize.ContainsXZ(body.Position()) && Insert(body)) return body.Grid();
  NDebug::LogError(fmt::format("{}越界了,位置:{}", body.ID(), body.Position().ToString()));
  return nullptr;
}

void GridManager::QueueMove(IGridBody& body, std::shared_ptr<Grid> target) {
  CancelMove(body);
  // A body that goes from one cell to the next and back before UpdateHandler ends up with no move
  // queued.
  if (target != body.Grid()) moveOf_[&body] = moves_.insert(moves_.end(), {body.Grid(), std::move(target), &body});
}

void GridManager::CancelMove(IGridBody& body) {
  if (const auto entry = moveOf_.extract(&body)) moves_.erase(entry.mapped());
}

}  // namespace Net::AOI

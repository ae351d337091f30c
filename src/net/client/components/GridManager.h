#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/protocol/Rect.h"

namespace Net::AOI {

struct Grid;

/// Something that needs to know only what is in its own cell and the eight around it. It has to be removed from the
/// manager before it dies.
class IGridBody {
 public:
  virtual ~IGridBody() = default;

  [[nodiscard]] virtual int ID() const = 0;
  virtual void SetID(int value) = 0;

  /// Only x and z count.
  [[nodiscard]] virtual Vector3 Position() const = 0;
  virtual void SetPosition(const Vector3& value) = 0;

  [[nodiscard]] virtual std::shared_ptr<AOI::Grid> Grid() const = 0;
  virtual void SetGrid(std::shared_ptr<AOI::Grid> value) = 0;

  virtual void OnEnter(IGridBody& body) = 0;
  virtual void OnExit(IGridBody& body) = 0;
};

/// One cell. A pointer to it keeps all the cells that were built with it.
struct Grid {
  /// Of all its neighbours, in their order.
  [[nodiscard]] std::vector<IGridBody*> GetGridBodiesAll() const;
  [[nodiscard]] std::string ToString() const { return rect.ToString(); }

  /// Its y is the world's z.
  Rect rect;

  /// The neighbours and the cell itself, in the manager's order.
  std::vector<Grid*> grids;

  /// Each once, in the order of their arrival.
  std::vector<IGridBody*> gridBodies;
};

struct GridData {
  std::shared_ptr<Grid> oldGrid;
  std::shared_ptr<Grid> newGrid;
  IGridBody* body = nullptr;
};

/// Divides a rectangle of the ground into cells and follows bodies from cell to cell. For one thread at a time.
class GridManager {
 public:
  static constexpr std::uint64_t kMostCells = 1 << 22;

  /// `xMax` by `zMax` cells of `width` by `height`. Bodies keep their old cells until they are placed again.
  void Init(float xPos, float zPos, std::uint32_t xMax, std::uint32_t zMax, int width, int height);

  /// False, changing nothing, when no cell contains the body.
  bool Insert(IGridBody& body);

  /// Places the body or follows it. A step into a neighbouring cell is announced at once to the bodies that it leaves
  /// and meets, but the body changes cells in `UpdateHandler`; a longer jump is made at once, and silently. Outside the
  /// world the error is logged and the result is null.
  std::shared_ptr<Grid> TryGetGrid(IGridBody& body);

  /// Also cancels the body's pending move. Its `Grid` stays as it is.
  void Remove(IGridBody& body);

  void UpdateHandler();

  /// At most one for each body.
  [[nodiscard]] const std::list<GridData>& handlerList() const { return moves_; }

  /// Row by row.
  std::vector<std::shared_ptr<Grid>> grids;
  Rect worldSize;

 private:
  std::shared_ptr<Grid> Place(IGridBody& body);
  void QueueMove(IGridBody& body, std::shared_ptr<Grid> target);
  void CancelMove(IGridBody& body);

  std::list<GridData> moves_;
  std::unordered_map<const IGridBody*, std::list<GridData>::iterator> moveOf_;
};

}  // namespace Net::AOI

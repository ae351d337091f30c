/*
 * Checks a grid that tells bodies which others come into or leave their surrounding three by three
 * cells. TryGetGrid announces a step to a neighbouring cell at once but only queues the move, and
 * UpdateHandler then carries it out. The fixture puts one resident in each cell, so the ids in the
 * enter and exit lists name the cells involved.
 */
#include <gmock/gmock.h>

#include "net/client/components/AOIComponent.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

namespace Net::AOI {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Body : IGridBody {
  int ID() const override { return id; }
  void SetID(int value) override { id = value; }
  Vector3 Position() const override { return position; }
  void SetPosition(const Vector3& value) override { position = value; }
  std::shared_ptr<AOI::Grid> Grid() const override { return grid; }
  void SetGrid(std::shared_ptr<AOI::Grid> value) override { grid = std::move(value); }
  void OnEnter(IGridBody& body) override { entered.push_back(body.ID()); }
  void OnExit(IGridBody& body) override { exited.push_back(body.ID()); }

  int id = 99;
  Vector3 position;
  // Shared ownership keeps the old cell alive when the manager rebuilds its grid while the body
  // still points to it.
  std::shared_ptr<AOI::Grid> grid;
  std::vector<int> entered;
  std::vector<int> exited;
};

/// Six by six cells of 10, each with a resident whose id is 10 × row + column. The mover starts in cell 22.
struct GridTest : testing::Test {
  GridTest() {
    manager.Init(0, 0, 6, 6, 10, 10);
    for (int index = 0; index < 36; ++index) {
      residents[index].id = index / 6 * 10 + index % 6;
      MoveTo(residents[index], residents[index].id);
    }
    MoveTo(mover, 22);
  }

  std::shared_ptr<Grid> MoveTo(Body& body, int cell) {
    // The units digit is the column along x and the tens digit the row along z: cell 42 gives x =
    // 20, z = 40.
    body.position = {static_cast<float>(cell % 10 * 10), 0, static_cast<float>(cell / 10 * 10)};
    return manager.TryGetGrid(body);
  }

  std::vector<int> CellsOfMover() const {
    std::vector<int> cells;
    for (const auto& cell : manager.grids) {
      // Residents are inserted before the mover and stay put, so the front body's id names the
      // cell.
      if (std::ranges::count(cell->gridBodies, &mover) > 0) cells.push_back(cell->gridBodies.front()->ID());
    }
    return cells;
  }

  GridManager manager;
  Body residents[36];
  Body mover;
};

TEST_F(GridTest, AStepIsAnnouncedAtOnceAndMadeByTheUpdate) {
  const auto old = mover.grid;
  EXPECT_EQ(MoveTo(mover, 33), old);
  // The surroundings of 22 and 33 share 22, 23, 32 and 33, so only the other five on each side are
  // reported. First placements announce nothing, or these lists would hold more.
  EXPECT_THAT(mover.exited, ElementsAre(11, 12, 13, 21, 31));
  EXPECT_THAT(mover.entered, ElementsAre(24, 34, 42, 43, 44));
  // Residents 7 and 28 stand in cells 11 and 44, and hear of the mover as it hears of them.
  EXPECT_THAT(residents[7].exited, ElementsAre(99));
  EXPECT_THAT(residents[28].entered, ElementsAre(99));
  EXPECT_THAT(CellsOfMover(), ElementsAre(22));
  manager.UpdateHandler();
  EXPECT_THAT(CellsOfMover(), ElementsAre(33));
  // Nine residents around cell 33 plus the mover itself.
  EXPECT_EQ(mover.grid->GetGridBodiesAll().size(), 10u);
}

TEST_F(GridTest, StepsBeforeAnUpdateAreTrackedFromThePendingTarget) {
  // The repeated 23 reports nothing new, and 24 is compared with the pending 23 rather than with
  // 22, where the mover still is.
  for (const int cell : {23, 23, 24}) MoveTo(mover, cell);
  EXPECT_THAT(mover.exited, ElementsAre(11, 21, 31, 12, 22, 32));
  EXPECT_THAT(mover.entered, ElementsAre(14, 24, 34, 15, 25, 35));
  EXPECT_EQ(manager.handlerList().size(), 1u);
  manager.UpdateHandler();
  EXPECT_THAT(CellsOfMover(), ElementsAre(24));

  // Returning to the cell the body still occupies removes the queued move instead of adding
  // another.
  for (const int cell : {25, 24}) MoveTo(mover, cell);
  EXPECT_THAT(manager.handlerList(), IsEmpty());
}

TEST_F(GridTest, ARemovalOrAJumpCancelsThePendingMove) {
  MoveTo(mover, 23);
  mover.entered.clear();
  // Cell 50 does not adjoin the old one, so the mover is placed there at once, without enter
  // calls, and the queued 23 is dropped.
  EXPECT_EQ(MoveTo(mover, 50), manager.grids[30]);
  manager.UpdateHandler();
  EXPECT_THAT(CellsOfMover(), ElementsAre(50));
  EXPECT_THAT(mover.entered, IsEmpty());

  MoveTo(mover, 51);
  manager.Remove(mover);
  manager.UpdateHandler();
  EXPECT_THAT(CellsOfMover(), IsEmpty());
}

TEST_F(GridTest, ABodyOutsideTheWorldIsLoggedAndInNoCell) {
  const Testing::LogCapture log;
  // Column 6 gives x = 60, the far edge of the world, which is already outside.
  EXPECT_EQ(MoveTo(mover, 26), nullptr);
  EXPECT_TRUE(log.Has("[Error] 99越界了,位置:(60.0, 0.0, 20.0)"));
  EXPECT_THAT(CellsOfMover(), IsEmpty());
  EXPECT_FALSE(mover.grid || manager.Insert(mover));
}

TEST_F(GridTest, BodiesOutliveARebuild) {
  manager.Init(0, 0, 1, 1, 100, 100);
  MoveTo(mover, 23);
  manager.UpdateHandler();
  EXPECT_EQ(MoveTo(mover, 55), manager.grids[0]);
  // The cell count 65536 × 65536 is 2^32, more than a 32-bit int can hold, and is refused.
  EXPECT_THROW(manager.Init(0, 0, 1 << 16, 1 << 16, 1, 1), ArgumentOutOfRangeError);
}

TEST(AOIComponent, BuildsItsDefaultGridAppliesMovesAndDrawsItsCells) {
  Testing::TestEngine test;
  auto& component = Host::SceneObject::Create("grid").Add<AOIComponent>();
  GridManager& manager = component.gridManager;
  EXPECT_EQ(manager.grids[0]->ToString(), "(x:-100.00, y:-100.00, width:20.00, height:20.00)");
  // Rows hold 100 cells: 0 and 9999 are corners, 50 and 199 lie on an edge, and 505, row 5 and
  // column 5, is inside.
  for (const auto& [index, neighbours] : {std::pair(0, 4u), {50, 6u}, {199, 6u}, {505, 9u}, {9999, 4u}}) {
    EXPECT_EQ(manager.grids[index]->grids.size(), neighbours) << index;
  }
  Body body;
  EXPECT_EQ(manager.TryGetGrid(body), manager.grids[505]);
  body.position.x = 20;
  manager.TryGetGrid(body);
  test.Step();
  EXPECT_EQ(body.grid, manager.grids[506]);

  component.xMax = 2;
  component.EditInit = true;
  const auto boxes = Host::CollectOverlay();
  ASSERT_EQ(boxes.size(), 200u);
  // Collecting the overlay rebuilds the grid with two columns, 2 × 100 cells. Index 3 is row 1,
  // column 1, centred at -100 + 20 + 10 = -70 on both axes.
  EXPECT_EQ(boxes[3].center, (Host::Vector3{-70, 0, -70}));
}

}  // namespace
}  // namespace Net::AOI

/*
 * Exercises a growable list through its public calls: growth and trimming, cutting out runs,
 * searching, sorting, and the errors for bad arguments. A test mostly works on one list from start
 * to end, so an expectation often depends on what the calls above it left behind. Enumerators are
 * tested against the list's idea of a change: a request that it ignores leaves a walk alive, while
 * a change makes the next step raise the message kept here for the whole file.
 */
#include <string>

#include "Raises.h"
#include "containers/ListSafe.h"

namespace Net::Share {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;
using NumberList = ListSafe<int>;

const std::string kListChanged = "InvalidOperation_EnumFailedVersion";

bool IsEven(const int& number) { return number % 2 == 0; }

TEST(ListSafe, DoublesItsRoomAndTrimsOnlyWhatIsWorthIt) {
  NumberList list;
  std::vector<int> capacities = {list.Capacity()};
  for (int i = 0; i < 9; ++i) {
    list.Add(i);
    capacities.push_back(list.Capacity());
  }
  // The first entry is the capacity before any Add, so the 16 belongs to the ninth item, which
  // found 8 places full.
  EXPECT_THAT(capacities, ElementsAre(0, 4, 4, 4, 4, 8, 8, 8, 8, 16));
  list.SetCapacity(10);
  // Nine items in ten places stay as they are; once one is removed, eight in ten are worth
  // trimming.
  list.TrimExcess();
  EXPECT_EQ(list.Capacity(), 10);
  list.RemoveAt(8);
  list.TrimExcess();
  EXPECT_EQ(list.Capacity(), 8);
}

TEST(ListSafe, TakesRunsOutCutAtTheEnd) {
  ListSafe<std::string> list({"a", "b", "c", "d"});
  EXPECT_THAT(list.GetRemoveRange(1, 2), Optional(ElementsAre("b", "c")));
  EXPECT_EQ(list.GetRemoveRange(0, -1), std::nullopt);
  // The list is now a, d, so index 2 equals Count and gives an empty run, while index 3 below
  // overflows even with a count of 0.
  EXPECT_THAT(list.GetRange(2, 3), Optional(IsEmpty()));
  EXPECT_THROW(list.GetRemoveRange(3, 0), OverflowError);
  EXPECT_THAT(list.GetRemoveRange(0, 500), Optional(ElementsAre("a", "d")));
  EXPECT_EQ(list.Count(), 0);
}

TEST(ListSafe, IgnoredRequestsDoNotDisturbAWalkButChangesDo) {
  NumberList list({1, 2, 3});
  auto walk = list.GetEnumerator();
  // With three items these requests miss the list. A RemoveRange that runs over the end (2 + 2 >
  // 3) is dropped whole, not cut short as GetRemoveRange does.
  list.Insert(4, 9);
  list.InsertRange(4, list);
  list.RemoveAt(3);
  list.RemoveRange(0, 0);
  list.RemoveRange(2, 2);
  EXPECT_FALSE(list.Remove(9));
  // Sorting with a comparer does not count as a change: the walk goes on and meets 3, the first of
  // 3, 2, 1. The plain Sort below does end it.
  list.Sort([](int a, int b) { return b - a; });
  ASSERT_TRUE(walk.MoveNext());
  EXPECT_EQ(walk.Current(), 3);

  list.Sort();
  EXPECT_THAT([&] { walk.MoveNext(); }, Raises<InvalidOperationError>(kListChanged));
  list.InsertRange(1, list);
  EXPECT_THAT(list, ElementsAre(1, 1, 2, 3, 2, 3));
  // The first item is added before the change is noticed, so the six items become seven.
  EXPECT_THAT([&] { list.ForEach([&](int item) { list.Add(item); }); }, Raises<InvalidOperationError>(kListChanged));
  EXPECT_EQ(list.Count(), 7);
}

TEST(ListSafe, SearchesAndReorders) {
  NumberList list({5, 2, 7, 2, 8, 9});
  EXPECT_THAT((std::array{list.IndexOf(2), list.IndexOf(2, 2), list.IndexOf(2, 2, 1), list.IndexOf(2, 6)}),
              ElementsAre(1, 3, -1, -1));
  // The search runs backwards: from index 5 with a count of 2 it sees only 9 and 8.
  EXPECT_THAT((std::array{list.LastIndexOf(2), list.LastIndexOf(2, 2), list.LastIndexOf(2, 5, 2)}),
              ElementsAre(3, 1, -1));
  EXPECT_THAT((std::array{list.Find(IsEven), list.FindLast(IsEven), list.FindLastIndex(2, IsEven)}),
              ElementsAre(2, 8, 1));
  EXPECT_EQ(NumberList().FindLastIndex(IsEven), -1);
  EXPECT_FALSE(list.TrueForAll(IsEven));
  // This leaves 5, 7, 9, which is in order, as BinarySearch needs. The absent 10 would go to index
  // 3, reported as its complement.
  EXPECT_EQ(list.RemoveAll(IsEven), 3);
  EXPECT_EQ(list.BinarySearch(7), 1);
  EXPECT_EQ(list.BinarySearch(10), ~3);
  list.Reverse(1, 2);
  EXPECT_THAT(list.ConvertAll<std::string>([](int item) { return std::to_string(item); }), ElementsAre("5", "9", "7"));
}

TEST(ListSafe, NamesTheArgumentAtFault) {
  NumberList list({1, 2, 3});
  std::vector<int> array(3);
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"capacity", [] { NumberList(-1); }},
      {"value", [&] { list.SetCapacity(2); }},
      {"index", [&] { list.SetItem(3, 0); }},
      {"index", [&] { list.Insert(-1, 0); }},
      {"index", [&] { (void)list.IndexOf(1, 4); }},
      {"index", [&] { (void)list.IndexOf(1, INT_MIN); }},
      {"count", [&] { (void)list.IndexOf(1, 1, 3); }},
      {"index", [&] { (void)list.LastIndexOf(1, -1, 0); }},
      {"count", [&] { (void)list.LastIndexOf(1, 1, 3); }},
      {"startIndex", [&] { (void)list.FindIndex(4, IsEven); }},
      {"startIndex", [&] { (void)list.FindLastIndex(INT_MAX, IsEven); }},
      {"count", [&] { list.Reverse(0, -1); }},
      {"match", [&] { list.RemoveAll(nullptr); }},
      {"match", [&] { list.ForEach(nullptr); }},
  };
  // The cases share one list, and the last expectation of the test shows that no refused call
  // altered it.
  for (const auto& [name, call] : cases) EXPECT_THAT(call, RaisesFor<ArgumentError>(name));
  EXPECT_THROW((void)list[-1], IndexOutOfRangeError);
  EXPECT_THAT([&] { list.CopyTo(1, array, 0, 3); }, Raises<ArgumentError>("Argument_InvalidOffLen"));
  EXPECT_THAT(list, ElementsAre(1, 2, 3));
}

TEST(ListSafe, ComparesWithEqualsRatherThanATolerantOperator) {
  struct Near {
    float value;
    bool operator==(const Near&) const { return true; }
    bool Equals(const Near& other) const { return value == other.value; }
  };
  // The operator would already accept the first item and give 0.
  EXPECT_EQ(ListSafe<Near>({{1.0F}, {1.01F}}).IndexOf({1.01F}), 1);
}

}  // namespace
}  // namespace Net::Share

#pragma once

namespace Net::Share {

/// The argument checks and the growth rule of `ListSafe`, which are the same for every item type. `size` is the list's
/// count; a run is `count` items from `index`, upwards unless it says otherwise.
struct ListRuns {
  [[nodiscard]] static int GrownCapacity(int capacity, int min);

  static void CheckItem(int index, int size);
  /// For sorting, reversing and the binary search.
  static void CheckRun(int index, int count, int size);
  static void CheckCopy(int index, int count, int size);
  static void CheckIndexOf(int index, int count, int size);
  static void CheckFindIndex(int startIndex, int count, int size);
  // These two are about runs downwards.
  static void CheckLastIndexOf(int index, int count, int size);
  static void CheckFindLastIndex(int startIndex, int count, int size);

  /// The length of the run when it is cut at the end of the list.
  [[nodiscard]] static int CutLength(int index, int count, int size);
};

}  // namespace Net::Share

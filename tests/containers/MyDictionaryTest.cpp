/*
 * Tests a hash table against an ordered map, then its slot order, comparers, errors, enumerators,
 * ownership and serialized form, and finally the helpers below it that pick buckets, sizes and
 * error names. Several expectations rest on the table's layout: pairs are walked by slot, a
 * removal frees a slot, and the next addition takes the slot freed last. Enumerators follow the
 * same rule throughout: a change to the table makes their next step or reset raise, but a refused
 * call does not.
 */
#include <climits>
#include <map>
#include <memory>
#include <random>

#include "Raises.h"
#include "containers/MyDictionary.h"
#include "platform/base/Text.h"

namespace Net::Share {
namespace {

using testing::ElementsAre;
using NumberTable = MyDictionary<int, int>;

const std::string kTableChanged = "InvalidOperation_EnumFailedVersion";

TEST(MyDictionary, AgreesWithAnOrderedMapOverRandomChanges) {
  // The seed is fixed, so a failing step can be repeated.
  std::mt19937 random(1);
  NumberTable dictionary(0);
  std::map<int, int> model;
  for (int step = 0; step < 40'000; ++step) {
    // Keys come in pairs that differ only in bit 31, and so share a hash code.
    const int key = static_cast<int>(random() % 700 * 3'000'017 | (random() % 2) << 31);
    // The table is emptied at steps 0, 9000, 18000, 27000 and 36000, so it is also refilled after
    // having grown.
    if (step % 9'000 == 0) {
      dictionary.Clear();
      model.clear();
    }
    // The model is indexed only if it contains the key, since a map's operator[] would otherwise
    // insert it and upset the count below.
    ASSERT_EQ(dictionary.GetValueOrDefault(key), model.contains(key) ? model[key] : 0);
    if (random() % 3 == 0) {
      ASSERT_EQ(dictionary.Remove(key), model.erase(key) == 1);
    } else {
      dictionary.SetItem(key, model[key] = step);
    }
    ASSERT_EQ(dictionary.Count(), std::ssize(model));
  }
  // The walk goes by slot and not by key, so its pairs are sorted into a map before the
  // comparison.
  std::map<int, int> walked;
  for (const auto& [key, value] : dictionary) walked[key] = value;
  EXPECT_EQ(walked, model);
}

TEST(MyDictionary, WalksBySlotThroughGrowthAndReusesTheLastFreedSlotFirst) {
  NumberTable dictionary;
  std::vector<int> capacities;
  // Keys count down from 90, so key k lands in slot 90 − k. The ninetieth key outgrows 89 and
  // brings the last step to 197.
  for (int key = 90; key > 0; --key) {
    dictionary.Add(key, 0);
    if (capacities.empty() || capacities.back() != dictionary.Capacity()) capacities.push_back(dictionary.Capacity());
  }
  EXPECT_THAT(capacities, ElementsAre(3, 7, 17, 37, 89, 197));

  for (int key = 83; key > 0; --key) dictionary.Remove(key);
  // Removing 88 and then 85 frees slots 2 and 5. The last one freed is reused first, so −1 goes to
  // slot 5 and −2 to slot 2.
  dictionary.Remove(88);
  dictionary.Remove(85);
  dictionary.Add(-1, 0);
  dictionary.Add(-2, 0);
  // Two places more than the seven keys, so that the zeros at both ends show that CopyTo writes
  // only from index 1 onwards.
  std::vector<int> keys(9);
  dictionary.Keys().CopyTo(keys, 1);
  EXPECT_THAT(keys, ElementsAre(0, 90, 89, -2, 87, 86, -1, 84, 0));
}

TEST(MyDictionary, HashesEveryOperationThroughItsComparer) {
  struct IgnoringCase {
    bool Equals(const std::string& a, const std::string& b) const { return EqualsIgnoreCase(a, b); }
    // Hash codes here are negative, and words of equal length collide: "Kick" shares its code with
    // "Ball" and "Goal", so only Equals can tell that it is absent.
    std::int32_t GetHashCode(const std::string& key) const { return -static_cast<std::int32_t>(key.size()); }
  };
  MyDictionary<std::string, int, IgnoringCase> dictionary{{"Ball", 1}, {"Goal", 2}};
  EXPECT_EQ(dictionary["BALL"], 1);
  EXPECT_FALSE(dictionary.ContainsKey("Kick"));
  // The message shows the key as it was passed in, not the "Goal" that is stored.
  EXPECT_THAT([&] { dictionary.Add("goal", 3); }, Raises<Error>("已经有goal键存在!, 添加失败!"));
  EXPECT_TRUE(dictionary.Remove("gOAL"));
  EXPECT_THAT(dictionary.Values(), ElementsAre(1));
}

TEST(MyDictionary, ReportsAbsentKeysAndBadArguments) {
  NumberTable dictionary{{7, 70}, {8, 80}};
  int value = 5;
  int slot = 5;
  EXPECT_FALSE(dictionary.TryGetValue(9, value, slot));
  // A failed lookup resets both outputs, the value to its default and the slot to −1.
  EXPECT_EQ(std::pair(value, slot), std::pair(0, -1));
  EXPECT_TRUE(dictionary.TryGetValue(8, value, slot));
  EXPECT_EQ(std::pair(value, slot), std::pair(80, 1));
  // Removal by pair needs the value to match too, and 7 is stored with 70.
  EXPECT_FALSE(dictionary.Remove(NumberTable::Pair{7, 71}));
  EXPECT_THROW((void)dictionary.Item(9), KeyNotFoundError);
  EXPECT_THAT([] { NumberTable(-1); }, RaisesFor("capacity"));

  std::vector<NumberTable::Pair> pairs(2);
  EXPECT_THAT([&] { dictionary.CopyTo(pairs, 3); }, RaisesFor("index"));
  // Index 1 lies within the array but leaves one place for two pairs, which is a different error
  // from an index beyond the array.
  EXPECT_THAT([&] { dictionary.CopyTo(pairs, 1); }, Raises<ArgumentError>("Arg_ArrayPlusOffTooSmall"));
  EXPECT_THAT([&] { dictionary.Keys().Add(1); }, Raises<NotSupportedError>("NotSupported_KeyCollectionSet"));
  EXPECT_THAT([&] { dictionary.Values().Clear(); }, Raises<NotSupportedError>("NotSupported_ValueCollectionSet"));

  MyDictionary<const int*, int> byPointer;
  // A null key raises a different error type in Add than in Remove.
  EXPECT_THROW(byPointer.Add(nullptr, 1), NullReferenceError);
  EXPECT_THAT([&] { byPointer.Remove(nullptr); }, RaisesFor<ArgumentNullError>("key"));
}

TEST(MyDictionary, AWalkFailsAfterAChangeButNotAfterARefusedOne) {
  NumberTable dictionary{{1, 10}, {2, 20}, {3, 30}};
  auto walk = dictionary.GetEnumerator();
  EXPECT_THAT([&] { (void)walk.Key(); }, Raises<InvalidOperationError>("InvalidOperation_EnumOpCantHappen"));
  ASSERT_TRUE(walk.MoveNext());
  EXPECT_FALSE(dictionary.Remove(9));
  EXPECT_THAT([&] { dictionary.Add(1, 11); }, Raises<Error>("已经有1键存在!, 添加失败!"));

  // A copied enumerator moves on its own: this one runs to the end, where Current is a default
  // pair, while the first still stands on key 1.
  auto copy = walk;
  while (copy.MoveNext()) continue;
  EXPECT_EQ(copy.Current(), NumberTable::Pair());
  ASSERT_TRUE(walk.MoveNext());

  dictionary.SetItem(2, 21);
  // The enumerator keeps the pair it read on its last step, so it still shows 20 although the
  // table holds 21. Only the next step reports the change.
  EXPECT_EQ(walk.Current(), (NumberTable::Pair{2, 20}));
  EXPECT_THAT([&] { walk.MoveNext(); }, Raises<InvalidOperationError>(kTableChanged));
  EXPECT_THAT([&] { copy.Reset(); }, Raises<InvalidOperationError>(kTableChanged));
  const auto removeWhileWalking = [&] {
    // Key 1 is removed, and the step to the next key raises.
    for (const int key : dictionary.Keys()) dictionary.Remove(key);
  };
  EXPECT_THAT(removeWhileWalking, Raises<InvalidOperationError>(kTableChanged));
}

TEST(MyDictionary, OwnsItsValuesThroughMovesAndLetsGoOnRemoval) {
  const auto item = std::make_shared<int>();
  MyDictionary<std::string, MyDictionary<int, std::unique_ptr<std::shared_ptr<int>>>> nested;
  // Add returns a reference to the stored value, so the inner table is filled in place. Twenty
  // owners and the original make 21 references, and removing "3" leaves 20.
  for (int i = 0; i < 20; ++i) nested.Add(std::to_string(i), {}).Add(i, std::make_unique<std::shared_ptr<int>>(item));
  nested.Remove("3");
  auto moved = std::move(nested);
  EXPECT_EQ(nested.Count(), 0);
  EXPECT_EQ(item.use_count(), 20);
  for (auto& [name, inner] : moved) inner.Clear();
  EXPECT_EQ(item.use_count(), 1);
}

TEST(MyDictionary, IsRebuiltFromItsSerializedForm) {
  NumberTable source{{5, 50}, {6, 60}, {7, 70}, {8, 80}};
  source.Remove(6);
  auto form = source.GetObjectData();
  NumberTable rebuilt;
  rebuilt.OnDeserialization(form);
  EXPECT_THAT(rebuilt.Values(), ElementsAre(50, 70, 80));
  // The source needed 7 slots for its four pairs, and the rebuilt table keeps that size although
  // its three pairs would fit into 3.
  EXPECT_EQ(rebuilt.Capacity(), 7);
  // Four additions and one removal make 5, and the number survives the rebuild.
  EXPECT_EQ(rebuilt.GetObjectData().Version, 5);
  form.KeyValuePairs.reset();
  EXPECT_THAT([&] { rebuilt.OnDeserialization(form); }, Raises<SerializationError>("Serialization_MissingKeys"));
}

TEST(BucketTable, FindsTheRemainderWithoutDividing) {
  for (const int size : {3, 7, 431, 156'437}) {
    BucketTable table(size);
    // The codes sit on both sides of a multiple of the size, where a remainder jumps. For size 7
    // the code 7 must give bucket 0, and 6 must give bucket 6.
    for (const int hashCode : {0, 1, size - 1, size, INT_MAX, INT_MAX / size * size, INT_MAX / size * size - 1}) {
      EXPECT_EQ(&table.Head(hashCode) - &table.Head(0), hashCode % size);
    }
  }
}

TEST(HashHelpers, SizesComeFromTheTableAndThenFromASearch) {
  for (const auto& [min, prime] : {std::pair(0, 3), {3, 3}, {4, 7}, {7199369, 7199369}, {7199370, 7199371}}) {
    EXPECT_EQ(HashHelpers::GetPrime(min), prime);
  }
  EXPECT_EQ(HashHelpers::ExpandPrime(7199369), 14398753);
  // Twice this size is 2146435070, one more than the result, so growth is capped here. Twice 2^30
  // no longer fits an int and is refused.
  EXPECT_EQ(HashHelpers::ExpandPrime(1073217535), 2146435069);
  EXPECT_THAT([] { (void)HashHelpers::ExpandPrime(1 << 30); }, Raises<ArgumentError>("Arg_HTCapacityOverflow"));
}

TEST(ThrowHelper, NamesItsEnumeratorsAndNothingBeyondThem) {
  EXPECT_EQ(ThrowHelper::GetArgumentName(ExceptionArgument{23}), "sourceBytesToCopy");
  // A number without an enumerator gives an empty name instead of an error.
  EXPECT_EQ(ThrowHelper::GetArgumentName(ExceptionArgument{24}), "");
  EXPECT_EQ(ThrowHelper::GetResourceName(ExceptionResource{45}), "Argument_InvalidRegistryViewCheck");
  EXPECT_EQ(ThrowHelper::GetResourceName(ExceptionResource{-1}), "");
}

}  // namespace
}  // namespace Net::Share

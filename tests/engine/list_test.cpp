/*
 * Checks that two ordered lists, one linked and one kept in an array, behave alike behind a shared
 * interface. Most of the work is done by a table of small scripts: each gets a fresh list, edits
 * it, often through an iterator, and reports what that iterator would give next. The typed fixture
 * runs the table on both storages and compares the content, the backward walk, the size and the
 * reported element. Further typed tests cover appending, foreign iterators and copying. The
 * untyped tests at the end hold what differs between the storages, along with the fatal errors on
 * empty lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "zv/link_list.h"
#include "zv/list.h"
#include "zv/vector_list.h"

namespace {

using IntList = TZvOrderedList<int>;
using It = TZvList<int>::iterator;

// Doubles as a result in the case table, so no element used there may be -1.
constexpr int kAtEnd = -1;

std::vector<int> Forward(TZvList<int>& list) {
  std::vector<int> out;
  // The loop has no step of its own: GetNext both returns the element and moves past it.
  for (It it = list.GetIter(); it.HasNext();) out.push_back(it.GetNext());
  return out;
}

std::vector<int> Backward(IntList& list) {
  std::vector<int> out;
  for (It it = list.GetReverseIter(); it.HasNext();) out.push_back(it.GetNext());
  return out;
}

// Peeks without advancing, so the caller's iterator stays where it was. HasNext has to be asked
// first because Peek past the end is fatal.
int NextOf(const It& it) { return it.HasNext() ? it.Peek() : kAtEnd; }

// Steps `it` until its next element is `value`.
void WalkTo(It& it, int value) {
  while (it.HasNext() && it.Peek() != value) it.GetNext();
  // ASSERT_TRUE leaves WalkTo only; after a miss the calling script carries on with an iterator at
  // the end.
  ASSERT_TRUE(it.HasNext()) << "no " << value << " in the list";
}

// One scripted use of the ordered-list interface. `act` returns the element
// its iterator would give next afterwards (kAtEnd when none), or kAtEnd when
// it holds no iterator.
struct ListCase {
  const char* name;
  std::vector<int> start;
  // Takes the interface type rather than a storage, so one script serves both lists.
  std::function<int(IntList&)> act;
  std::vector<int> expected;
  int expectedNext;
};

// The table is built on first use and lives until the program ends, so the returned reference
// stays valid. The scripts capture nothing, which lets both storages run them in turn.
const std::vector<ListCase>& Cases() {
  static const std::vector<ListCase> cases = {
      {"forward remove in the middle", {1, 2, 3, 4},
       [](IntList& l) {
         // Remove takes out the element the iterator would give next, here 2, and leaves the
         // iterator on its successor 3, so a walk can go on without a skip.
         It it = l.GetIter();
         WalkTo(it, 2);
         EXPECT_TRUE(l.Remove(it));
         return NextOf(it);
       },
       {1, 3, 4}, 3},
      {"forward remove of the first element", {1, 2, 3},
       [](IntList& l) {
         It it = l.GetIter();
         EXPECT_TRUE(l.Remove(it));
         return NextOf(it);
       },
       {2, 3}, 2},
      {"forward remove of the last element leaves the iterator at the end", {1, 2, 3, 4},
       [](IntList& l) {
         It it = l.GetIter();
         WalkTo(it, 4);
         EXPECT_TRUE(l.Remove(it));
         return NextOf(it);
       },
       {1, 2, 3}, kAtEnd},
      {"reverse remove in the middle", {1, 2, 3, 4},
       [](IntList& l) {
         // The iterator moves on in its own direction: with 3 removed from {1, 2, 3, 4}, a
         // backward walk continues at 2, not at 4.
         It it = l.GetReverseIter();
         WalkTo(it, 3);
         EXPECT_TRUE(l.Remove(it));
         return NextOf(it);
       },
       {1, 2, 4}, 2},
      {"reverse remove of the last element", {1, 2, 3},
       [](IntList& l) {
         It it = l.GetReverseIter();
         EXPECT_TRUE(l.Remove(it));
         return NextOf(it);
       },
       {1, 2}, 2},
      {"reverse remove of the first element leaves the iterator at the end", {1, 2, 3},
       [](IntList& l) {
         It it = l.GetReverseIter();
         WalkTo(it, 1);
         EXPECT_TRUE(l.Remove(it));
         return NextOf(it);
       },
       {2, 3}, kAtEnd},
      {"removing through one iterator until empty", {1, 2, 3},
       [](IntList& l) {
         // No GetNext is needed below, since each Remove brings up the following element. The loop
         // relies on Remove succeeding; a refusal would leave HasNext true for good.
         It it = l.GetIter();
         while (it.HasNext()) EXPECT_TRUE(l.Remove(it));
         return NextOf(it);
       },
       {}, kAtEnd},
      {"remove through an exhausted iterator refuses", {1, 2},
       [](IntList& l) {
         It it = l.GetIter();
         it.GetNext();
         it.GetNext();
         EXPECT_FALSE(l.Remove(it));
         return NextOf(it);
       },
       {1, 2}, kAtEnd},
      {"forward insert keeps the iterator's next element", {1, 2, 3},
       [](IntList& l) {
         // The 9 lands between 2, already given, and 3, still to come, so this walk does not meet
         // it.
         It it = l.GetIter();
         WalkTo(it, 3);
         EXPECT_TRUE(l.AddBefore(it, 9));
         return NextOf(it);
       },
       {1, 2, 9, 3}, 3},
      {"forward insert at the front", {1, 2},
       [](IntList& l) {
         It it = l.GetIter();
         EXPECT_TRUE(l.AddBefore(it, 9));
         return NextOf(it);
       },
       {9, 1, 2}, 1},
      {"forward insert at the end appends", {1, 2},
       [](IntList& l) {
         // With both elements given there is nothing to insert before, and a forward iterator then
         // stands for the place after the last element.
         It it = l.GetIter();
         it.GetNext();
         it.GetNext();
         EXPECT_TRUE(l.AddBefore(it, 9));
         return NextOf(it);
       },
       {1, 2, 9}, kAtEnd},
      {"reverse insert keeps the iterator's next element", {1, 2, 3},
       [](IntList& l) {
         // "Before" refers to list order, whatever the direction of the walk. The 9 goes to the
         // left of 2, so this backward walk would still reach it after giving 2.
         It it = l.GetReverseIter();
         WalkTo(it, 2);
         EXPECT_TRUE(l.AddBefore(it, 9));
         return NextOf(it);
       },
       {1, 9, 2, 3}, 2},
      {"reverse insert past the front refuses", {1, 2},
       [](IntList& l) {
         // A reverse iterator that has run out is past the front. Unlike a forward one at the end,
         // it offers no place to insert, so the list stays as it was.
         It it = l.GetReverseIter();
         it.GetNext();
         it.GetNext();
         EXPECT_FALSE(l.AddBefore(it, 9));
         return NextOf(it);
       },
       {1, 2}, kAtEnd},
      {"insert into an empty list through a fresh iterator", {},
       [](IntList& l) {
         // A fresh iterator on an empty list is already at its end, so this is an append, and the
         // iterator does not pick up the new 7.
         It it = l.GetIter();
         EXPECT_TRUE(l.AddBefore(it, 7));
         return NextOf(it);
       },
       {7}, kAtEnd},
      {"push back then pop back restores the content", {1, 2},
       [](IntList& l) {
         EXPECT_TRUE(l.PushBack(5));
         EXPECT_EQ(l.GetBack(), 5);
         EXPECT_TRUE(l.PopBack());
         return kAtEnd;
       },
       {1, 2}, kAtEnd},
      {"pop back on an empty list refuses", {},
       [](IntList& l) {
         EXPECT_FALSE(l.PopBack());
         return kAtEnd;
       },
       {}, kAtEnd},
      {"remove all", {1, 2, 3},
       [](IntList& l) {
         EXPECT_TRUE(l.RemoveAll());
         EXPECT_TRUE(l.IsEmpty());
         return kAtEnd;
       },
       {}, kAtEnd},
      {"elements are writable through the iterator and the ends", {1, 2, 3},
       [](IntList& l) {
         It it = l.GetIter();
         // GetNext, Peek and GetBack return references into the list: the first write changes 1,
         // the second changes 2 without stepping, the third changes 3.
         it.GetNext() = 10;
         it.Peek() = 20;
         l.GetBack() = 30;
         return NextOf(it);
       },
       {10, 20, 30}, 20},
      {"a copied iterator walks on its own", {1, 2, 3},
       [](IntList& l) {
         It a = l.GetIter();
         a.GetNext();
         It b = a;
         EXPECT_EQ(b.GetNext(), 2);
         EXPECT_EQ(b.GetNext(), 3);
         EXPECT_FALSE(b.HasNext());
         // b had run out, so the assignment also has to bring it back from the end to a's position
         // before 2.
         b = a;  // assignment clones too
         EXPECT_EQ(b.Peek(), 2);
         return NextOf(a);
       },
       {1, 2, 3}, 2},
      {"a forward iterator turned round gives the element before the last one given", {1, 2, 3, 4},
       [](IntList& l) {
         It it = l.GetIter();
         WalkTo(it, 3);
         it.GetNext();  // gave 3
         // The forward iterator stands between 3 and 4. Turned round it skips the 3 just given and
         // starts at 2, while the original still has 4 ahead.
         It back = it.GetReversed();
         EXPECT_EQ(back.GetNext(), 2);
         EXPECT_EQ(back.GetNext(), 1);
         EXPECT_FALSE(back.HasNext());
         return NextOf(it);
       },
       {1, 2, 3, 4}, 4},
      {"a reverse iterator turned round gives its own next element", {1, 2, 3, 4},
       [](IntList& l) {
         It it = l.GetReverseIter();
         WalkTo(it, 2);
         // The other direction is not symmetrical: with 4 and 3 given and 2 next, the turned
         // iterator starts at that same 2.
         It fwd = it.GetReversed();
         EXPECT_EQ(fwd.GetNext(), 2);
         EXPECT_EQ(fwd.GetNext(), 3);
         return NextOf(fwd);
       },
       {1, 2, 3, 4}, 4},
      {"FindInList stops on the first match", {4, 7, 7, 1},
       [](IntList& l) {
         // After one step the second 7 is next. Had the search stopped at the second match, the
         // next element would be 1.
         It it = FindInList(l, 7);
         it.GetNext();
         return NextOf(it);
       },
       {4, 7, 7, 1}, 7},
      {"FindInList of an absent value is at the end", {4, 7},
       [](IntList& l) { return NextOf(FindInList(l, 5)); },
       {4, 7}, kAtEnd},
  };
  return cases;
}

template <class L>
class OrderedListTest : public testing::Test {
 protected:
  static L Make(const std::vector<int>& values) {
    L list;
    // EXPECT is used because ASSERT returns without a value, which a function returning a list
    // does not allow.
    for (int v : values) EXPECT_TRUE(list.Add(v));
    return list;
  }
};

using Storages = testing::Types<TZvLinkList<int>, TZvVectorList<int>>;
TYPED_TEST_SUITE(OrderedListTest, Storages);

TYPED_TEST(OrderedListTest, CaseTable) {
  for (const ListCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The explicit this-> is required, as the fixture's base class depends on TypeParam and its
    // members are not found by plain name lookup.
    TypeParam list = this->Make(c.start);
    const int next = c.act(list);
    EXPECT_EQ(Forward(list), c.expected);
    // The reverse walk checks the back links and the array's other end.
    std::vector<int> reversed(c.expected.rbegin(), c.expected.rend());
    EXPECT_EQ(Backward(list), reversed);
    EXPECT_EQ(list.Size(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(list.IsEmpty(), c.expected.empty());
    EXPECT_EQ(next, c.expectedNext);
  }
}

TYPED_TEST(OrderedListTest, NewListIsEmpty) {
  TypeParam list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Size(), 0);
  EXPECT_FALSE(list.GetIter().HasNext());
  EXPECT_FALSE(list.GetReverseIter().HasNext());
  // Clearing an empty list counts as success, whereas PopBack on an empty list reports false.
  EXPECT_TRUE(list.RemoveAll());
}

TYPED_TEST(OrderedListTest, WalksBothWaysAndReachesBothEnds) {
  TypeParam list = this->Make({1, 2, 3});
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Backward(list), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(list.GetFront(), 1);
  EXPECT_EQ(list.GetBack(), 3);
}

TYPED_TEST(OrderedListTest, AddListAppendsInOrder) {
  TypeParam list = this->Make({1});
  // One source of each storage, so each list type is also filled from the other one.
  TZvLinkList<int> linked;
  TZvVectorList<int> packed;
  for (int v : {2, 3, 4}) linked.Add(v);
  for (int v : {5, 6}) packed.Add(v);

  EXPECT_TRUE(list.AddList(linked));
  EXPECT_TRUE(list.AddList(packed));
  EXPECT_TRUE(list.AddList(TypeParam()));
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Forward(linked), (std::vector<int>{2, 3, 4}));
}

// Appending a list to itself must end (and must not walk an array that
// moved while it grew).
TYPED_TEST(OrderedListTest, AddListOfItselfDoublesIt) {
  TypeParam list = this->Make({1, 2, 3});
  EXPECT_TRUE(list.AddList(list));
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TYPED_TEST(OrderedListTest, RefusesAnIteratorOfAnotherList) {
  TypeParam list = this->Make({1, 2});
  TypeParam other = this->Make({1, 2});
  // Both lists hold {1, 2} and the iterator has a valid next element, so only the check of which
  // list it belongs to can refuse it.
  It foreign = other.GetIter();
  EXPECT_FALSE(list.Remove(foreign));
  EXPECT_FALSE(list.AddBefore(foreign, 9));
  // A default-made iterator belongs to no list and has to be refused as well.
  It none;
  EXPECT_FALSE(list.Remove(none));
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2}));
  EXPECT_EQ(Forward(other), (std::vector<int>{1, 2}));
}

// Element types with their own storage show leaks and double frees under
// the sanitizers; copies must not share nodes.
TYPED_TEST(OrderedListTest, CopiesHoldTheirOwnElements) {
  using StrList = std::conditional_t<std::is_same_v<TypeParam, TZvLinkList<int>>,
                                     TZvLinkList<std::string>, TZvVectorList<std::string>>;
  // Forty characters exceed the in-object buffer of the common string implementations, so each
  // element owns heap memory.
  StrList original;
  original.Add(std::string(40, 'a'));
  original.Add(std::string(40, 'b'));
  StrList copy(original);
  copy.GetFront() = "changed";
  copy.PopBack();
  EXPECT_EQ(original.Size(), 2);
  EXPECT_EQ(original.GetFront(), std::string(40, 'a'));

  StrList assigned;
  assigned.Add("old");
  assigned = original;
  StrList& alias = assigned;
  // Self-assignment, written through a reference to keep compilers from warning. An assignment
  // that cleared the target before copying would leave it empty here.
  assigned = alias;
  EXPECT_EQ(assigned.Size(), 2);
  EXPECT_EQ(assigned.GetBack(), std::string(40, 'b'));
}

TEST(LinkList, PushesAndPopsAtTheFront) {
  TZvLinkList<int> list;
  EXPECT_FALSE(list.PopFront());
  EXPECT_TRUE(list.PushFront(2));
  EXPECT_TRUE(list.PushFront(1));
  EXPECT_TRUE(list.PushBack(3));
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(list.PopFront());
  EXPECT_EQ(list.GetFront(), 2);
  EXPECT_EQ(Backward(list), (std::vector<int>{3, 2}));
}

// An iterator of a linked list stays on its node while others are removed.
TEST(LinkList, IteratorSurvivesRemovalElsewhere) {
  TZvLinkList<int> list;
  for (int v : {1, 2, 3, 4}) list.Add(v);
  // The two removals below take the nodes 4 and 1, the latter right behind this iterator's
  // position, and must leave its next node 2 valid.
  It held = list.GetIter();
  held.GetNext();  // next is 2
  It other = list.GetIter();
  WalkTo(other, 4);
  EXPECT_TRUE(list.Remove(other));
  EXPECT_TRUE(list.PopFront());
  EXPECT_EQ(held.GetNext(), 2);
  EXPECT_EQ(held.GetNext(), 3);
  EXPECT_FALSE(held.HasNext());
}

TEST(VectorList, RefusesFrontOperationsWithADiagnostic) {
  TZvVectorList<int> list;
  for (int v : {1, 2}) list.Add(v);
  // The capture has to exist before the calls, since their messages are compared as one text, in
  // order.
  zvtest::DebugCapture capture;
  EXPECT_FALSE(list.PushFront(5));
  EXPECT_FALSE(list.PopFront());
  EXPECT_EQ(capture.Text(),
            "PushFront not implemented for TZvVectorList.\n"
            "PopFront not implemented for TZvVectorList.\n");
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2}));
}

// Iterators keep a slot index, so growing the array under one is harmless.
TEST(VectorList, IteratorSurvivesTheArrayGrowing) {
  TZvVectorList<int> list;
  list.Add(1);
  It it = list.GetIter();
  for (int v = 2; v <= 100; ++v) list.Add(v);
  EXPECT_EQ(it.GetNext(), 1);
  EXPECT_EQ(it.GetNext(), 2);
}

// EXPECT_DEATH runs its statement in a child process and matches the pattern against that child's
// error output, so this process and its lists carry on after each fatal error.
TEST(ListDeathTest, EmptyListHasNoFront) {
  TZvVectorList<int> packed;
  TZvLinkList<int> linked;
  EXPECT_DEATH(packed.GetFront(), "ERROR: GetFront on an empty TZvVectorList");
  EXPECT_DEATH(linked.GetBack(), "ERROR: GetBack on an empty TZvLinkList");
  EXPECT_DEATH(linked.GetIter().Peek(), "ERROR: Peek past the end");
}

}  // namespace

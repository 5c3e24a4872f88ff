// Removal from the front, by key and by text.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "capture.h"
#include "listaduplaenc.h"
#include "ring_check.h"

namespace {

// One table of lists drives removal by key and removal by text, and separate tests cover the empty
// states, pop, its exception and removal through a copy. The table compares node addresses noted
// before a removal with those found after it, which shows which node went and that a miss moves
// nothing. A removed node belongs to the test, which deletes it after reading its links.
static_assert(!std::is_base_of<std::exception, ListUnderflowException>::value,
              "ListUnderflowException stands outside the standard exception hierarchy");
static_assert(std::is_empty<ListUnderflowException>::value, "it carries no data");

using Keys = std::vector<int>;
// Compared with take(), which adds no flush marks, so just the text counts here.
constexpr char kUnderflow[] = "A lista esta vazia\n";
constexpr int kNone = -1;

struct RemovalCase {
    char const* name;
    Keys start;
    int key;
    Keys after;
    int removedPosition;  // kNone when nothing has the key
};

// Positions count from 0. For 20 in 10 30 20 13 53 20, position 2 is two steps from the front and
// position 5 is at the back, so 5 goes. For 5 in 7 5 1 5 9 both are one step from an end and the
// front one, position 1, goes.
RemovalCase const kRemovalCases[] = {
    {"one element, present", {1}, 1, {}, 0},
    {"one element, absent", {1}, 9, {1}, kNone},
    {"two, the first", {1, 2}, 1, {2}, 0},
    {"two, the second", {1, 2}, 2, {1}, 1},
    {"two, absent", {1, 2}, 9, {1, 2}, kNone},
    {"three, the first", {1, 2, 3}, 1, {2, 3}, 0},
    {"three, the middle", {1, 2, 3}, 2, {1, 3}, 1},
    {"three, the last", {1, 2, 3}, 3, {1, 2}, 2},
    {"four, the second", {1, 2, 3, 4}, 2, {1, 3, 4}, 1},
    {"four, the third", {1, 2, 3, 4}, 3, {1, 2, 4}, 2},
    {"four, the last", {1, 2, 3, 4}, 4, {1, 2, 3}, 3},
    {"four, absent", {1, 2, 3, 4}, 9, {1, 2, 3, 4}, kNone},
    {"five, the second", {1, 2, 3, 4, 5}, 2, {1, 3, 4, 5}, 1},
    {"five, the middle", {1, 2, 3, 4, 5}, 3, {1, 2, 4, 5}, 2},
    {"five, the fourth", {1, 2, 3, 4, 5}, 4, {1, 2, 3, 5}, 3},
    {"five, the last", {1, 2, 3, 4, 5}, 5, {1, 2, 3, 4}, 4},
    {"empty list", {}, 1, {}, kNone},
    {"the demonstration's 30", {10, 30, 20, 13, 53, 20}, 30, {10, 20, 13, 53, 20}, 1},
    {"the demonstration's 10", {10, 20, 13, 53, 20}, 10, {20, 13, 53, 20}, 0},
    {"duplicates: the last of two goes", {10, 30, 20, 13, 53, 20}, 20, {10, 30, 20, 13, 53}, 5},
    {"duplicates at the back", {7, 5, 5}, 5, {7, 5}, 2},
    {"duplicates at the front", {5, 5, 7}, 5, {5, 7}, 0},
    {"only duplicates", {5, 5}, 5, {5}, 0},
    {"duplicates in the middle", {7, 5, 5, 9}, 5, {7, 5, 9}, 1},
    {"equally near both ends: the front one", {7, 5, 1, 5, 9}, 5, {7, 1, 5, 9}, 1},
    {"nearer the back wins over earlier", {7, 1, 5, 2, 5, 9}, 5, {7, 1, 5, 2, 9}, 4},
};

// Takes the removal as a function so that both methods must meet the same table. The elements'
// texts are their keys in digits, which lets removal by text be driven by a key.
void RunRemovalTable(char const* how, std::function<node*(ListaEnc&, int)> const& remove) {
    for (RemovalCase const& c : kRemovalCases) {
        SCOPED_TRACE(std::string(how) + ": " + c.name);
        ListaEnc list;
        AppendKeys(list, c.start);
        node* header = list.head;
        // Equal keys can be told apart only by address, so the nodes are noted before the removal.
        std::vector<node*> before = NodesOf(list);

        // Starts after the list has been filled, so it holds the output of the removal alone.
        CoutCapture out;
        node* removed = remove(list, c.key);
        EXPECT_EQ(out.take(), "") << "removal writes nothing";

        EXPECT_EQ(KeysOf(list), c.after);
        EXPECT_TRUE(RingIsSound(list));
        EXPECT_EQ(list.head, header) << "removal never gives up the header node";
        if (c.removedPosition == kNone) {
            EXPECT_EQ(removed, nullptr);
            // A miss must leave the same nodes in the same order, not merely equal keys.
            EXPECT_EQ(NodesOf(list), before);
            continue;
        }
        auto const n = before.size();
        auto const at = static_cast<std::size_t>(c.removedPosition);
        // A mismatch ends the function here, because the lines below read through removed and then
        // delete it.
        ASSERT_EQ(removed, before[at]);
        EXPECT_EQ(removed->key, c.key);
        EXPECT_EQ(removed->info, std::to_string(c.key));
        // The unlinked node still points at its old neighbours: from position 0 of three, next is
        // old position 1 and prev is (0 + 3 - 1) % 3 = 2. A lone element points to itself.
        EXPECT_EQ(removed->next, before[(at + 1) % n]) << "its own links are left as they were";
        EXPECT_EQ(removed->prev, before[(at + n - 1) % n]);
        if (c.after.empty()) {
            EXPECT_EQ(list.head->next, nullptr) << "emptied state";
        }
        delete removed;
    }
}

TEST(RemovalTest, RemoverTakesTheOccurrenceNearestEitherEnd) {
    RunRemovalTable("remover", [](ListaEnc& list, int key) { return list.remover(key); });
}

TEST(RemovalTest, RemoverinfoTakesTheOccurrenceNearestEitherEnd) {
    RunRemovalTable("removerinfo",
                    [](ListaEnc& list, int key) { return list.removerinfo(std::to_string(key)); });
}

TEST(RemovalTest, RemoverinfoMatchesOnlyWholeExactTexts) {
    ListaEnc list;
    list.inserir(1, "Ab");
    list.inserir(2, "ab ");
    // Each text differs from both stored ones in case, trailing blanks or length, so a search that
    // trims, folds case or accepts prefixes would remove something.
    for (char const* miss : {"ab", "AB", "Ab ", "a", "", "ab  "}) {
        SCOPED_TRACE(miss);
        EXPECT_EQ(list.removerinfo(miss), nullptr);
    }
    EXPECT_EQ(KeysOf(list), Keys({1, 2}));
    node* removed = list.removerinfo("ab ");
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->key, 2);
    delete removed;
}

TEST(RemovalTest, RemovingFromEitherEmptyStateReturnsNull) {
    ListaEnc neverFilled;
    ListaEnc emptied;
    AppendKeys(emptied, {4});
    // Leaves a header node without elements, while neverFilled has no header node at all.
    delete emptied.pop();
    CoutCapture out;
    // A default-constructed node has key 0, so a search that took such a node for an element would
    // find a match here.
    EXPECT_EQ(neverFilled.remover(0), nullptr);
    EXPECT_EQ(neverFilled.removerinfo(""), nullptr);
    EXPECT_EQ(emptied.remover(4), nullptr);
    EXPECT_EQ(emptied.removerinfo("4"), nullptr);
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(neverFilled.head, nullptr) << "removal never creates a header node";
}

TEST(RemovalTest, PopUnlinksTheFirstElementAndLeavesItsLinks) {
    // nextKey and prevKey are the keys the popped node's own links still lead to: 2 and 3 for the
    // list 1 2 3, and its own key twice for a lone node.
    struct Case {
        Keys start;
        Keys after;
        int nextKey;
        int prevKey;
    };
    Case const cases[] = {
        {{1}, {}, 1, 1},
        {{1, 2}, {2}, 2, 2},
        {{1, 2, 3}, {2, 3}, 2, 3},
        {{20, 13, 53, 20}, {13, 53, 20}, 13, 20},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.start));
        ListaEnc list;
        AppendKeys(list, c.start);
        node* first = list.head->next;
        CoutCapture out;
        node* popped = list.pop();
        EXPECT_EQ(out.take(), "");
        ASSERT_EQ(popped, first);
        EXPECT_EQ(popped->key, c.start.front());
        // Read before the delete, since a lone element's links lead to popped itself.
        EXPECT_EQ(popped->next->key, c.nextKey);
        EXPECT_EQ(popped->prev->key, c.prevKey);
        EXPECT_EQ(KeysOf(list), c.after);
        EXPECT_TRUE(RingIsSound(list));
        delete popped;
    }
}

TEST(RemovalTest, PopOnAListWithNoElementWritesAndThrows) {
    ListaEnc list;
    CoutCapture out;
    // The delete frees the node should pop return instead of throwing.
    EXPECT_THROW(delete list.pop(), ListUnderflowException);
    EXPECT_EQ(out.take(), kUnderflow);
    EXPECT_EQ(list.head, nullptr) << "a never-filled list stays never filled";

    list.inserir(1, "1");
    delete list.pop();
    // The take above emptied the capture, so this covers just the insertion and the successful
    // pop.
    EXPECT_EQ(out.take(), "");
    EXPECT_THROW(delete list.pop(), ListUnderflowException);
    EXPECT_EQ(out.take(), kUnderflow);
    EXPECT_TRUE(RingIsSound(list));
    list.inserir(2, "2");
    EXPECT_EQ(KeysOf(list), Keys({2})) << "the emptied list takes new elements";
}

TEST(RemovalTest, UnderflowEscapesAStandardExceptionHandler) {
    ListaEnc list;
    CoutCapture out;
    bool caughtAsOwnType = false;
    try {
        // The inner handler would stop any type derived from std::exception; the exception has to
        // pass it and reach the outer one.
        try {
            delete list.pop();
        } catch (std::exception const&) {
            ADD_FAILURE() << "caught as a standard exception";
        }
    } catch (ListUnderflowException const&) {
        caughtAsOwnType = true;
    }
    EXPECT_TRUE(caughtAsOwnType);
    EXPECT_EQ(out.take(), kUnderflow);
}

TEST(RemovalTest, RemovalThroughACopyIsSeenByTheSource) {
    ListaEnc source;
    AppendKeys(source, {1, 2, 3});
    ListaEnc copy(source);
    // The copy shares the ring: 1 2 3 loses 2 and then 1 through it, which leaves source with 3.
    // Removing that through source must empty the copy, so sharing is tested in both directions.
    delete copy.remover(2);
    delete copy.pop();
    EXPECT_EQ(KeysOf(source), Keys({3}));
    delete source.removerinfo("3");
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_TRUE(RingIsSound(copy));
}

}  // namespace

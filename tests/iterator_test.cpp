// Iteration over the ring: range-for, the standard algorithms, reverse
// iteration, and which operations keep an iterator valid.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "listaduplaenc.h"
#include "ring_check.h"

namespace {

using Keys = std::vector<int>;

// Pins the iterator traits at compile time, then checks iteration at run time against plain
// vectors of keys. The state table brings a fresh list into each condition worth testing, and the
// walking helpers collect its keys forward and backward through const and non-const access.
// Further tests run standard algorithms, then hold iterators across an insertion, an unlinking and
// an append made through a list that shares the ring. Nodes that a list has let go of belong to
// the test, which frees them itself.
static_assert(std::is_same_v<std::iterator_traits<ListaEnc::iterator>::iterator_category,
                             std::bidirectional_iterator_tag>);
static_assert(std::is_same_v<std::iterator_traits<ListaEnc::iterator>::value_type, node>);
static_assert(std::is_same_v<std::iterator_traits<ListaEnc::const_iterator>::value_type, node>);
static_assert(std::is_same_v<std::iterator_traits<ListaEnc::iterator>::reference, node&>);
static_assert(
    std::is_same_v<std::iterator_traits<ListaEnc::const_iterator>::reference, node const&>);
static_assert(
    std::is_same_v<std::iterator_traits<ListaEnc::iterator>::difference_type, std::ptrdiff_t>);
static_assert(std::is_convertible_v<ListaEnc::iterator, ListaEnc::const_iterator>);
// Conversion goes one way only: the reverse would let code holding a const_iterator modify
// elements.
static_assert(!std::is_convertible_v<ListaEnc::const_iterator, ListaEnc::iterator>);
static_assert(std::is_same_v<decltype(*std::declval<ListaEnc const&>().begin()), node const&>);

// A list in one of the states iteration must handle, with the keys it holds.
struct StateCase {
    char const* name;
    std::function<void(ListaEnc&)> make;
    Keys keys;
};

// The table is built once, on the first call, and handed out by reference. Each make function
// expects an empty list and must leave it holding exactly the keys listed beside it, because the
// walks are compared with those keys.
std::vector<StateCase> const& States() {
    static std::vector<StateCase> const states = {
        {"never filled", [](ListaEnc&) {}, {}},
        {"emptied by limpar",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2});
             // The first node is saved before limpar, which detaches the ring without freeing it.
             // Without this pointer the test could no longer reach the two nodes to release them.
             node* first = l.head->next;
             l.limpar();
             ReleaseDetachedRing(first);
         },
         {}},
        {"emptied by pop",
         [](ListaEnc& l) {
             AppendKeys(l, {1});
             // pop unlinks the node and returns it, so deleting it falls to the caller. Here it
             // was the only element, which leaves the list empty by another route than limpar.
             delete l.pop();
         },
         {}},
        {"one element", [](ListaEnc& l) { AppendKeys(l, {7}); }, {7}},
        {"two elements",
         [](ListaEnc& l) {
             AppendKeys(l, {7, 8});
         },
         {7, 8}},
        {"the demonstration's six",
         [](ListaEnc& l) {
             AppendKeys(l, {10, 30, 20, 13, 53, 20});
         },
         {10, 30, 20, 13, 53, 20}},
        {"first element popped, so the ring starts elsewhere",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3, 4});
             delete l.pop();
         },
         {2, 3, 4}},
    };
    return states;
}

// List is deduced as ListaEnc or ListaEnc const, so the same loop exercises the mutable and the
// const begin() and end().
template <class List>
Keys ForwardByRangeFor(List& list) {
    Keys keys;
    for (auto& e : list) {
        keys.push_back(e.key);
    }
    return keys;
}

template <class List>
Keys BackwardByReverseIterators(List& list) {
    Keys keys;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        keys.push_back(it->key);
    }
    return keys;
}

// Walks back from end() with operator--, as far as the element count says.
template <class List>
Keys BackwardByDecrement(List& list) {
    Keys keys;
    auto it = list.end();
    // Counting steps instead of stopping at begin() makes the check after the loop meaningful:
    // tamanho() decrements from end() must land exactly on the first element. On an empty list no
    // step is taken, and begin() must already equal end().
    for (int i = 0; i < list.tamanho(); ++i) {
        --it;
        keys.push_back(it->key);
    }
    EXPECT_TRUE(it == list.begin());
    return keys;
}

TEST(IteratorTest, WalksTheRingInOrderBothWaysInEveryState) {
    for (StateCase const& c : States()) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        c.make(list);
        ListaEnc const& constList = list;
        Keys const backward(c.keys.rbegin(), c.keys.rend());

        EXPECT_EQ(ForwardByRangeFor(list), c.keys);
        EXPECT_EQ(ForwardByRangeFor(constList), c.keys);
        EXPECT_EQ(BackwardByReverseIterators(list), backward);
        EXPECT_EQ(BackwardByReverseIterators(constList), backward);
        EXPECT_EQ(BackwardByDecrement(list), backward);
        EXPECT_EQ(BackwardByDecrement(constList), backward);
        EXPECT_EQ(std::distance(list.begin(), list.end()), list.tamanho());
        EXPECT_EQ(std::distance(list.crbegin(), list.crend()), list.tamanho());
        EXPECT_EQ(list.begin() == list.end(), list.isEmpty());
        EXPECT_EQ(list.cbegin() == list.cend(), list.isEmpty());
        // An empty list has no element to dereference, so the address checks need at least one
        // key.
        if (!c.keys.empty()) {
            // The elements are the ring's own nodes.
            EXPECT_EQ(&*list.begin(), list.head->next);
            // The ring closes from the first element back to the last, so the prev of head->next
            // is the last node. With one element that is the node itself.
            EXPECT_EQ(&*std::prev(list.end()), list.head->next->prev);
            EXPECT_EQ(&*list.rbegin(), list.head->next->prev);
            EXPECT_EQ(&*constList.begin(), list.GetNth(0));
        }
        // Post-increment and post-decrement hand back where they stood.
        if (c.keys.size() >= 2) {
            // With keys 7 and 8, it++ yields 7 and leaves the iterator on 8; it-- then yields 8
            // and returns it to the first element.
            auto it = list.begin();
            EXPECT_EQ((it++)->key, c.keys[0]);
            EXPECT_EQ(it->key, c.keys[1]);
            EXPECT_EQ((it--)->key, c.keys[1]);
            EXPECT_TRUE(it == list.begin());
        }
        EXPECT_TRUE(RingIsSound(list));
    }
}

TEST(IteratorTest, WorksWithTheStandardAlgorithms) {
    ListaEnc list;
    AppendKeys(list, {10, 30, 20, 13, 53, 20});
    ListaEnc const& constList = list;

    auto const found =
        std::find_if(constList.begin(), constList.end(), [](node const& e) { return e.key == 20; });
    ASSERT_TRUE(found != constList.end());
    // Key 20 stands at positions 2 and 5. The forward search must stop at the first of them and
    // the reverse search at the second, and comparing addresses tells the two equal keys apart.
    EXPECT_EQ(&*found, list.GetNth(2));
    auto const last20 =
        std::find_if(list.rbegin(), list.rend(), [](node const& e) { return e.key == 20; });
    EXPECT_EQ(&*last20, list.GetNth(5));
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](node const& e) { return e.key == 20; }),
              2);
    Keys const keys = {10, 30, 20, 13, 53, 20};
    EXPECT_TRUE(std::equal(list.begin(), list.end(), keys.begin(), keys.end(),
                           [](node const& e, int key) { return e.key == key; }));
    EXPECT_TRUE(std::equal(list.rbegin(), list.rend(), keys.rbegin(), keys.rend(),
                           [](node const& e, int key) { return e.key == key; }));
    EXPECT_EQ(std::max_element(list.begin(), list.end(),
                               [](node const& a, node const& b) { return a.key < b.key; })
                  ->key,
              53);
    // head only leads to the ring and is not an element, so no step of the walk may yield it.
    EXPECT_TRUE(
        std::none_of(list.begin(), list.end(), [&](node const& e) { return &e == list.head; }));

    // Through a non-const iterator the elements can be changed in place.
    for (node& e : list) {
        e.info = "k" + std::to_string(e.key);
    }
    EXPECT_EQ(InfosOf(list), (std::vector<std::string>{"k10", "k30", "k20", "k13", "k53", "k20"}));
    // An iterator and a const_iterator to the same element compare equal.
    ListaEnc::const_iterator const second = std::next(list.begin());
    EXPECT_TRUE(second == std::next(list.cbegin()));
    EXPECT_TRUE(list.end() == list.cend());
    EXPECT_TRUE(second != list.cbegin());
    EXPECT_TRUE(RingIsSound(list));
}

TEST(IteratorTest, InserirKeepsEveryIteratorValidAndEndStaysTheEnd) {
    struct Case {
        char const* name;
        Keys before;
    };
    Case const cases[] = {
        {"never filled", {}},
        {"one element", {1}},
        {"three elements", {1, 2, 3}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        AppendKeys(list, c.before);
        ListaEnc::iterator const end = list.end();
        ListaEnc::iterator const first = list.begin();
        // An empty list has no last element to step back to, so end takes its place; last is read
        // only when the case started with elements.
        ListaEnc::iterator const last = c.before.empty() ? end : std::prev(list.end());

        list.inserir(99, "99");

        EXPECT_TRUE(end == list.end());
        // This holds for the list that was never filled too: an end() taken while there was no
        // element must still find the one added later.
        EXPECT_EQ(std::prev(end)->key, 99);  // the old end() steps back to the new last
        if (!c.before.empty()) {
            EXPECT_EQ(first->key, c.before.front());
            // The old last element now leads to the new one, then to the end.
            EXPECT_EQ(std::next(last)->key, 99);
            EXPECT_TRUE(std::next(last, 2) == end);
            // first and end both date from before the insertion, yet the distance between them
            // includes the new element: 4 for the case that began with three.
            EXPECT_EQ(std::distance(first, end), list.tamanho());
        }
        EXPECT_TRUE(RingIsSound(list));
    }
}

TEST(IteratorTest, UnlinkingAnElementLeavesIteratorsToTheOthersValid) {
    struct Case {
        char const* name;
        // Returns the node it took out of the ring. The loop below then owns that node and deletes
        // it.
        std::function<node*(ListaEnc&)> unlink;
        Keys after;
    };
    Case const cases[] = {
        {"pop", [](ListaEnc& l) { return l.pop(); }, {2, 3, 4, 5}},
        {"remover, a middle element", [](ListaEnc& l) { return l.remover(3); }, {1, 2, 4, 5}},
        {"remover, the last element", [](ListaEnc& l) { return l.remover(5); }, {1, 2, 3, 4}},
        {"removerinfo", [](ListaEnc& l) { return l.removerinfo("2"); }, {1, 3, 4, 5}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        AppendKeys(list, {1, 2, 3, 4, 5});
        std::vector<ListaEnc::iterator> before;
        for (auto it = list.begin(); it != list.end(); ++it) {
            before.push_back(it);
        }
        // This end() and the five element iterators are all taken before the unlinking, since the
        // test is about iterators that outlive it.
        ListaEnc::iterator const end = list.end();
        node* const gone = c.unlink(list);

        EXPECT_EQ(ForwardByRangeFor(list), c.after);
        for (ListaEnc::iterator const& it : before) {
            // Elements are told apart by address. Dereferencing the iterator to the unlinked node
            // is allowed here only because that node has not been deleted yet.
            if (&*it == gone) {
                continue;
            }
            // From every other element the walk reaches exactly the remaining
            // elements that follow it, then the same end().
            Keys rest;
            for (auto from = it; from != end; ++from) {
                rest.push_back(from->key);
            }
            // The keys are distinct, so searching by key finds the one matching position. After
            // remover(3), the walk from key 2 must give 2, 4, 5.
            Keys const expected(std::find(c.after.begin(), c.after.end(), it->key), c.after.end());
            EXPECT_EQ(rest, expected) << "from key " << it->key;
        }
        // Deleted only after the loop, which still reads this node through its old iterator.
        delete gone;
        EXPECT_TRUE(RingIsSound(list));
    }
}

TEST(IteratorTest, AListThatSharesTheRingSeesAppendsThroughItsIterators) {
    ListaEnc list;
    AppendKeys(list, {1, 2});
    ListaEnc copy(list);
    // Taken from list before copy appends. Both lists lead to the same nodes, so the old last
    // element must step on to key 3 although list itself was never told of it.
    ListaEnc::const_iterator const last = std::prev(list.cend());
    copy.inserir(3, "3");
    EXPECT_EQ(std::next(last)->key, 3);
    EXPECT_EQ(ForwardByRangeFor(list), (Keys{1, 2, 3}));
    EXPECT_EQ(BackwardByReverseIterators(copy), (Keys{3, 2, 1}));
}

}  // namespace

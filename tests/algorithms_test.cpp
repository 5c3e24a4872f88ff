// node as a value: a copy carries the key and the text and no link, an
// assignment or a swap changes keys and texts and leaves the links. So the
// algorithms of <algorithm> that rearrange values through the iterators do to
// a ListaEnc what they do to a std::list<std::pair<int, std::string>>, and
// leave its ring as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "listaduplaenc.h"
#include "ring_check.h"

namespace {

using Pair = std::pair<int, std::string>;
using PairList = std::list<Pair>;
using Keys = std::vector<int>;
using Infos = std::vector<std::string>;

// Builds a node that belongs to no ring: only the key and the text are set, so both links stay
// null as construction left them.
node Element(int key, std::string info) {
    node element;
    element.key = key;
    element.info = std::move(info);
    return element;
}

// A ring of three and two nodes of no ring, to see which links an operation
// touched.
class NodeValueTest : public testing::Test {
protected:
    // GetNth counts from 0, so first_ holds key 1. The tests change keys and texts but remove
    // nothing, which keeps these three pointers valid throughout.
    void SetUp() override {
        list_.inserir(1, "um");
        list_.inserir(2, "dois");
        list_.inserir(3, "tres");
        first_ = list_.GetNth(0);
        second_ = list_.GetNth(1);
        third_ = list_.GetNth(2);
    }
    // Compares element addresses, not keys, so it still holds after a test has rewritten the
    // values. A copied link or a reordered ring would fail it.
    void ExpectRingAsBuilt() {
        EXPECT_EQ(NodesOf(list_), std::vector<node*>({first_, second_, third_}));
        EXPECT_TRUE(RingIsSound(list_));
    }
    ListaEnc list_;
    node* first_ = nullptr;
    node* second_ = nullptr;
    node* third_ = nullptr;
};

TEST_F(NodeValueTest, ACopyHasTheKeyAndTheTextAndNoLink) {
    // The middle element has a different neighbour on each side, so null links in the copy show
    // that neither was carried over.
    node const copy(*second_);
    EXPECT_EQ(copy.key, 2);
    EXPECT_EQ(copy.info, "dois");
    EXPECT_EQ(copy.next, nullptr);
    EXPECT_EQ(copy.prev, nullptr);

    // After the move the text of third_ is unspecified, so from here on only the new node and the
    // links of the ring are checked.
    node moved(std::move(*third_));
    EXPECT_EQ(moved.key, 3);
    EXPECT_EQ(moved.info, "tres");
    EXPECT_EQ(moved.next, nullptr);
    EXPECT_EQ(moved.prev, nullptr);
    ExpectRingAsBuilt();
}

TEST_F(NodeValueTest, AnAssignmentKeepsTheTargetsLinks) {
    // This node has null links; an assignment that copied them would cut second_ out of the ring,
    // which the ring check below would catch.
    node outside = Element(9, "nove");
    *second_ = outside;
    EXPECT_EQ(second_->key, 9);
    EXPECT_EQ(second_->info, "nove");
    EXPECT_EQ(outside.next, nullptr) << "the source is not linked in";
    ExpectRingAsBuilt();

    *first_ = std::move(*third_);
    EXPECT_EQ(first_->key, 3);
    EXPECT_EQ(first_->info, "tres");
    ExpectRingAsBuilt();

    // Source and target are now the same element, so an assignment that cleared the target's text
    // before reading the source would lose "nove".
    node& self = *second_;
    *second_ = self;
    EXPECT_EQ(second_->info, "nove");
    // third_ still shows key 3 because moving an int copies it. Its moved-from text is left
    // unread.
    EXPECT_EQ(KeysOf(list_), Keys({3, 9, 3}));
    ExpectRingAsBuilt();
}

TEST_F(NodeValueTest, SwapExchangesKeysAndTextsOnly) {
    using std::swap;
    // The unqualified call picks a swap declared for node if there is one, and std::swap
    // otherwise; the expected result is the same for both.
    swap(*first_, *third_);
    EXPECT_EQ(KeysOf(list_), Keys({3, 2, 1}));
    EXPECT_EQ(InfosOf(list_), Infos({"tres", "dois", "um"}));
    ExpectRingAsBuilt();

    node outside = Element(9, "nove");
    // One side is linked and the other is not, so a swap that exchanged links would pull the loose
    // node into the ring.
    swap(outside, *second_);
    EXPECT_EQ(outside.key, 2);
    EXPECT_EQ(outside.next, nullptr);
    EXPECT_EQ(InfosOf(list_), Infos({"tres", "nove", "um"}));
    ExpectRingAsBuilt();
}

// What an algorithm gives: the position of the iterator it returns, counted
// from the first element (-1 when it returns none).
template <class Iterator>
using Algorithm = std::function<std::ptrdiff_t(Iterator, Iterator)>;

// Keeps the same algorithm for both containers behind one result type. Their iterators cannot be
// compared with each other, but positions counted from the first element can.
struct AlgorithmCase {
    char const* name;
    std::size_t fewest;  // the algorithm needs at least this many elements
    Algorithm<ListaEnc::iterator> onList;
    Algorithm<PairList::iterator> onPairs;
};

// One algorithm, written once for both containers. `value(key, text)` makes
// an element of the container's value type.
template <class Apply>
AlgorithmCase Case(char const* name, std::size_t fewest, Apply apply) {
    // apply is captured by value because the closure is stored in the returned case and runs after
    // this function's parameters are gone.
    auto onList = [apply](ListaEnc::iterator first, ListaEnc::iterator last) {
        return apply(first, last, [](int key, std::string info) { return Element(key, info); });
    };
    auto onPairs = [apply](PairList::iterator first, PairList::iterator last) {
        return apply(first, last, [](int key, std::string info) { return Pair(key, info); });
    };
    return {name, fewest, onList, onPairs};
}

// The two overloads let one generic predicate read the key of either container's element.
int KeyOf(node const& element) {
    return element.key;
}
int KeyOf(Pair const& element) {
    return element.first;
}

std::vector<AlgorithmCase> Cases() {
    // A real position is never negative, so -1 cannot be mistaken for one.
    auto none = std::ptrdiff_t{-1};
    return {
        Case("std::reverse", 0,
             [none](auto first, auto last, auto) {
                 std::reverse(first, last);
                 return none;
             }),
        Case("std::rotate by two", 2,
             [](auto first, auto last, auto) {
                 // std::rotate returns where the old first element went: 5 4 3 2 1 becomes 3 2 1 5
                 // 4 and gives 3. With exactly two elements the middle is the end and the result
                 // is 0.
                 return std::distance(first, std::rotate(first, std::next(first, 2), last));
             }),
        Case("std::rotate by none", 0,
             [](auto first, auto last, auto) {
                 // With the middle at the first element nothing moves and the end is returned, so
                 // the position equals the number of elements.
                 return std::distance(first, std::rotate(first, first, last));
             }),
        Case("std::iter_swap of the first and the last", 1,
             [none](auto first, auto last, auto) {
                 // An empty range has no element before its end, hence the minimum of one; a lone
                 // element is swapped with itself.
                 std::iter_swap(first, std::prev(last));
                 return none;
             }),
        Case("std::swap of the first and the second", 2,
             [none](auto first, auto, auto) {
                 std::swap(*first, *std::next(first));
                 return none;
             }),
        Case("std::fill", 0,
             [none](auto first, auto last, auto value) {
                 std::fill(first, last, value(7, "sete"));
                 return none;
             }),
        Case("std::copy from a vector", 3,
             [](auto first, auto, auto value) {
                 // The lambda is generic, so the value type is taken from what value returns: node
                 // for the list, Pair for the std::list. std::copy overwrites and never inserts,
                 // so three elements must already exist.
                 std::vector<decltype(value(0, ""))> const values = {
                     value(-1, "menos um"), value(0, ""), value(100, "cem")};
                 return std::distance(first, std::copy(values.begin(), values.end(), first));
             }),
        Case("std::remove_if of the odd keys", 0,
             [](auto first, auto last, auto) {
                 auto const odd = [](auto const& element) { return KeyOf(element) % 2 != 0; };
                 // Nothing is erased. On 1 2 3 4 the even keys move forward, the keys read 2 4 3 4
                 // and the position is 2; the leftover tail is compared as well.
                 return std::distance(first, std::remove_if(first, last, odd));
             }),
        Case("std::replace_if of the keys above 2", 0,
             [none](auto first, auto last, auto value) {
                 auto const above = [](auto const& element) { return KeyOf(element) > 2; };
                 // On 1 2 3 4 the last two elements each receive a copy of key 0 and "zero",
                 // giving 1 2 0 0.
                 std::replace_if(first, last, above, value(0, "zero"));
                 return none;
             }),
    };
}

TEST(AlgorithmsTest, RearrangeKeysAndTextsAsOnAStdListAndLeaveTheRing) {
    for (AlgorithmCase const& c : Cases()) {
        for (Keys const& keys : {Keys{}, Keys{1}, Keys{1, 2}, Keys{1, 2, 3, 4}, Keys{5, 4, 3, 2, 1},
                                 Keys{1, 2, 3, 4, 5, 6, 7}}) {
            // Without this skip, std::next or std::prev would step outside a list that is too
            // short for the case.
            if (keys.size() < c.fewest) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + " on " + testing::PrintToString(keys));
            ListaEnc list;
            PairList pairs;
            for (int key : keys) {
                std::string const info = "texto " + std::to_string(key);
                list.inserir(key, info);
                pairs.emplace_back(key, info);
            }
            // The addresses and the header are recorded before the algorithm runs; afterwards they
            // are the only evidence of how the ring was linked.
            std::vector<node*> const ring = NodesOf(list);
            node* const header = list.head;

            std::ptrdiff_t const onList = c.onList(list.begin(), list.end());
            std::ptrdiff_t const onPairs = c.onPairs(pairs.begin(), pairs.end());

            EXPECT_EQ(onList, onPairs) << "the returned iterator";
            Keys expectedKeys;
            Infos expectedInfos;
            // The std::list is the reference: the expected keys and texts are read from it after
            // the same algorithm has run, not written out by hand.
            for (Pair const& pair : pairs) {
                expectedKeys.push_back(pair.first);
                expectedInfos.push_back(pair.second);
            }
            EXPECT_EQ(KeysOf(list), expectedKeys);
            EXPECT_EQ(InfosOf(list), expectedInfos);
            EXPECT_EQ(list.head, header);
            EXPECT_EQ(NodesOf(list), ring) << "the same elements, linked in the same order";
            EXPECT_TRUE(RingIsSound(list));
        }
    }
}

}  // namespace

// The iterators against the C++20 iterator and range concepts, and the list
// used with std::ranges. Built as C++20 where the compiler has it; the
// library itself is C++17.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ranges>
#include <vector>

#include "listaduplaenc.h"
#include "ring_check.h"

namespace {

// Checks at compile time which iterator and range concepts the list meets, then at run time that
// range algorithms and views see its elements in ring order. Both tests build a list from the keys
// of a case with AppendKeys and compare each result with the same operation on the plain vector,
// so the vector serves as the reference. Either test skips itself when its macro reports that the
// toolchain lacks the facility.
static_assert(std::bidirectional_iterator<ListaEnc::iterator>);
static_assert(std::bidirectional_iterator<ListaEnc::const_iterator>);
static_assert(!std::random_access_iterator<ListaEnc::iterator>);
static_assert(std::sentinel_for<ListaEnc::iterator, ListaEnc::iterator>);
static_assert(std::ranges::bidirectional_range<ListaEnc>);
static_assert(std::ranges::bidirectional_range<ListaEnc const>);
static_assert(std::ranges::common_range<ListaEnc>);
static_assert(std::same_as<std::ranges::range_reference_t<ListaEnc const>, node const&>);
static_assert(std::same_as<std::ranges::range_value_t<ListaEnc>, node>);

// The forwarding reference lets one helper take a named list, const or not, and the temporary view
// that a pipe expression yields.
std::vector<int> Keys(auto&& range) {
    std::vector<int> keys;
    for (node const& e : range) {
        keys.push_back(e.key);
    }
    return keys;
}

struct Case {
    char const* name;
    std::vector<int> keys;
};

std::vector<Case> const kCases = {{"never filled", {}},
                                  {"one element", {4}},
                                  {"two elements", {4, 5}},
                                  {"many", {1, 9, 2, 9, 3}}};

TEST(IteratorRangesTest, TheRangeAlgorithmsSeeTheRingInOrder) {
#ifdef LISTADUPLAENC_TESTS_NO_RANGE_ALGORITHMS
    GTEST_SKIP() << "this standard library has no std::ranges algorithms (count_if, find, "
                    "equal) for any range, a std::vector included";
#else
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        AppendKeys(list, c.keys);
        ListaEnc const& constList = list;

        EXPECT_EQ(Keys(list), c.keys);
        EXPECT_EQ(std::ranges::distance(constList), list.tamanho());
        EXPECT_EQ(std::ranges::empty(list), list.isEmpty());
        auto const nines = std::ranges::count_if(list, [](node const& e) { return e.key == 9; });
        // For "many" both sides count 2; the other cases hold no 9 and give 0 on both sides.
        EXPECT_EQ(nines, std::ranges::count(c.keys, 9));
        auto const found = std::ranges::find(constList, 9, &node::key);
        // Iterators of two different containers cannot be compared, so only found or not found is
        // matched here, not the position.
        EXPECT_EQ(found == constList.end(), std::ranges::find(c.keys, 9) == c.keys.end());
        // The empty braces keep the default equality. The projection applies to the list side
        // alone, turning each node into its int key.
        EXPECT_TRUE(std::ranges::equal(list, c.keys, {}, &node::key));
        std::vector<int> backward(c.keys.rbegin(), c.keys.rend());
        // Passed as iterator pairs, since the list offers its reverse walk through rbegin() and
        // rend(). "many" must read 3, 9, 2, 9, 1.
        EXPECT_TRUE(std::ranges::equal(list.rbegin(), list.rend(), backward.begin(), backward.end(),
                                       {}, &node::key));
    }
#endif
}

TEST(IteratorRangesTest, TheViewsAdaptTheList) {
#ifdef LISTADUPLAENC_TESTS_NO_VIEWS
    GTEST_SKIP() << "this compiler cannot build the standard library's range views (<ranges>) "
                    "for any range, a std::vector included";
#else
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        AppendKeys(list, c.keys);
        ListaEnc const& constList = list;
        std::vector<int> const backward(c.keys.rbegin(), c.keys.rend());

        EXPECT_EQ(Keys(list | std::views::reverse), backward);
        EXPECT_EQ(Keys(constList | std::views::reverse), backward);
        EXPECT_TRUE(std::ranges::equal(list | std::views::transform(&node::key), c.keys));
    }
#endif
}

}  // namespace

// A program that uses the plain names as if they were global classes: it
// declares them before the include, defines operators of its own for `node`
// at the global scope for the standard algorithms to find, and has a `node`
// of its own in another of its files (global_names_own_node.cpp).
#include <gtest/gtest.h>

// A forward declaration, as a header of the program's own writes it before
// the list's header is included anywhere.
inline namespace listaduplaenc {
class ListaEnc;
class node;
}  // namespace listaduplaenc

// Declared with the plain names before the list's header.
int CountThroughTheForwardDeclaration(ListaEnc const& list);
node* FirstThroughTheForwardDeclaration(ListaEnc const& list);

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"
#include "listaduplaenc_svg.h"
#include "ring_check.h"

// Namespaces of the program's own, with the names a program gives its
// internals: the library's headers open none of them, so they stay global.
namespace detail {
struct Mine {};
int conta() {
    return 7;
}
}  // namespace detail
namespace internal {
struct Mine {};
}  // namespace internal
namespace impl {
struct Mine {};
}  // namespace impl

// The program's own order, equality and printing of elements.
bool operator<(node const& a, node const& b) {
    return a.key < b.key;
}
bool operator==(node const& a, node const& b) {
    return a.key == b.key && a.info == b.info;
}
std::ostream& operator<<(std::ostream& out, node const& element) {
    return out << element.key << '=' << element.info;
}

int CountThroughTheForwardDeclaration(ListaEnc const& list) {
    return list.tamanho();
}
node* FirstThroughTheForwardDeclaration(ListaEnc const& list) {
    return list.head->next;
}

// From global_names_own_node.cpp: what the program's own `node` holds once
// its own constructor has run, and whether its own member functions ran.
int OwnNodeValue();
bool OwnNodeMembersRan();

namespace {

using Keys = std::vector<int>;

TEST(GlobalNamesTest, AForwardDeclarationNamesTheLibrarysClasses) {
    ListaEnc list;
    AppendKeys(list, {3, 1, 2});
    EXPECT_EQ(CountThroughTheForwardDeclaration(list), 3);
    EXPECT_EQ(FirstThroughTheForwardDeclaration(list), list.GetNth(0));
    listaduplaenc::ListaEnc& qualified = list;
    EXPECT_EQ(qualified.tamanho(), 3) << "one class, by either name";
}

TEST(GlobalNamesTest, TheStandardAlgorithmsFindTheProgramsGlobalOperators) {
    ListaEnc list;
    AppendKeys(list, {3, 1, 2});
    node* const second = list.GetNth(1);

    std::vector<node> copies(list.begin(), list.end());
    std::sort(copies.begin(), copies.end());
    std::vector<int> sorted;
    for (node const& copy : copies) {
        sorted.push_back(copy.key);
    }
    EXPECT_EQ(sorted, Keys({1, 2, 3})) << "std::sort with operator<";

    node wanted;
    wanted.key = 1;
    wanted.info = "1";
    auto const found = std::find(list.begin(), list.end(), wanted);
    ASSERT_NE(found, list.end()) << "std::find with operator==";
    EXPECT_EQ(&*found, second);
    EXPECT_EQ(&*std::max_element(list.begin(), list.end()), list.GetNth(0));

    std::ostringstream out;
    std::copy(list.cbegin(), list.cend(), std::ostream_iterator<node>(out, " "));
    EXPECT_EQ(out.str(), "3=3 1=1 2=2 ") << "std::ostream_iterator<node> with operator<<";
    EXPECT_EQ(KeysOf(list), Keys({3, 1, 2}));
    EXPECT_TRUE(RingIsSound(list));
}

TEST(GlobalNamesTest, AProgramsOwnNodeInAnotherFileStaysItsOwn) {
    EXPECT_EQ(OwnNodeValue(), 42) << "the program's own constructor ran";
    EXPECT_TRUE(OwnNodeMembersRan());
    node element;
    EXPECT_EQ(element.key, 0) << "the library's constructor ran";
    EXPECT_EQ(element.next, nullptr);
    ListaEnc list;
    list.inserir(7, "sete");
    EXPECT_EQ(list.tamanho(), 1);
    EXPECT_TRUE(RingIsSound(list));
}

}  // namespace

TEST(GlobalNamesTest, TheProgramsOwnNamespacesStayItsOwn) {
    // A namespace that joined the library's would make these
    // listaduplaenc::detail::Mine and so on.
    std::string const names[] = {typeid(detail::Mine).name(), typeid(internal::Mine).name(),
                                 typeid(impl::Mine).name()};
    for (std::string const& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name.find("listaduplaenc"), std::string::npos);
    }
    EXPECT_EQ(::detail::conta(), 7);
}

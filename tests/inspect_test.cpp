// ringProblem and writeDot: every invariant broken in turn through the public
// links, sound rings in every state, and the pictures read back by Graphviz.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_hooks.h"
#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"
#include "ring_check.h"

namespace {

using Keys = std::vector<int>;
using listaduplaenc::ringProblem;
using listaduplaenc::writeDot;

// A list whose links a test breaks on purpose. Whatever the test did, the
// links are put right again before the list goes, so that it releases its
// nodes as usual.
class BreakableList {
public:
    explicit BreakableList(Keys const& keys) {
        AppendKeys(list, keys);
        nodes = NodesOf(list);
        header = list.head;
        outsider.key = 99;
        outsider.next = &outsider;
        outsider.prev = &outsider;
    }
    ~BreakableList() {
        std::size_t const n = nodes.size();
        list.head = header;
        header->next = nodes[0];
        for (std::size_t i = 0; i < n; ++i) {
            nodes[i]->next = nodes[(i + 1) % n];
            nodes[i]->prev = nodes[(i + n - 1) % n];
        }
    }
    BreakableList(BreakableList const&) = delete;
    BreakableList& operator=(BreakableList const&) = delete;

    ListaEnc list;
    std::vector<node*> nodes;  // from the first element along next
    node* header = nullptr;
    node outsider;  // a lone node of no list, key 99
};

// What `dot -Tplain` made of a picture: its exit status, what it wrote to
// standard error, and each edge as "tail head style color".
struct DotResult {
    int status = -1;
    std::string errors;
    std::vector<std::string> edges;
};

// Graphviz's dot as found when the tests were configured, or empty.
#ifdef LISTADUPLAENC_DOT
constexpr char kDot[] = LISTADUPLAENC_DOT;
#else
constexpr char kDot[] = "";
#endif

std::string ReadFile(std::string const& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

DotResult RunDot(std::string const& source) {
    char dir[] = "/tmp/listaduplaenc-dot-XXXXXX";
    DotResult result;
    if (mkdtemp(dir) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return result;
    }
    std::string const base = dir;
    std::ofstream(base + "/in.dot") << source;
    std::string const command = std::string(kDot) + " -Tplain " + base + "/in.dot >" + base +
                                "/out.txt 2>" + base + "/err.txt";
    result.status = std::system(command.c_str());
    result.errors = ReadFile(base + "/err.txt");
    std::istringstream lines(ReadFile(base + "/out.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> word;
        for (std::string w; words >> w;) {
            word.push_back(w);
        }
        if (!word.empty() && word[0] == "edge") {
            std::size_t const n = word.size();
            result.edges.push_back(word[1] + " " + word[2] + " " + word[n - 2] + " " + word[n - 1]);
        }
    }
    for (char const* name : {"/in.dot", "/out.txt", "/err.txt"}) {
        std::remove((base + name).c_str());
    }
    rmdir(dir);
    return result;
}

bool HaveDot() {
    return kDot[0] != '\0';
}

constexpr char kNoDot[] = "Graphviz's dot was not found when the tests were configured";

std::string DotOf(ListaEnc const& list) {
    std::ostringstream out;
    writeDot(out, list);
    return out.str();
}

// One broken invariant: how the links are broken, what ringProblem says, and
// the red edge of the picture ("tail head", the head's name up to its
// number for a node of its own).
struct BrokenCase {
    char const* name;
    Keys keys;
    std::function<void(BreakableList&)> breakLinks;
    char const* problem;
    char const* redEdge;
};

std::vector<BrokenCase> const& BrokenCases() {
    static std::vector<BrokenCase> const cases = {
        {"the header's next is the header",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.header->next = b.header; },
         "the header node's next is the header node itself",
         "header header"},
        {"a next is null",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[2]->next = nullptr; },
         "element 2 (key 3): next is null",
         "e2 null"},
        {"the first element's prev is null",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[0]->prev = nullptr; },
         "element 0 (key 1): prev is null",
         "e0 null"},
        {"the last element's next is the header",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[3]->next = b.header; },
         "element 3 (key 4): next is the header node",
         "e3 header"},
        {"the first element's prev is the header",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[0]->prev = b.header; },
         "element 0 (key 1): prev is the header node",
         "e0 header"},
        {"the walk along next loops back without the first element",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[3]->next = b.nodes[1]; },
         "element 3 (key 4): next leads back to element 1 (key 2), so the walk along next never "
         "returns to the first element",
         "e3 e1"},
        {"an element is its own next",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[2]->next = b.nodes[2]; },
         "element 2 (key 3): next leads back to element 2 (key 3), so the walk along next never "
         "returns to the first element",
         "e2 e2"},
        {"a prev points at another element",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[2]->prev = b.nodes[0]; },
         "element 1 (key 2): next (key 3) has a prev that is not this element",
         "e2 e0"},
        {"a next leads into another ring",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[1]->next = &b.outsider; },
         "element 1 (key 2): next (key 99) has a prev that is not this element",
         "e2 e2"},
        {"the first element's prev is not the last",
         {1, 2, 3, 4},
         [](BreakableList& b) { b.nodes[0]->prev = b.nodes[1]; },
         "element 3 (key 4) is the last, but the first element's prev is not it",
         "e0 e1"},
        {"a lone element's prev is another node",
         {1},
         [](BreakableList& b) { b.nodes[0]->prev = &b.outsider; },
         "element 0 (key 1) is the last, but the first element's prev is not it",
         "e0 undrawn"},
        {"a lone element's next is null",
         {1},
         [](BreakableList& b) { b.nodes[0]->next = nullptr; },
         "element 0 (key 1): next is null",
         "e0 null"},
    };
    return cases;
}

TEST(RingProblemTest, NamesEachBrokenInvariantInItsOwnWords) {
    for (BrokenCase const& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        BreakableList broken(c.keys);
        c.breakLinks(broken);
        EXPECT_EQ(ringProblem(broken.list), c.problem);
    }
}

// The states a sound list can be in, each reached the way a user reaches it.
struct SoundCase {
    char const* name;
    std::function<void(ListaEnc&)> reach;
    int elements;
};

std::vector<SoundCase> const& SoundCases() {
    static std::vector<SoundCase> const cases = {
        {"never filled", [](ListaEnc&) {}, 0},
        {"one element", [](ListaEnc& l) { AppendKeys(l, {1}); }, 1},
        {"two elements",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2});
         },
         2},
        {"three elements",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3});
         },
         3},
        {"four elements",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3, 4});
         },
         4},
        {"five elements",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3, 4, 5});
         },
         5},
        {"emptied by pop",
         [](ListaEnc& l) {
             AppendKeys(l, {1});
             delete l.pop();
         },
         0},
        {"after pop",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3});
             delete l.pop();
         },
         2},
        {"after removing the first by key",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3});
             delete l.remover(1);
         },
         2},
        {"after removing a middle element by key",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3, 4, 5});
             delete l.remover(3);
         },
         4},
        {"after removing the last by key",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3, 4});
             delete l.remover(4);
         },
         3},
        {"after removing the only element by text",
         [](ListaEnc& l) {
             AppendKeys(l, {1});
             delete l.removerinfo("1");
         },
         0},
        {"after removing by text",
         [](ListaEnc& l) {
             AppendKeys(l, {1, 2, 3});
             delete l.removerinfo("2");
         },
         2},
        {"appended to after being emptied",
         [](ListaEnc& l) {
             AppendKeys(l, {1});
             delete l.pop();
             AppendKeys(l, {2, 3});
         },
         2},
    };
    return cases;
}

TEST(RingProblemTest, FindsNothingWrongWithASoundListAndAllocatesNothing) {
    for (SoundCase const& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        c.reach(list);
        alloc::Scope scope;
        EXPECT_EQ(ringProblem(list), "");
        EXPECT_EQ(scope.allocations(), 0);
        EXPECT_TRUE(RingIsSound(list));
    }
}

TEST(RingProblemTest, FindsNothingWrongAfterLimparNorWithTheDetachedElementsGone) {
    ListaEnc list;
    AppendKeys(list, {1, 2, 3});
    node* detached = list.head->next;
    list.limpar();
    EXPECT_EQ(ringProblem(list), "");
    ReleaseDetachedRing(detached);
    EXPECT_EQ(ringProblem(list), "") << "the emptied list reaches none of them";
}

// A ring long enough that a walk costing more than linear time would not end
// within the test's time limit.
TEST(RingProblemTest, AnswersForALongRingThatLoopsBackMidway) {
    constexpr int kLength = 100000;
    ListaEnc list;
    list.inserir(0, "0");
    std::vector<node*> nodes = {list.head->next};
    for (int key = 1; key < kLength; ++key) {
        node* e = new node();
        e->key = key;
        e->prev = nodes.back();
        nodes.back()->next = e;
        nodes.push_back(e);
    }
    nodes.back()->next = nodes.front();
    nodes.front()->prev = nodes.back();
    EXPECT_EQ(ringProblem(list), "");

    nodes.back()->next = nodes[kLength / 2];
    EXPECT_EQ(ringProblem(list),
              "element 99999 (key 99999): next leads back to element 50000 (key 50000), so the "
              "walk along next never returns to the first element");
    nodes.back()->next = nodes.front();
}

TEST(WriteDotTest, GraphvizReadsEveryStateWithOneEdgePerLink) {
    if (!HaveDot()) {
        GTEST_SKIP() << kNoDot;
    }
    for (SoundCase const& c : SoundCases()) {
        SCOPED_TRACE(c.name);
        ListaEnc list;
        c.reach(list);
        DotResult const dot = RunDot(DotOf(list));
        EXPECT_EQ(dot.status, 0);
        EXPECT_EQ(dot.errors, "");
        // The header's next (also in the emptied state), and each element's
        // next and prev.
        std::size_t const links = list.head == nullptr ? 0 : 1 + 2 * std::size_t(c.elements);
        EXPECT_EQ(dot.edges.size(), links);
        for (std::string const& edge : dot.edges) {
            EXPECT_EQ(edge.find(" red"), std::string::npos) << edge;
        }
    }
}

TEST(WriteDotTest, DrawsTheBrokenLinkInRed) {
    if (!HaveDot()) {
        GTEST_SKIP() << kNoDot;
    }
    for (BrokenCase const& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        BreakableList broken(c.keys);
        c.breakLinks(broken);
        DotResult const dot = RunDot(DotOf(broken.list));
        EXPECT_EQ(dot.status, 0);
        EXPECT_EQ(dot.errors, "");
        std::vector<std::string> red;
        for (std::string const& edge : dot.edges) {
            if (edge.size() > 4 && edge.compare(edge.size() - 4, 4, " red") == 0) {
                red.push_back(edge);
            }
        }
        ASSERT_EQ(red.size(), 1U) << testing::PrintToString(dot.edges);
        EXPECT_EQ(red[0].rfind(c.redEdge, 0), 0U) << red[0];
    }
}

TEST(WriteDotTest, ShowsAnyTextBetweenQuotesEscapedAsInC) {
    struct Case {
        std::string text;
        std::string label;  // as it stands in the DOT source
    };
    Case const cases[] = {
        {"", R"(\"\")"},
        {" ", R"(\" \")"},
        {"plain", R"(\"plain\")"},
        {"a\"b", R"(\"a\\\"b\")"},
        {"back\\slash", R"(\"back\\\\slash\")"},
        {"two\nlines", R"(\"two\\nlines\")"},
        {"tab\there", R"(\"tab\\there\")"},
        {"{braces} <angles> |bar|", R"(\"{braces} <angles> |bar|\")"},
        {std::string("nul\0and\x7f", 8), R"(\"nul\\x00and\\x7f\")"},
        {"\xc3\xa9", R"(\"\\xc3\\xa9\")"},
        {"\\N \\G \\E", R"(\"\\\\N \\\\G \\\\E\")"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        ListaEnc list;
        list.inserir(7, c.text);
        std::string const dot = DotOf(list);
        EXPECT_NE(dot.find("e0 [label=\"0\\nkey 7\\n" + c.label + "\"];"), std::string::npos)
            << dot;
        if (HaveDot()) {
            DotResult const read = RunDot(dot);
            EXPECT_EQ(read.status, 0);
            EXPECT_EQ(read.errors, "");
            EXPECT_EQ(read.edges.size(), 3U);
        }
    }
}

TEST(WriteDotTest, KeysAreWrittenInDecimalWhateverTheStreamsFormat) {
    ListaEnc list;
    list.inserir(255, "t");
    std::ostringstream out;
    out << std::hex << std::showbase;
    writeDot(out, list);
    EXPECT_NE(out.str().find("key 255"), std::string::npos) << out.str();
}

}  // namespace

// What the list allocates and releases: one block per element and one header
// node per ring, each released exactly once whatever the order in which the
// lists that share it go; the allocation-failure report; and every
// allocation of an operation failed in turn.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "aborted.h"
#include "alloc_hooks.h"
#include "allocation_report.h"
#include "allocations_seen.h"
#include "capture.h"
#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"
#include "ring_cases.h"
#include "ring_check.h"

namespace {

using Keys = std::vector<int>;

// The header node and every element that the list reaches.
std::vector<node*> BlocksOf(ListaEnc const& list) {
    std::vector<node*> blocks = NodesOf(list);
    // The header is null on a list that has never been filled, so such a list yields an empty
    // vector, while an emptied list yields the header alone. The header goes last, so the highest
    // index in a failure message from EachReleased is the header's.
    if (list.head != nullptr) {
        blocks.push_back(list.head);
    }
    return blocks;
}

// Forgets the blocks watched before. A test that follows two sets at once adds the second with
// alloc::watch, since a second call here would drop the first set.
void WatchAll(std::vector<node*> const& blocks) {
    alloc::unwatchAll();
    for (node* block : blocks) {
        alloc::watch(block);
    }
}

// Stops at the first block whose count differs, and succeeds on an empty vector. The pointers
// serve as addresses here and are not dereferenced, so blocks already released may be passed.
testing::AssertionResult EachReleased(std::vector<node*> const& blocks, int times) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        int const released = alloc::releasesOf(blocks[i]);
        if (released != times) {
            return testing::AssertionFailure()
                   << "block " << i << " released " << released << " times, expected " << times;
        }
    }
    return testing::AssertionSuccess();
}

using MemoryTest = AllocationTest;
using MemoryDeathTest = AllocationTest;

TEST_F(MemoryTest, OneAllocationPerElementAndOneHeaderNodePerRing) {
    alloc::Scope scope;
    {
        // The inner block destroys the three lists before the live count is read at the end. The
        // texts are single characters, which std::string keeps inside itself, so the counts are of
        // nodes alone.
        ListaEnc list;
        EXPECT_EQ(scope.allocations(), 0) << "a new list allocates nothing";
        list.inserir(1, "a");
        EXPECT_EQ(scope.allocations(), 2) << "the first element and the header node";
        list.inserir(2, "b");
        list.inserir(3, "c");
        list.inserir(4, "d");
        EXPECT_EQ(scope.allocations(), 5);
        ListaEnc copy(list);
        ListaEnc assigned;
        assigned = list;
        EXPECT_EQ(scope.allocations(), 5) << "sharing a ring allocates nothing";
        // Taken before limpar, after which the header no longer leads to the elements. The three
        // lists share that header, so emptying the ring through copy empties it for list too, and
        // the next inserir adds one block: 5 becomes 6.
        node* detached = copy.head->next;
        copy.limpar();
        list.inserir(5, "b");
        EXPECT_EQ(scope.allocations(), 6) << "an emptied list reuses its header node";
        ReleaseDetachedRing(detached);  // the elements detached by limpar are ours
    }
    EXPECT_EQ(scope.live(), 0);
}

TEST_F(MemoryTest, LookupAndRemovalAllocateNothing) {
    ListaEnc list;
    AppendKeys(list, {1, 2, 3, 4, 5, 6});
    // Both texts are built before the scope opens, so that constructing them cannot count against
    // the operations.
    std::string const present = "2";
    std::string const absent = "u";
    alloc::Scope scope;
    CoutCapture out;
    EXPECT_TRUE(list.Busca(4));
    EXPECT_FALSE(list.Busca(9));
    EXPECT_TRUE(list.BuscaInfo(present));
    EXPECT_FALSE(list.BuscaInfo(absent));
    EXPECT_EQ(list.tamanho(), 6);
    EXPECT_FALSE(list.isEmpty());
    // GetNth counts from zero, so 2 gives the element with key 3. The removals below take keys 5,
    // 2 and 1, so this element stays in the list: it can still be read at the end and must not be
    // deleted here.
    node* third = list.GetNth(2);
    node* fromKey = list.remover(5);
    node* fromText = list.removerinfo(present);
    node* first = list.pop();
    EXPECT_EQ(list.remover(9), nullptr);
    // Checked before the deletes below, which would count as releases. A removal detaches the
    // element and hands it to the caller, who then owns it.
    EXPECT_EQ(scope.allocations(), 0);
    EXPECT_EQ(scope.releases(), 0);
    EXPECT_EQ(third->key, 3);
    delete fromKey;
    delete fromText;
    delete first;
}

// How the lists that share one ring go, and what each step must release.
struct SharingCase {
    char const* name;
    // Called with a holding a filled list and b null; it must leave b holding a list that shares
    // a's ring.
    std::function<void(std::unique_ptr<ListaEnc>& a, std::unique_ptr<ListaEnc>& b)> share;
    // Must reset exactly one of the two pointers, because the test finds the survivor by which one
    // is still set.
    std::function<void(std::unique_ptr<ListaEnc>& a, std::unique_ptr<ListaEnc>& b)> firstToGo;
};

// The one classification of links every picture draws from holds a block
// per element and one for each of its two tables, taken at once for the
// whole ring: nothing is allocated again as the tables fill.
TEST_F(MemoryTest, TheRingMapTakesItsTablesOnce) {
    for (std::size_t n : {1U, 1000U}) {
        SCOPED_TRACE(n);
        ring_cases::OwnRing ring(ring_cases::Keys(n, 7));
        // The links are gathered before the scope opens, so that the count covers the map alone.
        auto const links = listaduplaenc_detail::ringOf<ring_cases::No>(
            ring.first(), &ring_cases::No::prox, &ring_cases::No::ant);
        alloc::Scope scope;
        listaduplaenc_detail::RingMap<ring_cases::No, decltype(links.links)> const map(links);
        EXPECT_EQ(map.size(), n);
        // The bound is 3 blocks for one element and 1002 for a thousand; tables that grew while
        // being filled would go past it on the larger ring.
        EXPECT_LE(scope.allocations(), static_cast<long>(n) + 2);
    }
}

TEST_F(MemoryTest, ASharedRingIsReleasedOnceByTheLastListThatReachesIt) {
    auto copyOfA = [](std::unique_ptr<ListaEnc>& a, std::unique_ptr<ListaEnc>& b) {
        b = std::make_unique<ListaEnc>(*a);
    };
    // The target starts as a list that was never filled, so it has no ring of its own to let go
    // of.
    auto assignAToB = [](std::unique_ptr<ListaEnc>& a, std::unique_ptr<ListaEnc>& b) {
        b = std::make_unique<ListaEnc>();
        *b = *a;
    };
    auto destroyA = [](std::unique_ptr<ListaEnc>& a, std::unique_ptr<ListaEnc>&) { a.reset(); };
    auto destroyB = [](std::unique_ptr<ListaEnc>&, std::unique_ptr<ListaEnc>& b) { b.reset(); };
    SharingCase const cases[] = {
        {"copy, source destroyed first", copyOfA, destroyA},
        {"copy, copy destroyed first", copyOfA, destroyB},
        {"assignment, source destroyed first", assignAToB, destroyA},
        {"assignment, target destroyed first", assignAToB, destroyB},
    };
    for (SharingCase const& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = std::make_unique<ListaEnc>();
        std::unique_ptr<ListaEnc> b;
        AppendKeys(*a, {1, 2, 3});
        c.share(a, b);
        // Read through a, but the blocks are the same ones b reaches. They must be collected and
        // watched before the first list goes, or its releases would be missed.
        std::vector<node*> blocks = BlocksOf(*a);
        WatchAll(blocks);
        c.firstToGo(a, b);
        EXPECT_TRUE(EachReleased(blocks, 0)) << "another list still reaches the ring";
        ListaEnc& survivor = a ? *a : *b;
        EXPECT_EQ(KeysOf(survivor), Keys({1, 2, 3}));
        EXPECT_TRUE(RingIsSound(survivor));
        // One of the two pointers is already null and resetting it does nothing, so the releases
        // counted below come from the survivor.
        a.reset();
        b.reset();
        EXPECT_TRUE(EachReleased(blocks, 1));
    }
    alloc::unwatchAll();
}

TEST_F(MemoryTest, DestroyingAListReleasesEachOfItsNodesOnce) {
    for (Keys const& keys : {Keys{}, Keys{1}, Keys{1, 2, 3}, Keys{4, 4, 4, 4, 4}}) {
        SCOPED_TRACE(testing::PrintToString(keys));
        std::vector<node*> blocks;
        // Reserved before the scope opens, for the elements and the header: 4 places for keys 1,
        // 2, 3. Growing inside the scope, or taking over the vector BlocksOf returns, would leave
        // a buffer still live when the count is checked.
        blocks.reserve(keys.size() + 1);
        alloc::Scope scope;
        {
            ListaEnc list;
            // Filling and emptying the list first gives it a header node, so even the case without
            // keys has one block to watch.
            list.inserir(0, std::string(100, 'x'));  // a text stored outside the node
            delete list.pop();
            AppendKeys(list, keys);
            for (node* block : BlocksOf(list)) {
                blocks.push_back(block);
            }
            WatchAll(blocks);
        }
        EXPECT_EQ(scope.live(), 0) << "texts are destroyed with their elements";
        EXPECT_TRUE(EachReleased(blocks, 1));
    }
    alloc::unwatchAll();
}

TEST_F(MemoryTest, DestructionReleasesTheElementsInRingOrderFromTheFirst) {
    std::vector<void const*> elements;
    std::vector<void const*> released;
    {
        ListaEnc list;
        AppendKeys(list, {1, 2, 3, 4, 5});
        // Start the ring elsewhere than the first element appended, so that
        // appending order and ring order from the first element differ.
        delete list.pop();
        // The ring now reads 2, 3, 4, 5, 6 from its first element.
        list.inserir(6, "6");
        for (node* e : NodesOf(list)) {
            elements.push_back(e);
        }
        // Started as the last step of the block, so that the log holds what the list's destructor
        // releases and nothing earlier.
        alloc::startReleaseLog();
    }
    released = alloc::stopReleaseLog();
    std::vector<void const*> releasedElements;
    for (void const* block : released) {
        // Leaves out the header node, whose place in the release order is not checked; the size
        // comparison below accounts for it.
        if (std::find(elements.begin(), elements.end(), block) != elements.end()) {
            releasedElements.push_back(block);
        }
    }
    EXPECT_EQ(releasedElements, elements);
    EXPECT_EQ(released.size(), elements.size() + 1) << "the elements and the header node";
}

TEST_F(MemoryTest, AssignmentLetsGoOfTheTargetsRingWithoutReleasingIt) {
    ListaEnc source;
    AppendKeys(source, {1, 2});
    ListaEnc target;
    AppendKeys(target, {7, 8, 9});
    // Saved before the assignment, which makes target point at source's header and leaves no list
    // leading to the former ring.
    node* formerHeader = target.head;
    std::vector<node*> former = BlocksOf(target);
    std::vector<node*> shared = BlocksOf(source);
    WatchAll(former);
    // Added one by one because WatchAll would forget the former ring, which must stay watched to
    // the end.
    for (node* block : shared) {
        alloc::watch(block);
    }

    target = source;
    EXPECT_TRUE(EachReleased(former, 0)) << "no list reaches the former ring, nor releases it";
    EXPECT_TRUE(EachReleased(shared, 0));
    EXPECT_EQ(KeysOf(target), Keys({1, 2}));

    // The lists that still share a ring keep it, and the last of them to be
    // destroyed releases it, whatever assignments the others took.
    auto sharer = std::make_unique<ListaEnc>(source);
    // Assigning a list without a ring makes source and target let go of the shared one while both
    // stay alive, leaving sharer as its last holder.
    ListaEnc neverFilled;
    source = neverFilled;
    target = neverFilled;
    EXPECT_TRUE(EachReleased(shared, 0)) << "one list still reaches the ring";
    EXPECT_EQ(KeysOf(*sharer), Keys({1, 2}));
    EXPECT_TRUE(RingIsSound(*sharer));
    sharer.reset();
    EXPECT_TRUE(EachReleased(shared, 1)) << "the last list that reached the ring was destroyed";

    EXPECT_TRUE(EachReleased(former, 0));
    ReleaseAbandonedHeader(formerHeader);  // the former ring is ours
    EXPECT_TRUE(EachReleased(former, 1));
    alloc::unwatchAll();
}

TEST_F(MemoryTest, SelfAssignmentAndReassignmentReleaseNothing) {
    ListaEnc list;
    AppendKeys(list, {1, 2});
    ListaEnc sharer(list);
    std::vector<node*> blocks = BlocksOf(list);
    WatchAll(blocks);
    ListaEnc& self = list;
    // The reference keeps compilers from warning about a plain self-assignment.
    list = self;
    // Both sides already reach the same ring here, and again in the opposite direction on the next
    // statement.
    sharer = list;
    list = sharer;
    EXPECT_TRUE(EachReleased(blocks, 0));
    EXPECT_EQ(KeysOf(sharer), Keys({1, 2}));
    alloc::unwatchAll();
}

// -- Allocation failure -------------------------------------------------------

// This binary is built with the library's settings, so NDEBUG tells whether
// the library's assertion adds its diagnostic to the report.
#ifdef NDEBUG
constexpr char const* kReport = kReportAlone;
#else
constexpr char const* kReport = kReportAndAssertion;
#endif

TEST_F(MemoryDeathTest, AFailedElementAllocationReportsAndAborts) {
    ListaEnc list;
    // The list already has its header node, so the first allocation of the next inserir is the
    // element's.
    AppendKeys(list, {1});
    EXPECT_EXIT(
        {
            alloc::failNth(1);
            list.inserir(2, "t");
        },
        Aborted(), kReport);
}

TEST_F(MemoryDeathTest, AFailedHeaderAllocationReportsAndAborts) {
    // On a list never filled, inserir allocates the element first and the header second, hence the
    // 2 below. The statement runs in a child process, so the failure armed there does not reach
    // this one.
    ListaEnc list;
    EXPECT_EXIT(
        {
            alloc::failNth(2);
            list.inserir(1, "t");
        },
        Aborted(), kReport);
}

#ifndef _WIN32
// Runs `body` in a child process and returns what it wrote to standard
// error; the child must die of SIGABRT.
std::string StderrOfAbortingChild(std::function<void()> const& body) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        // The failure above does not stop the caller, which then finds no line number in the empty
        // text.
        return "";
    }
    pid_t const child = fork();
    if (child == 0) {
        // From here on, what the child writes to standard error goes into the pipe, including the
        // report printed as it aborts.
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        body();
        // Reached if body returns instead of aborting. The child must not run on into the rest of
        // the tests, and its normal exit makes the signal check in the parent fail.
        _exit(0);
    }
    // The parent has to give up its own write end, or the read below would wait forever: end of
    // file comes once every write end is closed, the child's by its death.
    close(fds[1]);
    std::string text;
    char buffer[512];
    ssize_t got = 0;
    // The pipe is drained before waiting for the child, because a child blocked on a full pipe
    // would never die.
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << text;
    return text;
}

#endif

TEST_F(MemoryDeathTest, EachNodeAllocationHasACheckOfItsOwn) {
#ifdef NDEBUG
    GTEST_SKIP() << "the library is built without assertions, whose diagnostic names the line";
#elif defined(_WIN32)
    GTEST_SKIP() << "reads a dying child's standard error through fork and a pipe, which Windows "
                    "does not have";
#else
    // The group captures the line number in the assertion's diagnostic: "listaduplaenc.cpp:57:"
    // gives "57".
    std::regex const line(R"(listaduplaenc\.cpp:([0-9]+):)");
    std::smatch element;
    std::smatch header;
    // Kept in a named string because the match results hold iterators into the text they were
    // found in.
    std::string const elementReport = StderrOfAbortingChild([] {
        ListaEnc list;
        alloc::failNth(1);
        list.inserir(1, "t");
    });
    std::string const headerReport = StderrOfAbortingChild([] {
        ListaEnc list;
        alloc::failNth(2);
        list.inserir(1, "t");
    });
    ASSERT_TRUE(std::regex_search(elementReport, element, line)) << elementReport;
    ASSERT_TRUE(std::regex_search(headerReport, header, line)) << headerReport;
    // Different line numbers mean that two separate assertions fired; one check shared by both
    // allocations would report the same line twice.
    EXPECT_NE(element[1].str(), header[1].str());
#endif
}

// Every allocation an operation makes, failed in turn until the operation
// completes: a node's allocation ends in the report; any other (a text's
// copy) propagates std::bad_alloc, leaves the list as it was and leaks
// nothing.
struct InjectionCase {
    char const* name;
    // Runs once for the recording and again for each failed allocation, so it must build the same
    // state every time for the numbering to hold.
    std::function<void(ListaEnc&)> prepare;
    std::function<void(ListaEnc&)> operation;
};

TEST_F(MemoryDeathTest, EveryAllocationOfAnOperationFailedInTurn) {
    std::string const longText(100, 'y');  // its copy needs an allocation of its own
    auto neverFilled = [](ListaEnc&) {};
    auto filled = [](ListaEnc& list) { AppendKeys(list, {1, 2, 3}); };
    auto emptied = [](ListaEnc& list) {
        AppendKeys(list, {1});
        delete list.pop();
    };
    InjectionCase const cases[] = {
        {"inserir on a never-filled list", neverFilled,
         [&](ListaEnc& list) { list.inserir(9, longText); }},
        {"inserir on an emptied list", emptied, [&](ListaEnc& list) { list.inserir(9, longText); }},
        {"inserir on a filled list", filled, [&](ListaEnc& list) { list.inserir(9, longText); }},
        {"BuscaInfo", filled, [&](ListaEnc& list) { list.BuscaInfo(longText); }},
        {"removerinfo", filled, [&](ListaEnc& list) { delete list.removerinfo(longText); }},
    };
    for (InjectionCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // A first run without failures records the size of each allocation, giving both how many
        // there are to fail and which of them are nodes.
        std::vector<std::size_t> sizes;
        {
            ListaEnc list;
            c.prepare(list);
            alloc::startRecording();
            c.operation(list);
            sizes = alloc::stopRecording();
        }
        // Without this, an operation that allocated nothing would pass with the loop below never
        // entered.
        ASSERT_FALSE(sizes.empty());
        // Counts from 1 as failNth does, hence the k - 1 when indexing sizes. Each round prepares
        // a fresh list.
        for (std::size_t k = 1; k <= sizes.size(); ++k) {
            SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(sizes.size()));
            ListaEnc list;
            c.prepare(list);
            // A node's allocation is recognised by its size alone, so the long text's buffer must
            // not happen to be as large as a node.
            if (sizes[k - 1] == sizeof(node)) {
                EXPECT_EXIT(
                    {
                        alloc::failNth(static_cast<long>(k));
                        c.operation(list);
                    },
                    Aborted(), kReport);
                continue;
            }
            // Taken before the scope opens, so that the vector's own storage is not counted as a
            // leak.
            std::vector<node*> before = NodesOf(list);
            node* header = list.head;
            alloc::Scope scope;
            alloc::failNth(static_cast<long>(k));
            EXPECT_THROW(c.operation(list), std::bad_alloc);
            // Disarms the failure before the checks, since NodesOf builds a vector and must be
            // able to allocate.
            alloc::failNth(0);
            EXPECT_EQ(scope.live(), 0) << "nothing leaks";
            EXPECT_EQ(NodesOf(list), before) << "the list is left as it was";
            // For the list that was never filled, this means the header must still be null.
            EXPECT_EQ(list.head, header);
            EXPECT_TRUE(RingIsSound(list));
        }
    }
}

}  // namespace

// Each operation of ListaEnc beside std::list<std::pair<int, std::string>>
// doing the same work, at sizes from 10 elements up. Both containers are built
// after the heap has been scattered the same way, so that neither gets nodes
// laid out in order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"

namespace {

using StdList = std::list<std::pair<int, std::string>>;

constexpr int kAbsentKey = -1;
char const* const kAbsentText = "absent";

// Element i has key i and text "k<i>" (short enough to live inside the string
// object, so each element is one block in both containers).
std::string TextOf(int i) {
    return "k" + std::to_string(i);
}

// Allocates n blocks of the nodes' size class and frees them in a random
// order, so that the allocator hands them out again scattered. The array of
// blocks is kept: freeing a large block would make the allocator merge the
// small free blocks back into one run, in address order.
void ScatterHeap(int n) {
    std::size_t const size = std::max(sizeof(node), sizeof(StdList::value_type) + 16);
    static std::vector<void*> blocks;
    blocks.resize(static_cast<std::size_t>(n));
    for (void*& block : blocks) {
        block = ::operator new(size);
    }
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(12345));
    for (void* block : blocks) {
        ::operator delete(block);
    }
}

// Lists built once per size and kept for the whole run: building a ListaEnc
// walks the ring on every append.
ListaEnc& SharedListaEnc(int n) {
    static std::map<int, std::unique_ptr<ListaEnc>> lists;
    std::unique_ptr<ListaEnc>& list = lists[n];
    if (!list) {
        ScatterHeap(n);
        list = std::make_unique<ListaEnc>();
        for (int i = 0; i < n; ++i) {
            list->inserir(i, TextOf(i));
        }
    }
    return *list;
}

StdList& SharedStdList(int n) {
    static std::map<int, std::unique_ptr<StdList>> lists;
    std::unique_ptr<StdList>& list = lists[n];
    if (!list) {
        ScatterHeap(n);
        list = std::make_unique<StdList>();
        for (int i = 0; i < n; ++i) {
            list->emplace_back(i, TextOf(i));
        }
    }
    return *list;
}

int SizeOf(benchmark::State const& state) {
    return static_cast<int>(state.range(0));
}

void Finish(benchmark::State& state) {
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// -- A full walk --------------------------------------------------------------

void BM_Walk_ListaEnc(benchmark::State& state) {
    ListaEnc& list = SharedListaEnc(SizeOf(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.tamanho());
    }
    Finish(state);
}

// A walk from begin() to end(), as a caller's range-for makes it.
template <class List>
void WalkWithIterators(benchmark::State& state, List const& list) {
    for (auto _ : state) {
        int count = 0;
        for (auto it = list.begin(); it != list.end(); ++it) {
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    Finish(state);
}

void BM_Walk_StdList(benchmark::State& state) {
    WalkWithIterators(state, SharedStdList(SizeOf(state)));
}

// The same walk with the list's iterators.
void BM_Walk_Iterator(benchmark::State& state) {
    WalkWithIterators(state, SharedListaEnc(SizeOf(state)));
}

// -- Positional access to the last position -----------------------------------

void BM_GetLast_ListaEnc(benchmark::State& state) {
    ListaEnc& list = SharedListaEnc(SizeOf(state));
    int const last = SizeOf(state) - 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.GetNth(last));
    }
    Finish(state);
}

void BM_GetLast_StdList(benchmark::State& state) {
    StdList& list = SharedStdList(SizeOf(state));
    int const last = SizeOf(state) - 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&*std::next(list.begin(), last));
    }
    Finish(state);
}

// -- Search by key and by text ------------------------------------------------

void BM_FindAbsentKey_ListaEnc(benchmark::State& state) {
    ListaEnc& list = SharedListaEnc(SizeOf(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.Busca(kAbsentKey));
    }
    Finish(state);
}

void BM_FindAbsentKey_StdList(benchmark::State& state) {
    StdList& list = SharedStdList(SizeOf(state));
    for (auto _ : state) {
        auto it = std::find_if(list.begin(), list.end(),
                               [](StdList::value_type const& e) { return e.first == kAbsentKey; });
        benchmark::DoNotOptimize(it != list.end());
    }
    Finish(state);
}

// The present key or text is the middle element's: the two-ended search
// reaches it last, std::find_if half-way.
void BM_FindMiddleKey_ListaEnc(benchmark::State& state) {
    ListaEnc& list = SharedListaEnc(SizeOf(state));
    int const key = SizeOf(state) / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.Busca(key));
    }
    Finish(state);
}

void BM_FindMiddleKey_StdList(benchmark::State& state) {
    StdList& list = SharedStdList(SizeOf(state));
    int const key = SizeOf(state) / 2;
    for (auto _ : state) {
        auto it = std::find_if(list.begin(), list.end(),
                               [key](StdList::value_type const& e) { return e.first == key; });
        benchmark::DoNotOptimize(it != list.end());
    }
    Finish(state);
}

void BM_FindAbsentText_ListaEnc(benchmark::State& state) {
    ListaEnc& list = SharedListaEnc(SizeOf(state));
    std::string const text = kAbsentText;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.BuscaInfo(text));
    }
    Finish(state);
}

void BM_FindAbsentText_StdList(benchmark::State& state) {
    StdList& list = SharedStdList(SizeOf(state));
    std::string const text = kAbsentText;
    for (auto _ : state) {
        auto it = std::find_if(list.begin(), list.end(),
                               [&text](StdList::value_type const& e) { return e.second == text; });
        benchmark::DoNotOptimize(it != list.end());
    }
    Finish(state);
}

void BM_FindMiddleText_ListaEnc(benchmark::State& state) {
    ListaEnc& list = SharedListaEnc(SizeOf(state));
    std::string const text = TextOf(SizeOf(state) / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.BuscaInfo(text));
    }
    Finish(state);
}

void BM_FindMiddleText_StdList(benchmark::State& state) {
    StdList& list = SharedStdList(SizeOf(state));
    std::string const text = TextOf(SizeOf(state) / 2);
    for (auto _ : state) {
        auto it = std::find_if(list.begin(), list.end(),
                               [&text](StdList::value_type const& e) { return e.second == text; });
        benchmark::DoNotOptimize(it != list.end());
    }
    Finish(state);
}

// -- Removal by key -----------------------------------------------------------
// The element three quarters along is removed and put back in its place at
// once (a removed element keeps its own links; std::list splices it out and
// back), so every iteration finds the same list.

void BM_RemoveKey_ListaEnc(benchmark::State& state) {
    ListaEnc& list = SharedListaEnc(SizeOf(state));
    int const key = SizeOf(state) * 3 / 4;
    for (auto _ : state) {
        node* removed = list.remover(key);
        removed->prev->next = removed;
        removed->next->prev = removed;
        benchmark::DoNotOptimize(removed);
    }
    Finish(state);
}

void BM_RemoveKey_StdList(benchmark::State& state) {
    StdList& list = SharedStdList(SizeOf(state));
    int const key = SizeOf(state) * 3 / 4;
    StdList spare;
    for (auto _ : state) {
        auto it = std::find_if(list.begin(), list.end(),
                               [key](StdList::value_type const& e) { return e.first == key; });
        auto following = std::next(it);
        spare.splice(spare.begin(), list, it);
        list.splice(following, spare, spare.begin());
        benchmark::DoNotOptimize(&*following);
    }
    Finish(state);
}

// -- Checking the ring --------------------------------------------------------
// ringProblem on the same scattered list as BM_Walk_ListaEnc, the tamanho walk
// it is measured against: both walk the ring once along next; ringProblem
// also reads each element's prev and its next's prev.

void BM_RingCheck_RingProblem(benchmark::State& state) {
    ListaEnc& list = SharedListaEnc(SizeOf(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(listaduplaenc::ringProblem(list).empty());
    }
    Finish(state);
}

// -- Building n elements ------------------------------------------------------

void BM_Build_ListaEnc(benchmark::State& state) {
    int const n = SizeOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        ScatterHeap(n);
        state.ResumeTiming();
        ListaEnc list;
        for (int i = 0; i < n; ++i) {
            list.inserir(i, TextOf(i));
        }
        benchmark::DoNotOptimize(list.head);
    }
    Finish(state);
}

void BM_Build_StdList(benchmark::State& state) {
    int const n = SizeOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        ScatterHeap(n);
        state.ResumeTiming();
        StdList list;
        for (int i = 0; i < n; ++i) {
            list.emplace_back(i, TextOf(i));
        }
        benchmark::DoNotOptimize(&list);
    }
    Finish(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 1000, 4000, 16000}) {
        b->Arg(n);
    }
}

#define LISTADUPLAENC_PAIR(name, complexity)                               \
    BENCHMARK(BM_##name##_ListaEnc)->Apply(Sizes)->Complexity(complexity); \
    BENCHMARK(BM_##name##_StdList)->Apply(Sizes)->Complexity(benchmark::oN)

LISTADUPLAENC_PAIR(Walk, benchmark::oN);
LISTADUPLAENC_PAIR(GetLast, benchmark::oN);
LISTADUPLAENC_PAIR(FindAbsentKey, benchmark::oN);
LISTADUPLAENC_PAIR(FindMiddleKey, benchmark::oN);
LISTADUPLAENC_PAIR(FindAbsentText, benchmark::oN);
LISTADUPLAENC_PAIR(FindMiddleText, benchmark::oN);
LISTADUPLAENC_PAIR(RemoveKey, benchmark::oN);
LISTADUPLAENC_PAIR(Build, benchmark::oNSquared);
BENCHMARK(BM_Walk_Iterator)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_RingCheck_RingProblem)->Apply(Sizes)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();

#include "listaduplaenc.h"

#include <cassert>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#ifdef LISTADUPLAENC_TRACE
#include "listaduplaenc_trace.h"
#endif

LISTADUPLAENC_BEGIN_NAMESPACE

node::node() noexcept : key(0), next(nullptr), prev(nullptr) {}

node::~node() = default;

// The keys, texts and messages are written unformatted: in decimal as the
// stream's default format writes a key, and as they are, whatever flags,
// width or fill the caller left on std::cout (std::hex, std::showpos,
// std::setw), which it keeps.
void node::display() const {
    char digits[std::numeric_limits<int>::digits10 + 3];
    char const* const end = std::to_chars(std::begin(digits), std::end(digits), key).ptr;
    std::cout.write(digits, end - digits).put(' ');
}

void node::displayinfo() const {
    std::cout.write(info.data(), static_cast<std::streamsize>(info.size())).put(' ');
}

static void writeLine(std::string_view text) {
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size())).put('\n').flush();
}

OutOfBoundsException::OutOfBoundsException() {
    writeLine("indice maior do que o tamanho da lista");
}

ListUnderflowException::ListUnderflowException() {
    writeLine("A lista esta vazia");
}

void listaduplaenc_detail::iteratorMisuse(char const* what) {
    std::cerr << "listaduplaenc: iterator " << what << std::endl;
    std::abort();
}

namespace {

// Where a walk compares an element from: along next from the first, or along
// prev from the last.
enum class From { front, back };

// The line of the call, for the traced build's report (the compilers that
// have no __builtin_LINE report 0).
#if defined(LISTADUPLAENC_TRACE) && (defined(__GNUC__) || defined(__clang__) || defined(_MSC_VER))
#define LISTADUPLAENC_CALLER_LINE __builtin_LINE()
#else
#define LISTADUPLAENC_CALLER_LINE 0
#endif

// The links are written as a textbook writes them, one assignment a line:
// `before->next = after;` for an element, `head->next = first;` for the
// header node, `head = other.head;` for the list. The plain and checked
// builds compile this file as it is.
//
// The traced build (listaduplaenc_traced, which gives the explorer its steps)
// compiles a copy that list/trace_writes.cmake makes of this file at build
// time, line for line: each of those assignments becomes a call that reports
// the write to the observer (listaduplaenc_trace.h) and then makes it, with
// the number the line has here. The same pass gives the traced build its
// copy of these lines, so that a step shows the very line that wrote.
//
// So a link is written in that form only: `owner->next = target;` (or prev),
// the owner a name, a member (list.head) or a call (element.get()), the
// target any expression that writes nothing, a comment after it if need be.
// A link written in another form (two on a line, through std::swap) would go
// unreported: the copy is refused, and the build stops, naming the line.
//
// What the walks compare goes through compared() and matchesAt(), below:
// nothing in the plain and checked builds, a report in the traced one.

// Every element a walk compares (or counts) is shown here; the traced build
// reports it, the others do nothing.
inline void compared([[maybe_unused]] node const* element, [[maybe_unused]] From from,
                     [[maybe_unused]] bool startsWalk,
                     [[maybe_unused]] int line = LISTADUPLAENC_CALLER_LINE) noexcept {
#ifdef LISTADUPLAENC_TRACE
    trace::detail::compared(
        {element, from == From::front ? trace::End::front : trace::End::back, startsWalk, line});
#endif
}

// Whether `element` matches, the comparison shown as compared() shows it.
template <class Matches>
bool matchesAt(Matches const& matches, node* element, From from, bool startsWalk,
               int line = LISTADUPLAENC_CALLER_LINE) {
    compared(element, from, startsWalk, line);
    return matches(*element);
}

// In a checked build, every operation that reads the ring first makes sure
// that the ring is sound, and ends the process with a report when it is not,
// instead of looping or crashing later. Otherwise it does nothing, and the
// list links without the inspection.
void checkRing([[maybe_unused]] ListaEnc const& list, [[maybe_unused]] char const* operation) {
#ifdef LISTADUPLAENC_CHECKED
    listaduplaenc_detail::checkRingBefore(list, operation);
#endif
}

// The first element, or null in either empty state.
node* firstOf(node* head) {
    return head == nullptr ? nullptr : head->next;
}

// The two-ended search: the forward cursor walks `next` from the first
// element, the backward cursor walks `prev` from the last, and at every step
// the forward cursor's element is compared first. The cursors are compared by
// identity; the walk ends when they meet (odd count) or become neighbours
// (even count). Returns the first match, or null.
template <class Matches>
node* findTwoEnded(node* first, Matches matches) {
    if (first == nullptr) {
        return nullptr;
    }
    node* forward = first;
    node* backward = first->prev;
    for (bool startsWalk = true;; startsWalk = false) {
        if (matchesAt(matches, forward, From::front, startsWalk)) {
            return forward;
        }
        if (forward == backward) {
            return nullptr;
        }
        if (matchesAt(matches, backward, From::back, false)) {
            return backward;
        }
        node* following = forward->next;
        if (backward == following) {
            return nullptr;
        }
        forward = following;
        backward = backward->prev;
    }
}

// Releases every element of the ring that starts at `first`, in ring order
// from the first. Each element's `next` is taken before the element is
// released. The walk ends after the last element, the one whose `next` is the
// first: it is the first element's `prev`, taken before anything is released,
// so that the end is told by comparing with a node that still exists.
void releaseRing(node* first) {
    if (first == nullptr) {
        return;
    }
    node* const last = first->prev;
    node* current = first;
    for (;;) {
        node* const following = current->next;
        bool const wasLast = current == last;
        delete current;
        if (wasLast) {
            return;
        }
        current = following;
    }
}

// Drops one list's hold on a header node. The header's `key` counts the lists
// that reach it; when the last one is destroyed, it releases the ring and the
// header node itself.
void letGo(node* head) {
    if (head == nullptr) {
        return;
    }
    head->key -= 1;
    if (head->key == 0) {
        releaseRing(head->next);
        delete head;
    }
}

// Drops one list's hold on a header node without releasing anything: the
// lists that still share it release it as before; when none does, the header
// node and its ring are no longer reached by any list, as elements detached
// by limpar are not.
void stopSharing(node* head) {
    if (head != nullptr) {
        head->key -= 1;
    }
}

// The last element, found by walking `next` from the first until the element
// whose `next` is the first; the first element's `prev` is not consulted.
node* lastByWalk(node* first) {
    node* last = first;
    compared(last, From::front, true);
    while (last->next != first) {
        last = last->next;
        compared(last, From::front, false);
    }
    return last;
}

// What the lookups and removals compare: an element's key, or its whole text.
auto keyIs(int key) {
    return [key](node const& e) { return e.key == key; };
}

auto infoIs(std::string const& info) {
    return [&info](node const& e) { return e.info == info; };
}

// Calls `show` on each element from the first, once, then ends the line.
void printRing(node const* first, void (node::*show)() const) {
    if (first != nullptr) {
        node const* current = first;
        do {
            (current->*show)();
            current = current->next;
        } while (current != first);
    }
    std::cout << std::endl;
}

void reportAllocationFailure() {
    std::cerr << "\n[listaenc::inserir(int)]: Erro durante alocacao da area de armazenamento!\n";
}

// How inserir names itself in the failed assertion's diagnostic: as the list's
// interface names it, without the namespace that the compiler's own function
// name would add.
[[maybe_unused]] constexpr char kInserir[] = "int ListaEnc::inserir(int, std::string)";

}  // namespace

// The failed assertion "false" after an allocation failure, at the line of the
// check that failed. Where the C library lets the function be named, its own
// assertion report is raised with kInserir; elsewhere the standard assertion
// fails (Windows' report names no function). Under NDEBUG there is no
// assertion, yet the process must end all the same.
#if defined(NDEBUG)
#define LISTADUPLAENC_ALLOCATION_ASSERTION() std::abort()
#elif defined(__GLIBC__)
#define LISTADUPLAENC_ALLOCATION_ASSERTION() __assert_fail("false", __FILE__, __LINE__, kInserir)
#elif defined(__APPLE__)
#define LISTADUPLAENC_ALLOCATION_ASSERTION() __assert_rtn(kInserir, __FILE__, __LINE__, "false")
#elif defined(__FreeBSD__) || defined(__DragonFly__)
#define LISTADUPLAENC_ALLOCATION_ASSERTION() __assert(kInserir, __FILE__, __LINE__, "false")
#elif defined(__ANDROID__)
#define LISTADUPLAENC_ALLOCATION_ASSERTION() __assert2(__FILE__, __LINE__, kInserir, "false")
#else
#define LISTADUPLAENC_ALLOCATION_ASSERTION() assert(false)
#endif

namespace {

// Unlinks `match` through its own links; its `next` and `prev` stay as they
// were.
void unlink(node* match) {
    node* const before = match->prev;
    node* const after = match->next;
    before->next = after;
    after->prev = before;
}

}  // namespace

ListaEnc::ListaEnc() noexcept : head(nullptr) {}

ListaEnc::ListaEnc(ListaEnc const& other) noexcept : head(other.head) {
    if (head != nullptr) {
        head->key += 1;
    }
}

ListaEnc& ListaEnc::operator=(ListaEnc const& other) noexcept {
    // Covers self-assignment and lists that already share a ring.
    if (this == &other || head == other.head) {
        return *this;
    }
    if (other.head != nullptr) {
        other.head->key += 1;
    }
    checkRing(*this, "operator=");
    stopSharing(head);
    head = other.head;
    return *this;
}

ListaEnc::~ListaEnc() {
    checkRing(*this, "~ListaEnc");
    letGo(head);
}

int ListaEnc::inserir(int key, std::string info) {
    checkRing(*this, "inserir");
    // The element is held by a unique_ptr until it is linked, so that nothing
    // leaks if a later step throws.
    std::unique_ptr<node> element;
    try {
        element.reset(new node());
    } catch (std::bad_alloc const&) {
        reportAllocationFailure();
        LISTADUPLAENC_ALLOCATION_ASSERTION();
    }
    element->key = key;
    element->info = std::move(info);
    element->next = element.get();
    element->prev = element.get();

    if (head == nullptr) {
        try {
            head = new node();
        } catch (std::bad_alloc const&) {
            reportAllocationFailure();
            LISTADUPLAENC_ALLOCATION_ASSERTION();
        }
        head->key = 1;
        head->next = element.release();
        return 0;
    }
    node* first = head->next;
    if (first == nullptr) {
        head->next = element.release();
        return 0;
    }
    node* last = lastByWalk(first);
    node* added = element.release();
    added->prev = last;
    added->next = first;
    last->next = added;
    first->prev = added;
    return 0;
}

bool ListaEnc::isEmpty() const noexcept {
    return firstOf(head) == nullptr;
}

int ListaEnc::tamanho() const noexcept {
    checkRing(*this, "tamanho");
    node* first = firstOf(head);
    if (first == nullptr) {
        return 0;
    }
    int count = 0;
    node* current = first;
    do {
        compared(current, From::front, count == 0);
        current = current->next;
        ++count;
    } while (current != first);
    return count;
}

void ListaEnc::limpar() noexcept {
    if (head != nullptr) {
        head->next = nullptr;
    }
}

void ListaEnc::ExibirLista() const {
    checkRing(*this, "ExibirLista");
    printRing(firstOf(head), &node::display);
}

void ListaEnc::ExibirInfo() const {
    checkRing(*this, "ExibirInfo");
    printRing(firstOf(head), &node::displayinfo);
}

bool ListaEnc::Busca(int key) const noexcept {
    checkRing(*this, "Busca");
    return findTwoEnded(firstOf(head), keyIs(key)) != nullptr;
}

// The interface takes the text by value: the operation works on its own copy.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
bool ListaEnc::BuscaInfo(std::string info) const noexcept {  // cppcheck-suppress passedByValue
    checkRing(*this, "BuscaInfo");
    return findTwoEnded(firstOf(head), infoIs(info)) != nullptr;
}

node* ListaEnc::GetNth(int pos) const {
    checkRing(*this, "GetNth");
    node* first = firstOf(head);
    node* chosen = nullptr;
    int count = 0;
    if (first != nullptr) {
        // The whole ring is walked: the count it gives is the bound.
        node* current = first;
        do {
            compared(current, From::front, count == 0);
            if (count == pos) {
                chosen = current;
            }
            ++count;
            current = current->next;
        } while (current != first);
    }
    if (pos < 0 || pos >= count) {
        throw OutOfBoundsException();
    }
    return chosen;
}

node* ListaEnc::pop() {
    checkRing(*this, "pop");
    if (isEmpty()) {
        throw ListUnderflowException();
    }
    node* first = head->next;
    if (tamanho() == 1) {
        head->next = nullptr;
        return first;
    }
    node* last = lastByWalk(first);
    node* second = first->next;
    head->next = second;
    second->prev = last;
    last->next = second;
    return first;
}

namespace {

// The removal shared by remover and removerinfo. `present` is the answer of
// the matching lookup; the first element goes through pop, any other match is
// found by the two-ended search, forward cursor first, and unlinked through
// its own links.
template <class Matches>
node* removeMatch(ListaEnc& list, bool present, Matches matches) {
    if (!present) {
        return nullptr;
    }
    node* first = list.head->next;
    if (list.tamanho() == 1 && matchesAt(matches, first, From::front, true)) {
        list.head->next = nullptr;
        return first;
    }
    if (matchesAt(matches, first, From::front, true)) {
        return list.pop();
    }
    // The lookup found a match, so this walk ends on one no later than where
    // the two cursors meet or cross.
    node* forward = first;
    node* backward = first->prev;
    for (bool startsWalk = true;; startsWalk = false) {
        if (matchesAt(matches, forward, From::front, startsWalk)) {
            unlink(forward);
            return forward;
        }
        if (matchesAt(matches, backward, From::back, false)) {
            unlink(backward);
            return backward;
        }
        forward = forward->next;
        backward = backward->prev;
    }
}

}  // namespace

// pop, which throws on an empty list, is called only once the lookup has found
// the match in the list.
// NOLINTNEXTLINE(bugprone-exception-escape)
node* ListaEnc::remover(int key) noexcept {
    checkRing(*this, "remover");
    // cppcheck-suppress throwInNoexceptFunction
    return removeMatch(*this, Busca(key), keyIs(key));
}

// The interface takes the text by value: the operation works on its own copy.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
node* ListaEnc::removerinfo(std::string info) {  // cppcheck-suppress passedByValue
    checkRing(*this, "removerinfo");
    return removeMatch(*this, BuscaInfo(info), infoIs(info));
}

LISTADUPLAENC_END_NAMESPACE

#if defined(LISTADUPLAENC_GDB_SCRIPT) && defined(__ELF__)
// The gdb printers, embedded (CMake option LISTADUPLAENC_EMBED_GDB_SCRIPT):
// gdb runs the script in a .debug_gdb_scripts entry, which is a 4 (a Python
// text), its name on the first line, the text, and a terminating zero.
asm(".pushsection \".debug_gdb_scripts\", \"MS\", @progbits, 1\n"
    ".byte 4\n"
    ".ascii \"listaduplaenc_debug.py\\n\"\n"
    ".incbin \"" LISTADUPLAENC_GDB_SCRIPT
    "\"\n"
    ".byte 0\n"
    ".popsection\n");
#endif

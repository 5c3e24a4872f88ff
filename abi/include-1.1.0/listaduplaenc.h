// listaduplaenc: a circular doubly linked list of keyed texts.
//
// A ListaEnc reaches its elements through a header node. The header node is
// an ordinary `node` that stands outside the ring: only its `next` is a list
// link, pointing at the first element (or null once the list has been
// emptied). Its `key` holds the number of ListaEnc handles that share it.
//
// Ring invariants, holding before and after every operation on a list of
// n >= 1 elements:
//   1. `head` is not null and `head->next` is the first element.
//   2. Following `next` from the first element visits every element once and
//      comes back to the first element after n steps.
//   3. For every element e, `e->next->prev == e` and `e->prev->next == e`;
//      so the first element's `prev` is the last element.
//   4. A lone element is its own `next` and `prev`.
//   5. Elements stay in the order they were appended; keys and texts need not
//      be unique.
//   No element's `next` or `prev` points at the header node.
//
// The two empty states:
//   never filled: `head == nullptr` (from construction to the first inserir);
//   emptied:      `head != nullptr && head->next == nullptr` (after limpar or
//                 after the last element is unlinked; the header is reused).
// Every operation accepts both.
//
// Ownership. A list owns its header node and every element in its ring.
// Copying a list shares the header node and the ring: both handles see every
// change made through either, and the last of the sharing handles to be
// destroyed releases the header node and the elements, each exactly once.
// Assigning to a list lets go of the ring it reached without releasing it
// (see operator= and limpar), then shares the source's. An element handed back
// by pop, remover or removerinfo belongs to the caller (release it with
// `delete`; a dropped result is a leaked element, and a program built with
// LISTADUPLAENC_WARN_DISCARDED defined gets a warning for it); elements
// detached by limpar are no longer reached or released by the list.
// Operations marked noexcept never throw; the others say what they throw.
//
// No element count is stored: counting, appending and positional access walk
// the ring. Nothing is locked; a list is used from one thread at a time.
//
// The fields are public, and the operations trust the invariants above: on a
// ring whose links were set wrong they may loop, crash or corrupt it.
// listaduplaenc_inspect.h names the first broken link (ringProblem) and draws
// the ring (writeDot); a library built with the CMake option
// LISTADUPLAENC_CHECKED checks the ring before every operation that reads it
// and aborts with a report instead.
//
// Names. Everything is declared in the inline namespace listaduplaenc: the
// library's symbols are listaduplaenc::..., so they never clash with a
// program's own, while the plain names node, ListaEnc, OutOfBoundsException
// and ListUnderflowException work at the global scope as if declared there.
// Operators and functions a program declares globally for `node` (operator<,
// operator==, operator<<) are found by std::sort, std::find and
// std::ostream_iterator<node>, as for a global class.
//   A forward declaration names the namespace, before or after the include:
// `inline namespace listaduplaenc { class ListaEnc; }`. A bare global
// `class ListaEnc;` declares another class (the plain name is then
// ambiguous), and a namespace first opened without `inline` cannot become
// inline in this header. Code of one's own added to the namespace opens it
// with LISTADUPLAENC_BEGIN_NAMESPACE and closes it with
// LISTADUPLAENC_END_NAMESPACE.
//   A program with a global `node` (or any of the four) of its own in the
// same file defines LISTADUPLAENC_NO_GLOBAL_NAMES before including this
// header: listaduplaenc is then an ordinary namespace, and the program writes
// listaduplaenc::node and listaduplaenc::ListaEnc. Its own `node` in another
// file needs nothing.
//   What the headers need but is no part of the interface is in
// listaduplaenc::listaduplaenc_detail, named after the library so that no
// namespace of a program's own joins it: a global `namespace detail` (or
// internal, or impl) stays the program's.
//
// node is a value: copying or assigning a node copies its `key` and `info`
// only. A copy starts unlinked (null `next` and `prev`); an assignment keeps
// the target's own links; moves do the same, and swap(a, b) exchanges keys
// and texts. So the algorithms of <algorithm> that rearrange values through
// the iterators (std::reverse, std::rotate, std::iter_swap, std::swap(*a, *b),
// std::fill, std::copy into the list, std::remove_if, std::replace_if) do to
// the keys and texts what they do to a std::list<std::pair<int, std::string>>,
// and the ring stays as it was.
//
// Needs C++17.
#ifndef LISTADUPLAENC_LISTADUPLAENC_H
#define LISTADUPLAENC_LISTADUPLAENC_H

// Before anything else, and the only error an older standard gives: what
// follows in the headers is C++14 as well, so that a program compiled as
// C++14 is told this and nothing more.
#if (defined(_MSVC_LANG) && _MSVC_LANG < 201703L) || (!defined(_MSVC_LANG) && __cplusplus < 201703L)
#error "listaduplaenc needs C++17 (-std=c++17)"
#endif

#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

// LISTADUPLAENC_API marks the classes and functions a shared listaduplaenc
// library exports; everything else in it stays hidden.
//
// On ELF and Mach-O targets (GCC, Clang) it gives default visibility, so a
// shared library built with -fvisibility=hidden exports exactly these; while
// the static library itself is built it is empty, so that the archive's
// symbols are all hidden and a shared library that links it exports none of
// them. On Windows it is __declspec(dllexport) while the DLL itself is built and
// __declspec(dllimport) in the programs that use it, when
// LISTADUPLAENC_SHARED is defined (the CMake target defines it for a DLL and
// for whoever links to one); without it, as when the sources are compiled
// into a program or linked as a static library, it is empty.
#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(LISTADUPLAENC_SHARED) && defined(LISTADUPLAENC_BUILDING)
#define LISTADUPLAENC_API __declspec(dllexport)
#elif defined(LISTADUPLAENC_SHARED)
#define LISTADUPLAENC_API __declspec(dllimport)
#else
#define LISTADUPLAENC_API
#endif
#elif defined(__GNUC__)
#if defined(LISTADUPLAENC_BUILDING) && !defined(LISTADUPLAENC_SHARED)
#define LISTADUPLAENC_API
#else
#define LISTADUPLAENC_API __attribute__((visibility("default")))
#endif
#else
#define LISTADUPLAENC_API
#endif

// The namespace of every declaration of the library. Inline unless the
// program asked for no global names (see Names, above); the library's own
// files open it with these too, so that it is opened alike everywhere.
#ifdef LISTADUPLAENC_NO_GLOBAL_NAMES
#define LISTADUPLAENC_BEGIN_NAMESPACE namespace listaduplaenc {
#else
#define LISTADUPLAENC_BEGIN_NAMESPACE inline namespace listaduplaenc {
#endif
#define LISTADUPLAENC_END_NAMESPACE }

// pop, remover and removerinfo hand back an element that the caller owns.
// With LISTADUPLAENC_WARN_DISCARDED defined, the compiler warns where their
// result is dropped; by default it does not, so that `lista.remover(30);`
// compiles with -Werror.
#ifdef LISTADUPLAENC_WARN_DISCARDED
#define LISTADUPLAENC_NODISCARD [[nodiscard]]
#else
#define LISTADUPLAENC_NODISCARD
#endif

LISTADUPLAENC_BEGIN_NAMESPACE

class ListaEnc;

namespace listaduplaenc_detail {
// What the iterators of a build with LISTADUPLAENC_CHECKED call: the ring
// check of the operations, and the report of a misused iterator. Both write
// "listaduplaenc: ..." to standard error and abort. The ring check comes
// with the inspection (listaduplaenc_inspect.cpp), which a checked build
// links.
LISTADUPLAENC_API void checkRingBefore(ListaEnc const& list, char const* operation);
[[noreturn]] LISTADUPLAENC_API void iteratorMisuse(char const* what);
}  // namespace listaduplaenc_detail

// An element of the ring, or a list's header node.
class LISTADUPLAENC_API node {
public:
    int key;
    std::string info;
    node* next;
    node* prev;

    // `info` empty, `key` 0, `next` and `prev` null until the list links it.
    node() noexcept;
    // Destroys `info`; neither follows nor releases `next` and `prev`.
    ~node();

    // A copy has the same `key` and `info`, and is linked to nothing: null
    // `next` and `prev`. Moving leaves the source's links as they were.
    node(node const& other) : key(other.key), info(other.info), next(nullptr), prev(nullptr) {}
    node(node&& other) noexcept
        : key(other.key), info(std::move(other.info)), next(nullptr), prev(nullptr) {}
    // Takes the source's `key` and `info`; the target keeps its own `next`
    // and `prev`, so that assigning to an element of a ring leaves it where
    // it is.
    // cppcheck-suppress operatorEqVarError
    node& operator=(node const& other) {
        if (this != &other) {
            key = other.key;
            info = other.info;
        }
        return *this;
    }
    // cppcheck-suppress operatorEqVarError
    node& operator=(node&& other) noexcept {
        key = other.key;
        info = std::move(other.info);
        return *this;
    }
    // Exchanges the keys and the texts of two nodes; the links stay.
    friend void swap(node& a, node& b) noexcept {
        int const held = a.key;
        a.key = b.key;
        b.key = held;
        a.info.swap(b.info);
    }

    // Writes `key` in decimal and one blank to std::cout; no end of line.
    // The key is written as with the stream's default format, whatever
    // flags, width and fill std::cout holds (std::hex, std::showpos,
    // std::setw), and they stay as they were; so for every text this
    // library writes.
    void display() const;
    // Writes `info` unchanged and one blank to std::cout; no end of line.
    void displayinfo() const;
};

// Thrown by value by ListaEnc::GetNth for a position outside the list.
// Constructing one writes "indice maior do que o tamanho da lista" and an end
// of line (flushing) to std::cout. No base class: `catch (std::exception&)`
// does not catch it.
class LISTADUPLAENC_API OutOfBoundsException {
public:
    OutOfBoundsException();
};

// Thrown by value by ListaEnc::pop on a list that holds no element.
// Constructing one writes "A lista esta vazia" and an end of line (flushing)
// to std::cout. No base class: `catch (std::exception&)` does not catch it.
class LISTADUPLAENC_API ListUnderflowException {
public:
    ListUnderflowException();
};

class LISTADUPLAENC_API ListaEnc {
    // The iterator; Element is `node` or `node const`. The end iterator holds
    // no element. Everything the header defines is defined inside its class,
    // so that no compiler sees an inline definition of an exported member.
    template <class Element>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = node;
        using difference_type = std::ptrdiff_t;
        using pointer = Element*;
        using reference = Element&;

        Iterator() noexcept = default;
        // An iterator converts to a const_iterator implicitly, as the standard
        // containers' do; not the other way.
        template <class Other, class = std::enable_if_t<!std::is_const<Other>::value &&
                                                        std::is_const<Element>::value>>
        // cppcheck-suppress noExplicitConstructor
        Iterator(Iterator<Other> const& other) noexcept
            : list_(other.list_), current_(other.current_) {}

        reference operator*() const {
#ifdef LISTADUPLAENC_CHECKED
            if (current_ == nullptr) {
                listaduplaenc::listaduplaenc_detail::iteratorMisuse(
                    "end() or a default iterator was read");
            }
#endif
            return *current_;
        }
        pointer operator->() const {
            return &**this;
        }

        // On to the element's `next`; from the last element to end().
        Iterator& operator++() {
#ifdef LISTADUPLAENC_CHECKED
            if (current_ == nullptr) {
                listaduplaenc::listaduplaenc_detail::iteratorMisuse("stepped past end()");
            }
#endif
            node* const following = current_->next;
            current_ = following == list_->head->next ? nullptr : following;
            return *this;
        }
        Iterator operator++(int) {
            Iterator const before = *this;
            ++*this;
            return before;
        }
        // Back to the element's `prev`; from end() to the last element.
        Iterator& operator--() {
#ifdef LISTADUPLAENC_CHECKED
            if (list_ == nullptr || list_->head == nullptr || list_->head->next == nullptr ||
                current_ == list_->head->next) {
                listaduplaenc::listaduplaenc_detail::iteratorMisuse("stepped before begin()");
            }
#endif
            current_ = current_ == nullptr ? list_->head->next->prev : current_->prev;
            return *this;
        }
        Iterator operator--(int) {
            Iterator const before = *this;
            --*this;
            return before;
        }

        // Equal when both stand on the same element, or both are end().
        friend bool operator==(Iterator const& a, Iterator const& b) noexcept {
            return a.current_ == b.current_;
        }
        friend bool operator!=(Iterator const& a, Iterator const& b) noexcept {
            return a.current_ != b.current_;
        }

    private:
        friend class ListaEnc;
        template <class>
        friend class Iterator;

        Iterator(ListaEnc const* list, node* current) noexcept : list_(list), current_(current) {}

        ListaEnc const* list_ = nullptr;
        node* current_ = nullptr;
    };

public:
    // The header node; null until the first inserir (never-filled state).
    node* head;

    // Iteration, over the elements in ring order from the first: `*it` is the
    // element itself, so `&*it` is the `node*` that GetNth, pop and remover
    // hand out. Bidirectional; `--end()` is the last element, and both empty
    // states give `begin() == end()`. An iterator holds the list and one
    // element and reads the first element through the header node at every
    // step, so a walk costs what tamanho costs. Assigning through `*it`
    // changes the element's key and text only (see node), so the algorithms
    // of <algorithm> rearrange keys and texts and leave the ring as it is.
    //
    // Validity, as long as the list object lives and is not assigned to:
    //   inserir      invalidates no iterator: the new element is reached
    //                after the old last one and before end(), and end() stays
    //                the end (also an end() taken while never filled).
    //   pop, remover, removerinfo
    //                invalidate only iterators to the element they unlink;
    //                after pop, begin() is the new first element.
    //   limpar, operator=
    //                invalidate every iterator but end().
    // Links changed by hand are the caller's: an iterator follows them.
    //
    // With LISTADUPLAENC_CHECKED defined (for the library and its callers
    // alike), begin() checks the ring as the operations do, and stepping past
    // end() or before begin(), or reading end(), aborts with
    // "listaduplaenc: iterator ..." on standard error instead of walking on.
    using value_type = node;
    using reference = node&;
    using const_reference = node const&;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using iterator = Iterator<node>;
    using const_iterator = Iterator<node const>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // The first element, or end() when the list holds none. Constant.
    iterator begin() {
#ifdef LISTADUPLAENC_CHECKED
        listaduplaenc::listaduplaenc_detail::checkRingBefore(*this, "begin");
#endif
        return {this, head == nullptr ? nullptr : head->next};
    }
    const_iterator begin() const {
#ifdef LISTADUPLAENC_CHECKED
        listaduplaenc::listaduplaenc_detail::checkRingBefore(*this, "begin");
#endif
        return {this, head == nullptr ? nullptr : head->next};
    }
    const_iterator cbegin() const {
        return begin();
    }
    // Past the last element. Constant.
    iterator end() noexcept {
        return {this, nullptr};
    }
    const_iterator end() const noexcept {
        return {this, nullptr};
    }
    const_iterator cend() const noexcept {
        return end();
    }
    // The elements from the last to the first, along `prev`. Constant.
    reverse_iterator rbegin() noexcept {
        return reverse_iterator(end());
    }
    const_reverse_iterator rbegin() const noexcept {
        return const_reverse_iterator(end());
    }
    const_reverse_iterator crbegin() const noexcept {
        return rbegin();
    }
    reverse_iterator rend() {
        return reverse_iterator(begin());
    }
    const_reverse_iterator rend() const {
        return const_reverse_iterator(begin());
    }
    const_reverse_iterator crend() const {
        return rend();
    }

    // Never-filled state. Allocates nothing.
    ListaEnc() noexcept;
    // Shares the source's header node and ring; allocates nothing.
    // A copy of a never-filled list is never filled and shares nothing.
    ListaEnc(ListaEnc const& other) noexcept;
    // Shares the source's header node and ring. The header node and the
    // elements this list reached before are not released, and are no longer
    // reached through it: other lists that still share them keep them and
    // release them as before; when none does, they are the caller's, as after
    // limpar. Self-assignment and assignment between lists that already share
    // change nothing. Returns *this.
    ListaEnc& operator=(ListaEnc const& other) noexcept;
    // Lets go of the ring; the last of the lists that share it releases the
    // header node and every element of the ring, each once. Linear.
    ~ListaEnc();

    // Appends an element with `key` and `info` after the last element; the
    // first call on a never-filled list also creates the header node.
    // Returns 0. If a node cannot be allocated, writes the allocation-failure
    // report to std::cerr and aborts the process (also under NDEBUG). If the
    // text cannot be copied, std::bad_alloc propagates and the list is left
    // as it was. Linear: walks the ring once to find the last element.
    int inserir(int key, std::string info);

    // True when the list holds no element (either empty state). Constant.
    bool isEmpty() const noexcept;
    // The number of elements; 0 in either empty state. Linear: walks the ring.
    int tamanho() const noexcept;
    // Detaches every element without releasing it, leaving the emptied state
    // (a never-filled list stays so). The detached elements keep their keys,
    // texts and links; the caller who holds them owns them. Assignment lets go
    // of a ring the same way (see operator=), the header node with it.
    // Constant.
    void limpar() noexcept;

    // Writes every key in decimal, each followed by one blank, then an end of
    // line, to std::cout, whatever format the stream was left in (see
    // node::display). Linear.
    void ExibirLista() const;
    // Writes every text, each followed by one blank, then an end of line, to
    // std::cout. Linear.
    void ExibirInfo() const;

    // True when some element's key equals `key`. Two-ended search: compares
    // the first element, the last, the second, the second-to-last and so on,
    // and stops at the first match. At most n comparisons in n/2 steps
    // (rounded up).
    bool Busca(int key) const noexcept;
    // As Busca, for an element whose text equals `info` exactly (same length,
    // same characters, case counts). The header node never matches.
    bool BuscaInfo(std::string info) const noexcept;

    // The element at zero-based position `pos` along `next`; it stays linked
    // and owned by the list. Throws OutOfBoundsException when `pos` is
    // negative or not less than the element count. Linear: always walks the
    // whole ring.
    node* GetNth(int pos) const;

    // Unlinks the first element and returns it, never null; its `next` and
    // `prev` still point at its former neighbours (at itself when it was
    // alone). Throws ListUnderflowException on a list with no element, which
    // is left unchanged. Linear: walks the ring to count and to find the last
    // element.
    LISTADUPLAENC_NODISCARD node* pop();
    // Unlinks one element whose key equals `key` and returns it, or returns
    // null (writing nothing, changing nothing) when none has it. Of several,
    // the one nearest either end goes; of two equally near, the front one.
    // The returned element keeps its own `next` and `prev`. Never throws.
    // Linear.
    // NOLINTNEXTLINE(bugprone-exception-escape): it calls pop only on a list that holds the match
    LISTADUPLAENC_NODISCARD node* remover(int key) noexcept;
    // As remover, for an element whose text equals `info` exactly. Throws
    // only std::bad_alloc, when the text cannot be copied for the lookup;
    // the list is then left as it was.
    LISTADUPLAENC_NODISCARD node* removerinfo(std::string info);
};

LISTADUPLAENC_END_NAMESPACE

#endif  // LISTADUPLAENC_LISTADUPLAENC_H

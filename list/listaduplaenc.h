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
// Copying or assigning a list shares the header node and the ring: both
// handles see every change made through either, and the last handle to let go
// of a ring releases its header node and its elements, each exactly once. An
// element handed back by pop, remover or removerinfo belongs to the caller
// (release it with `delete`); elements detached by limpar are no longer
// reached or released by the list.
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
#ifndef LISTADUPLAENC_LISTADUPLAENC_H
#define LISTADUPLAENC_LISTADUPLAENC_H

#include <string>

// An element of the ring, or a list's header node.
class node {
public:
    int key;
    std::string info;
    node* next;
    node* prev;

    // `info` empty, `key` 0, `next` and `prev` null until the list links it.
    node();
    // Destroys `info`; neither follows nor releases `next` and `prev`.
    ~node();

    // Writes `key` in decimal and one blank to std::cout; no end of line.
    void display() const;
    // Writes `info` unchanged and one blank to std::cout; no end of line.
    void displayinfo() const;
};

// Thrown by value by ListaEnc::GetNth for a position outside the list.
// Constructing one writes "indice maior do que o tamanho da lista" and an end
// of line (flushing) to std::cout. No base class: `catch (std::exception&)`
// does not catch it.
class OutOfBoundsException {
public:
    OutOfBoundsException();
};

// Thrown by value by ListaEnc::pop on a list that holds no element.
// Constructing one writes "A lista esta vazia" and an end of line (flushing)
// to std::cout. No base class: `catch (std::exception&)` does not catch it.
class ListUnderflowException {
public:
    ListUnderflowException();
};

class ListaEnc {
public:
    // The header node; null until the first inserir (never-filled state).
    node* head;

    // Never-filled state. Allocates nothing.
    ListaEnc();
    // Shares the source's header node and ring; allocates nothing.
    // A copy of a never-filled list is never filled and shares nothing.
    ListaEnc(ListaEnc const& other);
    // Lets go of the ring this list reached (releasing it when no other list
    // reaches it), then shares the source's. Self-assignment and assignment
    // between lists that already share change nothing. Returns *this.
    ListaEnc& operator=(ListaEnc const& other);
    // Lets go of the ring; the last list to do so releases the header node
    // and every element of the ring, each once. Linear.
    ~ListaEnc();

    // Appends an element with `key` and `info` after the last element; the
    // first call on a never-filled list also creates the header node.
    // Returns 0. If a node cannot be allocated, writes the allocation-failure
    // report to std::cerr and aborts the process (also under NDEBUG). If the
    // text cannot be copied, std::bad_alloc propagates and the list is left
    // as it was. Linear: walks the ring once to find the last element.
    int inserir(int key, std::string info);

    // True when the list holds no element (either empty state). Constant.
    bool isEmpty() const;
    // The number of elements; 0 in either empty state. Linear: walks the ring.
    int tamanho() const;
    // Detaches every element without releasing it, leaving the emptied state
    // (a never-filled list stays so). The detached elements keep their keys,
    // texts and links; the caller who holds them owns them. Constant.
    void limpar();

    // Writes every key, each followed by one blank, then an end of line, to
    // std::cout. Linear.
    void ExibirLista() const;
    // Writes every text, each followed by one blank, then an end of line, to
    // std::cout. Linear.
    void ExibirInfo() const;

    // True when some element's key equals `key`. Two-ended search: compares
    // the first element, the last, the second, the second-to-last and so on,
    // and stops at the first match. At most n comparisons in n/2 steps
    // (rounded up).
    bool Busca(int key) const;
    // As Busca, for an element whose text equals `info` exactly (same length,
    // same characters, case counts). The header node never matches.
    bool BuscaInfo(std::string info) const;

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
    node* pop();
    // Unlinks one element whose key equals `key` and returns it, or returns
    // null (writing nothing, changing nothing) when none has it. Of several,
    // the one nearest either end goes; of two equally near, the front one.
    // The returned element keeps its own `next` and `prev`. Never throws.
    // Linear.
    node* remover(int key);
    // As remover, for an element whose text equals `info` exactly.
    node* removerinfo(std::string info);
};

#endif  // LISTADUPLAENC_LISTADUPLAENC_H

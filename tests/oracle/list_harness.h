// Drives every operation of ListaEnc over a few handles that share rings and
// checks each step against a small reference model: which element each
// operation touches, what it hands back, what it writes and where it flushes
// the stream, and the ring invariants of every handle (judged by the model's
// own checker; the library's ringProblem must then find nothing wrong).
// Header-only and free of any test framework, so that the random test and the
// fuzz target share it.
//
// The source of choices is any type with `int pick(int lo, int hi)`, giving a
// value from lo to hi inclusive.
#ifndef LISTADUPLAENC_TESTS_LIST_HARNESS_H
#define LISTADUPLAENC_TESTS_LIST_HARNESS_H

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"
#include "ring_invariants.h"

// Each call of step draws a handle, an operation and its arguments, runs the operation on the real
// list and makes the same change in the model. lists_ and model_ run in parallel: handles on one
// ring hold the same shared_ptr, so a change made through one is expected through the others.
// Output is captured for the whole step; methods that expect some take it, and what remains counts
// as an error. checkAll then compares every handle with its model. It is skipped once a problem is
// recorded, and after that list and model may disagree, so further steps would prove nothing.
class ListHarness {
public:
    static constexpr std::size_t kHandles = 3;

    // An optional starts empty and step dereferences the handles without asking, so each is filled
    // here. The model pointers stay null, which stands for a list that has had no element yet.
    ListHarness() {
        for (auto& list : lists_) {
            list.emplace();
        }
    }

    ListHarness(ListHarness const&) = delete;
    ListHarness& operator=(ListHarness const&) = delete;
    ~ListHarness() = default;  // the handles release their rings

    // What the last step did, for a failure report.
    std::string const& lastStep() const { return described_; }

    // Runs one operation chosen by `source` and checks it. Returns what went
    // wrong, or an empty text.
    template <class Source>
    std::string step(Source& source) {
        // Both calls are needed: str empties the text and puts the write position back to 0, which
        // ok() reads, while clear drops error flags that would make tellp answer -1.
        problem_.str(std::string());
        problem_.clear();
        // The five choices are drawn before the switch, in a fixed order, whether or not the
        // operation uses them. One step's operation therefore does not shift the choices of the
        // next.
        auto const h = static_cast<std::size_t>(source.pick(0, static_cast<int>(kHandles) - 1));
        // Insertion and assignment hold two of the fourteen values each; 13 falls to the default
        // branch.
        int const op = source.pick(0, 13);
        // The small range makes duplicates and hits likely. GetNth uses the same number as a
        // position, where -2 and -1 lie before the list.
        int const key = source.pick(-2, 9);
        std::string const text = textFor(source.pick(0, static_cast<int>(kTexts.size()) - 1), key);
        auto const other = static_cast<std::size_t>(source.pick(0, static_cast<int>(kHandles) - 1));
        std::ostringstream what;
        CoutCapture out;
        switch (op) {
            case 0:
            case 1:
                what << "inserir(" << key << ", \"" << text << "\") on list " << h;
                doInserir(h, key, text);
                break;
            case 2:
                what << "pop() on list " << h;
                doPop(h, out);
                break;
            case 3:
                what << "remover(" << key << ") on list " << h;
                doRemove(
                    h, out, [key](Elem const& e) { return e.key == key; },
                    [&] { return lists_[h]->remover(key); });
                break;
            case 4:
                what << "removerinfo(\"" << text << "\") on list " << h;
                doRemove(
                    h, out, [&text](Elem const& e) { return e.info == text; },
                    [&] { return lists_[h]->removerinfo(text); });
                break;
            case 5:
                what << "Busca(" << key << ") / BuscaInfo(\"" << text << "\") on list " << h;
                doLookup(h, key, text);
                break;
            case 6:
                what << "GetNth(" << key << ") on list " << h;
                doGetNth(h, key, out);
                break;
            case 7:
                what << "limpar() on list " << h;
                doLimpar(h);
                break;
            case 8:
                what << "ExibirLista() / ExibirInfo() on list " << h;
                doPrint(h, out);
                break;
            case 9:
                what << "list " << h << " copy-constructed from list " << other;
                doCopyConstruct(h, other);
                break;
            case 10:
            case 11:
                what << "list " << h << " = list " << other;
                doAssign(h, other);
                break;
            case 12:
                what << "list " << h << " destroyed and made anew";
                // The model's reset drops one use count and deletes no node, as Ring holds plain
                // pointers; releasing nodes is left to the list's destructor. If other handles
                // share the ring, checkAll still examines it through them.
                lists_[h].reset();
                model_[h].reset();
                lists_[h].emplace();
                break;
            default:
                what << "tamanho() / isEmpty() on list " << h;
                doCount(h);
                break;
        }
        described_ = what.str();
        // expectOutput has already taken what was expected, so text left here comes from an
        // operation that should be silent, or from a silent path such as a GetNth that returns.
        std::string const stray = out.takeMarked();
        if (ok() && !stray.empty()) {
            problem_ << "unexpected output \"" << stray << "\"";
        }
        if (ok()) {
            checkAll();
        }
        return problem_.str();
    }

private:
    struct Elem {
        // The address tells apart elements with equal key and text. It must leave the model when
        // the node is deleted.
        node* id;
        int key;
        std::string info;
    };
    // A ring as the model knows it; the number of handles sharing it is the
    // shared_ptr's use count.
    struct Ring {
        // Taken from the list after the first insertion and kept while the ring is emptied and
        // refilled, since checkAll requires the same header node throughout.
        node* header;
        std::vector<Elem> elems;
    };

    // Short texts, so that case, trailing blanks, prefixes and the empty text
    // are all tried; "#" stands for the key's digits.
    static inline std::array<char const*, 8> const kTexts = {"",   " ",  "a", "A",
                                                             "a ", "ab", "#", "#"};

    // Two of the eight choices give the digits, so with key 7 both 6 and 7 yield "7".
    static std::string textFor(int choice, int key) {
        std::string text = kTexts[static_cast<std::size_t>(choice)];
        return text == "#" ? std::to_string(key) : text;
    }

    // Returns a position, or -1 if nothing matches. With keys 7 1 5 2 5 9 and key 5, position 2 is
    // two steps from the front and position 4 is one step from the back, so 4 is returned.
    template <class Matches>
    static int expectedRemoval(std::vector<Elem> const& elems, Matches matches) {
        // The match nearest either end goes; of two equally near, the front one.
        int best = -1;
        int bestDistance = 0;
        int const n = static_cast<int>(elems.size());
        for (int i = 0; i < n; ++i) {
            if (!matches(elems[static_cast<std::size_t>(i)])) {
                continue;
            }
            int const distance = i < n - 1 - i ? i : n - 1 - i;
            // The strict comparison keeps the earlier position on a tie: matches at 1 and 3 of
            // five elements are both one step from an end, and 1 stays.
            if (best < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }

    // Gives a never-filled list the same empty view as an emptied one; the static vector lets a
    // reference be returned for both. The reference follows later changes to the model, so doPop
    // and doRemove take a copy.
    std::vector<Elem> const& elemsOf(std::size_t h) const {
        static std::vector<Elem> const none;
        return model_[h] ? model_[h]->elems : none;
    }

    void doInserir(std::size_t h, int key, std::string const& text) {
        int const result = lists_[h]->inserir(key, text);
        if (result != 0) {
            problem_ << "inserir returned " << result;
            return;
        }
        ListaEnc const& list = *lists_[h];
        // The header node appears with the first insertion, so the model's ring can be created
        // only now. Later insertions reuse it, also after the list has been emptied.
        if (!model_[h]) {
            model_[h] = std::make_shared<Ring>(Ring{list.head, {}});
        }
        if (list.head == nullptr || list.head->next == nullptr) {
            problem_ << "no element after inserir";
            return;
        }
        // Insertion appends, and the first element's prev is the last, so this reaches the new
        // node without a walk. With one element it is that element itself.
        model_[h]->elems.push_back(Elem{list.head->next->prev, key, text});
    }

    void doPop(std::size_t h, CoutCapture& out) {
        // Copied because the check below needs the neighbours as they were before the removal.
        std::vector<Elem> const before = elemsOf(h);
        node* popped = nullptr;
        try {
            popped = lists_[h]->pop();
        } catch (ListUnderflowException const&) {
            expectOutput(out, std::string("A lista esta vazia\n") + CoutCapture::kFlush);
            if (!before.empty()) {
                problem_ << "ListUnderflowException on a list of " << before.size();
            }
            return;
        }
        if (before.empty()) {
            problem_ << "pop on an empty list returned instead of throwing";
            return;
        }
        // The node is deleted in this call, so the model's entry for it is erased straight after.
        expectHandedBack(popped, before, 0);
        model_[h]->elems.erase(model_[h]->elems.begin());
    }

    // Serves removal by key and by text: matches finds the expected position in the model, remove
    // makes the call on the list. The two must state the same condition. Null is the right answer
    // when nothing matches.
    template <class Matches, class Remove>
    void doRemove(std::size_t h, CoutCapture& out, Matches matches, Remove remove) {
        std::vector<Elem> const before = elemsOf(h);
        int const expected = expectedRemoval(before, matches);
        node* removed = remove();
        expectOutput(out, "");
        if (expected < 0) {
            if (removed != nullptr) {
                problem_ << "removed an element although none matches";
            }
            return;
        }
        expectHandedBack(removed, before, expected);
        model_[h]->elems.erase(model_[h]->elems.begin() + expected);
    }

    // The element handed back must be the model's element at `at`, with its
    // key, text and own links as they were, and it becomes ours.
    void expectHandedBack(node* e, std::vector<Elem> const& before, int at) {
        auto const n = before.size();
        auto const i = static_cast<std::size_t>(at);
        // The address is compared before anything is read through e, which on a mismatch may be
        // null or still linked in the ring; it is then neither read nor deleted.
        if (e != before[i].id) {
            problem_ << "handed back the wrong element (expected position " << at << ")";
            return;
        }
        // The links are compared with the old neighbours, counted round the end: in a ring of 3,
        // position 0 has next 1 and prev (0 + 3 - 1) % 3 = 2. Adding n first keeps the unsigned
        // value from wrapping below zero. A lone element must still point to itself.
        if (e->key != before[i].key || e->info != before[i].info) {
            problem_ << "the element handed back lost its key or text";
        } else if (e->next != before[(i + 1) % n].id || e->prev != before[(i + n - 1) % n].id) {
            problem_ << "the element handed back had its own links changed";
        }
        delete e;
    }

    void doLookup(std::size_t h, int key, std::string const& text) {
        bool keyFound = false;
        bool textFound = false;
        for (Elem const& e : elemsOf(h)) {
            keyFound = keyFound || e.key == key;
            textFound = textFound || e.info == text;
        }
        if (lists_[h]->Busca(key) != keyFound) {
            problem_ << "Busca answered " << !keyFound;
        } else if (lists_[h]->BuscaInfo(text) != textFound) {
            problem_ << "BuscaInfo answered " << !textFound;
        }
    }

    void doGetNth(std::size_t h, int pos, CoutCapture& out) {
        std::vector<Elem> const& elems = elemsOf(h);
        // With three elements position 2 is inside and 3 is not. Negative positions must raise the
        // same exception and message as those past the end.
        bool const inside = pos >= 0 && static_cast<std::size_t>(pos) < elems.size();
        try {
            node* e = lists_[h]->GetNth(pos);
            if (!inside) {
                problem_ << "GetNth returned for a position outside the list";
            } else if (e != elems[static_cast<std::size_t>(pos)].id) {
                problem_ << "GetNth returned the wrong element";
            }
        } catch (OutOfBoundsException const&) {
            expectOutput(
                out, std::string("indice maior do que o tamanho da lista\n") + CoutCapture::kFlush);
            if (inside) {
                problem_ << "OutOfBoundsException for a position inside the list";
            }
        }
    }

    // The detached elements keep their keys, texts and links among
    // themselves; they become ours.
    void doLimpar(std::size_t h) {
        lists_[h]->limpar();
        if (!model_[h]) {
            return;
        }
        std::vector<Elem>& elems = model_[h]->elems;
        auto const n = elems.size();
        // With n at 0 the body does not run, so there is no remainder by zero. The links are
        // compared while all the nodes are alive; deleting waits for the next loop.
        for (std::size_t i = 0; i < n; ++i) {
            node const* e = elems[i].id;
            if (e->key != elems[i].key || e->info != elems[i].info ||
                e->next != elems[(i + 1) % n].id || e->prev != elems[(i + n - 1) % n].id) {
                problem_ << "a detached element changed";
            }
        }
        for (Elem const& e : elems) {
            delete e.id;
        }
        // The Ring and its header stay in the model, since a cleared list must keep its header
        // node. Handles sharing the ring now expect no elements either.
        elems.clear();
    }

    // The target lets go of its ring without releasing it: when no other
    // handle shares it, its header node and elements are left as they were,
    // reached by no list, and become ours.
    void doAssign(std::size_t h, std::size_t source) {
        // Holding former keeps the record alive once model_[h] is overwritten. It is null when
        // both handles already share a ring, self-assignment included, because then no ring loses
        // a handle.
        std::shared_ptr<Ring> const former = model_[h] == model_[source] ? nullptr : model_[h];
        *lists_[h] = *lists_[source];
        model_[h] = model_[source];
        // former itself counts as one, so a count above 1 means another handle still uses the
        // ring. If two handles share a ring and one is assigned away, the count is 2 and the nodes
        // must stay.
        if (!former || former.use_count() > 1) {
            return;
        }
        std::vector<Elem> const& elems = former->elems;
        auto const n = elems.size();
        if (former->header->next != (n == 0 ? nullptr : elems[0].id)) {
            problem_ << "the former ring's header node changed";
        }
        for (std::size_t i = 0; i < n; ++i) {
            node const* e = elems[i].id;
            if (e->key != elems[i].key || e->info != elems[i].info ||
                e->next != elems[(i + 1) % n].id || e->prev != elems[(i + n - 1) % n].id) {
                problem_ << "an element of the former ring changed";
            }
        }
        for (Elem const& e : elems) {
            delete e.id;
        }
        delete former->header;
    }

    void doPrint(std::size_t h, CoutCapture& out) {
        std::string keys;
        std::string infos;
        for (Elem const& e : elemsOf(h)) {
            // A space follows every item, the last one too, and an empty list prints just the line
            // end. An element with an empty text adds a lone space.
            keys += std::to_string(e.key) + " ";
            infos += e.info + " ";
        }
        lists_[h]->ExibirLista();
        // This empties the capture, so the output of ExibirInfo is judged by itself.
        expectOutput(out, keys + "\n" + CoutCapture::kFlush);
        lists_[h]->ExibirInfo();
        expectOutput(out, infos + "\n" + CoutCapture::kFlush);
    }

    void doCopyConstruct(std::size_t h, std::size_t source) {
        // Without the temporary the source would be gone after reset. It also keeps the ring in
        // use while the handle is empty, so the ring and its model stay as they are.
        if (h == source) {
            ListaEnc temporary(*lists_[source]);
            lists_[h].reset();
            lists_[h].emplace(temporary);
            return;
        }
        lists_[h].reset();
        lists_[h].emplace(*lists_[source]);
        // Gives up the count on the old ring and adds one to the source's. A null source is copied
        // as null, so a copy of a never-filled list must be never filled too.
        model_[h] = model_[source];
    }

    void doCount(std::size_t h) {
        auto const n = static_cast<int>(elemsOf(h).size());
        if (lists_[h]->tamanho() != n) {
            problem_ << "tamanho() is " << lists_[h]->tamanho() << ", expected " << n;
        } else if (lists_[h]->isEmpty() != (n == 0)) {
            problem_ << "isEmpty() disagrees with " << n << " elements";
        }
    }

    void expectOutput(CoutCapture& out, std::string const& expected) {
        std::string const written = out.takeMarked();
        if (written != expected && ok()) {
            problem_ << "wrote \"" << written << "\", expected \"" << expected << "\"";
        }
    }

    void checkAll() {
        for (std::size_t h = 0; h < kHandles && ok(); ++h) {
            ListaEnc const& list = *lists_[h];
            // This comes first because the later tests follow the links without guarding against a
            // broken ring.
            std::string const ring = RingProblem(list);
            if (!ring.empty()) {
                problem_ << "list " << h << ": " << ring;
                return;
            }
            std::string const inspected = listaduplaenc::ringProblem(list);
            if (!inspected.empty()) {
                problem_ << "list " << h << ": sound, yet ringProblem says \"" << inspected << "\"";
                return;
            }
            // Null in the model means the list must have no header node, unlike an emptied list,
            // whose header stays with a null next.
            if (!model_[h]) {
                if (list.head != nullptr) {
                    problem_ << "list " << h << " should be never filled";
                }
                continue;
            }
            if (list.head != model_[h]->header) {
                problem_ << "list " << h << " reaches another header node";
                return;
            }
            std::vector<Elem> const& elems = model_[h]->elems;
            node* current = list.head->next;
            for (std::size_t i = 0; i < elems.size(); ++i) {
                // The address is compared first, so a null current ends the test before it is read
                // through.
                if (current != elems[i].id || current->key != elems[i].key ||
                    current->info != elems[i].info) {
                    problem_ << "list " << h << " differs from the model at position " << i;
                    return;
                }
                current = current->next;
            }
            // The loop stops after the model's elements and would not notice extra ones in the
            // list; the count does.
            if (static_cast<std::size_t>(list.tamanho()) != elems.size()) {
                problem_ << "list " << h << " holds " << list.tamanho() << " elements, expected "
                         << elems.size();
            }
        }
    }

    // The write position is 0 until something is written to problem_. tellp is not a const member,
    // so this cannot be const either.
    bool ok() { return problem_.tellp() == 0; }

    std::array<std::optional<ListaEnc>, kHandles> lists_;
    // Entry h belongs to lists_[h] and must be updated whenever that handle changes ring, because
    // doAssign decides by the use count whether to delete nodes.
    std::array<std::shared_ptr<Ring>, kHandles> model_;
    std::ostringstream problem_;
    std::string described_;
};

#endif  // LISTADUPLAENC_TESTS_LIST_HARNESS_H

// A program as one built against the listaduplaenc 1.0.0 headers would be:
// tools/abi.sh compiles it against abi/include-1.0.0 and against the current
// headers, runs both against the current shared library, and compares what
// they print with abi/old-binary.expected (what 1.0.0 printed).
//
// Most of what it prints comes from code of the headers that is compiled into
// the program: the iterators, ringProblemOf and writeDotOf, the field
// offsets of node. The library is reached through the operations, the
// exceptions and ringProblem/writeDot. A disagreement between what the
// program's inline code expects and what the library now does shows here.
#include <listaduplaenc.h>
#include <listaduplaenc_inspect.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using listaduplaenc::ListaEnc;
using listaduplaenc::node;

void show(char const* what, std::string const& text) {
    std::cout << what << ": " << (text.empty() ? "(nothing)" : text) << '\n';
}

std::string name(node const& e) {
    return std::to_string(e.key) + "/" + e.info;
}

// Both directions through the iterators, and the links read directly.
void walk(ListaEnc const& list) {
    std::cout << "forward:";
    for (node const& e : list) {
        std::cout << ' ' << name(e);
    }
    std::cout << "\nbackward:";
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        std::cout << ' ' << name(*it);
    }
    std::cout << "\nsize " << list.tamanho() << ", distance "
              << std::distance(list.begin(), list.end()) << ", empty " << list.isEmpty() << '\n';
    if (!list.isEmpty()) {
        node const& last = *std::prev(list.end());
        std::cout << "last " << name(last) << ", its next " << name(*last.next) << ", first's prev "
                  << name(*list.begin()->prev) << '\n';
    }
    show("ringProblem", listaduplaenc::ringProblem(list));
    if (list.head != nullptr) {
        show("ringProblemOf",
             listaduplaenc::ringProblemOf(list.head->next, &node::next, &node::prev, name));
    }
}

// A ring of the program's own, through the inspection templates.
struct Own {
    int value;
    Own* after;
    Own* before;
};

void ownRing() {
    std::vector<Own> ring(4);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        ring[i].value = static_cast<int>(10 * (i + 1));
        ring[i].after = &ring[(i + 1) % ring.size()];
        ring[i].before = &ring[(i + ring.size() - 1) % ring.size()];
    }
    auto label = [](Own const& o) { return "value " + std::to_string(o.value); };
    show("own ring", listaduplaenc::ringProblemOf(&ring[0], &Own::after, &Own::before, label));
    ring[2].before = &ring[0];
    show("own ring, one prev wrong",
         listaduplaenc::ringProblemOf(&ring[0], &Own::after, &Own::before, label));
    ring[1].after = nullptr;
    show("own ring, a next null",
         listaduplaenc::ringProblemOf(&ring[0], &Own::after, &Own::before, label));
    std::ostringstream dot;
    listaduplaenc::writeDotOf(dot, &ring[0], &Own::after, &Own::before, label);
    std::cout << dot.str();
}

// The layout the program's inline code was compiled with: what it reads of
// node and ListaEnc, and the iterators it keeps (a program hands them to a
// library of its own built against other headers).
void layout() {
    node n;
    auto offset = [&n](void const* member) {
        return static_cast<char const*>(member) - reinterpret_cast<char const*>(&n);
    };
    std::cout << "node: size " << sizeof(node) << ", key at " << offset(&n.key) << ", info at "
              << offset(&n.info) << ", next at " << offset(&n.next) << ", prev at "
              << offset(&n.prev) << "; ListaEnc: size " << sizeof(ListaEnc) << "; iterator "
              << sizeof(ListaEnc::iterator) << ", const_iterator "
              << sizeof(ListaEnc::const_iterator) << ", reverse_iterator "
              << sizeof(ListaEnc::reverse_iterator) << '\n';
}

}  // namespace

int main() {
    layout();
    ListaEnc list;
    walk(list);
    for (int key : {7, 3, 9, 3, 5}) {
        list.inserir(key, "t" + std::to_string(key));
    }
    list.ExibirLista();
    list.ExibirInfo();
    walk(list);
    std::cout << "Busca(9) " << list.Busca(9) << ", Busca(4) " << list.Busca(4)
              << ", BuscaInfo(t5) " << list.BuscaInfo("t5") << ", GetNth(2) "
              << name(*list.GetNth(2)) << '\n';
    auto found = std::find_if(list.begin(), list.end(), [](node const& e) { return e.key == 9; });
    std::cout << "find_if 9 at " << std::distance(list.begin(), found) << ", count of 3 "
              << std::count_if(list.cbegin(), list.cend(), [](node const& e) { return e.key == 3; })
              << '\n';

    ListaEnc shared(list);
    node* removed = shared.remover(3);
    std::cout << "remover(3) through a copy: " << name(*removed) << '\n';
    delete removed;
    removed = list.removerinfo("t5");
    std::cout << "removerinfo(t5): " << name(*removed) << '\n';
    delete removed;
    removed = list.pop();
    std::cout << "pop: " << name(*removed) << '\n';
    delete removed;
    walk(shared);

    try {
        list.GetNth(list.tamanho());
    } catch (listaduplaenc::OutOfBoundsException const&) {
        std::cout << "caught OutOfBoundsException\n";
    }

    // A link set by hand: the library's ringProblem and the program's own
    // walk name the same fault.
    node* second = list.GetNth(1);
    node* saved = second->prev;
    second->prev = second;
    show("ringProblem, prev set by hand", listaduplaenc::ringProblem(list));
    show("ringProblemOf, prev set by hand",
         listaduplaenc::ringProblemOf(list.head->next, &node::next, &node::prev, name));
    second->prev = saved;

    std::ostringstream dot;
    listaduplaenc::writeDot(dot, list);
    std::cout << dot.str();

    std::vector<node*> detached;
    for (node& e : list) {
        detached.push_back(&e);
    }
    list.limpar();
    walk(list);
    for (node* e : detached) {
        delete e;
    }
    ListaEnc empty;
    try {
        delete empty.pop();
    } catch (listaduplaenc::ListUnderflowException const&) {
        std::cout << "caught ListUnderflowException\n";
    }
    ownRing();
    return 0;
}

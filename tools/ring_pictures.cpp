// Writes the demonstration's list as Graphviz DOT at three moments of its
// script: after the six appends, after removing 30 and 10, and at the end;
// then the README's example of a broken ring.
// Usage: ring_pictures DIR (writes DIR/1-appended.dot, DIR/2-removed.dot,
// DIR/3-end.dot and DIR/4-broken.dot).
#include <fstream>
#include <iostream>
#include <string>

#include "listaduplaenc.h"
#include "listaduplaenc_inspect.h"

namespace {

bool Draw(ListaEnc const& list, std::string const& path) {
    std::ofstream out(path);
    listaduplaenc::writeDot(out, list);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ring_pictures DIR\n";
        return 2;
    }
    std::string const dir = argv[1];
    ListaEnc list;
    for (int key : {10, 30, 20, 13, 53, 20}) {
        list.inserir(key, " ");
    }
    bool ok = Draw(list, dir + "/1-appended.dot");
    delete list.remover(30);
    delete list.remover(10);
    ok = Draw(list, dir + "/2-removed.dot") && ok;
    delete list.pop();
    ok = Draw(list, dir + "/3-end.dot") && ok;

    // The README's example: element 2's prev set to element 0. The link is
    // put right again before the list goes.
    ListaEnc broken;
    for (int key : {1, 2, 3, 4}) {
        broken.inserir(key, "t");
    }
    node* second = broken.head->next->next;
    node* third = second->next;
    third->prev = broken.head->next;
    ok = Draw(broken, dir + "/4-broken.dot") && ok;
    third->prev = second;
    return ok ? 0 : 1;
}

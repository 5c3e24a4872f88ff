// Writes the demonstration's list as Graphviz DOT at three moments of its
// script: after the six appends, after removing 30 and 10, and at the end.
// Usage: ring_pictures DIR (writes DIR/1-appended.dot, DIR/2-removed.dot and
// DIR/3-end.dot).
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
    return ok ? 0 : 1;
}

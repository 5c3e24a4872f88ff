// Uses the installed list and checks what it does; exits 0 when all is well.
// The exception types are thrown inside the library and caught here by their
// own types, which a shared library must allow.
#include <listaduplaenc.h>
#include <listaduplaenc_inspect.h>
#include <listaduplaenc_version.h>

#include <iostream>
#include <sstream>

int main() {
    ListaEnc list;
    for (int key : {3, 1, 4, 1, 5}) {
        list.inserir(key, "k" + std::to_string(key));
    }
    ListaEnc shared(list);
    node* removed = shared.remover(1);
    bool ok = removed != nullptr && removed->info == "k1" && list.tamanho() == 4 && list.Busca(1) &&
              !list.BuscaInfo("k9") && list.GetNth(3)->key == 5;
    delete removed;

    bool outOfBounds = false;
    try {
        list.GetNth(4);
    } catch (OutOfBoundsException const&) {
        outOfBounds = true;
    }
    ListaEnc empty;
    bool underflow = false;
    try {
        delete empty.pop();
    } catch (ListUnderflowException const&) {
        underflow = true;
    }
    std::ostringstream dot;
    listaduplaenc::writeDot(dot, list);
    ok = ok && outOfBounds && underflow && listaduplaenc::ringProblem(list).empty() &&
         dot.str().rfind("digraph", 0) == 0;

    list.ExibirLista();
    std::cout << (ok ? "consumer: ok" : "consumer: FAILED") << ", listaduplaenc "
              << LISTADUPLAENC_VERSION_MAJOR << '.' << LISTADUPLAENC_VERSION_MINOR << '.'
              << LISTADUPLAENC_VERSION_PATCH << std::endl;
    return ok ? 0 : 1;
}

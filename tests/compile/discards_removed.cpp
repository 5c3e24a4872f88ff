// The demonstration's way of calling the removals: the result dropped. No
// warning unless LISTADUPLAENC_WARN_DISCARDED asks for one.
#include "listaduplaenc.h"

int main() {
    ListaEnc lista;
    lista.inserir(30, "trinta");
    lista.inserir(40, "quarenta");
    lista.inserir(50, "cinquenta");
    lista.remover(30);
    lista.removerinfo("quarenta");
    lista.pop();
    return lista.tamanho();
}

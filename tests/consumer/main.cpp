// Uses the installed list and checks what it does; exits 0 when all is well.
#include <listaduplaenc.h>

#include <iostream>

int main() {
    ListaEnc list;
    for (int key : {3, 1, 4, 1, 5}) {
        list.inserir(key, "k" + std::to_string(key));
    }
    ListaEnc shared(list);
    node* removed = shared.remover(1);
    bool const ok = removed != nullptr && removed->info == "k1" && list.tamanho() == 4 &&
                    list.Busca(1) && !list.BuscaInfo("k9") && list.GetNth(3)->key == 5;
    delete removed;
    list.ExibirLista();
    std::cout << (ok ? "consumer: ok" : "consumer: FAILED") << std::endl;
    return ok ? 0 : 1;
}

// Um anel de três, e um remover que libera o nó antes de religar os vizinhos.
#include <iostream>

struct No {
    int valor;
    No* prox;
    No* ant;
};

void remover(No* alvo) {
    delete alvo;                   // cedo demais: os links de alvo ainda vão ser lidos
    alvo->ant->prox = alvo->prox;  // lê um nó já liberado
    alvo->prox->ant = alvo->ant;
}

int main() {
    No* a = new No{10, nullptr, nullptr};
    No* b = new No{20, nullptr, nullptr};
    No* c = new No{30, nullptr, nullptr};
    a->prox = b;
    b->prox = c;
    c->prox = a;
    a->ant = c;
    b->ant = a;
    c->ant = b;
    remover(b);
    std::cout << a->prox->valor << '\n';  // 30, ou qualquer coisa: o comportamento é indefinido
    delete c;
    delete a;
}

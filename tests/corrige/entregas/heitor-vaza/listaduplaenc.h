// Lista circular duplamente encadeada com nó cabeça (trabalho da Ana).
#ifndef LISTADUPLAENC_H
#define LISTADUPLAENC_H

#include <string>

class node {
public:
    int key;
    std::string info;
    node* next;
    node* prev;

    // The empty body leaves key, next and prev uninitialised, so whoever creates a node must
    // assign them before reading them.
    node() {}
    ~node() {}
    void display();
    void displayinfo();
};

class OutOfBoundsException {
public:
    OutOfBoundsException();
};

class ListUnderflowException {
public:
    ListUnderflowException();
};

// No member function here is const: through a ListaEnc const& one can copy the list or read head,
// but not call tamanho or Busca.
class ListaEnc {
public:
    node* head;

    ListaEnc();
    ListaEnc(ListaEnc const& outra);
    ListaEnc& operator=(ListaEnc const& outra);
    ~ListaEnc();

    int inserir(int chave, std::string texto);
    bool isEmpty();
    int tamanho();
    void limpar();
    void ExibirLista();
    void ExibirInfo();
    bool Busca(int chave);
    bool BuscaInfo(std::string texto);
    node* GetNth(int posicao);
    node* pop();
    node* remover(int chave);
    node* removerinfo(std::string texto);

private:
    void soltar();
};

#endif

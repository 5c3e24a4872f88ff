/*
 * Implements a circular doubly linked list reached through a header node, whose next is the first
 * element or null when there is none. The first inserir creates the header, so the operations meet
 * both a null head and a header without elements. Copies hold the same header: a change made
 * through one shows in the others, and soltar deletes the ring only when the last user goes. A
 * removal searches first, leaves the first element to pop and unlinks any other in place; the
 * returned node is out of the ring, so the caller must delete it.
 */
#include "listaduplaenc.h"

#include <cassert>
#include <iostream>
#include <new>

using namespace std;

void node::display() { cout << key << " "; }
void node::displayinfo() { cout << info << " "; }

OutOfBoundsException::OutOfBoundsException() {
    cout << "indice maior do que o tamanho da lista" << endl;
}

ListUnderflowException::ListUnderflowException() { cout << "A lista esta vazia" << endl; }

// As cópias dividem o anel: a chave do nó cabeça conta quantas listas o usam.
ListaEnc::ListaEnc() : head(nullptr) {}

ListaEnc::ListaEnc(ListaEnc const& outra) : head(outra.head) {
    if (head != nullptr) head->key++;
}

ListaEnc& ListaEnc::operator=(ListaEnc const& outra) {
    if (this != &outra && head != outra.head) {
        if (head != nullptr) head->key--;
        head = outra.head;
        // A source that was never filled has no header to count, so this list ends with a null
        // head and shares nothing.
        if (head != nullptr) head->key++;
    }
    return *this;
}

void ListaEnc::soltar() {
    if (head == nullptr) return;
    if (--head->key > 0) return;  // outra lista ainda usa o anel
    if (head->next != nullptr) {
        node* primeiro = head->next;
        node* atual = primeiro;
        do {
            // Read before the delete, since the node's links are gone afterwards. The walk ends
            // when the saved successor is the first element's address again.
            node* seguinte = atual->next;
            delete atual;
            atual = seguinte;
        } while (atual != primeiro);
    }
    delete head;
}

ListaEnc::~ListaEnc() { soltar(); }

int ListaEnc::inserir(int chave, string texto) {
    node* novo;
    try {
        novo = new node();
    } catch (bad_alloc&) {
        cerr << "\n[listaenc::inserir(int)]: Erro durante alocacao da area de armazenamento!\n";
        assert(false);
    }
    novo->key = chave;
    novo->info = texto;
    // Linked to itself, the new node is already a complete ring of one, so the two early returns
    // below only need to set head->next.
    novo->next = novo;
    novo->prev = novo;
    if (head == nullptr) {
        try {
            head = new node();
        } catch (bad_alloc&) {
            cerr << "\n[listaenc::inserir(int)]: Erro durante alocacao da area de armazenamento!\n";
            assert(false);
        }
        // Copies made while head was null share nothing, so this list is the header's only user.
        head->key = 1;
        head->next = novo;
        return 0;
    }
    if (head->next == nullptr) {
        head->next = novo;
        return 0;
    }
    node* primeiro = head->next;
    node* ultimo = primeiro;
    while (ultimo->next != primeiro) ultimo = ultimo->next;
    // Appending 3 to 1, 2 puts it between 2 and 1. With a single element, primeiro and ultimo are
    // the same node and both its links end at the new one.
    novo->prev = ultimo;
    novo->next = primeiro;
    ultimo->next = novo;
    primeiro->prev = novo;
    return 0;
}

bool ListaEnc::isEmpty() { return head == nullptr || head->next == nulptr; }

int ListaEnc::tamanho() {
    if (isEmpty()) return 0;
    int n = 0;
    node* atual = head->next;
    do {
        atual = atual->next;
        n++;
    } while (atual != head->next);
    return n;
}

void ListaEnc::limpar() {
    // Cuts only the header's link, so every sharer becomes empty; the elements stay allocated and
    // linked to one another.
    if (head != nullptr) head->next = nullptr;
}

void ListaEnc::ExibirLista() {
    if (!isEmpty()) {
        node* atual = head->next;
        do {
            atual->display();
            atual = atual->next;
        } while (atual != head->next);
    }
    cout << endl;
}

void ListaEnc::ExibirInfo() {
    if (!isEmpty()) {
        node* atual = head->next;
        do {
            atual->displayinfo();
            atual = atual->next;
        } while (atual != head->next);
    }
    cout << endl;
}

bool ListaEnc::Busca(int chave) {
    if (isEmpty()) return false;
    node* frente = head->next;
    node* tras = frente->prev;
    // Searches from both ends at once. With an odd count the two pointers meet on the middle
    // element; with an even count they become neighbours, as on 2 and 3 of 1, 2, 3, 4, and the
    // second test stops before they cross.
    while (true) {
        if (frente->key == chave) return true;
        if (frente == tras) return false;
        if (tras->key == chave) return true;
        if (tras == frente->next) return false;
        frente = frente->next;
        tras = tras->prev;
    }
}

bool ListaEnc::BuscaInfo(string texto) {
    if (isEmpty()) return false;
    node* frente = head->next;
    node* tras = frente->prev;
    while (true) {
        if (frente->info == texto) return true;
        if (frente == tras) return false;
        if (tras->info == texto) return true;
        if (tras == frente->next) return false;
        frente = frente->next;
        tras = tras->prev;
    }
}

node* ListaEnc::GetNth(int posicao) {
    int contador = 0;
    node* escolhido = nullptr;
    if (!isEmpty()) {
        node* atual = head->next;
        do {
            if (contador == posicao) escolhido = atual;
            contador++;
            atual = atual->next;
        } while (atual != head->next);
    }
    // The walk covers the whole ring, so contador is now the size: 0 for an empty list, where even
    // position 0 throws.
    if (posicao >= contador) throw OutOfBoundsException();
    return escolhido;
}

node* ListaEnc::pop() {
    if (isEmpty()) throw ListUnderflowException();
    node* primeiro = head->next;
    if (tamanho() == 1) {
        head->next = nullptr;
        return primeiro;
    }
    node* ultimo = primeiro;
    while (ultimo->next != primeiro) ultimo = ultimo->next;
    // The header moves on first, and then the new first and the last element are joined around the
    // removed one. From 1, 2 this leaves 2 linked to itself.
    head->next = primeiro->next;
    head->next->prev = ultimo;
    ultimo->next = head->next;
    return primeiro;
}

node* ListaEnc::remover(int chave) {
    if (!Busca(chave)) return nullptr;
    if (tamanho() == 1 && head->next->key == chave) {
        node* unico = head->next;
        head->next = nullptr;
        return unico;
    }
    if (head->next->key == chave) return pop();
    node* frente = head->next;
    node* tras = frente->prev;
    node* achado;
    // Has no exit for a missing key, so it relies on the Busca above. Among equal keys the one
    // nearer an end wins: removing 4 from 1, 4, 2, 3, 4 takes the last.
    while (true) {
        if (frente->key == chave) { achado = frente; break; }
        if (tras->key == chave) { achado = tras; break; }
        frente = frente->next;
        tras = tras->prev;
    }
    achado->prev->next = achado->next;
    achado->next->prev = achado->prev;
    return achado;
}

node* ListaEnc::removerinfo(string texto) {
    if (!BuscaInfo(texto)) return nullptr;
    if (tamanho() == 1 && head->next->info == texto) {
        node* unico = head->next;
        head->next = nullptr;
        return unico;
    }
    if (head->next->info == texto) return pop();
    node* frente = head->next;
    node* tras = frente->prev;
    node* achado;
    while (true) {
        if (frente->info == texto) { achado = frente; break; }
        if (tras->info == texto) { achado = tras; break; }
        frente = frente->next;
        tras = tras->prev;
    }
    // The first element was left to pop above, so head->next never needs to change here.
    achado->prev->next = achado->next;
    achado->next->prev = achado->prev;
    return achado;
}

#pragma once
// The payer boxes the receipt and booklet windows share: the name list of the salon's active
// clients (a name typed freely is kept as typed) and the client found by a name.

#include <QList>
#include <QString>
#include <optional>

#include "Gerador.h"
#include "Registros.h"

class QComboBox;
class QLabel;

namespace funcaoCNPJCPF {
class CaixaCNPJCPF;
}

namespace gerador {

// A client of the salon as the registers give it: name, taxpayer number and address.
using ClienteSalao = cadastros::ClienteComoPagador;

class ClientesDoSalao {
public:
    // Reads the names of the salon's active clients, in order; a failure leaves the list
    // empty (the payer is then typed freely).
    void carregar();
    void preencher(QComboBox* caixa) const;
    // The client of a name, compared without regard to case.
    std::optional<ClienteSalao> procurar(const QString& nome) const;
    // Copies a client's document and address into the payer.
    static void copiar(const ClienteSalao& c, Pagador& p);

private:
    QList<ClienteSalao> m_clientes;
};

// Shows a payer's stored document in its box: formatted and labelled "CPF" or "CNPJ" when it
// is a valid number, as stored otherwise (the label then shows ".").
void mostrarDocumento(funcaoCNPJCPF::CaixaCNPJCPF* caixa, QLabel* tipo, const QString& docFin);

// The upper-case, editable drop-down of the payer's name.
void prepararCaixaDeNome(QComboBox* caixa, int tamanhoMaximo);

}  // namespace gerador

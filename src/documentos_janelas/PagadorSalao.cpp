/*
 * Helpers for the payer boxes. ClientesDoSalao holds the active clients in memory after carregar,
 * fills a name drop-down with them and finds one by name, so that copiar can fill a Pagador's
 * document and address. mostrarDocumento and prepararCaixaDeNome set up the document box and the
 * name box.
 */
#include "PagadorSalao.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "DbError.h"
#include "funcaoCNPJCPF.h"
#include "funcaoSoNumeros.h"

namespace gerador {

void mostrarDocumento(funcaoCNPJCPF::CaixaCNPJCPF* caixa, QLabel* tipo, const QString& docFin) {
    // The stored value goes in first. Only an accepted, non-empty number then replaces the box
    // text with its formatted form and sets the label; otherwise the label is cleared.
    caixa->mostrarValor(docFin);
    const auto v = funcaoCNPJCPF::verificar(docFin);
    const bool formatado = !docFin.isEmpty() && v.aceito();
    if (formatado) caixa->caixa()->setText(v.texto);
    tipo->setText(formatado ? v.rotulo : QString());
}

void ClientesDoSalao::carregar() {
    m_clientes.clear();
    try {
        m_clientes = cadastros::clientesAtivosComoPagadores();
    } catch (const plataforma::DbError&) {
        // The list is a convenience: without it the payer is typed freely.
        m_clientes.clear();
    }
}

void ClientesDoSalao::preencher(QComboBox* caixa) const {
    const QString texto = caixa->currentText();
    caixa->clear();
    for (const ClienteSalao& c : m_clientes) caixa->addItem(c.nome);
    // Clearing the items also clears the typed text, so the text is put back with no item
    // selected, and the typed name stays instead of the first client.
    caixa->setCurrentIndex(-1);
    caixa->setEditText(texto);
}

std::optional<ClienteSalao> ClientesDoSalao::procurar(const QString& nome) const {
    const QString n = nome.trimmed();
    if (n.isEmpty()) return std::nullopt;
    for (const ClienteSalao& c : m_clientes)
        if (c.nome.compare(n, Qt::CaseInsensitive) == 0) return c;
    return std::nullopt;
}

void ClientesDoSalao::copiar(const ClienteSalao& c, Pagador& p) {
    // The document and CEP are kept as digits only; the name is not copied.
    p.docFin = funcaoSoNumeros(c.docFin);
    p.logradouro = c.logradouro;
    p.numero = c.numero;
    p.complemento = c.complemento;
    p.bairro = c.bairro;
    p.cep = funcaoSoNumeros(c.cep);
    p.cidade = c.cidade;
    p.estado = c.estado;
}

void prepararCaixaDeNome(QComboBox* caixa, int tamanhoMaximo) {
    caixa->setEditable(true);
    // NoInsert keeps typed names from being added to the list as items.
    caixa->setInsertPolicy(QComboBox::NoInsert);
    caixa->setMaxVisibleItems(15);
    if (caixa->lineEdit()) caixa->lineEdit()->setMaxLength(tamanhoMaximo);
    // A name is kept as typed: no completion fills in the rest of a client's name.
    caixa->setCompleter(nullptr);
}

}  // namespace gerador

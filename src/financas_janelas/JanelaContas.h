#pragma once
// What a list of accounts (receivables, payables) shows and does that is its own: the
// table's columns, captions, texts, permission actions and the windows it opens. The list
// window is written once; each side is a description.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "DescricaoContas.h"

class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QWidget;
#include "FiltroReceber.h"
#include "ImpressaoFinanceira.h"

class QWidget;

struct JanelaContas {
    const financas::DescricaoContas* dados = nullptr;
    QString titulo;                 // the list's caption
    // Caption of each status box and the status caption it chooses, in the order of
    // financas::Situacao.
    QStringList rotulosSituacao;    // "Todas", "A Receber", ...
    QStringList legendasSituacao;   // "Exibindo todas as contas existentes", ...
    QString nomesSituacao[6];       // object names: checaTodas, checaReceber, ...
    QString grupoParte;             // "Pesquisar por Cliente..."
    QString palavraParte;           // "cliente"
    QString rotuloQuitar;           // "Receber"
    QString rotuloLegendaQuitadas;  // "  Recebidas"
    QString chaveSelectInicial;     // formReceber_SELECT_INICIAL
    QString acaoAdicionarEditar, acaoExcluir, acaoQuitar;
    QString perguntaApagar;
    QString colunaParteNome;        // the computed name column: "NOME_CLIENTE"
    QString rotuloParteNome;        // "Nome do Cliente"
    bool temDocumentos = true;      // the documents menu (duplicates, booklets, notes)
    // The printed list of the rows shown ("Lista Simplificada..."); none: disabled.
    std::optional<financas::ListaFinanceira> listaImpressa;
    // The party picker: code and name, or nothing.
    std::function<std::optional<std::pair<int, QString>>(QWidget* pai)> escolherParte;

    // Object names of the list's party box and button, and of its settle button.
    QString nomeCaixaParte, nomeBotaoParte, nomeBotaoQuitar;
    bool enterNaParteProcura = false;  // Enter in the party box opens the party search

    // The entry window.
    QString tituloEdicao;
    QString rotuloParteEdicao;                       // "Cliente", "Cod. Fornec."
    QString nomeCodigoParteEdicao, nomeNomeParteEdicao;
    QString rotuloDtQuitacao, rotuloHrQuitacao, nomeDtQuitacao, nomeHrQuitacao;
    QString rotuloCusto, rotuloTotal, rotuloQuitado, nomeQuitado;
    QString dicaQuitado;     // the settled amount's tooltip
    QString avisoQuitado;    // said when the settled amount is clicked; empty: nothing
    QString informeParte;    // "Informe o cliente."

    // The instalment plan window.
    QString tituloParcelas;
    QString rotuloParteParcelas;                     // "Cod. Cliente", "Código"
    QString nomeCodigoParteParcelas, nomeNomeParteParcelas, nomeBotaoParteParcelas;

    // The window that settles one account.
    QString tituloQuitar;
    QString rotuloValorQuitar, rotuloJurosQuitar, nomeValorQuitar, nomeJurosQuitar;
    bool propoeJuros = true;        // late interest proposed from the settings' rate
    QString avisoAcimaAoSair;       // leaving the amount with more than is open
    QString perguntaQuitar;         // %1 amount, %2 interest, %3 party's name
    QString tituloPerguntaQuitar;   // empty: the program's name
    QString erroQuitar;             // the database failure's text

    // The window that settles over a party's open accounts.
    QString tituloPorParte;
    QString grupoPorParte;
    QString rotuloValorPorParte, rotuloJurosPorParte, nomeValorPorParte, nomeJurosPorParte;
    QString botaoPorParte;          // "Receber (R$ %1)"
    QString perguntaPorParte;       // %1 amount, %2 interest, %3 party's name
    QString semDebito;              // %1 party's name
    QString obsPorParte;            // the description proposed, before the party's name
    QString fecharSemQuitar;        // closing before settling anything
    QString erroLerParte;
};

// The receivables' description.
const JanelaContas& janelaReceber();
// The payables' description.
const JanelaContas& janelaPagar();
// Replaces the supplier picker of the payables windows (tests); empty: the register's
// search window.
void definirEscolhaDeFornecedor(std::function<std::optional<std::pair<int, QString>>(QWidget*)> f);
std::optional<std::pair<int, QString>> escolherFornecedor(QWidget* pai);
// Replaces the client picker of the receivables windows (tests); empty: the register's
// search window.
void definirEscolhaDeCliente(std::function<std::optional<std::pair<int, QString>>(QWidget*)> f);
std::optional<std::pair<int, QString>> escolherCliente(QWidget* pai);

// Pieces the account windows are built of: a named one-line box (max: its size, 0 for none)
// and a row of a code box, its name box (stretching) and the picker's button.
QLineEdit* caixaDeTexto(const char* nome, int max = 0);
QHBoxLayout* linhaComBotao(QWidget* codigo, QWidget* nome, QToolButton* botao);
// A code box (digits, narrow) and the read-only name box beside it, which the code or the
// picker fills and the focus skips.
void prepararCodigoENome(QLineEdit* codigo, QLineEdit* nome);

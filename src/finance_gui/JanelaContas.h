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
    const financeiro::DescricaoContas* dados = nullptr;
    QString titulo;                 // the list's caption
    // Caption of each status box and the status caption it chooses, in the order of
    // financeiro::Situacao.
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
    QString expressaoParteNome;
    QString rotuloParteNome;        // "Nome do Cliente"
    bool temDocumentos = true;      // the documents menu (duplicates, booklets, notes)
    // The printed list of the rows shown ("Lista Simplificada..."); none: disabled.
    std::optional<financas::ListaFinanceira> listaImpressa;
    // The windows it opens over the list; each returns when its window closed.
    std::function<void(QWidget* pai)> adicionarUm, adicionarParcelas;
    std::function<void(QWidget* pai, int codigo)> editar;
    std::function<void(QWidget* pai, int codigo)> quitar;
    // The party picker: code and name, or nothing.
    std::function<std::optional<std::pair<int, QString>>(QWidget* pai)> escolherParte;
};

// The receivables' description.
const JanelaContas& janelaReceber();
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

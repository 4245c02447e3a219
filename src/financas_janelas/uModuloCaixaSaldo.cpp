/*
 * Shows the cash book's summary figures for a range of days and its current balance, both read
 * through the LivroCaixa member bound to the main connection. FormShow sets the pickers to the
 * first of the current month through today, fills the figures, then reads the balance.
 * bntFiltrarClick re-reads the figures for the range picked and describes that range in the status
 * line. Enter on the pickers moves focus forward, or filters when pressed on the final date. A
 * database error is reported and leaves the boxes it would have filled as they were.
 */
#include "uModuloCaixaSaldo.h"

#include <QKeyEvent>

#include "ImpressaoFinanceira.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "ui_uModuloCaixaSaldo.h"

using financas::ResumoCaixa;
using plataforma::mensagens;

TformModuloCaixaSaldo::TformModuloCaixaSaldo(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloCaixaSaldo>()),
      m_livro(TformBanco::CONEXAO_BANCO) {
    ui->setupUi(this);
    // This window keeps the plain look of its boxes; Enter is handled here.
    plataforma::setInputConventionsEnabled(this, false);
    for (QDateEdit* d : {ui->datainicial, ui->datafinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // The filter routes Enter on both pickers to eventFilter.
        d->installEventFilter(this);
    }
    connect(ui->bntFiltrar, &QPushButton::clicked, this, &TformModuloCaixaSaldo::bntFiltrarClick);
    // The chart button is shown only when graficosDoCaixa yields a callable; bntGraficosClick
    // checks it again before calling.
    ui->bntGraficos->setVisible(bool(financas::graficosDoCaixa()));
    connect(ui->bntGraficos, &QPushButton::clicked, this, &TformModuloCaixaSaldo::bntGraficosClick);
}

TformModuloCaixaSaldo::~TformModuloCaixaSaldo() = default;

bool TformModuloCaixaSaldo::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter on the final date filters at once; on the initial date it only moves focus.
            if (o == ui->datafinal)
                bntFiltrarClick();
            else
                plataforma::focusNextControl(static_cast<QWidget*>(o));
            // Consuming the key keeps it from reaching the dialog's own Enter handling.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloCaixaSaldo::FormShow() {
    ui->datainicial->setFocus();
    const QDate hoje = QDate::currentDate();
    ui->datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    ui->datafinal->setDate(hoje);
    // The figures and the balance are read separately, so a failure in one still lets the other
    // show.
    mostrarResumo(ui->datainicial->date(), ui->datafinal->date());
    try {
        ui->saldo_atual->setText(m_livro.saldoAtual().exibicao());
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(),
                                QStringLiteral("Erro ao ler o saldo atual do caixa."), e);
    }
}

int TformModuloCaixaSaldo::mostrarResumo(QDate inicio, QDate fim) {
    ResumoCaixa r;
    try {
        r = m_livro.resumo(inicio, fim);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(),
                                QStringLiteral("Erro ao calcular o balanço do caixa."), e);
        return -1;
    }
    // An absent figure clears its box rather than showing a zero amount.
    const auto mostrar = [](QLineEdit* caixa, const std::optional<Dinheiro>& v) {
        caixa->setText(v ? v->exibicao() : QString());
    };
    mostrar(ui->ed_custo, r.custo);
    mostrar(ui->ed_entrada, r.entrada);
    mostrar(ui->ed_saida, r.saida);
    mostrar(ui->ed_recebidos, r.jurosRecebidos);
    mostrar(ui->ed_pagos, r.jurosPagos);
    mostrar(ui->ed_lucro, r.lucro);
    return r.linhas;
}

void TformModuloCaixaSaldo::bntFiltrarClick() {
    const QDate inicio = ui->datainicial->date(), fim = ui->datafinal->date();
    // Equal dates pass, giving a one-day range.
    if (fim < inicio) {
        mensagens().warning(legendaComVersao(),
                            QStringLiteral("A data final não pode ser anterior à data inicial."));
        ui->datafinal->setFocus();
        return;
    }
    const int linhas = mostrarResumo(inicio, fim);
    // On -1 the error was already reported and the boxes were left unchanged, so the status line
    // keeps describing the figures still shown.
    if (linhas < 0) return;
    // With zero rows the status line is still updated, since the boxes were refilled for this
    // range.
    if (linhas == 0) {
        ui->datainicial->setFocus();
        mensagens().plain(textos::semResultado());
    }
    const QString formato = QStringLiteral("dd/MM/yyyy");
    ui->status->setText(QStringLiteral("Exibindo valores com base nos laçamentos entre as datas: ") +
                        inicio.toString(formato) + QStringLiteral(" e ") + fim.toString(formato) +
                        QLatin1Char('.'));
}

void TformModuloCaixaSaldo::bntGraficosClick() {
    // graficosDoCaixa may yield an empty function; then nothing opens.
    if (const auto& abrir = financas::graficosDoCaixa())
        abrir(ui->datainicial->date(), ui->datafinal->date(), this);
}

void abrirModuloCaixaSaldo(QWidget* pai) {
    TformModuloCaixaSaldo janela(pai);
    janela.FormShow();
    janela.exec();
}

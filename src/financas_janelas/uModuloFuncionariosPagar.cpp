/*
 * Pays one employee for a period. Typing or searching a code fills the employee fields and the
 * salary box. Filtering the dates fills the commission box with the commission booked in the cash
 * for the period, and offers the services' commission still unpaid, which Usar copies into that
 * box. Confirming checks the three amounts, warns of overlapping earlier payments, chooses which
 * service commission lines to mark as paid and records everything in one call; a second dialog
 * then shows the result and opens the payment history. m_oferta carries the offer from filtering
 * to confirming and is cleared whenever the dates or the employee change, so confirming works it
 * out again.
 */
#include "uModuloFuncionariosPagar.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Comissoes.h"
#include "Consultas.h"
#include "DbError.h"
#include "InputHelpers.h"
#include "JanelaContas.h"
#include "MessageBoxes.h"
#include "Textos.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloFuncionariosPagamentos.h"
#include "uModuloVariaveisGlobais.h"
#include "funcaoCNPJCPF.h"

using plataforma::mensagens;
using namespace financas;

namespace {

// Caption of every message box this file shows.
const QString kLegenda = QStringLiteral("Mensagem");
// Connection name passed to every database call here.
QString conexao() { return TformBanco::CONEXAO_BANCO; }

}  // namespace

formModuloFuncionariosPagar::formModuloFuncionariosPagar(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    prepararCodigoENome(ed_codigo_funcionario, ed_funcionario);
    // eventFilter handles Enter on these two boxes itself, so the generic Enter-moves-focus
    // behaviour is turned off for them.
    plataforma::setEnterMovesFocus(ed_codigo_funcionario, false);
    plataforma::setEnterMovesFocus(datafinal, false);
    bntPesquisarFuncionario->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    // The three money boxes get the filter so that entering one while it is empty fills it (see
    // eventFilter).
    for (QLineEdit* c : {ed_salario, ed_comissao, ed_extras}) {
        plataforma::applyMoneyKeys(c, plataforma::MoneyKeys::Finance);
        c->installEventFilter(this);
    }
    ed_codigo_funcionario->installEventFilter(this);
    datafinal->installEventFilter(this);
    // Every edit of the code reads the employee again, so the name and details follow the text as
    // it is typed; editingFinished only handles a code that found nobody.
    connect(ed_codigo_funcionario, &QLineEdit::textChanged, this, &formModuloFuncionariosPagar::mostrarFuncionario);
    connect(ed_codigo_funcionario, &QLineEdit::editingFinished, this,
            &formModuloFuncionariosPagar::ed_codigo_funcionarioExit);
    connect(bntPesquisarFuncionario, &QToolButton::clicked, this,
            &formModuloFuncionariosPagar::bntPesquisarFuncionarioClick);
    connect(bntFiltrarDatas, &QPushButton::clicked, this, &formModuloFuncionariosPagar::bntFiltrarDatasClick);
    connect(bntConfirmar, &QPushButton::clicked, this, &formModuloFuncionariosPagar::bntConfirmarClick);
    connect(bntUsarComissaoServicos, &QPushButton::clicked, this,
            &formModuloFuncionariosPagar::bntUsarComissaoServicosClick);
    // A figure worked out for another period is not offered.
    connect(datainicial, &QDateEdit::dateChanged, this, &formModuloFuncionariosPagar::limparSugestao);
    connect(datafinal, &QDateEdit::dateChanged, this, &formModuloFuncionariosPagar::limparSugestao);
    // Starts with no offer: empty label and Usar disabled.
    limparSugestao();
    connect(bntCancelarEdicao, &QPushButton::clicked, this, &QDialog::close);
}

void formModuloFuncionariosPagar::FormShow() {
    ed_codigo_funcionario->setFocus();
    const QDate hoje = QDate::currentDate();
    // The same day of the previous month, or that month's last day when it has no such day.
    datainicial->setDate(hoje.addMonths(-1));
    datafinal->setDate(hoje);
}

// Returning true stops Enter from reaching the box or the dialog.
bool formModuloFuncionariosPagar::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (o == ed_codigo_funcionario) {
                ed_codigo_funcionarioExit();
                // Focus moves on only when the code found an employee; otherwise the search shown
                // by ed_codigo_funcionarioExit keeps it.
                if (!ed_funcionario->text().isEmpty()) bntFiltrarDatas->setFocus();
                return true;
            }
            if (o == datafinal) {
                bntFiltrarDatasClick();
                return true;
            }
        }
    } else if (e->type() == QEvent::FocusIn) {
        // Only empty boxes react to focus, so a typed amount is never overwritten.
        auto* caixa = qobject_cast<QLineEdit*>(o);
        if (caixa && caixa->text().trimmed().isEmpty()) {
            if (caixa == ed_comissao) {
                // Entering an empty commission computes it; the result is selected.
                QTimer::singleShot(0, this, [this] {
                    // Checked again when the timer runs, since the box or the employee may have
                    // changed after the focus event.
                    if (!ed_comissao->text().trimmed().isEmpty() || m_funcionario <= 0) return;
                    bntFiltrarDatasClick();
                    if (ed_comissao->hasFocus()) ed_comissao->selectAll();
                });
            } else if (caixa == ed_salario || caixa == ed_extras) {
                // Fills the box with a default Dinheiro's entry text; selecting is deferred until
                // after the focus event has been handled.
                caixa->setText(Dinheiro().entrada());
                QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
            }
        }
    }
    // All other events go on to the base filter.
    return QDialog::eventFilter(o, e);
}

void formModuloFuncionariosPagar::mostrarFuncionario() {
    bool ok = false;
    // Text that is not a number, or a code of 0 or less, reads nothing and blanks every field.
    const int codigo = ed_codigo_funcionario->text().toInt(&ok);
    std::optional<FuncionarioParaPagamento> f;
    if (ok && codigo > 0) {
        try {
            f = lerFuncionario(conexao(), codigo);
        } catch (const plataforma::DbError& e) {
            // A read error is told and then treated like a code that was not found.
            plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro ao ler o funcionário."), e);
        }
    }
    const QString anterior = ed_funcionario->text();
    // m_funcionario stays 0 unless the read found the employee; filtering and confirming test it.
    m_funcionario = f ? codigo : 0;
    ed_funcionario->setText(f ? f->nome : QString());
    QLineEdit* const documento = DBEdit3;
    QLineEdit* const salario = xxxxxx;
    QLineEdit* const admissao = DBEdit6;
    QLineEdit* const carteira = DBEdit7;
    QLineEdit* const pis = DBEdit8;
    documento->setText(f ? funcaoCNPJCPF::formatarDocumento(f->documento) : QString());
    salario->setText(f ? f->salario.exibicao() : QString());
    admissao->setText(f ? f->admissao.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    carteira->setText(f ? f->carteira : QString());
    pis->setText(f ? f->pis : QString());
    // Another employee: the salary box takes that employee's salary, and a commission worked
    // out for the previous one is cleared (entering the box computes it again).
    if (ed_funcionario->text() != anterior) {
        ed_comissao->clear();
        limparSugestao();
        if (f) ed_salario->setText(f->salario.entrada());
    }
}

void formModuloFuncionariosPagar::bntPesquisarFuncionarioClick() {
    // Setting the code text runs mostrarFuncionario through textChanged; nothing changes when the
    // search is cancelled or its query is closed or empty.
    if (controller::escolherFuncionario(this) && formBanco && formBanco->qFuncionarios &&
        formBanco->qFuncionarios->isOpen() && !formBanco->qFuncionarios->isEmpty())
        ed_codigo_funcionario->setText(formBanco->qFuncionarios->value(QStringLiteral("FUN_CODIGO")).toString());
}

void formModuloFuncionariosPagar::ed_codigo_funcionarioExit() {
    // Runs only when a code was typed and no employee was found.
    if (m_mostrandoFuncionario || ed_codigo_funcionario->text().trimmed().isEmpty() ||
        !ed_funcionario->text().isEmpty())
        return;
    // Guards against running again while the message and the search are open, since they take
    // focus and editingFinished can fire again.
    m_mostrandoFuncionario = true;
    mensagens().information(kLegenda, QStringLiteral("Não foi localizada nenhum funcionario com o código informado, "
                                                     "será exibida a tela de pesquisa para você selecionar o funcionario"));
    ed_codigo_funcionario->setFocus();
    bntPesquisarFuncionarioClick();
    m_mostrandoFuncionario = false;
}

void formModuloFuncionariosPagar::bntFiltrarDatasClick() {
    if (m_funcionario <= 0) {
        mensagens().information(kLegenda, QStringLiteral("Você presia selecionar um funcionario."));
        ed_codigo_funcionario->setFocus();
        return;
    }
    if (datafinal->date() < datainicial->date()) {
        mensagens().information(kLegenda, QStringLiteral("A data final não pode ser anterior à data inicial."));
        datafinal->setFocus();
        return;
    }
    Dinheiro comissao;
    atendimento::OfertaComissoes oferta;
    // Both reads share one try, so a failure leaves the commission box and the offer as they were.
    try {
        comissao = comissaoDoPeriodo(conexao(), m_funcionario, datainicial->date(), datafinal->date());
        oferta = atendimento::ofertaDeComissoes(conexao(), m_funcionario, datainicial->date(), datafinal->date(),
                                                atendimento::baseDaComissao(conexao()));
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro ao calcular a comissão."), e);
        return;
    }
    // The box always takes the cash figure, even when it is zero.
    ed_comissao->setText(comissao.entrada());
    m_oferta = oferta;
    QString sugestao = QStringLiteral("Comissão dos serviços não paga: <b>%1</b> (sobre o %2)")
                           .arg(oferta.naoPaga.exibicao(), atendimento::textoDaBase(oferta.base));
    if (oferta.estimados) sugestao += QStringLiteral(", %1 serviço(s) estimado(s)").arg(oferta.estimados);
    if (!oferta.pagas.empty()) {
        QStringList pagamentos;
        for (const auto& p : oferta.pagas)
            pagamentos << (p.pagoEm.isValid() ? QStringLiteral("nº %1 de %2")
                                                    .arg(p.pagamento, 5, 10, QLatin1Char('0'))
                                                    .arg(p.pagoEm.toString(QStringLiteral("dd/MM/yyyy")))
                                              : QStringLiteral("nº %1").arg(p.pagamento, 5, 10, QLatin1Char('0')));
        sugestao += QStringLiteral(". Já paga neste período: %1 (pagamento %2)")
                        .arg(oferta.jaPaga.exibicao(), pagamentos.join(QStringLiteral(", ")));
    }
    lb_comissao_servicos->setText(sugestao + QLatin1Char('.'));
    // Usar is enabled only when there is an unpaid amount to copy.
    bntUsarComissaoServicos->setEnabled(oferta.naoPaga.positivo());
    // With no commission in the cash, the message says whether the unpaid services' commission can
    // be used instead.
    if (!comissao.positivo()) {
        datainicial->setFocus();
        if (oferta.naoPaga.positivo())
            mensagens().information(kLegenda, QStringLiteral("Não há comissão lançada no caixa neste período. Comissão "
                                                             "dos serviços não paga: %1 (clique em Usar).")
                                                  .arg(oferta.naoPaga.exibicao()));
        else
            mensagens().information(kLegenda,
                                    QStringLiteral("Não foram encontradas nenhuma comissão durante o período "
                                                   "selecionado. Certifique que o funcionario é comissionado ou se "
                                                   "as datas informadas estão corretas!"));
    }
}

void formModuloFuncionariosPagar::limparSugestao() {
    // Forgetting the offer makes bntConfirmarClick work it out again.
    m_oferta.reset();
    lb_comissao_servicos->clear();
    bntUsarComissaoServicos->setEnabled(false);
}

void formModuloFuncionariosPagar::bntUsarComissaoServicosClick() {
    if (!m_oferta) return;
    // Makes the box equal to the unpaid amount, which on confirming marks those lines as paid
    // without asking.
    ed_comissao->setText(m_oferta->naoPaga.entrada());
    ed_comissao->setFocus();
    ed_comissao->selectAll();
}

std::optional<Dinheiro> formModuloFuncionariosPagar::valor(QLineEdit* caixa) {
    // Returns the parsed amount; otherwise shows the parse error and selects the box, and the
    // caller stops at the first bad box (salary, then commission, then extras).
    const ValorDigitado v = lerValorDigitado(caixa->text());
    if (v) return v;
    mensagens().information(kLegenda, v.erro);
    caixa->setFocus();
    caixa->selectAll();
    return std::nullopt;
}

void formModuloFuncionariosPagar::bntConfirmarClick() {
    if (m_funcionario <= 0 || ed_funcionario->text().isEmpty()) {
        mensagens().information(kLegenda, QStringLiteral("Você presia selecionar um funcionario."));
        ed_codigo_funcionario->setFocus();
        return;
    }
    PagamentoFuncionario p;
    p.funcionario = m_funcionario;
    p.nome = ed_funcionario->text();
    p.inicial = datainicial->date();
    p.final = datafinal->date();
    const auto salario = valor(ed_salario);
    if (!salario) return;
    const auto comissao = valor(ed_comissao);
    if (!comissao) return;
    const auto extras = valor(ed_extras);
    if (!extras) return;
    p.salario = *salario;
    p.comissao = *comissao;
    p.extras = *extras;
    p.observacao = ed_obs->toPlainText();
    // The refusal text comes from recusaDoPagamento; focus goes to the first matching cause in
    // this order: dates, negative commission, negative extras, else salary. For example, valid
    // dates with a commission of -100 cents put the focus on ed_comissao.
    if (const QString recusa = recusaDoPagamento(p); !recusa.isEmpty()) {
        mensagens().information(kLegenda, recusa);
        QWidget* foco = ed_salario;
        if (p.final < p.inicial)
            foco = datafinal;
        else if (p.comissao.centavos() < 0)
            foco = ed_comissao;
        else if (p.extras.centavos() < 0)
            foco = ed_extras;
        foco->setFocus();
        return;
    }
    try {
        // Earlier payments overlapping the period do not block the payment; the user chooses
        // whether to go on.
        const auto anteriores = pagamentosSobrepostos(conexao(), p.funcionario, p.inicial, p.final);
        if (!anteriores.empty() && !mensagens().question(kLegenda, avisoDeSobreposicao(anteriores))) {
            datainicial->setFocus();
            return;
        }
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro ao ler os pagamentos anteriores."), e);
        return;
    }
    // The services' commission still unpaid in the period: paying exactly it marks its lines
    // as paid; another amount asks.
    std::vector<atendimento::ComissaoAPagar> marcar;
    try {
        // The offer read when filtering is reused; it was cleared if the dates or the employee
        // changed since, and is then read now.
        if (!m_oferta)
            m_oferta = atendimento::ofertaDeComissoes(conexao(), p.funcionario, p.inicial, p.final,
                                                      atendimento::baseDaComissao(conexao()));
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro ao calcular a comissão."), e);
        return;
    }
    if (!m_oferta->aPagar.empty()) {
        // An exact match marks the lines without asking; answering no leaves marcar empty, and the
        // payment is still saved with no lines marked.
        if (p.comissao == m_oferta->naoPaga ||
            mensagens().question(kLegenda, QStringLiteral("Considerar pagas as comissões de serviços destes %1 "
                                                          "atendimentos?")
                                               .arg(m_oferta->atendimentos)))
            marcar = m_oferta->aPagar;
    }
    // Nothing has been written before this last confirmation.
    if (!mensagens().question(kLegenda, QStringLiteral("Confirmar salvamento de dados desta conta?"))) return;
    try {
        // m_feito keeps the payment's code, value and cash row for the confirmation dialog.
        m_feito = atendimento::pagarFuncionarioComComissoes(conexao(), p, marcar, globais().funcionarioCodigo,
                                                            QDateTime::currentDateTime());
    } catch (const plataforma::Recusa& r) {
        mensagens().information(kLegenda, r.texto());
        // What was offered is no longer true: it is worked out again.
        if (r.texto() == atendimento::outroTerminalPagou()) {
            limparSugestao();
            bntFiltrarDatas->setFocus();
        }
        return;
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro ao contabilizar este valor no caixa"), e);
        return;
    }
    // Set before the confirmation opens, so any later close skips the cancel question.
    fechar = true;
    {
        // The block ends the confirmation dialog's life before this dialog is accepted.
        formModuloFuncionariosPagarConfirmar confirmar(m_feito, p.nome, this);
        confirmar.exec();
    }
    accept();
}

bool formModuloFuncionariosPagar::podeFechar() {
    // Asks only while no payment has been saved.
    return fechar || mensagens().question(kLegenda, QStringLiteral("Tem certeza que deseja cancelar? Todos os dados "
                                                                   "modificados serão perdidos!"));
}

void formModuloFuncionariosPagar::closeEvent(QCloseEvent* e) {
    if (podeFechar())
        e->accept();
    else
        e->ignore();
}

// Overridden so Esc asks the same question as closing the window.
void formModuloFuncionariosPagar::reject() {
    if (podeFechar()) QDialog::reject();
}

// The window hints show a title bar without a close button, and closeEvent refuses to close until
// the button was used.
formModuloFuncionariosPagarConfirmar::formModuloFuncionariosPagarConfirmar(const PagamentoFeito& feito,
                                                                           const QString& nome, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      codigo_pagamento(feito.codigo),
      valor_pagamento(feito.valor.reais()),
      st_funcionario_nome(nome) {
    setObjectName(QStringLiteral("formModuloFuncionariosPagarConfirmar"));
    setWindowTitle(QStringLiteral(".:: Funcionários ::."));
    auto* l = new QVBoxLayout(this);
    texto = new QLabel;
    texto->setObjectName(QStringLiteral("texto"));
    texto->setWordWrap(true);
    // The name is HTML-escaped because the label renders rich text; codes are padded to five
    // digits, so payment 7 shows as "Nº 00007".
    texto->setText(QStringLiteral("<p><b>Pagamento realizado com sucesso!</b></p>"
                                  "<p>Funcionário: <b>%1</b><br>Pagamento Nº %2<br>Valor pago: <b>%3</b></p>"
                                  "<p>O valor foi lançado no caixa (lançamento Nº %4, conta \"%5\").<br>"
                                  "Saldo do caixa após o pagamento: %6</p>")
                       .arg(nome.toHtmlEscaped())
                       .arg(feito.codigo, 5, 10, QLatin1Char('0'))
                       .arg(feito.valor.exibicao())
                       .arg(feito.caixa.codigo, 5, 10, QLatin1Char('0'))
                       .arg(contaPagamentoFuncionarios(), feito.caixa.saldo.exibicao()));
    l->addWidget(texto);
    QPushButton* finalizar = Button1 = new QPushButton(QStringLiteral("&FINALIZAR PAGAMENTO"));
    finalizar->setObjectName(QStringLiteral("Button1"));
    QFont f = finalizar->font();
    f.setBold(true);
    finalizar->setFont(f);
    finalizar->setMinimumHeight(40);
    l->addWidget(finalizar);
    connect(finalizar, &QPushButton::clicked, this, &formModuloFuncionariosPagarConfirmar::finalizarPagamentoClick);
    finalizar->setFocus();
    resize(460, 220);
}

void formModuloFuncionariosPagarConfirmar::finalizarPagamentoClick() {
    abrirModuloFuncionariosPagamentos(this);
    // Lets closeEvent accept; until then every close is ignored.
    m_finalizado = true;
    accept();
}

void formModuloFuncionariosPagarConfirmar::closeEvent(QCloseEvent* e) {
    if (m_finalizado)
        e->accept();
    else
        e->ignore();
}

void abrirModuloFuncionariosPagar(QWidget* pai) {
    // FormShow sets the focus and the default dates before the modal loop starts.
    formModuloFuncionariosPagar janela(pai);
    janela.FormShow();
    janela.exec();
}

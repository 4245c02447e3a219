/*
 * Edits one account of either side in a modal dialog. abrirContaEditar builds it and calls
 * FormShow, which fills it blank for code 0 or from the stored row; the window runs only when that
 * succeeds. The constructor relabels and renames the party and settlement controls from the
 * JanelaContas description, and hides the employee and commission row when the side has none.
 * bntConfirmarClick validates the fields, asks for confirmation and then inserts or changes the
 * row inside plataforma::salvar. The m_fechando flag it sets lets done close without asking
 * whether to discard changes.
 */
#include "uModuloReceberEditar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

#include "Consultas.h"
#include "DbError.h"
#include "Textos.h"
#include "InputHelpers.h"
#include "JanelaContas.h"
#include "MessageBoxes.h"
#include "Salvamento.h"
#include "PagamentoFuncionarios.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::mensagens;

namespace {
// Every read and write in this window goes through the main connection named by TformBanco.
QString conexao() { return TformBanco::CONEXAO_BANCO; }
}  // namespace

TformModuloReceberEditar::TformModuloReceberEditar(int codigo, QWidget* parent)
    : TformModuloReceberEditar(janelaReceber(), codigo, parent) {}

TformModuloReceberEditar::TformModuloReceberEditar(const JanelaContas& j, int codigo, QWidget* parent)
    : QDialog(parent), m_j(j), m_codigo(codigo) {
    setupUi(this);
    const financas::DescricaoContas& dc = *j.dados;
    // Only the payables side gets its own object name; the receivables side keeps the one setupUi
    // gave it.
    if (dc.saida) setObjectName(QStringLiteral("TformModuloPagarEditar"));
    setWindowTitle(j.tituloEdicao);
    // The party, the settled day, time and amount are the side's.
    rotuloParte->setText(j.rotuloParteEdicao);
    ed_codigo_cliente->setObjectName(j.nomeCodigoParteEdicao);
    ed_nome_cliente->setObjectName(j.nomeNomeParteEdicao);
    ed_nome_cliente->setToolTip(j.rotuloParteNome);
    Image1->setToolTip(QStringLiteral("Pesquisar %1").arg(j.palavraParte));
    rotuloDtQuitacao->setText(j.rotuloDtQuitacao);
    ed_dt_recebimento->setObjectName(j.nomeDtQuitacao);
    rotuloHrQuitacao->setText(j.rotuloHrQuitacao);
    ed_hr_recimento->setObjectName(j.nomeHrQuitacao);
    rotuloCusto->setText(j.rotuloCusto);
    rotuloTotal->setText(j.rotuloTotal);
    rotuloQuitado->setText(j.rotuloQuitado);
    valor_recebido->setObjectName(j.nomeQuitado);
    valor_recebido->setToolTip(j.dicaQuitado);

    // Account names are capped at 30 characters, and the document at the side's size, so typed
    // text is never longer than what the row holds.
    ed_conta->lineEdit()->setMaxLength(30);
    ed_documento->setMaxLength(dc.tamanhoDocumento);
    prepararCodigoENome(ed_codigo_cliente, ed_nome_cliente);
    prepararCodigoENome(ed_funcionario_codigo, ed_funcionario_nome);
    for (QLineEdit* c : {ed_valor_custo, ed_valor_total, ed_vr_comissao})
        plataforma::applyMoneyKeys(c, plataforma::MoneyKeys::Finance);
    if (!dc.temFuncionario()) {
        // A side with no employee nor commission: the boxes exist, never shown nor read.
        formulario->setRowVisible(linhaFuncionario, false);
        formulario->setRowVisible(ed_vr_comissao, false);
        // They are disabled as well as hidden, so neither the keyboard nor the lookup button can
        // reach them.
        for (QWidget* w : std::initializer_list<QWidget*>{ed_funcionario_codigo, ed_funcionario_nome, Image2, ed_vr_comissao})
            w->setEnabled(false);
    }

    // Each edit of the code looks the party up again; an unknown party leaves the name empty,
    // which bntConfirmarClick then refuses.
    connect(ed_codigo_cliente, &QLineEdit::textChanged, this, [this] {
        mostrarNome(ed_codigo_cliente, ed_nome_cliente, [this](int c) {
            const auto p = financas::lerParte(*m_j.dados, conexao(), c);
            return p ? p->nome : QString();
        });
    });
    connect(ed_funcionario_codigo, &QLineEdit::textChanged, this, [this] {
        mostrarNome(ed_funcionario_codigo, ed_funcionario_nome,
                    [](int c) { return financas::nomeDoFuncionario(conexao(), c); });
    });
    // escolherParte is optional in the description; when a party is picked, only its code is
    // written, and the textChanged handler above fills the name.
    connect(Image1, &QToolButton::clicked, this, [this] {
        if (!m_j.escolherParte) return;
        if (const auto c = m_j.escolherParte(this)) ed_codigo_cliente->setText(QString::number(c->first));
    });
    // The employee picker leaves its choice as the current row of formBanco->qFuncionarios; the
    // code is read from there only when the picker returns true and that query exists.
    connect(Image2, &QToolButton::clicked, this, [this] {
        if (controller::escolherFuncionario(this) && formBanco && formBanco->qFuncionarios)
            ed_funcionario_codigo->setText(formBanco->qFuncionarios->value(QStringLiteral("FUN_CODIGO")).toString());
    });
    connect(bntConfirmar, &QPushButton::clicked, this, &TformModuloReceberEditar::bntConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &TformModuloReceberEditar::reject);
    ed_valor_total->installEventFilter(this);
    valor_recebido->installEventFilter(this);
}

TformModuloReceberEditar::~TformModuloReceberEditar() = default;

bool TformModuloReceberEditar::eventFilter(QObject* o, QEvent* e) {
    // Example: cost 150,00 and total 0,00, so focusing the total fills it with 150,00. A nonzero
    // total, an unparseable total, or a cost that fails to parse leaves the box unchanged.
    if (o == ed_valor_total && e->type() == QEvent::FocusIn) {
        // A total still empty or zero starts from the cost.
        const auto total = financas::valorDigitado(ed_valor_total->text());
        if (ed_valor_total->text().trimmed().isEmpty() || (total && total->centavos() == 0)) {
            if (const auto custo = financas::valorDigitado(ed_valor_custo->text()))
                ed_valor_total->setText(custo->entrada());
        }
    } else if (o == valor_recebido && e->type() == QEvent::MouseButtonRelease && !m_j.avisoQuitado.isEmpty()) {
        // This applies only when the side has a warning text. The click is consumed (true) after
        // the warning, and the focus moves to the commission, so the settled amount is never
        // edited here.
        mensagens().warning(legendaComVersao(), m_j.avisoQuitado);
        ed_vr_comissao->setFocus();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// A text that is not a positive integer, and a database error during the lookup, both end in an
// empty name rather than a message.
void TformModuloReceberEditar::mostrarNome(QLineEdit* codigo, QLineEdit* nome,
                                           const std::function<QString(int)>& nomeDoCodigo) {
    bool ok = false;
    const int c = codigo->text().toInt(&ok);
    QString n;
    if (ok && c > 0) {
        try {
            n = nomeDoCodigo(c);
        } catch (const plataforma::DbError&) {
        }
    }
    nome->setText(n);
}

// Runs before exec. It fills the account list, then the fields. It returns false, after telling
// the user, when the row cannot be read or no longer exists.
bool TformModuloReceberEditar::FormShow() {
    try {
        // A failed read of the list is ignored: the combo stays editable, only without
        // suggestions.
        ed_conta->addItems(financas::contasEmUso(*m_j.dados, conexao()));
    } catch (const plataforma::DbError&) {
    }
    const auto dinheiro = [](QLineEdit* c, Dinheiro v) { c->setText(v.entrada()); };
    if (m_codigo == 0) {
        const QDateTime agora = QDateTime::currentDateTime();
        ed_conta->setCurrentIndex(-1);
        ed_conta->setEditText(QString());
        ed_parcela->setText(QStringLiteral("1/1"));
        ed_dt_emissao->setDate(agora.date());
        ed_hr_emissao->setTime(agora.time());
        // The due day starts one month after today; QDate clamps it to the month's last day when
        // needed.
        ed_dt_vencimento->setDate(agora.date().addMonths(1));
        for (QLineEdit* c : {ed_valor_custo, ed_valor_total, ed_vr_comissao, valor_recebido}) dinheiro(c, {});
        if (m_j.dados->temFuncionario() && globais().funcionarioCodigo > 0) ed_funcionario_codigo->setText(QString::number(globais().funcionarioCodigo));
        // A new account has no receipt, so its receipt day and time cannot be set.
        ed_dt_recebimento->setEnabled(false);
        ed_hr_recimento->setEnabled(false);
    } else {
        try {
            // m_lida keeps the row as read; its total and received amount are used again when
            // saving.
            m_lida = financas::lerConta(*m_j.dados, conexao(), m_codigo);
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(legendaComVersao(), QStringLiteral("Erro ao ler a conta."), e);
            return false;
        }
        if (!m_lida) {
            mensagens().warning(legendaComVersao(), QStringLiteral("Esta conta não existe mais: outra estação a apagou."));
            return false;
        }
        const financas::ContaLida& l = *m_lida;
        ed_conta->setEditText(l.conta.conta);
        ed_parcela->setText(l.parcela);
        ed_documento->setText(l.conta.documento);
        if (l.cliente) ed_codigo_cliente->setText(QString::number(*l.cliente));
        ed_dt_emissao->setDate(l.emissao);
        ed_hr_emissao->setTime(l.horaEmissao);
        // An invalid stored due day falls back to one month from today.
        ed_dt_vencimento->setDate(l.vencimento.isValid() ? l.vencimento : QDate::currentDate().addMonths(1));
        dinheiro(ed_valor_custo, l.conta.custo);
        dinheiro(ed_valor_total, l.conta.total);
        dinheiro(ed_vr_comissao, l.conta.comissao);
        dinheiro(valor_recebido, l.conta.recebido);
        if (l.conta.funcionario) ed_funcionario_codigo->setText(QString::number(*l.conta.funcionario));
        ed_obs->setPlainText(l.conta.observacao);
        // The receipt's day and time are corrected only on an account that has a receipt.
        const bool recebeu = l.conta.recebido.positivo();
        if (l.dataRecebimento.isValid()) ed_dt_recebimento->setDate(l.dataRecebimento);
        if (l.horaRecebimento.isValid()) ed_hr_recimento->setTime(l.horaRecebimento);
        for (QAbstractSpinBox* s : std::initializer_list<QAbstractSpinBox*>{ed_dt_recebimento, ed_hr_recimento}) {
            // Without a receipt the boxes take no focus and no edits, and the save below never
            // sends their values.
            s->setReadOnly(!recebeu);
            s->setFocusPolicy(recebeu ? Qt::StrongFocus : Qt::NoFocus);
            s->setEnabled(recebeu);
        }
    }
    ed_conta->setFocus();
    return true;
}

// Checks stop at the first failure, which gets a warning and the focus on the box at fault; only
// after all of them pass is the user asked to confirm.
void TformModuloReceberEditar::bntConfirmarClick() {
    const QString legenda = legendaComVersao();
    const auto recusar = [&](QWidget* foco, const QString& texto) {
        mensagens().warning(legenda, texto);
        foco->setFocus();
    };
    if (ed_conta->currentText().trimmed().isEmpty()) return recusar(ed_conta, QStringLiteral("Preencha a conta de lançamento."));
    if (ed_parcela->text().trimmed().isEmpty()) return recusar(ed_parcela, QStringLiteral("Peencha o campo parcela."));
    if (ed_documento->text().trimmed().isEmpty()) return recusar(ed_documento, QStringLiteral("Preencha o campo \"Documento\"."));
    if (ed_codigo_cliente->text().isEmpty() || ed_nome_cliente->text().isEmpty())
        return recusar(ed_codigo_cliente, m_j.informeParte);
    const auto custo = financas::valorDigitado(ed_valor_custo->text());
    const auto total = financas::valorDigitado(ed_valor_total->text());
    const bool temFuncionario = m_j.dados->temFuncionario();
    // Without an employee, the hidden commission box is never read; lerValorDigitado on an empty
    // value is used in its place.
    const auto comissao = temFuncionario ? financas::valorDigitado(ed_vr_comissao->text()) : lerValorDigitado({});
    using Lido = std::pair<QWidget*, const ValorDigitado*>;
    // First pass: an amount that failed to parse is refused with its own error text before any
    // range check.
    for (const auto& [caixa, v] : {Lido{ed_valor_custo, &custo}, Lido{ed_valor_total, &total}, Lido{ed_vr_comissao, &comissao}})
        if (!*v) return recusar(caixa, v->erro);
    // Cost and commission may be zero but not negative; the total's sign is checked last.
    if (ed_valor_custo->text().isEmpty() || !custo || custo->centavos() < 0)
        return recusar(ed_valor_custo, QStringLiteral("Informe se houve valor de custo, ou deixe zerado!"));
    if (ed_valor_total->text().isEmpty() || !total) return recusar(ed_valor_total, QStringLiteral("Informe o valor total da dívida."));
    if (temFuncionario && (ed_vr_comissao->text().isEmpty() || !comissao || comissao->centavos() < 0))
        return recusar(ed_vr_comissao, QStringLiteral("Informe se houve valor de comissão, ou deixe zerado!"));
    if (temFuncionario && (ed_funcionario_codigo->text().isEmpty() || ed_funcionario_nome->text().isEmpty()))
        return recusar(ed_funcionario_codigo, QStringLiteral("Informe o funcionário responsável por este lançamento."));
    if (ed_obs->toPlainText().trimmed().isEmpty()) return recusar(ed_obs, QStringLiteral("Informe o motivo do lançamento."));
    // A zero or negative total is refused only after every other field passes, with an information
    // box.
    if (!total->positivo()) {
        mensagens().information(legenda, QStringLiteral("ATENÇÃO: O \"Valor Total\" não ser ser igual ou menor a zero!"));
        ed_valor_total->setFocus();
        return;
    }
    if (!mensagens().question(legenda, QStringLiteral("Confirmar salvamento de dados desta conta?"))) return;
    financas::DadosDaConta d;
    d.conta = ed_conta->currentText().trimmed();
    d.parcela = ed_parcela->text().trimmed();
    d.documento = ed_documento->text().trimmed();
    d.cliente = ed_codigo_cliente->text().toInt();
    d.emissao = ed_dt_emissao->date();
    d.horaEmissao = ed_hr_emissao->time();
    d.vencimento = ed_dt_vencimento->date();
    d.custo = *custo;
    d.total = *total;
    d.comissao = *comissao;
    d.funcionario = temFuncionario ? ed_funcionario_codigo->text().toInt() : 0;
    d.observacao = ed_obs->toPlainText();
    // When salvar returns false, the window stays open with the data as typed.
    if (!plataforma::salvar({legenda, QStringLiteral("Erro ao salvar os dados da conta.")}, [&] {
            if (m_codigo == 0) {
                // The new code is kept in m_codigo, which codigoGravado returns after the window
                // closes.
                m_codigo = financas::incluirConta(*m_j.dados, conexao(), d);
                return;
            }
            // m_lida is set here because this branch needs a nonzero code, and abrirContaEditar
            // runs the window only after FormShow read the row. The receipt's day and time are
            // sent only if the row had a receipt when read.
            if (m_lida->conta.recebido.positivo()) {
                d.dataRecebimento = ed_dt_recebimento->date();
                d.horaRecebimento = ed_hr_recimento->time();
            }
            // The total and received amount go as read when the window opened, next to the code,
            // not as now typed.
            financas::alterarConta(*m_j.dados, conexao(), {m_codigo, m_lida->conta.total, m_lida->conta.recebido}, d);
        }))
        return;
    // Set before concluirSalvamento, so a close it causes skips the discard question in done.
    m_fechando = true;
    plataforma::concluirSalvamento(this, QStringLiteral("Dados salvos com sucesso!"), legenda);
}

// Cancel, Escape and the title bar's close all end here. Until a save succeeds the user must
// confirm losing changes, and answering no keeps the window open.
void TformModuloReceberEditar::done(int r) {
    if (!m_fechando &&
        !mensagens().question(legendaComVersao(),
                              QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!")))
        return;
    QDialog::done(r);
}

// The window lives on the stack for one modal run; when FormShow fails it is destroyed unseen.
void abrirContaEditar(const JanelaContas& j, QWidget* pai, int codigo) {
    TformModuloReceberEditar janela(j, codigo, pai);
    if (!janela.FormShow()) return;
    janela.exec();
}

void abrirReceberEditar(QWidget* pai, int codigo) { abrirContaEditar(janelaReceber(), pai, codigo); }

/*
 * Drives the cash entry dialog declared in uModuloCaixaEditar.h: the constructor wires the boxes,
 * FormShow fills them from the cash book (fresh defaults when adding, the stored row when
 * editing), and bntConfirmarClick validates, asks, and books or corrects the row. m_lido holds the
 * row as read and is the reference for three things: the balance preview in recalcularSaldo, the
 * set of changed columns sent to LivroCaixa::corrigir, and the comparison that names another
 * workstation's changes in conflitoAoSalvar. FormShow must run before exec, because it loads
 * m_lido and m_saldoAntes, which every later step reads. m_feito records a save, and reject uses
 * it to decide whether to ask before closing.
 */
#include "uModuloCaixaEditar.h"

#include <QIntValidator>

#include "Consultas.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uModuloCaixaEditar.h"

using financeiro::Lancamento;
using plataforma::mensagens;

namespace {

// Every query and the cash book in this file use this one connection name from TformBanco.
QString conexao() { return TformBanco::CONEXAO_BANCO; }

// The choices offered in the payment combo. The combo has an editable line, so a form typed
// outside this list is accepted too; only an empty one is refused when confirming.
const QStringList& formasDePagamento() {
    static const QStringList f = {
        QStringLiteral("DINHEIRO"),          QStringLiteral("CARTÃO DE CRÉDITO"),
        QStringLiteral("CARTÃO DE DÉBITO"),  QStringLiteral("DEPÓSITO BANCÁRIO"),
        QStringLiteral("BOLETO"),            QStringLiteral("CARNÊ"),
        QStringLiteral("CHEQUE"),            QStringLiteral("OUTROS")};
    return f;
}

// A null value reads as an empty text, so a null column and an empty string compare and display
// alike.
QString textoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The money columns. They are compared through Dinheiro::doBanco, shown through exibicao, and keep
// a null distinct from zero.
bool ehDinheiro(const QString& coluna) {
    static const QStringList d = {
        QStringLiteral("CAIXA_VCUSTO"), QStringLiteral("CAIXA_ENTRADA"), QStringLiteral("CAIXA_SAIDA"),
        QStringLiteral("CAIXA_RJUROS"), QStringLiteral("CAIXA_PJUROS"), QStringLiteral("CAIXA_VATUAL"),
        QStringLiteral("CAIXA_VCOMISSAO")};
    return d.contains(coluna);
}

// Whether two values of a column are the same (money in cents, texts as shown, empty = null).
bool mesmoValor(const QString& coluna, const QVariant& a, const QVariant& b) {
    // A null and a zero amount differ here because of the isNull check, even if doBanco reads both
    // as the same amount. Two non-null amounts match when doBanco reads them equal.
    if (ehDinheiro(coluna))
        return a.isNull() == b.isNull() && Dinheiro::doBanco(a) == Dinheiro::doBanco(b);
    return textoDe(a) == textoDe(b);
}

// Used only in the conflict message: "(vazio)" for null or empty, money as Dinheiro::exibicao
// shows it, and other text in double quotes.
QString valorParaLer(const QString& coluna, const QVariant& v) {
    if (v.isNull() || textoDe(v).isEmpty()) return QStringLiteral("(vazio)");
    if (ehDinheiro(coluna)) return Dinheiro::doBanco(v).exibicao();
    return QLatin1Char('"') + textoDe(v) + QLatin1Char('"');
}

// The captions of the form's fields, keyed by column. A column not listed falls back to its own
// name.
QString rotuloDe(const QString& coluna) {
    static const QHash<QString, QString> r = {
        {QStringLiteral("CAIXA_CONTA"), QStringLiteral("Conta")},
        {QStringLiteral("CAIXA_DOCUMENTO"), QStringLiteral("Documento")},
        {QStringLiteral("CAIXA_VCUSTO"), QStringLiteral("Valor Custo")},
        {QStringLiteral("CAIXA_ENTRADA"), QStringLiteral("Valor de Entrada")},
        {QStringLiteral("CAIXA_SAIDA"), QStringLiteral("Saída de Caixa")},
        {QStringLiteral("CAIXA_RJUROS"), QStringLiteral("Juros Recebidos")},
        {QStringLiteral("CAIXA_PJUROS"), QStringLiteral("Juros Pagos")},
        {QStringLiteral("CAIXA_VATUAL"), QStringLiteral("Saldo em Caixa")},
        {QStringLiteral("CAIXA_FPAGAMENTO"), QStringLiteral("Forma de Pagamento")},
        {QStringLiteral("CAIXA_FUNCIONARIO"), QStringLiteral("Cod. Fun.")},
        {QStringLiteral("CAIXA_VCOMISSAO"), QStringLiteral("Comissão")},
        {QStringLiteral("CAIXA_OBS"), QStringLiteral("Observações/Descrição/Motivo")}};
    return r.value(coluna, coluna);
}

}  // namespace

TformModuloCaixaEditar::TformModuloCaixaEditar(bool adicionar, int codigo, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloCaixaEditar>()),
      m_adicionar(adicionar), m_codigo(adicionar ? 0 : codigo), m_livro(conexao()) {
    ui->setupUi(this);
    ui->ed_dt_emissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->ed_conta->lineEdit()->setMaxLength(30);
    ui->ed_pagamento->lineEdit()->setMaxLength(30);
    ui->ed_pagamento->addItems(formasDePagamento());
    // The employee code accepts only non-negative whole numbers up to 999999999, so toInt never
    // overflows on it.
    ui->ed_funcionario_codigo->setValidator(new QIntValidator(0, 999999999, this));
    for (QLineEdit* c : {ui->ed_Vr_Custo, ui->ed_entrada, ui->ed_saida, ui->ed_juros_recebidos,
                         ui->ed_juros_pagos, ui->ed_saldo_caixa, ui->ed_comissao}) {
        plataforma::applyMoneyKeys(c, plataforma::MoneyKeys::Finance);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->setMaxLength(20);
        // Leaving a box shows its amount as the money boxes do ("1234,50").
        connect(c, &QLineEdit::editingFinished, this, [c] {
            // The text is rewritten only when it parses and is not empty, so an unreadable entry
            // stays as typed for lerValor to refuse on confirm.
            if (const ValorDigitado v = lerValorDigitado(c->text()); v && !c->text().isEmpty())
                c->setText(v->entrada());
        });
    }
    // The balance of a new row is the database's to store: while adding it is shown, not typed.
    ui->ed_saldo_caixa->setReadOnly(m_adicionar);
    // Taking the focus away as well as making the box read-only keeps Tab from stopping on a box
    // the user cannot change.
    if (m_adicionar) ui->ed_saldo_caixa->setFocusPolicy(Qt::NoFocus);
    // The four amounts that feed the balance preview; the cost and commission boxes are not
    // connected, so changing them never moves it.
    for (QLineEdit* c : {ui->ed_entrada, ui->ed_saida, ui->ed_juros_recebidos, ui->ed_juros_pagos})
        connect(c, &QLineEdit::textChanged, this, &TformModuloCaixaEditar::recalcularSaldo);
    // A balance typed over a stored row (an opening balance, a cash count) is kept as typed.
    connect(ui->ed_saldo_caixa, &QLineEdit::textEdited, this, [this] { m_saldoDigitado = true; });
    // The filter is what lets eventFilter copy the cost into the outflow when the outflow box
    // gains focus.
    ui->ed_saida->installEventFilter(this);
    connect(ui->ed_funcionario_codigo, &QLineEdit::textEdited, this,
            &TformModuloCaixaEditar::mostrarFuncionarioDoCodigo);
    connect(ui->ed_funcionario, &QComboBox::activated, this, [this](int i) {
        // Picking a name from the combo writes its FUN_CODIGO, stored as the item's data, into the
        // code box. The box's textEdited does not fire from this setText, so there is no loop
        // back.
        ui->ed_funcionario_codigo->setText(ui->ed_funcionario->itemData(i).toString());
    });
    connect(ui->PesquisarCliente, &QToolButton::clicked, this,
            &TformModuloCaixaEditar::PesquisarClienteClick);
    connect(ui->bntConfirmar, &QPushButton::clicked, this, &TformModuloCaixaEditar::bntConfirmarClick);
    connect(ui->bntCancelar, &QPushButton::clicked, this, &TformModuloCaixaEditar::reject);
}

TformModuloCaixaEditar::~TformModuloCaixaEditar() = default;

void TformModuloCaixaEditar::carregarFuncionarios() {
    // The code is saved before clear and put back after reloading, then the combo is matched to it
    // again, so a reload keeps the selected employee.
    const QString codigo = ui->ed_funcionario_codigo->text();
    ui->ed_funcionario->clear();
    try {
        const sql::Linhas l = sql::linhas(
            conexao(), QStringLiteral("SELECT FUN_CODIGO, FUN_NOME FROM FUNCIONARIOS ORDER BY FUN_NOME"));
        // The name is the visible text and the code is the item data, which findData and itemData
        // rely on.
        for (const auto& linha : l.linhas) ui->ed_funcionario->addItem(linha[1].toString(), linha[0]);
    } catch (const plataforma::DbError&) {
        // No list: the code is still typed and checked when confirming.
    }
    ui->ed_funcionario_codigo->setText(codigo);
    mostrarFuncionarioDoCodigo();
}

void TformModuloCaixaEditar::mostrarFuncionarioDoCodigo() {
    bool ok = false;
    const int codigo = ui->ed_funcionario_codigo->text().toInt(&ok);
    // A code that is not a number, or that no employee has, leaves the combo blank (-1).
    // valoresDasCaixas then refuses the employee.
    ui->ed_funcionario->setCurrentIndex(ok ? ui->ed_funcionario->findData(codigo) : -1);
}

bool TformModuloCaixaEditar::FormShow() {
    ui->ed_conta->setFocus();
    try {
        // The account combo stays editable, so a failure here only leaves the suggestion list
        // empty.
        ui->ed_conta->addItems(m_livro.contasEmUso());
    } catch (const plataforma::DbError&) {
        // The accounts in use are a convenience: the account is typed all the same.
    }
    if (m_adicionar) {
        try {
            // On failure the error is shown and m_saldoAntes keeps its default Dinheiro, so the
            // preview starts from that value instead of aborting the window.
            m_saldoAntes = m_livro.saldoAtual();
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(legendaComVersao(),
                                    QStringLiteral("Erro ao ler o saldo atual do caixa."), e);
        }
        const QDateTime agora = QDateTime::currentDateTime();
        ui->ed_dt_emissao->setDate(agora.date());
        ui->ed_hr_emissao->setTime(agora.time());
        for (QLineEdit* c : {ui->ed_Vr_Custo, ui->ed_entrada, ui->ed_saida, ui->ed_juros_recebidos,
                             ui->ed_juros_pagos, ui->ed_comissao})
            c->setText(Dinheiro().entrada());
        ui->ed_conta->setCurrentIndex(-1);
        ui->ed_conta->setEditText(QString());
        ui->ed_pagamento->setCurrentIndex(-1);
        ui->ed_pagamento->setEditText(QString());
        // A new row proposes globais().funcionarioCodigo as its employee; carregarFuncionarios
        // below then selects the matching name.
        ui->ed_funcionario_codigo->setText(QString::number(globais().funcionarioCodigo));
        recalcularSaldo();
    } else {
        try {
            // m_lido is the baseline for the preview, the changed-column diff and conflict
            // detection, so it must be filled before mostrarLinha.
            m_lido = m_livro.linha(m_codigo);
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(legendaComVersao(),
                                    QStringLiteral("Erro ao ler a movimentação do caixa."), e);
            return false;
        }
        if (m_lido.isEmpty()) {
            mensagens().warning(legendaComVersao(),
                                QStringLiteral("Esta movimentação não existe mais: outra estação "
                                               "a apagou."));
            return false;
        }
        // The code is shown zero-padded to five digits, e.g. 42 shows as "00042"; a code of more
        // than five digits shows in full.
        ui->DBEdit1->setText(QStringLiteral("%1").arg(m_codigo, 5, 10, QLatin1Char('0')));
        mostrarLinha(m_lido);
    }
    // The employee list is loaded last, after the code box has been set by either branch, so the
    // name shown matches the code.
    carregarFuncionarios();
    return true;
}

void TformModuloCaixaEditar::mostrarLinha(const QVariantMap& linha, const QStringList& so) {
    // With `so` empty every column is filled; conflitoAoSalvar passes the columns another
    // workstation changed so the user's other edits stay.
    const auto mostra = [&](const char* coluna) {
        return so.isEmpty() || so.contains(QLatin1String(coluna));
    };
    const auto dinheiro = [&](QLineEdit* c, const char* coluna) {
        if (!mostra(coluna)) return;
        const QVariant v = linha.value(QLatin1String(coluna));
        // A null amount shows as an empty box, not as zero, so lerValor would ask for it on
        // confirm.
        c->setText(v.isNull() ? QString() : Dinheiro::doBanco(v).entrada());
    };
    const auto texto = [&](const char* coluna) { return textoDe(linha.value(QLatin1String(coluna))); };
    if (mostra("CAIXA_CONTA")) ui->ed_conta->setEditText(texto("CAIXA_CONTA"));
    if (mostra("CAIXA_DOCUMENTO")) ui->ed_documento->setText(texto("CAIXA_DOCUMENTO"));
    if (mostra("CAIXA_DATA")) ui->ed_dt_emissao->setDate(linha.value(QStringLiteral("CAIXA_DATA")).toDate());
    if (mostra("CAIXA_HORA")) ui->ed_hr_emissao->setTime(linha.value(QStringLiteral("CAIXA_HORA")).toTime());
    dinheiro(ui->ed_Vr_Custo, "CAIXA_VCUSTO");
    dinheiro(ui->ed_entrada, "CAIXA_ENTRADA");
    dinheiro(ui->ed_saida, "CAIXA_SAIDA");
    dinheiro(ui->ed_juros_recebidos, "CAIXA_RJUROS");
    dinheiro(ui->ed_juros_pagos, "CAIXA_PJUROS");
    dinheiro(ui->ed_comissao, "CAIXA_VCOMISSAO");
    if (mostra("CAIXA_FPAGAMENTO")) ui->ed_pagamento->setEditText(texto("CAIXA_FPAGAMENTO"));
    if (mostra("CAIXA_FUNCIONARIO")) {
        ui->ed_funcionario_codigo->setText(texto("CAIXA_FUNCIONARIO"));
        mostrarFuncionarioDoCodigo();
    }
    if (mostra("CAIXA_OBS")) ui->ed_obs->setPlainText(texto("CAIXA_OBS"));
    if (mostra("CAIXA_VATUAL")) {
        dinheiro(ui->ed_saldo_caixa, "CAIXA_VATUAL");
        // Loading a stored balance clears the typed flag, so the preview again follows the amounts
        // from that balance.
        m_saldoDigitado = false;
    }
    // Refreshes the preview after the fill, because the textChanged signals fired while boxes were
    // still half filled.
    recalcularSaldo();
}

void TformModuloCaixaEditar::recalcularSaldo() {
    // The preview of the rule the database applies: the cost does not move the balance.
    Lancamento l;
    // An unreadable or empty box counts as a default Dinheiro here, so the preview keeps updating
    // while the user types.
    const auto valor = [](QLineEdit* c) { return lerValorDigitado(c->text()).value_or(Dinheiro()); };
    l.entrada = valor(ui->ed_entrada);
    l.saida = valor(ui->ed_saida);
    l.jurosRecebidos = valor(ui->ed_juros_recebidos);
    l.jurosPagos = valor(ui->ed_juros_pagos);
    if (m_adicionar) {
        // In add mode the preview is saldoApos applied to the balance read in FormShow with the
        // typed amounts.
        ui->ed_saldo_caixa->setText(financeiro::saldoApos(m_saldoAntes, l).entrada());
        return;
    }
    // A stored row: its balance moves by the change of its amounts, unless one was typed.
    if (m_saldoDigitado || m_lido.isEmpty()) return;
    Lancamento antes;
    const auto lido = [&](const char* c) { return Dinheiro::doBanco(m_lido.value(QLatin1String(c))); };
    antes.entrada = lido("CAIXA_ENTRADA");
    antes.saida = lido("CAIXA_SAIDA");
    antes.jurosRecebidos = lido("CAIXA_RJUROS");
    antes.jurosPagos = lido("CAIXA_PJUROS");
    const Dinheiro saldo = lido("CAIXA_VATUAL");
    // The result is the stored balance moved by saldoApos with the new amounts, less saldoApos
    // from a zero balance with the old amounts. When no amount changed, this is the difference the
    // two saldoApos calls produce for the same amounts.
    ui->ed_saldo_caixa->setText(
        (financeiro::saldoApos(saldo, l) - financeiro::saldoApos(Dinheiro(), antes)).entrada());
}

bool TformModuloCaixaEditar::eventFilter(QObject* o, QEvent* e) {
    // Entering the outflow while it is not above 0: a purchase typed as a cost becomes an
    // outflow of the same amount.
    if (o == ui->ed_saida && e->type() == QEvent::FocusIn) {
        const auto saida = lerValorDigitado(ui->ed_saida->text());
        // The copy happens only when the outflow is unreadable or not positive, e.g. cost "50,00"
        // and outflow "0,00" makes the outflow "50,00". An outflow already above zero is never
        // overwritten, and an unreadable cost copies nothing.
        if (!saida || !saida->positivo()) {
            if (const auto custo = lerValorDigitado(ui->ed_Vr_Custo->text()))
                ui->ed_saida->setText(custo->entrada());
        }
    }
    // The event is never consumed, so the box still receives its focus normally.
    return QDialog::eventFilter(o, e);
}

void TformModuloCaixaEditar::PesquisarClienteClick() {
    // Picks an employee through controller::escolherFuncionario and, on success, reads the chosen
    // FUN_CODIGO from formBanco's employee query.
    if (!controller::escolherFuncionario(this)) return;
    const QVariant codigo = formBanco->qFuncionarios->value(QStringLiteral("FUN_CODIGO"));
    if (!codigo.isNull()) ui->ed_funcionario_codigo->setText(codigo.toString());
    // Reloading also re-matches the combo to the new code through mostrarFuncionarioDoCodigo.
    carregarFuncionarios();  // the register may have gained an employee meanwhile
}

std::optional<Dinheiro> TformModuloCaixaEditar::lerValor(QLineEdit* caixa, const QString& vazio,
                                                        const QString& rotulo,
                                                        bool negativoPermitido) {
    const auto recusar = [&](const QString& texto) -> std::optional<Dinheiro> {
        mensagens().warning(legendaComVersao(), texto);
        caixa->setFocus();
        return std::nullopt;
    };
    // Blanks are refused with the field's own "or leave it zero" text before parsing, so the
    // parser only sees real input.
    if (caixa->text().trimmed().isEmpty()) return recusar(vazio);
    const ValorDigitado v = lerValorDigitado(caixa->text(), rotulo);
    if (!v) return recusar(v.erro);
    // When negatives are allowed, a negative amount is checked by its magnitude, e.g. -150 cents
    // is checked as 150 cents. Otherwise the value goes as is to recusaDeValor, which decides
    // whether a negative is refused.
    const Dinheiro limite = negativoPermitido && v->centavos() < 0 ? -*v : *v;
    // A non-empty reason means the amount is refused, and it is shown after the field's caption.
    const QString porque = financeiro::recusaDeValor(limite);
    if (!porque.isEmpty()) return recusar(QStringLiteral("%1: %2").arg(rotulo, porque));
    return v;
}

QVariantMap TformModuloCaixaEditar::valoresDasCaixas(bool* ok) {
    *ok = false;
    QVariantMap v;
    const QString conta = ui->ed_conta->currentText().trimmed();
    const auto recusar = [&](QWidget* caixa, const QString& texto) {
        mensagens().warning(legendaComVersao(), texto);
        caixa->setFocus();
        return QVariantMap();
    };
    // The checks run in the window's order and stop at the first failure, so the box that gets the
    // focus is the first one in error.
    if (conta.isEmpty()) return recusar(ui->ed_conta, QStringLiteral("Preencha a conta de lançamento."));
    if (ui->ed_documento->text().trimmed().isEmpty())
        return recusar(ui->ed_documento, QStringLiteral("Preencha o campo \"Documento\"."));
    struct Campo {
        QLineEdit* caixa;
        const char* coluna;
        const char* vazio;
        const char* rotulo;
    };
    const Campo antes[] = {
        {ui->ed_Vr_Custo, "CAIXA_VCUSTO", "Informe o valor de custo, ou deixe zerado!", "Valor Custo"},
        {ui->ed_entrada, "CAIXA_ENTRADA", "Informe o valor de entrada, ou deixe zerado!", "Valor de Entrada"},
        {ui->ed_saida, "CAIXA_SAIDA", "Informe o valor de saída, ou deixe zerado!", "Saída de Caixa"},
        {ui->ed_juros_recebidos, "CAIXA_RJUROS", "Informe os juros recebidos, ou deixe zerado!", "Juros Recebidos"},
        {ui->ed_juros_pagos, "CAIXA_PJUROS", "Informe os juros pagos, ou deixe zerado!", "Juros Pagos"},
    };
    for (const Campo& c : antes) {
        const auto d = lerValor(c.caixa, QString::fromUtf8(c.vazio), QString::fromUtf8(c.rotulo));
        if (!d) return {};
        v.insert(QLatin1String(c.coluna), d->paraBanco());
    }
    // Only an edit with a typed balance writes CAIXA_VATUAL, and it may be negative. Otherwise v
    // has no balance column and the diff in bntConfirmarClick never sends one.
    if (!m_adicionar && m_saldoDigitado) {
        // A typed balance is written as typed; otherwise the cash book carries the row's
        // balance by the change of its amounts. An empty one would leave the later ones empty.
        const auto s = lerValor(ui->ed_saldo_caixa, QStringLiteral("Informe o saldo em caixa."),
                                QStringLiteral("Saldo em Caixa"), true);
        if (!s) return {};
        v.insert(QStringLiteral("CAIXA_VATUAL"), s->paraBanco());
    }
    bool codigoOk = false;
    const int funcionario = ui->ed_funcionario_codigo->text().toInt(&codigoOk);
    // Both the code and a selected, named combo entry are required, so a number that matches no
    // employee is refused.
    if (!codigoOk || ui->ed_funcionario->currentIndex() < 0 ||
        ui->ed_funcionario->currentText().isEmpty())
        return recusar(ui->ed_funcionario_codigo, QStringLiteral("Informe o funcionário."));
    v.insert(QStringLiteral("CAIXA_FUNCIONARIO"), funcionario);
    const auto comissao = lerValor(ui->ed_comissao,
                                   QStringLiteral("Informe se houve valor de comissão, ou deixe zerado!"),
                                   QStringLiteral("Comissão"));
    if (!comissao) return {};
    v.insert(QStringLiteral("CAIXA_VCOMISSAO"), comissao->paraBanco());
    const QString forma = ui->ed_pagamento->currentText().trimmed();
    if (forma.isEmpty()) return recusar(ui->ed_pagamento, QStringLiteral("Informe a forma de pagamento"));
    const QString obs = ui->ed_obs->toPlainText();
    if (obs.trimmed().isEmpty())
        return recusar(ui->ed_obs, QStringLiteral("Informe o motivo do lançamento."));
    v.insert(QStringLiteral("CAIXA_CONTA"), conta);
    v.insert(QStringLiteral("CAIXA_DOCUMENTO"), ui->ed_documento->text().trimmed());
    v.insert(QStringLiteral("CAIXA_FPAGAMENTO"), forma);
    v.insert(QStringLiteral("CAIXA_OBS"), obs);
    *ok = true;
    return v;
}

void TformModuloCaixaEditar::bntConfirmarClick() {
    bool ok = false;
    const QVariantMap v = valoresDasCaixas(&ok);
    if (!ok) return;
    const auto d = [&](const char* coluna) { return Dinheiro::doBanco(v.value(QLatin1String(coluna))); };
    // A row must move cash one way or the other, so both amounts zero or negative is refused
    // before any question is asked.
    if (!d("CAIXA_ENTRADA").positivo() && !d("CAIXA_SAIDA").positivo()) {
        mensagens().warning(legendaComVersao(),
                            QStringLiteral("ATENÇÃO: O valor de Entrada ou Saída tem que ser maior que zero!"));
        return;
    }
    // Only what the user changed is written (edit mode).
    QVariantMap mudou, lidos;
    if (!m_adicionar) {
        // Each column of v is compared with m_lido; unchanged ones are skipped and the old value
        // of each changed one is kept in lidos. corrigir uses lidos to write only while the row
        // still holds them.
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            const QVariant antes = m_lido.value(it.key());
            if (mesmoValor(it.key(), antes, it.value())) continue;
            mudou.insert(it.key(), it.value());
            lidos.insert(it.key(), antes);
        }
    }
    QString pergunta = QStringLiteral("Confirmar salvamento de dados desta conta?");
    // The balance this row stores moves when its amounts change or a balance is typed, and the
    // later ones move with it.
    if (!m_adicionar && !mesmoValor(QStringLiteral("CAIXA_VATUAL"), m_lido.value(QStringLiteral("CAIXA_VATUAL")),
                                    lerValorDigitado(ui->ed_saldo_caixa->text()).value_or(Dinheiro()).paraBanco())) {
        try {
            pergunta += QStringLiteral("\r\r") + financeiro::avisoDeSaldosPosteriores(m_livro.posteriores(m_codigo));
        } catch (const plataforma::DbError&) {
            // The count is a courtesy: the save says what it could not do.
        }
    }
    // The question is trimmed because the added warning text may be empty, which would leave
    // trailing breaks.
    if (!mensagens().question(legendaComVersao(), pergunta.trimmed())) return;
    try {
        if (m_adicionar) {
            Lancamento l;
            l.conta = v.value(QStringLiteral("CAIXA_CONTA")).toString();
            l.documento = v.value(QStringLiteral("CAIXA_DOCUMENTO")).toString();
            l.custo = d("CAIXA_VCUSTO");
            l.entrada = d("CAIXA_ENTRADA");
            l.saida = d("CAIXA_SAIDA");
            l.jurosRecebidos = d("CAIXA_RJUROS");
            l.jurosPagos = d("CAIXA_PJUROS");
            l.formaPagamento = v.value(QStringLiteral("CAIXA_FPAGAMENTO")).toString();
            l.funcionario = v.value(QStringLiteral("CAIXA_FUNCIONARIO")).toInt();
            l.comissao = d("CAIXA_VCOMISSAO");
            l.observacao = v.value(QStringLiteral("CAIXA_OBS")).toString();
            // A new row goes through lancamentoManual and lancar with the current time; the date
            // and time boxes are not read here.
            const financeiro::Lancado feito =
                m_livro.lancar(financeiro::lancamentoManual(l), QDateTime::currentDateTime());
            m_codigo = feito.codigo;
        } else if (!mudou.isEmpty() && m_livro.corrigir(m_codigo, mudou, lidos) == 0) {
            conflitoAoSalvar(mudou);
            return;
        }
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(),
                                QStringLiteral("Erro ao salvar a movimentação do caixa."), e);
        return;
    }
    // Set before accept, so reject is never asked to confirm after a save.
    m_feito = true;
    mensagens().plain(QStringLiteral("Dados salvos com sucesso!"));
    accept();
}

void TformModuloCaixaEditar::conflitoAoSalvar(const QVariantMap& mudou) {
    QVariantMap agora;
    try {
        agora = m_livro.linha(m_codigo);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(),
                                QStringLiteral("Erro ao ler a movimentação do caixa."), e);
        return;
    }
    if (agora.isEmpty()) {
        mensagens().warning(legendaComVersao(),
                            QStringLiteral("Esta movimentação não existe mais: outra "
                                           "estação a apagou. Nada foi gravado."));
        // close on a QDialog goes through reject, where m_feito lets it close without the cancel
        // question.
        m_feito = true;  // nothing left to save: the window closes without asking
        close();
        return;
    }
    // What another workstation changed since the row was read.
    QStringList outros;
    // Every column that differs between the row as first read and as read now counts as changed by
    // another workstation.
    for (auto it = agora.cbegin(); it != agora.cend(); ++it)
        if (!mesmoValor(it.key(), m_lido.value(it.key()), it.value())) outros << it.key();
    QString texto = QStringLiteral("Outro terminal alterou esta movimentação depois que você a abriu, "
                                   "e nada foi gravado.");
    for (auto it = mudou.cbegin(); it != mudou.cend(); ++it) {
        // Only fields both sides changed are described; a field changed only by the other
        // workstation is reloaded without being named.
        if (!outros.contains(it.key())) continue;
        texto += QStringLiteral("\r\rCampo \"%1\": gravado agora %2; você digitou %3.")
                     .arg(rotuloDe(it.key()), valorParaLer(it.key(), agora.value(it.key())),
                          valorParaLer(it.key(), it.value()));
    }
    texto += QStringLiteral("\r\rRecarregar? Os campos alterados pelo outro terminal passam a mostrar o que "
                            "ele gravou; os demais continuam como você digitou.");
    if (!mensagens().question(legendaComVersao(), texto)) return;
    // Recarregar: the other workstation's values come in; the user's other changes stay.
    m_lido = agora;
    mostrarLinha(agora, outros);
    // The box of the first field both changed, so the user sees what came in.
    const QHash<QString, QWidget*> caixas = {
        {QStringLiteral("CAIXA_CONTA"), ui->ed_conta}, {QStringLiteral("CAIXA_DOCUMENTO"), ui->ed_documento},
        {QStringLiteral("CAIXA_VCUSTO"), ui->ed_Vr_Custo}, {QStringLiteral("CAIXA_ENTRADA"), ui->ed_entrada},
        {QStringLiteral("CAIXA_SAIDA"), ui->ed_saida}, {QStringLiteral("CAIXA_RJUROS"), ui->ed_juros_recebidos},
        {QStringLiteral("CAIXA_PJUROS"), ui->ed_juros_pagos}, {QStringLiteral("CAIXA_VATUAL"), ui->ed_saldo_caixa},
        {QStringLiteral("CAIXA_FPAGAMENTO"), ui->ed_pagamento},
        {QStringLiteral("CAIXA_FUNCIONARIO"), ui->ed_funcionario_codigo},
        {QStringLiteral("CAIXA_VCOMISSAO"), ui->ed_comissao}, {QStringLiteral("CAIXA_OBS"), ui->ed_obs}};
    // mudou's iteration order is the map's key order, so the focused box is the first such column
    // alphabetically, not on screen.
    for (auto it = mudou.cbegin(); it != mudou.cend(); ++it)
        if (outros.contains(it.key()) && caixas.contains(it.key())) {
            caixas.value(it.key())->setFocus();
            break;
        }
}

bool TformModuloCaixaEditar::podeFechar() {
    // After a save, or after the row was found deleted, closing asks nothing; otherwise the user
    // must confirm losing changes.
    return m_feito ||
           mensagens().question(legendaComVersao(),
                                QStringLiteral("Tem certeza que deseja cancelar? Todos os dados "
                                               "modificados serão perdidos!"));
}

// Esc, "Cancelar" and the title bar all come here (QDialog closes through reject).
void TformModuloCaixaEditar::reject() {
    if (podeFechar()) QDialog::reject();
}

bool abrirModuloCaixaEditar(bool adicionar, int codigo, QWidget* pai) {
    TformModuloCaixaEditar janela(adicionar, codigo, pai);
    // A false FormShow has already explained itself, so the dialog is never shown and nothing
    // counts as saved.
    if (!janela.FormShow()) return false;
    janela.exec();
    return janela.feito();
}

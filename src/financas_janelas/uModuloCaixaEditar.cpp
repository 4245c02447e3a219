/*
 * The window that adds one cash-book row or corrects a stored one. FormShow must run before exec:
 * it reads the row, or the current balance when adding, and returns false when there is nothing to
 * show. Amounts typed into the boxes drive recalcularSaldo's balance preview. bntConfirmarClick
 * validates through lancamentoDasCaixas, asks the user, and saves with LivroCaixa::lancar for a
 * new row or corrigir for a stored one, comparing against m_lido, the row as read. When corrigir
 * writes nothing, conflitoAoSalvar rereads the row and uses the campos() table to show field by
 * field what the other workstation wrote. m_feito lets the window close without asking.
 */
#include "uModuloCaixaEditar.h"

#include <QIntValidator>

#include "Consultas.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "Salvamento.h"
#include "PagamentoFuncionarios.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uModuloCaixaEditar.h"

using financas::Lancamento;
using plataforma::mensagens;

namespace {

QString conexao() { return TformBanco::CONEXAO_BANCO; }

// Empty text becomes "(vazio)" and anything else is quoted, so an empty field still reads clearly
// in the conflict message.
QString entreAspas(const QString& t) { return t.isEmpty() ? QStringLiteral("(vazio)") : QLatin1Char('"') + t + QLatin1Char('"'); }
QString dinheiroParaLer(Dinheiro d) { return d.exibicao(); }

}  // namespace

TformModuloCaixaEditar::TformModuloCaixaEditar(bool adicionar, int codigo, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformModuloCaixaEditar>()),
      m_adicionar(adicionar), m_codigo(adicionar ? 0 : codigo), m_livro(conexao()) {
    ui->setupUi(this);
    ui->ed_dt_emissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ui->ed_conta->lineEdit()->setMaxLength(30);
    ui->ed_pagamento->lineEdit()->setMaxLength(30);
    ui->ed_pagamento->addItems(financas::formasDePagamento());
    // The range keeps the later toInt within an int.
    ui->ed_funcionario_codigo->setValidator(new QIntValidator(0, 999999999, this));
    for (QLineEdit* c : {ui->ed_Vr_Custo, ui->ed_entrada, ui->ed_saida, ui->ed_juros_recebidos,
                         ui->ed_juros_pagos, ui->ed_saldo_caixa, ui->ed_comissao}) {
        plataforma::applyMoneyKeys(c, plataforma::MoneyKeys::Finance);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->setMaxLength(20);
        // Leaving a box shows its amount as the money boxes do ("1234,50").
        connect(c, &QLineEdit::editingFinished, this, [c] {
            // Text that does not parse is left as typed, so the check on confirming reports it.
            if (const ValorDigitado v = lerValorDigitado(c->text()); v && !c->text().isEmpty())
                c->setText(v->entrada());
        });
    }
    // The balance of a new row is the database's to store: while adding it is shown, not typed.
    ui->ed_saldo_caixa->setReadOnly(m_adicionar);
    if (m_adicionar) ui->ed_saldo_caixa->setFocusPolicy(Qt::NoFocus);
    // Only these four amounts move the preview; the cost and the commission do not, matching
    // recalcularSaldo.
    for (QLineEdit* c : {ui->ed_entrada, ui->ed_saida, ui->ed_juros_recebidos, ui->ed_juros_pagos})
        connect(c, &QLineEdit::textChanged, this, &TformModuloCaixaEditar::recalcularSaldo);
    // A balance typed over a stored row (an opening balance, a cash count) is kept as typed.
    connect(ui->ed_saldo_caixa, &QLineEdit::textEdited, this, [this] { m_saldoDigitado = true; });
    // Watched for focus in eventFilter.
    ui->ed_saida->installEventFilter(this);
    connect(ui->ed_funcionario_codigo, &QLineEdit::textEdited, this,
            &TformModuloCaixaEditar::mostrarFuncionarioDoCodigo);
    // activated fires only on a user's choice, and setText does not emit textEdited, so the name
    // and the code never update each other in a loop.
    connect(ui->ed_funcionario, &QComboBox::activated, this, [this](int i) {
        ui->ed_funcionario_codigo->setText(ui->ed_funcionario->itemData(i).toString());
    });
    connect(ui->PesquisarCliente, &QToolButton::clicked, this,
            &TformModuloCaixaEditar::PesquisarClienteClick);
    connect(ui->bntConfirmar, &QPushButton::clicked, this, &TformModuloCaixaEditar::bntConfirmarClick);
    connect(ui->bntCancelar, &QPushButton::clicked, this, &TformModuloCaixaEditar::reject);
}

TformModuloCaixaEditar::~TformModuloCaixaEditar() = default;

void TformModuloCaixaEditar::carregarFuncionarios() {
    const QString codigo = ui->ed_funcionario_codigo->text();
    ui->ed_funcionario->clear();
    try {
        // Names are shown and codes are kept as item data, which mostrarFuncionarioDoCodigo
        // matches with findData.
        for (const auto& [cod, nome] : financas::funcionariosPorNome(conexao())) ui->ed_funcionario->addItem(nome, cod);
    } catch (const plataforma::DbError&) {
        // No list: the code is still typed and checked when confirming.
    }
    // After refilling, the typed code is matched to a name again; a code not in the list leaves no
    // selection, which confirming refuses.
    ui->ed_funcionario_codigo->setText(codigo);
    mostrarFuncionarioDoCodigo();
}

void TformModuloCaixaEditar::mostrarFuncionarioDoCodigo() {
    bool ok = false;
    const int codigo = ui->ed_funcionario_codigo->text().toInt(&ok);
    ui->ed_funcionario->setCurrentIndex(ok ? ui->ed_funcionario->findData(codigo) : -1);
}

bool TformModuloCaixaEditar::FormShow() {
    ui->ed_conta->setFocus();
    try {
        ui->ed_conta->addItems(m_livro.contasEmUso());
    } catch (const plataforma::DbError&) {
        // The accounts in use are a convenience: the account is typed all the same.
    }
    if (m_adicionar) {
        try {
            // If this fails, the error is shown and the window still opens with m_saldoAntes
            // unchanged.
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
        // A new row defaults to the employee code held in globais().
        ui->ed_funcionario_codigo->setText(QString::number(globais().funcionarioCodigo));
        recalcularSaldo();
    } else {
        try {
            m_lido = m_livro.ler(m_codigo);
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(legendaComVersao(),
                                    QStringLiteral("Erro ao ler a movimentação do caixa."), e);
            return false;
        }
        // A row that no longer exists returns false, so abrirModuloCaixaEditar never shows the
        // window.
        if (!m_lido) {
            mensagens().warning(legendaComVersao(),
                                QStringLiteral("Esta movimentação não existe mais: outra estação "
                                               "a apagou."));
            return false;
        }
        ui->DBEdit1->setText(QStringLiteral("%1").arg(m_codigo, 5, 10, QLatin1Char('0')));
        mostrarLinha(*m_lido);
    }
    // Runs last so the code just shown, read or default, gets its name selected.
    carregarFuncionarios();
    return true;
}

// One entry per editable field: the database column, the label, the box, and a formatter from a
// row to readable text. A save error's column is mapped to a box through it, and conflitoAoSalvar
// compares the read, current and typed rows through the formatters.
std::vector<TformModuloCaixaEditar::Campo> TformModuloCaixaEditar::campos() const {
    using financas::LinhaDoCaixa;
    // Turns a member pointer into a formatter, so each entry names only its field.
    const auto texto = [](QString Lancamento::*campo) {
        return [campo](const LinhaDoCaixa& l) { return entreAspas(l.lancamento.*campo); };
    };
    const auto dinheiro = [](Dinheiro Lancamento::*campo) {
        return [campo](const LinhaDoCaixa& l) { return dinheiroParaLer(l.lancamento.*campo); };
    };
    return {
        {"CAIXA_CONTA", QStringLiteral("Conta"), ui->ed_conta, texto(&Lancamento::conta)},
        {"CAIXA_DOCUMENTO", QStringLiteral("Documento"), ui->ed_documento, texto(&Lancamento::documento)},
        {"CAIXA_VCUSTO", QStringLiteral("Valor Custo"), ui->ed_Vr_Custo, dinheiro(&Lancamento::custo)},
        {"CAIXA_ENTRADA", QStringLiteral("Valor de Entrada"), ui->ed_entrada, dinheiro(&Lancamento::entrada)},
        {"CAIXA_SAIDA", QStringLiteral("Saída de Caixa"), ui->ed_saida, dinheiro(&Lancamento::saida)},
        {"CAIXA_RJUROS", QStringLiteral("Juros Recebidos"), ui->ed_juros_recebidos, dinheiro(&Lancamento::jurosRecebidos)},
        {"CAIXA_PJUROS", QStringLiteral("Juros Pagos"), ui->ed_juros_pagos, dinheiro(&Lancamento::jurosPagos)},
        {"CAIXA_VATUAL", QStringLiteral("Saldo em Caixa"), ui->ed_saldo_caixa,
         [](const LinhaDoCaixa& l) { return dinheiroParaLer(l.saldo); }},
        {"CAIXA_FPAGAMENTO", QStringLiteral("Forma de Pagamento"), ui->ed_pagamento, texto(&Lancamento::formaPagamento)},
        {"CAIXA_FUNCIONARIO", QStringLiteral("Cod. Fun."), ui->ed_funcionario_codigo,
         [](const LinhaDoCaixa& l) {
             return l.lancamento.funcionario ? QString::number(*l.lancamento.funcionario) : QStringLiteral("(vazio)");
         }},
        {"CAIXA_VCOMISSAO", QStringLiteral("Comissão"), ui->ed_comissao, dinheiro(&Lancamento::comissao)},
        {"CAIXA_OBS", QStringLiteral("Observações/Descrição/Motivo"), ui->ed_obs, texto(&Lancamento::observacao)},
    };
}

void TformModuloCaixaEditar::mostrarLinha(const financas::LinhaDoCaixa& linha, const QList<QWidget*>& so) {
    // An empty list means every box; otherwise only the listed boxes are overwritten.
    const auto mostra = [&](QWidget* caixa) { return so.isEmpty() || so.contains(caixa); };
    const Lancamento& l = linha.lancamento;
    const auto dinheiro = [&](QLineEdit* c, Dinheiro v) {
        if (mostra(c)) c->setText(v.entrada());
    };
    if (mostra(ui->ed_conta)) ui->ed_conta->setEditText(l.conta);
    if (mostra(ui->ed_documento)) ui->ed_documento->setText(l.documento);
    // Date and time are not in campos(), so only a full load sets them.
    if (so.isEmpty()) {
        ui->ed_dt_emissao->setDate(linha.data);
        ui->ed_hr_emissao->setTime(linha.hora);
    }
    dinheiro(ui->ed_Vr_Custo, l.custo);
    dinheiro(ui->ed_entrada, l.entrada);
    dinheiro(ui->ed_saida, l.saida);
    dinheiro(ui->ed_juros_recebidos, l.jurosRecebidos);
    dinheiro(ui->ed_juros_pagos, l.jurosPagos);
    dinheiro(ui->ed_comissao, l.comissao);
    if (mostra(ui->ed_pagamento)) ui->ed_pagamento->setEditText(l.formaPagamento);
    if (mostra(ui->ed_funcionario_codigo)) {
        ui->ed_funcionario_codigo->setText(l.funcionario ? QString::number(*l.funcionario) : QString());
        mostrarFuncionarioDoCodigo();
    }
    if (mostra(ui->ed_obs)) ui->ed_obs->setPlainText(l.observacao);
    if (mostra(ui->ed_saldo_caixa)) {
        dinheiro(ui->ed_saldo_caixa, linha.saldo);
        // setText does not emit textEdited, so the box now holds a stored balance and the flag is
        // cleared to match.
        m_saldoDigitado = false;
    }
    recalcularSaldo();
}

void TformModuloCaixaEditar::recalcularSaldo() {
    // The preview of the rule the database applies: the cost does not move the balance.
    Lancamento l;
    const auto valor = [](QLineEdit* c) { return lerValorDigitado(c->text()).value_or(Dinheiro()); };
    l.entrada = valor(ui->ed_entrada);
    l.saida = valor(ui->ed_saida);
    l.jurosRecebidos = valor(ui->ed_juros_recebidos);
    l.jurosPagos = valor(ui->ed_juros_pagos);
    if (m_adicionar) {
        // Adding: the balance read in FormShow, carried by the typed amounts.
        ui->ed_saldo_caixa->setText(financas::saldoApos(m_saldoAntes, l).entrada());
        return;
    }
    // A stored row: its balance moves by the change of its amounts, unless one was typed.
    if (m_saldoDigitado || !m_lido) return;
    ui->ed_saldo_caixa->setText(
        (financas::saldoApos(m_lido->saldo, l) - financas::saldoApos(Dinheiro(), m_lido->lancamento)).entrada());
}

bool TformModuloCaixaEditar::eventFilter(QObject* o, QEvent* e) {
    // Entering the outflow while it is not above 0: a purchase typed as a cost becomes an
    // outflow of the same amount.
    if (o == ui->ed_saida && e->type() == QEvent::FocusIn) {
        const auto saida = lerValorDigitado(ui->ed_saida->text());
        // An empty, unparsable, zero or negative outflow is replaced; a positive one is left
        // alone.
        if (!saida || !saida->positivo()) {
            // The cost is copied only when it parses, so a cost of 0 writes 0.
            if (const auto custo = lerValorDigitado(ui->ed_Vr_Custo->text()))
                ui->ed_saida->setText(custo->entrada());
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloCaixaEditar::PesquisarClienteClick() {
    if (!controller::escolherFuncionario(this)) return;
    // The chosen employee is read from the current record of qFuncionarios; a null code leaves the
    // box as it was.
    const QVariant codigo = formBanco->qFuncionarios->value(QStringLiteral("FUN_CODIGO"));
    if (!codigo.isNull()) ui->ed_funcionario_codigo->setText(codigo.toString());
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
    // Blank text is refused with the field's own message before any parsing.
    if (caixa->text().trimmed().isEmpty()) return recusar(vazio);
    const ValorDigitado v = lerValorDigitado(caixa->text(), rotulo);
    if (!v) return recusar(v.erro);
    // When a negative amount is allowed its size is checked instead, so -250,00 is checked as
    // 250,00; otherwise the value goes to recusaDeValor as typed.
    const Dinheiro limite = negativoPermitido && v->centavos() < 0 ? -*v : *v;
    const QString porque = financas::recusaDeValor(limite);
    if (!porque.isEmpty()) return recusar(QStringLiteral("%1: %2").arg(rotulo, porque));
    return v;
}

std::optional<Lancamento> TformModuloCaixaEditar::lancamentoDasCaixas(std::optional<Dinheiro>* saldoDigitado) {
    *saldoDigitado = std::nullopt;
    // Starting from the row as read keeps every field this window does not edit at its stored
    // value.
    Lancamento l = m_lido ? m_lido->lancamento : Lancamento{};
    l.conta = ui->ed_conta->currentText().trimmed();
    const auto recusar = [&](QWidget* caixa, const QString& texto) -> std::optional<Lancamento> {
        mensagens().warning(legendaComVersao(), texto);
        caixa->setFocus();
        return std::nullopt;
    };
    if (l.conta.isEmpty()) return recusar(ui->ed_conta, QStringLiteral("Preencha a conta de lançamento."));
    // The document is checked here but trimmed and assigned only at the end.
    if (ui->ed_documento->text().trimmed().isEmpty())
        return recusar(ui->ed_documento, QStringLiteral("Preencha o campo \"Documento\"."));
    struct CampoDeValor {
        QLineEdit* caixa;
        Dinheiro Lancamento::*campo;
        const char* vazio;
        const char* rotulo;
    };
    // Checked in this order, and the first refusal stops the rest with its box focused.
    const CampoDeValor valores[] = {
        {ui->ed_Vr_Custo, &Lancamento::custo, "Informe o valor de custo, ou deixe zerado!", "Valor Custo"},
        {ui->ed_entrada, &Lancamento::entrada, "Informe o valor de entrada, ou deixe zerado!", "Valor de Entrada"},
        {ui->ed_saida, &Lancamento::saida, "Informe o valor de saída, ou deixe zerado!", "Saída de Caixa"},
        {ui->ed_juros_recebidos, &Lancamento::jurosRecebidos, "Informe os juros recebidos, ou deixe zerado!",
         "Juros Recebidos"},
        {ui->ed_juros_pagos, &Lancamento::jurosPagos, "Informe os juros pagos, ou deixe zerado!", "Juros Pagos"},
    };
    // A reversing row stores its amounts negated: an amount read negative may stay so when the
    // row is corrected; any other amount typed negative is refused.
    const auto lidoNegativo = [this](Dinheiro Lancamento::*campo) {
        return m_lido && (m_lido->lancamento.*campo).centavos() < 0;
    };
    for (const CampoDeValor& c : valores) {
        const auto d = lerValor(c.caixa, QString::fromUtf8(c.vazio), QString::fromUtf8(c.rotulo),
                                lidoNegativo(c.campo));
        // The failed box has already been warned about and focused.
        if (!d) return std::nullopt;
        l.*c.campo = *d;
    }
    // Only a stored row can have a typed balance; while adding the box is read-only.
    if (!m_adicionar && m_saldoDigitado) {
        // A typed balance is written as typed; otherwise the cash book carries the row's
        // balance by the change of its amounts. An empty one would leave the later ones empty.
        const auto s = lerValor(ui->ed_saldo_caixa, QStringLiteral("Informe o saldo em caixa."),
                                QStringLiteral("Saldo em Caixa"), true);
        if (!s) return std::nullopt;
        *saldoDigitado = s;
    }
    bool codigoOk = false;
    const int funcionario = ui->ed_funcionario_codigo->text().toInt(&codigoOk);
    // The code must parse and match an employee in the list: a code not in the list leaves the
    // name's index at -1 and is refused.
    if (!codigoOk || ui->ed_funcionario->currentIndex() < 0 ||
        ui->ed_funcionario->currentText().isEmpty())
        return recusar(ui->ed_funcionario_codigo, QStringLiteral("Informe o funcionário."));
    l.funcionario = funcionario;
    const auto comissao = lerValor(ui->ed_comissao,
                                   QStringLiteral("Informe se houve valor de comissão, ou deixe zerado!"),
                                   QStringLiteral("Comissão"), lidoNegativo(&Lancamento::comissao));
    if (!comissao) return std::nullopt;
    l.comissao = *comissao;
    l.formaPagamento = ui->ed_pagamento->currentText().trimmed();
    if (l.formaPagamento.isEmpty())
        return recusar(ui->ed_pagamento, QStringLiteral("Informe a forma de pagamento"));
    // Kept untrimmed, but a blank description is refused.
    l.observacao = ui->ed_obs->toPlainText();
    if (l.observacao.trimmed().isEmpty())
        return recusar(ui->ed_obs, QStringLiteral("Informe o motivo do lançamento."));
    l.documento = ui->ed_documento->text().trimmed();
    return l;
}

void TformModuloCaixaEditar::bntConfirmarClick() {
    std::optional<Dinheiro> saldoDigitado;
    const std::optional<Lancamento> l = lancamentoDasCaixas(&saldoDigitado);
    if (!l) return;
    // Amounts are never negative here but on a reversing row (read so): a row must move money.
    if (l->entrada.zero() && l->saida.zero()) {
        mensagens().warning(legendaComVersao(),
                            QStringLiteral("ATENÇÃO: O valor de Entrada ou Saída tem que ser maior que zero!"));
        return;
    }
    QString pergunta = QStringLiteral("Confirmar salvamento de dados desta conta?");
    // The balance this row stores moves when its amounts change or a balance is typed, and the
    // later ones move with it.
    if (!m_adicionar && lerValorDigitado(ui->ed_saldo_caixa->text()).value_or(Dinheiro()) != m_lido->saldo) {
        try {
            pergunta += QStringLiteral("\r\r") + financas::avisoDeSaldosPosteriores(m_livro.posteriores(m_codigo));
        } catch (const plataforma::DbError&) {
            // The count is a courtesy: the save says what it could not do.
        }
    }
    if (!mensagens().question(legendaComVersao(), pergunta.trimmed())) return;
    // Lets salvar take a column named in a database error to its box; nullptr when the column is
    // not in campos().
    const auto caixaDoCampo = [this](const QString& campo) -> QWidget* {
        for (const Campo& c : campos())
            if (campo == QLatin1String(c.coluna)) return c.caixa;
        return nullptr;
    };
    bool mudouAntes = false;  // another workstation changed the row since it was read
    if (!plataforma::salvar({legendaComVersao(), QStringLiteral("Erro ao salvar a movimentação do caixa."), caixaDoCampo},
                            [&] {
                                if (m_adicionar) {
                                    // The new row's code is kept in m_codigo.
                                    m_codigo = m_livro.lancar(financas::lancamentoManual(*l), QDateTime::currentDateTime())
                                                   .codigo;
                                    return;
                                }
                                // Only what the user changed is written, and only while it still
                                // holds what was read.
                                std::optional<financas::SaldoCorrigido> saldo;
                                // Carries the balance as read along with the typed one.
                                if (saldoDigitado) saldo = financas::SaldoCorrigido{m_lido->saldo, *saldoDigitado};
                                // Writing no row is taken to mean the row no longer holds what was
                                // read.
                                mudouAntes = m_livro.corrigir(m_codigo, m_lido->lancamento, *l, saldo) == 0;
                            }))
        return;
    if (mudouAntes) {
        // The row as read with the user's values, so the conflict message can show what was typed
        // through the same formatters.
        financas::LinhaDoCaixa digitada = *m_lido;
        digitada.lancamento = *l;
        if (saldoDigitado) digitada.saldo = *saldoDigitado;
        conflitoAoSalvar(digitada);
        return;
    }
    // Set only after a save that succeeded, so closing no longer asks.
    m_feito = true;
    plataforma::concluirSalvamento(this, QStringLiteral("Dados salvos com sucesso!"));
}

void TformModuloCaixaEditar::conflitoAoSalvar(const financas::LinhaDoCaixa& digitada) {
    std::optional<financas::LinhaDoCaixa> agora;
    try {
        agora = m_livro.ler(m_codigo);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(),
                                QStringLiteral("Erro ao ler a movimentação do caixa."), e);
        return;
    }
    if (!agora) {
        // The row was deleted, so there is nothing to compare against.
        mensagens().warning(legendaComVersao(),
                            QStringLiteral("Esta movimentação não existe mais: outra "
                                           "estação a apagou. Nada foi gravado."));
        m_feito = true;  // nothing left to save: the window closes without asking
        close();
        return;
    }
    // The fields another workstation changed since the row was read, and among them those the
    // user changed too.
    QList<QWidget*> outros;
    QWidget* primeiro = nullptr;
    QString texto = QStringLiteral("Outro terminal alterou esta movimentação depois que você a abriu, "
                                   "e nada foi gravado.");
    // A field the other workstation left alone is skipped. One it changed is reloaded on
    // "Recarregar", and is listed only if the user changed it too: Documento changed from "A" to
    // "B" with the user still on "A" reloads silently; with the user on "C" it is listed.
    for (const Campo& c : campos()) {
        const QString lido = c.valor(*m_lido);
        if (c.valor(*agora) == lido) continue;
        outros << c.caixa;
        if (c.valor(digitada) == lido) continue;
        if (!primeiro) primeiro = c.caixa;
        texto += QStringLiteral("\r\rCampo \"%1\": gravado agora %2; você digitou %3.")
                     .arg(c.rotulo, c.valor(*agora), c.valor(digitada));
    }
    texto += QStringLiteral("\r\rRecarregar? Os campos alterados pelo outro terminal passam a mostrar o que "
                            "ele gravou; os demais continuam como você digitou.");
    // Declining changes nothing, so another "Confirmar" runs into the same conflict.
    if (!mensagens().question(legendaComVersao(), texto)) return;
    // Recarregar: the other workstation's values come in; the user's other changes stay.
    m_lido = agora;
    mostrarLinha(*agora, outros);
    // The box of the first field both changed, so the user sees what came in.
    if (primeiro) primeiro->setFocus();
}

bool TformModuloCaixaEditar::podeFechar() {
    // After a save, or after the row vanished, the window closes without asking.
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
    // FormShow failed: the window is never shown and nothing was saved.
    if (!janela.FormShow()) return false;
    janela.exec();
    // True only when a save completed, or when the row was found deleted during a conflict.
    return janela.feito();
}

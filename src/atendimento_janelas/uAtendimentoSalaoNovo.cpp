/*
 * Runs an attendance in two steps in the same window: a header step (client, professional,
 * observation, "Confirmar") and a working step (services, products, payments, finalization,
 * cancelling). m_codigo stays empty until a row exists, and m_edicao picks the step that
 * mostrarPassos shows. m_lido keeps the editable values as last read or stored; it is the "before"
 * side of every gravarAlteracoes and the value a bad amount falls back to. m_totais is recomputed
 * from the database by bntCalcularClick before each check that relies on it. Closing by button,
 * Esc or window close goes through fechar, which saves what was typed; m_fechando lets the dialog
 * close without saving again after a finalization, cancellation or save.
 */
#include "uAtendimentoSalaoNovo.h"

#include <QHeaderView>
#include <QIntValidator>
#include <QStyle>

#include "DbError.h"
#include "Agenda.h"
#include "DadosDoSalao.h"
#include "Identificadores.h"
#include "ImpressaoFinanceira.h"
#include "JanelaPix.h"
#include "InputHelpers.h"
#include "LeituraAtendimento.h"
#include "Lancamento.h"
#include "MessageBoxes.h"
#include "PrepararGrade.h"
#include "Salvamento.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uFichaCliente.h"
#include "uModuloVariaveisGlobais.h"
#include "uPesquisaCadastro.h"
#include "uVendasItens.h"
#include "Quantidade.h"
#include "ui_uAtendimentoSalaoNovo.h"

using plataforma::mensagens;
namespace at = atendimento;

namespace atendimento_janelas {

namespace {

// Every read and write in this window goes through this one connection name.
QString conexao() { return TformBanco::CONEXAO_BANCO; }
QString legenda() { return legendaComTitulo(); }
const QString MENSAGEM = QStringLiteral("Mensagem");

// Trims, then parses: " 42 " gives 42, while "" or "4a" gives no value. An empty code box
// therefore means no client or no professional.
std::optional<int> inteiroDe(const QString& t) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Pads to four digits for display: 7 gives "0007", and longer codes are kept whole.
QString formatoCodigo(const std::optional<int>& v) {
    return v ? QString::number(*v).rightJustified(4, QLatin1Char('0')) : QString();
}

// The editable code boxes get the bare number, with no padding.
QString textoDoCodigo(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

// "3x MENSAL", "1x", with the first due date when one was chosen; empty for a payment
// received now.
QString textoDoCrediario(const at::PagamentoGravado& p) {
    if (!p.receber()) return {};
    QString t = p.crediario.parcelas > 1 ? QStringLiteral("%1x %2").arg(p.crediario.parcelas).arg(p.crediario.ciclo)
                                         : QStringLiteral("1x");
    if (p.crediario.primeiroVencimento)
        t += QStringLiteral(", 1º venc. %1").arg(p.crediario.primeiroVencimento->toString(QStringLiteral("dd/MM/yyyy")));
    return t;
}

}  // namespace

// A new attendance from a header that is blank or built from an appointment. m_codigo stays empty
// and m_edicao false, so the window opens at the header step. The client's name is taken from the
// header as given, while the professional's is looked up.
TformAtendimentoSalaoNovo::TformAtendimentoSalaoNovo(const at::Cabecalho& inicial, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformAtendimentoSalaoNovo>()) {
    preparar();
    m_horario = inicial.horario;
    if (inicial.cliente) ui->ed_cliente->setText(QString::number(*inicial.cliente));
    ui->ed_cliente_nome->setText(inicial.nome);
    if (inicial.profissional) {
        caixaProfissional()->setText(QString::number(*inicial.profissional));
        profissionalExit();
    }
    caixaObservacao()->setPlainText(inicial.observacao);
    mostrarPassos();
}

// carregar can throw a refusal or a database error. Both are caught by abrirAtendimento, so no
// window opens.
TformAtendimentoSalaoNovo::TformAtendimentoSalaoNovo(int codigo, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformAtendimentoSalaoNovo>()) {
    preparar();
    m_codigo = codigo;
    // carregar sets m_semStatus, so it must run before the step is chosen on the next line.
    carregar();
    // A header closed before "Confirmar" opens at the header step, to be confirmed; one that
    // already has items or payments (stored so by older versions) at the working step.
    m_edicao = !m_semStatus || at::lancamentosDoAtendimento(conexao(), codigo) > 0;
    mostrarPassos();
}

TformAtendimentoSalaoNovo::~TformAtendimentoSalaoNovo() = default;

QLineEdit* TformAtendimentoSalaoNovo::caixaCodigo() const { return ui->DBEdit1; }
QLineEdit* TformAtendimentoSalaoNovo::caixaProfissional() const { return ui->DBEdit4; }
QLineEdit* TformAtendimentoSalaoNovo::caixaInicio() const { return ui->DBEdit9; }
QLineEdit* TformAtendimentoSalaoNovo::caixaFim() const { return ui->DBEdit10; }
QLineEdit* TformAtendimentoSalaoNovo::caixaSubtotal() const { return ui->DBEdit5; }
QLineEdit* TformAtendimentoSalaoNovo::caixaDesconto() const { return ui->DBEdit6; }
QLineEdit* TformAtendimentoSalaoNovo::caixaAcrescimo() const { return ui->DBEdit7; }
QLineEdit* TformAtendimentoSalaoNovo::caixaTotal() const { return ui->DBEdit8; }
QPlainTextEdit* TformAtendimentoSalaoNovo::caixaObservacao() const { return ui->DBMemo1; }

// The widget setup shared by both constructors. It runs before any box is filled, so the
// validators, limits and filters are in place first.
void TformAtendimentoSalaoNovo::preparar() {
    ui->setupUi(this);
    setObjectName(QStringLiteral("formAtendimentoSalaoNovo"));
    for (QToolButton* b : {ui->PesquisarCliente, ui->PesquisarProfissional})
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ui->edFormadePagamentoSendoFeita->addItems(financas::formasDePagamento());
    // The combo starts with no form chosen; the FocusIn filter then proposes "DINHEIRO".
    ui->edFormadePagamentoSendoFeita->setCurrentIndex(-1);
    ui->edFormadePagamentoSendoFeita->lineEdit()->setPlaceholderText(QStringLiteral("Escolher..."));
    ui->edFormadePagamentoSendoFeita->lineEdit()->setMaxLength(30);
    // A typed form is not added to the list; it is used as typed, trimmed and uppercased when a
    // payment is checked.
    ui->edFormadePagamentoSendoFeita->setInsertPolicy(QComboBox::NoInsert);
    ui->edFormadePagamentoSendoFeita->installEventFilter(this);
    for (QLineEdit* e : {ui->ed_valor_sendo_pago, caixaDesconto(), caixaAcrescimo()})
        plataforma::applyMoneyKeys(e, plataforma::MoneyKeys::Amount);
    // The code boxes accept only integers from 1 to 999999999, so zero and negative codes cannot
    // be typed.
    for (QLineEdit* e : {ui->ed_cliente, caixaProfissional()}) e->setValidator(new QIntValidator(1, 999999999, e));
    for (QLineEdit* e : {caixaSubtotal(), caixaDesconto(), caixaAcrescimo(), caixaTotal(), ui->ed_valor_sendo_pago,
                         ui->ed_recebido_total, ui->ed_valor_restante})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caixaObservacao()->setProperty("caixa", QStringLiteral("nenhuma"));
    plataforma::setCharacterLimit(caixaObservacao(), at::kTamanhoObservacao);
    // Received and remaining show zero until the first calculation. Discount and surcharge hold
    // zero in the entry format, since they are typed into.
    ui->ed_recebido_total->setText(Dinheiro().exibicao());
    ui->ed_valor_restante->setText(Dinheiro().exibicao());
    caixaDesconto()->setText(Dinheiro().entrada());
    caixaAcrescimo()->setText(Dinheiro().entrada());
    ui->TabelaPagamentos->addAction(ui->ExcluirPagamentodaLista1);
    ui->TabelaPagamentos->setColumnCount(5);
    ui->TabelaPagamentos->setHorizontalHeaderLabels(
        {QStringLiteral("Valor"), QStringLiteral("Forma de Pagamento"), QStringLiteral("Parcelas"),
         QStringLiteral("Cliente"), QStringLiteral("Nome do Cliente")});
    // Column 4, the client's name, takes the leftover width.
    plataforma::prepararGrade(ui->TabelaPagamentos, {.esticar = 4});
    ui->ed_parcelas->setMaximum(financas::kMaximoDeParcelas);
    ui->ed_parcelas->setMinimumWidth(ui->ed_parcelas->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    ui->ed_ciclo->addItems(financas::nomesDosCiclos());
    // Changing the instalments moves the suggested first due date, unless the user typed a date.
    connect(ui->ed_parcelas, &QSpinBox::valueChanged, this, [this] { sugerirVencimento(); });
    // Only a date change made by the user marks the date as typed; sugerirVencimento raises
    // m_sugerindoVencimento around its own change.
    connect(ui->ed_primeiro_vencimento, &QDateEdit::dateChanged, this, [this] {
        if (!m_sugerindoVencimento) m_vencimentoDigitado = true;
    });
    // The instalment controls start disabled, at one monthly instalment with a suggested date.
    prepararCrediario(false);
    // These boxes report FocusOut to eventFilter, which runs the code lookups and the amount
    // checks.
    for (QWidget* w : {static_cast<QWidget*>(ui->ed_cliente), static_cast<QWidget*>(caixaProfissional()),
                       static_cast<QWidget*>(caixaDesconto()), static_cast<QWidget*>(caixaAcrescimo())})
        w->installEventFilter(this);

    connect(ui->bntConfirmar, &QPushButton::clicked, this, &TformAtendimentoSalaoNovo::bntConfirmarClick);
    connect(ui->btnServicos, &QPushButton::clicked, this, &TformAtendimentoSalaoNovo::btnServicosClick);
    connect(ui->btnProdutos, &QPushButton::clicked, this, &TformAtendimentoSalaoNovo::btnProdutosClick);
    connect(ui->checaContasReceber, &QCheckBox::clicked, this, &TformAtendimentoSalaoNovo::checaContasReceberClick);
    // Staff go through the payment with Enter: the check box passes it on to "Adicionar".
    plataforma::setEnterMovesFocus(ui->checaContasReceber, true);
    connect(ui->adicionarPagamento, &QPushButton::clicked, this, &TformAtendimentoSalaoNovo::adicionarPagamentoClick);
    connect(ui->ExcluirPagamentodaLista1, &QAction::triggered, this, &TformAtendimentoSalaoNovo::ExcluirPagamentodaLista1Click);
    connect(ui->bntSalvarCadastro, &QPushButton::clicked, this, &TformAtendimentoSalaoNovo::bntSalvarCadastroClick);
    connect(ui->bntCancelarEdicao, &QPushButton::clicked, this, &TformAtendimentoSalaoNovo::bntCancelarEdicaoClick);
    QPushButton* fecharJanela = ui->Button1;
    connect(fecharJanela, &QPushButton::clicked, this, &TformAtendimentoSalaoNovo::fecharJanelaClick);
    connect(ui->PesquisarCliente, &QToolButton::clicked, this, &TformAtendimentoSalaoNovo::PesquisarClienteClick);
    connect(ui->PesquisarProfissional, &QToolButton::clicked, this, &TformAtendimentoSalaoNovo::PesquisarProfissionalClick);
    // With the salon's PIX key, a payment in PIX can show its code to the client.
    try {
        m_pix = pix::dadosPixDoSalao(conexao());
    } catch (const plataforma::DbError&) {
        m_pix.reset();  // no code rather than no attendance
    }
    // The PIX button exists only when the salon's PIX data was read; otherwise m_bntMostrarPix
    // stays null.
    if (m_pix) {
        m_bntMostrarPix = new QPushButton(QStringLiteral("Mostrar PI&X"), this);
        m_bntMostrarPix->setObjectName(QStringLiteral("bntMostrarPix"));
        m_bntMostrarPix->setAutoDefault(false);
        // The PIX button is placed just before "Adicionar" on the instalments row.
        ui->hlCrediario->insertWidget(ui->hlCrediario->indexOf(ui->adicionarPagamento), m_bntMostrarPix);
        connect(m_bntMostrarPix, &QPushButton::clicked, this, &TformAtendimentoSalaoNovo::mostrarPixClick);
        connect(ui->edFormadePagamentoSendoFeita, &QComboBox::editTextChanged, this,
                &TformAtendimentoSalaoNovo::habilitarMostrarPix);
        connect(ui->checaContasReceber, &QCheckBox::toggled, this, &TformAtendimentoSalaoNovo::habilitarMostrarPix);
        // Sets the PIX button's starting state from the current form and check box.
        habilitarMostrarPix();
    }
    // The card of the attendance's client, beside the header's steps.
    ui->vlBotoes->insertWidget(ui->vlBotoes->indexOf(ui->bntConfirmar) + 1, atendimento_janelas::botaoDaFicha(ui->ed_cliente, this));
}

// Reads the stored row and fills the boxes. A row with no status marks the attendance as still a
// header (m_semStatus), and m_lido becomes the baseline for later saves. A stored schedule slot
// replaces the one given by the caller. The totals and the payments table are refreshed at the
// end.
void TformAtendimentoSalaoNovo::carregar() {
    const at::Atendimento a = at::ler(conexao(), *m_codigo);
    m_semStatus = !a.status;
    m_lido = a.editaveis();
    if (a.horario) m_horario = a.horario;
    caixaCodigo()->setText(formatoCodigo(*m_codigo));
    ui->ed_cliente->setText(textoDoCodigo(a.cliente));
    ui->ed_cliente_nome->setText(a.nome);
    caixaProfissional()->setText(textoDoCodigo(a.profissional));
    ui->ed_profissional_nome->setText(a.profissionalNome);
    caixaDesconto()->setText(a.desconto.entrada());
    caixaAcrescimo()->setText(a.acrescimo.entrada());
    caixaObservacao()->setPlainText(a.observacao);
    const auto hora = [](const QDateTime& v) {
        return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
    };
    caixaInicio()->setText(hora(a.inicio));
    caixaFim()->setText(hora(a.fim));
    bntCalcularClick();
}

// "Confirmar" shows only at the header step; the payment panel and the working buttons show only
// at the working step.
void TformAtendimentoSalaoNovo::mostrarPassos() {
    ui->bntConfirmar->setVisible(!m_edicao);
    for (QWidget* w : {static_cast<QWidget*>(ui->painel), static_cast<QWidget*>(ui->btnServicos),
                       static_cast<QWidget*>(ui->btnProdutos), static_cast<QWidget*>(ui->bntSalvarCadastro),
                       static_cast<QWidget*>(ui->bntCancelarEdicao)})
        w->setVisible(m_edicao);
    // The header step is a small window; the working step has room for the payments, kept
    // whole and centred on the screen.
    if (m_edicao) resize(qMax(width(), 900), qMax(height(), 600));
    else adjustSize();
    // Before exec the window is not yet visible, so it is fitted on the screen only when the step
    // changes while it is open.
    if (isVisible()) plataforma::fitOnScreen(this);
}

void TformAtendimentoSalaoNovo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_edicao) ui->ed_cliente->setFocus();
    else ui->ed_valor_sendo_pago->setFocus();
}

bool TformAtendimentoSalaoNovo::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (o == ui->ed_cliente) ed_clienteExit();
        else if (o == caixaProfissional()) profissionalExit();
        else if (o == caixaDesconto() || o == caixaAcrescimo()) {
            // Totals are recalculated only for a stored row at the working step, since they are
            // read from the database. A bad amount is reset and refocused by conferirValor
            // instead.
            if (conferirValor(static_cast<QLineEdit*>(o)) && m_codigo && m_edicao) bntCalcularClick();
        }
    } else if (e->type() == QEvent::FocusIn && o == ui->edFormadePagamentoSendoFeita) {
        // An empty form gets "DINHEIRO", all selected, so typing replaces it.
        if (ui->edFormadePagamentoSendoFeita->currentText().isEmpty()) {
            ui->edFormadePagamentoSendoFeita->setEditText(QStringLiteral("DINHEIRO"));
            plataforma::selectAllOnEntry(ui->edFormadePagamentoSendoFeita->lineEdit());
        }
    }
    // The filter only observes: every event goes on to its target.
    return QDialog::eventFilter(o, e);
}

// An empty box counts as zero. Text that does not parse gives no value, and callers treat that as
// zero or refuse it.
std::optional<Dinheiro> TformAtendimentoSalaoNovo::valorDe(const QLineEdit* caixa) const {
    const QString t = caixa->text();
    if (t.trimmed().isEmpty()) return Dinheiro();
    return at::valorDeTexto(t);
}

// Called here only with the discount and surcharge boxes, and any box other than the discount
// falls back to the stored surcharge. On bad text it warns with the parse error, puts back the
// stored amount (or zero), refocuses the box and returns false.
bool TformAtendimentoSalaoNovo::conferirValor(QLineEdit* caixa) {
    if (valorDe(caixa)) return true;
    mensagens().warning(legenda(), at::valorDeTexto(caixa->text()).erro);
    // Back to the amount as stored.
    const std::optional<Dinheiro> lido = caixa == caixaDesconto() ? m_lido.desconto : m_lido.acrescimo;
    caixa->setText(lido.value_or(Dinheiro()).entrada());
    caixa->setFocus();
    return false;
}

// A bad discount stops the check before the surcharge is looked at, so only one warning is shown.
bool TformAtendimentoSalaoNovo::conferirValores() { return conferirValor(caixaDesconto()) && conferirValor(caixaAcrescimo()); }

// An empty or unparseable code leaves the name box as it was, so a name given without a code
// survives.
void TformAtendimentoSalaoNovo::ed_clienteExit() {
    const std::optional<int> c = inteiroDe(ui->ed_cliente->text());
    if (!c) return;
    try {
        // A code no client has leaves no name behind: the finalization then asks for one.
        ui->ed_cliente_nome->setText(at::nomeDoCliente(conexao(), *c).value_or(QString()));
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível ler o cliente."), e);
    }
}

// Unlike the client, an empty professional code clears the name.
void TformAtendimentoSalaoNovo::profissionalExit() {
    const std::optional<int> c = inteiroDe(caixaProfissional()->text());
    try {
        ui->ed_profissional_nome->setText(c ? at::nomeDoFuncionario(conexao(), *c).value_or(QString()) : QString());
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível ler o profissional."), e);
    }
}

// If the search is cancelled, the code and name stay as they were.
void TformAtendimentoSalaoNovo::PesquisarClienteClick() {
    const auto r = cadastros::escolherNaPesquisa(cadastros::Cadastro::Clientes, this);
    if (!r) return;
    ui->ed_cliente->setText(QString::number(r->value(QStringLiteral("CLI_CODIGO")).toInt()));
    ed_clienteExit();
}

void TformAtendimentoSalaoNovo::PesquisarProfissionalClick() {
    const auto r = cadastros::escolherNaPesquisa(cadastros::Cadastro::Funcionarios, this);
    if (!r) return;
    caixaProfissional()->setText(QString::number(r->value(QStringLiteral("FUN_CODIGO")).toInt()));
    profissionalExit();
}

// A snapshot of the header boxes; empty code boxes become no client and no professional.
at::Cabecalho TformAtendimentoSalaoNovo::cabecalho() const {
    at::Cabecalho c;
    c.cliente = inteiroDe(ui->ed_cliente->text());
    c.profissional = inteiroDe(caixaProfissional()->text());
    c.nome = ui->ed_cliente_nome->text();
    c.horario = m_horario;
    c.observacao = caixaObservacao()->toPlainText();
    return c;
}

// A code box that still has the focus has not run its exit yet, so the lookup runs first. A
// missing client or professional opens the search and stops, and the user presses "Confirmar"
// again.
void TformAtendimentoSalaoNovo::bntConfirmarClick() {
    if (ui->ed_cliente->hasFocus()) ed_clienteExit();
    if (caixaProfissional()->hasFocus()) profissionalExit();
    if (ui->ed_cliente->text().trimmed().isEmpty()) {
        mensagens().warning(MENSAGEM, QStringLiteral("Informe o cliente."));
        PesquisarClienteClick();
        return;
    }
    if (caixaProfissional()->text().trimmed().isEmpty()) {
        mensagens().warning(MENSAGEM, QStringLiteral("Informe o profissional."));
        PesquisarProfissionalClick();
        return;
    }
    // Confirms the row saved earlier as a header, or creates one and keeps its code. The step
    // changes only when salvar reports success.
    if (!plataforma::salvar({legenda(), QStringLiteral("Não foi possível confirmar o atendimento.")}, [&] {
            const QDateTime agora = QDateTime::currentDateTime();
            if (m_codigo)
                at::confirmarAtendimentoGravado(conexao(), *m_codigo, cabecalho(), agora);
            else
                m_codigo = at::confirmarAtendimento(conexao(), cabecalho(), agora);
            m_edicao = true;
            carregar();
        }))
        return;
    mostrarPassos();
    ui->btnServicos->setFocus();
}

// The table is rebuilt from the stored payments on every call. Each payment's code is kept in
// column 0 under Qt::UserRole, where ExcluirPagamentodaLista1Click reads it.
void TformAtendimentoSalaoNovo::mostrarPagamentos(const std::vector<at::PagamentoAtendimento>& pagamentos) {
    ui->TabelaPagamentos->setRowCount(int(pagamentos.size()));
    for (int i = 0; i < int(pagamentos.size()); ++i) {
        const at::PagamentoAtendimento& p = pagamentos[size_t(i)];
        auto* v = new QTableWidgetItem(p.valor.exibicao());
        v->setData(Qt::UserRole, p.codigo);
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui->TabelaPagamentos->setItem(i, 0, v);
        ui->TabelaPagamentos->setItem(i, 1, new QTableWidgetItem(p.forma));
        ui->TabelaPagamentos->setItem(i, 2, new QTableWidgetItem(textoDoCrediario(p)));
        ui->TabelaPagamentos->setItem(i, 3, new QTableWidgetItem(formatoCodigo(p.cliente)));
        ui->TabelaPagamentos->setItem(i, 4, new QTableWidgetItem(p.nome));
    }
    // Only value, form and instalments are fitted to their contents; column 4 stretches.
    for (int coluna : {0, 1, 2}) ui->TabelaPagamentos->resizeColumnToContents(coluna);
}

// Does nothing before a row exists. Totals come from the database using the typed discount and
// surcharge, with unparseable text counted as zero. On a database error the boxes and m_totais
// keep their previous values.
void TformAtendimentoSalaoNovo::bntCalcularClick() {
    if (!m_codigo) return;
    try {
        m_totais = at::totaisDoBanco(conexao(), *m_codigo, valorDe(caixaDesconto()).value_or(Dinheiro()),
                                     valorDe(caixaAcrescimo()).value_or(Dinheiro()));
        mostrarPagamentos(at::pagamentosDoAtendimento(conexao(), *m_codigo));
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível calcular os totais."), e);
        return;
    }
    caixaSubtotal()->setText(m_totais.subtotal.exibicao());
    caixaTotal()->setText(m_totais.total.exibicao());
    ui->ed_recebido_total->setText(m_totais.recebido.exibicao());
    ui->ed_valor_restante->setText(m_totais.restante.exibicao());
}

// These buttons show only at the working step, where a row and its code always exist.
void TformAtendimentoSalaoNovo::btnServicosClick() {
    abrirServicosVendas(this, *m_codigo);
    bntCalcularClick();
    ui->ed_valor_sendo_pago->setFocus();
}

void TformAtendimentoSalaoNovo::btnProdutosClick() {
    abrirProdutosVendas(this, *m_codigo);
    bntCalcularClick();
    ui->ed_valor_sendo_pago->setFocus();
}

// A deferred payment locks the form to "CONTAS À RECEBER". Unticking clears the form so a cash
// form can be chosen.
void TformAtendimentoSalaoNovo::checaContasReceberClick() {
    QComboBox* forma = ui->edFormadePagamentoSendoFeita;
    if (ui->checaContasReceber->isChecked()) {
        forma->setEditText(QStringLiteral("CONTAS À RECEBER"));
        forma->setEnabled(false);
    } else {
        forma->setEditText(QString());
        forma->setEnabled(true);
    }
    prepararCrediario(ui->checaContasReceber->isChecked());
    // A deferred payment goes on to its instalments; back to cash, to the amount.
    if (ui->checaContasReceber->isChecked()) {
        ui->ed_parcelas->setFocus();
        ui->ed_parcelas->selectAll();
    } else {
        ui->ed_valor_sendo_pago->setFocus();
    }
}

// Enables the instalment controls for a deferred payment. Turning them off resets them to one
// monthly instalment and clears the typed flag, so the date is suggested again.
void TformAtendimentoSalaoNovo::prepararCrediario(bool receber) {
    for (QWidget* w : {static_cast<QWidget*>(ui->ed_parcelas), static_cast<QWidget*>(ui->ed_primeiro_vencimento),
                       static_cast<QWidget*>(ui->ed_ciclo)})
        w->setEnabled(receber);
    if (receber) return;
    m_vencimentoDigitado = false;
    ui->ed_parcelas->setValue(1);
    ui->ed_ciclo->setCurrentText(QStringLiteral("MENSAL"));
    sugerirVencimento();
}

// The flag around setDate keeps this change from counting as a typed date.
void TformAtendimentoSalaoNovo::sugerirVencimento() {
    if (m_vencimentoDigitado) return;
    m_sugerindoVencimento = true;
    ui->ed_primeiro_vencimento->setDate(at::primeiroVencimentoPadrao(QDate::currentDate(), ui->ed_parcelas->value()));
    m_sugerindoVencimento = false;
}

at::Crediario TformAtendimentoSalaoNovo::crediarioDigitado() const {
    at::Crediario c;
    c.parcelas = ui->ed_parcelas->value();
    // A date left as suggested is counted again from the day of the finalization.
    if (m_vencimentoDigitado) c.primeiroVencimento = ui->ed_primeiro_vencimento->date();
    c.ciclo = ui->ed_ciclo->currentText();
    return c;
}

// The checks run in order: a positive amount, a form, valid discount and surcharge, then totals
// read again. The attendance must not already be paid, and the amount must not exceed what
// remains. An amount typed but unparseable gets its parse error; an empty, zero or negative one
// gets "informe o valor". For example, with 30 remaining, a payment of 40 is refused.
std::optional<Dinheiro> TformAtendimentoSalaoNovo::pagamentoConferido() {
    const auto valor = at::valorDeTexto(ui->ed_valor_sendo_pago->text());
    if (!valor || !valor->positivo()) {
        const bool digitado = !ui->ed_valor_sendo_pago->text().trimmed().isEmpty();
        mensagens().warning(legenda(), !valor && digitado ? valor.erro : at::mensagens::informeValorPago());
        ui->ed_valor_sendo_pago->setFocus();
        return std::nullopt;
    }
    const QString forma = ui->edFormadePagamentoSendoFeita->currentText().trimmed().toUpper();
    if (forma.isEmpty()) {
        mensagens().warning(legenda(), at::mensagens::informeFormaPagamento());
        ui->edFormadePagamentoSendoFeita->setFocus();
        return std::nullopt;
    }
    if (!conferirValores()) return std::nullopt;
    bntCalcularClick();
    // Once the payments received reach the total, even a small amount is refused.
    if (m_totais.total <= m_totais.recebido) {
        mensagens().warning(legenda(), at::mensagens::valoresSuficientes());
        ui->ed_valor_sendo_pago->setFocus();
        return std::nullopt;
    }
    if (*valor > m_totais.restante) {
        mensagens().warning(legenda(), at::mensagens::valorMaiorQueRestante());
        ui->ed_valor_sendo_pago->setFocus();
        return std::nullopt;
    }
    return *valor;
}

namespace {
// Trims and ignores case, so " pix " counts as PIX.
bool ehPix(const QString& forma) { return forma.trimmed().compare(QStringLiteral("PIX"), Qt::CaseInsensitive) == 0; }
}  // namespace

// The PIX code can be shown only for a PIX payment received now, not for a deferred one.
void TformAtendimentoSalaoNovo::habilitarMostrarPix() {
    if (!m_bntMostrarPix) return;
    m_bntMostrarPix->setEnabled(!ui->checaContasReceber->isChecked() &&
                                ehPix(ui->edFormadePagamentoSendoFeita->currentText()));
}

void TformAtendimentoSalaoNovo::mostrarPixClick() {
    if (!m_pix || !m_codigo || !m_bntMostrarPix->isEnabled()) return;
    const std::optional<Dinheiro> valor = pagamentoConferido();
    if (!valor) return;
    const QString identificador = pix::identificadorDoAtendimento(*m_codigo);
    // The amount and identifier are kept only when mostrarPix reports true;
    // adicionarPagamentoClick uses them.
    if (mostrarPix(this, *m_pix, {*valor, identificador, {}})) m_pixMostrado = PixMostrado{*valor, identificador};
    // Next: adding the payment the client just made.
    ui->adicionarPagamento->setFocus();
}

// Checked again through pagamentoConferido, so a payment always meets the same rules as the PIX
// button. The payment is made out to the header's client as typed.
void TformAtendimentoSalaoNovo::adicionarPagamentoClick() {
    const std::optional<Dinheiro> valor = pagamentoConferido();
    if (!valor) return;
    const QString forma = ui->edFormadePagamentoSendoFeita->currentText().trimmed().toUpper();
    at::NovoPagamento p;
    p.valor = *valor;
    p.forma = forma;
    const at::Cabecalho c = cabecalho();
    p.cliente = c.cliente;
    p.nome = c.nome;
    p.receber = ui->checaContasReceber->isChecked();
    // The code shown names this payment only when it charged exactly this amount.
    if (!p.receber && ehPix(forma) && m_pixMostrado && m_pixMostrado->valor == *valor)
        p.pixId = m_pixMostrado->identificador;
    if (p.receber) {
        p.crediario = crediarioDigitado();
        // Only a typed date can be in the past; a suggested date is not sent.
        if (p.crediario.primeiroVencimento && *p.crediario.primeiroVencimento < QDate::currentDate()) {
            mensagens().warning(legenda(), QStringLiteral("O primeiro vencimento não pode ser anterior a hoje."));
            ui->ed_primeiro_vencimento->setFocus();
            return;
        }
        // The plan is checked here too, so the focus goes where it can be mended.
        const auto plano = at::planoDoCrediario(p.valor, p.crediario, QDate::currentDate());
        if (const auto* r = std::get_if<at::Recusa>(&plano)) {
            mensagens().warning(legenda(), r->texto());
            ui->ed_parcelas->setFocus();
            ui->ed_parcelas->selectAll();
            return;
        }
    }
    try {
        // valorDe cannot be empty here, since pagamentoConferido has already passed
        // conferirValores.
        at::adicionarPagamento(conexao(), *m_codigo, p, *valorDe(caixaDesconto()), *valorDe(caixaAcrescimo()));
    } catch (const at::Recusa& r) {
        // After a refusal the totals and payments are read again, so the screen matches what the
        // database now holds.
        bntCalcularClick();
        mensagens().warning(legenda(), r.texto());
        ui->ed_valor_sendo_pago->setFocus();
        return;
    } catch (const plataforma::DbError&) {
        bntCalcularClick();
        mensagens().plain(QStringLiteral("Houve um erro, reveja os dados."));
        return;
    }
    bntCalcularClick();
    m_pixMostrado.reset();
    ui->ed_valor_sendo_pago->clear();
    // setChecked does not emit clicked, so the form and instalment controls are reset here by
    // hand; toggled still updates the PIX button.
    ui->checaContasReceber->setChecked(false);
    ui->edFormadePagamentoSendoFeita->setEnabled(true);
    ui->edFormadePagamentoSendoFeita->setEditText(QString());
    prepararCrediario(false);
    // With something still to pay, the focus returns to the amount; otherwise it goes to
    // finalization.
    if (m_totais.restante.positivo()) ui->ed_valor_sendo_pago->setFocus();
    else ui->bntSalvarCadastro->setFocus();
}

// The payment's code comes from column 0's UserRole. A false result means it was already gone. The
// totals are recalculated in every case.
void TformAtendimentoSalaoNovo::ExcluirPagamentodaLista1Click() {
    const int linha = ui->TabelaPagamentos->currentRow();
    if (linha < 0 || !m_codigo) return;
    const int pagamento = ui->TabelaPagamentos->item(linha, 0)->data(Qt::UserRole).toInt();
    plataforma::salvar({legenda(), QStringLiteral("Não foi possível excluir o pagamento.")}, [&] {
        if (!at::removerPagamento(conexao(), *m_codigo, pagamento))
            mensagens().information(legenda(), QStringLiteral("Este pagamento já tinha sido excluído em outro terminal."));
    });
    bntCalcularClick();
}

// The two empty members are the subtotal and total. They are filled from m_totais only for a
// stored row at the working step, and stay unset at the header step.
at::ValoresEditaveis TformAtendimentoSalaoNovo::valoresAtuais() const {
    const at::Cabecalho c = cabecalho();
    at::ValoresEditaveis v{c.cliente, c.nome, c.profissional, c.observacao, {}, valorDe(caixaDesconto()),
                           valorDe(caixaAcrescimo()), {}};
    if (m_codigo && m_edicao) {
        v.subtotal = m_totais.subtotal;
        v.total = m_totais.total;
    }
    return v;
}

// Finalizes the attendance. Nothing may remain to pay, and neither the remainder nor the total may
// be negative. The client and the professional need both a code and a name, unlike at "Confirmar",
// which asks only for the codes.
void TformAtendimentoSalaoNovo::bntSalvarCadastroClick() {
    if (!conferirValores()) return;
    bntCalcularClick();
    if (m_totais.restante.positivo()) {
        mensagens().warning(legenda(), at::mensagens::faltaPagamento());
        ui->ed_valor_sendo_pago->setFocus();
        return;
    }
    if (m_totais.restante.centavos() < 0 || m_totais.total.centavos() < 0) {
        mensagens().warning(legenda(), at::mensagens::valoresNegativos());
        ui->ed_valor_sendo_pago->setFocus();
        return;
    }
    if (ui->ed_cliente->text().trimmed().isEmpty() || ui->ed_cliente_nome->text().trimmed().isEmpty()) {
        mensagens().warning(MENSAGEM, QStringLiteral("Informe o cliente."));
        PesquisarClienteClick();
        return;
    }
    if (caixaProfissional()->text().trimmed().isEmpty() || ui->ed_profissional_nome->text().trimmed().isEmpty()) {
        mensagens().warning(MENSAGEM, QStringLiteral("Informe o Profissional."));
        PesquisarProfissionalClick();
        return;
    }
    // Here the header alone is saved; the closing writes the figures.
    at::ValoresEditaveis depois = m_lido;
    const at::ValoresEditaveis atual = valoresAtuais();
    // Only client, name and professional change here. Discount, surcharge and observation reach
    // the database through the Finalizacao below.
    depois.cliente = atual.cliente;
    depois.nome = atual.nome;
    depois.profissional = atual.profissional;
    at::ExtrasDaGravacao extras;
    // Returns false only when the payments could not be read.
    if (!perguntarMoverPagamentos(depois, extras)) return;
    // Payments left on another client become that client's receivable and cash rows: the
    // user sees which before the attendance closes.
    const std::vector<at::PagamentoGravado> outros = pagamentosDeOutroCliente(extras);
    if (!outros.empty()) {
        QStringList linhas;
        for (const at::PagamentoGravado& p : outros) {
            // A payment is labelled with its name, or with "cliente 0007" when the name is blank
            // and a code exists.
            const QString quem = p.nome.trimmed().isEmpty() && p.cliente
                                     ? QStringLiteral("cliente %1").arg(formatoCodigo(*p.cliente))
                                     : p.nome.trimmed();
            linhas << QStringLiteral("%1 (%2) em nome de %3").arg(p.valor.exibicao(), p.forma.trimmed(), quem);
        }
        if (!mensagens().question(legenda(), QStringLiteral("Estes pagamentos estão em nome de outro cliente e assim "
                                                            "serão lançados:\r\n\r\n%1\r\n\r\nFinalizar o "
                                                            "atendimento mesmo assim?")
                                                 .arg(linhas.join(QStringLiteral("\r\n")))))
            return;
    }
    at::Finalizado feito;
    try {
        // The header as typed, then the closing: the figures are checked again inside it.
        if (m_semStatus) extras.confirmarEm = QDateTime::currentDateTime();
        at::gravarAlteracoes(conexao(), *m_codigo, m_lido, depois, extras);
        // Stored: a second try after a refusal neither asks nor confirms again.
        m_lido = depois;
        m_semStatus = false;
        at::Finalizacao f;
        f.atendimento = *m_codigo;
        f.desconto = *valorDe(caixaDesconto());
        f.acrescimo = *valorDe(caixaAcrescimo());
        f.observacao = caixaObservacao()->toPlainText();
        // The logged-in employee is recorded as the one who finalized.
        f.funcionarioLogado = globais().funcionarioCodigo;
        f.quando = QDateTime::currentDateTime();
        feito = at::finalizarAtendimento(conexao(), f);
    } catch (const at::Recusa& r) {
        bntCalcularClick();
        mensagens().warning(legenda(), r.texto());
        // These two refusals mean there is nothing left to finalize, so the window closes;
        // m_fechando keeps reject from saving again.
        if (r.texto() == at::mensagens::jaFinalizado() || r.texto() == at::mensagens::naoEncontrado()) {
            m_fechando = true;
            QDialog::reject();
        }
        return;
    } catch (const plataforma::DbError& e) {
        bntCalcularClick();
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível finalizar o atendimento."), e);
        return;
    }
    // The receivable documents are offered before the window closes, while m_codigo is still at
    // hand.
    oferecerDocumentos(feito);
    m_fechando = true;
    accept();
}

// Asks only when the finalization created receivables and a print function is registered. The
// first question decides whether to print; the second picks the carnê when its answer is true,
// promissory notes otherwise. For example, one instalment reads "uma parcela" and three read "3
// parcelas".
void TformAtendimentoSalaoNovo::oferecerDocumentos(const at::Finalizado& feito) {
    const financas::ImpressaoDeDocumento& imprimir = financas::impressaoDeDocumentos();
    if (feito.receber.empty() || !imprimir) return;
    const int n = int(feito.receber.size());
    const QString parcelas = n == 1 ? QStringLiteral("uma parcela") : QStringLiteral("%1 parcelas").arg(n);
    if (!mensagens().question(legenda(), QStringLiteral("O atendimento foi finalizado com %1 no contas à receber."
                                                        "\r\n\r\nImprimir o carnê ou as promissórias agora?")
                                             .arg(parcelas)))
        return;
    const bool carne = mensagens().ask(plataforma::MessageBoxes::Kind::Question, legenda(),
                                       QStringLiteral("Qual documento imprimir para %1?").arg(parcelas),
                                       QStringLiteral("&Carnê"), QStringLiteral("&Promissórias"));
    const at::Consulta c = at::consultaDasParcelas(*m_codigo);
    imprimir(carne ? financas::DocumentoReceber::Carne : financas::DocumentoReceber::Promissoria, c.sql, c.valores,
             this);
}

// Cancelling is refused while items or payments exist, and needs a yes. The window closes only
// when the cancel was actually stored; an error or a "no" leaves it open.
void TformAtendimentoSalaoNovo::bntCancelarEdicaoClick() {
    if (!m_codigo) return;
    bool cancelado = false;
    if (!plataforma::salvar({legenda(), QStringLiteral("Não foi possível cancelar o atendimento.")}, [&] {
            if (at::lancamentosDoAtendimento(conexao(), *m_codigo) > 0) {
                mensagens().warning(legenda(), at::mensagens::excluaAntesItens());
                return;
            }
            if (!mensagens().question(legenda(),
                                      QStringLiteral("Tem certeza que deseja cancelar este atendimento já iniciado?")))
                return;
            at::cancelarAtendimento(conexao(), *m_codigo);
            cancelado = true;
        }) ||
        !cancelado)
        return;
    m_fechando = true;
    QDialog::reject();
    // The confirmation is shown after the window has closed.
    mensagens().information(legenda(), QStringLiteral("Atendimento cancelado com sucesso!"));
}

// Asks only when the client code differs from the one read. It counts the stored payments made out
// to the previous client; with none, nothing is asked. The answer is stored in extras. For
// example, n=1 gives "Um pagamento ... está" and n=3 gives "3 pagamentos ... estão".
bool TformAtendimentoSalaoNovo::perguntarMoverPagamentos(const at::ValoresEditaveis& depois,
                                                         at::ExtrasDaGravacao& extras) {
    // Only when the client code changed, from what this window read.
    if (!m_codigo || depois.cliente == m_lido.cliente) return true;
    const std::optional<int> anterior = m_lido.cliente;
    const QString nomeAnterior = m_lido.nome;
    int n = 0;
    try {
        for (const at::PagamentoGravado& p : at::pagamentosDoAtendimento(conexao(), *m_codigo))
            if (at::nomeiaCliente(p, anterior, nomeAnterior)) ++n;
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível ler os pagamentos."), e);
        return false;
    }
    if (n == 0) return true;
    const QString nomeNovo = ui->ed_cliente_nome->text().trimmed();
    extras.moverPagamentosDoCliente = mensagens().question(
        legenda(), QStringLiteral("%1 deste atendimento %2 em nome do cliente anterior (%3).\r\n\r\n"
                                  "Passar %4 para o novo cliente (%5)?")
                       .arg(n == 1 ? QStringLiteral("Um pagamento") : QStringLiteral("%1 pagamentos").arg(n),
                            n == 1 ? QStringLiteral("está") : QStringLiteral("estão"),
                            nomeAnterior.trimmed().isEmpty() ? formatoCodigo(anterior) : nomeAnterior.trimmed(),
                            n == 1 ? QStringLiteral("o pagamento") : QStringLiteral("os pagamentos"),
                            nomeNovo.isEmpty() ? ui->ed_cliente->text() : nomeNovo));
    return true;
}

// Payments about to move to the header's client are skipped. Any other payment that does not name
// the header's client is listed. A read failure gives an empty list.
std::vector<at::PagamentoGravado> TformAtendimentoSalaoNovo::pagamentosDeOutroCliente(const at::ExtrasDaGravacao& extras) {
    const at::Cabecalho c = cabecalho();
    std::vector<at::PagamentoGravado> outros;
    try {
        for (const at::PagamentoGravado& p : at::pagamentosDoAtendimento(conexao(), *m_codigo)) {
            if (extras.moverPagamentosDoCliente &&
                at::nomeiaCliente(p, m_lido.cliente, m_lido.nome))
                continue;  // moves to the header's client with this save
            if (!at::nomeiaCliente(p, c.cliente, c.nome)) outros.push_back(p);
        }
    } catch (const plataforma::DbError&) {
        // The finalization reads them again; nothing to list.
    }
    return outros;
}

void TformAtendimentoSalaoNovo::fecharJanelaClick() { fechar(); }

// Esc and the window's close button save through fechar. Once m_fechando is set, the dialog just
// closes.
void TformAtendimentoSalaoNovo::reject() {
    if (m_fechando) {
        QDialog::reject();
        return;
    }
    fechar();
}

// Saves what was typed, then closes. A refusal is shown and the window still closes; a database
// error keeps it open.
void TformAtendimentoSalaoNovo::fechar() {
    if (!conferirValores()) return;
    // Esc leaves the code boxes without their exit having run: the names follow the codes.
    if (ui->ed_cliente->hasFocus()) ed_clienteExit();
    if (caixaProfissional()->hasFocus()) profissionalExit();
    try {
        if (!m_codigo) {
            // Closed at the header step: the row as typed, unless nothing was typed at all.
            const at::Cabecalho c = cabecalho();
            // A window closed at the header step with no code, no slot and no observation leaves
            // no row.
            if (c.cliente || c.profissional || c.horario || !c.observacao.isEmpty())
                m_codigo = at::gravarCabecalho(conexao(), c);
        } else {
            // At the working step the totals are read first, so the saved subtotal and total match
            // the database.
            if (m_edicao) bntCalcularClick();
            const at::ValoresEditaveis depois = valoresAtuais();
            at::ExtrasDaGravacao extras;
            if (!perguntarMoverPagamentos(depois, extras)) return;
            // At the header step a row without status stays a header, to be confirmed.
            if (m_edicao && m_semStatus) extras.confirmarEm = QDateTime::currentDateTime();
            at::gravarAlteracoes(conexao(), *m_codigo, m_lido, depois, extras);
        }
    } catch (const at::Recusa& r) {
        mensagens().warning(legenda(), r.texto());
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível gravar o atendimento."), e);
        return;  // stays open, for another try
    }
    m_fechando = true;
    QDialog::reject();
}

// A blank new attendance, not tied to any schedule slot.
void abrirNovoAtendimento(QWidget* pai) {
    TformAtendimentoSalaoNovo j(at::Cabecalho{}, pai);
    j.exec();
}

// at::anotarFim runs with the current time before the window is built, so the window reads the row
// after it. Returns false when that write or the window's read is refused or fails; otherwise it
// returns true once the window closes, whatever was done in it.
bool abrirAtendimento(QWidget* pai, int codigo) {
    try {
        at::anotarFim(conexao(), codigo, QDateTime::currentDateTime());
        TformAtendimentoSalaoNovo j(codigo, pai);
        j.exec();
    } catch (const at::Recusa& r) {
        mensagens().warning(legenda(), r.texto());
        return false;
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível abrir o atendimento."), e);
        return false;
    }
    return true;
}

// A slot that already has an attendance opens that attendance. Otherwise a new header is prefilled
// from the appointment: its client, its professional when set, and its description as the name.
// The slot is kept so the new row is tied to it.
void abrirAtendimentoDoHorario(QWidget* pai, int horario) {
    try {
        if (const auto existente = agenda::atendimentoDoHorario(conexao(), horario)) {
            abrirAtendimento(pai, existente->codigo);
            return;
        }
        at::Cabecalho c;
        c.horario = horario;
        if (const auto a = agenda::lerAgendamento(conexao(), horario)) {
            c.cliente = a->cliente;
            if (a->profissional) c.profissional = a->profissional;
            c.nome = a->descricao;
        }
        TformAtendimentoSalaoNovo j(c, pai);
        j.exec();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível abrir o atendimento."), e);
    }
}

}  // namespace atendimento_janelas

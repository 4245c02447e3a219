/*
 * Builds and runs the dialog that settles one account, on the side a JanelaContas describes
 * (receivable or payable). The constructor lays out a read-only summary of the account and the
 * inputs for principal, interest and form of payment. For a receivable whose salon PIX data could
 * be read, it also adds a hidden PIX panel that atualizarPix refreshes whenever the amounts or the
 * form change. FormShow must run before exec to fill in the proposals. ConfirmarClick validates,
 * asks, then hands the settlement to financas::quitar inside plataforma::salvar and marks the
 * dialog concluded; until then done asks before any close. abrirQuitarConta rereads the account
 * and refuses a missing or fully settled one before opening the dialog.
 */
#include "uModuloReceberReceber.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DbError.h"
#include "InputHelpers.h"
#include "DadosDoSalao.h"
#include "Identificadores.h"
#include "JanelaContas.h"
#include "JanelaPix.h"
#include "uModuloVariaveisGlobais.h"
#include "MessageBoxes.h"
#include "Salvamento.h"
#include "Textos.h"
#include "funcaoPegaConfig.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"

using financas::ContaLida;
using plataforma::mensagens;

// The single-account form takes the receivables description from janelaReceber().
TformModuloReceberReceber::TformModuloReceberReceber(const ContaLida& conta, QWidget* parent)
    : TformModuloReceberReceber(janelaReceber(), conta, parent) {}

// m_j is kept by reference, so the JanelaContas passed in must outlive the dialog; the account
// itself is held in m_conta.
TformModuloReceberReceber::TformModuloReceberReceber(const JanelaContas& j, const ContaLida& conta, QWidget* parent)
    : QDialog(parent), m_j(j), m_conta(conta) {
    const bool temFuncionario = j.dados->temFuncionario();
    setObjectName(j.dados->saida ? QStringLiteral("TformModuloPagarPagar") : QStringLiteral("TformModuloReceberReceber"));
    setWindowTitle(j.tituloQuitar);
    auto* externo = new QHBoxLayout(this);
    auto* principal = new QVBoxLayout;
    externo->addLayout(principal);
    auto* info = new QGroupBox(QStringLiteral("Informações da Conta"));
    auto* fi = new QFormLayout(info);
    // Each field is read-only and takes no focus, so Tab moves only through the inputs below.
    const auto mostrar = [&](const QString& rotulo, const QString& valor) {
        auto* e = new QLineEdit(valor);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(320);
        fi->addRow(rotulo, e);
    };
    const auto dia = [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    mostrar(QStringLiteral("Conta"), conta.conta.conta);
    mostrar(QStringLiteral("Parc."), conta.parcela);
    mostrar(QStringLiteral("Documento"), conta.conta.documento);
    mostrar(j.rotuloParteNome, conta.nomeCliente);
    mostrar(QStringLiteral("Dt. Emissão"), dia(conta.emissao));
    mostrar(QStringLiteral("Hr. Emissão"), conta.horaEmissao.toString(QStringLiteral("HH:mm:ss")));
    mostrar(QStringLiteral("Dt. Vencimento"), dia(conta.vencimento));
    mostrar(QStringLiteral("Vr. Total"), conta.conta.total.exibicao());
    mostrar(j.rotuloQuitado, conta.conta.recebido.exibicao());
    // The employee and commission rows appear only when the side's data reports an employee.
    if (temFuncionario) {
        mostrar(QStringLiteral("Nome do Funcionario"), conta.nomeFuncionario);
        mostrar(QStringLiteral("Comissão"), conta.conta.comissao.exibicao());
    }
    principal->addWidget(info);

    auto* f = new QFormLayout;
    ed_valor_recebido = new QLineEdit;
    ed_valor_recebido->setObjectName(j.nomeValorQuitar);
    ed_juros_recebidos = new QLineEdit;
    ed_juros_recebidos->setObjectName(j.nomeJurosQuitar);
    // Both money inputs get the finance key handling, right alignment and a 20-character limit.
    for (QLineEdit* c : {ed_valor_recebido, ed_juros_recebidos}) {
        plataforma::applyMoneyKeys(c, plataforma::MoneyKeys::Finance);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->setMaxLength(20);
    }
    fpagamento = new QComboBox;
    fpagamento->setObjectName(QStringLiteral("fpagamento"));
    // Editable, so a form not in the list may be typed, up to 30 characters.
    fpagamento->setEditable(true);
    fpagamento->addItems(financas::formasDePagamento());
    fpagamento->lineEdit()->setMaxLength(30);
    f->addRow(j.rotuloValorQuitar, ed_valor_recebido);
    f->addRow(j.rotuloJurosQuitar, ed_juros_recebidos);
    f->addRow(QStringLiteral("Forma de Pagamento:"), fpagamento);
    principal->addLayout(f);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    Confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    Confirmar->setObjectName(QStringLiteral("Confirmar"));
    bntCancelar = new QPushButton(QStringLiteral("Ca&ncelar"));
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    for (QPushButton* b : {Confirmar, bntCancelar}) {
        // With autoDefault off, Enter in a field presses neither Confirmar nor Cancelar.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    principal->addLayout(botoes);
    setTabOrder(ed_valor_recebido, ed_juros_recebidos);
    setTabOrder(ed_juros_recebidos, fpagamento);
    setTabOrder(fpagamento, Confirmar);
    setTabOrder(Confirmar, bntCancelar);

    // Leaving the principal with more than the open balance says so and goes back to it.
    connect(ed_valor_recebido, &QLineEdit::editingFinished, this, [this] {
        const auto a = financas::valorDigitado(ed_valor_recebido->text());
        // Unreadable text is left for ConfirmarClick to refuse; the isVisible test keeps the
        // warning off while the dialog is not shown.
        if (a && *a > m_conta.aberto() && isVisible()) {
            mensagens().plain(m_j.avisoAcimaAoSair);
            ed_valor_recebido->setFocus();
            ed_valor_recebido->selectAll();
        }
    });
    // A receipt with the salon's PIX key shows, while the form is PIX, the code of the amount
    // being received (principal and interest) for the client to scan.
    if (!j.dados->saida) {
        try {
            m_pix = pix::dadosPixDoSalao(TformBanco::CONEXAO_BANCO);
        } catch (const plataforma::DbError&) {
            m_pix.reset();  // no code rather than no receipt
        }
    }
    // m_pix is only ever set for a receivable, so on a payable, or when reading failed, grupoPix
    // and painelPix stay null and atualizarPix returns at once.
    if (m_pix) {
        grupoPix = new QGroupBox(QStringLiteral("PIX"));
        grupoPix->setObjectName(QStringLiteral("grupoPix"));
        auto* gp = new QVBoxLayout(grupoPix);
        painelPix = new PainelPix;
        gp->addWidget(painelPix);
        grupoPix->hide();
        externo->addWidget(grupoPix, 1);
        // Both the typed text and the chosen item of fpagamento are watched, so picking PIX from
        // the list or typing it both refresh the panel.
        for (QLineEdit* c : {ed_valor_recebido, ed_juros_recebidos})
            connect(c, &QLineEdit::textChanged, this, &TformModuloReceberReceber::atualizarPix);
        connect(fpagamento, &QComboBox::editTextChanged, this, &TformModuloReceberReceber::atualizarPix);
        connect(fpagamento, &QComboBox::currentTextChanged, this, &TformModuloReceberReceber::atualizarPix);
    }
    connect(Confirmar, &QPushButton::clicked, this, &TformModuloReceberReceber::ConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &TformModuloReceberReceber::reject);
}

TformModuloReceberReceber::~TformModuloReceberReceber() = default;

// The whole open balance is proposed as principal. Interest is proposed only when the account is
// late (dias above 0) and the side proposes interest, from the configured rate over those days;
// otherwise it is 0.
void TformModuloReceberReceber::FormShow() {
    ed_valor_recebido->setText(m_conta.aberto().entrada());
    Dinheiro juros;
    const int dias = financas::diasDeAtraso(m_conta.vencimento, QDate::currentDate());
    if (dias > 0 && m_j.propoeJuros) {
        const QString taxa = pegaConfigFacilitaPesquisa(QStringLiteral("formVendasNova_JUROS_ATRASOS"));
        juros = financas::jurosPropostos(m_conta.aberto(), financas::taxaDeJurosDoTexto(taxa), dias);
    }
    ed_juros_recebidos->setText(juros.entrada());
    // Index -1 and empty text leave no form chosen, so ConfirmarClick will ask for one.
    fpagamento->setCurrentIndex(-1);
    fpagamento->setEditText(QString());
    ed_valor_recebido->setFocus();
    ed_valor_recebido->selectAll();
}

// Case and surrounding spaces are ignored, so " pix " counts as PIX.
bool TformModuloReceberReceber::formaPix() const {
    return fpagamento->currentText().trimmed().compare(QStringLiteral("PIX"), Qt::CaseInsensitive) == 0;
}

void TformModuloReceberReceber::atualizarPix() {
    if (!m_pix) return;
    const bool mostrar = formaPix();
    // The dialog is resized only when the group actually toggles, and refitted on screen only once
    // it is shown.
    if (mostrar != grupoPix->isVisible()) {
        grupoPix->setVisible(mostrar);
        adjustSize();
        if (isVisible()) plataforma::fitOnScreen(this);
    }
    if (!mostrar) return;
    const auto a = financas::valorDigitado(ed_valor_recebido->text());
    const auto j = financas::valorDigitado(ed_juros_recebidos->text());
    // An unreadable amount, a principal that is not positive, or negative interest shows the panel
    // without a code.
    if (!a || !j || !a->positivo() || j->centavos() < 0) {
        grupoPix->setTitle(QStringLiteral("PIX"));
        painelPix->semCodigo(QStringLiteral("Informe o valor recebido para mostrar o QR."));
        return;
    }
    grupoPix->setTitle(QStringLiteral("PIX: %1").arg((*a + *j).exibicao()));
    // The code carries principal plus interest (100,00 and 2,50 give 102,50) and an identifier
    // made from the account code and its instalment number.
    painelPix->mostrar(*m_pix, {*a + *j, pix::identificadorDaConta(m_conta.codigo, m_conta.numeroDaParcela()), {}});
}

// The checks run in this order: form, principal readable, interest readable, principal positive,
// principal not above the open balance, interest not negative. The first failure warns and focuses
// its field, and only after all pass comes the question.
void TformModuloReceberReceber::ConfirmarClick() {
    const QString legenda = legendaComVersao();
    const auto recusar = [&](QWidget* foco, const QString& texto) {
        mensagens().warning(legenda, texto);
        foco->setFocus();
    };
    const QString forma = fpagamento->currentText().trimmed();
    if (forma.isEmpty()) return recusar(fpagamento, QStringLiteral("Informe a forma de pagamento."));
    const auto a = financas::valorDigitado(ed_valor_recebido->text());
    if (!a) return recusar(ed_valor_recebido, a.erro);
    const auto j = financas::valorDigitado(ed_juros_recebidos->text());
    if (!j) return recusar(ed_juros_recebidos, j.erro);
    if (!a->positivo()) return recusar(ed_valor_recebido, QStringLiteral("Informe um valor positivo."));
    if (*a > m_conta.aberto())
        return recusar(ed_valor_recebido, m_j.dados->acimaDaDivida);
    if (j->centavos() < 0) return recusar(ed_juros_recebidos, QStringLiteral("Os juros não podem ser negativos."));
    const QString titulo = m_j.tituloPerguntaQuitar.isEmpty() ? legendaSimples() : m_j.tituloPerguntaQuitar;
    if (!mensagens().question(titulo, m_j.perguntaQuitar.arg(a->entrada(), j->entrada(), m_conta.nomeCliente)))
        return;
    // The identifier goes with the receipt only when the client was shown the code of this
    // very amount.
    QString pixId;
    // If the panel shows no code, or shows another amount, pixId stays empty and the receipt is
    // saved without it.
    if (m_pix && formaPix() && painelPix->valorMostrado() == std::optional<Dinheiro>(*a + *j))
        pixId = painelPix->identificadorMostrado();
    // When salvar returns false the dialog stays open and m_concluido stays false.
    if (!plataforma::salvar({legenda, m_j.erroQuitar}, [&] {
            // The account goes with its total and amount settled as read when the dialog opened.
            financas::quitar(*m_j.dados, TformBanco::CONEXAO_BANCO,
                             {m_conta.codigo, m_conta.conta.total, m_conta.conta.recebido}, {*a, *j, forma, pixId},
                             globais().funcionarioCodigo, QDateTime::currentDateTime());
        }))
        return;
    // Set before concluirSalvamento, so any close from here on passes done without the cancel
    // question.
    m_concluido = true;
    plataforma::concluirSalvamento(this, QStringLiteral("Operação concluída com sucesso!"), legenda);
}

// Every close (Cancelar, Esc, the window's close, accept) passes here. Before a save, answering no
// to the question keeps the dialog open.
void TformModuloReceberReceber::done(int r) {
    if (!m_concluido &&
        !mensagens().question(legendaComVersao(),
                              QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!")))
        return;
    QDialog::done(r);
}

void abrirReceberConta(QWidget* pai, int codigo) { abrirQuitarConta(janelaReceber(), pai, codigo); }

// The account is read again here rather than taken from the list, so one deleted or settled since
// the list was shown is caught before the dialog opens.
void abrirQuitarConta(const JanelaContas& j, QWidget* pai, int codigo) {
    std::optional<ContaLida> conta;
    try {
        conta = financas::lerConta(*j.dados, TformBanco::CONEXAO_BANCO, codigo);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComVersao(), QStringLiteral("Erro ao ler a conta."), e);
        return;
    }
    if (!conta) {
        mensagens().warning(legendaComVersao(), QStringLiteral("Esta conta não existe mais: outra estação a apagou."));
        return;
    }
    // Total not above the amount settled means nothing is open: 100,00 total with 100,00 settled
    // is refused.
    if (conta->conta.total <= conta->conta.recebido) {
        mensagens().warning(legendaComVersao(), j.dados->jaQuitada);
        return;
    }
    // FormShow fills the proposals before exec, which blocks until the dialog closes.
    TformModuloReceberReceber janela(j, *conta, pai);
    janela.FormShow();
    janela.exec();
}

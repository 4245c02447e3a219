/*
 * Builds and prints a payment receipt. The constructor lays out the client, amount and template
 * groups, installs the CPF/CNPJ box helper and resets the fields through FormShow. Leaving the
 * name box fills the payer from the salon's client list, and every change in the amount rewrites
 * the amount in words. Confirming checks the fields in order, stores the payer and the receipt
 * through the generator, then prints with the chosen template. The template choice is saved to the
 * settings when the window closes.
 */
#include "uModuloRecibo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "Configuracao.h"
#include "DbError.h"
#include "Impressao.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "funcaoCNPJCPF.h"
#include "funcaoMoedaExtenso.h"
#include "funcaoSoNumeros.h"

namespace {
// Settings section and key under which done() saves, and FormShow reads back, the index of the
// chosen template.
const QString MENSAGEM = QStringLiteral("Mensagem");
const QString SECAO = QStringLiteral("Recibos");
const QString CHAVE = QStringLiteral("modelo_selecionado");

}  // namespace

TformModuloRecibo::TformModuloRecibo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formModuloRecibo"));
    setWindowTitle(QStringLiteral(".:: Recibo de Pagamento ::."));

    ed_nome = new QComboBox;
    ed_nome->setObjectName(QStringLiteral("ed_nome"));
    gerador::prepararCaixaDeNome(ed_nome, 200);
    ed_doc_fin = new QLineEdit;
    ed_doc_fin->setObjectName(QStringLiteral("ed_doc_fin"));
    ed_doc_fin->setMaxLength(38);
    lb_status_doc_fin = new QLabel;  // "CPF" or "CNPJ" once a number is accepted
    lb_status_doc_fin->setObjectName(QStringLiteral("lb_status_doc_fin"));
    lb_status_doc_fin->setMinimumWidth(40);

    auto* grupoCliente = new QGroupBox(QStringLiteral("DADOS DO CLIENTE"));
    auto* gc = new QGridLayout(grupoCliente);
    gc->addWidget(plataforma::newBoxLabel(QStringLiteral("Nome do Cliente"), ed_nome), 0, 0);
    gc->addWidget(ed_nome, 1, 0);
    auto* lbDoc = plataforma::newBoxLabel(QStringLiteral("CPF ou CNPJ"), ed_doc_fin);
    auto* linhaDoc = new QHBoxLayout;
    linhaDoc->addWidget(lbDoc);
    linhaDoc->addWidget(lb_status_doc_fin);
    linhaDoc->addStretch();
    gc->addLayout(linhaDoc, 0, 1);
    gc->addWidget(ed_doc_fin, 1, 1);
    gc->setColumnStretch(0, 3);
    gc->setColumnStretch(1, 1);

    ed_valor = new QLineEdit;
    ed_valor->setObjectName(QStringLiteral("ed_valor"));
    ed_valor->setMaxLength(22);
    plataforma::applyMoneyKeys(ed_valor, plataforma::MoneyKeys::Amount);
    DBEdit9 = new QLineEdit;
    // DBEdit9 is reached only through caixaValorPorExtenso(); it is read-only and takes no focus,
    // so its text comes only from ed_valorChange and bntConfirmarClick.
    caixaValorPorExtenso()->setObjectName(QStringLiteral("DBEdit9"));
    caixaValorPorExtenso()->setReadOnly(true);
    caixaValorPorExtenso()->setFocusPolicy(Qt::NoFocus);
    ed_data = new QDateEdit;
    ed_data->setObjectName(QStringLiteral("ed_data"));
    ed_data->setCalendarPopup(true);
    ed_referente = new QLineEdit;
    ed_referente->setObjectName(QStringLiteral("ed_referente"));
    ed_referente->setMaxLength(510);

    auto* grupoValor = new QGroupBox(QStringLiteral("DADOS FINANCEIROS DO RECIBO"));
    auto* gv = new QGridLayout(grupoValor);
    gv->addWidget(plataforma::newBoxLabel(QStringLiteral("Valor do Recibo"), ed_valor), 0, 0);
    gv->addWidget(ed_valor, 1, 0);
    gv->addWidget(plataforma::newBoxLabel(QStringLiteral("Valor por Extenso (Automático)"), caixaValorPorExtenso()), 0, 1);
    gv->addWidget(caixaValorPorExtenso(), 1, 1);
    gv->addWidget(plataforma::newBoxLabel(QStringLiteral("Data"), ed_data), 2, 0);
    gv->addWidget(ed_data, 3, 0);
    gv->addWidget(plataforma::newBoxLabel(QStringLiteral("Referente"), ed_referente), 2, 1);
    gv->addWidget(ed_referente, 3, 1);
    gv->setColumnStretch(0, 1);
    gv->setColumnStretch(1, 4);

    ed_modelo = new QComboBox;
    ed_modelo->setObjectName(QStringLiteral("ed_modelo"));
    ed_modelo->addItems({QStringLiteral("Modelo 01"), QStringLiteral("Modelo 02")});
    ed_numero = new QLineEdit;
    ed_numero->setObjectName(QStringLiteral("ed_numero"));
    // Up to 15 digits, which always fits the qint64 that bntConfirmarClick reads; an empty box
    // passes the validator and is refused there.
    ed_numero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,15}")), ed_numero));
    ed_numero->setAlignment(Qt::AlignRight);
    ChecaManual = new QCheckBox(QStringLiteral("&Número Manual ?"));
    ChecaManual->setObjectName(QStringLiteral("ChecaManual"));
    // Offered only when the salon has a PIX key; off by default.
    ChecaPix = new QCheckBox(QStringLiteral("Incluir QR &PIX"));
    ChecaPix->setObjectName(QStringLiteral("ChecaPix"));
    // The print step reads this box only when it is not hidden.
    ChecaPix->setVisible(gerador::salaoTemPix());
    auto* grupoModelo = new QGroupBox(QStringLiteral("ESCOLHA DO MODELO"));
    auto* gm = new QGridLayout(grupoModelo);
    gm->addWidget(plataforma::newBoxLabel(QStringLiteral("Modelo"), ed_modelo), 0, 0);
    gm->addWidget(ed_modelo, 1, 0);
    gm->addWidget(plataforma::newBoxLabel(QStringLiteral("Número do Recibo"), ed_numero), 0, 1);
    gm->addWidget(ed_numero, 1, 1);
    gm->addWidget(ChecaManual, 1, 2);
    gm->addWidget(ChecaPix, 1, 3);
    gm->setColumnStretch(4, 1);

    bntConfirmar = new QPushButton(QStringLiteral("&CONFIRMAR E IMPRIMIR RECIBO"));
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntConfirmar->setAutoDefault(false);
    bntConfirmar->setMinimumHeight(36);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(grupoCliente);
    raiz->addWidget(grupoValor);
    raiz->addWidget(grupoModelo);
    raiz->addStretch(1);  // the groups keep their labels beside their boxes when the window grows
    raiz->addWidget(bntConfirmar);

    setTabOrder(ed_nome, ed_doc_fin);
    setTabOrder(ed_doc_fin, ed_valor);
    setTabOrder(ed_valor, ed_data);
    setTabOrder(ed_data, ed_referente);
    setTabOrder(ed_referente, ed_modelo);
    setTabOrder(ed_modelo, ed_numero);
    setTabOrder(ed_numero, ChecaManual);
    setTabOrder(ChecaManual, ChecaPix);
    setTabOrder(ChecaPix, bntConfirmar);

    // The number is taken with or without punctuation: reduced to its digits, then tested.
    m_docFin = funcaoCNPJCPF::instalarCaixaCNPJCPF(ed_doc_fin, lb_status_doc_fin, funcaoCNPJCPF::Variante::Documento);

    connect(ed_valor, &QLineEdit::textChanged, this, &TformModuloRecibo::ed_valorChange);
    connect(ChecaManual, &QCheckBox::toggled, this, &TformModuloRecibo::ChecaManualClick);
    connect(bntConfirmar, &QPushButton::clicked, this, [this] { bntConfirmarClick(); });
    // An editable combo box can receive focus on its line edit rather than on the combo itself, so
    // both are filtered for leaving the name.
    if (ed_nome->lineEdit()) ed_nome->lineEdit()->installEventFilter(this);
    ed_nome->installEventFilter(this);
    ed_valor->installEventFilter(this);

    resize(760, 400);
    // The fields are reset once here; showing the window again does not reload the client list.
    FormShow();
    plataforma::askBeforeDiscarding(this, MENSAGEM);
}

TformModuloRecibo::~TformModuloRecibo() = default;

void TformModuloRecibo::FormShow() {
    m_clientes.carregar();
    m_clientes.preencher(ed_nome);
    ed_nome->setEditText(QString());
    ed_doc_fin->clear();
    ed_modelo->setCurrentIndex(gerador::lerIndice(SECAO, CHAVE, 0, ed_modelo->count()));
    ed_data->setDate(QDate::currentDate());
    ChecaManual->setChecked(false);
    ChecaPix->setChecked(false);
    // Called directly because setChecked(false) on a box that is already unchecked emits no
    // toggled signal; this call makes the number box read-only and fills it.
    ChecaManualClick();
}

void TformModuloRecibo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_mostrado) return;
    m_mostrado = true;
    ed_nome->setFocus(Qt::OtherFocusReason);
}

void TformModuloRecibo::bntObterNumeroClick() {
    if (ChecaManual->isChecked()) return;
    try {
        // A receipt already stored keeps its number.
        m_recibo.numero = m_recibo.codigo != 0 && m_recibo.numero > 0 ? m_recibo.numero : gerador::proximoNumeroRecibo();
    } catch (const plataforma::DbError&) {
        // When the database fails, an earlier number is kept, or 1 is used when there was none.
        m_recibo.numero = m_recibo.numero > 0 ? m_recibo.numero : 1;
    }
    ed_numero->setText(QString::number(m_recibo.numero));
}

void TformModuloRecibo::ChecaManualClick() {
    const bool manual = ChecaManual->isChecked();
    // Only a manual number can be typed or reached with Tab; otherwise the box shows what
    // bntObterNumeroClick fetched.
    ed_numero->setReadOnly(!manual);
    ed_numero->setFocusPolicy(manual ? Qt::StrongFocus : Qt::NoFocus);
    if (manual) {
        ed_numero->setFocus(Qt::OtherFocusReason);
        ed_numero->selectAll();
    } else {
        // Unticking replaces a typed number with the fetched one, or with the stored receipt's own
        // number when it has one.
        bntObterNumeroClick();
    }
}

void TformModuloRecibo::ed_nomeExit() {
    // A name not found in the client list changes nothing; the payer keeps what an earlier match
    // copied, and on confirm only its name and document are overwritten.
    if (const auto c = m_clientes.procurar(ed_nome->currentText())) {
        gerador::ClientesDoSalao::copiar(*c, m_pagador);
        gerador::mostrarDocumento(m_docFin, lb_status_doc_fin, m_pagador.docFin);
    }
}

void TformModuloRecibo::ed_valorChange() {
    const gerador::Valor v = gerador::lerValor(ed_valor->text(), QStringLiteral("valor do recibo"));
    // An amount that cannot be read clears the words without a message; cursor 0 keeps the start
    // of a long text in view.
    caixaValorPorExtenso()->setText(v.centavos ? funcaoMoedaExtensoCentavos(*v.centavos) : QString());
    caixaValorPorExtenso()->setCursorPosition(0);
}

bool TformModuloRecibo::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && (o == ed_nome || o == ed_nome->lineEdit())) ed_nomeExit();
    // Focus entering or leaving the amount also refreshes the words, besides every text change.
    if ((e->type() == QEvent::FocusOut || e->type() == QEvent::FocusIn) && o == ed_valor) ed_valorChange();
    return QDialog::eventFilter(o, e);
}

void TformModuloRecibo::aviso(const QString& texto, QWidget* foco) {
    plataforma::mensagens().warning(MENSAGEM, texto);
    if (foco) foco->setFocus(Qt::OtherFocusReason);
}

bool TformModuloRecibo::bntConfirmarClick() {
    // Fields are checked in form order; the first refusal shows its message and moves the cursor
    // there, and nothing is stored until all of them pass.
    const QString nome = ed_nome->currentText().trimmed();
    if (nome.isEmpty()) {
        aviso(QStringLiteral("Informe o nome."), ed_nome);
        return false;
    }
    const QString valorTexto = ed_valor->text().trimmed();
    // A bare "0" is refused here with the request message before lerValor sees it.
    if (valorTexto.isEmpty() || valorTexto == QLatin1String("0")) {
        aviso(QStringLiteral("Informe o valor do recibo"), ed_valor);
        return false;
    }
    const gerador::Valor valor = gerador::lerValor(valorTexto, QStringLiteral("valor do recibo"));
    if (!valor.centavos) {
        aviso(valor.erro, ed_valor);
        return false;
    }
    if (!ed_data->date().isValid()) {
        aviso(QStringLiteral("Informe a data."), ed_data);
        return false;
    }
    if (ed_referente->text().trimmed().isEmpty()) {
        aviso(QStringLiteral("Informe o campo Referente."), ed_referente);
        return false;
    }
    const QString doc = funcaoSoNumeros(ed_doc_fin->text());
    // The document is optional: an empty box stores an empty document, and only a filled one must
    // pass the CPF/CNPJ check on its digits.
    if (!ed_doc_fin->text().trimmed().isEmpty()) {
        const auto v = funcaoCNPJCPF::verificar(doc);
        if (!v.aceito()) {
            aviso(v.mensagem, ed_doc_fin);
            return false;
        }
    }
    bool numeroOk = false;
    const qint64 numero = ed_numero->text().toLongLong(&numeroOk);
    if (!numeroOk || numero <= 0) {
        // In automatic mode the number box cannot take focus, so the cursor goes to the manual
        // check box instead.
        aviso(QStringLiteral("Informe o número do recibo."), ChecaManual->isChecked() ? static_cast<QWidget*>(ed_numero) : ChecaManual);
        return false;
    }

    // The name and the referente are stored upper-cased.
    m_pagador.nome = nome.toUpper();
    m_pagador.docFin = doc;
    m_recibo.numero = numero;
    m_recibo.centavos = *valor.centavos;
    m_recibo.data = ed_data->date();
    m_recibo.referente = ed_referente->text().trimmed().toUpper();
    try {
        gerador::gravarRecibo(m_pagador, m_recibo);
    } catch (const plataforma::DbError& erro) {
        // A failed store returns before printing, so nothing is printed for a receipt that was not
        // written.
        gerador::mostrarErro(QStringLiteral("Erro ao gravar o recibo, verifique suas informações."), erro.message());
        return false;
    }
    // The words are set from the cents just stored, even if the box was not refreshed since the
    // last edit.
    caixaValorPorExtenso()->setText(funcaoMoedaExtensoCentavos(m_recibo.centavos));
    // The print data is looked up by the receipt's codigo; the PIX code is included only when its
    // box is visible and ticked.
    gerador::imprimir(gerador::modeloRecibo(ed_modelo->currentIndex()),
                      gerador::fontes(gerador::conjuntosRecibo(m_recibo.codigo), QStringLiteral("Recibos"),
                                      gerador::pixDoRecibo(!ChecaPix->isHidden() && ChecaPix->isChecked())),
                      this);
    return true;
}

void TformModuloRecibo::done(int r) {
    // Every close, accepted or not, saves the template index for the next opening.
    gerador::gravarIndice(SECAO, CHAVE, ed_modelo->currentIndex());
    QDialog::done(r);
}

void abrirModuloRecibo(QWidget* pai) {
    // Modal and on the stack, so the receipt, the payer and the typed values are gone once exec
    // returns.
    TformModuloRecibo w(pai);
    w.exec();
}

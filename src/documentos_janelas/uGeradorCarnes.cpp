/*
 * A dialog that collects a payer and a booklet of instalments, stores them, and prints them as a
 * booklet, promissory note or duplicate. The constructor builds the boxes and calls FormShow,
 * which loads the clients, clears the payer and restores the city, state, IE, saved interval and
 * model. Leaving the name box copies a matching client into m_pagador and the boxes, and the total
 * and count boxes keep the instalment preview current. bntConfirmarClick validates, stores the
 * plan, optionally opens the editor, writes the amounts in words and opens the preview; done saves
 * the model.
 */
#include "uGeradorCarnes.h"

#include <QApplication>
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
#include "Estados.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "funcaoCNPJCPF.h"
#include "funcaoFormatarCEP.h"
#include "funcaoSoNumeros.h"
#include "uGeradorCarnesEditar.h"

namespace {
const QString MENSAGEM = QStringLiteral("Mensagem");
const QString SECAO = QStringLiteral("Carnes");
const QString CONFIRMAR = QStringLiteral("&CONFIRMAR E IMPRIMIR");

QLineEdit* caixa(const char* nome, int tamanho) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

// Only a blank text or exactly "0" counts; "00" or "0,00" do not and go on to be parsed.
bool vazioOuZero(const QString& s) { return s.trimmed().isEmpty() || s.trimmed() == QLatin1String("0"); }
}  // namespace

TformGeradorCarnes::TformGeradorCarnes(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formGeradorCarnes"));
    setWindowTitle(QStringLiteral(".:: Carnês, Promissórias e Duplicatas ::."));
    // The editor step is a replaceable member; bntConfirmarClick calls it only when it is set and
    // the box is ticked.
    abrirEditor = [](QWidget* pai) {
        TformGeradorCarnesEditar e(pai);
        e.exec();
    };

    // ---- the payer
    ed_nome = new QComboBox;
    ed_nome->setObjectName(QStringLiteral("ed_nome"));
    gerador::prepararCaixaDeNome(ed_nome, 200);
    ed_doc_fin = caixa("ed_doc_fin", 38);
    lb_status_doc_fin = new QLabel;  // "CPF" or "CNPJ" once a number is accepted
    lb_status_doc_fin->setObjectName(QStringLiteral("lb_status_doc_fin"));
    lb_status_doc_fin->setMinimumWidth(40);
    ed_logradouro = caixa("ed_logradouro", 200);
    ed_numero = caixa("ed_numero", 30);
    ed_complemento = caixa("ed_complemento", 50);
    ed_bairro = caixa("ed_bairro", 200);
    ed_cep = caixa("ed_cep", 9);
    // Digits and hyphens, up to nine, so a CEP can be typed with or without its hyphen.
    ed_cep->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]{0,9}")), ed_cep));
    ed_cidade = caixa("ed_cidade", 200);
    ed_estado = new QComboBox;
    ed_estado->setObjectName(QStringLiteral("ed_estado"));
    // The blank first item is index 0, where an unknown state lands through qMax(0,
    // findText(...)).
    ed_estado->addItem(QString());
    ed_estado->addItems(estados::siglas());
    lb_estado = new QLabel(QStringLiteral("<u>Estado</u>"));
    lb_estado->setObjectName(QStringLiteral("lb_estado"));
    lb_estado->setCursor(Qt::PointingHandCursor);
    lb_estado->setToolTip(QStringLiteral("Clique para ver os nomes dos estados"));
    // A label has no click signal; eventFilter turns its mouse release into lb_estadoClick.
    lb_estado->installEventFilter(this);
    ed_av1 = caixa("ed_av1", 200);
    ed_av2 = caixa("ed_av2", 200);
    ed_id = caixa("ed_id", 50);
    lb_av1 = new QLabel(QStringLiteral("Primeiro: Avaslista 01 e CPF"));
    lb_av1->setObjectName(QStringLiteral("lb_av1"));
    lb_av2 = new QLabel(QStringLiteral("Segundo: Avaslista 02 e CPF"));
    lb_av2->setObjectName(QStringLiteral("lb_av2"));
    lb_id = new QLabel(QStringLiteral("Documentação Indentificação: IE"));
    lb_id->setObjectName(QStringLiteral("lb_id"));

    auto* grupoCliente = new QGroupBox(QStringLiteral("DADOS DO CLIENTE"));
    auto* g = new QGridLayout(grupoCliente);
    // Each logical row takes two grid rows, label over box: row 2 puts the labels on grid row 4
    // and the boxes on row 5.
    auto colocar = [g](QWidget* r, QWidget* c, int linha, int coluna, int span = 1) {
        g->addWidget(r, linha * 2, coluna, 1, span);
        g->addWidget(c, linha * 2 + 1, coluna, 1, span);
    };
    auto rot = [](const QString& t) { return new QLabel(t); };
    colocar(rot(QStringLiteral("Nome do Cliente")), ed_nome, 0, 0, 4);
    auto* docRotulo = new QWidget;
    auto* hl = new QHBoxLayout(docRotulo);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(rot(QStringLiteral("CPF ou CNPJ")));
    hl->addWidget(lb_status_doc_fin);
    hl->addStretch();
    colocar(docRotulo, ed_doc_fin, 0, 4, 2);
    colocar(rot(QStringLiteral("Logradouro")), ed_logradouro, 1, 0, 4);
    colocar(rot(QStringLiteral("Número")), ed_numero, 1, 4);
    colocar(rot(QStringLiteral("Complemento")), ed_complemento, 1, 5);
    colocar(rot(QStringLiteral("Bairro")), ed_bairro, 2, 0, 2);
    colocar(rot(QStringLiteral("CEP")), ed_cep, 2, 2);
    colocar(rot(QStringLiteral("Cidade")), ed_cidade, 2, 3, 2);
    colocar(lb_estado, ed_estado, 2, 5);
    colocar(lb_av1, ed_av1, 3, 0, 3);
    colocar(lb_av2, ed_av2, 3, 3, 3);
    colocar(lb_id, ed_id, 4, 0, 3);
    for (int c = 0; c < 6; ++c) g->setColumnStretch(c, 1);

    // ---- the booklet
    ed_documento = caixa("ed_documento", 50);
    ed_parcelas = caixa("ed_parcelas", 4);
    // Up to four digits, so toInt on this box never meets signs or letters.
    ed_parcelas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), ed_parcelas));
    ed_parcelas->setAlignment(Qt::AlignRight);
    ed_valor_total = caixa("ed_valor_total", 22);
    ed_valor_total->setAlignment(Qt::AlignRight);
    plataforma::applyMoneyKeys(ed_valor_total, plataforma::MoneyKeys::Amount);
    ed_valor_parcela = caixa("ed_valor_parcela", 40);
    // Filled only by ed_parcelasChange; it takes no focus and is left out of the tab chain.
    ed_valor_parcela->setReadOnly(true);
    ed_valor_parcela->setFocusPolicy(Qt::NoFocus);
    ed_valor_parcela->setAlignment(Qt::AlignRight);
    vencimento = new QDateEdit;
    vencimento->setObjectName(QStringLiteral("vencimento"));
    vencimento->setCalendarPopup(true);
    Intervalo = new QComboBox;
    Intervalo->setObjectName(QStringLiteral("Intervalo"));
    Intervalo->addItems(gerador::nomesDosIntervalos());
    auto* grupoCarne = new QGroupBox(QStringLiteral("INFORMAÇÕES DO CARNÊ"));
    auto* gc = new QGridLayout(grupoCarne);
    auto colocarC = [gc](QWidget* r, QWidget* c, int coluna) {
        gc->addWidget(r, 0, coluna);
        gc->addWidget(c, 1, coluna);
    };
    colocarC(rot(QStringLiteral("Documento (NF)")), ed_documento, 0);
    colocarC(rot(QStringLiteral("Qtd. de Parcelas")), ed_parcelas, 1);
    colocarC(rot(QStringLiteral("Valor Total")), ed_valor_total, 2);
    colocarC(rot(QStringLiteral("Valor da Parcela")), ed_valor_parcela, 3);
    colocarC(rot(QStringLiteral("1° Vencimento")), vencimento, 4);
    colocarC(rot(QStringLiteral("Intervalo de Geração:")), Intervalo, 5);

    // ---- the model
    ed_modelo = new QComboBox;
    ed_modelo->setObjectName(QStringLiteral("ed_modelo"));
    ed_modelo->addItems({QStringLiteral("Modelo 01"), QStringLiteral("Promissória"), QStringLiteral("Duplicata")});
    checkEditar = new QCheckBox(QStringLiteral("&Editar Antes de Imprimir?"));
    checkEditar->setObjectName(QStringLiteral("checkEditar"));
    auto* grupoModelo = new QGroupBox(QStringLiteral("ESCOLHA DO MODELO"));
    auto* gm = new QGridLayout(grupoModelo);
    gm->addWidget(rot(QStringLiteral("Modelo")), 0, 0);
    gm->addWidget(ed_modelo, 1, 0);
    gm->addWidget(checkEditar, 1, 1);
    gm->setColumnStretch(2, 1);

    bntConfirmar = new QPushButton(CONFIRMAR);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntConfirmar->setAutoDefault(false);
    bntConfirmar->setMinimumHeight(36);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(grupoCliente);
    raiz->addWidget(grupoCarne);
    raiz->addWidget(grupoModelo);
    raiz->addStretch(1);  // the groups keep their labels beside their boxes when the window grows
    raiz->addWidget(bntConfirmar);

    QWidget* ordem[] = {ed_nome,     ed_doc_fin,     ed_logradouro, ed_numero,      ed_complemento, ed_bairro,
                        ed_cep,      ed_cidade,      ed_estado,     ed_av1,         ed_av2,         ed_id,
                        ed_documento, ed_parcelas,   ed_valor_total, vencimento,    Intervalo,      ed_modelo,
                        checkEditar, bntConfirmar};
    // Chains focus pairwise in the order of the array.
    for (std::size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    // m_docFin is kept so mostrarDocumento can later show a found client's document in this box.
    m_docFin = funcaoCNPJCPF::instalarCaixaCNPJCPF(ed_doc_fin, lb_status_doc_fin, funcaoCNPJCPF::Variante::Documento);
    connect(ed_parcelas, &QLineEdit::textChanged, this, &TformGeradorCarnes::ed_parcelasChange);
    // Both boxes feed the preview, so a change in either recomputes it.
    connect(ed_valor_total, &QLineEdit::textChanged, this, &TformGeradorCarnes::ed_parcelasChange);
    connect(ed_modelo, &QComboBox::currentIndexChanged, this, &TformGeradorCarnes::ed_modeloChange);
    // The interval is saved on every change. FormShow blocks this signal while restoring the
    // value, so loading does not rewrite the file.
    connect(Intervalo, &QComboBox::currentIndexChanged, this,
            [](int i) { gerador::gravarIndice(SECAO, QStringLiteral("Intervalo"), i); });
    connect(bntConfirmar, &QPushButton::clicked, this, [this] { bntConfirmarClick(); });
    ed_nome->installEventFilter(this);
    // An editable combo's focus goes to its line edit, so both are watched to catch the moment the
    // name is left.
    if (ed_nome->lineEdit()) ed_nome->lineEdit()->installEventFilter(this);

    resize(860, 480);
    // Runs once at construction, so each new dialog starts from FormShow's defaults.
    FormShow();
}

TformGeradorCarnes::~TformGeradorCarnes() = default;

void TformGeradorCarnes::FormShow() {
    // Must run before preencher, which fills the box from the list that carregar reads.
    m_clientes.carregar();
    m_clientes.preencher(ed_nome);
    vencimento->setDate(QDate::currentDate().addMonths(1));
    // City, state and IE carry over from the previous document; the rest starts empty.
    gerador::Pagador anterior;
    // A failed read leaves anterior default-built, so the city, IE and state start blank.
    try {
        anterior = gerador::ultimoPagador();
    } catch (const plataforma::DbError&) {
    }
    ed_nome->setEditText(QString());
    for (QLineEdit* e : {ed_doc_fin, ed_logradouro, ed_numero, ed_complemento, ed_bairro, ed_cep, ed_av1, ed_av2,
                         ed_documento})
        e->clear();
    ed_cidade->setText(anterior.cidade);
    ed_id->setText(anterior.docId);
    ed_estado->setCurrentIndex(qMax(0, ed_estado->findText(anterior.estado)));
    ed_parcelas->setText(QStringLiteral("0"));
    ed_valor_total->setText(QStringLiteral("0"));
    ed_valor_parcela->setText(QStringLiteral("0"));
    {
        // Blocks the saving connection set up in the constructor.
        const QSignalBlocker b(Intervalo);
        Intervalo->setCurrentIndex(gerador::lerIndice(SECAO, QStringLiteral("Intervalo"), int(gerador::Intervalo::Mensal),
                                                      Intervalo->count()));
    }
    // Model changes are not blocked. The signal does not fire when the restored index equals the
    // current one, so ed_modeloChange is called explicitly next.
    ed_modelo->setCurrentIndex(gerador::lerIndice(SECAO, QStringLiteral("modelo_selecionado"), 0, ed_modelo->count()));
    ed_modeloChange();
}

void TformGeradorCarnes::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Focus goes to the name only the first time the dialog is shown.
    if (m_mostrado) return;
    m_mostrado = true;
    ed_nome->setFocus(Qt::OtherFocusReason);
}

void TformGeradorCarnes::ed_modeloChange() {
    // Index 1 is the promissory note, which shows the guarantors; index 2 is the duplicate, which
    // shows the IE box; "Modelo 01" hides both.
    const bool promissoria = ed_modelo->currentIndex() == 1;
    const bool duplicata = ed_modelo->currentIndex() == 2;
    for (QWidget* w : {static_cast<QWidget*>(lb_av1), static_cast<QWidget*>(ed_av1), static_cast<QWidget*>(lb_av2),
                       static_cast<QWidget*>(ed_av2)})
        w->setVisible(promissoria);
    lb_id->setVisible(duplicata);
    ed_id->setVisible(duplicata);
}

void TformGeradorCarnes::ed_parcelasChange() {
    const QString n = ed_parcelas->text();
    const QString t = ed_valor_total->text();
    // Empty, zero or unreadable input returns early, so the preview keeps its last text.
    if (vazioOuZero(n) || vazioOuZero(t)) return;
    bool ok = false;
    const int quantidade = n.toInt(&ok);
    const gerador::Valor total = gerador::lerValor(t, QStringLiteral("valor total"));
    if (!ok || !total.centavos || quantidade <= 0) return;
    // What the plan gives each instalment but the last (which takes the remainder).
    qint64 valor = gerador::valorDaParcela(*total.centavos, quantidade);
    if (quantidade <= gerador::MAXIMO_PARCELAS) {
        const gerador::Plano p =
            gerador::planoDeParcelas(*total.centavos, quantidade, QDate::currentDate(), gerador::Intervalo::Mensal);
        if (!p.parcelas.empty()) valor = p.parcelas.front().centavos;
    }
    ed_valor_parcela->setText(QStringLiteral("R$ ") + gerador::formatarValor(valor));
}

void TformGeradorCarnes::ed_nomeExit() {
    const auto c = m_clientes.procurar(ed_nome->currentText());
    if (!c) return;
    gerador::ClientesDoSalao::copiar(*c, m_pagador);
    gerador::mostrarDocumento(m_docFin, lb_status_doc_fin, m_pagador.docFin);
    ed_logradouro->setText(m_pagador.logradouro);
    ed_numero->setText(m_pagador.numero);
    ed_complemento->setText(m_pagador.complemento);
    ed_bairro->setText(m_pagador.bairro);
    ed_cep->setText(funcaoFormatarCEP(m_pagador.cep));
    ed_cidade->setText(m_pagador.cidade);
    ed_estado->setCurrentIndex(qMax(0, ed_estado->findText(m_pagador.estado.toUpper())));
}

void TformGeradorCarnes::lb_estadoClick() {
    QStringList linhas;
    for (const estados::Estado* e = estados::begin(); e != estados::end(); ++e)
        linhas << QLatin1String(e->sigla) + QLatin1Char('=') + QString::fromUtf8(e->nome);
    plataforma::mensagens().information(MENSAGEM, linhas.join(QLatin1Char('\n')));
}

bool TformGeradorCarnes::eventFilter(QObject* o, QEvent* e) {
    // Leaving the name fills in the payer. The event is not consumed, so focus moves on normally.
    if (e->type() == QEvent::FocusOut && (o == ed_nome || o == ed_nome->lineEdit())) ed_nomeExit();
    if (e->type() == QEvent::MouseButtonRelease && o == lb_estado) {
        lb_estadoClick();
        // The release is consumed once it has opened the list.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TformGeradorCarnes::aviso(const QString& texto, QWidget* foco) {
    plataforma::mensagens().warning(MENSAGEM, texto);
    if (foco) foco->setFocus(Qt::OtherFocusReason);
}

// Checks the name, count, total, count range, amount, interval, document and plan, in that order.
// The first failure warns, focuses its box and returns false with nothing stored. True means the
// booklet was stored and the preview was requested.
bool TformGeradorCarnes::bntConfirmarClick() {
    const QString nome = ed_nome->currentText().trimmed();
    if (nome.isEmpty()) {
        aviso(QStringLiteral("Informe o nome."), ed_nome);
        return false;
    }
    if (vazioOuZero(ed_parcelas->text())) {
        aviso(QStringLiteral("Informe a quantidade de parcelas!"), ed_parcelas);
        return false;
    }
    if (vazioOuZero(ed_valor_total->text())) {
        aviso(QStringLiteral("Informe o valor total!"), ed_valor_total);
        return false;
    }
    // The validator allows only digits, so "0012" reads as 12; four digits cap the count at 9999,
    // and the limit is checked next.
    const int quantidade = ed_parcelas->text().toInt();
    if (quantidade > gerador::MAXIMO_PARCELAS) {
        aviso(QStringLiteral("Desculpe, mas 120 parcelas já dá 10 anos.\r\n\r\nTenho certeza que você não precisa mais "
                             "que isso!"),
              ed_parcelas);
        return false;
    }
    // A count such as "00" passes vazioOuZero and arrives here as 0.
    if (quantidade <= 0) {
        aviso(QStringLiteral("Informe a quantidade de parcelas!"), ed_parcelas);
        return false;
    }
    const gerador::Valor total = gerador::lerValor(ed_valor_total->text(), QStringLiteral("valor total"));
    if (!total.centavos) {
        aviso(total.erro, ed_valor_total);
        return false;
    }
    if (Intervalo->currentIndex() < 0) {
        aviso(QStringLiteral("Selecione um intervalo de geração das parcelas."), Intervalo);
        return false;
    }
    const QString doc = funcaoSoNumeros(ed_doc_fin->text());
    // An empty document box is allowed; a typed one must be an accepted CPF or CNPJ.
    if (!ed_doc_fin->text().trimmed().isEmpty()) {
        const auto v = funcaoCNPJCPF::verificar(doc);
        if (!v.aceito()) {
            aviso(v.mensagem, ed_doc_fin);
            return false;
        }
    }
    // The plan takes the chosen first due date, and the combo's index is cast straight to
    // gerador::Intervalo.
    const gerador::Plano plano = gerador::planoDeParcelas(*total.centavos, quantidade, vencimento->date(),
                                                          gerador::Intervalo(Intervalo->currentIndex()));
    if (!plano.erro.isEmpty()) {
        aviso(plano.erro, ed_valor_total);
        return false;
    }

    bntConfirmar->setText(QStringLiteral("AGUARDE SÓ UM MOMENTINHO..."));
    // repaint draws the waiting caption at once, because the storing below runs without returning
    // to the event loop.
    bntConfirmar->repaint();
    struct Legenda {
        QPushButton* b;
        // Restores the caption on every exit from here, whether by return or by exception.
        ~Legenda() { b->setText(CONFIRMAR); }
    } legenda{bntConfirmar};

    // The payer is rebuilt from the boxes on each confirm, so edits made after ed_nomeExit take
    // effect.
    m_pagador.nome = nome.toUpper();
    m_pagador.docFin = doc;
    m_pagador.logradouro = ed_logradouro->text();
    m_pagador.numero = ed_numero->text();
    m_pagador.complemento = ed_complemento->text();
    m_pagador.bairro = ed_bairro->text();
    m_pagador.cep = funcaoSoNumeros(ed_cep->text());
    m_pagador.cidade = ed_cidade->text();
    m_pagador.estado = ed_estado->currentText();
    // Guarantors and the IE belong to the models that print them.
    m_pagador.av1 = ed_modelo->currentIndex() == 1 ? ed_av1->text() : QString();
    m_pagador.av2 = ed_modelo->currentIndex() == 1 ? ed_av2->text() : QString();
    m_pagador.docId = ed_modelo->currentIndex() == 2 ? ed_id->text() : QString();
    try {
        gerador::gravarCarne(m_pagador, ed_documento->text(), plano);
    } catch (const plataforma::DbError& erro) {
        gerador::mostrarErro(QStringLiteral("Erro ao gerar parcelas, verifique suas informações."), erro.message());
        return false;
    }
    // The editor runs after the booklet is stored and before the words are written, so edited
    // amounts reach the printed words.
    if (checkEditar->isChecked() && abrirEditor) abrirEditor(this);
    try {
        // The words printed are those of each instalment's amount as stored now.
        gerador::escreverExtensos();
    } catch (const plataforma::DbError& erro) {
        gerador::mostrarErro(QStringLiteral("Erro ao preparar as parcelas para a impressão."), erro.message());
        return false;
    }
    // The caption comes back before the preview opens, not when it closes.
    bntConfirmar->setText(CONFIRMAR);
    // The preview's result is not checked. "Receber" is the set that carries the PIX column.
    gerador::imprimir(gerador::modeloCarne(ed_modelo->currentIndex()),
                      gerador::fontes(gerador::conjuntosCarne(), QStringLiteral("Receber"), gerador::pixDoCarne()), this);
    return true;
}

void TformGeradorCarnes::done(int r) {
    // Saved on every close, whatever the result.
    gerador::gravarIndice(SECAO, QStringLiteral("modelo_selecionado"), ed_modelo->currentIndex());
    QDialog::done(r);
}

// Modal; the dialog lives only for the exec call.
void abrirGeradorCarnes(QWidget* pai) {
    TformGeradorCarnes w(pai);
    w.exec();
}

/*
 * Puts one PIX charge on screen. PainelPix::mostrar asks pix::payload for the code text and
 * pix::codificarQr for its modules. It hands the modules to QrPix, which paints them at a whole
 * number of pixels per module, and puts the text in the read-only copy box. When either call
 * throws, semCodigo clears the stored code, amount and identifier and shows the reason instead,
 * and motivo() reports that reason only while no code is held. TformMostrarPix builds a dialog
 * around one panel and records whether mostrar succeeded; mostrarPix checks that before running
 * the dialog modally, and warns instead when it failed.
 */
#include "JanelaPix.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "Recusa.h"
#include "funcaoVersaoExe.h"

using plataforma::mensagens;

QrPix::QrPix(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qrPix"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// New modules change both size hints, so updateGeometry lets the layout ask for them again before
// update repaints.
void QrPix::definir(const pix::ModulosQr& modulos) {
    m_modulos = modulos;
    updateGeometry();
    update();
}

// Integer division of the shorter side by the module count including the quiet zone: a 300x260
// widget with 37 modules gives 260 / 37 = 7 pixels per module. With no modules it returns 0, which
// paintEvent reads as nothing to draw.
int QrPix::pixelsPorModulo() const {
    if (m_modulos.lado <= 0) return 0;
    return std::min(width(), height()) / m_modulos.ladoComMargem();
}

QSize QrPix::sizeHint() const {
    // kPixelsPreferidos per module over the whole side: 37 modules ask for 296x296, and an empty
    // widget asks for 0x0.
    const int lado = m_modulos.lado > 0 ? m_modulos.ladoComMargem() * kPixelsPreferidos : 0;
    return {lado, lado};
}

QSize QrPix::minimumSizeHint() const {
    // The same side at kPixelsMinimos: 37 modules give a 222x222 minimum.
    const int lado = m_modulos.lado > 0 ? m_modulos.ladoComMargem() * kPixelsMinimos : 0;
    return {lado, lado};
}

void QrPix::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The white fill comes first, so an empty widget, or one too small for a single pixel per
    // module, still shows a white area.
    p.fillRect(rect(), Qt::white);
    const int px = pixelsPorModulo();
    if (px <= 0) return;
    // A whole number of pixels per module, centred: every module edge falls on a pixel edge.
    const int lado = px * m_modulos.ladoComMargem();
    // The leftover is split on both sides: 300x260 at 7 px gives a 259-pixel square at x =
    // (300-259)/2 = 20, y = 0.
    pix::desenharQr(p, QRectF((width() - lado) / 2, (height() - lado) / 2, lado, lado), m_modulos);
}

PainelPix::PainelPix(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("painelPix"));
    // From top to bottom: the QR (the only stretching part), the hidden reason label, the caption,
    // the copy box, then the "copied" note beside the copy button.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    qr = new QrPix;
    v->addWidget(qr, 1);
    m_motivo = new QLabel;
    m_motivo->setObjectName(QStringLiteral("lbSemPix"));
    m_motivo->setWordWrap(true);
    m_motivo->setAlignment(Qt::AlignCenter);
    m_motivo->hide();
    v->addWidget(m_motivo);
    auto* rotulo = new QLabel(QStringLiteral("PIX Copia e Cola:"));
    v->addWidget(rotulo);
    copiaECola = new QPlainTextEdit;
    copiaECola->setObjectName(QStringLiteral("ed_copia_e_cola"));
    copiaECola->setReadOnly(true);
    copiaECola->setWordWrapMode(QTextOption::WrapAnywhere);
    // Tab leaves the read-only box instead of being typed into it.
    copiaECola->setTabChangesFocus(true);
    // A code of a long key and name takes four lines beside a QR of the smallest size.
    copiaECola->setFixedHeight(copiaECola->fontMetrics().lineSpacing() * 4 + 12);
    v->addWidget(copiaECola);
    auto* h = new QHBoxLayout;
    m_copiado = new QLabel;
    m_copiado->setObjectName(QStringLiteral("lbCopiado"));
    h->addWidget(m_copiado, 1);
    bntCopiar = new QPushButton(QStringLiteral("Co&piar"));
    bntCopiar->setObjectName(QStringLiteral("bntCopiar"));
    bntCopiar->setAutoDefault(false);
    h->addWidget(bntCopiar);
    v->addLayout(h);
    // Copies only while a code is held. Both mostrar and semCodigo clear the "copied" note, so it
    // never lingers beside a different code.
    connect(bntCopiar, &QPushButton::clicked, this, [this] {
        if (m_payload.isEmpty()) return;
        QGuiApplication::clipboard()->setText(m_payload);
        m_copiado->setText(QStringLiteral("Código copiado."));
    });
}

bool PainelPix::mostrar(const pix::DadosPix& dados, const pix::Cobranca& cobranca) {
    QString texto;
    pix::ModulosQr modulos;
    // Both calls run before any widget changes. A Recusa shows its own text, and any other
    // std::runtime_error a fixed message; other exceptions reach the caller.
    try {
        texto = pix::payload(dados, cobranca);
        modulos = pix::codificarQr(texto);
    } catch (const plataforma::Recusa& r) {
        semCodigo(r.texto());
        return false;
    } catch (const std::runtime_error&) {
        semCodigo(QStringLiteral("Não foi possível desenhar o QR deste código PIX."));
        return false;
    }
    // The amount and identifier are kept with the text, so callers can tell which charge the panel
    // now shows.
    m_payload = texto;
    m_valor = cobranca.valor;
    m_identificador = cobranca.identificador;
    qr->definir(modulos);
    qr->show();
    m_motivo->hide();
    copiaECola->setPlainText(texto);
    bntCopiar->setEnabled(true);
    m_copiado->clear();
    return true;
}

QString PainelPix::motivo() const { return m_payload.isEmpty() ? m_motivo->text() : QString(); }

void PainelPix::semCodigo(const QString& motivo) {
    // Undoes everything mostrar sets: payload(), valorMostrado() and identificadorMostrado() read
    // empty, and motivo() returns this text.
    m_payload.clear();
    m_identificador.clear();
    m_valor.reset();
    qr->definir({});
    qr->hide();
    m_motivo->setText(motivo);
    m_motivo->show();
    copiaECola->clear();
    bntCopiar->setEnabled(false);
    m_copiado->clear();
}

TformMostrarPix::TformMostrarPix(const pix::DadosPix& dados, const pix::Cobranca& cobranca, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TformMostrarPix"));
    setWindowTitle(QStringLiteral("Pagamento por PIX"));
    auto* v = new QVBoxLayout(this);
    // A charge with no amount leaves the value to the payer, so the large label says that instead
    // of a figure.
    auto* valor = new QLabel(cobranca.valor ? cobranca.valor->exibicao() : QStringLiteral("Valor a digitar"));
    valor->setObjectName(QStringLiteral("lbValorPix"));
    QFont grande = valor->font();
    grande.setPointSizeF(grande.pointSizeF() * 2);
    grande.setBold(true);
    valor->setFont(grande);
    valor->setAlignment(Qt::AlignCenter);
    v->addWidget(valor);
    auto* quem = new QLabel(QStringLiteral("%1 — %2, %3").arg(dados.chave, pix::nomeDoRecebedor(dados.nome),
                                                             pix::cidadeDoRecebedor(dados.cidade)));
    quem->setAlignment(Qt::AlignCenter);
    quem->setWordWrap(true);
    v->addWidget(quem);
    if (!cobranca.identificador.isEmpty()) {
        auto* id = new QLabel(QStringLiteral("Identificador: %1").arg(cobranca.identificador));
        id->setAlignment(Qt::AlignCenter);
        v->addWidget(id);
    }
    painel = new PainelPix;
    v->addWidget(painel, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    bntFechar = new QPushButton(QStringLiteral("&Fechar"));
    bntFechar->setObjectName(QStringLiteral("bntFechar"));
    bntFechar->setAutoDefault(false);
    botoes->addWidget(bntFechar);
    v->addLayout(botoes);
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::accept);
    // The widgets are built before mostrar runs, so a failed panel still leaves a whole dialog;
    // the result is kept for valido().
    m_valido = painel->mostrar(dados, cobranca);
    // Large enough to scan at arm's length and whole on the screen.
    resize(sizeHint());
    plataforma::fitOnScreen(this);
    // Focus starts on "Copiar", not on the read-only box.
    painel->bntCopiar->setFocus();
}

// The dialog lives on the stack. It is only run when the panel produced a code; otherwise the
// panel's reason is appended to the warning and false is returned without showing the dialog.
bool mostrarPix(QWidget* pai, const pix::DadosPix& dados, const pix::Cobranca& cobranca) {
    TformMostrarPix janela(dados, cobranca, pai);
    if (!janela.valido()) {
        mensagens().warning(legendaComVersao(), QStringLiteral("Não foi possível mostrar o PIX: ") +
                                                    janela.painel->motivo());
        return false;
    }
    janela.exec();
    return true;
}

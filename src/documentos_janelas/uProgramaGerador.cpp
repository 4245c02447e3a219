/*
 * Builds the documents generator's modal dialog: a short explanation above three large bold
 * buttons, each opening its own module with this dialog as parent. The constructor tries to open
 * the generator's data file. If that throws a DbError, it shows the error and leaves the booklet
 * and receipt buttons disabled, while the change calculator stays usable. showEvent gives first
 * focus once: to the booklet button when the data opened, otherwise to the change button.
 * abrirProgramaGerador creates the dialog on the stack and runs it modally.
 */
#include "uProgramaGerador.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "DbError.h"
#include "Gerador.h"
#include "Impressao.h"
#include "uGeradorCarnes.h"
#include "uModuloCalcularTroco.h"
#include "uModuloRecibo.h"

TformProgramaGerador::TformProgramaGerador(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formProgramaGerador"));
    setWindowTitle(QStringLiteral(".:: Gerador Financeiro ::."));
    // Every button gets the same look; turning off auto-default keeps Enter from pressing
    // whichever button merely has focus.
    auto botao = [this](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        b->setMinimumSize(220, 48);
        QFont f = b->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        b->setFont(f);
        return b;
    };
    bntGerarCarne = botao(QStringLiteral("Gerar &Carnê"), "bntGerarCarne");
    bntGerarRecibo = botao(QStringLiteral("Gerar &Recibo"), "bntGerarRecibo");
    bntCalcularTroco = botao(QStringLiteral("Calcular &Troco"), "bntCalcularTroco");
    auto* explicacao = new QLabel(QStringLiteral("Carnês, promissórias, duplicatas e recibos para qualquer pagador."));
    explicacao->setWordWrap(true);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(explicacao);
    raiz->addWidget(bntGerarCarne);
    raiz->addWidget(bntGerarRecibo);
    raiz->addWidget(bntCalcularTroco);

    connect(bntGerarCarne, &QPushButton::clicked, this, [this] { abrirGeradorCarnes(this); });
    connect(bntGerarRecibo, &QPushButton::clicked, this, [this] { abrirModuloRecibo(this); });
    connect(bntCalcularTroco, &QPushButton::clicked, this, [this] { abrirModuloCalcularTroco(this); });

    // m_dadosAbertos stays false when abrirDados throws, and both the enabling below and showEvent
    // read it.
    try {
        gerador::abrirDados();
        m_dadosAbertos = true;
    } catch (const plataforma::DbError& erro) {
        gerador::mostrarErro(QStringLiteral("Não foi possível abrir o arquivo de dados do gerador (gerador_dados.db3)."),
                             erro.message());
    }
    // Without its data file the generator can still give change, but stores no document.
    bntGerarCarne->setEnabled(m_dadosAbertos);
    bntGerarRecibo->setEnabled(m_dadosAbertos);
    // Wide enough for the whole caption beside the title bar's icon and buttons, in a bold
    // title font a little larger than the window's.
    QFont legenda = font();
    legenda.setBold(true);
    legenda.setPointSizeF(legenda.pointSizeF() * 1.2);
    // The width is the title measured in that enlarged bold font, plus a fixed 160 pixels for the
    // icon and buttons.
    setMinimumWidth(QFontMetrics(legenda).horizontalAdvance(windowTitle()) + 160);
    adjustSize();
}

TformProgramaGerador::~TformProgramaGerador() = default;

void TformProgramaGerador::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Focus is chosen only on the first show, so a later show keeps whatever focus the user left.
    if (m_mostrado) return;
    m_mostrado = true;
    (m_dadosAbertos ? bntGerarCarne : bntCalcularTroco)->setFocus(Qt::OtherFocusReason);
}

void abrirProgramaGerador(QWidget* pai) {
    // The dialog lives on the stack, so it and its child widgets are destroyed as soon as exec
    // returns.
    TformProgramaGerador w(pai);
    w.exec();
}

/*
 * Builds the About dialog: the program icon, the name with its version, the web and support
 * addresses, and a Fechar button that accepts the dialog. FormShow fills the name and caption and
 * fixes the size. It runs in the constructor and again on every show, so a title changed in the
 * globals in between is picked up.
 */
#include "uModuloSobre.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "IconePrograma.h"
#include "funcaoVersaoExe.h"
#include "uModuloVariaveisGlobais.h"

TformModuloSobre::TformModuloSobre(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formModuloSobre"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 18);
    layout->setSpacing(14);
    imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("imagem"));
    // The icon is drawn at 128 times the screen's pixel ratio, then tagged with that ratio so it
    // shows 128 logical pixels wide and stays sharp. With ratio 2 the image is 256 pixels.
    const qreal escala = devicePixelRatioF();
    QPixmap icone = QPixmap::fromImage(desenharIconePrograma(int(128 * escala)));
    icone.setDevicePixelRatio(escala);
    imagem->setPixmap(icone);
    imagem->setAlignment(Qt::AlignCenter);
    lb_nome = new QLabel(this);
    lb_nome->setObjectName(QStringLiteral("lb_nome"));
    lb_nome->setAlignment(Qt::AlignCenter);
    QFont f = lb_nome->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    lb_nome->setFont(f);
    auto* endereco = new QLabel(this);
    endereco->setObjectName(QStringLiteral("lb_endereco"));
    endereco->setAlignment(Qt::AlignCenter);
    // Both strings are HTML-escaped because the <br> makes the label render rich text, where a
    // stray & or < would be taken as markup.
    endereco->setText(QStringLiteral("%1<br>%2").arg(QString::fromUtf8(ENDERECO_WEB).toHtmlEscaped(),
                                                     QString::fromUtf8(EMAIL_SUPORTE).toHtmlEscaped()));
    endereco->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bntFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    bntFechar->setObjectName(QStringLiteral("bntFechar"));
    bntFechar->setAutoDefault(false);
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::accept);
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(bntFechar);
    linha->addStretch();
    layout->addWidget(imagem);
    layout->addWidget(lb_nome);
    layout->addWidget(endereco);
    layout->addLayout(linha);
    FormShow();
}

void TformModuloSobre::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
    bntFechar->setFocus();
}

void TformModuloSobre::FormShow() {
    // An empty title in the globals falls back to the built-in program title.
    const QString titulo = globais().titulo.isEmpty() ? QString::fromUtf8(TITULO_PROGRAMA) : globais().titulo;
    const QString nome = titulo + QLatin1Char(' ') + funcaoVersaoExe();
    lb_nome->setText(nome);
    setWindowTitle(QStringLiteral(".:: ") + nome + QStringLiteral(" :: ") + QString::fromUtf8(ENDERECO_WEB) +
                   QStringLiteral(" ::."));
    adjustSize();
    // The width is at least 420 and the height is the hint, and the size is fixed so the user
    // cannot resize. A hint 300 wide gives 420.
    setFixedSize(std::max(sizeHint().width(), 420), sizeHint().height());
}

// The dialog lives on the stack, so it is freed when exec returns.
void abrirModuloSobre(QWidget* pai) {
    TformModuloSobre w(pai);
    w.exec();
}

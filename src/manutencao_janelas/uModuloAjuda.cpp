/*
 * Shows the shipped ajuda.html in a VisaoPagina switched to local mode, so the pictures beside the
 * file can load. The content is loaded once, on the first show rather than in the constructor. A
 * missing or unreadable file is replaced by a page giving its full path and the support address.
 * Links with http, https or mailto schemes go to abrirNoNavegador; every other link loads in the
 * same view through setSource.
 */
#include "uModuloAjuda.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include "JanelaPagina.h"
#include "Plataforma.h"
#include "uModuloVariaveisGlobais.h"

TformModuloAjuda::TformModuloAjuda(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formModuloAjuda"));
    setWindowTitle(QStringLiteral(".:: Índice de Ajuda ::."));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    NavegaAjuda = new VisaoPagina(this);
    NavegaAjuda->setObjectName(QStringLiteral("NavegaAjuda"));
    // Local mode is what lets loadResource read the pictures; server pages leave it off.
    NavegaAjuda->setLocal(true);
    layout->addWidget(NavegaAjuda);
    resize(960, 680);
    connect(NavegaAjuda, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QString esquema = url.scheme().toLower();
        if (esquema == QLatin1String("http") || esquema == QLatin1String("https") ||
            esquema == QLatin1String("mailto")) {
            abrirNoNavegador()(url);
            return;
        }
        // Sections of the page and other local pages open here.
        NavegaAjuda->setSource(url);
    });
}

QString TformModuloAjuda::arquivoAjuda() {
    return plataforma::inShippedFolder(QStringLiteral("ajuda.html"));
}

void TformModuloAjuda::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // showEvent runs again after every minimize and restore; the flag keeps FormShow, and with it
    // the reset to the first page, to the first show only.
    if (m_mostrado) return;
    m_mostrado = true;
    FormShow();
    NavegaAjuda->setFocus();
}

void TformModuloAjuda::FormShow() {
    const QString arquivo = arquivoAjuda();
    const QFileInfo info(arquivo);
    // Checking readability as well as existence keeps an unreadable file from becoming an empty
    // view with no explanation.
    if (!info.isFile() || !info.isReadable()) {
        NavegaAjuda->setHtml(
            QStringLiteral(
                "<html><body style=\"font-family: sans-serif;\">"
                "<h2 style=\"color:#6a1b9a;\">Arquivo de ajuda não encontrado</h2>"
                "<p>O índice de ajuda fica no arquivo <tt>%1</tt>, que não existe ou não pode "
                "ser lido.</p><p><b>O que fazer:</b> reinstale o programa (o pacote traz a "
                "ajuda) ou copie o arquivo <tt>ajuda.html</tt> e a pasta <tt>ajuda</tt> de "
                "outra instalação para a pasta do programa.</p>"
                "<p>Dúvidas: <a href=\"mailto:%2\">%2</a>.</p></body></html>")
                .arg(QFileInfo(arquivo).absoluteFilePath().toHtmlEscaped(),
                     QString::fromUtf8(EMAIL_SUPORTE)));
        return;
    }
    // The file's folder becomes the search path, so relative picture names in the HTML are looked
    // up there.
    NavegaAjuda->setSearchPaths({info.absolutePath()});
    NavegaAjuda->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void abrirModuloAjuda(QWidget* pai) {
    // Modal and on the stack: the window is destroyed as soon as the user closes it.
    TformModuloAjuda w(pai);
    w.exec();
}

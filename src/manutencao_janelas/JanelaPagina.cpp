/*
 * Builds the shared page window from a VisaoPagina, an optional link label and a CarregadorPagina
 * whose two signals feed the view. mostrarPagina stores the address as both the label's target and
 * the base for relative links, shows a "Carregando" placeholder and starts the load. A successful
 * load moves the base to the address that answered and shows the page. A failure shows the
 * server-error or offline page, built from the names mostrarPagina stored. Final content always
 * goes through mostrarHtml, which emits paginaMostrada, and clicked links are handed to
 * abrirNoNavegador instead of being followed by the view.
 */
#include "JanelaPagina.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// A function-local static holds the opener, so a test can assign another callable through the
// returned reference and every later click uses it. By default the address is passed to
// QDesktopServices.
std::function<bool(const QUrl&)>& abrirNoNavegador() {
    static std::function<bool(const QUrl&)> f = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    return f;
}

VisaoPagina::VisaoPagina(QWidget* pai) : QTextBrowser(pai) {
    // With both switched off, QTextBrowser never navigates by itself on a click; it only emits
    // anchorClicked, which ancoraClicada handles.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant VisaoPagina::loadResource(int tipo, const QUrl& nome) {
    // Unless setLocal(true) was called, every resource the HTML asks for (pictures, style sheets)
    // comes back empty, so a server page cannot make the view read files from disk.
    if (!m_local) return {};
    return QTextBrowser::loadResource(tipo, nome);
}

JanelaPagina::JanelaPagina(const QString& nomeVisao, const QString& textoLink, QWidget* pai)
    : QDialog(pai) {
    auto* layout = new QVBoxLayout(this);
    m_visao = new VisaoPagina(this);
    m_visao->setObjectName(nomeVisao);
    layout->addWidget(m_visao, 1);
    // An empty textoLink leaves lb_link null, and mostrarPagina checks for that before touching
    // the label.
    if (!textoLink.isEmpty()) {
        lb_link = new QLabel(this);
        lb_link->setObjectName(QStringLiteral("lb_link"));
        m_textoLink = textoLink;
        lb_link->setText(textoLink);
        lb_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        lb_link->setCursor(Qt::PointingHandCursor);
        auto* linha = new QHBoxLayout;
        linha->addWidget(lb_link);
        linha->addStretch();
        layout->addLayout(linha);
        connect(lb_link, &QLabel::linkActivated, this, &JanelaPagina::linkAtivado);
    }
    connect(m_visao, &QTextBrowser::anchorClicked, this, &JanelaPagina::ancoraClicada);
    connect(&m_carregador, &paginas::CarregadorPagina::carregada, this,
            [this](const QString& html, const QUrl& endereco) {
                // The answering address replaces the base, so relative links in the page resolve
                // against the page that actually arrived.
                m_base = endereco;
                mostrarHtml(html);
            });
    connect(&m_carregador, &paginas::CarregadorPagina::falhou, this,
            [this](paginas::CarregadorPagina::Falha f, int codigo, const QString& motivo) {
                // A server error shows its HTTP code; any other failure gets the no-connection
                // page. Both name the page with m_oQue and end with m_alternativa.
                mostrarHtml(f == paginas::CarregadorPagina::Falha::ErroDoServidor
                                ? paginas::paginaErroDoServidor(m_oQue, codigo, motivo, m_alternativa)
                                : paginas::paginaSemConexao(m_oQue, motivo, m_alternativa));
            });
}

JanelaPagina::~JanelaPagina() = default;

void JanelaPagina::mostrarPagina(const QUrl& endereco, const QString& semEndereco,
                                 const QString& oQue, const QString& alternativa) {
    m_oQue = oQue;
    m_alternativa = alternativa;
    // Both start as the requested address; m_link stays fixed for the label, while m_base may be
    // moved by the carregada handler.
    m_link = endereco;
    m_base = endereco;
    if (lb_link) {
        // Without an address the label is plain grey text, not a link that does nothing.
        lb_link->setEnabled(!endereco.isEmpty());
        lb_link->setText(endereco.isEmpty() ? m_textoLink.toHtmlEscaped()
                                            : QStringLiteral("<a href=\"#\">%1</a>").arg(m_textoLink.toHtmlEscaped()));
    }
    if (endereco.isEmpty()) {
        mostrarHtml(semEndereco);
        return;
    }
    // The placeholder is set directly rather than through mostrarHtml, so paginaMostrada fires
    // only when the real page or its replacement arrives.
    m_visao->setHtml(QStringLiteral("<p style=\"font-family: sans-serif; color:#777777;\">"
                                    "Carregando %1...</p>")
                         .arg(oQue.toHtmlEscaped()));
    m_carregador.carregar(endereco);
}

void JanelaPagina::mostrarHtml(const QString& html) {
    m_visao->setHtml(html);
    emit paginaMostrada();
}

void JanelaPagina::linkAtivado() {
    // The label's own href is only "#"; the stored address is what gets opened.
    if (!m_link.isEmpty()) abrirNoNavegador()(m_link);
}

void JanelaPagina::ancoraClicada(const QUrl& url) {
    if (url.isEmpty()) return;
    // A pure in-page link such as "#secao" has no scheme and no path, so it scrolls the view
    // instead of leaving it.
    if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment()) {
        m_visao->scrollToAnchor(url.fragment());
        return;
    }
    // Links of a server page (its forms, other pages) go to the browser.
    const QUrl destino = m_base.isEmpty() ? url : m_base.resolved(url);
    const QString esquema = destino.scheme().toLower();
    if (esquema == QLatin1String("http") || esquema == QLatin1String("https") ||
        esquema == QLatin1String("mailto"))
        abrirNoNavegador()(destino);
}

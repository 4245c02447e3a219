/*
 * Builds the contact window on top of JanelaPagina. The first time it is shown, it composes the
 * contact page address from the configured server, the program title and the version, and keeps
 * the encoded form in endereco_html. It then hands that address to mostrarPagina with two HTML
 * texts: a mail link shown alongside the page, and a page explaining how to set the server in
 * config-local.ini. abrirModuloContato runs the window modally on the stack.
 */
#include "uModuloContato.h"

#include "ConfigLocal.h"
#include "funcaoVersaoExe.h"
#include "uModuloVariaveisGlobais.h"

TformModuloContato::TformModuloContato(QWidget* parent)
    : JanelaPagina(QStringLiteral("NavegaAjuda"), QStringLiteral("Acessar Página de Contato Online"), parent) {
    setObjectName(QStringLiteral("formModuloContato"));
    setWindowTitle(QStringLiteral(".:: Opções de Contato ::."));
    setFixedSize(680, 480);
}

void TformModuloContato::showEvent(QShowEvent* e) {
    JanelaPagina::showEvent(e);
    // m_mostrado limits the page build to the first show, so showing the window again does not
    // rebuild or reload it.
    if (m_mostrado) return;
    m_mostrado = true;
    FormShow();
}

void TformModuloContato::FormShow() {
    // An empty global title falls back to the program name compiled in, so the address and the
    // texts always carry a name.
    const QString titulo = globais().titulo.isEmpty() ? QString::fromUtf8(TITULO_PROGRAMA) : globais().titulo;
    const QUrl u = paginas::enderecoContato(paginas::servidorConfigurado(), titulo, globais().versao);
    endereco_html = u.toString(QUrl::FullyEncoded);
    const QString suporte = QString::fromUtf8(EMAIL_SUPORTE);
    const QString alternativa =
        QStringLiteral("Você também pode mandar suas dúvidas, sugestões, críticas e elogios pelo "
                       "e-mail <a href=\"mailto:%1\">%1</a>.")
            .arg(suporte);
    const QString semEndereco = paginas::paginaNaoConfigurada(
        QStringLiteral("Endereço da página de contato não configurado"),
        QStringLiteral("<p>Escreva para <a href=\"mailto:%1\">%1</a>: dúvidas, sugestões, "
                       "críticas e elogios são bem-vindos. Diga o nome do salão e a versão do "
                       "programa (%2).</p>"
                       "<p>Para abrir aqui a página de contato, escreva o endereço do servidor na "
                       "chave <tt>Servidor</tt> da seção <tt>[Atualizacoes]</tt> do arquivo "
                       "<tt>config-local.ini</tt>, na pasta do programa (<tt>%3</tt>).</p>")
            .arg(suporte, (titulo + QLatin1Char(' ') + funcaoVersaoExe()).toHtmlEscaped(),
                 configLocal().path().toHtmlEscaped()));
    mostrarPagina(u, semEndereco, QStringLiteral("a página de contato"), alternativa);
}

void abrirModuloContato(QWidget* pai) {
    TformModuloContato w(pai);
    w.exec();
}

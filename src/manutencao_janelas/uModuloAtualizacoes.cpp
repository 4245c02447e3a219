/*
 * Builds the update-check window on JanelaPagina. On the first show, FormShow builds the address
 * from the configured server, the title (TITULO_PROGRAMA when globais().titulo is empty), the
 * version, data_antiga and the agora clock. It keeps that address in url_atualizacao and passes it
 * to mostrarPagina, together with a replacement page explaining how to set the server in
 * config-local.ini. abrirModuloAtualizacoes sets data_antiga before exec, so the value is in place
 * when the show event calls FormShow.
 */
#include "uModuloAtualizacoes.h"

#include "ConfigLocal.h"
#include "uModuloVariaveisGlobais.h"

TformModuloAtualizoes::TformModuloAtualizoes(QWidget* parent)
    : JanelaPagina(QStringLiteral("WebBrowser1"), QStringLiteral("Verificar Atualização Online"), parent) {
    setObjectName(QStringLiteral("formModuloAtualizoes"));
    setWindowTitle(QStringLiteral(".:: Atualizações ::."));
    setFixedSize(680, 480);
}

void TformModuloAtualizoes::showEvent(QShowEvent* e) {
    JanelaPagina::showEvent(e);
    // Later show events, after a minimize for example, do not ask the server again.
    if (m_mostrado) return;
    m_mostrado = true;
    FormShow();
}

void TformModuloAtualizoes::FormShow() {
    const QString titulo = globais().titulo.isEmpty() ? QString::fromUtf8(TITULO_PROGRAMA) : globais().titulo;
    const QUrl u = paginas::enderecoAtualizacao(paginas::servidorConfigurado(), titulo, globais().versao,
                                                data_antiga, agora());
    // An empty URL gives an empty string here, which is how url_atualizacao marks that no server
    // is configured.
    url_atualizacao = u.toString(QUrl::FullyEncoded);
    const QString suporte = QString::fromUtf8(EMAIL_SUPORTE);
    // The same sentence closes the not-configured page and both failure pages, so the user always
    // sees the mail address.
    const QString alternativa =
        QStringLiteral("Para saber se há uma versão nova, escreva também para "
                       "<a href=\"mailto:%1\">%1</a>.")
            .arg(suporte);
    const QString semEndereco = paginas::paginaNaoConfigurada(
        QStringLiteral("Endereço de atualização não configurado"),
        QStringLiteral("<p>Este computador não tem o endereço do servidor de atualizações, por "
                       "isso a verificação não foi feita. O programa continua funcionando "
                       "normalmente.</p>"
                       "<p><b>Para configurar:</b> no arquivo <tt>config-local.ini</tt>, na pasta "
                       "do programa (<tt>%1</tt>), escreva o endereço do servidor na chave "
                       "<tt>Servidor</tt> da seção <tt>[Atualizacoes]</tt>, por exemplo:</p>"
                       "<pre>[Atualizacoes]\nServidor=www.exemplo.com.br</pre>"
                       "<p>%2</p>")
            .arg(configLocal().path().toHtmlEscaped(), alternativa));
    // An empty u makes mostrarPagina show semEndereco at once, without touching the network.
    mostrarPagina(u, semEndereco, QStringLiteral("a página de atualizações"), alternativa);
}

void abrirModuloAtualizacoes(QWidget* pai) {
    TformModuloAtualizoes w(pai);
    w.data_antiga = QString::fromLatin1(paginas::DATA_COMPILACAO);
    w.exec();
}

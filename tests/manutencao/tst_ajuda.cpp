// The help menu's windows: the addresses of the maker's pages, decoded back to what was
// sent; the pages shown when no server is configured, when the server refuses or never
// answers (within the time limit, with the event loop running) and when it answers; the
// help page with its pictures; the about window; their registration with the controller.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QTimer>
#include <QUrlQuery>

#include "JanelaPagina.h"
#include "PaginasWeb.h"
#include "Permissoes.h"
#include "Tarpit.h"
#include "TestePrograma.h"
#include "funcaoMD5.h"
#include "funcaoVersaoExe.h"
#include "uController.h"
#include "uModuloAjuda.h"
#include "uModuloAtualizacoes.h"
#include "uModuloConfigBanco.h"
#include "uModuloContato.h"
#include "uModuloSobre.h"

namespace {

// The expected title in addresses, labels and window titles. The request checks below expect it
// percent-encoded in UTF-8.
const QString TITULO = QStringLiteral("Vorn Salão de Beleza");

// FullyDecoded turns percent-escapes back into characters, so checks compare against the text that
// was sent, not its encoding.
QString valor(const QUrl& u, const QString& chave) {
    return QUrlQuery(u).queryItemValue(chave, QUrl::FullyDecoded);
}

// A port of the loopback address where nobody listens: connections are refused.
int portaRecusada() {
    // The port was free a moment ago and is closed once s closes, so a connect to it is refused.
    // The result is 0 when listening fails, which callers reject with porta > 0.
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost)) return 0;
    const int p = s.serverPort();
    s.close();
    return p;
}

// A local web server that answers every request with one fixed response and keeps the
// request lines it received.
class ServidorLocal : public QTcpServer {
public:
    // Bytes pile up in m_recebido until the blank line that ends the HTTP headers. Then only the
    // first request line (method, target, version) is kept, the fixed response is written and the
    // connection closed. A request body is never read.
    explicit ServidorLocal(QByteArray resposta) : m_resposta(std::move(resposta)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_recebido += s->readAll();
                    if (!m_recebido.contains("\r\n\r\n")) return;
                    pedidos << QString::fromLatin1(m_recebido.left(m_recebido.indexOf("\r\n")));
                    m_recebido.clear();
                    s->write(m_resposta);
                    s->disconnectFromHost();
                });
                // Each socket deletes itself once the client disconnects.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // Listens on a kernel-chosen loopback port; callers check isListening and read serverPort.
        listen(QHostAddress::LocalHost);
    }
    QStringList pedidos;

private:
    QByteArray m_resposta, m_recebido;
};

// Content-Length comes from the body size and Connection: close ends the exchange; for example, a
// 5-byte body gives "Content-Length: 5".
QByteArray respostaHttp(const QByteArray& estado, const QByteArray& tipo, const QByteArray& corpo) {
    return "HTTP/1.1 " + estado + "\r\nContent-Type: " + tipo + "\r\nContent-Length: " +
           QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo;
}

// Shows the window and waits until its view shows its final content.
bool mostrarEEsperar(JanelaPagina& w, int limiteMs = 9000) {
    // The spy exists before show, so a page shown during show or exposure is not missed. With
    // limiteMs 0 the signal must already have arrived when the window is exposed.
    QSignalSpy mostrada(&w, &JanelaPagina::paginaMostrada);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    return !mostrada.isEmpty() || mostrada.wait(limiteMs);
}

QString texto(QTextBrowser* v) { return v->toPlainText(); }

}  // namespace

class TesteAjuda : public QObject {
    Q_OBJECT

    QList<QUrl> m_abertos;

private slots:
    // Runs before each test. It installs an empty permission checker and swaps the browser opener
    // for one that records the URL and reports success, so no browser starts and tests compare
    // m_abertos.
    void init() {
        definirVerificadorDePermissao({});
        m_abertos.clear();
        abrirNoNavegador() = [this](const QUrl& u) {
            m_abertos << u;
            return true;
        };
    }

    // Each value travels percent-encoded in UTF-8 and decodes back to what was given;
    // the token is the MD5 of the clock's date and time in upper-case hexadecimal.
    void enderecoAtualizacao_data() {
        // Rows: a title with an accent and spaces, a title full of URL delimiters, and a server
        // with a path and surrounding blanks that must be trimmed and joined without doubling the
        // slash.
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("base");
        QTest::newRow("nome com acento e brancos")
            << QStringLiteral("www.vornsistemas.com.br") << TITULO
            << QStringLiteral("https://www.vornsistemas.com.br/softwares/verificar_atualizacao.php");
        QTest::newRow("delimitadores no nome")
            << QStringLiteral("http://127.0.0.1:8080/") << QStringLiteral("A&B+C=D#E %20 ?x")
            << QStringLiteral("http://127.0.0.1:8080/softwares/verificar_atualizacao.php");
        QTest::newRow("servidor com caminho e brancos em volta")
            << QStringLiteral("  https://exemplo.com.br/vorn/  ") << TITULO
            << QStringLiteral("https://exemplo.com.br/vorn/softwares/verificar_atualizacao.php");
    }
    void enderecoAtualizacao() {
        QFETCH(QString, servidor);
        QFETCH(QString, titulo);
        QFETCH(QString, base);
        // A fixed instant makes the token reproducible.
        const QDateTime agora(QDate(2026, 12, 10), QTime(17, 52, 0));
        const QUrl u = paginas::enderecoAtualizacao(servidor, titulo, QStringLiteral("1.0"),
                                                    QStringLiteral("20180618"), agora);
        // toEncoded gives the bytes actually sent. They must be plain ASCII with no space or '+',
        // since a server may read '+' in a query as a space.
        const QByteArray enviado = u.toEncoded();
        QVERIFY2(!enviado.contains(' ') && !enviado.contains('+'), enviado.constData());
        for (const char c : enviado) QVERIFY2(uchar(c) < 128, enviado.constData());
        // What the server reads, parsed from the bytes sent.
        const QUrl lido = QUrl::fromEncoded(enviado, QUrl::StrictMode);
        // StrictMode rejects malformed escapes, so a bad encoding fails here instead of being
        // tolerated.
        QCOMPARE(lido.adjusted(QUrl::RemoveQuery).toString(), base);
        QCOMPARE(valor(lido, QStringLiteral("nome")), titulo);
        QCOMPARE(valor(lido, QStringLiteral("versao")), QStringLiteral("1.0"));
        QCOMPARE(valor(lido, QStringLiteral("data_antiga")), QStringLiteral("20180618"));
        const QString token = valor(lido, QStringLiteral("token"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(token).hasMatch());
        // The token must equal funcaoMD5 of the instant written as dd/MM/yyyy HH:mm:ss.
        QCOMPARE(token, funcaoMD5(QStringLiteral("10/12/2026 17:52:00")));
        // Exactly four query items (nome, versao, data_antiga and token), so a delimiter in the
        // title cannot split off extra ones.
        QCOMPARE(QUrlQuery(lido).queryItems().size(), 4);
        // The token changes with the second.
        const QUrl depois = paginas::enderecoAtualizacao(servidor, titulo, QStringLiteral("1.0"),
                                                         QStringLiteral("20180618"), agora.addSecs(1));
        // One second later gives a different token, which shows the seconds are part of the hashed
        // text.
        QVERIFY(valor(depois, QStringLiteral("token")) != token);
    }

    void enderecoContato() {
        const QUrl u = paginas::enderecoContato(QStringLiteral("www.vornsistemas.com.br"), TITULO,
                                                QStringLiteral("1.0"));
        QVERIFY(!u.toEncoded().contains(' '));
        // Parsed strictly as the server would. The single item programa holds the title and
        // version joined by one space.
        const QUrl lido = QUrl::fromEncoded(u.toEncoded(), QUrl::StrictMode);
        QCOMPARE(lido.path(), QStringLiteral("/softwares/formulario_contato.php"));
        QCOMPARE(valor(lido, QStringLiteral("programa")), QStringLiteral("Vorn Salão de Beleza 1.0"));
    }

    // No server, or one that cannot be used: no address at all, so nothing is asked.
    void servidorInvalido_data() {
        // Rows: empty, only blanks, a scheme other than http(s), and http with no host.
        QTest::addColumn<QString>("servidor");
        QTest::newRow("vazio") << QString();
        QTest::newRow("brancos") << QStringLiteral("   ");
        QTest::newRow("outro protocolo") << QStringLiteral("ftp://exemplo.com.br");
        QTest::newRow("sem servidor") << QStringLiteral("http://");
    }
    void servidorInvalido() {
        QFETCH(QString, servidor);
        // Each of these must give an empty QUrl from both builders.
        QVERIFY(paginas::enderecoAtualizacao(servidor, TITULO, QStringLiteral("1.0"), QStringLiteral("20180618"),
                                             QDateTime::currentDateTime())
                    .isEmpty());
        QVERIFY(paginas::enderecoContato(servidor, TITULO, QStringLiteral("1.0")).isEmpty());
    }

    // Without a server in config-local.ini both windows say so at once, in Portuguese, and
    // their links stay disabled.
    void semServidorConfigurado() {
        teste::PastaPrograma pasta(false);
        {
            TformModuloAtualizoes w;
            w.data_antiga = QStringLiteral("20180618");
            // Limit 0: the no-server page must already be shown once the window is exposed, with
            // no network wait.
            QVERIFY(mostrarEEsperar(w, 0));
            QCOMPARE(w.windowTitle(), QStringLiteral(".:: Atualizações ::."));
            QVERIFY(w.url_atualizacao.isEmpty());
            QVERIFY(texto(w.visao()).contains(QStringLiteral("Endereço de atualização não configurado")));
            QVERIFY(texto(w.visao()).contains(QStringLiteral("[Atualizacoes]")));
            // With no address the link is disabled, since there is nothing to open.
            QVERIFY(!w.lb_link->isEnabled());
            QCOMPARE(w.visao()->objectName(), QStringLiteral("WebBrowser1"));
            QCOMPARE(w.lb_link->text().contains(QStringLiteral("Verificar Atualização Online")), true);
            teste::capturar(&w, QStringLiteral("atualizacoes_sem_servidor"));
        }
        TformModuloContato w;
        QVERIFY(mostrarEEsperar(w, 0));
        QCOMPARE(w.windowTitle(), QStringLiteral(".:: Opções de Contato ::."));
        QVERIFY(w.endereco_html.isEmpty());
        QVERIFY(texto(w.visao()).contains(QStringLiteral("Endereço da página de contato não configurado")));
        QVERIFY(texto(w.visao()).contains(QStringLiteral("suporte@vornsistemas.com.br")));
        QVERIFY(!w.lb_link->isEnabled());
        teste::capturar(&w, QStringLiteral("contato_sem_servidor"));
    }

    // A server that refuses the connection and one that accepts and never answers: the
    // offline page appears within the time limit and the event loop runs all along.
    void servidorInalcancavel_data() {
        QTest::addColumn<bool>("tarpit");
        QTest::newRow("conexão recusada") << false;
        QTest::newRow("aceita e não responde") << true;
    }
    void servidorInalcancavel() {
        QFETCH(bool, tarpit);
        teste::PastaPrograma pasta(false);
        teste::Tarpit mudo;
        const int porta = tarpit ? mudo.porta() : portaRecusada();
        QVERIFY(porta > 0);
        pasta.configurar(QStringLiteral("Atualizacoes"), QStringLiteral("Servidor"),
                         QStringLiteral("http://127.0.0.1:%1").arg(porta));
        TformModuloAtualizoes w;
        w.data_antiga = QStringLiteral("20180618");
        // A 100 ms timer counts ticks during the wait. It only ticks while the event loop keeps
        // running, so a blocking request would leave batidas low.
        int batidas = 0;
        QTimer relogio;
        connect(&relogio, &QTimer::timeout, [&] { ++batidas; });
        relogio.start(100);
        QElapsedTimer t;
        t.start();
        QSignalSpy mostrada(&w, &JanelaPagina::paginaMostrada);
        w.show();
        QVERIFY(w.carregando());  // the window is up while the page is on its way
        // The spy waits up to SEGUNDOS_LIMITE + 3 s, while the check below demands the page within
        // SEGUNDOS_LIMITE + 2 s.
        QVERIFY(mostrada.wait((paginas::SEGUNDOS_LIMITE + 3) * 1000));
        const qint64 ms = t.elapsed();
        QVERIFY2(ms < (paginas::SEGUNDOS_LIMITE + 2) * 1000, qPrintable(QString::number(ms)));
        // At 10 ticks a second, at least half the ticks of SEGUNDOS_LIMITE − 1 seconds are
        // required; for a limit of 5 this is (5 − 1) × 10 / 2 = 20 ticks.
        if (tarpit) QVERIFY2(batidas >= (paginas::SEGUNDOS_LIMITE - 1) * 10 / 2, qPrintable(QString::number(batidas)));
        QVERIFY2(texto(w.visao()).contains(QStringLiteral("Sem conexão com a internet")), qPrintable(texto(w.visao())));
        QVERIFY(texto(w.visao()).contains(QStringLiteral("O que fazer")));
        // The wording must tell the two failures apart: a refused connection versus no answer.
        QVERIFY(texto(w.visao()).contains(tarpit ? QStringLiteral("não respondeu") : QStringLiteral("recusou")));
        QVERIFY(w.url_atualizacao.startsWith(QStringLiteral("http://127.0.0.1:%1/softwares/").arg(porta)));
        // The link still opens the address in the browser, which may reach it later.
        QVERIFY(w.lb_link->isEnabled());
        // Emitting linkActivated runs the link's handler without a mouse click. The browser opener
        // must get exactly url_atualizacao, once.
        emit w.lb_link->linkActivated(QStringLiteral("#"));
        QCOMPARE(m_abertos, QList<QUrl>{QUrl(w.url_atualizacao)});
        if (tarpit) teste::capturar(&w, QStringLiteral("atualizacoes_sem_conexao"));
    }

    // A server that answers: its page is shown (a missing page as such), and it received
    // the path and the values percent-encoded.
    void servidorResponde_data() {
        // Rows: charset from the Content-Type header, Latin-1 bytes, charset only from a meta tag,
        // a body 1024 bytes over CarregadorPagina::TAMANHO_MAXIMO, and a 404. The last two both
        // expect the unavailable-page message.
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("página em UTF-8")
            << respostaHttp("200 OK", "text/html; charset=utf-8",
                            QStringLiteral("<html><body><h1>Versão 1.1 disponível</h1>"
                                           "<a href=\"/baixar\">Baixar</a></body></html>").toUtf8())
            << QStringLiteral("Versão 1.1 disponível");
        QTest::newRow("página em Latin-1")
            << respostaHttp("200 OK", "text/html; charset=ISO-8859-1",
                            QStringLiteral("<html><body><p>Você já tem a última versão.</p></body></html>").toLatin1())
            << QStringLiteral("Você já tem a última versão.");
        QTest::newRow("página em windows-1252 declarada no meta")
            << respostaHttp("200 OK", "text/html",
                            QStringLiteral("<html><head><meta charset=\"windows-1252\"></head>"
                                           "<body><p>Atualização disponível</p></body></html>").toLatin1())
            << QStringLiteral("Atualização disponível");
        QTest::newRow("página grande demais")
            << respostaHttp("200 OK", "text/html", QByteArray(paginas::CarregadorPagina::TAMANHO_MAXIMO + 1024, 'a'))
            << QStringLiteral("Página indisponível no servidor");
        QTest::newRow("página inexistente")
            << respostaHttp("404 Not Found", "text/html", "<html><body>not found</body></html>")
            << QStringLiteral("Página indisponível no servidor");
    }
    void servidorResponde() {
        QFETCH(QByteArray, resposta);
        QFETCH(QString, esperado);
        teste::PastaPrograma pasta(false);
        ServidorLocal servidor(resposta);
        QVERIFY(servidor.isListening());
        pasta.configurar(QStringLiteral("Atualizacoes"), QStringLiteral("Servidor"),
                         QStringLiteral("http://127.0.0.1:%1").arg(servidor.serverPort()));
        TformModuloAtualizoes w;
        w.data_antiga = QStringLiteral("20180618");
        QVERIFY(mostrarEEsperar(w));
        QVERIFY2(texto(w.visao()).contains(esperado), qPrintable(texto(w.visao())));
        // Exactly one request must reach the server per window.
        QCOMPARE(servidor.pedidos.size(), 1);
        const QString pedido = servidor.pedidos.first();
        // The title arrives percent-encoded in UTF-8, with %20 for spaces. The parameters come in
        // the fixed order nome, versao, data_antiga, token.
        QVERIFY2(pedido.startsWith(QStringLiteral(
                     "GET /softwares/verificar_atualizacao.php?nome=Vorn%20Sal%C3%A3o%20de%20Beleza"
                     "&versao=1.0&data_antiga=20180618&token=")),
                 qPrintable(pedido));
        // The 32 upper-case hex digits of the token end the request target, directly before the
        // HTTP version.
        QVERIFY(QRegularExpression(QStringLiteral("token=[0-9A-F]{32} HTTP/1.1$")).match(pedido).hasMatch());
        // Only the UTF-8 row's page carries the /baixar link, and only its expected text starts
        // with "Versão".
        if (esperado.startsWith(QStringLiteral("Versão"))) {
            // A link of the page goes to the browser, resolved against the server.
            emit w.visao()->anchorClicked(QUrl(QStringLiteral("/baixar")));
            QCOMPARE(m_abertos, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:%1/baixar").arg(servidor.serverPort()))});
        }
    }

    // The contact window asks for the contact form with the title and version word.
    void contatoComServidor() {
        teste::PastaPrograma pasta(false);
        ServidorLocal servidor(respostaHttp("200 OK", "text/html; charset=utf-8",
                                            QStringLiteral("<p>Fale conosco</p>").toUtf8()));
        pasta.configurar(QStringLiteral("Atualizacoes"), QStringLiteral("Servidor"),
                         QStringLiteral("http://127.0.0.1:%1").arg(servidor.serverPort()));
        TformModuloContato w;
        QVERIFY(mostrarEEsperar(w));
        QVERIFY(texto(w.visao()).contains(QStringLiteral("Fale conosco")));
        // The whole request line is compared: the contact form path, programa encoded in UTF-8,
        // and the HTTP version.
        QCOMPARE(servidor.pedidos, QStringList{QStringLiteral(
                     "GET /softwares/formulario_contato.php?programa=Vorn%20Sal%C3%A3o%20de%20Beleza%201.0 HTTP/1.1")});
        // A real mouse click 8 pixels into the label, centred vertically, must open endereco_html
        // in the browser.
        QTest::mouseClick(w.lb_link, Qt::LeftButton, {}, QPoint(8, w.lb_link->height() / 2));
        QCOMPARE(m_abertos, QList<QUrl>{QUrl(w.endereco_html)});
    }

    // The help page from the program folder, with every picture it shows; a missing file
    // says so in the view.
    void ajuda() {
        teste::PastaPrograma pasta(false);
        {
            TformModuloAjuda w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QCOMPARE(w.windowTitle(), QStringLiteral(".:: Índice de Ajuda ::."));
            QVERIFY(texto(w.NavegaAjuda).contains(QStringLiteral("Arquivo de ajuda não encontrado")));
            QVERIFY(texto(w.NavegaAjuda).contains(pasta.caminho(QStringLiteral("ajuda.html"))));
        }
        // Then the real help page and every file of its ajuda picture folder are copied from the
        // program's source folder.
        const QDir origem(QStringLiteral(VORN_PROGRAMA_DIR));
        QVERIFY(QFile::copy(origem.filePath(QStringLiteral("ajuda.html")), pasta.caminho(QStringLiteral("ajuda.html"))));
        QVERIFY(QDir().mkpath(pasta.caminho(QStringLiteral("ajuda"))));
        for (const QString& f : QDir(origem.filePath(QStringLiteral("ajuda"))).entryList(QDir::Files))
            QVERIFY(QFile::copy(origem.filePath(QStringLiteral("ajuda/") + f), pasta.caminho(QStringLiteral("ajuda/") + f)));

        TformModuloAjuda w;
        w.show();
        // Waits for an active window, not just an exposed one, because the focus check needs
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.NavegaAjuda));
        const QString t = texto(w.NavegaAjuda);
        // Each topic name must appear, ignoring case. fromUtf8 is used because one name holds an
        // accented letter.
        for (const char* tema : {"Atendimento", "Contas a Receber", "Livro do Caixa", "Backup",
                                 "Restaurar", "várias estações", "Configurações"})
            QVERIFY2(t.contains(QString::fromUtf8(tema), Qt::CaseInsensitive), tema);
        // Every picture the page names loads, at a width that fits the window.
        QFile f(pasta.caminho(QStringLiteral("ajuda.html")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // Each img src goes through the view's loadResource, as rendering would. Every one must
        // decode as an image no wider than 900 pixels, and at least five must be found.
        auto it = QRegularExpression(QStringLiteral("<img[^>]*src=\"([^\"]+)\"")).globalMatch(html);
        int figuras = 0;
        while (it.hasNext()) {
            const QString src = it.next().captured(1);
            const QVariant r = w.NavegaAjuda->loadResource(QTextDocument::ImageResource, QUrl(src));
            QImage img;
            QVERIFY2(img.loadFromData(r.toByteArray()), qPrintable(src));
            QVERIFY2(img.width() <= 900, qPrintable(src));
            ++figuras;
        }
        QVERIFY(figuras >= 5);
        // A section link scrolls within the page; a site opens in the browser.
        emit w.NavegaAjuda->anchorClicked(QUrl(QStringLiteral("https://www.vornsistemas.com.br")));
        // Only the external address reaches the browser opener, so m_abertos holds exactly one
        // URL.
        QCOMPARE(m_abertos.size(), 1);
        teste::capturar(&w, QStringLiteral("ajuda"));
    }

    void sobre() {
        teste::PastaPrograma pasta(false);
        TformModuloSobre w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The name is the title plus funcaoVersaoExe. The window title wraps that name with the
        // site address between ".:: " and " ::.".
        const QString nome = TITULO + QLatin1Char(' ') + funcaoVersaoExe();
        QVERIFY(!funcaoVersaoExe().isEmpty());
        QCOMPARE(w.lb_nome->text(), nome);
        QCOMPARE(w.windowTitle(), QStringLiteral(".:: ") + nome + QStringLiteral(" :: https://www.vornsistemas.com.br ::."));
        QVERIFY(!w.imagem->pixmap().isNull());
        // Focus starts on the close button, so Escape sent to the focused widget must hide the
        // window.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.bntFechar));
        teste::capturar(&w, QStringLiteral("sobre"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // The four menu items open their windows through the controller; the update check gets
    // the build date.
    void pelosMenus() {
        teste::PastaPrograma pasta(false);
        // Registers the maintenance operations with the controller; removerRegistros at the end
        // undoes this for later tests.
        registrarOperacoesManutencao();
        const controller::Operacao ops[] = {controller::Operacao::Ajuda, controller::Operacao::Atualizacoes,
                                            controller::Operacao::Contato, controller::Operacao::Sobre};
        const char* classes[] = {"TformModuloAjuda", "TformModuloAtualizoes", "TformModuloContato",
                                 "TformModuloSobre"};
        for (int i = 0; i < 4; ++i) {
            QVERIFY(controller::disponivel(ops[i]));
            QString aberta, data;
            // Armed before executar. While the opened window is modal, the timer finds it as the
            // active modal widget, records its class name (and data_antiga for the update window)
            // and closes it so executar can return.
            QTimer::singleShot(200, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w) return;
                aberta = QString::fromLatin1(w->metaObject()->className());
                if (auto* a = qobject_cast<TformModuloAtualizoes*>(w)) data = a->data_antiga;
                w->close();
            });
            controller::executar(ops[i]);
            QCOMPARE(aberta, QString::fromLatin1(classes[i]));
            // The update window must get the same data_antiga the other tests pass by hand.
            if (i == 1) QCOMPARE(data, QStringLiteral("20180618"));
        }
        controller::removerRegistros();
    }
};

VORN_TEST_MAIN(TesteAjuda)
#include "tst_ajuda.moc"

/*
 * Builds the addresses of the update-check and contact pages on a server named in the local
 * configuration, writes HTML pages that explain failures, and fetches a page asynchronously
 * through CarregadorPagina. enderecoBase normalises the server text, and pagina appends a fixed
 * path and query to it. carregar starts one GET with an inactivity timer and a size cap. terminar
 * then sorts the outcome into falhou(kind, code, reason) or carregada(text, url), decoding the
 * body by its declared charset. Only one request is pending at a time: starting another, or
 * destroying the loader, abandons the current reply without a signal.
 */
#include "PaginasWeb.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QUrlQuery>
#include <optional>

#include "ConfigLocal.h"
#include "funcaoMD5.h"

namespace paginas {

const char* const DATA_COMPILACAO = "20180618";

QString servidorConfigurado() {
    return configLocal().readString(QStringLiteral("Atualizacoes"), QStringLiteral("Servidor")).trimmed();
}

QUrl enderecoBase(const QString& servidor) {
    QString s = servidor.trimmed();
    if (s.isEmpty()) return {};
    if (!s.contains(QLatin1String("://"))) s.prepend(QLatin1String("https://"));
    QUrl u(s, QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() ||
        (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return {};
    // Only the server: the pages' paths are fixed.
    QString caminho = u.path();
    while (caminho.endsWith(QLatin1Char('/'))) caminho.chop(1);
    u.setPath(caminho);
    u.setQuery(QString());
    u.setFragment(QString());
    return u;
}

QString textoDataHora(const QDateTime& quando) {
    return quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

namespace {

// Adds the value fully percent-encoded in UTF-8: blanks, accented letters and the query's
// own delimiters ("&", "=", "+", "#") travel as %XX, so the server reads back what was sent.
void acrescentar(QUrlQuery& q, const QString& chave, const QString& valor) {
    q.addQueryItem(chave, QString::fromLatin1(QUrl::toPercentEncoding(valor)));
}

QUrl pagina(const QString& servidor, const QString& caminho, const QUrlQuery& q) {
    QUrl u = enderecoBase(servidor);
    if (u.isEmpty()) return {};
    // The fixed page path is appended after any base path the server value carried.
    u.setPath(u.path() + caminho);
    u.setQuery(q);
    return u;
}

// Turns the common network errors into Portuguese reasons that name the server. Any other error
// keeps Qt's own text. Timeout and cancel share one message because the timer ends a request by
// aborting it.
QString motivoEmPortugues(QNetworkReply::NetworkError erro, const QUrl& u, const QString& original) {
    switch (erro) {
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("o servidor %1 recusou a conexão").arg(u.authority());
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("o servidor %1 não foi encontrado (sem internet ou endereço errado)")
                .arg(u.host());
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            return QStringLiteral("o servidor %1 não respondeu a tempo").arg(u.authority());
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("o servidor %1 encerrou a conexão").arg(u.authority());
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral("falha na conexão segura com %1 (certificado ou SSL)").arg(u.host());
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
            return QStringLiteral("a rede deste computador não está disponível");
        default: return original;
    }
}

// Only the title is escaped here. The body is inserted as HTML, so callers escape their own parts.
QString documento(const QString& titulo, const QString& corpo) {
    return QStringLiteral(
               "<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
               "<body style=\"font-family: sans-serif;\">"
               "<h2 style=\"color:#6a1b9a;\">%1</h2>%2</body></html>")
        .arg(titulo.toHtmlEscaped(), corpo);
}

}  // namespace

QUrl enderecoAtualizacao(const QString& servidor, const QString& titulo, const QString& versao,
                         const QString& dataAntiga, const QDateTime& agora) {
    QUrlQuery q;
    acrescentar(q, QStringLiteral("nome"), titulo);
    acrescentar(q, QStringLiteral("versao"), versao);
    acrescentar(q, QStringLiteral("data_antiga"), dataAntiga);
    // The token is funcaoMD5 applied to agora formatted to the second by textoDataHora.
    acrescentar(q, QStringLiteral("token"), funcaoMD5(textoDataHora(agora)));
    return pagina(servidor, QStringLiteral("/softwares/verificar_atualizacao.php"), q);
}

QUrl enderecoContato(const QString& servidor, const QString& titulo, const QString& versao) {
    QUrlQuery q;
    // The program's title and version travel as one value, joined by a space.
    acrescentar(q, QStringLiteral("programa"), titulo + QLatin1Char(' ') + versao);
    return pagina(servidor, QStringLiteral("/softwares/formulario_contato.php"), q);
}

QString paginaNaoConfigurada(const QString& titulo, const QString& explicacao) {
    return documento(titulo, explicacao);
}

QString paginaSemConexao(const QString& oQue, const QString& motivo, const QString& alternativa) {
    QString corpo =
        QStringLiteral("<p>Não foi possível abrir %1: o servidor não respondeu em %2 segundos ou "
                       "não pôde ser alcançado.</p>")
            .arg(oQue.toHtmlEscaped())
            .arg(SEGUNDOS_LIMITE);
    corpo += QStringLiteral(
        "<p><b>O que fazer:</b></p><ul>"
        "<li>Verifique se o cabo de rede ou o Wi-Fi deste computador está conectado e se outros "
        "sites abrem no navegador.</li>"
        "<li>Tente de novo daqui a alguns minutos: o servidor pode estar fora do ar.</li>"
        "<li>Se a internet funciona e a página continua sem abrir, confira o endereço do servidor "
        "na chave <tt>Servidor</tt> da seção <tt>[Atualizacoes]</tt> do arquivo "
        "<tt>config-local.ini</tt>, na pasta do programa.</li></ul>");
    // alternativa is inserted as HTML, while motivo is escaped.
    if (!alternativa.isEmpty()) corpo += QStringLiteral("<p>%1</p>").arg(alternativa);
    corpo += QStringLiteral("<p style=\"color:#777777;\">Detalhe técnico: %1</p>").arg(motivo.toHtmlEscaped());
    corpo += QStringLiteral("<p>O programa continua funcionando normalmente.</p>");
    return documento(QStringLiteral("Sem conexão com a internet"), corpo);
}

QString paginaErroDoServidor(const QString& oQue, int codigo, const QString& motivo,
                             const QString& alternativa) {
    QString corpo = QStringLiteral("<p>O servidor respondeu, mas não entregou %1 (erro %2).</p>"
                                   "<p>Tente de novo mais tarde.</p>")
                        .arg(oQue.toHtmlEscaped())
                        .arg(codigo);
    if (!alternativa.isEmpty()) corpo += QStringLiteral("<p>%1</p>").arg(alternativa);
    corpo += QStringLiteral("<p style=\"color:#777777;\">Detalhe técnico: %1</p>").arg(motivo.toHtmlEscaped());
    return documento(QStringLiteral("Página indisponível no servidor"), corpo);
}

CarregadorPagina::CarregadorPagina(QObject* pai) : QObject(pai) {
    // The manager and the timer are children of this object and are deleted with it.
    m_rede = new QNetworkAccessManager(this);
    // Redirects are followed unless they go from https to http.
    m_rede->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_limite = new QTimer(this);
    m_limite->setSingleShot(true);
    // The flag is set before the abort so that terminar reports a timeout rather than the cancel
    // error the abort produces.
    connect(m_limite, &QTimer::timeout, this, [this] {
        m_esgotado = true;
        if (m_resposta) m_resposta->abort();  // finished() follows, with the cancel error
    });
}

CarregadorPagina::~CarregadorPagina() { abandonar(); }

// Clearing m_resposta and disconnecting before the abort keeps the resulting finished signal from
// reaching terminar. deleteLater is used because the reply may still be delivering a signal.
void CarregadorPagina::abandonar() {
    m_limite->stop();
    if (!m_resposta) return;
    QNetworkReply* r = m_resposta;
    m_resposta = nullptr;
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}

void CarregadorPagina::carregar(const QUrl& endereco, int limiteMs) {
    // Any earlier request is dropped silently, and both failure flags are reset for the new one.
    abandonar();
    m_esgotado = false;
    m_grandeDemais = false;
    QNetworkRequest pedido(endereco);
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vorn-Salao-de-Beleza"));
    m_resposta = m_rede->get(pedido);
    // The limit counts from the last sign of life: a server that keeps sending is waited for
    // (up to the size limit), one that stays silent is abandoned.
    connect(m_resposta, &QNetworkReply::downloadProgress, this, [this, limiteMs](qint64 recebido, qint64 total) {
        // Each progress signal restarts the timer. A declared total above TAMANHO_MAXIMO aborts on
        // the first signal, before the body arrives.
        m_limite->start(limiteMs);
        if ((recebido > TAMANHO_MAXIMO || total > TAMANHO_MAXIMO) && m_resposta) {
            m_grandeDemais = true;
            m_resposta->abort();
        }
    });
    connect(m_resposta, &QNetworkReply::finished, this, &CarregadorPagina::terminar);
    m_limite->start(limiteMs);
}

// The flags are checked before the reply's error because both cases end in an abort, which Qt
// reports only as a cancel.
void CarregadorPagina::terminar() {
    m_limite->stop();
    QNetworkReply* r = m_resposta;
    m_resposta = nullptr;
    if (!r) return;
    // deleteLater keeps r valid for the reads below, which happen before control returns to the
    // event loop.
    r->deleteLater();
    const int codigo = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError erro = r->error();
    if (m_grandeDemais) {
        emit falhou(Falha::ErroDoServidor, codigo,
                    QStringLiteral("a página tem mais de %1 MB").arg(TAMANHO_MAXIMO / (1024 * 1024)));
        return;
    }
    if (m_esgotado) {
        emit falhou(Falha::SemConexao, 0,
                    QStringLiteral("sem resposta em %1 segundos").arg(SEGUNDOS_LIMITE));
        return;
    }
    // The status code is 0 when no HTTP answer came, so only network errors reach the second
    // branch.
    if (erro != QNetworkReply::NoError || codigo >= 400) {
        // A status means the server answered: the page itself is missing or failed.
        if (codigo >= 400)
            emit falhou(Falha::ErroDoServidor, codigo, r->errorString());
        else
            emit falhou(Falha::SemConexao, 0, motivoEmPortugues(erro, r->url(), r->errorString()));
        return;
    }
    const QByteArray corpo = r->readAll();
    // The page's own declaration (meta charset or the header's charset) decides; UTF-8 else.
    // Western single-byte sets the converter does not know (windows-1252, iso-8859-15) are
    // read as Latin-1, which differs from them only in a few symbols.
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto codificacaoDe = [](const QString& nome) -> std::optional<QStringConverter::Encoding> {
        if (nome.isEmpty()) return std::nullopt;
        // Names that Qt's converter knows are used directly. Any other name yields nothing, and
        // UTF-8 stays.
        if (const auto e = QStringConverter::encodingForName(nome.toLatin1().constData())) return e;
        if (nome.contains(QLatin1String("1252")) || nome.contains(QLatin1String("8859")))
            return QStringConverter::Latin1;
        return std::nullopt;
    };
    QStringConverter::Encoding codificacao = QStringConverter::Utf8;
    // Only the first 2048 bytes are searched for a declaration. The header is checked afterwards,
    // so it overrides the page: a body declaring utf-8 under a header of iso-8859-1 is read as
    // Latin-1.
    if (const auto e = codificacaoDe(charset.match(QString::fromLatin1(corpo.left(2048))).captured(1)))
        codificacao = *e;
    const QString tipo = r->header(QNetworkRequest::ContentTypeHeader).toString();
    if (const auto e = codificacaoDe(charset.match(tipo).captured(1))) codificacao = *e;
    QStringDecoder decodificar(codificacao);
    QString texto = decodificar(corpo);
    // A non-HTML type such as text/plain is escaped and shown inside pre. A missing type is
    // treated as HTML.
    if (!tipo.isEmpty() && !tipo.contains(QLatin1String("html"), Qt::CaseInsensitive))
        texto = QStringLiteral("<pre>%1</pre>").arg(texto.toHtmlEscaped());
    // r->url() is the final address, after any redirects.
    emit carregada(texto, r->url());
}

}  // namespace paginas

#pragma once
// The maker's web pages the help menu shows (update check and contact form): their
// addresses, the per-workstation server setting, the pages shown when a page cannot be
// reached, and an asynchronous loader that gives up after a few seconds.

#include <QByteArray>
#include <QDateTime>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QTimer;

namespace paginas {

// The build date the update check sends as "data_antiga".
extern const char* const DATA_COMPILACAO;

// Seconds a page may take before the window gives up and shows the offline page.
constexpr int SEGUNDOS_LIMITE = 5;

// The server of the update and contact pages: config-local.ini, section [Atualizacoes],
// key Servidor; empty (the default) means none.
QString servidorConfigurado();

// The server text as a base address: "host", "host:porta" or a whole "http(s)://host"
// address; without a scheme https is used. Invalid or empty text gives an empty URL.
QUrl enderecoBase(const QString& servidor);

// The date and time as the token is made of: short date, a blank, long time
// ("10/12/2026 17:52:00").
QString textoDataHora(const QDateTime& quando);

// The update-check address: /softwares/verificar_atualizacao.php with nome, versao,
// data_antiga and token (funcaoMD5 of the date and time text), every value percent-encoded
// in UTF-8. Empty when the server is empty or invalid.
QUrl enderecoAtualizacao(const QString& servidor, const QString& titulo, const QString& versao,
                         const QString& dataAntiga, const QDateTime& agora);

// The contact-form address: /softwares/formulario_contato.php?programa=<title version>.
QUrl enderecoContato(const QString& servidor, const QString& titulo, const QString& versao);

// The pages shown in place of the server's.
QString paginaNaoConfigurada(const QString& titulo, const QString& explicacao);
QString paginaSemConexao(const QString& oQue, const QString& motivo, const QString& alternativa);
QString paginaErroDoServidor(const QString& oQue, int codigo, const QString& motivo,
                             const QString& alternativa);

// Fetches one page at a time without blocking: the answer arrives through a signal. A page
// that brings nothing within the time limit is abandoned.
class CarregadorPagina : public QObject {
    Q_OBJECT
public:
    enum class Falha { SemConexao, ErroDoServidor };

    explicit CarregadorPagina(QObject* pai = nullptr);
    ~CarregadorPagina() override;

    // Starts fetching (abandoning a fetch under way).
    void carregar(const QUrl& endereco, int limiteMs = SEGUNDOS_LIMITE * 1000);
    bool carregando() const { return m_resposta != nullptr; }

    // Largest page accepted, in bytes.
    static constexpr qint64 TAMANHO_MAXIMO = 4 * 1024 * 1024;

signals:
    void carregada(const QString& html, const QUrl& endereco);
    // codigo: the HTTP status for a server error, 0 otherwise.
    void falhou(paginas::CarregadorPagina::Falha falha, int codigo, const QString& motivo);

private:
    void terminar();
    void abandonar();

    QNetworkAccessManager* m_rede = nullptr;
    QPointer<QNetworkReply> m_resposta;
    QTimer* m_limite = nullptr;
    bool m_esgotado = false;
    bool m_grandeDemais = false;
};

}  // namespace paginas

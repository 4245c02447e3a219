#include "ConexaoPerdida.h"

#include <QPointer>
#include <QSqlError>
#include <memory>
#include <vector>

#include "DbError.h"
#include "GradeJanelada.h"
#include "Log.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "Processo.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uController.h"

using plataforma::ConnectionState;
using plataforma::mensagens;

namespace {

// The main connection was left closed by a reconnection that failed: an action that finds it
// closed met a lost connection too. (A restore closes it on purpose, and nobody is asked.)
bool fechadaPelaReconexao = false;

// The program's Firebird connections of this thread: the main one first (open or not), then
// every other one open.
QStringList conexoesFirebird() {
    QStringList nomes{TformBanco::CONEXAO_BANCO};
    for (const QString& nome : QSqlDatabase::connectionNames()) {
        if (nome == TformBanco::CONEXAO_BANCO) continue;
        const QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (db.isValid() && db.driverName() == QLatin1String("QIBASE") && db.isOpen())
            nomes << nome;
    }
    return nomes;
}

}  // namespace

QString textoConexaoPerdida(ConnectionState estado) {
    const QString causa =
        estado == ConnectionState::DatabaseShutDown
            ? QStringLiteral("O servidor encerrou a conexão desta estação com o banco de dados: "
                             "o banco de dados foi desligado no servidor (por exemplo, para "
                             "manutenção) ou esta conexão foi encerrada lá.")
            : QStringLiteral("A conexão com o servidor do banco de dados foi perdida: a rede "
                             "caiu ou o servidor parou de responder.");
    return causa + QStringLiteral("\r\rA última operação NÃO foi gravada no banco de dados.");
}

bool reconectarBanco(QString* erro) {
    if (!formBanco) return false;
    const QStringList nomes = conexoesFirebird();
    // What was being browsed is read again once connected, each on the row it was on; rows
    // being typed stay as they are (saving them runs fresh statements).
    struct Aberto {
        QPointer<plataforma::Dataset> dados;
        QString campo;
        QVariant chave;
    };
    std::vector<Aberto> abertos;
    for (const QString& nome : nomes) {
        for (const QPointer<plataforma::Dataset>& d : plataforma::Dataset::browsing(nome)) {
            Aberto a{d, {}, {}};
            try {
                a.campo = d->keyField();
                if (!a.campo.isEmpty() && d->currentRow() >= 0) a.chave = d->value(a.campo);
                d->close();
            } catch (...) {
            }
            abertos.push_back(std::move(a));
        }
    }
    for (const QString& nome : nomes) {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        db.close();
    }
    fechadaPelaReconexao = true;
    const plataforma::FirebirdTarget alvo = formBanco->alvo();
    if (!alvo.isLocal()) {
        // A server that does not answer must not hold the program.
        auto r = std::make_shared<plataforma::ProbeResult>();
        if (!plataforma::runAndWait([r, alvo] { *r = plataforma::probeDatabase(alvo); }))
            return false;
        if (!r->ok) {
            *erro = r->message;
            return false;
        }
    }
    for (const QString& nome : nomes) {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (!db.open()) {
            *erro = plataforma::DbError::describe(db.lastError());
            return false;
        }
    }
    fechadaPelaReconexao = false;
    for (const Aberto& a : abertos) {
        if (!a.dados) continue;
        try {
            a.dados->open();
            if (!a.chave.isNull()) a.dados->locate(a.campo, a.chave);
        } catch (const plataforma::DbError&) {
        }
    }
    // The grids' own reading attachments died with the server too.
    plataforma::renovarConexoesDeLeitura();
    return true;
}

void verificarConexaoPerdida() {
    if (!formBanco || plataforma::terminationRequested()) return;
    ConnectionState estado = ConnectionState::Alive;
    QString tecnico;
    for (const QString& nome : conexoesFirebird()) {
        const QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (!db.isOpen()) {
            if (nome == TformBanco::CONEXAO_BANCO && fechadaPelaReconexao) {
                estado = ConnectionState::NetworkLost;
                tecnico = plataforma::DbError::connectionClosedText();
                break;
            }
            continue;
        }
        estado = plataforma::connectionState(db, &tecnico);
        if (estado != ConnectionState::Alive) break;
    }
    if (estado == ConnectionState::Alive) {
        // Only a grid's reading attachment died (its server ended it): a fresh one, untold.
        if (plataforma::failureSaidConnectionLost()) plataforma::renovarConexoesDeLeitura();
        return;
    }
    registrarLog(QStringLiteral("## Conexão com o banco de dados perdida: ") + tecnico);
    const QString dados = QStringLiteral("\r\r") + textos::dadosTecnicos(tecnico);
    if (mensagens().question(legendaComVersao(),
                             textoConexaoPerdida(estado) + dados +
                                 QStringLiteral("\r\rDeseja reconectar agora?"))) {
        QString erro;
        if (reconectarBanco(&erro)) {
            registrarLog(QStringLiteral("Banco de Dados Conectado.\r"));
            mensagens().information(legendaComVersao(),
                                    QStringLiteral("A conexão com o banco de dados foi "
                                                   "restabelecida. Repita a última operação."));
            return;
        }
        mensagens().error(legendaComVersao(),
                          QStringLiteral("Não foi possível reconectar ao banco de dados.\r\r") +
                              textos::dadosTecnicos(erro));
    }
    if (mensagens().question(legendaComVersao(),
                             QStringLiteral("Deseja fechar e abrir o programa novamente agora?\r\r"
                                            "Se escolher \"Não\", o programa continua aberto, mas "
                                            "nada será gravado até a conexão voltar.")))
        funcaoReiniciarPrograma();
}

#include "ConexaoPerdida.h"

#include <QPointer>
#include <QSqlError>
#include <memory>
#include <vector>

#include "DbError.h"
#include "Log.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uController.h"

using plataforma::ConnectionState;
using plataforma::mensagens;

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
    std::vector<QPointer<plataforma::Dataset>> abertos;
    std::vector<plataforma::Dataset*> todos;
    for (auto* d : formBanco->findChildren<plataforma::Dataset*>()) todos.push_back(d);
    if (formBancoExclusivo)
        for (auto* d : formBancoExclusivo->findChildren<plataforma::Dataset*>()) todos.push_back(d);
    for (plataforma::Dataset* d : todos) {
        if (d->connectionName() != TformBanco::CONEXAO_BANCO || !d->isOpen()) continue;
        abertos.emplace_back(d);
        try {
            d->close();
        } catch (...) {
        }
    }
    QSqlDatabase db = formBanco->Banco();
    db.close();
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
    if (!db.open()) {
        *erro = plataforma::DbError::describe(db.lastError());
        return false;
    }
    for (const auto& d : abertos) {
        if (!d) continue;
        try {
            d->open();
        } catch (const plataforma::DbError&) {
        }
    }
    return true;
}

void verificarConexaoPerdida() {
    if (!formBanco || plataforma::terminationRequested()) return;
    QSqlDatabase db = formBanco->Banco();
    QString tecnico;
    const ConnectionState estado = plataforma::connectionState(db, &tecnico);
    if (estado == ConnectionState::Alive) return;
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

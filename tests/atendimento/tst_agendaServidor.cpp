// Bookings from several workstations on a Firebird server of the test's own: two racing
// overlapping bookings of one professional end with exactly one stored, every time; the
// loser is told who holds the time; bookings back to back both land.
#include <QSqlDatabase>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <barrier>

#include "Agenda.h"
#include "Atendimentos.h"
#include "Consultas.h"
#include "Firebird.h"
#include "ServidorFirebird.h"
#include "TestePrograma.h"
#include "uBanco.h"

namespace {

// An attachment of another workstation, opened and closed on the thread that uses it.
class Estacao {
public:
    // Registers a QIBASE connection under the workstation's own name and opens it at once. A
    // failed open is kept in m_ok rather than thrown, so the thread can still keep step with the
    // other one at the barrier. The connect option makes the attachment use the UTF8 character
    // set.
    Estacao(const QString& nome, const plataforma::FirebirdTarget& alvo) : m_nome(nome) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(alvo.database);
        db.setHostName(alvo.host);
        db.setPort(alvo.port);
        db.setUserName(alvo.user);
        db.setPassword(alvo.password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        m_ok = db.open();
    }
    // Passing false to QSqlDatabase::database fetches the named connection without opening it
    // again just to close it. The removal then runs on the same thread that added the connection.
    ~Estacao() {
        QSqlDatabase::database(m_nome, false).close();
        QSqlDatabase::removeDatabase(m_nome);
    }
    bool ok() const { return m_ok; }

private:
    QString m_nome;
    bool m_ok = false;
};

}  // namespace

class TesteAgendaServidor : public QObject {
    Q_OBJECT

    teste::ServidorFirebird servidor;

private slots:
    // Starts the test's own Firebird server once for every case. An empty string means it started;
    // any other text is the error shown in the failure.
    void initTestCase() {
        const QString erro = servidor.iniciar();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }
    void cleanupTestCase() { servidor.parar(); }

    // Each round two workstations book ANA at the same moment on a day of their own: 10:00-11:00
    // against 10:30-11:30 (overlapping) on even rounds, 10:00-11:00 against 11:00-12:00 (back to
    // back) on odd ones.
    void corridaEntreEstacoes() {
        // 30 rounds: 15 even ones that overlap and 15 odd ones that sit back to back.
        constexpr int rodadas = 30;
        teste::PastaPrograma pasta(false);
        const plataforma::FirebirdTarget alvo = servidor.alvo(QStringLiteral("AGENDA.FDB"));
        // Restores an empty backup as AGENDA.FDB on that server. The program's own connection is
        // then pointed at it, and ANA is inserted through that connection.
        const plataforma::GbakResult r = plataforma::restoreDatabase(teste::backupVazio(), alvo);
        QVERIFY2(r.ok, qPrintable(r.error));
        pasta.conectarNoServidor(alvo);
        const int ana = sql::inserirRetornando(TformBanco::CONEXAO_BANCO,
                                               QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ANA') "
                                                              "RETURNING FUN_CODIGO"))
                            .toInt();
        const QDate primeiro(2026, 5, 1);

        // Per-workstation tally. Each thread writes only its own index, and the main thread reads
        // it only after the join.
        struct Resultado {
            int gravados = 0;
            QStringList recusas;
            QStringList falhas;
        };
        // Two parties: both threads must arrive before either books, so every round starts as a
        // race.
        std::barrier largada(2);
        Resultado resultados[2];
        std::atomic<bool> abertas[2] = {false, false};
        const auto estacao = [&](int e) {
            const QString nome = QStringLiteral("estacao_%1").arg(e);
            Estacao conexao(nome, alvo);
            abertas[e] = conexao.ok();
            for (int i = 0; i < rodadas; ++i) {
                agenda::Agendamento a;
                a.profissional = ana;
                a.data = primeiro.addDays(i);
                // Station 0 always books 10:00-11:00. Station 1 books 10:30 on even rounds,
                // overlapping by 30 minutes, and 11:00 on odd rounds, touching at 11:00. Round 2
                // gives 10:00-11:00 against 10:30-11:30.
                a.inicio = e == 0 ? QTime(10, 0) : (i % 2 == 0 ? QTime(10, 30) : QTime(11, 0));
                a.fim = a.inicio.addSecs(3600);
                a.descricao = QStringLiteral("CLIENTE DA ESTACAO %1").arg(e);
                // The barrier comes before the connection check, so a station whose open failed
                // still arrives each round and never leaves the other one waiting.
                largada.arrive_and_wait();
                if (!conexao.ok()) continue;
                try {
                    agenda::agendar(nome, a, true);
                    ++resultados[e].gravados;
                } catch (const atendimento::Recusa& recusa) {
                    resultados[e].recusas << recusa.texto();
                } catch (const std::exception& erro) {
                    resultados[e].falhas << QString::fromUtf8(erro.what());
                }
            }
        };
        // Station 1 runs on a new QThread and station 0 on the test's own thread. The wait allows
        // five minutes.
        QThread* outra = QThread::create(estacao, 1);
        outra->start();
        estacao(0);
        QVERIFY(outra->wait(5 * 60 * 1000));
        delete outra;
        QVERIFY(abertas[0] && abertas[1]);
        QVERIFY2(resultados[0].falhas.isEmpty() && resultados[1].falhas.isEmpty(),
                 qPrintable((resultados[0].falhas + resultados[1].falhas).join(QLatin1Char('\n'))));

        // Every overlapping round stored exactly one booking; every back-to-back round two.
        for (int i = 0; i < rodadas; ++i) {
            const int n = sql::valor(TformBanco::CONEXAO_BANCO,
                                     QStringLiteral("SELECT COUNT(*) FROM HORARIOS_AGENDADOS WHERE HAGE_DATA = :d"),
                                     {{QStringLiteral("d"), primeiro.addDays(i)}})
                              .toInt();
            QCOMPARE(n, i % 2 == 0 ? 1 : 2);
        }
        // 15 overlapping rounds store one booking each and 15 back-to-back rounds store two each:
        // 15 + 30 = 45.
        QCOMPARE(resultados[0].gravados + resultados[1].gravados, rodadas / 2 + 2 * (rodadas / 2));
        const QStringList recusas = resultados[0].recusas + resultados[1].recusas;
        QCOMPARE(recusas.size(), rodadas / 2);
        // The "das 1" prefix holds because the stored booking starts at 10:00 or 10:30. Since !=
        // binds tighter than &&, the second part is true only when the text names exactly one of
        // the two stations.
        for (const QString& texto : recusas)
            QVERIFY2(texto.startsWith(QStringLiteral("Este horário de ANA já está ocupado das 1")) &&
                         texto.endsWith(QStringLiteral(" por CLIENTE DA ESTACAO 0.")) !=
                             texto.endsWith(QStringLiteral(" por CLIENTE DA ESTACAO 1.")),
                     qPrintable(texto));
    }
};

VORN_TEST_MAIN(TesteAgendaServidor)
#include "tst_agendaServidor.moc"

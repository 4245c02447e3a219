// carga_salao: a busy Saturday on one server. Starts a Firebird server of its own, copies a
// generated salon to it (or generates one), brings it up to the program's schema as the
// program does, pictures it, then runs N workstations at once as separate processes (the
// same binary with --estacao) for each N asked, with faults when asked (one workstation
// killed and restarted at chosen moments, the server killed and restarted once), and prints
// per operation kind the rows of the benchmark table and, at the end, the invariant lines.
//
//   carga_salao (--dados DIR | --gerar ESCALA) [--estacoes 1,4,8,16] [--duracao S]
//               [--semente N] [--pausa MS] [--falhas] [--mortes S,S...] [--queda-servidor S]
//               [--escrita-forcada sim|nao] [--trabalho DIR] [--saida ARQUIVO.md]
//               [--so-invariantes] [--escala NOME] [--guardar-banco DIR]
//
// Exit code 0 when every invariant held and every write a workstation reported committed is
// in the database (and none it reported refused or failed is); 1 otherwise; 2 on a setup
// failure.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <memory>

#include "ConexaoPerdida.h"
#include "ConfigLocal.h"
#include "Consultas.h"
#include "Engine.h"
#include "Estacao.h"
#include "GeradorDados.h"
#include "IniFile.h"
#include "Invariantes.h"
#include "Medidas.h"
#include "MessageBoxes.h"
#include "Plataforma.h"
#include "ServidorFirebird.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"

namespace {

// Writes the line to stderr and flushes it at once, so progress shows up even when stderr is a
// pipe or a file.
void dizer(const QString& texto) {
    std::fprintf(stderr, "%s\n", qPrintable(texto));
    std::fflush(stderr);
}

// Formats with a decimal comma and a fixed number of places, e.g. br(12.345) gives "12,3" and
// br(0.5, 2) gives "0,50".
QString br(double v, int casas = 1) { return QString::number(v, 'f', casas).replace(QLatin1Char('.'), QLatin1Char(',')); }

// What a workstation said about one operation.
struct Operacao {
    // ficha is the key a workstation gives a write, or "-" for a read, which has none. tipo is the
    // operation kind, desfecho the outcome word from its "R" line, and extra the free field of its
    // "I" line (the product:quantity list for a stock entry).
    QString ficha, tipo, desfecho, extra;
    // ms is the whole operation's latency and msComandos the part spent in commands, both in
    // milliseconds as the workstation reported them.
    double ms = 0, msComandos = 0;
    // Conflicts the workstation retried, summed per kind in the table row.
    int conflitos = 0;
    // iniciada is set by an "I" line and respondida by an "R" line. A write with an "I" but no "R"
    // was cut off, e.g. by a kill, and counts as interrupted.
    bool iniciada = false, respondida = false;
};

// One workstation process and everything it said, across its restarts.
struct Processo {
    // Unique over the whole run, and kept across restarts so a restarted workstation keeps its
    // number.
    int estacao = 0;
    // Passed as --reinicio and raised each time the process is killed and started again.
    int reinicio = 0;
    std::unique_ptr<QProcess> p;
    // Bytes of stdout after the last newline, kept until the rest of that line arrives.
    QByteArray resto;
};

struct Rodada {
    // The number of workstations in the round. linhasDaRodada judges the target only for rounds
    // with exactly 8.
    int estacoes = 0;
    // Measured from the common start instant to the moment every workstation ended, so the 5 s
    // preparation is not counted.
    double segundos = 0;
    double cpuServidor = 0;  // the server's CPU over the round, in % of one core
    // The number of workstation kills done in this round.
    int mortes = 0;
    bool quedaDoServidor = false;
    // Filled from porFicha first, in ficha order, then the reads in arrival order.
    std::vector<Operacao> operacoes;
    QStringList erros;
};

// The server's CPU time so far (user + system), in seconds; 0 when unreadable.
double cpuDoProcesso(qint64 pid) {
    // Reads /proc/<pid>/stat, which assumes Linux. Any pid not above zero, or a file that cannot
    // be opened, gives 0.
    if (pid <= 0) return 0;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray s = f.readAll();
    // The command name in parentheses can hold spaces, so the split starts two bytes after the
    // last ')'. campos[0] is then the state field, and campos[11] and campos[12] are utime and
    // stime in clock ticks.
    const QList<QByteArray> campos = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13) return 0;
    // Ticks become seconds through the clock rate, e.g. 250 + 50 ticks at 100 per second give 3.0
    // s.
    return (campos[11].toDouble() + campos[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Runs the rounds: starts the workstation processes, reads their stdout protocol, injects the
// faults, and gathers every operation of a round into a Rodada.
class Motorista {
public:
    // Head start for workstations to start, connect and open their lists before the common instant
    // passed as --comeco.
    static constexpr qint64 kPreparoMs = 5000;
    // Path of this same binary, run again with --estacao for each workstation.
    QString executavel;
    QString trabalho;
    // Passed to every workstation, and also the base of the drawn kill moments.
    quint64 semente = 1;
    int pausaMs = 300;
    int duracao = 60;
    bool falhas = false;
    // Only used when falhas is set.
    std::vector<double> mortes;  // seconds into each round; empty: drawn from the seed
    double quedaServidor = -1;   // seconds into the round with faults; <0: its middle
    // A member, not local to a round, so the server goes down only in the first round with faults.
    bool quedaFeita = false;
    // Must be set before rodar is called, because rodar reads its pid and may kill and restart it.
    std::unique_ptr<teste::ServidorFirebird> servidor;
    plataforma::FirebirdTarget alvo;

    // Blocks for the round's preparation, its duration and the workstations' wind-down, then
    // returns what they reported.
    Rodada rodar(int n) {
        Rodada r;
        r.estacoes = n;
        // The workstations start, connect and open their lists first; the round (what is
        // measured, and the faults' moments) begins a few seconds later, at the same instant
        // for all of them.
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + kPreparoMs;
        // The end instant passed as --ate. Each workstation is expected to stop by itself at about
        // this time.
        const qint64 fim = inicio + qint64(duracao) * 1000;
        // The vector is never resized, so the references the lambdas take into it stay valid.
        std::vector<Processo> procs(static_cast<size_t>(n));
        // Starts or restarts one workstation with the same --comeco and --ate as the others, so a
        // restarted one stays in the same round window. Its stderr goes to estacao-K.err in the
        // work folder, opened in append mode so restarts add to the same file.
        auto iniciar = [&](Processo& pr) {
            pr.p = std::make_unique<QProcess>();
            pr.p->setProcessChannelMode(QProcess::SeparateChannels);
            pr.p->setStandardErrorFile(QDir(trabalho).filePath(QStringLiteral("estacao-%1.err").arg(pr.estacao)),
                                       QIODevice::Append);
            plataforma::keepFilesFromChild(*pr.p);
            pr.p->start(executavel,
                        {QStringLiteral("--estacao"), QString::number(pr.estacao), QStringLiteral("--reinicio"),
                         QString::number(pr.reinicio), QStringLiteral("--semente"), QString::number(semente),
                         QStringLiteral("--comeco"), QString::number(inicio),
                         QStringLiteral("--ate"), QString::number(fim), QStringLiteral("--pausa"),
                         QString::number(pausaMs), QStringLiteral("--trabalho"), trabalho, QStringLiteral("--host"),
                         alvo.host, QStringLiteral("--porta"), QString::number(alvo.port), QStringLiteral("--senha"),
                         alvo.password, QStringLiteral("--banco"), alvo.database});
        };
        // Each workstation's number is unique over the whole run, so marks never repeat.
        for (int k = 0; k < n; ++k) {
            // m_proximaEstacao carries over from round to round, e.g. rounds of 1 and 4 use
            // numbers 1 and 2 to 5.
            procs[size_t(k)].estacao = m_proximaEstacao++;
            iniciar(procs[size_t(k)]);
        }
        // The faults: the last workstation killed at chosen (or seeded) moments, the server
        // once, in the first round that has faults.
        std::vector<qint64> momentosMorte;
        if (falhas) {
            if (!mortes.empty()) {
                for (double s : mortes) momentosMorte.push_back(inicio + qint64(s * 1000));
            } else {
                // Seeded from both the run seed and n, so each round size gets its own but
                // repeatable moments.
                QRandomGenerator g(semente * 31u + quint64(n));
                // Three moments between 2 s and 2 s + (duracao-6) s into the round, e.g. 2 s to 56
                // s for 60 s rounds. qMax keeps the bound at least 1 s for very short rounds.
                for (int i = 0; i < 3; ++i) momentosMorte.push_back(inicio + 2000 + qint64(g.bounded(quint32(qMax(1, duracao - 6) * 1000))));
                // Sorted because proximaMorte walks the moments in order and takes at most one per
                // loop pass.
                std::sort(momentosMorte.begin(), momentosMorte.end());
            }
        }
        // By default the server goes down at half the round, e.g. 30 s into a 60 s round. A value
        // of -1 means no crash in this round.
        const qint64 momentoQueda =
            falhas && !quedaFeita ? inicio + qint64((quedaServidor >= 0 ? quedaServidor : duracao / 2.0) * 1000) : -1;

        // A negative value marks "not read yet". The first pass at or after inicio records the
        // server's CPU baseline.
        double cpu0 = -1;  // read when the round begins
        double cpuAntesDaQueda = 0;
        std::map<QString, Operacao> porFicha;
        std::vector<Operacao> leituras;
        auto lerSaida = [&](Processo& pr) {
            pr.resto += pr.p->readAllStandardOutput();
            int nl;
            while ((nl = pr.resto.indexOf('\n')) >= 0) {
                const QString l = QString::fromUtf8(pr.resto.left(nl));
                pr.resto.remove(0, nl + 1);
                const QStringList c = l.split(QLatin1Char('\t'));
                if (c.value(0) == QLatin1String("I") && c.size() >= 3) {
                    // operator[] creates the record when the key is new. A ficha seen again, e.g.
                    // after a restart, refreshes the same record.
                    Operacao& o = porFicha[c[1]];
                    o.ficha = c[1];
                    o.tipo = c[2];
                    o.extra = c.value(3);
                    o.iniciada = true;
                } else if (c.value(0) == QLatin1String("R") && c.size() >= 7) {
                    Operacao o;
                    // The answer starts from the record its "I" line made, so extra and iniciada
                    // survive. A read ("-") has no record to start from.
                    if (c[1] != QLatin1String("-")) o = porFicha[c[1]];
                    o.ficha = c[1];
                    o.tipo = c[2];
                    o.desfecho = c[3];
                    o.ms = c[4].toDouble();
                    o.conflitos = c[5].toInt();
                    o.msComandos = c[6].toDouble();
                    o.respondida = true;
                    if (o.ficha == QLatin1String("-"))
                        leituras.push_back(o);
                    else
                        porFicha[o.ficha] = o;
                } else if (c.value(0) == QLatin1String("E")) {
                    r.erros << QStringLiteral("estação %1: %2").arg(pr.estacao).arg(c.mid(1).join(QLatin1Char(' ')));
                }
            }
        };
        // Faults always hit the last workstation of the round.
        const int vitima = n - 1;
        size_t proximaMorte = 0;
        for (;;) {
            const qint64 agora = QDateTime::currentMSecsSinceEpoch();
            if (cpu0 < 0 && agora >= inicio) cpu0 = cpuDoProcesso(servidor->pid());
            for (Processo& pr : procs) lerSaida(pr);
            // A moment that falls within the last 1.5 s of the round is never taken, so the
            // restarted process still has time in the window.
            if (proximaMorte < momentosMorte.size() && agora >= momentosMorte[proximaMorte] && agora < fim - 1500) {
                Processo& pr = procs[size_t(vitima)];
                // Only a process still running: a pid of 0 would be this whole process group.
                const qint64 pid = pr.p->state() == QProcess::NotRunning ? 0 : pr.p->processId();
                if (pid > 0) ::kill(pid_t(pid), SIGKILL);
                // Waits for the kill to finish and reads what the dying process had already
                // written, before a new QProcess replaces it.
                pr.p->waitForFinished(5000);
                lerSaida(pr);
                ++pr.reinicio;
                ++r.mortes;
                dizer(QStringLiteral("  estação %1 morta (SIGKILL) aos %2 s e reiniciada")
                          .arg(pr.estacao)
                          .arg(br((agora - inicio) / 1000.0)));
                // iniciar makes a new QProcess for the restart, which frees the old one.
                iniciar(pr);
                ++proximaMorte;
            }
            if (momentoQueda > 0 && !quedaFeita && agora >= momentoQueda) {
                // The CPU the old server process used since the baseline. The restarted process
                // has a new pid and counts from zero.
                cpuAntesDaQueda = cpuDoProcesso(servidor->pid()) - cpu0;
                servidor->matar();
                // A short pause between kill and restart, presumably so the old process has let go
                // of its resources first.
                QThread::msleep(500);
                const QString erro = servidor->reiniciar();
                quedaFeita = true;
                r.quedaDoServidor = true;
                dizer(QStringLiteral("  servidor morto e reiniciado aos %1 s%2")
                          .arg(br((agora - inicio) / 1000.0))
                          .arg(erro.isEmpty() ? QString() : QStringLiteral(": ") + erro));
            }
            // The round ends only once every workstation has exited on its own.
            bool todos = true;
            for (Processo& pr : procs)
                if (pr.p->state() != QProcess::NotRunning) todos = false;
            if (todos) break;
            // After 120 s past the end, any workstation still running is killed and noted in
            // erros.
            if (agora > fim + 120000) {  // a workstation that does not end
                for (Processo& pr : procs)
                    if (pr.p->state() != QProcess::NotRunning) {
                        r.erros << QStringLiteral("estação %1 não terminou: encerrada").arg(pr.estacao);
                        pr.p->kill();
                        pr.p->waitForFinished(5000);
                    }
                break;
            }
            // Waits up to 20 ms on each process for output, which also serves as the loop's pause
            // between passes.
            for (Processo& pr : procs) pr.p->waitForReadyRead(20);
        }
        for (Processo& pr : procs) {
            lerSaida(pr);
            // Only normal exits with a non-zero code are reported. A killed process ends as a
            // crash exit and is not listed here.
            if (pr.p->exitStatus() == QProcess::NormalExit && pr.p->exitCode() != 0)
                r.erros << QStringLiteral("estação %1 terminou com o código %2").arg(pr.estacao).arg(pr.p->exitCode());
        }
        r.segundos = (QDateTime::currentMSecsSinceEpoch() - inicio) / 1000.0;
        const double cpuDepois = cpuDoProcesso(servidor->pid());
        // With a crash, the total is the old process's use before the crash plus all of the new
        // process's use. Either way it is divided by the round's seconds, e.g. 15 s of CPU over 60
        // s gives 25 %.
        r.cpuServidor = 100.0 * (r.quedaDoServidor ? cpuAntesDaQueda + cpuDepois : cpuDepois - cpu0) / r.segundos;
        for (auto& [f, o] : porFicha) r.operacoes.push_back(o);
        for (Operacao& o : leituras) r.operacoes.push_back(o);
        return r;
    }

private:
    int m_proximaEstacao = 1;
};

// Runs gfix as SYSDBA against the database, with the server's environment. The tool's combined
// output is left in *erro whether it succeeds or not. It returns false if gfix does not end within
// 120 s or ends with a non-zero code.
bool gfix(const teste::ServidorFirebird& s, const plataforma::FirebirdTarget& alvo, const QStringList& args,
          QString* erro) {
    QProcess p;
    p.setProcessEnvironment(s.ambiente());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gfix"), args + QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                                      QStringLiteral("-password"), s.senha(), alvo.connectionString()});
    if (!p.waitForFinished(120000)) {
        *erro = QStringLiteral("gfix não terminou");
        return false;
    }
    *erro = QString::fromLocal8Bit(p.readAll());
    return p.exitCode() == 0;
}

// The driver's own connection, as the program makes it (the schema is brought up to date
// here, before any workstation starts).
bool conectarMotorista(const QString& pasta, const plataforma::FirebirdTarget& alvo) {
    // Prepares the driver's own program folder for this target, then connects the way the program
    // does.
    carga::prepararPastaDoPrograma(pasta, alvo);
    return conectarBanco() == ResultadoConexao::Conectado;
}

bool conexaoViva() {
    // The false argument looks up the existing connection without opening it.
    const QSqlDatabase db = QSqlDatabase::database(TformBanco::CONEXAO_BANCO, false);
    return db.isOpen() && plataforma::connectionState(db) == plataforma::ConnectionState::Alive;
}

// Needed after a round with a server crash, whose earlier connection is dead. It tries up to 120
// times, 250 ms apart, which is about 30 s plus the time of each attempt.
bool reconectarMotorista() {
    if (conexaoViva()) return true;
    for (int i = 0; i < 120; ++i) {
        QString erro;
        if (reconectarBanco(&erro)) return true;
        QThread::msleep(250);
    }
    return false;
}

// Label for the target column. The two kinds named here get 250 ms, and it must agree with
// limiteDe.
QString metaDe(const QString& tipo) {
    return tipo == QLatin1String("finalizar") || tipo == QLatin1String("receber_cliente") ? QStringLiteral("< 250 ms (p99, 8 estações)")
                                                                                        : QStringLiteral("< 100 ms (p99, 8 estações)");
}
// The p99 limit in ms that linhasDaRodada compares against. It has to match the text of metaDe.
double limiteDe(const QString& tipo) {
    return tipo == QLatin1String("finalizar") || tipo == QLatin1String("receber_cliente") ? 250 : 100;
}

// The rows of one round: one per operation kind, and one for the whole.
QStringList linhasDaRodada(const Rodada& r, const QString& escala, bool* dentroDaMeta) {
    // A QMap, so the rows come out in alphabetical order of kind.
    QMap<QString, std::vector<const Operacao*>> porTipo;
    for (const Operacao& o : r.operacoes) porTipo[o.tipo].push_back(&o);
    QStringList linhas;
    for (auto it = porTipo.cbegin(); it != porTipo.cend(); ++it) {
        std::vector<double> ms, cmd;
        int conflitos = 0, falhas = 0, recusas = 0, interrompidas = 0;
        for (const Operacao* o : it.value()) {
            conflitos += o->conflitos;
            // Interrupted operations count only in their own column and stay out of the latency
            // figures. Failed and refused ones are still timed.
            if (!o->respondida || o->desfecho.startsWith(QLatin1String("interrompida"))) {
                ++interrompidas;
                continue;
            }
            if (o->desfecho == QLatin1String("falha")) ++falhas;
            if (o->desfecho == QLatin1String("recusada")) ++recusas;
            ms.push_back(o->ms);
            cmd.push_back(o->msComandos);
        }
        // Nearest-rank percentile, e.g. the 99th of 200 latencies is the 198th smallest. A kind
        // with no measured operation shows 0.
        const double p99 = carga::percentil(ms, 99);
        // Only the 8-workstation round is judged against the target. Other sizes are printed as
        // reference.
        const bool medida = r.estacoes == 8;
        // A kind meets the target with a p99 strictly below its limit and no failures. Refusals
        // and conflicts do not count against it.
        const bool ok = p99 < limiteDe(it.key()) && falhas == 0;
        // The flag is only ever cleared here, never set back.
        if (medida && !ok) *dentroDaMeta = false;
        // Operations per second is measured operations over the round's seconds, e.g. 600 in 60 s
        // gives "10,00". Each multi-argument arg call fills the lowest free placeholders in order.
        linhas << QStringLiteral("| Carga, %1 estações: %2 | %3 | p99 %4 ms (mediana %5, p95 %6; %7 op/s; %8 conflitos repetidos; %9 falhas; %10 recusas; %11 interrompidas) | comandos: p99 %12 ms | — | %13 | %14 |")
                      .arg(r.estacoes)
                      .arg(it.key(), escala, br(p99), br(carga::percentil(ms, 50)), br(carga::percentil(ms, 95)),
                           br(double(ms.size()) / r.segundos, 2))
                      .arg(conflitos)
                      .arg(falhas)
                      .arg(recusas)
                      .arg(interrompidas)
                      .arg(br(carga::percentil(cmd, 99)))
                      .arg(medida ? metaDe(it.key()) : QStringLiteral("(referência)"),
                           medida ? (ok ? QStringLiteral("ok") : QStringLiteral("acima")) : QStringLiteral("—"));
    }
    return linhas;
}

}  // namespace

// The database driver's note on every DDL statement says nothing worth reading here.
void filtrarMensagens(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    // Drops only messages that start with "numRowsAffected". Everything else is written to stderr.
    if (texto.startsWith(QLatin1String("numRowsAffected"))) return;
    (void)tipo;
    (void)contexto;
    std::fprintf(stderr, "%s\n", qPrintable(texto));
}

int main(int argc, char** argv) {
    // Installed before QCoreApplication exists, so messages from startup are filtered too.
    qInstallMessageHandler(filtrarMensagens);
    plataforma::ensureUtf8CharacterType();
    QCoreApplication app(argc, argv);
    QCommandLineParser a;
    a.addOptions({{QStringLiteral("dados"), QStringLiteral("Pasta com o SALAO_DADOS.FDB gerado."), QStringLiteral("DIR")},
                  {QStringLiteral("gerar"), QStringLiteral("Gera o salão desta escala (minima, pequena, grande)."), QStringLiteral("ESCALA")},
                  {QStringLiteral("estacoes"), QStringLiteral("Rodadas: estações em cada uma."), QStringLiteral("N,N"), QStringLiteral("1,4,8,16")},
                  {QStringLiteral("duracao"), QStringLiteral("Segundos de cada rodada."), QStringLiteral("S"), QStringLiteral("60")},
                  {QStringLiteral("semente"), QStringLiteral("Semente dos sorteios."), QStringLiteral("N"), QStringLiteral("1")},
                  {QStringLiteral("pausa"), QStringLiteral("Pausa média entre ações (ms)."), QStringLiteral("MS"), QStringLiteral("300")},
                  {QStringLiteral("falhas"), QStringLiteral("Mata uma estação e o servidor durante a rodada.")},
                  {QStringLiteral("mortes"), QStringLiteral("Segundos da rodada em que a estação morre."), QStringLiteral("S,S")},
                  {QStringLiteral("queda-servidor"), QStringLiteral("Segundo da rodada em que o servidor morre."), QStringLiteral("S")},
                  {QStringLiteral("escrita-forcada"), QStringLiteral("Forced writes: sim ou nao."), QStringLiteral("SIM"), QStringLiteral("sim")},
                  {QStringLiteral("trabalho"), QStringLiteral("Pasta de trabalho."), QStringLiteral("DIR")},
                  {QStringLiteral("saida"), QStringLiteral("Arquivo Markdown que recebe as linhas."), QStringLiteral("ARQUIVO")},
                  {QStringLiteral("escala"), QStringLiteral("Nome da escala nas linhas."), QStringLiteral("NOME")},
                  {QStringLiteral("guardar-banco"), QStringLiteral("Guarda o banco do servidor, depois da carga, nesta pasta (já atualizado: outra carga parte dele sem atualizar)."), QStringLiteral("DIR")},
                  {QStringLiteral("so-invariantes"), QStringLiteral("Só as invariantes (sem linhas de medida).")},
                  // A workstation of the run (started by the driver).
                  {QStringLiteral("estacao"), QStringLiteral("(interno)"), QStringLiteral("K")},
                  {QStringLiteral("reinicio"), QStringLiteral("(interno)"), QStringLiteral("R"), QStringLiteral("0")},
                  {QStringLiteral("comeco"), QStringLiteral("(interno)"), QStringLiteral("MS"), QStringLiteral("0")},
                  {QStringLiteral("ate"), QStringLiteral("(interno)"), QStringLiteral("MS")},
                  {QStringLiteral("host"), QStringLiteral("(interno)"), QStringLiteral("H")},
                  {QStringLiteral("porta"), QStringLiteral("(interno)"), QStringLiteral("P")},
                  {QStringLiteral("senha"), QStringLiteral("(interno)"), QStringLiteral("S")},
                  {QStringLiteral("banco"), QStringLiteral("(interno)"), QStringLiteral("B")}});
    a.addHelpOption();
    // Handles --help itself and exits on unknown options.
    a.process(app);

    // The same binary serves as a workstation when --estacao is given. It runs one workstation,
    // frees the program's database form and shuts down the embedded Firebird engine before it
    // returns.
    if (a.isSet(QStringLiteral("estacao"))) {
        carga::OpcoesEstacao o;
        o.estacao = a.value(QStringLiteral("estacao")).toInt();
        o.reinicio = a.value(QStringLiteral("reinicio")).toInt();
        o.semente = a.value(QStringLiteral("semente")).toULongLong();
        o.comecoMs = a.value(QStringLiteral("comeco")).toLongLong();
        o.ateMs = a.value(QStringLiteral("ate")).toLongLong();
        o.pausaMs = a.value(QStringLiteral("pausa")).toInt();
        o.trabalho = a.value(QStringLiteral("trabalho"));
        o.alvo.host = a.value(QStringLiteral("host"));
        o.alvo.port = a.value(QStringLiteral("porta")).toInt();
        o.alvo.user = QStringLiteral("SYSDBA");
        o.alvo.password = a.value(QStringLiteral("senha"));
        o.alvo.database = a.value(QStringLiteral("banco"));
        const int rc = carga::rodarEstacao(o);
        delete formBanco;
        formBanco = nullptr;
        plataforma::shutdownFirebirdEngine();
        return rc;
    }

    QString trabalho = a.value(QStringLiteral("trabalho"));
    // A temporary folder, when none is given, lives until main returns.
    std::unique_ptr<QTemporaryDir> temporaria;
    if (trabalho.isEmpty()) {
        temporaria = std::make_unique<QTemporaryDir>();
        trabalho = temporaria->path();
    }
    QDir().mkpath(trabalho);
    // The absolute path matters because it is passed to the workstations.
    trabalho = QDir(trabalho).absolutePath();
    // Collects the message boxes the program code would show, so they can be printed instead of
    // blocking. They are printed on a failed connection and at the end.
    plataforma::ScopedMessageBoxes caixas;

    // The salon: a generated one copied, or generated here.
    QString origem;
    QString escala = a.value(QStringLiteral("escala"));
    if (a.isSet(QStringLiteral("gerar"))) {
        const auto e = gerador::escalaPorNome(a.value(QStringLiteral("gerar")));
        // The comma operator prints the message and then returns exit code 2.
        if (!e) return dizer(QStringLiteral("Escala desconhecida.")), 2;
        gerador::Opcoes g;
        // A fresh salon is written under "gerado" in the work folder, from the empty schema
        // backup, and replaces any earlier one there.
        g.pasta = QDir(trabalho).filePath(QStringLiteral("gerado"));
        g.escala = *e;
        g.semente = a.value(QStringLiteral("semente")).toULongLong();
        g.bancoVazio = QStringLiteral(VORN_PROGRAMA_DIR "/SALAO_DADOS_VAZIO.fbk");
        g.substituir = true;
        QDir().mkpath(g.pasta);
        QElapsedTimer t;
        t.start();
        const gerador::Resultado r = gerador::gerar(g);
        if (!r.ok) return dizer(QStringLiteral("O salão não foi gerado: ") + r.erro), 2;
        dizer(QStringLiteral("Salão gerado (%1) em %2 s").arg(a.value(QStringLiteral("gerar")), br(t.elapsed() / 1000.0)));
        origem = r.banco;
        if (escala.isEmpty()) escala = a.value(QStringLiteral("gerar"));
    } else if (a.isSet(QStringLiteral("dados"))) {
        origem = QDir(a.value(QStringLiteral("dados"))).filePath(QStringLiteral("SALAO_DADOS.FDB"));
        // With --dados and no --escala, the rows are labelled with the data folder's name.
        if (escala.isEmpty()) escala = QFileInfo(a.value(QStringLiteral("dados"))).fileName();
    } else {
        return dizer(QStringLiteral("Informe --dados DIR ou --gerar ESCALA.")), 2;
    }
    if (!QFileInfo::exists(origem)) return dizer(QStringLiteral("Banco não encontrado: ") + origem), 2;

    Motorista m;
    m.executavel = QCoreApplication::applicationFilePath();
    m.trabalho = trabalho;
    m.semente = a.value(QStringLiteral("semente")).toULongLong();
    m.pausaMs = a.value(QStringLiteral("pausa")).toInt();
    m.duracao = a.value(QStringLiteral("duracao")).toInt();
    m.falhas = a.isSet(QStringLiteral("falhas"));
    for (const QString& s : a.value(QStringLiteral("mortes")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        m.mortes.push_back(s.toDouble());
    if (a.isSet(QStringLiteral("queda-servidor"))) m.quedaServidor = a.value(QStringLiteral("queda-servidor")).toDouble();

    // The server keeps its files under the work folder. A non-empty string from iniciar is its
    // error.
    m.servidor = std::make_unique<teste::ServidorFirebird>(trabalho);
    if (const QString erro = m.servidor->iniciar(); !erro.isEmpty())
        return dizer(QStringLiteral("O servidor não iniciou: ") + erro), 2;
    const QString destino = m.servidor->pastaDados() + QStringLiteral("/SALAO_DADOS.FDB");
    // The server works on a copy in its own data folder, so the source salon is never changed.
    if (!QFile::copy(origem, destino)) return dizer(QStringLiteral("A cópia do banco falhou.")), 2;
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m.alvo = m.servidor->alvo(QStringLiteral("SALAO_DADOS.FDB"));
    const bool forcada = a.value(QStringLiteral("escrita-forcada")) != QLatin1String("nao");
    QString erro;
    // Forced writes are on unless the option reads exactly "nao".
    if (!gfix(*m.servidor, m.alvo, {QStringLiteral("-write"), forcada ? QStringLiteral("sync") : QStringLiteral("async")}, &erro))
        return dizer(QStringLiteral("gfix -write: ") + erro), 2;

    if (!conectarMotorista(QDir(trabalho).filePath(QStringLiteral("motorista")), m.alvo)) {
        for (const auto& c : caixas.boxes.shown) dizer(c.text);
        return dizer(QStringLiteral("O motorista não conectou.")), 2;
    }
    try {
        QSqlQuery q(QSqlDatabase::database(TformBanco::CONEXAO_BANCO));
        // Recreated empty before the picture is taken. Afterwards the driver counts its rows per
        // FICHA, and treats a FICHA found there as a write that is in the database.
        if (!q.exec(QStringLiteral("RECREATE TABLE CARGA_FICHAS (FICHA VARCHAR(40) NOT NULL, SEQ INTEGER NOT NULL, "
                                   "ESTACAO INTEGER, TIPO VARCHAR(40), MOMENTO TIMESTAMP DEFAULT CURRENT_TIMESTAMP, "
                                   "PRIMARY KEY (FICHA, SEQ))")))
            return dizer(QStringLiteral("CARGA_FICHAS: ") + q.lastError().text()), 2;
    } catch (const plataforma::DbError& e) {
        return dizer(QStringLiteral("CARGA_FICHAS: ") + e.message()), 2;
    }
    // One picture for the whole run, so the invariants check every round together.
    const std::shared_ptr<carga::Retrato> retrato = carga::tirarRetrato(TformBanco::CONEXAO_BANCO);
    dizer(QStringLiteral("Servidor na porta %1; escrita forçada %2; banco %3")
              .arg(m.alvo.port)
              .arg(forcada ? QStringLiteral("ligada") : QStringLiteral("desligada"), origem));

    QStringList saida;
    bool dentroDaMeta = true;
    std::vector<Rodada> rodadas;
    for (const QString& s : a.value(QStringLiteral("estacoes")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int n = s.toInt();
        // Entries that are empty, zero or not numbers are skipped.
        if (n <= 0) continue;
        dizer(QStringLiteral("Rodada de %1 estações por %2 s...").arg(n).arg(m.duracao));
        rodadas.push_back(m.rodar(n));
        const Rodada& r = rodadas.back();
        dizer(QStringLiteral("  %1 operações; CPU do servidor %2%; %3 mortes de estação%4")
                  .arg(r.operacoes.size())
                  .arg(br(r.cpuServidor))
                  .arg(r.mortes)
                  .arg(r.quedaDoServidor ? QStringLiteral("; servidor reiniciado") : QString()));
        // At most 20 errors per round are printed.
        for (const QString& e : r.erros.mid(0, 20)) dizer(QStringLiteral("  ") + e);
        if (!a.isSet(QStringLiteral("so-invariantes"))) {
            const QStringList l = linhasDaRodada(r, escala, &dentroDaMeta);
            for (const QString& x : l) std::printf("%s\n", qPrintable(x));
            std::fflush(stdout);
            saida << l;
        }
    }

    // After the run: every committed write is there, no refused one is, and the invariants.
    if (!reconectarMotorista()) return dizer(QStringLiteral("O motorista não reconectou.")), 2;
    // Rows per FICHA. Only presence is used below.
    QHash<QString, int> gravadas;
    {
        const sql::Linhas l = sql::linhas(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT FICHA, COUNT(*) AS N FROM CARGA_FICHAS GROUP BY FICHA"));
        for (int i = 0; i < l.quantidade(); ++i)
            gravadas.insert(l.valor(i, QStringLiteral("FICHA")).toString(), l.valor(i, QStringLiteral("N")).toInt());
    }
    int perdidas = 0, fantasmas = 0, interrompidasGravadas = 0, interrompidasAusentes = 0, escritas = 0;
    QHash<int, qint64> entradas;
    QStringList exemplos;
    for (const Rodada& r : rodadas)
        for (const Operacao& o : r.operacoes) {
            // Reads and operations without a key are not writes and are not checked against the
            // table.
            if (o.ficha == QLatin1String("-") || o.ficha.isEmpty()) continue;
            ++escritas;
            const bool la = gravadas.contains(o.ficha);
            // Interrupted means no answer came, or the answer itself said it was cut off.
            const bool interrompida = !o.respondida || o.desfecho.startsWith(QLatin1String("interrompida"));
            if (interrompida) {
                (la ? interrompidasGravadas : interrompidasAusentes)++;
                // A workstation that reported its own cut must have read the same as we do.
                if (o.respondida && la != (o.desfecho == QLatin1String("interrompida-gravada"))) {
                    ++fantasmas;
                    exemplos << QStringLiteral("%1 (%2) dita %3").arg(o.ficha, o.tipo, o.desfecho);
                }
            } else if (o.desfecho == QLatin1String("ok") && !la) {
                ++perdidas;
                exemplos << QStringLiteral("%1 (%2) gravada e ausente").arg(o.ficha, o.tipo);
            } else if (o.desfecho != QLatin1String("ok") && la) {
                ++fantasmas;
                exemplos << QStringLiteral("%1 (%2) %3 e presente").arg(o.ficha, o.tipo, o.desfecho);
            }
            // Stock entries leave no record of their own, so only those whose FICHA made it into
            // the table count. extra is read as "produto:quantidade,...", e.g. "7:1500,9:250" adds
            // 1500 to product 7 and 250 to product 9.
            if (la && o.tipo == QLatin1String("entrada_estoque"))
                for (const QString& pq : o.extra.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    entradas[pq.section(QLatin1Char(':'), 0, 0).toInt()] += pq.section(QLatin1Char(':'), 1, 1).toLongLong();
        }
    // Must come before verificarInvariantes, which compares each product's stock with these
    // entries.
    carga::declararEntradas(*retrato, entradas);

    QList<carga::LinhaInvariante> invariantes;
    try {
        invariantes = carga::verificarInvariantes(TformBanco::CONEXAO_BANCO, *retrato);
    } catch (const std::exception& e) {
        // If the check throws, the run still reports: a single failing line carries the error
        // text, since valida starts out false.
        carga::LinhaInvariante l;
        l.nome = QStringLiteral("as invariantes foram verificadas");
        l.detalhe = QString::fromUtf8(e.what());
        invariantes.append(l);
    }
    carga::LinhaInvariante fichas;
    // An extra line beside the invariants, built from the FICHA comparison above. Its detail lists
    // at most five examples.
    fichas.nome = QStringLiteral("Toda escrita dada como gravada está no banco, e nenhuma recusada ou falha está");
    fichas.valida = perdidas == 0 && fantasmas == 0;
    fichas.detalhe = QStringLiteral("%1 escritas; %2 interrompidas gravadas, %3 interrompidas ausentes; %4 perdidas, %5 indevidas%6")
                         .arg(escritas)
                         .arg(interrompidasGravadas)
                         .arg(interrompidasAusentes)
                         .arg(perdidas)
                         .arg(fantasmas)
                         .arg(exemplos.isEmpty() ? QString() : QStringLiteral(": ") + exemplos.mid(0, 5).join(QStringLiteral("; ")));
    invariantes.append(fichas);
    bool todas = true;
    saida << QString() << QStringLiteral("Invariantes (%1):").arg(escala);
    for (const carga::LinhaInvariante& l : invariantes) {
        // The exit code depends only on these lines, including the FICHA line.
        todas = todas && l.valida;
        const QString t = QStringLiteral("INVARIANTE %1 %2%3")
                              .arg(l.valida ? QStringLiteral("ok    ") : QStringLiteral("FALHOU"), l.nome,
                                   l.detalhe.isEmpty() ? QString() : QStringLiteral(" — ") + l.detalhe);
        std::printf("%s\n", qPrintable(t));
        saida << QStringLiteral("- ") + t;
    }
    std::fflush(stdout);
    if (a.isSet(QStringLiteral("saida"))) {
        QFile f(a.value(QStringLiteral("saida")));
        // Appends, so several runs can collect in one Markdown file.
        if (f.open(QIODevice::Append | QIODevice::Text)) f.write((saida.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    for (const auto& c : caixas.boxes.shown) dizer(QStringLiteral("caixa de mensagem: ") + c.text);
    // Frees the program's database form before the server stops.
    delete formBanco;
    formBanco = nullptr;
    // The database copy is only taken after the server has stopped.
    m.servidor->parar();
    if (a.isSet(QStringLiteral("guardar-banco"))) {
        const QString pasta = a.value(QStringLiteral("guardar-banco"));
        QDir().mkpath(pasta);
        const QString guardado = QDir(pasta).filePath(QStringLiteral("SALAO_DADOS.FDB"));
        // The old copy is removed first, because QFile::copy does not overwrite an existing file.
        QFile::remove(guardado);
        if (!QFile::copy(destino, guardado)) dizer(QStringLiteral("O banco não foi guardado em ") + pasta);
    }
    // The embedded engine is shut down last, after the server has stopped and any copy is done.
    plataforma::shutdownFirebirdEngine();
    return todas ? 0 : 1;
}

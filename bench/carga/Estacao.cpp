// One simulated workstation of the busy Saturday: a process of its own that connects as the
// program does, then draws operations from the mix and runs each through the subsystems'
// own functions (those the windows call), until its end time. Every write commits a mark of
// its own (CARGA_FICHAS) in the same transaction as its work. It reports on its standard
// output, one line per event, flushed at once (a kill loses nothing already said):
//   I <tab> mark <tab> kind <tab> extra      a write starts (extra: stock entered, p:q,...)
//   R <tab> mark <tab> kind <tab> outcome <tab> ms <tab> conflicts <tab> ms in statements
//   E <tab> text                             a failure's message
// Outcomes: ok, recusada (the operation refused, a rule of the program), falha, and, for a
// write cut by a lost connection, interrompida-gravada or interrompida-ausente, told by its
// mark after reconnecting through the program's own path; never run again.

#include "Estacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QRegularExpression>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <functional>

#include "Agenda.h"
#include "Atendimentos.h"
#include "ConexaoPerdida.h"
#include "ConfigLocal.h"
#include "ConfigPesquisa.h"
#include "PesquisaNomes.h"
#include "Consultas.h"
#include "DbError.h"
#include "DescricaoContas.h"
#include "DiaDaEquipe.h"
#include "Engine.h"
#include "Estoque.h"
#include "Estorno.h"
#include "FiltroCaixa.h"
#include "FiltroReceber.h"
#include "GradeJanelada.h"
#include "IniFile.h"
#include "LivroCaixa.h"
#include "Medidas.h"
#include "MessageBoxes.h"
#include "PagamentoFuncionarios.h"
#include "Plataforma.h"
#include "Receber.h"
#include "Transaction.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"

namespace carga {

// The names are the kinds that fazer() branches on, and each one listed has a branch there. The
// weights add up to 642, so agenda_do_dia holds 200 of 642 (about 31%) and pagar_funcionario holds
// 2. A drawn "visita" is reported as several operations (atendimento_abrir, atendimento_servico,
// …, finalizar), not under its own name.
std::vector<Peso> misturaDoSabado() {
    // A Saturday of a 10-professional salon: about ninety visits, sixty bookings taken at the
    // desk or on the phone, a few receipts and payments, and the receptionist's look-ups in
    // between. The weights are the day's counts.
    return {
        {QStringLiteral("agendar"), 60},
        {QStringLiteral("visita"), 90},  // open, services, products, payments, finalize
        {QStringLiteral("estornar"), 2},
        {QStringLiteral("receber_parcela"), 15},
        {QStringLiteral("receber_cliente"), 5},
        {QStringLiteral("pagar_conta"), 5},
        {QStringLiteral("lancamento_manual"), 10},
        {QStringLiteral("entrada_estoque"), 3},
        {QStringLiteral("pagar_funcionario"), 2},
        {QStringLiteral("pesquisa_nome"), 150},
        {QStringLiteral("pesquisa_cpf"), 30},
        {QStringLiteral("agenda_do_dia"), 200},
        {QStringLiteral("caixa_ultima_pagina"), 50},
        {QStringLiteral("receber_do_dia"), 20},
    };
}

namespace {

using plataforma::DbError;
using plataforma::Recusa;

// The connection name that every measured call and every mark uses. Only the stock entry's scratch
// list works on TformBanco::CONEXAO_TEMP, and the commit hook in instalarFichas ignores that
// connection.
const QString& BANCO() { return TformBanco::CONEXAO_BANCO; }

// The mark the next commit writes (empty: none) and how many commits wrote it.
QString g_ficha;
// The kind written to the mark's TIPO column. It is set by medir together with g_ficha.
QString g_tipo;
// Set once by instalarFichas and written as ESTACAO in every mark.
int g_estacao = 0;
// medir resets this for each operation, and the commit hook increments it. An operation that
// commits twice therefore writes SEQ 1 and SEQ 2 under the same FICHA.
int g_seq = 0;
// The statement time of the current operation. The sql observer adds to it, medir zeroes it, and
// it becomes the last field of the R line.
double g_msComandos = 0;

// One event per call, UTF-8 with a trailing newline, flushed at once. Whatever reads the pipe sees
// each line whole even if this process is killed right after.
void linha(const QString& texto) {
    const QByteArray b = (texto + QLatin1Char('\n')).toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fflush(stdout);
}

// Tabs and line breaks in a message would split the tab-separated, one-line-per-event format, so
// each becomes a space.
QString semQuebras(QString s) {
    s.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s;
}

// documento holds CLI_DOC_FIN. The CPF search keeps only its digits.
struct Cliente {
    int codigo = 0;
    QString nome, documento;
};
// Shared by services (price from SER_PRECO) and products (retail price PRO_P_VAREJO), both read in
// cents.
struct Item {
    int codigo = 0;
    QString nome;
    Dinheiro preco;
};

// A booking a visit can confirm. codigo becomes the header's horario, and cliente is 0 when the
// agenda block has no client.
struct Agendado {
    int codigo = 0, profissional = 0, cliente = 0;
};

// Holds the options, the seeded mix and two kinds of lists. Some are read once by
// carregarEscolhas. Others grow during the round (bookings, finalized visits, today's receivables)
// and feed later operations.
class Estacao {
public:
    // Each station and each restart gets its own sequence from the run's seed. For example,
    // semente 1, estacao 2 and reinicio 0 give 7919 + 209458 + 0 = 217377.
    Estacao(const OpcoesEstacao& o)
        : m_o(o),
          m_mistura(misturaDoSabado(), o.semente * 7919u + quint64(o.estacao) * 104729u + quint64(o.reinicio)) {}

    // Returns 2 when it never connects and 0 when the end time comes. Any DbError that is not a
    // lost connection propagates. The order is: connect, read the lists, warm up, wait for the
    // common start, then draw and run operations.
    int rodar() {
        if (!conectar()) return 2;
        // The server may go while the lists are read: reconnect and read them again.
        for (int tentativa = 0;; ++tentativa) {
            try {
                carregarEscolhas();
                break;
            } catch (const DbError& e) {
                // Tries 0 through 20 make 21 reads at most; after that, the error goes up.
                // carregarEscolhas clears its lists first, so a retry never appends to a half-read
                // set.
                if (tentativa >= 20 || !conexaoPerdida(e)) throw;
                reconectar();
            }
        }
        aquecer();
        // Sleeps in steps of at most 50 ms so every station leaves close to comecoMs. When that
        // moment has already passed, it does not sleep at all.
        for (qint64 falta; (falta = m_o.comecoMs - QDateTime::currentMSecsSinceEpoch()) > 0;)
            QThread::msleep(quint64(std::min<qint64>(falta, 50)));
        // The end time is checked only before a draw, so an operation already started runs to its
        // end even past ateMs.
        while (QDateTime::currentMSecsSinceEpoch() < m_o.ateMs) {
            const QString tipo = m_mistura.sortear();
            try {
                fazer(tipo);
            } catch (const DbError& e) {
                // A read between the measured operations (what a visit has left to pay, the
                // scratch list of a stock entry) met the lost connection: reconnect and go on.
                if (!conexaoPerdida(e)) throw;
                reconectar();
            }
            // The think time between two actions: exponential around the chosen mean.
            const double u = 1.0 - m_mistura.gerador().generateDouble();
            const qint64 pausa = qint64(-std::log(u) * double(m_o.pausaMs));
            const qint64 resta = m_o.ateMs - QDateTime::currentMSecsSinceEpoch();
            // The pause is cut to the time left, and the round ends as soon as none is left.
            if (resta <= 0) break;
            QThread::msleep(quint64(std::min<qint64>(pausa, resta)));
        }
        return 0;
    }

private:
    // Each station and restart gets its own folder (estacao 3, reinicio 1 gives "estacao-3-1"
    // under trabalho). There are up to 60 attempts 500 ms apart, about 30 s in all. On success,
    // employee 1 becomes the logged-in one, which matches logado().
    bool conectar() {
        prepararPastaDoPrograma(
            QDir(m_o.trabalho).filePath(QStringLiteral("estacao-%1-%2").arg(m_o.estacao).arg(m_o.reinicio)), m_o.alvo);
        for (int tentativa = 0; tentativa < 60; ++tentativa) {
            if (conectarBanco() == ResultadoConexao::Conectado) {
                globais().funcionarioCodigo = 1;
                globais().funcionarioNome = QStringLiteral("FUNCIONARIO PADRAO");
                return true;
            }
            // The form left by a failed attempt is deleted, and the pointer nulled, before the
            // next try.
            delete formBanco;
            formBanco = nullptr;
            QThread::msleep(500);  // the server restarting
        }
        linha(QStringLiteral("E\tnão conectou ao servidor"));
        return false;
    }

    // What the operations pick from: read once, as the lists of the windows would offer them.
    void carregarEscolhas() {
        // Cleared first, so a re-read after a lost connection replaces the lists instead of adding
        // duplicates.
        m_profissionais.clear();
        m_clientes.clear();
        m_servicos.clear();
        m_produtos.clear();
        m_custos.clear();
        m_receber.clear();
        m_devedores.clear();
        m_pagar.clear();
        // Inactive professionals and code 1 are left out. If none remain, code 1 is used alone, so
        // umDe(m_profissionais) is never null afterwards.
        for (const agenda::Profissional& p : agenda::profissionaisDaAgenda(BANCO()))
            if (p.ativo && p.codigo != 1) m_profissionais.push_back(p.codigo);
        if (m_profissionais.empty()) m_profissionais.push_back(1);
        if (m_profissionais.size() > 10) m_profissionais.resize(10);  // the salon's ten
        m_funcionarios = financas::funcionariosPorNome(BANCO());
        // The 400 clients are read from a random starting code below max − 400. For example, with
        // a maximum of 5000, k falls below 4600. An empty table yields 0, which makes the bound 1
        // and k 0.
        const int maior = sql::valor(BANCO(), QStringLiteral("SELECT MAX(CLI_CODIGO) FROM CLIENTES")).toInt();
        const sql::Linhas cli = sql::linhas(
            BANCO(),
            QStringLiteral("SELECT FIRST 400 CLI_CODIGO, CLI_NOME, CLI_DOC_FIN FROM CLIENTES "
                           "WHERE CLI_CODIGO >= :k ORDER BY CLI_CODIGO"),
            {{QStringLiteral("k"), int(m_mistura.gerador().bounded(qMax(1, maior - 400)))}});
        for (int i = 0; i < cli.quantidade(); ++i)
            m_clientes.push_back({cli.valor(i, QStringLiteral("CLI_CODIGO")).toInt(),
                                  cli.valor(i, QStringLiteral("CLI_NOME")).toString(),
                                  cli.valor(i, QStringLiteral("CLI_DOC_FIN")).toString()});
        // Only services with a positive price, at most 200.
        const sql::Linhas ser = sql::linhas(
            BANCO(), QStringLiteral("SELECT FIRST 200 SER_CODIGO, SER_NOME, SER_PRECO FROM SERVICOS WHERE SER_PRECO > 0"));
        for (int i = 0; i < ser.quantidade(); ++i)
            m_servicos.push_back({ser.valor(i, QStringLiteral("SER_CODIGO")).toInt(),
                                  ser.valor(i, QStringLiteral("SER_NOME")).toString(),
                                  Dinheiro::deCentavos(ser.centavos(i, QStringLiteral("SER_PRECO")))});
        const sql::Linhas pro = sql::linhas(
            BANCO(), QStringLiteral("SELECT FIRST 200 PRO_CODIGO, PRO_NOME, PRO_P_VAREJO, PRO_P_COMPRA FROM PRODUTOS "
                                    "WHERE PRO_CON_ESTOQUE = 1 AND PRO_P_VAREJO > 0"));
        // Costs are pushed in the same order as the products, so m_custos[k] is the cost of
        // m_produtos[k]. The stock entry depends on this pairing.
        for (int i = 0; i < pro.quantidade(); ++i) {
            m_produtos.push_back({pro.valor(i, QStringLiteral("PRO_CODIGO")).toInt(),
                                  pro.valor(i, QStringLiteral("PRO_NOME")).toString(),
                                  Dinheiro::deCentavos(pro.centavos(i, QStringLiteral("PRO_P_VAREJO")))});
            m_custos.push_back(Dinheiro::deCentavos(pro.centavos(i, QStringLiteral("PRO_P_COMPRA"))));
        }
        // The window of unpaid receivables starts below half the highest code. A client with
        // several open accounts appears once per account in m_devedores, so that client is drawn
        // more often.
        const int maiorRec = sql::valor(BANCO(), QStringLiteral("SELECT MAX(REC_CODIGO) FROM RECEBER")).toInt();
        const sql::Linhas rec = sql::linhas(
            BANCO(),
            QStringLiteral("SELECT FIRST 300 REC_CODIGO, REC_CLIENTE FROM RECEBER "
                           "WHERE REC_CODIGO >= :k AND REC_VR_RECEBIDO < REC_VR_TOTAL ORDER BY REC_CODIGO"),
            {{QStringLiteral("k"), int(m_mistura.gerador().bounded(qMax(1, maiorRec / 2)))}});
        for (int i = 0; i < rec.quantidade(); ++i) {
            m_receber.push_back(rec.valor(i, QStringLiteral("REC_CODIGO")).toInt());
            const int c = rec.valor(i, QStringLiteral("REC_CLIENTE")).toInt();
            if (c > 0) m_devedores.push_back(c);
        }
        // The newest 200 unpaid payables, with no random offset.
        const sql::Linhas pag = sql::linhas(
            BANCO(), QStringLiteral("SELECT FIRST 200 PAG_CODIGO FROM PAGAR WHERE PAG_VR_PAGO < PAG_VR_TOTAL "
                                    "ORDER BY PAG_CODIGO DESC"));
        for (int i = 0; i < pag.quantidade(); ++i) m_pagar.push_back(pag.valor(i, QStringLiteral("PAG_CODIGO")).toInt());
    }

    // Returns a pointer into the vector, or null when it is empty. The pointer is only good while
    // the vector is not changed. Callers that dereference it directly either check for emptiness
    // first or use m_profissionais, which is never empty.
    template <typename T>
    const T* umDe(const std::vector<T>& v) {
        if (v.empty()) return nullptr;
        return &v[m_mistura.gerador().bounded(quint32(v.size()))];
    }
    // Both ends are included: entre(2, 4) gives 2, 3 or 4.
    int entre(int a, int b) { return a + int(m_mistura.gerador().bounded(quint32(b - a + 1))); }
    // chance(30) is true for the draws 0–29 out of 100.
    bool chance(int porCento) { return int(m_mistura.gerador().bounded(100u)) < porCento; }
    int logado() const { return 1; }

    // On a Saturday the desk has had the program open since the morning: each list the
    // receptionist reads has been opened once (the grids' attachments made, their statements
    // and the tables' metadata ready on the server). Done before the round, not measured: the
    // figures are of the busy hours, not of eight programs starting at the same instant.
    void aquecer() {
        // Only the five read kinds run here. m_aquecendo makes medir run them without marks,
        // timing or output. agenda_do_dia also fills m_doDia before the round begins.
        m_aquecendo = true;
        for (const char* tipo : {"pesquisa_nome", "pesquisa_cpf", "agenda_do_dia", "caixa_ultima_pagina",
                                 "receber_do_dia"}) {
            try {
                fazer(QLatin1String(tipo));
            } catch (const DbError& e) {
                if (!conexaoPerdida(e)) throw;
                reconectar();
            }
        }
        m_aquecendo = false;
    }

    // Runs one operation and reports it; true when it did what it meant (ok).
    bool medir(const QString& tipo, bool escrita, const std::function<void()>& trabalho,
               const QString& extra = {}) {
        // A warm-up read that the program refuses is swallowed. A DbError still reaches aquecer,
        // which reconnects on a lost connection.
        if (m_aquecendo && !escrita) {
            try {
                trabalho();
            } catch (const Recusa&) {
            }
            return true;
        }
        QString ficha;
        if (escrita) {
            ficha = QStringLiteral("E%1R%2N%3").arg(m_o.estacao).arg(m_o.reinicio).arg(++m_numero);
            linha(QStringLiteral("I\t%1\t%2\t%3").arg(ficha, tipo, extra));
        }
        // Set before the work so the commit hook writes the mark. Reads leave it empty, so their
        // commits write nothing.
        g_ficha = ficha;
        g_tipo = tipo;
        g_seq = 0;
        g_msComandos = 0;
        // A snapshot of the conflict retries. The R line reports the difference, meaning the
        // retries this operation caused.
        const long long conflitos = plataforma::repeticoesPorConflito();
        QString desfecho = QStringLiteral("ok");
        QElapsedTimer t;
        t.start();
        double ms = 0;
        try {
            trabalho();
            ms = double(t.nsecsElapsed()) / 1e6;
        } catch (const Recusa&) {
            ms = double(t.nsecsElapsed()) / 1e6;
            desfecho = QStringLiteral("recusada");
        } catch (const DbError& e) {
            ms = double(t.nsecsElapsed()) / 1e6;
            // Cleared before reconnecting and looking up the mark, so nothing committed from here
            // on carries it.
            g_ficha.clear();
            if (conexaoPerdida(e)) {
                reconectar();
                // Reads cut by a lost connection are always reported as interrompida-ausente. For
                // writes, whether the mark is found after reconnecting tells whether the commit
                // landed. Either way the operation is not run again.
                desfecho = escrita ? (fichaGravada(ficha) ? QStringLiteral("interrompida-gravada")
                                                          : QStringLiteral("interrompida-ausente"))
                                   : QStringLiteral("interrompida-ausente");
            } else {
                desfecho = QStringLiteral("falha");
                linha(QStringLiteral("E\t%1: %2").arg(tipo, semQuebras(e.message())));
            }
        } catch (const std::exception& e) {
            // Recusa and DbError are caught above this, so they keep their own outcomes even if
            // they also derive from std::exception.
            ms = double(t.nsecsElapsed()) / 1e6;
            desfecho = QStringLiteral("falha");
            linha(QStringLiteral("E\t%1: %2").arg(tipo, semQuebras(QString::fromUtf8(e.what()))));
        }
        g_ficha.clear();
        // For example, "R\tE3R1N4\tagendar\tok\t12.345\t0\t8.120". Reads show "-" in place of a
        // mark.
        linha(QStringLiteral("R\t%1\t%2\t%3\t%4\t%5\t%6")
                  .arg(ficha.isEmpty() ? QStringLiteral("-") : ficha, tipo, desfecho)
                  .arg(ms, 0, 'f', 3)
                  .arg(plataforma::repeticoesPorConflito() - conflitos)
                  .arg(g_msComandos, 0, 'f', 3));
        // Callers keep results only on ok: the booking list, the finalized list, and whether a
        // visit goes on.
        return desfecho == QLatin1String("ok");
    }

    // A lost connection is either flagged by the error itself, or the named connection, looked up
    // without opening it, is closed or no longer Alive.
    bool conexaoPerdida(const DbError& e) {
        if (e.isConnectionLost()) return true;
        const QSqlDatabase db = QSqlDatabase::database(BANCO(), false);
        return !db.isOpen() || plataforma::connectionState(db) != plataforma::ConnectionState::Alive;
    }

    // The program's own reconnection, tried again while the server is still restarting.
    void reconectar() {
        // 240 tries 250 ms apart, about 60 s. After that the process ends with code 3, apart from
        // rodar's 2 and 0.
        for (int i = 0; i < 240; ++i) {
            QString erro;
            if (reconectarBanco(&erro)) return;
            QThread::msleep(250);
        }
        linha(QStringLiteral("E\tnão reconectou"));
        std::exit(3);
    }

    // One operation can commit several marks with the same FICHA, one per SEQ, so any count above
    // zero means it landed.
    static bool fichaGravada(const QString& ficha) {
        return sql::valor(BANCO(), QStringLiteral("SELECT COUNT(*) FROM CARGA_FICHAS WHERE FICHA = :f"),
                          {{QStringLiteral("f"), ficha}})
                   .toInt() > 0;
    }

    // A branch whose list is empty returns without a line, so nothing is reported for it. A kind
    // with no branch does nothing.
    void fazer(const QString& tipo) {
        const QDateTime agora = QDateTime::currentDateTime();
        const QDate hoje = agora.date();
        if (tipo == QLatin1String("agendar")) {
            const Cliente* c = umDe(m_clientes);
            if (!c) return;
            agenda::Agendamento a;
            a.profissional = *umDe(m_profissionais);
            // Dates run from today to six days ahead. Start times run from 8:00 to 17:15 (37 × 15
            // min), and lengths are 30, 45 or 60 minutes.
            a.data = hoje.addDays(entre(0, 6));
            a.inicio = QTime(8, 0).addSecs(60 * 15 * entre(0, 37));
            a.fim = a.inicio.addSecs(60 * 15 * entre(2, 4));
            a.cliente = c->codigo;
            a.descricao = c->nome.left(60);
            if (const Item* s = umDe(m_servicos)) a.servicos = std::vector<int>{s->codigo};
            int codigo = 0;
            // Only today's bookings are kept, since only they can become visits in this round.
            // codigo is whatever the lambda received from agendar.
            if (medir(tipo, true, [&] { codigo = agenda::agendar(BANCO(), a, true); }) && a.data == hoje)
                m_agendados.push_back({codigo, a.profissional, c->codigo});
        } else if (tipo == QLatin1String("visita")) {
            visita(agora);
        } else if (tipo == QLatin1String("estornar")) {
            // The latest finalized visit is removed only when its reversal is ok, so a refused one
            // is tried again on the same attendance next time.
            if (m_finalizados.empty()) return;
            const int at = m_finalizados.back();
            atendimento::PedidoDeEstorno p;
            p.atendimento = at;
            p.funcionarioLogado = logado();
            p.quando = agora;
            if (medir(tipo, true, [&] { atendimento::estornarAtendimento(BANCO(), p); })) m_finalizados.pop_back();
        } else if (tipo == QLatin1String("receber_parcela")) {
            if (m_receber.empty()) return;
            const int codigo = *umDe(m_receber);
            medir(tipo, true, [&] {
                const auto conta = financas::lerContaReceber(BANCO(), codigo);
                // The lookup sits inside the measured work, so an account that is gone or already
                // paid reports "recusada". The payment is the full open sum 70% of the time,
                // otherwise half with a 1-cent floor: 5001 cents open gives 2500.
                if (!conta || conta->aberto() <= Dinheiro{}) throw Recusa(QStringLiteral("conta quitada"));
                financas::Quitacao q;
                q.valor = chance(70) ? conta->aberto() : Dinheiro::deCentavos(qMax<qint64>(1, conta->aberto().centavos() / 2));
                q.forma = QStringLiteral("DINHEIRO");
                financas::receber(BANCO(), {codigo, conta->conta.total, conta->conta.recebido}, q, agora);
            });
        } else if (tipo == QLatin1String("receber_cliente")) {
            if (m_devedores.empty()) return;
            const int cliente = *umDe(m_devedores);
            medir(tipo, true, [&] {
                const financas::AbertasDoCliente a = financas::abertasDoCliente(BANCO(), cliente);
                if (a.quantidade == 0) throw Recusa(QStringLiteral("nada em aberto"));
                financas::QuitacaoDigitada d;
                d.conta = QStringLiteral("CARNÊ");
                d.documento = QStringLiteral("BALCAO");
                d.observacao = QStringLiteral("RECEBIMENTO NO BALCAO");
                // Pays 30–100% of what the client owes, at least 1 cent. For example, 10000 cents
                // open with a draw of 45 pays 4500.
                d.quitacao.valor = Dinheiro::deCentavos(qMax<qint64>(1, a.aberto.centavos() * entre(30, 100) / 100));
                d.quitacao.forma = QStringLiteral("DINHEIRO");
                financas::receberDoCliente(BANCO(), cliente, d, logado(), agora);
            });
        } else if (tipo == QLatin1String("pagar_conta")) {
            if (m_pagar.empty()) return;
            const int codigo = *umDe(m_pagar);
            // Taken outside the measured work, so only the lookup and the payment are timed.
            const auto& d = financas::contasAPagar();
            medir(tipo, true, [&] {
                const auto conta = financas::lerConta(d, BANCO(), codigo);
                if (!conta || conta->aberto() <= Dinheiro{}) throw Recusa(QStringLiteral("conta paga"));
                financas::Quitacao q;
                q.valor = conta->aberto();
                q.forma = QStringLiteral("DINHEIRO");
                financas::quitar(d, BANCO(), {codigo, conta->conta.total, conta->conta.recebido}, q, logado(), agora);
            });
        } else if (tipo == QLatin1String("lancamento_manual")) {
            financas::Lancamento l;
            // 40% are cash supplies and 60% withdrawals. The amount is 100 × 5..200 cents, that
            // is, 500 to 20000 cents.
            const bool entrada = chance(40);
            l.conta = entrada ? QStringLiteral("SUPRIMENTO DE CAIXA") : QStringLiteral("SANGRIA DE CAIXA");
            (entrada ? l.entrada : l.saida) = Dinheiro::deCentavos(100 * entre(5, 200));
            l.formaPagamento = QStringLiteral("DINHEIRO");
            l.funcionario = logado();
            l.observacao = QStringLiteral("MOVIMENTO DO DIA");
            const financas::LivroCaixa livro(BANCO());
            medir(tipo, true, [&] { livro.lancar(financas::lancamentoManual(l), agora); });
        } else if (tipo == QLatin1String("entrada_estoque")) {
            if (m_produtos.empty()) return;
            // The scratch list is emptied, filled and read before the measured call, so only the
            // confirmation is timed. A DbError while filling it goes to the handler in rodar or
            // aquecer.
            const atendimento::ListaEntrada lista(TformBanco::CONEXAO_TEMP);
            lista.esvaziar();
            QStringList extra;
            const int n = entre(1, 3);
            for (int i = 0; i < n; ++i) {
                const int k = int(m_mistura.gerador().bounded(quint32(m_produtos.size())));
                const qint64 qtd = 1000 * entre(1, 12);
                lista.adicionar(m_produtos[k].codigo, m_produtos[k].nome, qtd, m_custos[k]);
                extra << QStringLiteral("%1:%2").arg(m_produtos[k].codigo).arg(qtd);
            }
            const auto linhas = lista.linhas();
            medir(tipo, true, [&] { atendimento::confirmarEntradaEstoque(BANCO(), linhas); }, extra.join(QLatin1Char(',')));
        } else if (tipo == QLatin1String("pagar_funcionario")) {
            const auto* f = umDe(m_funcionarios);
            if (!f) return;
            financas::PagamentoFuncionario p;
            p.funcionario = f->first;
            p.nome = f->second;
            // Pays the seven days up to yesterday, with a salary of 100 × 100..600 cents. The
            // commission is computed inside the measured work. A non-empty refusal text from
            // recusaDoPagamento becomes a Recusa, reported as "recusada".
            p.final = hoje.addDays(-1);
            p.inicial = hoje.addDays(-7);
            p.salario = Dinheiro::deCentavos(100 * entre(100, 600));
            p.observacao = QStringLiteral("SEMANA");
            medir(tipo, true, [&] {
                p.comissao = financas::comissaoDoPeriodo(BANCO(), p.funcionario, p.inicial, p.final);
                if (const QString r = financas::recusaDoPagamento(p); !r.isEmpty()) throw Recusa(r);
                financas::pagarFuncionario(BANCO(), p, logado(), agora);
            });
        } else if (tipo == QLatin1String("pesquisa_nome") || tipo == QLatin1String("pesquisa_cpf")) {
            const Cliente* c = umDe(m_clientes);
            if (!c) return;
            const bool cpf = tipo == QLatin1String("pesquisa_cpf");
            // A name search uses only the client's first word, and a CPF search only the
            // document's digits. An empty text skips the operation unreported.
            QString texto = cpf ? c->documento : c->nome.section(QLatin1Char(' '), 0, 0);
            if (cpf) texto.remove(QRegularExpression(QStringLiteral("[^0-9]")));
            if (texto.isEmpty()) return;
            medir(tipo, false, [&] {
                // As the search window does: a name by the beginnings of its words, a CPF as
                // the register's own search.
                const cadastros::ConfigPesquisa& cfg = cadastros::configPesquisa(cadastros::Cadastro::Clientes);
                const QString ordenar = cfg.ordenarPadrao;
                const cadastros::ConsultaPesquisa q =
                    cpf ? cadastros::montarPesquisa(cfg, QStringLiteral("CPF/CNPJ"), texto, 0, ordenar,
                                                    QStringLiteral("ASC"))
                        : cadastros::pesquisarPorPalavras(cfg, texto, 0, ordenar, QStringLiteral("ASC"));
                // A search the configuration cannot build is reported as "recusada" rather than
                // run.
                if (!q.erro.isEmpty()) throw Recusa(q.erro);
                lerTela(m_gradePesquisa, cadastros::ordemDaPesquisa(cfg, q, ordenar, QStringLiteral("ASC")),
                        QStringLiteral("CLI_NOME"));
            });
        } else if (tipo == QLatin1String("agenda_do_dia")) {
            medir(tipo, false, [&] {
                // m_doDia is rebuilt on each read. It keeps awaited blocks with a non-zero status,
                // with 0 when a block has no client, and visits draw bookings from it.
                const auto blocos = agenda::diaDaEquipe(BANCO(), hoje, m_profissionais);
                m_doDia.clear();
                for (const auto& b : blocos)
                    if (b.aguardado() && b.status != 0) m_doDia.push_back({b.agendamento, b.profissional, b.cliente.value_or(0)});
            });
        } else if (tipo == QLatin1String("caixa_ultima_pagina")) {
            medir(tipo, false, [&] {
                lerTela(m_gradeCaixa, financas::gradeCaixa(financas::FiltroCaixa::todos()), QStringLiteral("CAIXA_VATUAL"));
            });
        } else if (tipo == QLatin1String("receber_do_dia")) {
            medir(tipo, false, [&] {
                financas::FiltroReceber f;
                f.tipo = financas::FiltroReceber::Tipo::Vencimento;
                f.inicio = f.fim = hoje;
                f.situacao = financas::Situacao::Abertas;
                lerTela(m_gradeReceber,
                        financas::gradeContas(financas::contasAReceber(), f, hoje, QStringLiteral("CLI_NOME"),
                                              QStringLiteral("Cliente")),
                        QStringLiteral("REC_CODIGO"));
                // Feeds up to 20 codes from today's open receivables back into m_receber, while
                // the list holds fewer than 600. Codes already there can be added again.
                for (int i = 0; i < qMin(20, m_gradeReceber->rowCount()); ++i) {
                    const int c = m_gradeReceber->valor(i, QStringLiteral("REC_CODIGO")).toInt();
                    if (c > 0 && m_receber.size() < 600) m_receber.push_back(c);
                }
            });
        }
    }

    // A grid opened on the order as its window opens it, and its first screenful read.
    void lerTela(std::unique_ptr<plataforma::GradeJanelada>& grade, const plataforma::OrdemGrade& o,
                 const QString& coluna) {
        // Each grid is created once, on the program connection's target, and reopened on later
        // reads. Up to 30 rows of one column are read, as a first screen would show them.
        if (!grade) grade = std::make_unique<plataforma::GradeJanelada>(formBanco->alvo());
        grade->abrir(o);
        for (int i = 0; i < qMin(30, grade->rowCount()); ++i) (void)grade->valor(i, coluna);
    }

    // A client's visit as the counter goes through it: the attendance confirmed (from a
    // booking of the day half of the time), its services and perhaps a product, the
    // payment (now, split, or part deferred in instalments) and the finalization.
    void visita(const QDateTime& agora) {
        atendimento::Cabecalho cab;
        const Cliente* c = umDe(m_clientes);
        if (!c) return;
        cab.cliente = c->codigo;
        cab.nome = c->nome;
        cab.profissional = *umDe(m_profissionais);
        if (chance(50)) {
            // Half the visits confirm a booking. Of those, 70% take one of this station's own
            // bookings when it has any, otherwise one from the day's agenda. The chosen booking is
            // erased so this station never confirms it twice.
            std::vector<Agendado>& fonte = !m_agendados.empty() && chance(70) ? m_agendados : m_doDia;
            if (!fonte.empty()) {
                const size_t i = m_mistura.gerador().bounded(quint32(fonte.size()));
                const Agendado a = fonte[i];
                fonte.erase(fonte.begin() + long(i));
                cab.horario = a.codigo;
                cab.profissional = a.profissional;
                if (a.cliente > 0) {
                    cab.cliente = a.cliente;
                    cab.nome.clear();
                    // The name comes from the loaded clients. When the client is not among them, a
                    // name like "CLIENTE 17" is used.
                    for (const Cliente& x : m_clientes)
                        if (x.codigo == a.cliente) cab.nome = x.nome;
                    if (cab.nome.isEmpty()) cab.nome = QStringLiteral("CLIENTE %1").arg(a.cliente);
                }
            }
        }
        int at = 0;
        // Each step is measured on its own with its own mark. The visit stops at the first step
        // that is not ok, leaving the attendance where it stopped.
        if (!medir(QStringLiteral("atendimento_abrir"), true,
                   [&] { at = atendimento::confirmarAtendimento(BANCO(), cab, agora); }))
            return;
        const int servicos = entre(1, 2);
        for (int i = 0; i < servicos; ++i) {
            const Item* s = umDe(m_servicos);
            if (!s) break;
            atendimento::NovoServico n{s->codigo, s->nome, 1000, s->preco};
            if (!medir(QStringLiteral("atendimento_servico"), true,
                       [&] { atendimento::adicionarServico(BANCO(), at, n); }))
                return;
        }
        if (chance(30) && !m_produtos.empty()) {
            const Item* p = umDe(m_produtos);
            atendimento::NovoProduto n{p->codigo, p->nome, 1000 * entre(1, 2), p->preco};
            if (!medir(QStringLiteral("atendimento_produto"), true,
                       [&] { atendimento::adicionarProduto(BANCO(), at, n); }))
                return;
        }
        // What is left to pay, as the window shows it before the payment is typed.
        Dinheiro total;
        try {
            // Not measured. Any DbError ends the visit here, after a reconnection when the
            // connection was lost.
            total = atendimento::totaisDoBanco(BANCO(), at, {}, {}).restante;
        } catch (const DbError& e) {
            if (conexaoPerdida(e)) reconectar();
            return;
        }
        // Nothing left to pay: the visit ends without payment or finalization.
        if (total <= Dinheiro{}) return;
        std::vector<atendimento::NovoPagamento> pagamentos;
        auto pagamento = [&](Dinheiro v, const QString& forma, bool receber) {
            atendimento::NovoPagamento p;
            p.valor = v;
            p.forma = forma;
            p.cliente = cab.cliente;
            p.nome = cab.nome;
            p.receber = receber;
            if (receber) p.crediario.parcelas = entre(2, 3);
            pagamentos.push_back(p);
        };
        const int r = entre(1, 100);
        // For draws 1–15 with at least 3000 cents due, a third is paid now: 10000 gives 3333 in
        // cash and 6667 on credit in 2 or 3 instalments. A draw of 15 or less on a smaller total
        // falls to the two-form split below.
        if (r <= 15 && total.centavos() >= 3000) {  // part now, the rest in instalments
            const Dinheiro agoraV = Dinheiro::deCentavos(total.centavos() / 3);
            pagamento(agoraV, QStringLiteral("DINHEIRO"), false);
            pagamento(total - agoraV, QStringLiteral("CREDIÁRIO"), true);
        } else if (r <= 35) {  // two forms of payment
            // Subtracting gives the odd cent to the second form: 10001 cents splits into 5000 PIX
            // and 5001 debit.
            const Dinheiro metade = Dinheiro::deCentavos(total.centavos() / 2);
            pagamento(metade, QStringLiteral("PIX"), false);
            pagamento(total - metade, QStringLiteral("CARTÃO DE DÉBITO"), false);
        } else {
            pagamento(total, chance(50) ? QStringLiteral("CARTÃO DE CRÉDITO") : QStringLiteral("DINHEIRO"), false);
        }
        for (const auto& p : pagamentos)
            if (!medir(p.receber ? QStringLiteral("atendimento_crediario") : QStringLiteral("atendimento_pagamento"),
                       true, [&] { atendimento::adicionarPagamento(BANCO(), at, p, {}, {}); }))
                return;
        atendimento::Finalizacao f;
        f.atendimento = at;
        f.funcionarioLogado = logado();
        // The time is read again, since the visit's steps took time after agora was taken.
        f.quando = QDateTime::currentDateTime();
        // Only visits finalized with ok are offered to "estornar" later.
        if (medir(QStringLiteral("finalizar"), true, [&] { atendimento::finalizarAtendimento(BANCO(), f); }))
            m_finalizados.push_back(at);
    }

    OpcoesEstacao m_o;
    Mistura m_mistura;
    // Counts this process's writes. It only grows, and the restart number in the mark keeps counts
    // from different processes of the same station apart.
    int m_numero = 0;
    bool m_aquecendo = false;  // reads done before the round, not reported
    std::vector<int> m_profissionais;
    std::vector<std::pair<int, QString>> m_funcionarios;
    std::vector<Cliente> m_clientes;
    std::vector<Item> m_servicos, m_produtos;
    std::vector<Dinheiro> m_custos;
    std::vector<int> m_receber, m_devedores, m_pagar, m_finalizados;
    // Visit sources: bookings this station made for today, and the day's awaited blocks read by
    // agenda_do_dia.
    std::vector<Agendado> m_agendados, m_doDia;
    // Kept between reads so each grid kind is created once and reopened afterwards.
    std::unique_ptr<plataforma::GradeJanelada> m_gradePesquisa, m_gradeCaixa, m_gradeReceber;
};

}  // namespace

// Creates the folder and makes it both the program folder and the current directory. Only then
// does it write the target's host, port, password and database into the local configuration's
// Banco_Dados section and set the program's texts.
void prepararPastaDoPrograma(const QString& pasta, const plataforma::FirebirdTarget& alvo) {
    QDir().mkpath(pasta);
    plataforma::setProgramFolder(pasta);
    QDir::setCurrent(pasta);
    const QString s = QStringLiteral("Banco_Dados");
    plataforma::IniFile ini = configLocal();
    ini.writeString(s, QStringLiteral("HostName"), alvo.host);
    ini.writeString(s, QStringLiteral("Port"), QString::number(alvo.port));
    ini.writeString(s, QStringLiteral("Password"), alvo.password);
    ini.writeString(s, QStringLiteral("Database"), alvo.database);
    definirTextosDoPrograma();
}

// Must run before any write so that every commit made while a mark is set also inserts it. Both
// hooks are process-wide and read the globals medir sets.
void instalarFichas(int estacao) {
    g_estacao = estacao;
    // The mark commits with the operation's work, or not at all.
    plataforma::Transaction::definirAntesDoCommit([](const QString& conexao) {
        // Only commits on the program connection and during a measured write carry a mark. The
        // scratch connection and reads write none.
        if (g_ficha.isEmpty() || conexao != BANCO()) return;
        sql::executar(conexao,
                      QStringLiteral("INSERT INTO CARGA_FICHAS (FICHA, SEQ, ESTACAO, TIPO) VALUES (:f, :s, :e, :t)"),
                      {{QStringLiteral("f"), g_ficha},
                       {QStringLiteral("s"), ++g_seq},
                       {QStringLiteral("e"), g_estacao},
                       {QStringLiteral("t"), g_tipo}});
    });
    // Adds each statement's milliseconds to the current operation's total, whatever connection ran
    // it.
    sql::definirObservador([](const sql::Execucao& e) { g_msComandos += e.ms; });
}

int rodarEstacao(const OpcoesEstacao& o) {
    plataforma::ScopedMessageBoxes caixas;  // a box would wait for a click nobody gives
    // Hooks go in before the station exists, so the marks and timings cover its first write.
    instalarFichas(o.estacao);
    Estacao e(o);
    const int rc = e.rodar();
    // Message boxes shown during the run are reported after it ends, one E line each, with line
    // breaks and tabs flattened.
    for (const auto& c : caixas.boxes.shown) linha(QStringLiteral("E\tcaixa de mensagem: ") + semQuebras(c.text));
    return rc;
}

}  // namespace carga

// The client's card: its reads over a small salon (the twelve months' figures with reversed
// and open visits left out, the period's edges, open and overdue receivables, no-shows and
// cancellations, the pages of visits continuing exactly after each other), and the window as
// a user reaches it (the client search's menu by keyboard, the attendance window's button),
// its money section hidden without the receivables permission, "Mostrar mais" and the print.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <set>

#include "Atendimentos.h"
#include "Consultas.h"
#include "FichaDoCliente.h"
#include "Impressos.h"
#include "Permissoes.h"
#include "Programa.h"
#include "TestePrograma.h"
#include "Visualizador.h"
#include "uAtendimentoSalaoNovo.h"
#include "uBanco.h"
#include "uFichaCliente.h"
#include "uModuloClientesPesquisa.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uPesquisaCadastro.h"

using plataforma::ScopedMessageBoxes;
using namespace atendimento;
using atendimento_janelas::TformFichaCliente;

namespace {

// Every helper below reads and writes through the connection that `pasta.conectar()` opens.
QString con() { return TformBanco::CONEXAO_BANCO; }
// Most reads are given this fixed day. The tests that open windows the way a user does build their
// data around the clock's real today instead.
const QDate HOJE(2026, 12, 14);

// The statement must end with RETURNING of a single integer key.
int inserir(const QString& sql) { return sql::inserirRetornando(con(), sql).toInt(); }

int cliente(const QString& nome) {
    return inserir(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('%1') RETURNING CLI_CODIGO").arg(nome));
}

// A visit of the client as stored (status null: never confirmed).
int visita(int cli, const QDateTime& inicio, std::optional<int> status, qint64 centavos, int profissional = 1) {
    // The amount goes in as a decimal with two places, so 15000 is written as 150.00 to both
    // ATE_SUBTOTAL and ATE_TOTAL. A missing status is written as NULL.
    return inserir(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_CLIENTE, ATE_NOME, ATE_PROFISSIONAL, ATE_INICIO, ATE_STATUS, "
                                  "ATE_SUBTOTAL, ATE_TOTAL) VALUES (%1, 'X', %2, '%3', %4, %5, %5) RETURNING ATE_CODIGO")
                       .arg(cli)
                       .arg(profissional)
                       .arg(inicio.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                       .arg(status ? QString::number(*status) : QStringLiteral("NULL"))
                       .arg(QString::number(double(centavos) / 100.0, 'f', 2)));
}

void linha(int atendimento, const QString& nome, bool produto = false) {
    // Each line is quantity 1 at 1 per unit. Only the name given matters to the card's lists.
    teste::executar(produto ? QStringLiteral("INSERT INTO ATENDIMENTOS_PRODUTOS (APROD_ATENDIMENTO, APROD_PRODUTO, APROD_NOME, "
                                             "APROD_QUANTIDADE, APROD_VR_UNITARIO, APROD_VR_TOTAL) VALUES (%1, 1, '%2', 1, 1, 1)")
                                  .arg(atendimento)
                                  .arg(nome)
                            : QStringLiteral("INSERT INTO ATENDIMENTOS_SERVICOS (ASER_ATENDIMENTO, ASER_SERVICO, ASER_NOME, "
                                             "ASER_QUANTIDADE, ASER_VR_UNITARIO, ASER_VR_TOTAL) VALUES (%1, 1, '%2', 1, 1, 1)")
                                  .arg(atendimento)
                                  .arg(nome));
}

void receber(int cli, const QDate& vencimento, const QString& total, const QString& recebido) {
    // `recebido` goes into the SQL as written, so passing "NULL" stores no received amount.
    teste::executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                                   "REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('ATENDIMENTO', '1/1', %1, "
                                   "'2026-01-01', '10:00:00', '%2', %3, %4)")
                        .arg(cli)
                        .arg(vencimento.toString(Qt::ISODate), total, recebido));
}

void agendamento(int cli, const QDate& dia, int status, int hora) {
    // The hour is padded to two digits, so 9 gives a booking from 09:00:00 to 09:30:00.
    teste::executar(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                                   "HAGE_CLIENTE, HAGE_DESCRICAO, HAGE_STATUS) VALUES (1, '%1', '%2:00:00', '%2:30:00', %3, "
                                   "'AGENDADO', %4)")
                        .arg(dia.toString(Qt::ISODate))
                        .arg(hora, 2, 10, QLatin1Char('0'))
                        .arg(cli)
                        .arg(status));
}

QDateTime em(int dias, const QTime& hora = QTime(10, 0), const QDate& hoje = HOJE) {
    // `dias` counts from `hoje`, with negative values in the past. For example, em(-3) is 11
    // December 2026 at 10:00.
    return QDateTime(hoje.addDays(dias), hora);
}

// A client with a visit of every kind, receivables, bookings and notes, around `hoje` (the
// windows opened as a user opens them count from the clock's today).
int clienteCompleto(const QDate& hoje) {
    const int c = cliente(QStringLiteral("JOSEFA LIMA"));
    teste::executar(QStringLiteral("UPDATE CLIENTES SET CLI_CELULAR = '11987654321', CLI_EMAIL = 'josefa@exemplo.com.br', CLI_NASCIMENTO = '1985-03-14', "
                                   "CLI_OBS = 'Alérgica a amônia.' WHERE CLI_CODIGO = %1").arg(c));
    // This is the only finalized visit, so the card's spend is 150,00 from one attendance.
    const int a = visita(c, em(-3, QTime(10, 0), hoje), kFinalizado, 15000);
    linha(a, QStringLiteral("CORTE FEMININO"));
    linha(a, QStringLiteral("ESCOVA"));
    linha(a, QStringLiteral("SHAMPOO NUTRITIVO"), true);
    visita(c, em(-2, QTime(10, 0), hoje), 2, 9000);  // reversed
    visita(c, em(-1, QTime(10, 0), hoje), kAberto, 4000);
    // This receivable is due yesterday with 70,00 still open, so it is both open and overdue.
    receber(c, hoje.addDays(-1), QStringLiteral("100"), QStringLiteral("30"));
    // This booking, ten days back, is the single no-show that the card's agenda line reports.
    agendamento(c, hoje.addDays(-10), 5, 9);
    return c;
}

// Runs `passo` once the modal window of type T is up (the test's own event loop waits for it).
template <typename T>
void quandoAbrir(const std::function<void(T*)>& passo, QString& problema) {
    // The timer lives on the heap and deletes itself with deleteLater. `problema` is captured by
    // reference, so the caller has to wait (with QTRY) until it is set or the step has run.
    auto* relogio = new QTimer;
    // The counter is shared through a pointer, so every timeout sees the same count.
    auto tentativas = std::make_shared<int>(0);
    QObject::connect(relogio, &QTimer::timeout, [relogio, tentativas, passo, &problema] {
        T* j = qobject_cast<T*>(QApplication::activeModalWidget());
        // The timer polls every 10 ms for up to 300 tries, about three seconds, before reporting
        // that the window never opened.
        if (!j && ++*tentativas < 300) return;
        relogio->stop();
        relogio->deleteLater();
        if (!j) {
            problema = QStringLiteral("a janela não abriu");
            return;
        }
        // The window the menu belonged to may take the activation back for a moment as the
        // menu closes; the new window takes it again.
        QTest::qWait(50);
        if (!QTest::qWaitFor([j] { return j->isActiveWindow() && QApplication::focusWidget() &&
                                          QApplication::focusWidget()->window() == j; }, 3000))
            problema = QStringLiteral("a janela não ficou ativa");
        // The step runs even when activation timed out, so `problema` still carries the message.
        passo(j);
    });
    // The timer has to be started before the key that opens the window, because a modal window
    // only returns to the caller once it is closed. Meanwhile the timer fires inside the window's
    // own event loop.
    relogio->start(10);
}

}  // namespace

class TesteFichaCliente : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A logged employee is set here because it is needed by windows that may read the logged
        // employee.
        registrarJanelasDoPrograma();
        globais().funcionarioCodigo = 1;
    }
    // Every permission is granted before each test. `semPermissaoDeContasAReceber` replaces this
    // with a checker that refuses just one permission.
    void init() { definirVerificadorDePermissao([](const QString&) { return true; }); }

    // The twelve months' money: only finalized visits, from the same day a year ago at 00:00
    // up to the end of today; the average to the nearest centavo. Each row: the visits as
    // "days from today|hh:mm:ss|status|centavos" (status "-": never confirmed).
    void resumo_data() {
        QTest::addColumn<QStringList>("visitas");
        QTest::addColumn<int>("quantas");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("media");
        // 14 December 2025 to 14 December 2026 is 365 days, so `ano` is −365, the first day of the
        // period.
        const int ano = -int(HOJE.addMonths(-12).daysTo(HOJE));
        // Only the finalized 100,00 visit counts. The reversed, open and never-confirmed visits
        // are all left out.
        QTest::newRow("estornado e aberto fora") << QStringList{"-5|10:00:00|1|10000", "-4|10:00:00|2|5000",
                                                                "-3|10:00:00|0|7000", "-2|10:00:00|-|3000"}
                                                 << 1 << qint64(10000) << qint64(10000);
        // A visit at 00:00 on 14 December 2025 counts. One at 23:59:59 the day before does not.
        QTest::newRow("primeiro dia inteiro, véspera fora")
            << QStringList{QStringLiteral("%1|00:00:00|1|2000").arg(ano), QStringLiteral("%1|23:59:59|1|9900").arg(ano - 1)}
            << 1 << qint64(2000) << qint64(2000);
        QTest::newRow("hoje até o fim, amanhã fora") << QStringList{"0|23:59:59|1|1000", "1|00:00:00|1|5000"} << 1
                                                      << qint64(1000) << qint64(1000);
        // 2001 ÷ 2 = 1000.5, which rounds up to 1001.
        QTest::newRow("média arredondada para cima") << QStringList{"-1|10:00:00|1|1000", "-2|10:00:00|1|1001"} << 2
                                                      << qint64(2001) << qint64(1001);
        // 3001 ÷ 3 ≈ 1000.33, which rounds down to 1000.
        QTest::newRow("média arredondada para baixo")
            << QStringList{"-1|10:00:00|1|1000", "-2|10:00:00|1|1000", "-3|10:00:00|1|1001"} << 3 << qint64(3001)
            << qint64(1000);
        // With no finalized visit, every figure is zero rather than the average dividing by zero.
        QTest::newRow("nenhuma") << QStringList{"-1|10:00:00|2|1000"} << 0 << qint64(0) << qint64(0);
    }
    void resumo() {
        QFETCH(QStringList, visitas);
        QFETCH(int, quantas);
        QFETCH(qint64, total);
        QFETCH(qint64, media);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int c = cliente(QStringLiteral("MARIA"));
        const int outro = cliente(QStringLiteral("OUTRA"));
        // Another client's large finalized visit is set up to show that the figures are filtered
        // by client.
        visita(outro, em(-1), kFinalizado, 99900);
        for (const QString& v : visitas) {
            const QStringList p = v.split(QLatin1Char('|'));
            // Each row's fields are split on "|", and "-" is turned into a null status.
            visita(c, em(p[0].toInt(), QTime::fromString(p[1], QStringLiteral("HH:mm:ss"))),
                   p[2] == QLatin1String("-") ? std::nullopt : std::optional<int>(p[2].toInt()), p[3].toLongLong());
        }
        const ResumoDoCliente r = resumoDoCliente(con(), c, HOJE);
        // The period starts on the same calendar day one year before, as the expected date shows.
        QCOMPARE(r.periodo.de, QDate(2025, 12, 14));
        QCOMPARE(r.periodo.ate, HOJE);
        QCOMPARE(r.visitas, quantas);
        QCOMPARE(r.gasto.centavos(), total);
        QCOMPARE(r.ticketMedio.centavos(), media);
    }

    // The last visit is the newest finalized one, older than the twelve months too; the
    // newer reversed and open ones do not count.
    void ultimaVisitaFinalizada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int c = cliente(QStringLiteral("MARIA"));
        QVERIFY(!resumoDoCliente(con(), c, HOJE).ultimaVisita.isValid());
        visita(c, em(-800), kFinalizado, 1000);
        // This visit, 400 days back, is outside the twelve months, but it is the newest finalized
        // one, so it is the last visit.
        visita(c, em(-400, QTime(15, 30)), kFinalizado, 1000);
        visita(c, em(-2), 2, 1000);
        visita(c, em(-1), kAberto, 1000);
        QCOMPARE(resumoDoCliente(con(), c, HOJE).ultimaVisita, em(-400, QTime(15, 30)));
    }

    // Open: not fully received, of this client; overdue: due before today.
    void contasEmAbertoEVencidas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int c = cliente(QStringLiteral("MARIA"));
        const int outro = cliente(QStringLiteral("OUTRA"));
        // The open amounts are 70,00 + 50,00 + 20,50 (with nothing received) = 140,50. The 80,00
        // receivable is fully received, so it is left out.
        receber(c, HOJE.addDays(-1), QStringLiteral("100"), QStringLiteral("30"));
        // This one is due today, so it is open but not yet overdue.
        receber(c, HOJE, QStringLiteral("50"), QStringLiteral("0"));
        receber(c, HOJE.addDays(30), QStringLiteral("20.5"), QStringLiteral("NULL"));
        receber(c, HOJE.addDays(-60), QStringLiteral("80"), QStringLiteral("80"));
        // This receivable belongs to the other client, so it is not counted for this one.
        receber(outro, HOJE.addDays(-5), QStringLiteral("999"), QStringLiteral("0"));
        const ReceberDoCliente r = receberDoCliente(con(), c, HOJE);
        QCOMPARE(r.contas, 3);
        QCOMPARE(r.emAberto.centavos(), qint64(14050));
        // Only yesterday's 70,00 is due before today.
        QCOMPARE(r.contasVencidas, 1);
        QCOMPARE(r.vencido.centavos(), qint64(7000));
    }

    // The bookings dated within the twelve months, today included: no-shows and cancellations
    // counted apart; older, future and other clients' bookings left out.
    void agendamentosFaltasECancelamentos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int c = cliente(QStringLiteral("MARIA"));
        const int outro = cliente(QStringLiteral("OUTRA"));
        // This booking falls exactly twelve months back, so it is counted. The one on the day
        // before that is not.
        agendamento(c, HOJE.addMonths(-12), 5, 8);
        agendamento(c, HOJE.addDays(-30), 4, 9);
        agendamento(c, HOJE.addDays(-20), 6, 10);
        agendamento(c, HOJE.addDays(-10), 6, 11);
        agendamento(c, HOJE, 1, 12);
        agendamento(c, HOJE.addMonths(-12).addDays(-1), 5, 13);
        agendamento(c, HOJE.addDays(1), 1, 14);
        agendamento(outro, HOJE.addDays(-3), 5, 15);
        const ResumoDoCliente r = resumoDoCliente(con(), c, HOJE);
        // Five of the bookings fall inside the period and belong to this client. Among them,
        // status 5 appears once and status 6 appears twice, which gives the counts below.
        QCOMPARE(r.agendamentos, 5);
        QCOMPARE(r.faltas, 1);
        QCOMPARE(r.cancelamentos, 2);
    }

    // 120 visits, 70 of them starting at the same moment: the pages of 50 go on exactly
    // where the previous one stopped, in (start, code) newest first, none skipped or repeated.
    void paginasDeVisitas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int c = cliente(QStringLiteral("CONSUMIDOR"));
        teste::executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 120) DO BEGIN "
            "INSERT INTO ATENDIMENTOS (ATE_CLIENTE, ATE_NOME, ATE_INICIO, ATE_STATUS, ATE_TOTAL) VALUES (%1, 'X', "
            "IIF(MOD(:I, 12) < 7, TIMESTAMP '2026-11-10 14:00:00', DATEADD(-:I HOUR TO TIMESTAMP '2026-12-01 18:00:00')), 1, :I); "
            "I = I + 1; END END").arg(c));
        // The expected order is computed by the database itself, with start time newest first and
        // code as the tie-breaker.
        const sql::Linhas todas = sql::linhas(
            con(), QStringLiteral("SELECT ATE_CODIGO FROM ATENDIMENTOS WHERE ATE_CLIENTE = %1 ORDER BY ATE_INICIO DESC, ATE_CODIGO DESC").arg(c));
        QCOMPARE(todas.quantidade(), 120);
        std::vector<int> esperado, lido;
        for (const auto& l : todas.linhas) esperado.push_back(l[0].toInt());
        std::optional<PosicaoDasVisitas> depois;
        std::vector<int> tamanhos;
        std::vector<bool> mais;
        // The loop is capped at five pages, so a cursor that never ends cannot hang the test.
        for (int pagina = 0; pagina < 5; ++pagina) {
            const PaginaDeVisitas p = visitasDoCliente(con(), c, depois);
            tamanhos.push_back(int(p.visitas.size()));
            mais.push_back(p.haMais);
            for (const auto& v : p.visitas) lido.push_back(v.codigo);
            if (!p.haMais) break;
            // The next page starts after the last row of this page.
            depois = p.fim();
        }
        // 120 visits split into pages of 50, 50 and 20, with only the last page reporting no more.
        QCOMPARE(tamanhos, (std::vector<int>{50, 50, 20}));
        QCOMPARE(mais, (std::vector<bool>{true, true, false}));
        QCOMPARE(lido, esperado);
        // The set has the same size as the list, so no visit was read twice.
        QCOMPARE(std::set<int>(lido.begin(), lido.end()).size(), size_t(120));
    }

    // A visit's row: its professional, the names of its services and products in the order
    // added, its amount and situation; the whole card in one read; a code no client has.
    void fichaInteira() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The visits are stored with professional 1, so the name shown comes from this row.
        teste::executar(QStringLiteral("UPDATE FUNCIONARIOS SET FUN_NOME = 'ANA PAULA' WHERE FUN_CODIGO = 1"));
        const int c = clienteCompleto(HOJE);
        const auto f = lerFicha(con(), c, HOJE, true);
        QVERIFY(f);
        QCOMPARE(f->contato.nome, QStringLiteral("JOSEFA LIMA"));
        QCOMPARE(f->contato.celular, QStringLiteral("11987654321"));
        QCOMPARE(f->contato.nascimento, QDate(1985, 3, 14));
        QCOMPARE(f->contato.observacoes, QStringLiteral("Alérgica a amônia."));
        QCOMPARE(f->visitas.visitas.size(), size_t(3));
        QVERIFY(!f->visitas.haMais);
        // The visits are ordered newest first, so index 2 is the finalized visit from three days
        // back.
        const VisitaDoCliente& v = f->visitas.visitas[2];
        QCOMPARE(v.inicio, em(-3));
        QCOMPARE(v.profissional, QStringLiteral("ANA PAULA"));
        QCOMPARE(v.servicos, QStringLiteral("CORTE FEMININO, ESCOVA"));
        QCOMPARE(v.produtos, QStringLiteral("SHAMPOO NUTRITIVO"));
        // The services are listed in the order they were added and joined with ", ". The products
        // are listed separately.
        QCOMPARE(v.total.centavos(), qint64(15000));
        QCOMPARE(situacaoDaVisita(v.status), QStringLiteral("FINALIZADO"));
        QCOMPARE(situacaoDaVisita(f->visitas.visitas[1].status), QStringLiteral("ESTORNADO"));
        QCOMPARE(situacaoDaVisita(f->visitas.visitas[0].status), QStringLiteral("EM ABERTO"));
        QCOMPARE(f->resumo.gasto.centavos(), qint64(15000));
        QVERIFY(f->receber);
        QCOMPARE(f->receber->vencido.centavos(), qint64(7000));
        // If the card is read without the receivables flag, the receivables part is left empty.
        QVERIFY(!lerFicha(con(), c, HOJE, false)->receber);
        // If no client has the code, the whole card is empty.
        QVERIFY(!lerFicha(con(), 9999, HOJE, true));
    }

    // From the client search by keyboard: Enter on the row opens its menu, "h" the card, on
    // the visits; Esc closes it and the search has the keyboard again.
    void pelaPesquisaDeClientes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The window computes its dates from the clock's today, so the data is built around the
        // real date.
        const int c = clienteCompleto(QDate::currentDate());
        ScopedMessageBoxes caixas;
        TformModuloClientesPesquisa pesquisa;
        pesquisa.editar = true;
        QVERIFY(pesquisa.FormShow());
        pesquisa.show();
        QVERIFY(QTest::qWaitForWindowActive(&pesquisa));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("josefa"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The search fills the grid asynchronously, so the test waits for the count before reading
        // the rows.
        QVERIFY(pesquisa.grade()->esperarContagem());
        QCOMPARE(pesquisa.grade()->rowCount(), 1);
        // The focus is moved to the results grid, which is where the Enter key opens the row's
        // menu.
        pesquisa.ui->ExibeDados->setFocus();
        QCOMPARE(QApplication::focusWidget(), pesquisa.ui->ExibeDados);

        QString problema, foco, nome, receberTexto;
        int linhas = -1;
        bool receberVisivel = false, fechou = false;
        // The observer is armed before Enter and "h", because the card opens as a modal window.
        quandoAbrir<TformFichaCliente>(
            [&](TformFichaCliente* j) {
                foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                nome = j->lb_nome->text();
                linhas = j->grade->rowCount();
                receberVisivel = j->grupoReceber->isVisible();
                receberTexto = j->lb_receber->text();
                if (j->windowTitle() != QStringLiteral(".:: Ficha do Cliente ::.")) problema = j->windowTitle();
                teste::capturar(j, QStringLiteral("ficha_cliente"));
                // Escape is sent from inside the step, so it closes the card while its event loop
                // is still running.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                fechou = !j->isVisible();
            },
            problema);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(qobject_cast<QMenu*>(menu));
        QTest::keyClick(menu, Qt::Key_H);
        QTRY_VERIFY(fechou || !problema.isEmpty());
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(foco, QStringLiteral("grade"));
        QCOMPARE(nome, QStringLiteral("JOSEFA LIMA (código %1)").arg(c));
        QCOMPARE(linhas, 3);
        QVERIFY(receberVisivel);
        // The text shows the 100,00 receivable with 30,00 already received, which leaves 70,00
        // open and 70,00 overdue.
        QCOMPARE(receberTexto, QStringLiteral("Em aberto: R$ 70,00 (1 conta)   ·   Vencido: R$ 70,00 (1 conta)"));
        // After the card closes, the keyboard has to come back to the grid it was opened from.
        QTRY_COMPARE(QApplication::focusWidget(), pesquisa.ui->ExibeDados);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // Without the receivables permission the money section is not there and RECEBER is
    // never read; the rest of the card is.
    void semPermissaoDeContasAReceber() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int c = clienteCompleto(HOJE);
        definirVerificadorDePermissao([](const QString& a) { return a != QLatin1String("ConsultarContasReceber"); });
        QStringList lidos;
        // Every SQL statement run while the card loads is recorded. The observer is removed right
        // after, so the window's later queries are not checked.
        sql::definirObservador([&](const sql::Execucao& e) { lidos << e.sql; });
        TformFichaCliente j(c);
        const bool leu = j.carregar(HOJE);
        sql::definirObservador({});
        QVERIFY(leu);
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QVERIFY(j.grupoReceber->isHidden());
        QVERIFY(!j.ficha().receber);
        // This check guards the loop below: if nothing were read, the loop would pass without
        // testing anything.
        QVERIFY(!lidos.isEmpty());
        for (const QString& s : lidos) QVERIFY2(!s.contains(QLatin1String("RECEBER")), qPrintable(s));
        QCOMPARE(j.grade->rowCount(), 3);
        // The only booking in the period is the status 5 one from ten days back.
        QCOMPARE(j.lb_agenda->text(), QStringLiteral("Agendamentos: 1   ·   Não compareceu: 1   ·   Cancelados: 0"));
        teste::capturar(&j, QStringLiteral("ficha_cliente_sem_receber"));
    }

    // "Mostrar mais" (Alt+M) adds the older visits under the ones shown and goes grey at the
    // oldest; the list keeps the keyboard, on the first row read.
    void mostrarMais() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int c = cliente(QStringLiteral("MARIA"));
        teste::executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 60) DO BEGIN "
            "INSERT INTO ATENDIMENTOS (ATE_CLIENTE, ATE_NOME, ATE_INICIO, ATE_STATUS, ATE_TOTAL) VALUES (%1, 'X', "
            "DATEADD(-:I DAY TO TIMESTAMP '2026-12-01 10:00:00'), 1, 10); I = I + 1; END END").arg(c));
        TformFichaCliente j(c);
        QVERIFY(j.carregar(HOJE));
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.grade));
        // The first page holds 50 visits, and there are more, so the button starts enabled.
        QCOMPARE(j.grade->rowCount(), 50);
        QVERIFY(j.bntMostrarMais->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(j.grade->rowCount(), 60);
        QVERIFY(!j.bntMostrarMais->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(j.grade));
        // Row 50 is the first row of the added page, where the selection lands.
        QCOMPARE(j.grade->currentRow(), 50);
        QCOMPARE(j.grade->item(59, 0)->text(), QStringLiteral("03/10/2026 10:00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!j.isVisible());
    }

    // "Imprimir" (Alt+I): the preview of the card, its PDF with the client, figures and visits.
    void imprimir() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The report templates are copied into the program's folder, which the preview needs.
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        // The company's short name is what the PDF is expected to show, as the list below checks.
        teste::executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO) VALUES ('BELEZA PURA LTDA', 'BELEZA PURA')"));
        const int c = clienteCompleto(HOJE);
        ScopedMessageBoxes caixas;
        TformFichaCliente j(c);
        QVERIFY(j.carregar(HOJE));
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        // The mnemonic clicks the button a moment later: the preview is waited for.
        const QString arquivo = pasta.caminho(QStringLiteral("ficha.pdf"));
        QString problema;
        bool gravado = false;
        quandoAbrir<relatorios::TformVisualizarRelatorio>(
            [&](relatorios::TformVisualizarRelatorio* v) {
                teste::capturar(v, QStringLiteral("ficha_cliente_visualizacao"));
                QString erro;
                // The PDF is written from inside the preview before it is closed. `gravado` is set
                // even on failure, so the wait below ends either way.
                if (!v->relatorio().gravarPdf(arquivo, erro)) problema = erro;
                gravado = true;
                v->bntFechar->click();
            },
            problema);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(gravado || !problema.isEmpty());
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        QString pdf = teste::textoDoPdf(arquivo);
        // PDF text extraction can return the "fi" ligature as a single character. It is replaced
        // here so that strings such as "Ficha" match.
        pdf.replace(QChar(0xFB01), QStringLiteral("fi"));
        for (const QString& t : {QStringLiteral("Ficha do Cliente"), QStringLiteral("JOSEFA LIMA (código %1)").arg(c),
                                 QStringLiteral("Celular: (11) 987654321"), QStringLiteral("Últimos 12 meses (14/12/2025 a 14/12/2026)"),
                                 QStringLiteral("Total gasto: R$ 150,00 em 1 atendimento finalizado"),
                                 QStringLiteral("CORTE FEMININO, ESCOVA"), QStringLiteral("SHAMPOO NUTRITIVO"),
                                 QStringLiteral("ESTORNADO"), QStringLiteral("Vencido: R$ 70,00"),
                                 QStringLiteral("Alérgica a amônia."), QStringLiteral("BELEZA PURA")})
            QVERIFY2(pdf.contains(t), qPrintable(t + QStringLiteral("\n") + pdf));
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    // The attendance window's "Ficha do Cliente" (Alt+H) opens the card of its client; with
    // no client it is grey.
    void peloAtendimento() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int c = clienteCompleto(QDate::currentDate());
        ScopedMessageBoxes caixas;
        Cabecalho sem;
        atendimento_janelas::TformAtendimentoSalaoNovo vazio(sem);
        auto* botao = vazio.findChild<QPushButton*>(QStringLiteral("btnFichaCliente"));
        QVERIFY(botao);
        // Without a client, the card button is disabled.
        QVERIFY(!botao->isEnabled());

        Cabecalho cab;
        cab.cliente = c;
        cab.nome = QStringLiteral("JOSEFA LIMA");
        atendimento_janelas::TformAtendimentoSalaoNovo janela(cab);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QString problema, nome;
        quandoAbrir<TformFichaCliente>(
            [&](TformFichaCliente* j) {
                nome = j->lb_nome->text();
                j->bntFechar->click();
            },
            problema);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
        // The step closes the card through its own button once it has read the name, so a
        // non-empty name means the card opened for this client.
        QTRY_VERIFY(!nome.isEmpty() || !problema.isEmpty());
        QVERIFY2(problema.isEmpty(), qPrintable(problema));
        QCOMPARE(nome, QStringLiteral("JOSEFA LIMA (código %1)").arg(c));
        QVERIFY(caixas.boxes.shown.isEmpty());
    }
};

VORN_TEST_MAIN(TesteFichaCliente)
#include "tst_fichaCliente.moc"

// bench_salao: measures the program over salon-sized data and prints one table, each
// figure beside the engine's own time for the same statements and beside the goal.
//
//   bench_salao --dados pequena=DIR --dados grande=DIR [--trabalho DIR] [--saida ARQ.md]
//               [--somente GRUPO]   (only that group's rows, below; no start-up, printed list or export)
//
// Each scale runs in processes of its own, on a fresh copy of the generated database:
//   bench_salao --inicio --pasta DIR          the program up to the logged-in main window
//   bench_salao --medir --pasta DIR --escala  grids and search windows, in one process
//                [--somente graficos|comissoes|numeros|caixa|agenda|equipe|ficha|mensagens|balcao|grade|metas|nomes]  (those rows alone)
//   (--somente inicio, impressao or fechar measure the start-up, the printed attendance list or
//   closing the program alone, each in processes of their own)
// and bench_motor runs the statements the start-up ran alone through the Firebird client.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QLockFile>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSysInfo>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "Agenda.h"
#include "Log.h"
#include "Application.h"
#include "Balanco.h"
#include "PagamentoFuncionarios.h"
#include "Atendimentos.h"
#include "Estorno.h"
#include "Comissoes.h"
#include "JanelaContas.h"
#include "Receber.h"
#include "uAgendaEquipe.h"
#include "uAgendaSalao.h"
#include "VisaoDoDia.h"
#include "DiaDaEquipe.h"
#include "uAtendimentoSalao.h"
#include "uAtendimentoSalaoNovo.h"
#include "uModuloReceber.h"
#include "uComissoesProfissionais.h"
#include "uFichaCliente.h"
#include "uMensagensClientes.h"
#include "MensagensAosClientes.h"
#include "FichaDoCliente.h"
#include "Relatorio.h"
#include <QCheckBox>
#include "Programa.h"
#include "uModuloGraficos.h"
#include "Cadastros.h"
#include "Catalogo.h"
#include "Consultas.h"
#include "ConfigPesquisa.h"
#include "Dataset.h"
#include "DelegadoSimples.h"
#include "EtapasEsquema.h"
#include "FbCliente.h"
#include "Firebird.h"
#include "GradeJanelada.h"
#include "InputHelpers.h"
#include "Lancamento.h"
#include "LeituraFirebird.h"
#include "ConferenciaCaixa.h"
#include "LivroCaixa.h"
#include "MessageBoxes.h"
#include "Planilha.h"
#include "Plataforma.h"
#include "Transaction.h"
#include "uBanco.h"
#include "uBancoExclusivo.h"
#include "uInicial.h"
#include "uModuloCaixa.h"
#include "uModuloCaixaEditar.h"
#include "uModuloBackup.h"
#include "Backup.h"
#include "uModuloConfigBanco.h"
#include "uModuloPermissoes.h"
#include "uModuloVariaveisGlobais.h"
#include "uPesquisaCadastro.h"
#include "Consultas.h"
#include "Modelo.h"
#include "Relatorio.h"
#include "Relatorios.h"
#include "ListaAtendimentos.h"
#include "Visualizador.h"
#include "ui_uModuloCaixa.h"
#include "ui_uPesquisaCadastro.h"

namespace {

constexpr double NADA = std::numeric_limits<double>::quiet_NaN();

double mediana(std::vector<double> v) {
    if (v.empty()) return NADA;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

// The process's peak resident memory so far, in KiB.
long picoMemoriaKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:")) return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// One figure, as the measuring processes report it to the one that prints the table.
// Kinds: interativo (goal 100 ms and 1.5x the engine), inicio (goal 1 s), memoria.
void relatar(const QString& acao, const QString& tipo, double programa, double motor) {
    std::printf("R\t%s\t%s\t%.3f\t%.3f\n", qPrintable(acao), qPrintable(tipo), programa, motor);
    std::fflush(stdout);
}

void relatarProgresso(const QString& texto) {
    std::fprintf(stderr, "  %s\n", qPrintable(texto));
    std::fflush(stderr);
}

// The program's process-wide setup, as the executable does it; the folder is already laid
// out by the measuring process.
void prepararPrograma(QApplication& app, const QString& pasta) {
    prepararAplicacaoDoPrograma(app);
    plataforma::setProgramFolder(pasta);
    QDir::setCurrent(plataforma::programFolder());
    registrarJanelasDoPrograma();
}

// --- start-up: the program up to the logged-in main window -----------------------------

int modoInicio(int argc, char** argv, const QString& pasta) {
    QElapsedTimer desdeMain;
    desdeMain.start();
    plataforma::ensureFirebirdLockFolder();
    plataforma::Application app(argc, argv);
    prepararPrograma(app, pasta);
    TformInicial janela;
    formInicial = &janela;
    TformBancoExclusivo exclusivo;
    formBancoExclusivo = &exclusivo;
    // The statements the start-up runs, for the engine's column: the one-off ones as they run,
    // the datasets left open at the end.
    std::vector<sql::Execucao> comandos;
    sql::definirObservador([&](const sql::Execucao& e) { comandos.push_back(e); });
    // Runs right after the start-up chain (connect, status bar, settings, login, notices).
    QObject::connect(janela.TimerComeca, &QTimer::timeout, &app, [&] {
        const bool entrou = globais().funcionarioCodigo != 0;
        std::printf("PRONTO\t%d\t%.3f\t%ld\n", entrou ? 1 : 0, ms(desdeMain), picoMemoriaKiB());
        sql::definirObservador({});
        for (const auto& d : plataforma::Dataset::browsing(TformBanco::CONEXAO_BANCO))
            if (d) comandos.push_back({d->sql(), {}, 0});
        for (const sql::Execucao& e : comandos) {
            QByteArray b;
            QDataStream out(&b, QIODevice::WriteOnly);
            out << e.sql << e.valores;
            std::printf("SQL\t%s\n", b.toBase64().constData());
        }
        std::fflush(stdout);
        app.exit(entrou ? 0 : 3);
    });
    janela.showMaximized();
    const int rc = app.exec();
    delete formBanco;
    return rc;
}

// --- closing: the program closed with the day's automatic backup ------------------------

// Starts as modoInicio does, then closes the main window as the user does (no question: the
// workstation is set not to ask). Prints "FECHANDO" as it closes and "FECHADO" with the
// milliseconds until the window was gone. `naHora`: the backup made before the window goes,
// as the program did before the helper process (the helper is not found).
int modoFechar(int argc, char** argv, const QString& pasta, bool naHora) {
    plataforma::ensureFirebirdLockFolder();
    plataforma::Application app(argc, argv);
    prepararPrograma(app, pasta);
    TformInicial::definirAoFechar(chamarPerguntarBackup);
    manutencao::ajudanteDeBackup() =
        naHora ? QStringLiteral("/nao/existe") : QStringLiteral(VORN_PROGRAMA_DIR "/vorn_copia_seguranca");
    TformInicial janela;
    formInicial = &janela;
    TformBancoExclusivo exclusivo;
    formBancoExclusivo = &exclusivo;
    QObject::connect(janela.TimerComeca, &QTimer::timeout, &app, [&] {
        if (globais().funcionarioCodigo == 0) return app.exit(3);
        QTimer::singleShot(0, &app, [&] {
            std::printf("FECHANDO\n");
            std::fflush(stdout);
            QElapsedTimer t;
            t.start();
            janela.close();
            std::printf("FECHADO\t%.3f\n", ms(t));
            std::fflush(stdout);
            app.exit(0);
        });
    });
    janela.showMaximized();
    const int rc = app.exec();
    delete formBanco;
    return rc;
}

// --- the measuring process -------------------------------------------------------------

// A statement with ":name" placeholders as the Firebird client takes it: "?" in order.
struct Posicional {
    std::string sql;
    std::vector<QVariant> valores;
};

Posicional posicional(const QString& sql, const QVariantMap& valores) {
    Posicional p;
    static const QRegularExpression marca(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QString saida;
    int de = 0;
    bool aspas = false;
    for (int i = 0; i < sql.size(); ++i) {
        if (sql[i] == QLatin1Char('\'')) aspas = !aspas;
        if (aspas || sql[i] != QLatin1Char(':')) continue;
        const auto m = marca.match(sql, i, QRegularExpression::NormalMatch,
                                   QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) continue;
        saida += sql.mid(de, i - de) + QLatin1Char('?');
        p.valores.push_back(
            valores.value(m.captured(1), valores.value(QLatin1Char(':') + m.captured(1))));
        de = i + int(m.capturedLength());
        i = de - 1;
    }
    saida += sql.mid(de);
    p.sql = saida.toStdString();
    return p;
}

void vincular(fbc::Comando& c, int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return c.nulo(i);
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            return c.inteiro(i, v.toLongLong());
        case QMetaType::Double:
            return c.real(i, v.toDouble());
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            return c.data(i, {d.year(), d.month(), d.day()});
        }
        case QMetaType::QTime: {
            const QTime h = v.toTime();
            return c.hora(i, {h.hour(), h.minute(), h.second()});
        }
        case QMetaType::QDateTime: {
            const QDateTime dh = v.toDateTime();
            return c.dataHora(i, {dh.date().year(), dh.date().month(), dh.date().day()},
                              {dh.time().hour(), dh.time().minute(), dh.time().second()});
        }
        default:
            return c.texto(i, v.toString().toStdString());
    }
}

// The engine alone: prepare, run and read the first `linhas` rows (all when negative),
// blobs included, in a transaction of its own. Returns milliseconds.
double motor(fbc::Banco& banco, const Posicional& p, int linhas) {
    QElapsedTimer t;
    t.start();
    fbc::Transacao tr(banco);
    fbc::Comando c(tr, p.sql);
    for (size_t i = 0; i < p.valores.size(); ++i) vincular(c, int(i), p.valores[i]);
    c.executar();
    size_t bytes = 0;
    for (int n = 0; (linhas < 0 || n < linhas) && c.proxima(); ++n) bytes += c.lerLinhaInteira();
    const double r = ms(t);
    static volatile size_t recebidos = 0;  // the rows were really read
    recebidos = recebidos + bytes;
    return r;
}

// Alternates program and engine runs (after one warm-up of each, unless the action is so
// long that the engine's warm-up is enough to fill the caches) and reports the medians.
void comparar(const QString& acao, int repeticoes, const std::function<double()>& programa,
              const std::function<double()>& doMotor, bool aquecerPrograma = true,
              const QString& tipo = QStringLiteral("interativo")) {
    if (aquecerPrograma) programa();
    if (doMotor) doMotor();
    std::vector<double> p, m;
    for (int i = 0; i < repeticoes; ++i) {
        p.push_back(programa());
        if (doMotor) m.push_back(doMotor());
    }
    relatar(acao, tipo, mediana(p), mediana(m));
    relatarProgresso(QStringLiteral("%1: programa %2 ms, motor %3 ms")
                  .arg(acao)
                  .arg(mediana(p), 0, 'f', 1)
                  .arg(mediana(m), 0, 'f', 1));
}

// Counts the paints a widget receives.
class ContaPinturas : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++pinturas;
        return false;
    }
};

// Lets the window settle and paints it once: the paint that was pending, or one asked for.
void esperarPintura(QWidget* w) {
    ContaPinturas conta;
    w->installEventFilter(&conta);
    QCoreApplication::processEvents();
    if (conta.pinturas == 0) w->repaint();
    w->removeEventFilter(&conta);
}

// --- the cash book grid ----------------------------------------------------------------

// The process's resident memory now, in KiB.
long memoriaAtualKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmRSS:")) return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A grid action's figures: the whole action (the view's own work included), its data path
// (the grid reading and converting rows) and its one paint; the engine's time for the same
// statements.
struct TempoGrade {
    double total = 0, dados = 0, pintura = 0, motor = 0;
};

void relatarGrade(const QString& acao, const std::vector<TempoGrade>& tempos) {
    std::vector<double> d, p, m, total;
    for (const TempoGrade& t : tempos) {
        d.push_back(t.dados);
        p.push_back(t.pintura);
        m.push_back(t.motor);
        total.push_back(t.total);
    }
    std::printf("R\t%s\tgrade\t%.3f\t%.3f\t%.3f\t%.3f\n", qPrintable(acao), mediana(total),
                mediana(m), mediana(d), mediana(p));
    std::fflush(stdout);
    relatarProgresso(QStringLiteral("%1: total %2 ms (dados %3, pintura %4), motor %5 ms, pior %6 ms")
                  .arg(acao)
                  .arg(mediana(total), 0, 'f', 1)
                  .arg(mediana(d), 0, 'f', 2)
                  .arg(mediana(p), 0, 'f', 1)
                  .arg(mediana(m), 0, 'f', 2)
                  .arg(*std::max_element(total.begin(), total.end()), 0, 'f', 1));
}

// The engine alone for the statements a grid action ran: each prepared when the program
// prepared it during the action (the others prepared beforehand, as the program holds them),
// run with the same values and read whole, in one kept read-only read-committed transaction
// as the grid's own.
class MotorDaGrade {
public:
    explicit MotorDaGrade(fbc::Banco& banco) : m_tr(banco, fbc::LeituraConfirmada{}) {}

    double executar(const std::vector<plataforma::GradeJanelada::Leitura>& leituras) {
        for (const auto& l : leituras)
            if (!l.preparada && !m_preparados.count(l.sql.toStdString()))
                m_preparados[l.sql.toStdString()] =
                    std::make_unique<fbc::Comando>(m_tr, l.sql.toStdString());
        QElapsedTimer t;
        t.start();
        size_t bytes = 0;
        for (const auto& l : leituras) {
            const std::string sql = l.sql.toStdString();
            if (l.preparada) m_preparados[sql] = std::make_unique<fbc::Comando>(m_tr, sql);
            if (!l.executada) continue;
            fbc::Comando& c = *m_preparados[sql];
            for (int i = 0; i < l.valores.size(); ++i) vincular(c, i, l.valores[i]);
            c.executar();
            while (c.proxima()) bytes += c.lerLinhaInteira();
        }
        const double r = ms(t);
        static volatile size_t recebidos = 0;  // the rows were really read
        recebidos = recebidos + bytes;
        return r;
    }

private:
    fbc::Transacao m_tr;
    std::map<std::string, std::unique_ptr<fbc::Comando>> m_preparados;
};

// Brings into memory the rows the view is about to paint (their windows come from the
// database when missing); turning them into text is the paint's work.
void lerVisiveis(QTableView& grade) {
    QAbstractItemModel* m = grade.model();
    int de = grade.rowAt(0), ate = grade.rowAt(grade.viewport()->height() - 1);
    if (de < 0) return;
    if (ate < 0) ate = m->rowCount() - 1;
    for (int r = de; r <= ate; ++r) m->index(r, 0).data(Qt::EditRole);
}

// The cash book grid over the largest table of the database, newest entry first.
void medirGradeCaixa(fbc::Banco& banco, int repeticoes, int repeticoesRolagem) {
    using plataforma::GradeJanelada;
    plataforma::OrdemGrade ordem;
    ordem.tabela = QStringLiteral("CAIXA");
    ordem.chave = QStringLiteral("CAIXA_CODIGO");
    ordem.descendente = true;

    GradeJanelada modelo(formBanco->alvo());
    std::vector<GradeJanelada::Leitura> leituras;
    modelo.setRegistroDeLeituras([&](const GradeJanelada::Leitura& l) { leituras.push_back(l); });
    MotorDaGrade motorGrade(banco);
    QTableView grade;
    grade.setObjectName(QStringLiteral("ExibeDados"));
    grade.setSelectionBehavior(QAbstractItemView::SelectRows);
    grade.setSelectionMode(QAbstractItemView::SingleSelection);
    grade.setItemDelegate(new plataforma::DelegadoSimples(&grade));
    grade.setModel(&modelo);
    grade.resize(1200, 700);
    grade.show();
    QCoreApplication::processEvents();
    grade.setFocus();

    // One action: `acao` changes the grid; the rows in sight are read and painted once.
    auto medir = [&](const std::function<void()>& acao) {
        QCoreApplication::processEvents();
        leituras.clear();
        TempoGrade t;
        const double leituraAntes = modelo.tempoDeLeitura();
        QElapsedTimer r;
        r.start();
        acao();
        // The view lays out the rows it was told about (a deferred step it would otherwise
        // take at the start of its next paint): part of the action, not of the paint.
        grade.doItemsLayout();
        lerVisiveis(grade);
        const double ateDados = ms(r);
        grade.viewport()->repaint();
        t.total = ms(r);
        t.pintura = t.total - ateDados;
        t.dados = modelo.tempoDeLeitura() - leituraAntes;
        t.motor = motorGrade.executar(leituras);
        return t;
    };
    auto abrir = [&] { modelo.abrir(ordem); };

    std::vector<TempoGrade> tempos;
    medir(abrir);  // warm-up
    for (int i = 0; i < repeticoes; ++i) tempos.push_back(medir(abrir));
    relatarGrade(QStringLiteral("Abrir a grade do livro caixa"), tempos);
    {
        // How long the rows stay placed by estimate: the anchors' worker, from opening.
        QElapsedTimer t;
        t.start();
        abrir();
        if (!modelo.esperarContagem(120000)) throw fbc::Erro("a contagem da grade não chegou");
        relatarProgresso(QStringLiteral("contagem exata e âncoras em %1 ms").arg(ms(t), 0, 'f', 0));
    }
    const QVariant ultimaChave = [&] {
        fbc::Transacao t(banco);
        fbc::Comando c(t, "SELECT MIN(CAIXA_CODIGO) FROM CAIXA");
        c.executar();
        return c.proxima() ? QVariant(qlonglong(c.lerInteiro(0))) : QVariant();
    }();
    relatarProgresso(QStringLiteral("linhas na grade: %1 (contagem exata)").arg(modelo.rowCount()));

    // Ctrl+End on a grid opened afresh, once its count is exact.
    tempos.clear();
    for (int i = 0; i <= repeticoesRolagem; ++i) {
        abrir();
        if (!modelo.esperarContagem(120000)) throw fbc::Erro("a contagem da grade não chegou");
        grade.setCurrentIndex(modelo.index(0, 0));
        const TempoGrade t = medir([&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        });
        const int atual = grade.currentIndex().row();
        if (atual != modelo.rowCount() - 1 ||
            modelo.chaveDaLinha(atual).toLongLong() != ultimaChave.toLongLong())
            throw fbc::Erro("Ctrl+End não chegou à última linha verdadeira");
        if (i > 0) tempos.push_back(t);
    }
    relatarGrade(QStringLiteral("Ir à última linha do livro caixa (Ctrl+End)"), tempos);

    // The scroll bar dragged to points at random, as the count is known.
    tempos.clear();
    QScrollBar* barra = grade.verticalScrollBar();
    std::mt19937 sorteio(20261212);
    for (int i = 0; i <= 10 * repeticoes + 50; ++i) {
        const int alvo = std::uniform_int_distribution<int>(0, barra->maximum())(sorteio);
        const TempoGrade t = medir([&] { barra->setValue(alvo); });
        if (i > 0) tempos.push_back(t);
    }
    relatarGrade(QStringLiteral("Arrastar a barra de rolagem do livro caixa a pontos ao acaso"),
                 tempos);

    // PageDown, from the top down.
    tempos.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i <= 10 * repeticoes + 50; ++i) {
        const TempoGrade t =
            medir([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown); });
        if (i > 0) tempos.push_back(t);
    }
    relatarGrade(QStringLiteral("Descer uma página no livro caixa (PageDown)"), tempos);

    // Rows right after opening, before the anchors arrive: a jump lands by the keys.
    tempos.clear();
    modelo.setAncorasAutomaticas(false);
    abrir();
    for (int i = 0; i <= 10 * repeticoes + 50; ++i) {
        const int alvo = std::uniform_int_distribution<int>(0, barra->maximum())(sorteio);
        const TempoGrade t = medir([&] { barra->setValue(alvo); });
        if (i > 0) tempos.push_back(t);
    }
    relatarGrade(
        QStringLiteral("Arrastar a barra de rolagem do livro caixa antes da contagem exata"),
        tempos);
    modelo.setAncorasAutomaticas(true);
    modelo.calcularAncoras();
    modelo.esperarContagem(120000);
    std::printf("R\t%s\tmemoriaGrade\t%.3f\tnan\n",
                "Memória do programa com o livro caixa aberto na grade",
                double(memoriaAtualKiB()) / 1024.0);
    std::fflush(stdout);
    relatarProgresso(QStringLiteral("janelas em memória: %1, memória: %2 MiB, pico: %3 MiB")
                  .arg(modelo.janelasEmMemoria())
                  .arg(memoriaAtualKiB() / 1024)
                  .arg(picoMemoriaKiB() / 1024));
    modelo.fechar();
}

struct Pesquisa {
    cadastros::Cadastro cadastro;
    const char* nome;
    const char* texto;  // what the user types in a name search
};

// A surname of the salon's own staff (employee 2, the first one hired after the default).
std::string sobrenomeDeFuncionario(fbc::Banco& banco) {
    fbc::Transacao t(banco);
    fbc::Comando c(t, "SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = 2");
    c.executar();
    const std::string nome = c.proxima() ? c.lerTexto(0) : std::string("PADRAO");
    return nome.substr(nome.rfind(' ') + 1);
}

// --- windows: the whole action, its data path and its paint ----------------------------

// What the program ran for the user during one window action: the reads its grids recorded as
// they ran, and the one-off statements (sql::) with the time each took.
struct Registro {
    std::vector<plataforma::GradeJanelada::Leitura> leituras;
    std::vector<sql::Execucao> comandos;
    double msComandos = 0;
    void limpar() {
        leituras.clear();
        comandos.clear();
        msComandos = 0;
    }
};

Registro& registro() {
    static Registro r;
    return r;
}

void observarComandos() {
    sql::definirObservador([](const sql::Execucao& e) {
        registro().comandos.push_back(e);
        registro().msComandos += e.ms;
    });
}

void registrarLeituras(plataforma::GradeJanelada* grade) {
    grade->setRegistroDeLeituras(
        [](const plataforma::GradeJanelada::Leitura& l) { registro().leituras.push_back(l); });
}

// The engine alone for what a window ran: each one-off statement in a transaction of its own,
// as the helpers run them (prepared, run, read whole), and the grid's reads (MotorDaGrade).
double motorDaJanela(fbc::Banco& banco, MotorDaGrade& grade, const Registro& r) {
    double t = 0;
    for (const sql::Execucao& e : r.comandos) t += motor(banco, posicional(e.sql, e.valores), -1);
    return t + grade.executar(r.leituras);
}

// One window action: `acao` does it and returns the widget whose paint ends it (the window it
// opened, or the grid it filled again); `tempoDaGrade` is the window's grid reading time so
// far (0 while there is no window). The data part ends once the layouts are settled and the
// rows in sight are read; the paint is what follows, up to the window painted.
TempoGrade medirJanela(const std::function<QWidget*()>& acao,
                       const std::function<double()>& tempoDaGrade) {
    QCoreApplication::processEvents();
    registro().limpar();
    const double gradeAntes = tempoDaGrade();
    TempoGrade t;
    QElapsedTimer r;
    r.start();
    QWidget* pintar = acao();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QTableView* v : pintar->window()->findChildren<QTableView*>()) {
        if (!v->isVisible()) continue;
        v->doItemsLayout();
        lerVisiveis(*v);
    }
    const double ateDados = ms(r);
    esperarPintura(pintar);
    t.total = ms(r);
    t.pintura = t.total - ateDados;
    t.dados = registro().msComandos + (tempoDaGrade() - gradeAntes);
    return t;
}

// One warm-up, then the repetitions; the medians go to the table.
void repetirJanela(const QString& acao, int repeticoes, const std::function<TempoGrade()>& uma) {
    uma();
    std::vector<TempoGrade> tempos;
    for (int i = 0; i < repeticoes; ++i) tempos.push_back(uma());
    relatarGrade(acao, tempos);
}

// Types the text in the open search window's text box, then measures "Pesquisar..." with every
// statement it ran (the grid's reads and the one-off ones) replayed through the engine alone.
void medirUmaPesquisa(fbc::Banco& banco, cadastros::TformPesquisaCadastro& janela, const QString& acao,
                      const QString& texto, int repeticoes) {
    const auto tempoDaGrade = [&] { return janela.grade()->tempoDeLeitura(); };
    MotorDaGrade motorPesquisa(banco);
    int linhas = 0;
    repetirJanela(acao, repeticoes, [&] {
        janela.ui->TextoPesquisa->setEditText(QString());
        QTest::keyClicks(janela.ui->TextoPesquisa, texto);
        TempoGrade t = medirJanela(
            [&]() -> QWidget* {
                QTest::mouseClick(janela.ui->bntPesquisar, Qt::LeftButton);
                return janela.ui->ExibeDados->viewport();
            },
            tempoDaGrade);
        t.motor = motorDaJanela(banco, motorPesquisa, registro());
        linhas = janela.grade()->rowCount();
        return t;
    });
    if (linhas == 0)
        relatarProgresso(QStringLiteral("aviso: a pesquisa \"%1\" não encontrou nada").arg(texto));
}

void medirPesquisas(fbc::Banco& banco, int repeticoes) {
    using namespace cadastros;
    const std::string sobrenome = sobrenomeDeFuncionario(banco);
    const Pesquisa pesquisas[] = {{Cadastro::Clientes, "clientes", "SILVA"},
                                  {Cadastro::Fornecedores, "fornecedores", "DISTRIBUIDORA"},
                                  {Cadastro::Funcionarios, "funcionários", sobrenome.c_str()},
                                  {Cadastro::Produtos, "produtos", "SHAMPOO"},
                                  {Cadastro::Servicos, "serviços", "CORTE"}};
    QWidget principal;
    principal.resize(1280, 800);
    for (const Pesquisa& ps : pesquisas) {
        const ConfigPesquisa& cfg = configPesquisa(ps.cadastro);
        std::unique_ptr<TformPesquisaCadastro> janela;
        const auto tempoDaGrade = [&] { return janela ? janela->grade()->tempoDeLeitura() : 0.0; };
        const auto abrir = [&]() -> QWidget* {
            janela = std::make_unique<TformPesquisaCadastro>(ps.cadastro, &principal);
            registrarLeituras(janela->grade());
            janela->editar = true;
            if (!janela->FormShow()) throw fbc::Erro("a janela de pesquisa não abriu");
            janela->show();
            return janela.get();
        };
        // Every statement the window ran goes into the engine figure: its grid's reads and
        // the groups of the category box.
        repetirJanela(QStringLiteral("Abrir a pesquisa de %1").arg(QString::fromUtf8(ps.nome)),
                      repeticoes, [&] {
                          janela.reset();
                          TempoGrade t = medirJanela(abrir, tempoDaGrade);
                          MotorDaGrade m(banco);  // a window reads in a transaction of its own
                          t.motor = motorDaJanela(banco, m, registro());
                          janela->hide();
                          return t;
                      });

        const CampoPesquisa* campo = nullptr;
        for (const CampoPesquisa& c : cfg.campos)
            if (c.coluna == cfg.colunaNome) campo = &c;
        if (!campo) throw fbc::Erro("a pesquisa não tem campo de nome");
        janela.reset();
        abrir();
        janela->ui->ComboCampo->setCurrentText(campo->item);
        QCoreApplication::processEvents();
        medirUmaPesquisa(banco, *janela,
                         QStringLiteral("Pesquisar %1 por nome (\"%2\")")
                             .arg(QString::fromUtf8(ps.nome), QString::fromUtf8(ps.texto)),
                         QString::fromUtf8(ps.texto), repeticoes);
        janela->hide();
    }
}

// The clients' name search: by the beginnings of the name's words, for common names and a rare
// one, and anywhere in the name (the register's "contains", asked with "*") for the rare one.
void medirNomes(fbc::Banco& banco, int repeticoes) {
    using namespace cadastros;
    QWidget principal;
    principal.resize(1280, 800);
    TformPesquisaCadastro janela(Cadastro::Clientes, &principal);
    registrarLeituras(janela.grade());
    janela.editar = true;
    if (!janela.FormShow()) throw fbc::Erro("a janela de pesquisa não abriu");
    janela.show();
    janela.ui->ComboCampo->setCurrentText(QStringLiteral("NOME/RAZÃO SOCIAL"));
    QCoreApplication::processEvents();
    const auto pesquisa = [&](const char* acao, const char* texto) {
        medirUmaPesquisa(banco, janela,
                         QStringLiteral("Pesquisar clientes %1 (\"%2\")")
                             .arg(QString::fromUtf8(acao), QString::fromUtf8(texto)),
                         QString::fromUtf8(texto), repeticoes);
    };
    // Two surnames of about one client in ten thousand, found at both scales; the fragment the
    // large salon was timed with by hand, which the small one does not hold (the search by
    // words then also searches anywhere in the name before it says nothing was found).
    pesquisa("pelo começo das palavras do nome, nome comum", "MARIA");
    // A common first name late in the alphabet: walking the list in name order for it would
    // check most of the clients before its first window.
    pesquisa("pelo começo das palavras do nome, nome comum no fim do alfabeto", "VERA");
    pesquisa("pelo começo das palavras do nome, nome raro", "ANDRADE PIRES");
    pesquisa("pelo começo das palavras do nome, nome raro", "FONSECA XAVIER");
    pesquisa("em qualquer parte do nome, nome raro", "*ANDRADE PIRES");
    janela.hide();
}

// --- the cash-book windows and the booking ----------------------------------------------

QDate dataDoCaixa(fbc::Banco& banco, const char* sql) {
    fbc::Transacao t(banco);
    fbc::Comando c(t, sql);
    c.executar();
    if (!c.proxima() || c.ehNulo(0)) throw fbc::Erro("o livro caixa está vazio");
    const fbc::Data d = c.lerData(0);
    return QDate(d.ano, d.mes, d.dia);
}

// The cash-book window opened on the whole book, a month filtered in it (the newest one and
// one from the middle of the book), and the entry window.
void medirJanelasCaixa(fbc::Banco& banco, int repeticoes) {
    QWidget principal;
    principal.resize(1280, 800);
    std::unique_ptr<TformModuloCaixaLivro> janela;
    const auto tempoDaGrade = [&] { return janela ? janela->grade()->tempoDeLeitura() : 0.0; };
    const auto abrir = [&]() -> QWidget* {
        janela = std::make_unique<TformModuloCaixaLivro>(&principal);
        registrarLeituras(janela->grade());
        janela->FormShow();
        janela->show();
        return janela.get();
    };
    repetirJanela(QStringLiteral("Abrir a janela do livro caixa"), repeticoes, [&] {
        janela.reset();
        TempoGrade t = medirJanela(abrir, tempoDaGrade);
        MotorDaGrade m(banco);
        t.motor = motorDaJanela(banco, m, registro());
        janela->hide();
        return t;
    });

    const QDate ultima = dataDoCaixa(banco, "SELECT MAX(CAIXA_DATA) FROM CAIXA");
    const QDate primeira = dataDoCaixa(banco, "SELECT MIN(CAIXA_DATA) FROM CAIXA");
    const QDate meio = primeira.addDays(primeira.daysTo(ultima) / 2);
    janela.reset();
    abrir();
    QCoreApplication::processEvents();
    MotorDaGrade motorFiltro(banco);
    const struct {
        const char* acao;
        QDate dia;
    } meses[] = {{"Filtrar o mês mais recente no livro caixa", ultima},
                 {"Filtrar um mês do meio do livro caixa", meio}};
    for (const auto& mes : meses) {
        const QDate inicio(mes.dia.year(), mes.dia.month(), 1);
        const QDate fim = inicio.addMonths(1).addDays(-1);
        int linhas = 0;
        repetirJanela(QString::fromUtf8(mes.acao), repeticoes, [&] {
            janela->ui->datainicial->setDate(inicio);
            janela->ui->datafinal->setDate(fim);
            TempoGrade t = medirJanela(
                [&]() -> QWidget* {
                    QTest::mouseClick(janela->ui->bntFiltrarDatas, Qt::LeftButton);
                    return janela->ui->ExibeDados->viewport();
                },
                tempoDaGrade);
            t.motor = motorDaJanela(banco, motorFiltro, registro());
            janela->grade()->esperarContagem(60000);
            linhas = janela->grade()->rowCount();
            return t;
        });
        relatarProgresso(QStringLiteral("%1: %2 a %3, %4 linhas")
                      .arg(QString::fromUtf8(mes.acao), inicio.toString(QStringLiteral("dd/MM/yyyy")),
                           fim.toString(QStringLiteral("dd/MM/yyyy")))
                      .arg(linhas));
    }
    // A bank statement's line looked up: the generated book has no PIX payments, so one row
    // of the working copy gets an identifier, in the middle of the book.
    sql::executar(TformBanco::CONEXAO_BANCO,
                  QStringLiteral("UPDATE CAIXA SET CAIXA_PIX_ID = 'ATE000123' WHERE CAIXA_CODIGO = "
                                 "(SELECT MAX(CAIXA_CODIGO) / 2 FROM CAIXA)"));
    repetirJanela(QStringLiteral("Filtrar o livro caixa por identificador PIX"), repeticoes, [&] {
        janela->ui->ed_pix->setText(QStringLiteral("ATE000123"));
        TempoGrade t = medirJanela(
            [&]() -> QWidget* {
                QTest::mouseClick(janela->ui->bntPesquisarPix, Qt::LeftButton);
                return janela->ui->ExibeDados->viewport();
            },
            tempoDaGrade);
        t.motor = motorDaJanela(banco, motorFiltro, registro());
        janela->grade()->esperarContagem(60000);
        if (janela->grade()->rowCount() != 1) throw fbc::Erro("o filtro PIX não achou a linha");
        return t;
    });
    janela.reset();

    std::unique_ptr<TformModuloCaixaEditar> entrada;
    int contas = 0;
    repetirJanela(QStringLiteral("Abrir a janela de lançamento no caixa"), repeticoes, [&] {
        if (entrada) entrada->hide();
        entrada.reset();
        TempoGrade t = medirJanela(
            [&]() -> QWidget* {
                entrada = std::make_unique<TformModuloCaixaEditar>(true, 0, &principal);
                if (!entrada->FormShow()) throw fbc::Erro("a janela de lançamento não abriu");
                entrada->show();
                return entrada.get();
            },
            [] { return 0.0; });
        MotorDaGrade m(banco);
        t.motor = motorDaJanela(banco, m, registro());
        contas = entrada->findChild<QComboBox*>(QStringLiteral("ed_conta"))->count();
        return t;
    });
    relatarProgresso(QStringLiteral("contas na lista da janela de lançamento: %1").arg(contas));
    entrada->hide();
}

// --- the attendance and the receivables ----------------------------------------------

// The engine running what the program ran in one operation: the same statements in one
// transaction with its commit, each value passed through `trocar` (an operation repeated on
// a twin row of its own).
double motorDaOperacao(fbc::Banco& banco, const std::vector<sql::Execucao>& comandos,
                       const std::function<QVariant(const QVariant&)>& trocar = {}) {
    QElapsedTimer t;
    t.start();
    fbc::Transacao tr(banco);
    size_t bytes = 0;
    for (const sql::Execucao& e : comandos) {
        QVariantMap valores = e.valores;
        if (trocar)
            for (auto it = valores.begin(); it != valores.end(); ++it) it.value() = trocar(it.value());
        const Posicional p = posicional(e.sql, valores);
        fbc::Comando c(tr, p.sql);
        for (size_t i = 0; i < p.valores.size(); ++i) vincular(c, int(i), p.valores[i]);
        c.executar();
        while (c.proxima()) bytes += c.lerLinhaInteira();
    }
    tr.commit();
    static volatile size_t recebidos = 0;
    recebidos = recebidos + bytes;
    return ms(t);
}

// An open attendance as the window leaves it right before "Finalizar Atendimento": three
// services, two products and two payments that settle it, one received now and one
// deferred to accounts receivable. Built through the program's own operations.
class AtendimentoDeMedida {
public:
    AtendimentoDeMedida() {
        const QString c = TformBanco::CONEXAO_BANCO;
        m_servicos = sql::linhas(c, QStringLiteral("SELECT FIRST 3 SER_CODIGO, SER_NOME, SER_PRECO "
                                                   "FROM SERVICOS WHERE SER_PRECO > 0 ORDER BY SER_CODIGO"));
        m_produtos = sql::linhas(c, QStringLiteral("SELECT FIRST 2 PRO_CODIGO, PRO_NOME, PRO_P_VAREJO "
                                                   "FROM PRODUTOS WHERE PRO_P_VAREJO > 0 ORDER BY PRO_CODIGO"));
        // Not the newest client: that one owes the booklet the receipts by client are measured
        // on, and the deferred payments would add to its accounts.
        m_cliente = sql::linhas(c, QStringLiteral("SELECT FIRST 1 CLI_CODIGO, CLI_NOME FROM CLIENTES "
                                                  "ORDER BY CLI_CODIGO"));
        if (m_servicos.quantidade() < 3 || m_produtos.quantidade() < 2 || m_cliente.vazio())
            throw fbc::Erro("faltam serviços, produtos ou clientes para o atendimento da medição");
    }

    int criar() const {
        namespace at = atendimento;
        const QString c = TformBanco::CONEXAO_BANCO;
        at::Cabecalho cab;
        cab.cliente = m_cliente.valor(0, QStringLiteral("CLI_CODIGO")).toInt();
        cab.nome = m_cliente.valor(0, QStringLiteral("CLI_NOME")).toString();
        cab.profissional = 2;
        const int codigo = at::confirmarAtendimento(c, cab, QDateTime::currentDateTime());
        for (int i = 0; i < 3; ++i)
            at::adicionarServico(c, codigo,
                                 {m_servicos.valor(i, QStringLiteral("SER_CODIGO")).toInt(),
                                  m_servicos.valor(i, QStringLiteral("SER_NOME")).toString(), 1000,
                                  Dinheiro::doBanco(m_servicos.valor(i, QStringLiteral("SER_PRECO")))});
        for (int i = 0; i < 2; ++i)
            at::adicionarProduto(c, codigo,
                                 {m_produtos.valor(i, QStringLiteral("PRO_CODIGO")).toInt(),
                                  m_produtos.valor(i, QStringLiteral("PRO_NOME")).toString(), 1000,
                                  Dinheiro::doBanco(m_produtos.valor(i, QStringLiteral("PRO_P_VAREJO")))});
        const Dinheiro total = at::totaisDoBanco(c, codigo, {}, {}).total;
        const Dinheiro agora = Dinheiro::deCentavos(total.centavos() / 2);
        at::NovoPagamento p;
        p.valor = agora;
        p.forma = QStringLiteral("DINHEIRO");
        p.cliente = cab.cliente;
        p.nome = cab.nome;
        at::adicionarPagamento(c, codigo, p, {}, {});
        p.valor = total - agora;
        p.forma = QStringLiteral("CONTAS À RECEBER");
        p.receber = true;
        at::adicionarPagamento(c, codigo, p, {}, {});
        return codigo;
    }

private:
    sql::Linhas m_servicos, m_produtos, m_cliente;
};

// Opening an open attendance (its end time written, then the window reading it with the
// sums of its items and its payments) and finalizing one.
// The engine's time for the program's statements of the last operation on one attendance,
// replayed on its twin (its code, as a number or as the document's text, swapped).
double motorDoGemeo(fbc::Banco& banco, int doPrograma, int gemeo) {
    const Registro feito = registro();
    const QVariant texto(QString::number(doPrograma));
    return motorDaOperacao(banco, feito.comandos, [&](const QVariant& v) {
        if (v.metaType().id() == QMetaType::Int && v.toInt() == doPrograma) return QVariant(gemeo);
        if (v == texto) return QVariant(QString::number(gemeo));
        return v;
    });
}

void medirAtendimento(fbc::Banco& banco, int repeticoes) {
    const QString conexao = TformBanco::CONEXAO_BANCO;
    const AtendimentoDeMedida modelo;
    QWidget principal;
    principal.resize(1280, 800);

    const int aberto = modelo.criar();
    std::unique_ptr<atendimento_janelas::TformAtendimentoSalaoNovo> janela;
    size_t escritos = 0;  // the statements of the writing of the end time, first
    repetirJanela(QStringLiteral("Abrir um atendimento em aberto (3 serviços, 2 produtos, 2 pagamentos)"),
                  repeticoes, [&] {
                      if (janela) janela->hide();
                      janela.reset();
                      TempoGrade t = medirJanela(
                          [&]() -> QWidget* {
                              // As the opener does: the end time first, then the window.
                              atendimento::anotarFim(conexao, aberto, QDateTime::currentDateTime());
                              escritos = registro().comandos.size();
                              janela = std::make_unique<atendimento_janelas::TformAtendimentoSalaoNovo>(
                                  aberto, &principal);
                              janela->show();
                              return janela.get();
                          },
                          [] { return 0.0; });
                      const Registro r = registro();
                      Registro leitura;
                      leitura.comandos.assign(r.comandos.begin() + long(escritos), r.comandos.end());
                      MotorDaGrade m(banco);
                      t.motor = motorDaOperacao(
                                    banco, {r.comandos.begin(), r.comandos.begin() + long(escritos)}) +
                                motorDaJanela(banco, m, leitura);
                      return t;
                  });
    if (janela) janela->hide();
    janela.reset();

    // Each finalization has an attendance of its own, and the engine a twin of it.
    int gemeo = 0, doPrograma = 0;
    comparar(
        QStringLiteral("Finalizar um atendimento (3 serviços, 2 produtos, um pagamento agora e um a receber)"),
        repeticoes,
        [&] {
            doPrograma = modelo.criar();
            gemeo = modelo.criar();
            atendimento::Finalizacao f;
            f.atendimento = doPrograma;
            f.funcionarioLogado = 1;
            f.quando = QDateTime::currentDateTime();
            QCoreApplication::processEvents();
            registro().limpar();
            QElapsedTimer t;
            t.start();
            const atendimento::Finalizado feito = atendimento::finalizarAtendimento(conexao, f);
            const double r = ms(t);
            if (feito.caixa.size() != 1 || feito.receber.size() != 1)
                throw fbc::Erro("a finalização não lançou um pagamento no caixa e um a receber");
            return r;
        },
        [&] { return motorDoGemeo(banco, doPrograma, gemeo); });

    // The reversal of a finalized visit, each on one of its own; the engine replays it on a
    // finalized twin.
    comparar(
        QStringLiteral("Estornar um atendimento finalizado (um pagamento no caixa, um a receber)"), repeticoes,
        [&] {
            const auto finalizado = [&] {
                atendimento::Finalizacao f;
                f.atendimento = modelo.criar();
                f.funcionarioLogado = 1;
                f.quando = QDateTime::currentDateTime();
                atendimento::finalizarAtendimento(conexao, f);
                return f.atendimento;
            };
            doPrograma = finalizado();
            gemeo = finalizado();
            QCoreApplication::processEvents();
            registro().limpar();
            QElapsedTimer t;
            t.start();
            const atendimento::Estornado feito =
                atendimento::estornarAtendimento(conexao, {doPrograma, 1, QDateTime::currentDateTime(), false});
            const double r = ms(t);
            if (feito.caixa.size() != 1 || feito.contasApagadas != 1)
                throw fbc::Erro("o estorno não lançou a volta do pagamento e não apagou a conta");
            return r;
        },
        [&] { return motorDoGemeo(banco, doPrograma, gemeo); });
}

// The appointment book opened on the busiest day of the busiest professional: the
// employees' list, then the day's grid of slots with its bookings.
void medirAgenda(fbc::Banco& banco, int repeticoes) {
    const sql::Linhas l = sql::linhas(
        TformBanco::CONEXAO_BANCO,
        QStringLiteral("SELECT FIRST 1 A.HAG_PROFISSIONAL, A.HAGE_DATA, COUNT(*), (SELECT F.FUN_NOME "
                       "FROM FUNCIONARIOS F WHERE F.FUN_CODIGO = A.HAG_PROFISSIONAL) FROM "
                       "HORARIOS_AGENDADOS A GROUP BY A.HAG_PROFISSIONAL, A.HAGE_DATA ORDER BY 3 DESC"));
    if (l.vazio()) throw fbc::Erro("a agenda não tem agendamentos para a medição");
    const QDate dia = l.linhas[0][1].toDate();
    const QString nome = l.linhas[0][3].toString();
    QWidget principal;
    principal.resize(1280, 800);
    std::unique_ptr<atendimento_janelas::TformAgendaSalao> janela;
    relatarProgresso(QStringLiteral("agenda: %1 agendamentos no dia mais cheio do profissional")
                         .arg(l.linhas[0][2].toInt()));
    repetirJanela(QStringLiteral("Abrir a agenda no dia mais cheio de um profissional"), repeticoes, [&] {
                      if (janela) janela->hide();
                      janela.reset();
                      TempoGrade t = medirJanela(
                          [&]() -> QWidget* {
                              janela = std::make_unique<atendimento_janelas::TformAgendaSalao>(&principal);
                              janela->definirDia(dia);
                              janela->show();
                              janela->ed_profissional->setCurrentIndex(
                                  janela->ed_profissional->findText(nome));
                              janela->ed_profissionalChange();
                              return janela.get();
                          },
                          [] { return 0.0; });
                      MotorDaGrade m(banco);
                      t.motor = motorDaJanela(banco, m, registro());
                      return t;
                  });
    if (janela) janela->hide();
}

// The team's book on the busiest day of the salon, with 20 professionals side by side (the
// busiest of that day, then others; employees are added when the salon has fewer) and 40
// slots (08:00 to 18:00 every 15 minutes, when the salon keeps another count): opening it,
// the next day (PageDown), and one booking dragged to another professional's free slot,
// timed from the drop to the view painted again. The engine runs the statements the view ran.
void medirAgendaDaEquipe(fbc::Banco& banco, int repeticoes) {
    const QString conexao = TformBanco::CONEXAO_BANCO;
    const sql::Linhas l = sql::linhas(
        conexao, QStringLiteral("SELECT FIRST 1 HAGE_DATA, COUNT(*) FROM HORARIOS_AGENDADOS GROUP BY HAGE_DATA "
                                "ORDER BY 2 DESC, 1 DESC"));
    if (l.vazio()) throw fbc::Erro("a agenda não tem agendamentos para a medição");
    const QDate dia = l.linhas[0][0].toDate();
    if (agenda::horariosGravados(conexao).size() != 40) {
        agenda::QuadroDeHorarios q;
        q.abertura = 8 * 60;
        q.fechamento = 18 * 60;
        q.intervalo = 15;
        agenda::substituirHorarios(conexao, agenda::gerarHorarios(q));
    }
    QStringList codigos;
    for (const auto& r : sql::linhas(conexao,
                                     QStringLiteral("SELECT FIRST 20 F.FUN_CODIGO FROM FUNCIONARIOS F ORDER BY "
                                                    "(SELECT COUNT(*) FROM HORARIOS_AGENDADOS A WHERE "
                                                    "A.HAG_PROFISSIONAL = F.FUN_CODIGO AND A.HAGE_DATA = :d) DESC, "
                                                    "F.FUN_CODIGO"),
                                     {{QStringLiteral("d"), dia}})
                             .linhas)
        codigos << r[0].toString();
    while (codigos.size() < 20)
        codigos << sql::inserirRetornando(conexao,
                                          QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_STATUS) VALUES "
                                                         "(:n, 1) RETURNING FUN_CODIGO"),
                                          {{QStringLiteral("n"), QStringLiteral("PROFISSIONAL %1").arg(codigos.size() + 1)}})
                       .toString();
    sql::executar(conexao,
                  QStringLiteral("UPDATE OR INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) VALUES (:k, :v, "
                                 "'Profissionais da agenda') MATCHING (CHAVE)"),
                  {{QStringLiteral("k"), agenda::chaveProfissionaisDaAgenda()},
                   {QStringLiteral("v"), codigos.join(QLatin1Char(';'))}});

    QWidget principal;
    principal.resize(1920, 1080);
    std::unique_ptr<atendimento_janelas::TformAgendaEquipe> janela;
    MotorDaGrade m(banco);
    relatarProgresso(QStringLiteral("agenda da equipe: %1 agendamentos em %2")
                         .arg(l.linhas[0][1].toInt())
                         .arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
    repetirJanela(QStringLiteral("Abrir a agenda da equipe no dia mais cheio (20 profissionais, 40 horários)"),
                  repeticoes, [&] {
                      if (janela) janela->hide();
                      janela.reset();
                      TempoGrade t = medirJanela(
                          [&]() -> QWidget* {
                              janela = std::make_unique<atendimento_janelas::TformAgendaEquipe>(&principal);
                              janela->resize(1900, 1000);
                              janela->definirDia(dia);
                              janela->show();
                              return janela.get();
                          },
                          [] { return 0.0; });
                      t.motor = motorDaJanela(banco, m, registro());
                      return t;
                  });
    atendimento_janelas::VisaoDoDia* visao = janela->visao;
    if (int(visao->colunas().size()) != 20 || visao->horarios().size() != 40)
        throw fbc::Erro("a agenda da equipe não abriu com 20 profissionais e 40 horários");

    // The front desk on the busiest day (as if it were today): its one statement and the list
    // drawn, from a clock set on the day before to that day.
    repetirJanela(QStringLiteral("Abrir as chegadas de hoje (recepção) no dia mais cheio"), repeticoes, [&] {
        janela->definirAgora(QDateTime(dia.addDays(-1), QTime(10, 0)));
        QCoreApplication::processEvents();
        TempoGrade t = medirJanela(
            [&]() -> QWidget* {
                janela->definirAgora(QDateTime(dia, QTime(10, 0)));
                return janela->lista_chegadas;
            },
            [] { return 0.0; });
        if (janela->chegadas().empty()) throw fbc::Erro("as chegadas do dia mais cheio não foram lidas");
        t.motor = motorDaJanela(banco, m, registro());
        return t;
    });

    repetirJanela(QStringLiteral("Dia seguinte na agenda da equipe (PageDown)"), repeticoes, [&] {
        janela->definirDia(dia);
        QCoreApplication::processEvents();
        visao->setFocus();
        TempoGrade t = medirJanela(
            [&]() -> QWidget* {
                QTest::keyClick(visao, Qt::Key_PageDown);
                return visao->viewport();
            },
            [] { return 0.0; });
        if (janela->dia() != dia.addDays(1)) throw fbc::Erro("PageDown não levou ao dia seguinte");
        t.motor = motorDaJanela(banco, m, registro());
        return t;
    });

    // A booking of one slot that goes back and forth between two free cells of the day.
    janela->definirDia(dia);
    QCoreApplication::processEvents();
    std::vector<std::pair<int, int>> livres;
    for (int c = 0; c < int(visao->colunas().size()) && livres.size() < 2; ++c)
        for (int li = 0; li < int(visao->horarios().size()) && livres.size() < 2; ++li)
            if (!visao->blocoNaCelula(c, li) && (livres.empty() || livres[0].first != c)) livres.push_back({c, li});
    if (livres.size() < 2) throw fbc::Erro("o dia mais cheio não tem dois horários livres");
    agenda::Agendamento a;
    a.profissional = visao->colunas()[size_t(livres[0].first)].profissional;
    a.data = dia;
    a.inicio = visao->horaDaLinha(livres[0].second);
    a.fim = a.inicio.addSecs(15 * 60);
    a.descricao = QStringLiteral("MEDIÇÃO DO ARRASTO");
    const int codigo = agenda::agendar(conexao, a, true);
    QCoreApplication::processEvents();
    janela->definirDia(dia.addDays(1));
    janela->definirDia(dia);
    QCoreApplication::processEvents();
    int vez = 0;
    repetirJanela(QStringLiteral("Arrastar e soltar um agendamento na agenda da equipe (da soltura à repintura)"),
                  repeticoes, [&] {
                      const auto destino = livres[size_t(++vez % 2)];
                      // The block is scrolled into sight and picked up; the drop is what is timed.
                      visao->localizar(codigo);
                      QCoreApplication::processEvents();
                      const QRect r = visao->retanguloDoBloco(codigo);
                      visao->definirCelula(destino.first, destino.second);
                      const QRect alvo = visao->retanguloDaCelula(destino.first, destino.second);
                      if (r.isEmpty() || alvo.isEmpty()) throw fbc::Erro("o bloco ou o destino não estão à vista");
                      const QPoint pega = r.center();
                      const QPoint solta(alvo.center().x(), pega.y() + (alvo.top() - r.top()));
                      QWidget* tela = visao->viewport();
                      QTest::mousePress(tela, Qt::LeftButton, {}, pega);
                      QTest::mouseMove(tela, pega + QPoint(10, 10));
                      QTest::mouseMove(tela, solta);
                      TempoGrade t = medirJanela(
                          [&]() -> QWidget* {
                              QTest::mouseRelease(tela, Qt::LeftButton, {}, solta);
                              return tela;
                          },
                          [] { return 0.0; });
                      const auto movido = agenda::lerAgendamento(conexao, codigo);
                      if (!movido || movido->inicio != visao->horaDaLinha(destino.second) ||
                          movido->profissional != visao->colunas()[size_t(destino.first)].profissional)
                          throw fbc::Erro("o agendamento arrastado não foi movido");
                      t.motor = motorDaJanela(banco, m, registro());
                      return t;
                  });
    janela->hide();
    janela.reset();
    agenda::removerAgendamento(conexao, codigo);
}

// Bookings through the overlap rule: one booking with two services, on a day of its own,
// by the busiest professional (the engine books its twin on another day); then four
// workstations, each on its own attachment and thread, book the same professional's day at
// once, 15-minute bookings side by side, every one of them contending for the same control
// row: each booking's time from the call to its return, retries included.
void medirAgendamentos(fbc::Banco& banco, int repeticoes) {
    const QString conexao = TformBanco::CONEXAO_BANCO;
    const sql::Linhas l = sql::linhas(
        conexao, QStringLiteral("SELECT FIRST 1 HAG_PROFISSIONAL, MAX(HAGE_DATA) FROM HORARIOS_AGENDADOS "
                                "GROUP BY HAG_PROFISSIONAL ORDER BY COUNT(*) DESC"));
    if (l.vazio()) throw fbc::Erro("a agenda não tem agendamentos para a medição");
    const int profissional = l.linhas[0][0].toInt();
    QDate livre = l.linhas[0][1].toDate().addDays(60);
    const sql::Linhas sv = sql::linhas(
        conexao, QStringLiteral("SELECT FIRST 2 SER_CODIGO FROM SERVICOS ORDER BY SER_CODIGO"));
    std::vector<int> servicos;
    for (const auto& r : sv.linhas) servicos.push_back(r[0].toInt());
    const int intervalo = agenda::intervaloDaAgenda(conexao);

    QDate dia;
    comparar(
        QStringLiteral("Agendar com dois serviços (a regra de sobreposição no banco)"), repeticoes,
        [&] {
            dia = livre;
            livre = livre.addDays(1);
            agenda::Agendamento a;
            a.profissional = profissional;
            a.data = dia;
            a.inicio = QTime(10, 0);
            a.descricao = QStringLiteral("MEDIÇÃO");
            a.servicos = servicos;
            QCoreApplication::processEvents();
            registro().limpar();
            QElapsedTimer t;
            t.start();
            a.fim = agenda::fimPelaDuracao(a.inicio, agenda::duracaoDosServicos(conexao, servicos), intervalo);
            agenda::agendar(conexao, a, false);
            return ms(t);
        },
        [&] {
            const Registro feito = registro();
            const QVariant deste(dia), gemeo(dia.addDays(3650));
            return motorDaOperacao(banco, feito.comandos,
                                   [&](const QVariant& v) { return v == deste ? gemeo : v; });
        });

    constexpr int estacoes = 4;
    constexpr int porEstacao = 12;
    std::vector<double> tempos;
    std::mutex guarda;
    const long long antes = plataforma::repeticoesPorConflito();
    int recusas = 0, falhas = 0;
    sql::definirObservador({});  // the record of statements belongs to one thread
    for (int rodada = 0; rodada < repeticoes; ++rodada) {
        const QDate doDia = livre;
        livre = livre.addDays(1);
        std::barrier largada(estacoes);
        std::vector<std::thread> threads;
        for (int e = 0; e < estacoes; ++e)
            threads.emplace_back([&, e] {
                const QString nome = QStringLiteral("medicao_estacao_%1").arg(e);
                {
                    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
                    db.setDatabaseName(formBanco->alvo().database);
                    db.setUserName(QStringLiteral("SYSDBA"));
                    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
                    db.open();
                    largada.arrive_and_wait();
                    for (int k = 0; k < porEstacao; ++k) {
                        agenda::Agendamento a;
                        a.profissional = profissional;
                        a.data = doDia;
                        a.inicio = QTime(8, 0).addSecs((k * estacoes + e) * 15 * 60);
                        a.fim = a.inicio.addSecs(15 * 60);
                        a.descricao = QStringLiteral("ESTAÇÃO %1").arg(e + 1);
                        QElapsedTimer t;
                        t.start();
                        try {
                            agenda::agendar(nome, a, true);
                            const double r = ms(t);
                            std::lock_guard<std::mutex> g(guarda);
                            tempos.push_back(r);
                        } catch (const atendimento::Recusa&) {
                            std::lock_guard<std::mutex> g(guarda);
                            ++recusas;
                        } catch (const std::exception& erro) {
                            std::lock_guard<std::mutex> g(guarda);
                            if (falhas++ == 0) relatarProgresso(QStringLiteral("falha: %1").arg(QString::fromUtf8(erro.what())));
                        }
                    }
                    db.close();
                }
                QSqlDatabase::removeDatabase(nome);
            });
        for (auto& t : threads) t.join();
    }
    observarComandos();
    const long long repetidas = plataforma::repeticoesPorConflito() - antes;
    std::sort(tempos.begin(), tempos.end());
    const double p95 = tempos.empty() ? NADA : tempos[std::min(tempos.size() - 1, tempos.size() * 95 / 100)];
    const QString base = QStringLiteral("4 estações agendando o mesmo profissional no mesmo dia (%1 agendamentos, "
                                        "%2 repetidos por conflito, %3 recusados, %4 falhas)")
                             .arg(tempos.size())
                             .arg(repetidas)
                             .arg(recusas)
                             .arg(falhas);
    relatar(base + QStringLiteral(": mediana"), QStringLiteral("interativo"), mediana(tempos), NADA);
    relatar(base + QStringLiteral(": percentil 95"), QStringLiteral("interativo"), p95, NADA);
    relatarProgresso(QStringLiteral("%1: mediana %2 ms, p95 %3 ms").arg(base).arg(mediana(tempos), 0, 'f', 1).arg(p95, 0, 'f', 1));
}

// A list of accounts (receivables, payables): opened on its default view, then each status
// box clicked. `lado` names the side in the rows: "receber", "pagar".
void medirJanelaContas(fbc::Banco& banco, const JanelaContas& j, const QString& lado, int repeticoes) {
    QWidget principal;
    principal.resize(1280, 800);
    std::unique_ptr<TformModuloReceber> janela;
    const auto tempoDaGrade = [&] { return janela ? janela->grade()->tempoDeLeitura() : 0.0; };
    const auto abrir = [&]() -> QWidget* {
        janela = std::make_unique<TformModuloReceber>(j, &principal);
        registrarLeituras(janela->grade());
        janela->FormShow();
        janela->show();
        return janela.get();
    };
    repetirJanela(QStringLiteral("Abrir as contas a %1").arg(lado), repeticoes, [&] {
        if (janela) janela->hide();
        janela.reset();
        TempoGrade t = medirJanela(abrir, tempoDaGrade);
        MotorDaGrade m(banco);
        t.motor = motorDaJanela(banco, m, registro());
        return t;
    });
    relatarProgresso(QStringLiteral("contas a %1 na lista: %2").arg(lado).arg([&] {
        janela->grade()->esperarContagem(120000);
        return janela->grade()->rowCount();
    }()));
    MotorDaGrade motorFiltro(banco);
    for (int i = 0; i < 6; ++i) {
        QCheckBox* caixa = janela->checas[i];
        const QString rotulo = j.rotulosSituacao.value(i);
        int linhas = 0;
        repetirJanela(QStringLiteral("Filtrar as contas a %1: %2").arg(lado, rotulo), repeticoes, [&] {
            // The box is clicked unchecked; unchecking lists nothing ("Todas" unchecked lets
            // the others be clicked).
            if (janela->checas[0]->isChecked()) janela->checas[0]->setChecked(false);
            caixa->setChecked(false);
            TempoGrade t = medirJanela(
                [&]() -> QWidget* {
                    QTest::mouseClick(caixa, Qt::LeftButton);
                    return janela->ExibeDados->viewport();
                },
                tempoDaGrade);
            t.motor = motorDaJanela(banco, motorFiltro, registro());
            if (!caixa->isChecked()) throw fbc::Erro("o clique não marcou a situação");
            janela->grade()->esperarContagem(120000);
            linhas = janela->grade()->rowCount();
            return t;
        });
        relatarProgresso(QStringLiteral("%1: %2 linhas").arg(rotulo).arg(linhas));
    }
    janela->hide();
}

// The attendance list: opened on its unfinished attendances (of any day), then a day typed
// in its date filter (the newest day of the data, the fullest).
void medirListaAtendimentos(fbc::Banco& banco, int repeticoes) {
    QWidget principal;
    principal.resize(1280, 800);
    std::unique_ptr<atendimento_janelas::TformAtendimentoSalao> janela;
    const auto tempoDaGrade = [&] { return janela ? janela->grade()->tempoDeLeitura() : 0.0; };
    const auto abrir = [&]() -> QWidget* {
        janela = std::make_unique<atendimento_janelas::TformAtendimentoSalao>(&principal);
        registrarLeituras(janela->grade());
        janela->FormShow();
        janela->show();
        return janela.get();
    };
    repetirJanela(QStringLiteral("Abrir a lista de atendimentos (não finalizados)"), repeticoes, [&] {
        if (janela) janela->hide();
        janela.reset();
        TempoGrade t = medirJanela(abrir, tempoDaGrade);
        MotorDaGrade m(banco);
        t.motor = motorDaJanela(banco, m, registro());
        return t;
    });
    relatarProgresso(QStringLiteral("atendimentos não finalizados: %1").arg([&] {
        janela->grade()->esperarContagem(120000);
        return janela->grade()->rowCount();
    }()));
    const QDate dia = sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT MAX(ATE_INICIO) FROM ATENDIMENTOS"))
                          .toDateTime()
                          .date();
    MotorDaGrade motorDia(banco);
    repetirJanela(QStringLiteral("Filtrar a lista de atendimentos por dia"), repeticoes, [&] {
        janela->DateTimePicker1->setText(dia.toString(QStringLiteral("dd/MM/yyyy")));
        TempoGrade t = medirJanela(
            [&]() -> QWidget* {
                janela->diaChange();
                return janela->DBCtrlGrid1->viewport();
            },
            tempoDaGrade);
        t.motor = motorDaJanela(banco, motorDia, registro());
        if (janela->filtro().vista != atendimento::VistaAtendimentos::Dia) throw fbc::Erro("o filtro do dia não foi aplicado");
        return t;
    });
    relatarProgresso(QStringLiteral("atendimentos do dia %1: %2").arg(dia.toString(QStringLiteral("dd/MM/yyyy"))).arg([&] {
        janela->grade()->esperarContagem(120000);
        return janela->grade()->rowCount();
    }()));
    janela->hide();
}

// Saving a new client from the client search and the list made current on it: a name early,
// in the middle and late in the alphabet (each right after the name found at that point of the
// list, so it lands there whatever the data). The user had the list open for a while (its
// count is exact) and stands on its first row. The register window is left out: its save is
// the one INSERT it runs, done here by the same road.
void medirSalvarCliente(fbc::Banco& banco, int repeticoes) {
    using namespace cadastros;
    const QString conexao = TformBanco::CONEXAO_BANCO;
    QWidget principal;
    principal.resize(1280, 800);
    TformPesquisaCadastro janela(Cadastro::Clientes, &principal);
    registrarLeituras(janela.grade());
    janela.editar = true;
    if (!janela.FormShow()) throw fbc::Erro("a pesquisa de clientes não abriu");
    janela.show();
    plataforma::GradeJanelada* grade = janela.grade();
    if (!grade->esperarContagem(120000)) throw fbc::Erro("a contagem da lista de clientes não chegou");
    const int total = grade->rowCount();
    QString nome;
    QVariant salvo;
    int numero = 0;
    definirJanelaDeCadastro(Cadastro::Clientes, [&](QWidget*, const QVariant&) -> std::optional<QVariant> {
        plataforma::inTransaction(conexao, [&] {
            salvo = sql::inserirRetornando(
                conexao, QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES (:nome) RETURNING CLI_CODIGO"),
                {{QStringLiteral(":nome"), nome + QStringLiteral(" MEDICAO %1").arg(++numero)}});
        });
        return salvo;
    });
    const auto tempoDaGrade = [&] { return grade->tempoDeLeitura(); };
    MotorDaGrade motorGrade(banco);
    QVariantList criados;
    const struct {
        const char* onde;
        double fracao;
    } pontos[] = {{"no início", 0.02}, {"no meio", 0.5}, {"no fim", 0.98}};
    for (const auto& ponto : pontos) {
        nome = grade->valor(std::min(total - 1, int(total * ponto.fracao)), QStringLiteral("CLI_NOME")).toString();
        repetirJanela(QStringLiteral("Salvar um cliente novo e ir à sua linha na pesquisa (nome %1 do alfabeto)")
                          .arg(QString::fromUtf8(ponto.onde)),
                      repeticoes, [&] {
                          janela.ui->ExibeDados->setCurrentIndex(grade->index(0, 0));
                          janela.ui->ExibeDados->setFocus();
                          TempoGrade t = medirJanela(
                              [&]() -> QWidget* {
                                  janela.bntCadastrarClick();
                                  return janela.ui->ExibeDados->viewport();
                              },
                              tempoDaGrade);
                          criados << salvo;
                          const int atual = janela.ui->ExibeDados->currentIndex().row();
                          if (grade->chaveDaLinha(atual) != salvo)
                              throw fbc::Erro("a lista não ficou na linha do cliente salvo");
                          // The engine: the same INSERT (rolled back: the commit's forced
                          // write is in the action's total only, as in no other figure) and
                          // the grid's reads.
                          t.motor = motorDaJanela(banco, motorGrade, registro());
                          return t;
                      });
        relatarProgresso(QStringLiteral("%1: linha estimada %2; linha exata %3").arg(nome).arg([&] {
            return janela.ui->ExibeDados->currentIndex().row();
        }()).arg([&] {
            grade->esperarContagem(120000);
            return janela.ui->ExibeDados->currentIndex().row();
        }()));
    }
    janela.hide();
    definirJanelaDeCadastro(Cadastro::Clientes, {});
    // The clients saved, and the engine's twins.
    sql::executar(conexao, QStringLiteral("DELETE FROM CLIENTES WHERE CLI_CODIGO >= :c AND CLI_NOME LIKE '% MEDICAO %'"),
                  {{QStringLiteral(":c"), criados.value(0)}});
}

// The attendance list's "Mostrar Tudo" and "Finalizados", and its reading again after an
// attendance closed, the current row a few pages down the whole list.
void medirVistasAtendimentos(fbc::Banco& banco, int repeticoes) {
    QWidget principal;
    principal.resize(1280, 800);
    atendimento_janelas::TformAtendimentoSalao janela(&principal);
    registrarLeituras(janela.grade());
    janela.FormShow();
    janela.show();
    const auto tempoDaGrade = [&] { return janela.grade()->tempoDeLeitura(); };
    const struct {
        const char* acao;
        QPushButton* botao;
        atendimento::VistaAtendimentos vista;
    } vistas[] = {{"Mostrar Tudo", janela.Button5, atendimento::VistaAtendimentos::Todos},
                  {"Finalizados", janela.Button6, atendimento::VistaAtendimentos::Finalizados}};
    for (const auto& v : vistas) {
        MotorDaGrade m(banco);
        repetirJanela(QStringLiteral("Lista de atendimentos: \"%1\"").arg(QString::fromUtf8(v.acao)), repeticoes, [&] {
            janela.btnNaoFinalizadosClick();
            TempoGrade t = medirJanela(
                [&]() -> QWidget* {
                    QTest::mouseClick(v.botao, Qt::LeftButton);
                    return janela.DBCtrlGrid1->viewport();
                },
                tempoDaGrade);
            t.motor = motorDaJanela(banco, m, registro());
            if (janela.filtro().vista != v.vista) throw fbc::Erro("a vista da lista não mudou");
            return t;
        });
    }
    janela.mostrarTudoClick();
    janela.grade()->esperarContagem(120000);
    MotorDaGrade m(banco);
    repetirJanela(QStringLiteral("Lista de atendimentos: ler de novo após fechar um atendimento (Mostrar Tudo, linha 300)"),
                  repeticoes, [&] {
                      janela.DBCtrlGrid1->setCurrentIndex(janela.grade()->index(300, 0));
                      const QVariant chave = janela.grade()->chaveDaLinha(300);
                      TempoGrade t = medirJanela(
                          [&]() -> QWidget* {
                              janela.recarregar();
                              return janela.DBCtrlGrid1->viewport();
                          },
                          tempoDaGrade);
                      t.motor = motorDaJanela(banco, m, registro());
                      if (janela.grade()->chaveDaLinha(janela.DBCtrlGrid1->currentIndex().row()) != chave)
                          throw fbc::Erro("a lista não ficou no atendimento em que estava");
                      janela.grade()->esperarContagem(120000);
                      return t;
                  });
    janela.hide();
}

// Receiving one account in full, and receiving by client over a client's 24 open accounts.
// Each receipt is undone between runs (the accounts as they were; the cash rows stay), so
// the program and the engine always find the same accounts open.
void medirRecebimentos(fbc::Banco& banco, int repeticoes) {
    const QString conexao = TformBanco::CONEXAO_BANCO;
    struct Estado {
        int codigo;
        QVariant recebido, data, hora;
    };
    const auto guardar = [&](const QString& condicao, const QVariantMap& valores) {
        const sql::Linhas l = sql::linhas(
            conexao, QStringLiteral("SELECT REC_CODIGO, REC_VR_RECEBIDO, REC_DT_RECEBIMENTO, "
                                    "REC_HR_RECEBIMENTO FROM RECEBER WHERE ") + condicao,
            valores);
        std::vector<Estado> e;
        for (const auto& r : l.linhas) e.push_back({r[0].toInt(), r[1], r[2], r[3]});
        return e;
    };
    const auto desfazer = [&](const std::vector<Estado>& estados) {
        plataforma::inTransaction(conexao, [&] {
            for (const Estado& e : estados)
                sql::executar(conexao,
                              QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = :r, "
                                             "REC_DT_RECEBIMENTO = :d, REC_HR_RECEBIMENTO = :h "
                                             "WHERE REC_CODIGO = :c"),
                              {{QStringLiteral("r"), e.recebido},
                               {QStringLiteral("d"), e.data},
                               {QStringLiteral("h"), e.hora},
                               {QStringLiteral("c"), e.codigo}});
        });
    };

    // One account: the oldest still fully open one of the newest month.
    const int conta = sql::valor(
        conexao, QStringLiteral("SELECT FIRST 1 REC_CODIGO FROM RECEBER WHERE "
                                "COALESCE(REC_VR_RECEBIDO, 0) = 0 AND REC_CONTA <> 'CARNÊ' "
                                "ORDER BY REC_CODIGO DESC")).toInt();
    if (conta == 0) throw fbc::Erro("não há conta a receber em aberto");
    const std::vector<Estado> estadoConta =
        guardar(QStringLiteral("REC_CODIGO = :c"), {{QStringLiteral("c"), conta}});
    comparar(
        QStringLiteral("Receber uma conta"), repeticoes,
        [&] {
            desfazer(estadoConta);
            const std::optional<financas::ContaLida> lida =
                financas::lerContaReceber(conexao, conta);
            QCoreApplication::processEvents();
            registro().limpar();
            QElapsedTimer t;
            t.start();
            financas::receber(conexao, {conta, lida->conta.total, lida->conta.recebido},
                                {lida->aberto(), {}, QStringLiteral("DINHEIRO")},
                                QDateTime::currentDateTime());
            return ms(t);
        },
        [&] {
            const Registro feito = registro();
            desfazer(estadoConta);
            return motorDaOperacao(banco, feito.comandos);
        },
        true, QStringLiteral("interativo"));
    desfazer(estadoConta);

    // The client who owes the most open accounts.
    const sql::Linhas devedor = sql::linhas(
        conexao, QStringLiteral("SELECT FIRST 1 REC_CLIENTE, COUNT(*) FROM RECEBER WHERE "
                                "COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL AND REC_CLIENTE IS NOT NULL "
                                "GROUP BY REC_CLIENTE ORDER BY 2 DESC"));
    if (devedor.vazio()) throw fbc::Erro("nenhum cliente em débito");
    const int cliente = devedor.linhas[0][0].toInt();
    const int abertas = devedor.linhas[0][1].toInt();
    const std::vector<Estado> estadoCliente =
        guardar(QStringLiteral("REC_CLIENTE = :c AND COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL"),
                {{QStringLiteral("c"), cliente}});
    int alteradas = 0;
    comparar(
        QStringLiteral("Receber do cliente a dívida inteira (%1 contas em aberto)").arg(abertas),
        repeticoes,
        [&] {
            desfazer(estadoCliente);
            const financas::AbertasDoCliente a = financas::abertasDoCliente(conexao, cliente);
            financas::QuitacaoDigitada d;
            d.conta = QStringLiteral("RECEBIMENTO DE CLIENTE");
            d.documento = QStringLiteral("MEDICAO");
            d.observacao = QStringLiteral("Recebimento da medição");
            d.quitacao = {a.aberto, {}, QStringLiteral("DINHEIRO")};
            QCoreApplication::processEvents();
            registro().limpar();
            QElapsedTimer t;
            t.start();
            alteradas = financas::receberDoCliente(conexao, cliente, d, 1,
                                                     QDateTime::currentDateTime())
                            .contasAlteradas;
            return ms(t);
        },
        [&] {
            const Registro feito = registro();
            desfazer(estadoCliente);
            return motorDaOperacao(banco, feito.comandos);
        },
        true, QStringLiteral("interativo"));
    desfazer(estadoCliente);
    relatarProgresso(QStringLiteral("cliente %1: %2 contas em aberto, %3 recebidas de uma vez")
                         .arg(cliente).arg(abertas).arg(alteradas));
}

// The receivables/payables balance over the newest year of due dates, and one employee's
// commission over a month of the cash book (the employee with the most rows, the newest
// whole month); each against the engine running the same statements.
// The engine alone for the one-off statements the program ran last, each in a transaction
// of its own, as the helpers run them.
double motorDosComandos(fbc::Banco& banco) {
    double t = 0;
    for (const sql::Execucao& e : registro().comandos) t += motor(banco, posicional(e.sql, e.valores), -1);
    return t;
}

// The engine's plan of each statement the last measured action ran, for the progress output:
// which index each table is read by.
void relatarPlanos(fbc::Banco& banco) {
    for (const sql::Execucao& e : registro().comandos) {
        fbc::Transacao tr(banco);
        fbc::Comando c(tr, posicional(e.sql, e.valores).sql);
        relatarProgresso(QStringLiteral("plano: %1").arg(QString::fromStdString(c.plano()).simplified()));
    }
}

// The figures under the attendance list (one aggregate over the view's own filter), for the
// view the list opens on, a day and every attendance.
void medirNumerosDaLista(fbc::Banco& banco, int repeticoes) {
    const QDate dia = sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT MAX(ATE_INICIO) FROM ATENDIMENTOS"))
                          .toDateTime()
                          .date();
    atendimento::FiltroAtendimentos doDia;
    doDia.vista = atendimento::VistaAtendimentos::Dia;
    doDia.dia = dia;
    atendimento::FiltroAtendimentos todos;
    todos.vista = atendimento::VistaAtendimentos::Todos;
    const std::pair<QString, atendimento::FiltroAtendimentos> vistas[] = {
        {QStringLiteral("não finalizados"), atendimento::FiltroAtendimentos{}},
        {QStringLiteral("um dia"), doDia},
        {QStringLiteral("todos"), todos}};
    // As the window sums: on a reading attachment of its own (kept here between the runs).
    plataforma::ConexaoLeitura leitura(formBanco->alvo());
    for (const auto& [nome, f] : vistas) {
        atendimento::NumerosDaLista n;
        const auto [instrucao, valores] = atendimento::consultaDosNumeros(f);
        Posicional p;
        p.sql = instrucao.toStdString();
        p.valores.assign(valores.begin(), valores.end());
        comparar(
            QStringLiteral("Números da lista de atendimentos (%1)").arg(nome), repeticoes,
            [&] {
                QElapsedTimer t;
                t.start();
                n = atendimento::numerosDaLista(leitura, f);
                return ms(t);
            },
            [&] { return motor(banco, p, -1); });
        relatarProgresso(QStringLiteral("números (%1): %2").arg(nome, atendimento::textoDosNumeros(n)));
        fbc::Transacao tr(banco);
        relatarProgresso(QStringLiteral("plano: %1").arg(QString::fromStdString(fbc::Comando(tr, p.sql).plano()).simplified()));
    }
}

void medirBalancoEComissao(fbc::Banco& banco, int repeticoes) {
    const QString conexao = TformBanco::CONEXAO_BANCO;
    const QDate ultimo = dataDoCaixa(banco, "SELECT MAX(CAIXA_DATA) FROM CAIXA");
    {
        // Six months each side of the newest cash day: overdue and coming accounts.
        const QDate inicio = ultimo.addMonths(-6), fim = inicio.addYears(1).addDays(-1);
        financas::Balanco b;
        comparar(
            QStringLiteral("Balanço receber/pagar de um ano de vencimentos"), repeticoes,
            [&] {
                registro().limpar();
                QElapsedTimer t;
                t.start();
                b = financas::calcularBalanco(conexao, inicio, fim);
                return ms(t);
            },
            [&] { return motorDosComandos(banco); });
        relatarProgresso(QStringLiteral("balanço de %1 a %2: receber %3, pagar %4")
                             .arg(inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate), b.receber.exibicao(),
                                  b.pagar.exibicao()));
    }
    const sql::Linhas quem = sql::linhas(
        conexao, QStringLiteral("SELECT FIRST 1 CAIXA_FUNCIONARIO, COUNT(*) FROM CAIXA WHERE CAIXA_VCOMISSAO > 0 "
                                "GROUP BY CAIXA_FUNCIONARIO ORDER BY 2 DESC"));
    if (quem.vazio()) return;
    const int funcionario = quem.linhas[0][0].toInt();
    const QDate inicio = QDate(ultimo.year(), ultimo.month(), 1).addMonths(-1);
    const QDate fim = inicio.addMonths(1).addDays(-1);
    Dinheiro comissao;
    comparar(
        QStringLiteral("Comissão de um funcionário em um mês do livro caixa"), repeticoes,
        [&] {
            registro().limpar();
            QElapsedTimer t;
            t.start();
            comissao = financas::comissaoDoPeriodo(conexao, funcionario, inicio, fim);
            return ms(t);
        },
        [&] { return motorDosComandos(banco); });
    relatarProgresso(QStringLiteral("funcionário %1 (%2 linhas com comissão no caixa), %3 a %4: comissão %5")
                         .arg(funcionario)
                         .arg(quem.linhas[0][1].toLongLong())
                         .arg(inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate), comissao.exibicao()));
}

// The owner's charts: the window opened on its period (its one statement, the chart and the
// numbers under it built, one paint), against the engine running that statement.
void medirGraficos(fbc::Banco& banco, int repeticoes) {
    const QDate ultimo = dataDoCaixa(banco, "SELECT MAX(CAIXA_DATA) FROM CAIXA");
    const struct {
        TipoGrafico tipo;
        const char* acao;
    } graficos[] = {
        {TipoGrafico::CaixaAnual, "Gráfico do caixa anual (um ano, por mês)"},
        {TipoGrafico::CaixaMensal, "Gráfico do caixa mensal (um mês, por dia)"},
        {TipoGrafico::CaixaDiario, "Gráfico do caixa diário (um dia, por forma de pagamento)"},
        {TipoGrafico::Inadimplencia, "Gráfico de inadimplência (contas em aberto por mês)"},
    };
    for (const auto& g : graficos) {
        qsizetype linhas = 0;
        comparar(
            QString::fromUtf8(g.acao), repeticoes,
            [&] {
                registro().limpar();
                QElapsedTimer t;
                t.start();
                TformModuloGraficos w(g.tipo);
                w.resize(1000, 740);
                w.FormShow(ultimo);
                w.show();
                esperarPintura(&w);
                const double r = ms(t);
                linhas = w.dados().tabela.linhas.size();
                return r;
            },
            [&] { return motorDosComandos(banco); }, true, QStringLiteral("grafico"));
        relatarProgresso(QStringLiteral("%1 em %2: %3 linhas na tabela")
                             .arg(QString::fromUtf8(g.acao), ultimo.toString(Qt::ISODate))
                             .arg(linhas));
        // To look at the charts of a generated salon: VORN_CAPTURAS=folder keeps each window
        // as a picture and its printed page as a PDF.
        const QString capturas = qEnvironmentVariable("VORN_CAPTURAS");
        if (capturas.isEmpty()) continue;
        QDir().mkpath(capturas);
        TformModuloGraficos w(g.tipo);
        w.resize(1000, 740);
        w.FormShow(ultimo);
        w.show();
        esperarPintura(&w);
        const QString nome = QDir(capturas).filePath(QStringLiteral("grafico%1").arg(int(g.tipo)));
        w.grab().save(nome + QStringLiteral(".png"));
        QTimer::singleShot(0, [&] {
            if (auto* v = qobject_cast<relatorios::TformVisualizarRelatorio*>(QApplication::activeModalWidget())) {
                QString erro;
                if (!v->relatorio().gravarPdf(nome + QStringLiteral(".pdf"), erro)) relatarProgresso(erro);
                v->close();
            }
        });
        w.bntImprimirClick();
    }
}

// The services' commissions of every professional over the newest whole month of finalized
// attendances: the report's one statement read whole, as the window's figures and the
// employee payment's suggestion read it, against the engine running the same statement.
void medirComissoesServicos(fbc::Banco& banco, int repeticoes) {
    const QString conexao = TformBanco::CONEXAO_BANCO;
    const QDate ultimo = dataDoCaixa(
        banco, "SELECT MAX(CAST(COALESCE(ATE_FINALIZADO, ATE_FIM, ATE_INICIO) AS DATE)) FROM ATENDIMENTOS WHERE ATE_STATUS = 1");
    if (!ultimo.isValid()) return;
    const QDate inicio = QDate(ultimo.year(), ultimo.month(), 1).addMonths(-1);
    const atendimento::FiltroComissoes f{inicio, inicio.addMonths(1).addDays(-1), std::nullopt};
    int lidas = 0;
    comparar(
        QStringLiteral("Lista de comissões dos serviços de um mês (todas as linhas)"), repeticoes,
        [&] {
            registro().limpar();
            const atendimento::ConsultaComissoes c = atendimento::consultaComissoes(f);
            QElapsedTimer t;
            t.start();
            lidas = sql::linhas(conexao, c.sql, c.valores).quantidade();
            return ms(t);
        },
        [&] { return motorDosComandos(banco); });
    std::map<int, atendimento::ComissaoProfissional> r;
    comparar(
        QStringLiteral("Comissões dos serviços de um mês, totais por profissional"), repeticoes,
        [&] {
            registro().limpar();
            QElapsedTimer t;
            t.start();
            r = atendimento::comissoesDoPeriodo(conexao, f);
            return ms(t);
        },
        [&] { return motorDosComandos(banco); });
    int linhas = 0;
    Dinheiro total;
    int maisServicos = 0, deQuem = 0;
    for (const auto& [codigo, p] : r) {
        linhas += p.linhas;
        total += p.comissao;
        if (p.linhas > maisServicos) {
            maisServicos = p.linhas;
            deQuem = codigo;
        }
    }
    // What the employee payment offers: the unpaid lines of the busiest professional's month.
    if (deQuem > 0) {
        atendimento::OfertaComissoes oferta;
        comparar(
            QStringLiteral("Oferta das comissões de serviços não pagas de um profissional em um mês (%1 serviços)")
                .arg(maisServicos),
            repeticoes,
            [&] {
                registro().limpar();
                QElapsedTimer t;
                t.start();
                oferta = atendimento::ofertaDeComissoes(conexao, deQuem, f.inicio, f.fim,
                                                        atendimento::BaseComissao::ValorCobrado);
                return ms(t);
            },
            [&] { return motorDosComandos(banco); });
        relatarProgresso(QStringLiteral("oferta: %1 serviços não pagos, %2").arg(oferta.aPagar.size()).arg(oferta.naoPaga.exibicao()));
        relatarPlanos(banco);
    }
    relatarProgresso(QStringLiteral("comissões de %1 a %2: %3 profissionais, %4 serviços (%5 linhas lidas), %6")
                         .arg(f.inicio.toString(Qt::ISODate), f.fim.toString(Qt::ISODate))
                         .arg(r.size())
                         .arg(linhas)
                         .arg(lidas)
                         .arg(total.exibicao()));
}

// The engine's plan of each statement the last action ran (told on the progress lines); a
// statement that reads a whole table (NATURAL) is told as such.
int planosDosComandos(fbc::Banco& banco) {
    int naturais = 0;
    std::set<QString> vistos;
    fbc::Transacao t(banco);
    for (const sql::Execucao& e : registro().comandos) {
        if (!vistos.insert(e.sql).second) continue;
        fbc::Comando c(t, posicional(e.sql, e.valores).sql);
        const QString plano = QString::fromStdString(c.plano()).simplified();
        const bool natural = plano.contains(QLatin1String("NATURAL"));
        naturais += natural;
        relatarProgresso(QStringLiteral("%1%2\n      %3")
                             .arg(natural ? QStringLiteral("TABELA INTEIRA: ") : QString(), plano, e.sql.left(160)));
    }
    return naturais;
}

// The client's card opened (every read, the window laid out and painted) for a typical client
// and for the walk-in client with the most visits, and its "Mostrar mais" for the latter. The
// figures count from the newest visit's day, so the twelve months hold the data's last year.
void medirFichaDoCliente(fbc::Banco& banco, int repeticoes) {
    const QString conexao = TformBanco::CONEXAO_BANCO;
    const QDate hoje = dataDoCaixa(banco, "SELECT MAX(CAST(ATE_INICIO AS DATE)) FROM ATENDIMENTOS");
    const auto doisInteiros = [&](const char* sql, int64_t valor) {
        fbc::Transacao t(banco);
        fbc::Comando c(t, sql);
        if (c.parametros() > 0) c.inteiro(0, valor);
        c.executar();
        if (!c.proxima()) throw fbc::Erro(std::string("sem resposta: ") + sql);
        return std::pair<int, int>(int(c.lerInteiro(0)), c.colunas() > 1 ? int(c.lerInteiro(1)) : 0);
    };
    const char* maisVisitas =
        "SELECT FIRST 1 ATE_CLIENTE, COUNT(*) FROM ATENDIMENTOS WHERE ATE_CLIENTE IS NOT NULL "
        "GROUP BY ATE_CLIENTE ORDER BY 2 DESC";
    auto [avulso, visitas] = doisInteiros(maisVisitas, 0);
    if (visitas < 3000) {
        // The generated salon spreads its visits over its clients: here (in this working copy
        // only) the busiest one becomes the counter's walk-in client, taking one visit in
        // sixty of the whole history, with its lines and payments.
        fbc::Transacao t(banco);
        fbc::Comando u(t, "UPDATE ATENDIMENTOS SET ATE_CLIENTE = ? WHERE MOD(ATE_CODIGO, 60) = 7");
        u.inteiro(0, avulso);
        u.executar();
        t.commit();
        std::tie(avulso, visitas) = doisInteiros(maisVisitas, 0);
    }
    // A typical client: about a visit a month.
    const int tipico = doisInteiros("SELECT FIRST 1 ATE_CLIENTE, COUNT(*) FROM ATENDIMENTOS WHERE ATE_CLIENTE IS NOT NULL "
                                    "AND ATE_CLIENTE <> ? GROUP BY ATE_CLIENTE HAVING COUNT(*) BETWEEN 10 AND 14",
                                    avulso)
                           .first;
    const int visitasTipico = doisInteiros("SELECT COUNT(*) FROM ATENDIMENTOS WHERE ATE_CLIENTE = ?", tipico).first;
    QWidget principal;
    principal.resize(1280, 800);
    const struct {
        int cliente, visitas;
        const char* quem;
    } clientes[] = {{tipico, visitasTipico, "de um cliente típico"}, {avulso, visitas, "do cliente avulso"}};
    int naturais = 0;
    for (const auto& c : clientes) {
        std::unique_ptr<atendimento_janelas::TformFichaCliente> janela;
        const auto abrir = [&]() -> QWidget* {
            janela = std::make_unique<atendimento_janelas::TformFichaCliente>(c.cliente, &principal);
            if (!janela->carregar(hoje)) throw fbc::Erro("a ficha do cliente não abriu");
            janela->show();
            return janela.get();
        };
        repetirJanela(QStringLiteral("Abrir a ficha %1 (%2 atendimentos)")
                          .arg(QString::fromUtf8(c.quem))
                          .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(c.visitas)),
                      repeticoes, [&] {
                          janela.reset();
                          TempoGrade t = medirJanela(abrir, [] { return 0.0; });
                          MotorDaGrade m(banco);
                          t.motor = motorDaJanela(banco, m, registro());
                          return t;
                      });
        naturais += planosDosComandos(banco);
        relatarProgresso(QStringLiteral("ficha %1 (cliente %2): %3 linhas na grade, %4 em 12 meses")
                             .arg(QString::fromUtf8(c.quem))
                             .arg(c.cliente)
                             .arg(janela->grade->rowCount())
                             .arg(janela->ficha().resumo.gasto.exibicao()));
    }
    // The walk-in client's second page, then its deepest one (a page from the middle of the history).
    const atendimento::PaginaDeVisitas primeira = atendimento::visitasDoCliente(conexao, avulso);
    if (!primeira.haMais) return;
    comparar(
        QStringLiteral("Ficha do cliente avulso: \"Mostrar mais\" (os 50 anteriores)"), repeticoes,
        [&] {
            registro().limpar();
            QElapsedTimer t;
            t.start();
            const atendimento::PaginaDeVisitas p = atendimento::visitasDoCliente(conexao, avulso, primeira.fim());
            if (p.visitas.empty()) throw fbc::Erro("nenhum atendimento anterior");
            return ms(t);
        },
        [&] { return motorDosComandos(banco); });
    naturais += planosDosComandos(banco);
    if (naturais > 0) relatarProgresso(QStringLiteral("ATENÇÃO: %1 comandos da ficha leem uma tabela inteira").arg(naturais));
}

// The outbox "Mensagens aos Clientes" opened (every read, the window laid out and painted) on
// the day before the busiest day of bookings: its confirmations, the day's birthdays and the
// first page of the reminders of every client with receivables overdue, with their count;
// what it reads, without the window; the next page of reminders (the list going down); and,
// for the record, every reminder of the day read at once.
void medirMensagens(fbc::Banco& banco, int repeticoes) {
    const QString conexao = TformBanco::CONEXAO_BANCO;
    const QDate agendamentos =
        dataDoCaixa(banco, "SELECT FIRST 1 HAGE_DATA FROM HORARIOS_AGENDADOS GROUP BY HAGE_DATA ORDER BY COUNT(*) DESC");
    // The day whose next working day is that one (the window's own choice of bookings).
    QDate dia = agendamentos.addDays(-1);
    for (int i = 0; i < 7 && mensageria::proximoDiaDeExpediente(conexao, dia) != agendamentos; ++i) dia = dia.addDays(-1);
    QWidget principal;
    principal.resize(1280, 800);
    std::unique_ptr<atendimento_janelas::TformMensagensClientes> janela;
    const auto abrir = [&]() -> QWidget* {
        janela = std::make_unique<atendimento_janelas::TformMensagensClientes>(&principal, dia);
        if (!janela->carregar()) throw fbc::Erro("a janela das mensagens não abriu");
        janela->show();
        return janela.get();
    };
    repetirJanela(QStringLiteral("Abrir as mensagens aos clientes de um dia"), repeticoes, [&] {
        janela.reset();
        TempoGrade t = medirJanela(abrir, [] { return 0.0; });
        MotorDaGrade m(banco);
        t.motor = motorDaJanela(banco, m, registro());
        return t;
    });
    int naturais = planosDosComandos(banco);
    const int porPagina = atendimento_janelas::TformMensagensClientes::kLembretesPorPagina;
    mensageria::InicioDoDia inicio;
    comparar(
        QStringLiteral("Mensagens do dia como a janela as lê (confirmações, aniversários, a primeira página dos "
                       "lembretes e a contagem deles), sem a janela"),
        repeticoes,
        [&] {
            registro().limpar();
            QElapsedTimer t;
            t.start();
            inicio = mensageria::inicioDoDia(conexao, dia, agendamentos, porPagina);
            return ms(t);
        },
        [&] { return motorDosComandos(banco); });
    naturais += planosDosComandos(banco);
    if (inicio.haMaisLembretes) {
        comparar(
            QStringLiteral("Os %1 lembretes seguintes (a lista descendo)").arg(porPagina), repeticoes,
            [&] {
                registro().limpar();
                QElapsedTimer t;
                t.start();
                const auto p = mensageria::lembretesDoDia(conexao, dia, inicio.fimDosLembretes, porPagina);
                if (p.mensagens.empty()) throw fbc::Erro("nenhum lembrete na segunda página");
                return ms(t);
            },
            [&] { return motorDosComandos(banco); });
        naturais += planosDosComandos(banco);
    }
    std::vector<mensageria::Mensagem> lista;
    comparar(
        QStringLiteral("Todas as mensagens do dia de uma vez (todos os lembretes), sem a janela"), std::min(repeticoes, 5),
        [&] {
            registro().limpar();
            QElapsedTimer t;
            t.start();
            lista = mensageria::mensagensDoDia(conexao, dia, agendamentos);
            return ms(t);
        },
        [&] { return motorDosComandos(banco); });
    int porTipo[4] = {0, 0, 0, 0};
    for (const auto& m : lista) ++porTipo[int(m.tipo)];
    relatarProgresso(QStringLiteral("mensagens de %1 (agendamentos de %2): %3 confirmações, %4 aniversários, %5 lembretes "
                                    "(contados ao abrir: %6)")
                         .arg(dia.toString(Qt::ISODate), agendamentos.toString(Qt::ISODate))
                         .arg(porTipo[1])
                         .arg(porTipo[2])
                         .arg(porTipo[3])
                         .arg(inicio.lembretes));
    if (naturais > 0) relatarProgresso(QStringLiteral("ATENÇÃO: %1 comandos das mensagens leem uma tabela inteira").arg(naturais));
}

// What an owner looks at, for review: the window over the same month and the printed list's
// first page (PNG) and whole PDF, written into the program folder.
void amostraComissoes(fbc::Banco& banco, const QString& pasta) {
    const QDate ultimo = dataDoCaixa(
        banco, "SELECT MAX(CAST(COALESCE(ATE_FINALIZADO, ATE_FIM, ATE_INICIO) AS DATE)) FROM ATENDIMENTOS WHERE ATE_STATUS = 1");
    const QDate inicio = QDate(ultimo.year(), ultimo.month(), 1).addMonths(-1);
    const QDate fim = inicio.addMonths(1).addDays(-1);
    atendimento_janelas::TformComissoesProfissionais janela;
    janela.FormShow();
    janela.datainicial->setDate(inicio);
    janela.datafinal->setDate(fim);
    janela.show();
    janela.bntCalcularClick();
    QCoreApplication::processEvents();
    janela.grab().save(QDir(pasta).filePath(QStringLiteral("comissoes_janela.png")));
    relatorios::Relatorio r;
    QString erro;
    if (!r.preparar(QDir(pasta).filePath(QStringLiteral("relatorios/ComissoesProfissionais.vrel")),
                    atendimento_janelas::fontesComissoes({inicio, fim, std::nullopt}, QStringLiteral("todos")), erro) ||
        !r.gravarPdf(QDir(pasta).filePath(QStringLiteral("comissoes.pdf")), erro))
        throw fbc::Erro(erro.toStdString());
    r.imagemDaPagina(0, 0.4).save(QDir(pasta).filePath(QStringLiteral("comissoes_pagina1.png")));
    relatarProgresso(QStringLiteral("amostras: %1 páginas em %2").arg(r.totalPaginas()).arg(pasta));
}

int linhasDoCaixa(fbc::Banco& banco) {
    fbc::Transacao t(banco);
    fbc::Comando c(t, "SELECT COUNT(*) FROM CAIXA");
    c.executar();
    return c.proxima() ? int(c.lerInteiro(0)) : 0;
}

financas::Lancamento lancamentoDeMedida(int i) {
    financas::Lancamento l;
    l.conta = QStringLiteral("VENDA DE PRODUTOS");
    l.documento = QStringLiteral("MED-%1").arg(i);
    l.entrada = Dinheiro::deCentavos(1000 + i % 5000);
    l.saida = Dinheiro::deCentavos(i % 3 == 0 ? 250 : 0);
    l.formaPagamento = QStringLiteral("DINHEIRO");
    l.funcionario = 1;
    l.observacao = QStringLiteral("Lançamento da medição %1").arg(i);
    return financas::lancamentoManual(l);
}

// One booking through the cash book's routine (its statements, the wait limit, the commit),
// against the engine running the same statements with the same values in one transaction
// with its commit.
void medirLancamento(fbc::Banco& banco, const QString& conexao, int repeticoes) {
    const financas::LivroCaixa livro(conexao);
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const int linhas = linhasDoCaixa(banco);
    int n = 0;
    comparar(
        QStringLiteral("Lançar um movimento num livro caixa de %1 linhas").arg(br.toString(linhas)),
        repeticoes,
        [&] {
            registro().limpar();
            const financas::Lancamento l = lancamentoDeMedida(++n);
            QElapsedTimer t;
            t.start();
            livro.lancar(l, QDateTime::currentDateTime());
            return ms(t);
        },
        // The booking the program just made, on the engine alone.
        [&] { return motorDaOperacao(banco, registro().comandos); },
        true, QStringLiteral("lancamento"));
}

// A cash book of `linhas` rows in a database of its own, restored from the program's empty
// database and booked through the program's routine; its connection's name.
QString livroDeLinhas(const QString& pasta, int linhas) {
    const QString conexao = QStringLiteral("LivroMedicao");
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("LIVRO_MEDICAO.FDB"));
    QFile::remove(arquivo);
    plataforma::FirebirdTarget alvo = formBanco->alvo();
    alvo.database = arquivo;
    const plataforma::GbakResult r = plataforma::restoreDatabase(
        QDir(pasta).filePath(QStringLiteral("SALAO_DADOS_VAZIO.fbk")), alvo);
    if (!r.ok) throw fbc::Erro("o banco vazio não foi restaurado: " + r.error.toStdString());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), conexao);
    db.setDatabaseName(arquivo);
    db.setUserName(alvo.user);
    db.setPassword(alvo.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) throw fbc::Erro("o livro da medição não abriu");
    esquema::atualizarEsquema(conexao, [] {});
    const financas::LivroCaixa livro(conexao);
    plataforma::inTransaction(conexao, [&] {
        for (int i = 0; i < linhas; ++i)
            livro.lancar(lancamentoDeMedida(100000 + i), QDateTime::currentDateTime().addSecs(i - linhas));
    });
    return conexao;
}

// The corrections of the cash book over the whole book: the check of the balance chain, read
// in the window's batches, against the engine reading the same columns in key order; and the
// deletion of the oldest row, which moves every later balance, against the engine running
// the same statements, with another workstation (an attachment of its own on a thread of its
// own) booking meanwhile: how long its booking waits, and whether it lands.
void medirCorrecoesDoCaixa(fbc::Banco& banco, int repeticoesConferencia) {
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const int linhas = linhasDoCaixa(banco);
    comparar(
        QStringLiteral("Conferir os saldos do caixa (%1 linhas, lotes de 5.000)").arg(br.toString(linhas)),
        repeticoesConferencia,
        [&] {
            QElapsedTimer t;
            t.start();
            financas::ConferenciaSaldos c(TformBanco::CONEXAO_BANCO);
            while (c.proximoLote(5000)) {
            }
            const double tempo = ms(t);
            relatarProgresso(QStringLiteral("conferência: %1 linhas lidas, %2 saldos errados")
                                 .arg(c.lidas()).arg(c.quebrados().size()));
            return tempo;
        },
        [&] {
            QElapsedTimer t;
            t.start();
            fbc::Transacao tr(banco);
            fbc::Comando c(tr, "SELECT CAIXA_CODIGO, CAIXA_DATA, COALESCE(CAIXA_ENTRADA, 0) + "
                               "COALESCE(CAIXA_RJUROS, 0) - COALESCE(CAIXA_SAIDA, 0) - "
                               "COALESCE(CAIXA_PJUROS, 0), CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO");
            c.executar();
            int64_t anterior = 0, quebrados = 0;
            while (c.proxima()) {
                const int64_t gravado = c.ehNulo(3) ? 0 : c.lerCentavos(3);
                if (c.ehNulo(3) || gravado != anterior + c.lerCentavos(2)) ++quebrados;
                anterior = gravado;
            }
            tr.commit();
            return ms(t);
        },
        false, QStringLiteral("caixaLongo"));

    // The oldest row goes: every other row's balance moves.
    const auto primeira = [&] {
        fbc::Transacao tr(banco);
        fbc::Comando c(tr, "SELECT FIRST 1 CAIXA_CODIGO, COALESCE(CAIXA_ENTRADA, 0) + COALESCE(CAIXA_RJUROS, 0) - "
                           "COALESCE(CAIXA_SAIDA, 0) - COALESCE(CAIXA_PJUROS, 0) FROM CAIXA ORDER BY CAIXA_CODIGO");
        c.executar();
        c.proxima();
        return std::make_pair(c.lerInteiro(0), c.lerCentavos(1));
    };
    const int posteriores = linhas - 1;
    const financas::LivroCaixa livro(TformBanco::CONEXAO_BANCO);
    double programa = NADA, espera = NADA;
    QString desfecho;
    {
        const int codigo = int(primeira().first);
        // The other workstation books as soon as the deletion has the lock.
        std::atomic<bool> comecou{false};
        QElapsedTimer relogioOutra;
        QThread* outra = QThread::create([&] {
            const QString nome = QStringLiteral("OutraEstacaoMedicao");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
                db.setDatabaseName(formBanco->alvo().database);
                db.setUserName(formBanco->alvo().user);
                db.setPassword(formBanco->alvo().password);
                db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
                db.open();
                while (!comecou.load()) QThread::msleep(1);
                QThread::msleep(200);  // the deletion holds the lock by now
                relogioOutra.start();
                try {
                    financas::LivroCaixa(nome).lancar(lancamentoDeMedida(424242), QDateTime::currentDateTime());
                    desfecho = QStringLiteral("lançou");
                } catch (const plataforma::DbError& e) {
                    desfecho = e.message();
                }
                espera = ms(relogioOutra);
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
        });
        outra->start();
        QElapsedTimer t;
        t.start();
        comecou = true;
        int movidas = 0;
        livro.apagar(codigo, &movidas);
        programa = ms(t);
        outra->wait();
        delete outra;
        relatarProgresso(QStringLiteral("apagar: %1 saldos movidos em %2 ms; o lançamento da outra estação "
                                        "esperou %3 ms: %4")
                             .arg(movidas).arg(programa, 0, 'f', 0).arg(espera, 0, 'f', 0).arg(desfecho));
    }
    double motor = NADA;
    {
        const auto [codigo, liquido] = primeira();
        QElapsedTimer t;
        t.start();
        fbc::Transacao tr(banco);
        tr.executar("UPDATE OR INSERT INTO CAIXA_CONTROLE (CTRL_CODIGO) VALUES (1) MATCHING (CTRL_CODIGO)");
        fbc::Comando apagar(tr, "DELETE FROM CAIXA WHERE CAIXA_CODIGO = ?");
        apagar.inteiro(0, codigo);
        apagar.executar();
        fbc::Comando mover(tr, "UPDATE CAIXA SET CAIXA_VATUAL = CAIXA_VATUAL + CAST(? AS DECIMAL(18,2)) "
                               "WHERE CAIXA_CODIGO > ?");
        mover.centavos(0, -liquido);
        mover.inteiro(1, codigo);
        mover.executar();
        tr.commit();
        motor = ms(t);
    }
    relatar(QStringLiteral("Apagar a movimentação mais antiga: %1 saldos posteriores recalculados")
                .arg(br.toString(posteriores)),
            QStringLiteral("caixaLongo"), programa, motor);
    relatar(QStringLiteral("Lançamento de outra estação durante essa exclusão: espera (%1)")
                .arg(desfecho == QStringLiteral("lançou") ? QStringLiteral("lançou no saldo corrigido")
                                                           : QStringLiteral("recusado: caixa ocupado")),
            QStringLiteral("caixaLongo"), espera, NADA);
}

// `somente`: "graficos", "comissoes", "numeros", "caixa", "agenda", "equipe", "ficha", "mensagens", "nomes" (the client name search by words), "balcao" (the cash book's windows and the attendance), "grade" (saving a client, the attendance list's views) or "metas" (the grids' first paints, Ctrl+End, the commissions list) runs those rows alone (to try them); empty runs everything.
int modoMedir(int argc, char** argv, const QString& pasta, const QString& escala, const QString& somente) {
    plataforma::ensureFirebirdLockFolder();
    plataforma::Application app(argc, argv);
    prepararPrograma(app, pasta);
    definirTextosDoPrograma();
    // A box would wait for a click nobody gives: every box is recorded and reported.
    plataforma::ScopedMessageBoxes caixas;
    if (conectarBanco() != ResultadoConexao::Conectado) {
        std::fprintf(stderr, "não conectou ao banco de %s\n", qPrintable(pasta));
        return 1;
    }
    // A database generated before the program's latest schema steps gets them at this
    // connection: what each took is told (the benchmark's data then ought to be made again).
    for (const QString& l : Log::instancia().linhas())
        if (l.contains(QLatin1String("Etapa"))) relatarProgresso(l);
    TformBancoExclusivo exclusivo;
    formBancoExclusivo = &exclusivo;
    exclusivo.ligar(formBanco);
    // As after the login of the default employee, who holds every permission.
    globais().funcionarioCodigo = 1;
    globais().funcionarioNome = QStringLiteral("FUNCIONARIO PADRAO");
    formBanco->qConfiguracoes->open();
    formBanco->qFuncionarios->setSql(
        QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
    formBanco->qFuncionarios->open();

    const bool grande = escala == QLatin1String("grande");
    try {
        fbc::Banco banco(formBanco->alvo().database.toStdString());
        observarComandos();
        if (somente == QLatin1String("graficos")) {
            medirGraficos(banco, grande ? 9 : 11);
            for (const auto& c : caixas.boxes.shown)
                relatarProgresso(QStringLiteral("caixa de mensagem durante a medição: %1").arg(c.text));
            return 0;
        }
        if (somente == QLatin1String("agenda")) {
            medirAgenda(banco, grande ? 7 : 9);
            medirAgendamentos(banco, grande ? 9 : 11);
            medirAgendaDaEquipe(banco, grande ? 7 : 9);
            return 0;
        }
        if (somente == QLatin1String("equipe")) {
            medirAgendaDaEquipe(banco, grande ? 7 : 9);
            return 0;
        }
        if (somente == QLatin1String("caixa")) {
            medirCorrecoesDoCaixa(banco, grande ? 3 : 5);
            return 0;
        }
        if (somente == QLatin1String("ficha")) {
            medirFichaDoCliente(banco, grande ? 9 : 11);
            return 0;
        }
        if (somente == QLatin1String("balcao")) {
            medirJanelasCaixa(banco, grande ? 5 : 7);
            medirAtendimento(banco, grande ? 7 : 9);
            return 0;
        }
        if (somente == QLatin1String("mensagens")) {
            medirMensagens(banco, grande ? 9 : 11);
            return 0;
        }
        if (somente == QLatin1String("numeros")) {
            medirNumerosDaLista(banco, grande ? 9 : 11);
            return 0;
        }
        if (somente == QLatin1String("grade")) {
            medirSalvarCliente(banco, grande ? 5 : 7);
            medirVistasAtendimentos(banco, grande ? 5 : 7);
            return 0;
        }
        if (somente == QLatin1String("metas")) {
            medirPesquisas(banco, grande ? 5 : 7);
            medirJanelasCaixa(banco, grande ? 5 : 7);
            medirJanelaContas(banco, janelaReceber(), QStringLiteral("receber"), grande ? 5 : 7);
            medirJanelaContas(banco, janelaPagar(), QStringLiteral("pagar"), grande ? 5 : 7);
            medirComissoesServicos(banco, grande ? 9 : 11);
            medirGradeCaixa(banco, grande ? 5 : 7, grande ? 3 : 5);
            return 0;
        }
        if (somente == QLatin1String("nomes")) {
            medirNomes(banco, grande ? 9 : 11);
            return 0;
        }
        if (somente == QLatin1String("comissoes")) {
            medirComissoesServicos(banco, grande ? 9 : 11);
            amostraComissoes(banco, pasta);
            return 0;
        }
        medirGradeCaixa(banco, grande ? 5 : 7, grande ? 3 : 5);
        medirPesquisas(banco, grande ? 5 : 7);
        medirSalvarCliente(banco, grande ? 5 : 7);
        medirNomes(banco, grande ? 9 : 11);
        medirJanelasCaixa(banco, grande ? 5 : 7);
        medirJanelaContas(banco, janelaReceber(), QStringLiteral("receber"), grande ? 5 : 7);
        medirJanelaContas(banco, janelaPagar(), QStringLiteral("pagar"), grande ? 5 : 7);
        medirListaAtendimentos(banco, grande ? 5 : 7);
        medirVistasAtendimentos(banco, grande ? 5 : 7);
        medirNumerosDaLista(banco, grande ? 9 : 11);
        medirAtendimento(banco, grande ? 7 : 9);
        medirAgenda(banco, grande ? 7 : 9);
        medirAgendamentos(banco, grande ? 9 : 11);
        medirAgendaDaEquipe(banco, grande ? 7 : 9);
        medirRecebimentos(banco, grande ? 9 : 11);
        medirBalancoEComissao(banco, grande ? 9 : 11);
        medirGraficos(banco, grande ? 9 : 11);
        medirComissoesServicos(banco, grande ? 9 : 11);
        medirFichaDoCliente(banco, grande ? 9 : 11);
        medirMensagens(banco, grande ? 9 : 11);
        // Bookings last: they add rows to the book.
        if (!grande) {
            // The routine on a book of a thousand rows, the smallest a salon has.
            const QString conexao = livroDeLinhas(plataforma::programFolder(), 1000);
            {
                fbc::Banco livro(
                    plataforma::inProgramFolder(QStringLiteral("LIVRO_MEDICAO.FDB")).toStdString());
                medirLancamento(livro, conexao, 21);
            }
            QSqlDatabase::database(conexao, false).close();
        }
        medirLancamento(banco, TformBanco::CONEXAO_BANCO, 21);
        medirCorrecoesDoCaixa(banco, grande ? 3 : 5);  // last: it deletes rows of the book
    } catch (const plataforma::DbError& e) {
        std::fprintf(stderr, "a medição falhou: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a medição falhou: %s\n", e.what());
        return 1;
    }
    for (const auto& c : caixas.boxes.shown)
        relatarProgresso(QStringLiteral("caixa de mensagem durante a medição: %1").arg(c.text));
    relatar(QStringLiteral("Memória de pico: grades e pesquisas"), QStringLiteral("memoria"),
            double(picoMemoriaKiB()) / 1024.0, NADA);
    return 0;
}

// --- the cash book's printed list, in a process of its own (its peak memory is its own) --

// A printed list opened in the preview as the launcher opens it, up to its first page painted;
// null (and the reason told) when it did not open.
std::unique_ptr<relatorios::TformVisualizarRelatorio> abrirVisualizacao(const QString& modelo,
                                                                        const relatorios::Fontes& fontes) {
    auto r = std::make_unique<relatorios::Relatorio>();
    QString erro;
    if (!r->preparar(modelo, fontes, erro)) {
        std::fprintf(stderr, "o relatório %s não abriu: %s\n", qPrintable(modelo), qPrintable(erro));
        return nullptr;
    }
    auto v = std::make_unique<relatorios::TformVisualizarRelatorio>(std::move(r));
    v->show();
    esperarPintura(v.get());
    esperarPintura(v->findChild<QWidget*>(QStringLiteral("VistaPagina")));
    return v;
}

// The attendance list's "Mostrar Tudo" printed as the window hands it over: each attendance
// with its services, products and payments. Page 1 in the preview, then every page counted.
int medirListaImpressa() {
    atendimento::FiltroAtendimentos tudo;
    tudo.vista = atendimento::VistaAtendimentos::Todos;
    const auto [sqlLista, valoresLista] = plataforma::consultaDaGrade(atendimento::ordemDaLista(tudo));
    const relatorios::Fontes fontesLista = relatorios::fontesAtendimentos({sqlLista, valoresLista});
    const QString modeloLista = relatorios::arquivoDoModelo(QStringLiteral(VORN_PROGRAMA_DIR),
                                                            QStringLiteral("relatorios/AtendimentosLista.vrel"));
    const qint64 atendimentos =
        sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT COUNT(*) FROM ATENDIMENTOS")).toLongLong();
    std::vector<double> primeiras;
    for (int i = 0; i < 4; ++i) {
        QElapsedTimer t;
        t.start();
        auto v = abrirVisualizacao(modeloLista, fontesLista);
        if (!v) return 1;
        if (i > 0) primeiras.push_back(ms(t));  // the first is the warm-up
        v->reject();
        v.reset();
        QCoreApplication::processEvents();
    }
    relatar(QStringLiteral("Relatório da lista de atendimentos (%1 atendimentos): primeira página na visualização")
                .arg(atendimentos),
            QStringLiteral("relatorio"), mediana(primeiras), NADA);
    QElapsedTimer t;
    t.start();
    relatorios::Relatorio r;
    QString erro;
    if (!r.preparar(modeloLista, fontesLista, erro)) return 1;
    while (!r.paginar(1000))
        relatarProgresso(QStringLiteral("lista de atendimentos, contando páginas: %1 (%2 atendimentos, %3 ms)")
                             .arg(r.paginasProntas())
                             .arg(r.linhasLidas())
                             .arg(ms(t), 0, 'f', 0));
    if (!r.erro().isEmpty()) {
        std::fprintf(stderr, "a contagem da lista de atendimentos falhou: %s\n", qPrintable(r.erro()));
        return 1;
    }
    relatar(QStringLiteral("Relatório da lista de atendimentos: contar todas as páginas (%1)").arg(r.totalPaginas()),
            QStringLiteral("relatorioPdf"), ms(t), NADA);
    return 0;
}

// `somente` "atendimentos": the attendance list's rows alone.
int modoRelatorio(int argc, char** argv, const QString& pasta, const QString& escala, const QString& somente) {
    plataforma::ensureFirebirdLockFolder();
    plataforma::Application app(argc, argv);
    prepararPrograma(app, pasta);
    definirTextosDoPrograma();
    plataforma::ScopedMessageBoxes caixas;
    if (conectarBanco() != ResultadoConexao::Conectado) {
        std::fprintf(stderr, "não conectou ao banco de %s\n", qPrintable(pasta));
        return 1;
    }
    if (somente == QLatin1String("atendimentos")) {
        const int rc = medirListaImpressa();
        delete formBanco;
        return rc;
    }
    const bool grande = escala == QLatin1String("grande");
    const QString modelo = relatorios::arquivoDoModelo(QStringLiteral(VORN_PROGRAMA_DIR),
                                                       QStringLiteral("relatorios/modulo/CaixaLista.fr3"));
    const relatorios::Fontes fontes = relatorios::fontesCaixaSimples(
        {QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"), {}});
    const qint64 linhas = sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toLongLong();

    // From the launcher to the first page painted in the preview; then the preview is left
    // counting pages for a while and closed, as a user who gives up on a long list.
    std::vector<double> primeiras, cancelar;
    int paginasContadas = 0;
    for (int i = 0; i < (grande ? 4 : 6); ++i) {
        QElapsedTimer t;
        t.start();
        auto v = abrirVisualizacao(modelo, fontes);
        if (!v) return 1;
        const double primeira = ms(t);
        QElapsedTimer contando;
        contando.start();
        while (contando.elapsed() < 2000 && !v->relatorio().paginacaoCompleta()) QCoreApplication::processEvents();
        paginasContadas = v->relatorio().paginasProntas();
        QElapsedTimer fechar;
        fechar.start();
        v->reject();
        v.reset();
        QCoreApplication::processEvents();
        if (i > 0) {  // the first is the warm-up
            primeiras.push_back(primeira);
            cancelar.push_back(ms(fechar));
        }
    }
    relatar(QStringLiteral("Relatório do livro caixa (%1 linhas): primeira página na visualização").arg(linhas),
            QStringLiteral("relatorio"), mediana(primeiras), NADA);
    relatar(QStringLiteral("Relatório do livro caixa: fechar a visualização durante a contagem (%1 páginas em 2 s)")
                .arg(paginasContadas),
            QStringLiteral("interativo"), mediana(cancelar), NADA);

    // The whole PDF: pages counted, then drawn (only at the small scale: a million rows make
    // some twenty thousand pages).
    if (!grande) {
        std::vector<double> pdfs;
        int paginas = 0;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            relatorios::Relatorio r;
            QString erro;
            const QString destino = QDir(pasta).filePath(QStringLiteral("caixa.pdf"));
            if (!r.preparar(modelo, fontes, erro) || !r.gravarPdf(destino, erro)) {
                std::fprintf(stderr, "o PDF falhou: %s\n", qPrintable(erro));
                return 1;
            }
            paginas = r.totalPaginas();
            pdfs.push_back(ms(t));
            relatarProgresso(QStringLiteral("PDF do livro caixa: %1 páginas, %2 KiB, %3 ms")
                          .arg(paginas).arg(QFileInfo(destino).size() / 1024).arg(pdfs.back(), 0, 'f', 0));
            QFile::remove(destino);
        }
        relatar(QStringLiteral("Relatório do livro caixa: PDF inteiro (%1 páginas)").arg(paginas),
                QStringLiteral("relatorioPdf"), mediana(pdfs), NADA);
    } else {
        // Every page counted once, to see that memory stays bounded over the whole list.
        QElapsedTimer t;
        t.start();
        relatorios::Relatorio r;
        QString erro;
        if (!r.preparar(modelo, fontes, erro)) return 1;
        while (!r.paginar(1000)) relatarProgresso(QStringLiteral("contando páginas: %1").arg(r.paginasProntas()));
        relatar(QStringLiteral("Relatório do livro caixa: contar todas as páginas (%1)").arg(r.totalPaginas()),
                QStringLiteral("relatorioPdf"), ms(t), NADA);
    }
    for (const auto& c : caixas.boxes.shown)
        relatarProgresso(QStringLiteral("caixa de mensagem durante a medição: %1").arg(c.text));
    relatar(QStringLiteral("Memória de pico: relatório do livro caixa"), QStringLiteral("memoriaRelatorio"),
            double(picoMemoriaKiB()) / 1024.0, NADA);
    if (const int rc = medirListaImpressa(); rc != 0) return rc;
    delete formBanco;
    return 0;
}

// --- the cash book exported to a spreadsheet, in a process of its own -------------------

// The cash-book window's whole book (its own statement, as "Exportar para planilha" hands it
// over) written to a CSV file, against the engine alone reading the same rows whole.
int modoExportacao(int argc, char** argv, const QString& pasta, const QString& escala) {
    plataforma::ensureFirebirdLockFolder();
    plataforma::Application app(argc, argv);
    prepararPrograma(app, pasta);
    definirTextosDoPrograma();
    plataforma::ScopedMessageBoxes caixas;
    if (conectarBanco() != ResultadoConexao::Conectado) {
        std::fprintf(stderr, "não conectou ao banco de %s\n", qPrintable(pasta));
        return 1;
    }
    const bool grande = escala == QLatin1String("grande");
    plataforma::ConsultaPlanilha consulta;
    {
        QWidget principal;
        TformModuloCaixaLivro janela(&principal);
        janela.FormShow();
        consulta = janela.grade()->consultaPlanilha();
    }
    const QString destino = QDir(pasta).filePath(QStringLiteral("livro-caixa.csv"));
    std::vector<double> programa, motor;
    qint64 linhas = 0, bytes = 0;
    for (int i = 0; i < (grande ? 2 : 4); ++i) {
        QElapsedTimer t;
        t.start();
        const plataforma::ResultadoPlanilha r = plataforma::exportarPlanilha(formBanco->alvo(), consulta, destino);
        if (!r.ok) {
            std::fprintf(stderr, "a exportação falhou: %s\n", qPrintable(r.erro));
            return 1;
        }
        const double tempo = ms(t);
        linhas = r.linhas;
        bytes = QFileInfo(destino).size();
        relatarProgresso(QStringLiteral("exportação: %1 linhas, %2 MiB, %3 ms")
                             .arg(linhas).arg(bytes / 1048576).arg(tempo, 0, 'f', 0));
        QFile::remove(destino);

        const auto [sql, valores] = plataforma::marcasPosicionais(consulta.sql, consulta.valores);
        if (!valores.isEmpty()) {
            std::fprintf(stderr, "o livro inteiro não deveria ter valores\n");
            return 1;
        }
        QElapsedTimer tm;
        tm.start();
        {
            fbc::Banco banco(formBanco->alvo().database.toStdString());
            fbc::Transacao tr(banco, fbc::LeituraConfirmada{});
            fbc::Comando c(tr, sql.toStdString());
            c.executar();
            size_t lidos = 0;
            while (c.proxima()) lidos += c.lerLinhaInteira();
            if (lidos == 0) std::fprintf(stderr, "o motor não leu nada\n");
        }
        if (i > 0 || grande) {  // the first is the warm-up (a single one at the large scale)
            programa.push_back(tempo);
            motor.push_back(ms(tm));
        }
    }
    relatar(QStringLiteral("Exportar o livro caixa inteiro para planilha (%1 linhas, %2 MiB)")
                .arg(linhas).arg(bytes / 1048576),
            QStringLiteral("exportacao"), mediana(programa), mediana(motor));
    for (const auto& c : caixas.boxes.shown)
        relatarProgresso(QStringLiteral("caixa de mensagem durante a medição: %1").arg(c.text));
    relatar(QStringLiteral("Memória de pico: exportação do livro caixa"), QStringLiteral("memoriaExportacao"),
            double(picoMemoriaKiB()) / 1024.0, NADA);
    delete formBanco;
    return 0;
}

// --- the orchestrating process ---------------------------------------------------------

struct Medida {
    double programa = NADA, motor = NADA;
    double dados = NADA, pintura = NADA;  // grids: the data path and the paint, apart
};

struct Linha {
    QString acao, tipo;
    std::map<QString, Medida> porEscala;
};

QString numero(double v, int casas) {
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(v, 'f', casas);
}

QString tempo(double v) {
    if (std::isnan(v)) return QStringLiteral("—");
    return v >= 100 ? numero(v, 0) + QStringLiteral(" ms") : numero(v, 1) + QStringLiteral(" ms");
}

QString primeiraLinha(const QString& arquivo, const QString& chave) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (l.startsWith(chave)) return l.mid(chave.size()).trimmed();
    return {};
}

QString maquina(const QString& motorExe) {
    QString cpu = primeiraLinha(QStringLiteral("/proc/cpuinfo"), QStringLiteral("model name"));
    cpu.remove(QRegularExpression(QStringLiteral("^:\\s*")));
    const long memKiB = primeiraLinha(QStringLiteral("/proc/meminfo"), QStringLiteral("MemTotal:"))
                            .split(QLatin1Char(' '))
                            .value(0)
                            .toLong();
    QString so = primeiraLinha(QStringLiteral("/etc/os-release"), QStringLiteral("PRETTY_NAME="));
    so.remove(QLatin1Char('"'));
    QProcess v;
    v.start(motorExe, {QStringLiteral("versao")});
    v.waitForFinished(10000);
    const QString fb = QString::fromUtf8(v.readAllStandardOutput()).trimmed();
    return QStringLiteral("%1, %2 núcleos, %3 GiB de memória, %4, Qt %5, cliente Firebird %6")
        .arg(cpu.isEmpty() ? QSysInfo::currentCpuArchitecture() : cpu)
        .arg(QThread::idealThreadCount())
        .arg(std::lround(double(memKiB) / 1024.0 / 1024.0))
        .arg(so.isEmpty() ? QSysInfo::prettyProductName() : so, QString::fromLatin1(qVersion()),
             fb);
}

bool copiarArvore(const QString& de, const QString& para) {
    const QFileInfo info(de);
    if (info.isDir()) {
        QDir().mkpath(para);
        for (const QString& n : QDir(de).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (!copiarArvore(QDir(de).filePath(n), QDir(para).filePath(n))) return false;
        return true;
    }
    return QFile::copy(de, para);
}

// Passes on a measuring process's progress lines (two leading blanks) as they come; Qt's and
// the sound system's chatter is kept back and shown only when the process fails.
void repassarProgresso(QProcess& p, QByteArray& pendente, QByteArray& resto) {
    pendente += p.readAllStandardError();
    int fim;
    while ((fim = int(pendente.indexOf('\n'))) >= 0) {
        const QByteArray l = pendente.left(fim + 1);
        pendente.remove(0, fim + 1);
        if (l.startsWith("  "))
            std::fputs(l.constData(), stderr);
        else
            resto += l;
    }
    std::fflush(stderr);
}

// The statements a start-up printed ("SQL" lines after "PRONTO"), written for bench_motor:
// per statement an "S" line with its '?' marks, then a "V" line per value (its type letter:
// N null, I integer, R real, D date, H time, T timestamp, S text), with backslash, line breaks
// and tabs escaped.
bool gravarComandosDoInicio(const QByteArray& saida, const QString& arquivo, int& quantos) {
    const auto escapar = [](QString t) {
        return t.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('\n'), QLatin1String("\\n"))
            .replace(QLatin1Char('\r'), QLatin1String("\\r"))
            .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    };
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    quantos = 0;
    for (const QByteArray& l : saida.split('\n')) {
        if (!l.startsWith("SQL\t")) continue;
        QByteArray b = QByteArray::fromBase64(l.mid(4).trimmed());
        QDataStream in(&b, QIODevice::ReadOnly);
        QString instrucao;
        QVariantMap valores;
        in >> instrucao >> valores;
        const Posicional p = posicional(instrucao, valores);
        out << "S\t" << escapar(QString::fromStdString(p.sql)) << '\n';
        for (const QVariant& v : p.valores) {
            if (!v.isValid() || v.isNull()) {
                out << "V\tN\t\n";
                continue;
            }
            switch (v.metaType().id()) {
                case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Bool:
                    out << "V\tI\t" << v.toLongLong() << '\n';
                    break;
                case QMetaType::Double: out << "V\tR\t" << QString::number(v.toDouble(), 'g', 17) << '\n'; break;
                case QMetaType::QDate: out << "V\tD\t" << v.toDate().toString(Qt::ISODate) << '\n'; break;
                case QMetaType::QTime: out << "V\tH\t" << v.toTime().toString(QStringLiteral("HH:mm:ss")) << '\n'; break;
                case QMetaType::QDateTime:
                    out << "V\tT\t" << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\n';
                    break;
                default: out << "V\tS\t" << escapar(v.toString()) << '\n';
            }
        }
        ++quantos;
    }
    out.flush();
    return f.error() == QFileDevice::NoError && quantos > 0;
}

QProcessEnvironment ambiente() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// `somente`: one group of rows (see modoMedir), without the start-up, the printed list and the
// export.
int modoOrquestrar(int argc, char** argv, const QStringList& dados, const QString& trabalho,
                   const QString& saida, int repeticoesInicio, const QString& somente) {
    QCoreApplication app(argc, argv);
    const bool todas = somente.isEmpty();
    // Groups measured outside the grids' process: the start-up, the printed attendance list,
    // closing the program.
    const bool soEmProcessoProprio = somente == QLatin1String("inicio") || somente == QLatin1String("impressao") ||
                                     somente == QLatin1String("fechar");
    const QString eu = QCoreApplication::applicationFilePath();
    const QString motorExe =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_motor"));
    std::vector<Linha> linhas;
    auto linha = [&](const QString& acao, const QString& tipo) -> Linha& {
        for (Linha& l : linhas)
            if (l.acao == acao) return l;
        linhas.push_back({acao, tipo, {}});
        return linhas.back();
    };
    QStringList escalas;
    QElapsedTimer total;
    total.start();

    for (const QString& par : dados) {
        const QString escala = par.section(QLatin1Char('='), 0, 0);
        const QString origem = par.section(QLatin1Char('='), 1);
        escalas << escala;
        std::fprintf(stderr, "Escala %s (%s)\n", qPrintable(escala), qPrintable(origem));
        const QString pasta = QDir(trabalho).filePath(escala);
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        // A fresh copy each run: the program's own writes (settings, counters) never reach the
        // generated database, and every run starts from the same rows.
        if (!QFile::copy(QDir(origem).filePath(QStringLiteral("SALAO_DADOS.FDB")),
                         QDir(pasta).filePath(QStringLiteral("SALAO_DADOS.FDB")))) {
            std::fprintf(stderr, "Não foi possível copiar o banco de %s\n", qPrintable(origem));
            return 1;
        }
        for (const char* item : {"SALAO_DADOS_VAZIO.fbk", "logo.jpg", "conectado.wav",
                                 "bemvindo.wav", "relatorios", "graficos", "backups"}) {
            const QString de =
                QDir(QStringLiteral(VORN_PROGRAMA_DIR)).filePath(QLatin1String(item));
            if (QFileInfo::exists(de)) copiarArvore(de, QDir(pasta).filePath(QLatin1String(item)));
        }

        // Start-up, from launching the process to the logged-in main window.
        std::vector<double> inicio, inicioMotor;
        double memoriaInicio = NADA;
        for (int i = 0; (todas || somente == QLatin1String("inicio")) && i <= repeticoesInicio; ++i) {
            // A workstation that has run the program before, never on its tenth start (which
            // shows a thank-you box).
            QFile::remove(QDir(pasta).filePath(QStringLiteral("config-local.ini")));
            QProcess p;
            p.setProcessEnvironment(ambiente());
            QElapsedTimer t;
            t.start();
            p.start(eu, {QStringLiteral("--inicio"), QStringLiteral("--pasta"), pasta});
            QByteArray lido;
            double ate = NADA;
            while (t.elapsed() < 60000 && !lido.contains("PRONTO")) {
                if (p.waitForReadyRead(100)) lido += p.readAllStandardOutput();
                if (lido.contains("PRONTO")) ate = ms(t);
                if (p.state() == QProcess::NotRunning && !lido.contains("PRONTO")) break;
            }
            p.waitForFinished(30000);
            lido += p.readAllStandardOutput();
            const int at = int(lido.indexOf("PRONTO"));
            const QList<QByteArray> campos =
                at >= 0 ? lido.mid(at).split('\n').value(0).split('\t') : QList<QByteArray>();
            if (std::isnan(ate) || campos.value(1) != "1") {
                p.kill();
                std::fprintf(stderr,
                             "O programa não chegou à janela principal com login (%s)\n%s\n",
                             lido.constData(), p.readAllStandardError().constData());
                return 1;
            }
            memoriaInicio = campos.value(3).toDouble() / 1024.0;
            if (i > 0) inicio.push_back(ate);  // the first run warms the disk cache

            // The engine alone runs the statements this start-up ran, in a process of its own.
            const QString lista = QDir(pasta).filePath(QStringLiteral("comandos-inicio.txt"));
            int quantos = 0;
            if (!gravarComandosDoInicio(lido, lista, quantos)) {
                std::fprintf(stderr, "Não foi possível gravar %s\n", qPrintable(lista));
                return 1;
            }
            if (i == 0) std::fprintf(stderr, "  início: %d instruções do programa\n", quantos);
            QProcess m;
            m.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QElapsedTimer tm;
            tm.start();
            m.start(motorExe, {QStringLiteral("comandos"),
                               QDir(pasta).filePath(QStringLiteral("SALAO_DADOS.FDB")), lista});
            if (!m.waitForFinished(60000) || m.exitCode() != 0) {
                std::fprintf(stderr, "bench_motor falhou\n");
                return 1;
            }
            if (i > 0) inicioMotor.push_back(ms(tm));
        }
        if (todas || somente == QLatin1String("inicio")) {
            const QString acaoInicio =
                QStringLiteral("Início do programa até a janela principal com login");
            linha(acaoInicio, QStringLiteral("inicio")).porEscala[escala] = {mediana(inicio),
                                                                             mediana(inicioMotor)};
            std::fprintf(stderr, "  início: %.0f ms (motor %.0f ms)\n", mediana(inicio),
                         mediana(inicioMotor));
        }

        // Closing the program: the window gone, and the backup complete and verified (the
        // helper's lock free and its outcome written); before, the backup made as it closed.
        if (todas || somente == QLatin1String("fechar")) {
            QFile::remove(QDir(pasta).filePath(QStringLiteral("config-local.ini")));
            {
                // No question at closing: the day's automatic backup.
                QFile ini(QDir(pasta).filePath(QStringLiteral("config-local.ini")));
                if (!ini.open(QIODevice::WriteOnly)) return 1;
                ini.write("[Outras_Config]\nChecaPeguntarBackup=nao\n");
            }
            const QString resultado = QDir(pasta).filePath(QStringLiteral("backups/.copia-de-encerramento.txt"));
            const QString trava = QDir(pasta).filePath(QStringLiteral(".copia-de-encerramento.trava"));
            std::vector<double> fechou, copiou, naHora;
            for (int i = 0; i < (escala == QLatin1String("grande") ? 2 : 3); ++i) {
                for (const bool agora : {false, true}) {
                    QFile::remove(resultado);
                    QProcess p;
                    p.setProcessEnvironment(ambiente());
                    p.start(eu, {agora ? QStringLiteral("--fechar-na-hora") : QStringLiteral("--fechar"),
                                 QStringLiteral("--pasta"), pasta});
                    QByteArray lido;
                    QElapsedTimer t;
                    while (!lido.contains("FECHANDO") && p.state() != QProcess::NotRunning) {
                        if (p.waitForReadyRead(5)) lido += p.readAllStandardOutput();
                    }
                    t.start();
                    p.waitForFinished(180000);
                    lido += p.readAllStandardOutput();
                    const int at = int(lido.indexOf("FECHADO\t"));
                    if (at < 0 || p.exitCode() != 0) {
                        std::fprintf(stderr, "O programa não fechou (%s)\n%s\n", lido.constData(),
                                     p.readAllStandardError().constData());
                        return 1;
                    }
                    const double janela = lido.mid(at + 8).split('\n').value(0).toDouble();
                    if (agora) {
                        naHora.push_back(janela);
                        continue;
                    }
                    fechou.push_back(janela);
                    // The backup is done once the outcome is written and the lock is free.
                    while (t.elapsed() < 300000) {
                        QLockFile l(trava);
                        l.setStaleLockTime(0);
                        if (QFileInfo::exists(resultado) && l.tryLock(0)) break;
                        QThread::msleep(10);
                    }
                    copiou.push_back(ms(t));
                    QFile r(resultado);
                    if (!r.open(QIODevice::ReadOnly) || !r.readAll().startsWith("ok")) {
                        std::fprintf(stderr, "O backup de encerramento falhou\n");
                        return 1;
                    }
                }
            }
            linha(QStringLiteral("Fechar o programa (cópia de segurança): janelas fechadas"), QStringLiteral("fechar"))
                .porEscala[escala] = {mediana(fechou), NADA};
            linha(QStringLiteral("Fechar o programa (cópia de segurança): cópia completa e verificada"),
                  QStringLiteral("fecharCopia"))
                .porEscala[escala] = {mediana(copiou), NADA};
            linha(QStringLiteral("Fechar o programa com a cópia feita antes de a janela fechar (como antes)"),
                  QStringLiteral("fecharCopia"))
                .porEscala[escala] = {mediana(naHora), NADA};
            std::fprintf(stderr, "  fechar: janelas %.0f ms, cópia pronta %.0f ms (antes: %.0f ms)\n", mediana(fechou),
                         mediana(copiou), mediana(naHora));
        }

        QByteArray saidaMedicao;
        QElapsedTimer limite;
        // Grids and search windows, in one process.
        if (!soEmProcessoProprio) {
            QProcess p;
            p.setProcessEnvironment(ambiente());
            QStringList argumentos{QStringLiteral("--medir"), QStringLiteral("--pasta"), pasta,
                                   QStringLiteral("--escala"), escala};
            if (!somente.isEmpty()) argumentos << QStringLiteral("--somente") << somente;
            p.start(eu, argumentos);
            QByteArray pendente, resto;
            limite.start();
            while (!p.waitForFinished(200) && limite.elapsed() < 20 * 60 * 1000)
                repassarProgresso(p, pendente, resto);
            repassarProgresso(p, pendente, resto);
            if (p.state() != QProcess::NotRunning || p.exitStatus() != QProcess::NormalExit ||
                p.exitCode() != 0) {
                p.kill();
                p.waitForFinished(10000);
                std::fprintf(stderr, "A medição da escala %s falhou:\n%s%s\n", qPrintable(escala),
                             resto.constData(), pendente.constData());
                return 1;
            }
            saidaMedicao = p.readAllStandardOutput();
        }
        // The printed list and the spreadsheet export, each in a process of its own.
        const auto emProcessoProprio = [&](const QString& modo, const char* oQue, const QStringList& mais = {}) {
            QProcess proc;
            proc.setProcessEnvironment(ambiente());
            proc.start(eu, QStringList{modo, QStringLiteral("--pasta"), pasta, QStringLiteral("--escala"), escala} + mais);
            QByteArray pendenteProc, restoProc;
            limite.restart();
            while (!proc.waitForFinished(200) && limite.elapsed() < 30 * 60 * 1000)
                repassarProgresso(proc, pendenteProc, restoProc);
            repassarProgresso(proc, pendenteProc, restoProc);
            if (proc.state() != QProcess::NotRunning || proc.exitCode() != 0) {
                proc.kill();
                proc.waitForFinished(10000);
                std::fprintf(stderr, "A medição %s na escala %s falhou:\n%s%s\n", oQue, qPrintable(escala),
                             restoProc.constData(), pendenteProc.constData());
                return;
            }
            saidaMedicao += proc.readAllStandardOutput();
        };
        if (todas) {
            emProcessoProprio(QStringLiteral("--relatorio"), "do relatório");
            emProcessoProprio(QStringLiteral("--exportacao"), "da exportação");
        } else if (somente == QLatin1String("impressao")) {
            emProcessoProprio(QStringLiteral("--relatorio"), "do relatório",
                              {QStringLiteral("--somente"), QStringLiteral("atendimentos")});
        }
        for (const QByteArray& l : saidaMedicao.split('\n')) {
            const QList<QByteArray> c = l.split('\t');
            if (c.value(0) != "R" || c.size() < 5) continue;
            Linha& ln = linha(QString::fromUtf8(c[1]), QString::fromUtf8(c[2]));
            auto numeroOuNada = [](const QByteArray& b) {
                bool ok = false;
                const double v = b.toDouble(&ok);
                return ok ? v : NADA;
            };
            Medida m{numeroOuNada(c[3]), numeroOuNada(c[4])};
            if (c.size() >= 7) {
                m.dados = numeroOuNada(c[5]);
                m.pintura = numeroOuNada(c[6]);
            }
            ln.porEscala[escala] = m;
        }
        if (todas || somente == QLatin1String("inicio"))
            linha(QStringLiteral("Memória de pico: início do programa"), QStringLiteral("memoria"))
                .porEscala[escala] = {memoriaInicio, NADA};
        QDir(pasta).removeRecursively();
    }
    // Memory rows last.
    std::stable_partition(linhas.begin(), linhas.end(), [](const Linha& l) {
        return !l.tipo.startsWith(QLatin1String("memoria"));
    });

    QString tabela;
    QTextStream out(&tabela);
    out << "Medido em " << QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) << " em "
        << maquina(motorExe)
        << ". Medianas de várias repetições, depois de uma de aquecimento.\n\n";
    out << "| Ação | Escala | Programa | Motor (Firebird sozinho) | Razão | Meta | Veredito |\n";
    out << "|---|---|---:|---:|---:|---|---|\n";
    for (const Linha& l : linhas) {
        for (const QString& escala : escalas) {
            const auto it = l.porEscala.find(escala);
            if (it == l.porEscala.end()) continue;
            const Medida& md = it->second;
            const double prog = md.programa;
            const double mot = md.motor;
            const bool grade = l.tipo == QLatin1String("grade");
            // A grid's ratio is of its data path alone; its paint has a budget of its own.
            const double comparado = grade ? md.dados : prog;
            const bool temRazao = !std::isnan(comparado) && !std::isnan(mot) && mot > 0;
            const double razao = temRazao ? comparado / mot : NADA;
            QString meta, veredito,
                programa = tempo(prog), motorTxt = tempo(mot),
                razaoTxt = temRazao ? numero(razao, 1) + QStringLiteral("×") : QStringLiteral("—");
            if (l.tipo == QLatin1String("inicio")) {
                meta = QStringLiteral("< 1 s");
                veredito = prog < 1000 ? QStringLiteral("ok") : QStringLiteral("acima da meta");
            } else if (grade) {
                programa = QStringLiteral("%1 (dados %2, pintura %3)")
                               .arg(tempo(prog), numero(md.dados, 2), numero(md.pintura, 1));
                razaoTxt = temRazao ? numero(razao, 1) + QStringLiteral("× (dados)")
                                    : QStringLiteral("—");
                meta = QStringLiteral("< 100 ms, dados ≤ 1,5× o motor, pintura < 10 ms");
                QStringList falhas;
                if (!(prog < 100)) falhas << QStringLiteral("tempo");
                if (temRazao && razao > 1.5) falhas << QStringLiteral("razão");
                if (!(md.pintura < 10)) falhas << QStringLiteral("pintura");
                veredito = falhas.isEmpty() ? QStringLiteral("ok")
                                            : QStringLiteral("acima da meta (%1)")
                                                  .arg(falhas.join(QStringLiteral(", ")));
            } else if (l.tipo == QLatin1String("memoriaGrade")) {
                programa = numero(prog, 0) + QStringLiteral(" MiB");
                meta = QStringLiteral("< 150 MB");
                veredito = prog * 1.048576 < 150 ? QStringLiteral("ok")
                                                  : QStringLiteral("acima da meta");
            } else if (l.tipo == QLatin1String("grafico")) {
                meta = QStringLiteral("< 300 ms");
                veredito = prog < 300 ? QStringLiteral("ok") : QStringLiteral("acima da meta");
            } else if (l.tipo == QLatin1String("relatorio")) {
                meta = QStringLiteral("< 1 s");
                veredito = prog < 1000 ? QStringLiteral("ok") : QStringLiteral("acima da meta");
            } else if (l.tipo == QLatin1String("relatorioPdf")) {
                meta = escala == QLatin1String("grande") ? QStringLiteral("sem meta definida") : QStringLiteral("< 10 s");
                veredito = escala == QLatin1String("grande") ? QStringLiteral("—")
                           : prog < 10000                    ? QStringLiteral("ok")
                                                             : QStringLiteral("acima da meta");
            } else if (l.tipo == QLatin1String("memoriaRelatorio")) {
                programa = numero(prog, 0) + QStringLiteral(" MiB");
                meta = QStringLiteral("< 200 MB");
                veredito = prog * 1.048576 < 200 ? QStringLiteral("ok") : QStringLiteral("acima da meta");
            } else if (l.tipo == QLatin1String("fechar")) {
                meta = QStringLiteral("< 3 s");
                veredito = prog < 3000 ? QStringLiteral("ok") : QStringLiteral("acima da meta");
            } else if (l.tipo == QLatin1String("fecharCopia")) {
                // Made after the windows are gone: the salon no longer waits for it.
                meta = QStringLiteral("sem meta definida");
                veredito = QStringLiteral("—");
            } else if (l.tipo == QLatin1String("caixaLongo")) {
                // Work over the whole book, done once in a while (a correction, a check).
                meta = QStringLiteral("sem meta definida");
                veredito = QStringLiteral("—");
            } else if (l.tipo == QLatin1String("exportacao")) {
                // Streamed: the file's writing on top of the engine's own read of the rows.
                meta = QStringLiteral("sem meta definida");
                veredito = QStringLiteral("—");
            } else if (l.tipo == QLatin1String("memoriaExportacao")) {
                programa = numero(prog, 0) + QStringLiteral(" MiB");
                meta = QStringLiteral("< 150 MB, qualquer que seja o tamanho do livro");
                veredito = prog * 1.048576 < 150 ? QStringLiteral("ok") : QStringLiteral("acima da meta");
            } else if (l.tipo == QLatin1String("lancamento")) {
                // A booking costs the same on a book of any size: against the book of 1,000.
                double referencia = NADA;
                for (const Linha& r : linhas)
                    if (r.tipo == l.tipo && r.acao.endsWith(QStringLiteral(" de 1.000 linhas")))
                        for (const auto& [e, m] : r.porEscala) referencia = m.programa;
                meta = QStringLiteral("< 100 ms, ≤ 1,5× o motor e ≤ 1,2× o livro de 1.000 linhas");
                QStringList falhas;
                if (!(prog < 100)) falhas << QStringLiteral("tempo");
                if (temRazao && razao > 1.5) falhas << QStringLiteral("razão");
                if (!std::isnan(referencia) && prog > 1.2 * referencia)
                    falhas << QStringLiteral("%1× o de 1.000 linhas").arg(numero(prog / referencia, 1));
                veredito = falhas.isEmpty() ? QStringLiteral("ok")
                                            : QStringLiteral("acima da meta (%1)")
                                                  .arg(falhas.join(QStringLiteral(", ")));
            } else if (l.tipo == QLatin1String("interativo")) {
                meta = QStringLiteral("< 100 ms e ≤ 1,5× o motor");
                QStringList falhas;
                if (!(prog < 100)) falhas << QStringLiteral("tempo");
                if (temRazao && razao > 1.5) falhas << QStringLiteral("razão");
                veredito = falhas.isEmpty() ? QStringLiteral("ok")
                                            : QStringLiteral("acima da meta (%1)")
                                                  .arg(falhas.join(QStringLiteral(" e ")));
            } else {
                programa = std::isnan(prog) ? QStringLiteral("—")
                                            : numero(prog, 0) + QStringLiteral(" MiB");
                meta = QStringLiteral("sem meta definida");
                veredito = QStringLiteral("—");
            }
            out << "| " << l.acao << " | " << escala << " | " << programa << " | " << motorTxt
                << " | " << razaoTxt << " | " << meta << " | " << veredito << " |\n";
        }
    }
    out.flush();
    std::printf("%s", tabela.toUtf8().constData());
    std::fprintf(stderr, "Medição concluída em %.0f s\n", total.elapsed() / 1000.0);
    if (!saida.isEmpty()) {
        QFile f(saida);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(tabela.toUtf8());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    auto valor = [&](const QString& opcao) {
        const int i = int(args.indexOf(opcao));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    if (args.contains(QStringLiteral("--inicio")))
        return modoInicio(argc, argv, valor(QStringLiteral("--pasta")));
    if (args.contains(QStringLiteral("--fechar")) || args.contains(QStringLiteral("--fechar-na-hora")))
        return modoFechar(argc, argv, valor(QStringLiteral("--pasta")), args.contains(QStringLiteral("--fechar-na-hora")));
    if (args.contains(QStringLiteral("--relatorio")))
        return modoRelatorio(argc, argv, valor(QStringLiteral("--pasta")), valor(QStringLiteral("--escala")),
                             valor(QStringLiteral("--somente")));
    if (args.contains(QStringLiteral("--exportacao")))
        return modoExportacao(argc, argv, valor(QStringLiteral("--pasta")), valor(QStringLiteral("--escala")));
    if (args.contains(QStringLiteral("--medir")))
        return modoMedir(argc, argv, valor(QStringLiteral("--pasta")),
                         valor(QStringLiteral("--escala")), valor(QStringLiteral("--somente")));

    QStringList dados;
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--dados")) dados << args[i + 1];
    if (dados.isEmpty()) {
        std::fprintf(
            stderr,
            "uso: bench_salao --dados pequena=PASTA [--dados grande=PASTA] [--trabalho PASTA] "
            "[--saida ARQUIVO.md] [--repeticoes-inicio N] [--somente GRUPO]\n");
        return 2;
    }
    QString trabalho = valor(QStringLiteral("--trabalho"));
    if (trabalho.isEmpty()) trabalho = QDir::current().filePath(QStringLiteral("medicao"));
    // The measuring processes work inside the program folder: a relative path would no
    // longer lead there (the printed list's PDF went nowhere).
    trabalho = QDir(trabalho).absolutePath();
    const int rep = valor(QStringLiteral("--repeticoes-inicio")).isEmpty()
                        ? 5
                        : valor(QStringLiteral("--repeticoes-inicio")).toInt();
    return modoOrquestrar(argc, argv, dados, trabalho, valor(QStringLiteral("--saida")),
                          std::max(1, rep), valor(QStringLiteral("--somente")));
}

// The attendance list and the details of a finished attendance, driven as the reception does:
// keys to the focused widget, boxes answered, rows checked in the database; the printed list
// read back from its PDF.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "Atendimentos.h"
#include "Estorno.h"
#include "Consultas.h"
#include "GradeJanelada.h"
#include "LeituraFirebird.h"
#include "ListaAtendimentos.h"
#include "Programa.h"
#include "Impressos.h"
#include "Visualizacao.h"
#include "TestePrograma.h"
#include "Visualizador.h"
#include "uAtendimentoSalao.h"
#include "uAtendimentoSalaoDetalhes.h"
#include "uAtendimentoSalaoNovo.h"
#include "uBanco.h"
#include "Permissoes.h"
#include "uModuloCaixaEditar.h"
#include "uModuloReceberEditar.h"
#include "uModuloVariaveisGlobais.h"
#include "uPesquisaCadastro.h"
#include "ui_uAtendimentoSalaoNovo.h"
#include "ui_uPesquisaCadastro.h"

using namespace atendimento_janelas;
using plataforma::ScopedMessageBoxes;
namespace at = atendimento;

namespace {

QString con() { return TformBanco::CONEXAO_BANCO; }

void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

// Runs `passos` on the next modal window of type T once it is open and focused.
template <class T>
void quandoAbrir(std::function<void(T*)> passos) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, passos] {
        auto* j = qobject_cast<T*>(QApplication::activeModalWidget());
        if (j && j->isActiveWindow() && QApplication::focusWidget() && QApplication::focusWidget()->window() == j) {
            timer->stop();
            timer->deleteLater();
            passos(j);
        }
    });
    timer->start();
}

int cliente(const QString& nome) {
    return sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES (:n) RETURNING CLI_CODIGO"),
                                  {{QStringLiteral("n"), nome}})
        .toInt();
}

// An open attendance of a client, started at `inicio` (a timestamp literal).
int aberto(int cli, const QString& nome, const QString& inicio) {
    at::Cabecalho c;
    c.cliente = cli;
    c.nome = nome;
    c.profissional = 1;
    const int a = at::confirmarAtendimento(con(), c, QDateTime::currentDateTime());
    sql::executar(con(), QStringLiteral("UPDATE ATENDIMENTOS SET ATE_INICIO = CAST(:i AS TIMESTAMP) WHERE ATE_CODIGO = :a"),
                  {{QStringLiteral("i"), inicio}, {QStringLiteral("a"), a}});
    return a;
}

// A finished attendance: a service of 50,00, paid 30,00 in cash and 20,00 deferred.
int finalizado(int cli, const QString& nome, const QString& inicio) {
    const int a = aberto(cli, nome, inicio);
    const int servico = sql::inserirRetornando(
        con(), QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO) VALUES ('CORTE', 50) RETURNING SER_CODIGO")).toInt();
    at::adicionarServico(con(), a, {servico, QStringLiteral("CORTE FEMININO"), 1000, Dinheiro::deCentavos(5000)});
    at::NovoPagamento p;
    p.valor = Dinheiro::deCentavos(3000);
    p.forma = QStringLiteral("DINHEIRO");
    p.cliente = cli;
    p.nome = nome;
    at::adicionarPagamento(con(), a, p, {}, {});
    p.valor = Dinheiro::deCentavos(2000);
    p.forma = QStringLiteral("CONTAS À RECEBER");
    p.receber = true;
    at::adicionarPagamento(con(), a, p, {}, {});
    at::Finalizacao f;
    f.atendimento = a;
    f.funcionarioLogado = 1;
    f.quando = QDateTime::currentDateTime();
    at::finalizarAtendimento(con(), f);
    return a;
}

// The codes the list shows, in its order.
QList<int> listados(TformAtendimentoSalao& j) {
    plataforma::GradeJanelada* g = j.grade();
    g->esperarContagem();
    QList<int> r;
    for (int i = 0; i < g->rowCount(); ++i) r << g->chaveDaLinha(i).toInt();
    return r;
}

// Everything the details window could touch, as text.
QString fotografia() {
    QString s;
    for (const char* t : {"SELECT * FROM ATENDIMENTOS ORDER BY ATE_CODIGO", "SELECT * FROM ATENDIMENTOS_PAGAMENTOS ORDER BY 1",
                          "SELECT * FROM ATENDIMENTOS_SERVICOS ORDER BY 1", "SELECT * FROM CAIXA ORDER BY 1",
                          "SELECT * FROM RECEBER ORDER BY 1"}) {
        const sql::Linhas l = sql::linhas(con(), QString::fromLatin1(t));
        for (const auto& linha : l.linhas)
            for (const QVariant& v : linha) s += v.toString() + QLatin1Char('|');
        s += QLatin1Char('\n');
    }
    return s;
}

// Clicks a print button and writes the preview it opens to a PDF; the PDF's text.
QString imprimir(QPushButton* botao, const QString& destino) {
    if (!botao->isEnabled()) return QStringLiteral("<botão desabilitado>");
    return teste::imprimirPelaVisualizacao([botao] { QTest::mouseClick(botao, Qt::LeftButton); }, destino);
}

void copiarModelo(const teste::PastaPrograma& pasta) {
    QDir().mkpath(pasta.caminho(QStringLiteral("relatorios")));
    QVERIFY(QFile::copy(QStringLiteral(VORN_MODELOS_DIR "/AtendimentosLista.vrel"),
                        pasta.caminho(QStringLiteral("relatorios/AtendimentosLista.vrel"))));
}

// The permission check and the password prompt as a test sets them: the actions allowed, the
// password's answer and how many times it was asked; both go back to the defaults at the end.
struct Guardas {
    QSet<QString> permitidas;
    bool senha = false;
    int senhasPedidas = 0;
    Guardas() {
        definirVerificadorDePermissao([this](const QString& acao) { return permitidas.contains(acao); });
        definirPedidoDeSenha([this](QWidget*) {
            ++senhasPedidas;
            return senha;
        });
    }
    ~Guardas() {
        definirVerificadorDePermissao({});
        definirPedidoDeSenha({});
    }
};

void filtrarDia(TformAtendimentoSalao& j, const QString& dia) {
    QTest::mouseClick(j.DateTimePicker1, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), j.DateTimePicker1);
    j.DateTimePicker1->selectAll();
    tecla(Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), QString(dia).remove(QLatin1Char('/')));
    tecla(Qt::Key_Return);
}

// The figures' fixture: on 10/03 two finalized visits (ANA's, BIA's) and ANA's open one; BIA's
// reversed visit on 11/03; BIA's open one of 09/03 by CARLA; ANA's header left without a
// status. Each finalized visit: 50,00, of it 30,00 now and 20,00 deferred.
struct Figuras {
    int ana = 0, bia = 0, carla = 0;
    Figuras() {
        globais().funcionarioCodigo = 1;
        ana = cliente(QStringLiteral("ANA"));
        bia = cliente(QStringLiteral("BIA"));
        carla = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('CARLA') "
                                                             "RETURNING FUN_CODIGO")).toInt();
        finalizado(ana, QStringLiteral("ANA"), QStringLiteral("2026-03-10 09:00"));
        finalizado(bia, QStringLiteral("BIA"), QStringLiteral("2026-03-10 14:00"));
        aberto(ana, QStringLiteral("ANA"), QStringLiteral("2026-03-10 16:00"));
        const int estornado = finalizado(bia, QStringLiteral("BIA"), QStringLiteral("2026-03-11 10:00"));
        sql::executar(con(), QStringLiteral("UPDATE ATENDIMENTOS SET ATE_STATUS = 2 WHERE ATE_CODIGO = :a"),
                      {{QStringLiteral("a"), estornado}});
        const int daCarla = aberto(bia, QStringLiteral("BIA"), QStringLiteral("2026-03-09 11:00"));
        sql::executar(con(), QStringLiteral("UPDATE ATENDIMENTOS SET ATE_PROFISSIONAL = :p WHERE ATE_CODIGO = :a"),
                      {{QStringLiteral("p"), carla}, {QStringLiteral("a"), daCarla}});
        at::Cabecalho c;
        c.cliente = ana;
        c.nome = QStringLiteral("ANA");
        at::gravarCabecalho(con(), c);
    }
};

// The list as the user opens it: on screen, active, on its first view.
bool mostrarLista(TformAtendimentoSalao& j) {
    j.FormShow();
    j.show();
    return QTest::qWaitForWindowActive(&j);
}

}  // namespace

class TesteListaAtendimentos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registrarJanelasDoPrograma(); }

    // A day runs from its first instant up to the next day's first, fractions of a second
    // included; the day before and the day after are out.
    void filtroPorDia_data() {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<bool>("listado");
        QTest::newRow("meia-noite do dia") << "2026-03-10 00:00:00.0000" << true;
        QTest::newRow("meio-dia") << "2026-03-10 12:30:00" << true;
        QTest::newRow("23:59:59") << "2026-03-10 23:59:59.0000" << true;
        QTest::newRow("23:59:59.999") << "2026-03-10 23:59:59.9990" << true;
        QTest::newRow("fim da véspera") << "2026-03-09 23:59:59.9990" << false;
        QTest::newRow("meia-noite seguinte") << "2026-03-11 00:00:00.0000" << false;
    }
    void filtroPorDia() {
        QFETCH(QString, inicio);
        QFETCH(bool, listado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // the default employee, who holds every permission
        const int cli = cliente(QStringLiteral("ANA"));
        const int a = aberto(cli, QStringLiteral("ANA"), inicio);
        ScopedMessageBoxes caixas;
        TformAtendimentoSalao j;
        QVERIFY(mostrarLista(j));
        filtrarDia(j, QStringLiteral("10/03/2026"));
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        QCOMPARE(j.filtro().vista, at::VistaAtendimentos::Dia);
        QCOMPARE(listados(j), listado ? QList<int>{a} : QList<int>{});
        QCOMPARE(j.exibindo->text(), QStringLiteral("Exibindo: Dia 10/03/2026"));
    }

    // A day that does not exist is refused with a message; the list stays as it was and the
    // focus stays on the date.
    void diaImpossivel_data() {
        QTest::addColumn<QString>("dia");
        QTest::newRow("31 de fevereiro") << "31/02/2026";
        QTest::newRow("29/02 fora do bissexto") << "29/02/2025";
        QTest::newRow("dia zero") << "00/03/2026";
        QTest::newRow("mês 13") << "10/13/2026";
        QTest::newRow("ano zero") << "10/03/0000";
        QTest::newRow("incompleta") << "10/03";
        QTest::newRow("vazia") << "";
    }
    void diaImpossivel() {
        QFETCH(QString, dia);
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // the default employee, who holds every permission
        const int a = aberto(cliente(QStringLiteral("ANA")), QStringLiteral("ANA"), QStringLiteral("2026-03-10 09:00"));
        ScopedMessageBoxes caixas;
        TformAtendimentoSalao j;
        QVERIFY(mostrarLista(j));
        filtrarDia(j, dia);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown.last().kind, plataforma::MessageBoxes::Kind::Warning);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Data inválida. Informe um dia que exista, no formato dd/mm/aaaa."));
        QCOMPARE(QApplication::focusWidget(), j.DateTimePicker1);
        QCOMPARE(j.filtro().vista, at::VistaAtendimentos::NaoFinalizados);
        QCOMPARE(listados(j), QList<int>{a});
        // A leap day that exists is taken.
        j.DateTimePicker1->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("29022024"));
        tecla(Qt::Key_Return);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(j.filtro().vista, at::VistaAtendimentos::Dia);
        QCOMPARE(j.filtro().dia, QDate(2024, 2, 29));
    }

    // The list opens on every unfinished attendance of any day (one left at the header step
    // too); Enter on an unfinished one opens the attendance window on it, on a finished one
    // the details, which show what it produced and write nothing.
    void abreAtendimentoOuDetalhes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // the default employee, who holds every permission
        const int ana = cliente(QStringLiteral("ANA PAULA")), bia = cliente(QStringLiteral("BEATRIZ"));
        const QDate hoje = QDate::currentDate();
        const QString ontem = hoje.addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 18:00:00");
        const int antigo = aberto(ana, QStringLiteral("ANA PAULA"), ontem);
        const int fechado = finalizado(bia, QStringLiteral("BEATRIZ"), hoje.toString(Qt::ISODate) + QStringLiteral(" 09:15:00"));
        at::Cabecalho c;
        c.cliente = bia;
        c.nome = QStringLiteral("BEATRIZ");
        const int cabecalho = at::gravarCabecalho(con(), c);

        ScopedMessageBoxes caixas;
        TformAtendimentoSalao j;
        QVERIFY(mostrarLista(j));
        QCOMPARE(QApplication::focusWidget(), j.DBCtrlGrid1);
        QCOMPARE(j.windowTitle(), QStringLiteral(".:: Atendimento Salão ::."));
        QCOMPARE(listados(j), (QList<int>{cabecalho, antigo}));  // no start yet comes first
        QCOMPARE(j.DateTimePicker1->text(), hoje.toString(QStringLiteral("dd/MM/yyyy")));

        // Yesterday's open attendance is not in today's day filter.
        filtrarDia(j, hoje.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(listados(j), QList<int>{fechado});
        QTest::mouseClick(j.Button6, Qt::LeftButton);
        QCOMPARE(listados(j), QList<int>{fechado});
        QTest::mouseClick(j.Button5, Qt::LeftButton);
        QCOMPARE(listados(j), (QList<int>{fechado, antigo, cabecalho}));  // newest first, no start last
        teste::capturar(&j, QStringLiteral("atendimentos_lista"));

        // Enter on the unfinished one: the attendance window, continuing it.
        QTest::mouseClick(j.btnNaoFinalizados, Qt::LeftButton);
        j.DBCtrlGrid1->setFocus();
        j.DBCtrlGrid1->setCurrentIndex(j.grade()->index(j.grade()->linhaDaChave(antigo), 0));
        bool abriu = false;
        quandoAbrir<TformAtendimentoSalaoNovo>([&](TformAtendimentoSalaoNovo* n) {
            abriu = true;
            QVERIFY(n->edicao());
            QCOMPARE(n->codigo().value_or(0), antigo);
            QTest::mouseClick(n->interface()->Button1, Qt::LeftButton);
        });
        tecla(Qt::Key_Return);
        QVERIFY(abriu);
        j.activateWindow();  // the window manager's part, once the modal window is gone
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QVERIFY(!sql::valor(con(), QStringLiteral("SELECT ATE_FIM FROM ATENDIMENTOS WHERE ATE_CODIGO = :a"),
                            {{QStringLiteral("a"), antigo}}).isNull());

        // Enter on the finished one: its details, read-only.
        QTest::mouseClick(j.Button6, Qt::LeftButton);
        j.DBCtrlGrid1->setFocus();
        const QString antes = fotografia();
        abriu = false;
        quandoAbrir<TformAtendimentoSalaoDetalhes>([&](TformAtendimentoSalaoDetalhes* d) {
            abriu = true;
            QCOMPARE(d->codigo(), fechado);
            QCOMPARE(d->windowTitle(), QStringLiteral(".:: Atendimento - Detalhes ::."));
            QCOMPARE(d->Pagina->currentIndex(), 0);
            QCOMPARE(d->ed_cliente_nome->text(), QStringLiteral("BEATRIZ"));
            QCOMPARE(d->DBEdit8->text(), QStringLiteral("R$ 50,00"));
            QVERIFY(d->DBEdit8->isReadOnly() && d->DBMemo1->isReadOnly());
            teste::capturar(d, QStringLiteral("atendimento_detalhes"));
            QCOMPARE(d->DBGrid1->model()->rowCount(), 2);
            QCOMPARE(d->DBGrid2->model()->rowCount(), 1);
            QCOMPARE(d->DBGrid4->model()->rowCount(), 1);  // the cash payment
            QCOMPARE(d->DBGrid5->model()->rowCount(), 1);  // the deferred one
            d->Pagina->setCurrentIndex(5);
            teste::capturar(d, QStringLiteral("atendimento_detalhes_receber"));
            // Keys typed into its grids change nothing.
            d->Pagina->setCurrentIndex(1);
            d->DBGrid1->setFocus();
            QCOMPARE(QApplication::focusWidget(), d->DBGrid1);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99"));
            tecla(Qt::Key_Delete);
            QTest::mouseClick(d->bntCancelarEdicao, Qt::LeftButton);
        });
        tecla(Qt::Key_Return);
        QVERIFY(abriu);
        QCOMPARE(fotografia(), antes);
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));

        // "Novo Atendimento": the unfinished ones listed, a new attendance at its header step.
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        abriu = false;
        quandoAbrir<TformAtendimentoSalaoNovo>([&](TformAtendimentoSalaoNovo* n) {
            abriu = true;
            QVERIFY(!n->edicao());
            QVERIFY(!n->codigo());
            QTest::mouseClick(n->interface()->Button1, Qt::LeftButton);
        });
        QTest::mouseClick(j.Button2, Qt::LeftButton);
        QVERIFY(abriu);
        QCOMPARE(j.filtro().vista, at::VistaAtendimentos::NaoFinalizados);
    }

    // A client or professional filter whose picker is closed without a choice, or whose
    // register is empty, leaves the list as it was; a choice lists only that client's.
    void filtroSemEscolhaNaoFazNada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // the default employee, who holds every permission
        ScopedMessageBoxes caixas;
        TformAtendimentoSalao j;
        QVERIFY(mostrarLista(j));
        // No client at all.
        QTimer::singleShot(0, [] { if (QWidget* w = QApplication::activeModalWidget()) w->close(); });
        QTest::mouseClick(j.Button3, Qt::LeftButton);
        QCOMPARE(j.filtro().vista, at::VistaAtendimentos::NaoFinalizados);

        const int ana = cliente(QStringLiteral("ANA")), bia = cliente(QStringLiteral("BIA"));
        const int daAna = aberto(ana, QStringLiteral("ANA"), QStringLiteral("2026-03-10 09:00"));
        const int daBia = aberto(bia, QStringLiteral("BIA"), QStringLiteral("2026-03-10 10:00"));
        QTest::mouseClick(j.btnNaoFinalizados, Qt::LeftButton);
        QCOMPARE(listados(j), (QList<int>{daAna, daBia}));
        // Closed with Esc, a client current in it: nothing chosen.
        for (QPushButton* b : {j.Button3, j.Button4}) {
            quandoAbrir<cadastros::TformPesquisaCadastro>([](cadastros::TformPesquisaCadastro*) { tecla(Qt::Key_Escape); });
            caixas.boxes.clear();
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
            QCOMPARE(j.filtro().vista, at::VistaAtendimentos::NaoFinalizados);
            QCOMPARE(listados(j), (QList<int>{daAna, daBia}));
        }
        // Chosen: BIA (by name, the second row).
        caixas.boxes.answers = {true};
        quandoAbrir<cadastros::TformPesquisaCadastro>([](cadastros::TformPesquisaCadastro* p) {
            p->ExibeDadosCellClick(p->ui->ExibeDados->model()->index(1, 0));
        });
        QTest::mouseClick(j.Button3, Qt::LeftButton);
        QCOMPARE(j.filtro().vista, at::VistaAtendimentos::Cliente);
        QCOMPARE(listados(j), QList<int>{daBia});
        QCOMPARE(j.exibindo->text(), QStringLiteral("Exibindo: Cliente: BIA"));
        // The professional: employee 1 attends both.
        caixas.boxes.answers = {true};
        quandoAbrir<cadastros::TformPesquisaCadastro>([](cadastros::TformPesquisaCadastro* p) {
            p->ExibeDadosCellClick(p->ui->ExibeDados->model()->index(0, 0));
        });
        QTest::mouseClick(j.Button4, Qt::LeftButton);
        QCOMPARE(j.filtro().vista, at::VistaAtendimentos::Profissional);
        QCOMPARE(listados(j), (QList<int>{daBia, daAna}));
    }

    // The figures under the list, one statement with the view's own filter: how many are
    // listed; of the finalized ones (a reversed visit is not) the total, what came in now and
    // what was deferred; open and reversed visits counted.
    void numerosDaLista_data() {
        QTest::addColumn<int>("vista");
        QTest::addColumn<QString>("quem");  // the client or professional of the view
        QTest::addColumn<QString>("numeros");
        using V = at::VistaAtendimentos;
        QTest::newRow("dia") << int(V::Dia) << QString()
                             << "3 atendimentos · Finalizados: R$ 100,00 (à vista R$ 60,00, a receber R$ 40,00) · Em aberto: 1 · Estornados: 0";
        QTest::newRow("cliente com estorno") << int(V::Cliente) << "bia"
                                             << "3 atendimentos · Finalizados: R$ 50,00 (à vista R$ 30,00, a receber R$ 20,00) · Em aberto: 1 · Estornados: 1";
        QTest::newRow("cliente com cabeçalho") << int(V::Cliente) << "ana"
                                               << "3 atendimentos · Finalizados: R$ 50,00 (à vista R$ 30,00, a receber R$ 20,00) · Em aberto: 2 · Estornados: 0";
        QTest::newRow("profissional") << int(V::Profissional) << "carla"
                                      << "1 atendimento · Finalizados: R$ 0,00 (à vista R$ 0,00, a receber R$ 0,00) · Em aberto: 1 · Estornados: 0";
        QTest::newRow("todos") << int(V::Todos) << QString()
                               << "6 atendimentos · Finalizados: R$ 100,00 (à vista R$ 60,00, a receber R$ 40,00) · Em aberto: 3 · Estornados: 1";
        QTest::newRow("não finalizados") << int(V::NaoFinalizados) << QString()
                                         << "3 atendimentos · Finalizados: R$ 0,00 (à vista R$ 0,00, a receber R$ 0,00) · Em aberto: 3 · Estornados: 0";
        QTest::newRow("finalizados") << int(V::Finalizados) << QString()
                                     << "3 atendimentos · Finalizados: R$ 100,00 (à vista R$ 60,00, a receber R$ 40,00) · Em aberto: 0 · Estornados: 1";
    }
    void numerosDaLista() {
        QFETCH(int, vista);
        QFETCH(QString, quem);
        QFETCH(QString, numeros);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Figuras f;
        at::FiltroAtendimentos filtro;
        filtro.vista = at::VistaAtendimentos(vista);
        filtro.dia = QDate(2026, 3, 10);
        filtro.codigo = quem == QLatin1String("ana") ? f.ana : quem == QLatin1String("bia") ? f.bia : f.carla;
        plataforma::ConexaoLeitura leitura(formBanco->alvo());
        QCOMPARE(at::textoDosNumeros(at::numerosDaLista(leitura, filtro)), numeros);
    }

    // The window shows the figures of its view, follows a change of the filter and a change
    // announced by another window; the printed list ends with the same figures.
    void numerosNaJanelaENoRelatorio() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        copiarModelo(pasta);
        const Figuras f;
        ScopedMessageBoxes caixas;
        TformAtendimentoSalao j;
        QVERIFY(mostrarLista(j));
        QTRY_COMPARE(j.numeros->text(), QStringLiteral("3 atendimentos · Finalizados: R$ 0,00 (à vista R$ 0,00, a "
                                                       "receber R$ 0,00) · Em aberto: 3 · Estornados: 0"));
        // Two views in a row: the figures end on the last one's.
        QTest::mouseClick(j.Button5, Qt::LeftButton);
        filtrarDia(j, QStringLiteral("10/03/2026"));
        const QString doDia = QStringLiteral("3 atendimentos · Finalizados: R$ 100,00 (à vista R$ 60,00, a receber "
                                             "R$ 40,00) · Em aberto: 1 · Estornados: 0");
        QTRY_COMPARE(j.numeros->text(), doDia);
        teste::capturar(&j, QStringLiteral("atendimentos_lista_numeros"));
        const QString t = imprimir(j.bntRelatorios, pasta.caminho(QStringLiteral("dia.pdf")));
        QVERIFY2(t.simplified().contains(doDia), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Atendimentos listados: 3")));
        // Another window finalizes ANA's open visit of the day (paid 10,00 now): the list hears it.
        const int aberto = sql::valor(con(), QStringLiteral("SELECT ATE_CODIGO FROM ATENDIMENTOS WHERE ATE_STATUS = 0 "
                                                            "AND ATE_INICIO >= '2026-03-10' AND ATE_INICIO < '2026-03-11'")).toInt();
        at::adicionarServico(con(), aberto, {1, QStringLiteral("CORTE"), 1000, Dinheiro::deCentavos(1000)});
        at::NovoPagamento p;
        p.valor = Dinheiro::deCentavos(1000);
        p.forma = QStringLiteral("PIX");
        at::adicionarPagamento(con(), aberto, p, {}, {});
        at::Finalizacao fim;
        fim.atendimento = aberto;
        fim.funcionarioLogado = 1;
        fim.quando = QDateTime(QDate(2026, 3, 10), QTime(17, 0));
        at::finalizarAtendimento(con(), fim);
        QTRY_COMPARE(j.numeros->text(), QStringLiteral("3 atendimentos · Finalizados: R$ 110,00 (à vista R$ 70,00, a "
                                                       "receber R$ 40,00) · Em aberto: 0 · Estornados: 0"));
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
    }

    // The printed list: the attendances as filtered, each with its services, products and
    // payments under it; printed from the details, that attendance alone.
    void relatorioEmPdf() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // the default employee, who holds every permission
        copiarModelo(pasta);
        globais().funcionarioCodigo = 1;
        const int bia = cliente(QStringLiteral("BEATRIZ"));
        const int carla = cliente(QStringLiteral("CARLA"));
        const int b = finalizado(bia, QStringLiteral("BEATRIZ"), QStringLiteral("2026-03-10 09:00"));
        finalizado(carla, QStringLiteral("CARLA"), QStringLiteral("2026-03-11 09:00"));
        aberto(bia, QStringLiteral("BEATRIZ"), QStringLiteral("2026-03-12 09:00"));
        ScopedMessageBoxes caixas;
        TformAtendimentoSalao j;
        QVERIFY(mostrarLista(j));
        QTest::mouseClick(j.Button6, Qt::LeftButton);
        const QString t = imprimir(j.bntRelatorios, pasta.caminho(QStringLiteral("atendimentos.pdf")));
        QVERIFY2(t.contains(QStringLiteral("Lista de Atendimentos")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("BEATRIZ")) && t.contains(QStringLiteral("CARLA")));
        QCOMPARE(t.count(QStringLiteral("CORTE FEMININO")), 2);
        QCOMPARE(t.count(QStringLiteral("CONTAS À RECEBER")), 2);
        QVERIFY(t.contains(QStringLiteral("R$ 100,00")));  // the sum of the totals
        QVERIFY(t.contains(QStringLiteral("Atendimentos listados: 2")));
        // Each attendance's lines under it: CARLA's cash payment comes after CARLA.
        QVERIFY(t.indexOf(QStringLiteral("CARLA")) < t.lastIndexOf(QStringLiteral("DINHEIRO")));
        QVERIFY(t.indexOf(QStringLiteral("DINHEIRO")) < t.indexOf(QStringLiteral("CARLA")));

        quandoAbrir<TformAtendimentoSalaoDetalhes>([&](TformAtendimentoSalaoDetalhes* d) {
            const QString s = imprimir(d->bntRelatorios, pasta.caminho(QStringLiteral("um.pdf")));
            QVERIFY2(s.contains(QStringLiteral("BEATRIZ")), qPrintable(s));
            QVERIFY(!s.contains(QStringLiteral("CARLA")));
            QVERIFY(s.contains(QStringLiteral("Atendimentos listados: 1")));
            d->reject();
        });
        abrirDetalhesAtendimento(&j, b);
        // The list keeps its view.
        QCOMPARE(j.filtro().vista, at::VistaAtendimentos::Finalizados);
    }

    // "Mostrar Tudo" printed over several pages: newest first on page 1, oldest last, each
    // attendance's lines under it in their order, every page numbered "x de y", the totals
    // and the list's figures at the end.
    void listaInteiraEmVariasPaginas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;
        copiarModelo(pasta);
        const int n = 40;
        for (int i = 1; i <= n; ++i) {
            const QString nome = QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0'));
            finalizado(cliente(nome), nome, QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(3600 * i).toString(Qt::ISODate));
        }
        ScopedMessageBoxes caixas;
        TformAtendimentoSalao j;
        QVERIFY(mostrarLista(j));
        QTest::mouseClick(j.Button5, Qt::LeftButton);
        const QString t = imprimir(j.bntRelatorios, pasta.caminho(QStringLiteral("todos.pdf")));
        QStringList paginas = t.split(QLatin1Char('\f'));
        while (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
        const int total = int(paginas.size());
        QVERIFY2(total >= 3, qPrintable(t));
        for (int i = 0; i < total; ++i)
            QVERIFY2(paginas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(total)), qPrintable(paginas[i]));
        QVERIFY(paginas.first().contains(QStringLiteral("CLIENTE 40")));
        QVERIFY(!paginas.first().contains(QStringLiteral("CLIENTE 01")));
        QVERIFY(paginas.last().contains(QStringLiteral("CLIENTE 01")));
        QVERIFY(!paginas.last().contains(QStringLiteral("CLIENTE 40")));
        const QString fim = paginas.last().simplified();
        QVERIFY2(fim.contains(QStringLiteral("Atendimentos listados: 40")), qPrintable(fim));
        QVERIFY(fim.contains(QStringLiteral("R$ 2.000,00")));  // the sum of the totals
        QVERIFY2(fim.contains(QStringLiteral("40 atendimentos · Finalizados: R$ 2.000,00 (à vista R$ 1.200,00, a "
                                             "receber R$ 800,00) · Em aberto: 0 · Estornados: 0")),
                 qPrintable(fim));
        // Each attendance: its service, then its payments in the order they were made.
        QCOMPARE(t.count(QStringLiteral("CORTE FEMININO")), n);
        QString formas;
        static const QRegularExpression forma(QStringLiteral("CORTE FEMININO|DINHEIRO|CONTAS À RECEBER"));
        for (auto it = forma.globalMatch(t); it.hasNext();) formas += it.next().captured().left(1);
        QCOMPARE(formas, QStringLiteral("CDC").repeated(n));
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
    }

    // A cash entry of the attendance opens in its editor only with the permission and the
    // password; a receivable with its permission alone. (Last: it replaces the checks.)
    void lancamentosDoAtendimentoPedemPermissao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // the default employee, who holds every permission
        const int a = finalizado(cliente(QStringLiteral("BEATRIZ")), QStringLiteral("BEATRIZ"),
                                 QStringLiteral("2026-03-10 09:00"));
        Guardas g;
        auto& [permitidas, senha, senhasPedidas] = g;
        ScopedMessageBoxes caixas;
        caixas.boxes.defaultAnswer = true;
        TformAtendimentoSalaoDetalhes d(a);
        d.FormShow();
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        const QString antes = fotografia();
        d.lancamentoDoCaixaDblClick();
        d.contaAReceberDblClick();
        QCOMPARE(caixas.boxes.shown.size(), 2);
        for (const auto& c : caixas.boxes.shown) {
            QCOMPARE(c.text, QStringLiteral("Você não tem permissão para executar esta ação."));
            QCOMPARE(c.caption, QStringLiteral("Mensagem"));
        }
        QCOMPARE(senhasPedidas, 0);
        permitidas = {QStringLiteral("AdicionarEditarValoresNoCaixa"), QStringLiteral("AdicionarEditarValoresDoContasReceber")};
        d.lancamentoDoCaixaDblClick();  // the password refused: nothing opens
        QCOMPARE(senhasPedidas, 1);
        senha = true;
        QString aberta;
        quandoAbrir<QDialog>([&](QDialog* e) {
            aberta = QString::fromLatin1(e->metaObject()->className());
            e->done(QDialog::Rejected);
        });
        d.lancamentoDoCaixaDblClick();
        QCOMPARE(aberta, QStringLiteral("TformModuloCaixaEditar"));
        QCOMPARE(senhasPedidas, 2);
        aberta.clear();
        quandoAbrir<QDialog>([&](QDialog* e) {
            aberta = QString::fromLatin1(e->metaObject()->className());
            e->done(QDialog::Rejected);
        });
        d.contaAReceberDblClick();
        QCOMPARE(aberta, QStringLiteral("TformModuloReceberEditar"));
        QCOMPARE(senhasPedidas, 2);
        QCOMPARE(fotografia(), antes);
    }

    // "Estornar atendimento" from the list with the keyboard: refused without the permission
    // or the password, and when the confirmation is answered No; then reversed, the booking
    // back to "MARCADO", the list showing it reversed and Enter opening its details with the
    // reversing row. The details window reverses another visit the same way.
    void estornoPelaListaComOTeclado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;
        const QDate hoje = QDate::currentDate();
        const int bia = cliente(QStringLiteral("BEATRIZ"));
        const QString inicio = hoje.toString(Qt::ISODate) + QStringLiteral(" 09:15:00");
        const int a = finalizado(bia, QStringLiteral("BEATRIZ"), inicio);
        // It came from a booking, finalized with it.
        const int horario = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO HORARIOS_AGENDADOS (HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_DESCRICAO, HAGE_STATUS) "
            "VALUES (CURRENT_DATE, '09:00', '10:00', 'BEATRIZ', 4) RETURNING HAGE_CODIGO")).toInt();
        sql::executar(con(), QStringLiteral("UPDATE ATENDIMENTOS SET ATE_HORARIO = :h WHERE ATE_CODIGO = :a"),
                      {{QStringLiteral("h"), horario}, {QStringLiteral("a"), a}});
        const auto statusDe = [](int atendimento) {
            return sql::valor(con(), QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS WHERE ATE_CODIGO = :a"),
                              {{QStringLiteral("a"), atendimento}}).toInt();
        };

        Guardas g;
        auto& [permitidas, senha, senhasPedidas] = g;
        ScopedMessageBoxes caixas;
        TformAtendimentoSalao j;
        QVERIFY(mostrarLista(j));
        QTest::mouseClick(j.Button6, Qt::LeftButton);
        j.DBCtrlGrid1->setFocus();
        QCOMPARE(listados(j), QList<int>{a});
        const QString antes = fotografia();
        // Alt+T clicks the button after its short press animation: wait for what it does.
        const auto estornar = [&] {
            const qsizetype caixasAntes = caixas.boxes.shown.size();
            const int senhasAntes = senhasPedidas;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
            QTRY_VERIFY(caixas.boxes.shown.size() != caixasAntes || senhasPedidas != senhasAntes);
        };
        estornar();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você não tem permissão para executar esta ação."));
        QCOMPARE(senhasPedidas, 0);
        permitidas = {QStringLiteral("EstornarAtendimentos")};
        caixas.boxes.clear();
        estornar();  // the password refused
        QCOMPARE(senhasPedidas, 1);
        QVERIFY(caixas.boxes.shown.isEmpty());
        senha = true;
        caixas.boxes.answers = {false};  // "Estornar ...?" No
        estornar();
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QVERIFY2(caixas.boxes.lastText().contains(QStringLiteral("BEATRIZ")) &&
                     caixas.boxes.lastText().contains(QStringLiteral("R$ 50,00")),
                 qPrintable(caixas.boxes.lastText()));
        QCOMPARE(fotografia(), antes);

        caixas.boxes.clear();
        caixas.boxes.answers = {true, true};  // confirmed; the booking back to "MARCADO"
        estornar();
        QTRY_COMPARE(caixas.boxes.shown.size(), 3);
        QCOMPARE(caixas.boxes.shown[1].buttons,
                 (QStringList{QStringLiteral("Voltar para &MARCADO"), QStringLiteral("Continuar &FINALIZADO")}));
        QCOMPARE(caixas.boxes.shown[2].kind, plataforma::MessageBoxes::Kind::Information);
        QVERIFY2(caixas.boxes.lastText().contains(QStringLiteral("R$ 30,00")), qPrintable(caixas.boxes.lastText()));
        QCOMPARE(statusDe(a), at::kEstornado);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM RECEBER")).toInt(), 0);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS")).toInt(), 1);
        QCOMPARE(QApplication::focusWidget(), j.DBCtrlGrid1);
        QTRY_COMPARE(j.grade()->valor(0, QStringLiteral("FINALIZADO")).toString(), QStringLiteral("ESTORNADO"));
        teste::capturar(&j, QStringLiteral("atendimentos_lista_estornado"));

        // Again: refused, already reversed, nothing asked.
        caixas.boxes.clear();
        estornar();
        QCOMPARE(caixas.boxes.lastText(), at::mensagens::jaEstornado());

        // Enter on it: the details, its reversing row in "Caixa", no second reversal.
        bool abriu = false;
        quandoAbrir<TformAtendimentoSalaoDetalhes>([&](TformAtendimentoSalaoDetalhes* d) {
            abriu = true;
            QCOMPARE(d->codigo(), a);
            QCOMPARE(QApplication::focusWidget(), d->bntCancelarEdicao);
            QCOMPARE(d->windowTitle(), QStringLiteral(".:: Atendimento - Detalhes (ESTORNADO) ::."));
            QVERIFY(!d->bntEstornar->isEnabled());
            QCOMPARE(d->DBGrid4->model()->rowCount(), 2);
            d->Pagina->setCurrentIndex(4);
            teste::capturar(d, QStringLiteral("atendimento_detalhes_estornado"));
            QTest::mouseClick(d->bntCancelarEdicao, Qt::LeftButton);
        });
        j.DBCtrlGrid1->setFocus();
        tecla(Qt::Key_Return);
        QVERIFY(abriu);

        // The details window's own action, on another visit.
        const int outro = finalizado(bia, QStringLiteral("BEATRIZ"), inicio);
        caixas.boxes.clear();
        caixas.boxes.answers = {true};
        j.hide();
        TformAtendimentoSalaoDetalhes d(outro);
        d.FormShow();
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(d.bntEstornar->isEnabled());
        QCOMPARE(d.DBGrid5->model()->rowCount(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(caixas.boxes.shown.size(), 2);  // no booking: no question about it
        QCOMPARE(statusDe(outro), at::kEstornado);
        QCOMPARE(d.windowTitle(), QStringLiteral(".:: Atendimento - Detalhes (ESTORNADO) ::."));
        QVERIFY(!d.bntEstornar->isEnabled());
        QCOMPARE(d.DBGrid4->model()->rowCount(), 2);
        QCOMPARE(d.DBGrid5->model()->rowCount(), 0);
        QCOMPARE(QApplication::focusWidget(), d.bntCancelarEdicao);
    }
};

VORN_TEST_MAIN(TesteListaAtendimentos)
#include "tst_listaAtendimentos.moc"


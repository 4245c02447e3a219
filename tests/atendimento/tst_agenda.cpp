// The appointment book and the working hours against the real engine: no overlapping
// bookings and one attendance per booking even from two workstations at once, statuses that
// move only forward, working hours replaced whole, the schema step over a database that
// already holds repetitions, the printed list, and the book driven with keys.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QTableWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>
#include <QContextMenuEvent>
#include <atomic>
#include <functional>

#include "Atalhos.h"
#include "Agenda.h"
#include "Atendimento.h"
#include "uFichaCliente.h"
#include "Visualizador.h"
#include "uController.h"
#include "Atendimentos.h"
#include "Consultas.h"
#include "DbError.h"
#include "EtapasEsquema.h"
#include "Relatorio.h"
#include "Relatorios.h"
#include "Impressos.h"
#include "Modelo.h"
#include "Plataforma.h"
#include "OutraConexao.h"
#include "TestePrograma.h"
#include "Transaction.h"
#include "uAgendaEquipe.h"
#include "uAgendaSalao.h"
#include "uPesquisaCadastro.h"
#include "VisaoDoDia.h"
#include "uAtendimentoSalaoNovo.h"
#include "ui_uAtendimentoSalaoNovo.h"
#include "uVendasItens.h"
#include "ui_uVendasItens.h"
#include "uBanco.h"
#include "uHorariosConfig.h"
#include "uModuloVariaveisGlobais.h"

using namespace atendimento_janelas;
using plataforma::ScopedMessageBoxes;

namespace {

QString con() { return TformBanco::CONEXAO_BANCO; }
using teste::contar;
const QDate DIA(2026, 3, 14);

using teste::OutraConexao;

// While this workstation holds an uncommitted transaction, another one (its own attachment,
// on its own thread) runs `trabalho`, which must wait for it; then this one commits.
bool outraEstacaoEnquanto(const QString& arquivo, plataforma::Transaction& t,
                          const std::function<void(const QString&)>& trabalho) {
    std::atomic<bool> pronta{false}, aberta{false};
    QThread* th = QThread::create([&] {
        OutraConexao o(QStringLiteral("outra_estacao"), arquivo);
        aberta = o.ok();
        pronta = true;
        if (o.ok()) trabalho(QStringLiteral("outra_estacao"));
    });
    th->start();
    while (!pronta) QThread::msleep(10);
    QThread::msleep(300);  // it is waiting for this transaction now
    t.commit();
    const bool terminou = th->wait(30000);
    delete th;
    return terminou && aberta;
}

// Working hours every 30 minutes from 08:00 to 18:00, two professionals and a client.
struct Salao {
    int ana = 0, bia = 0, cliente = 0;
    Salao() {
        agenda::QuadroDeHorarios q;
        q.intervalo = 30;
        agenda::substituirHorarios(con(), agenda::gerarHorarios(q));
        ana = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ANA CABELEIREIRA') RETURNING FUN_CODIGO")).toInt();
        bia = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA MANICURE') RETURNING FUN_CODIGO")).toInt();
        cliente = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('MARIA D''ÁVILA') RETURNING CLI_CODIGO")).toInt();
        globais().funcionarioCodigo = 1;
    }
    agenda::Agendamento em(int prof, const QTime& inicio, const QString& nome = QStringLiteral("JOANA")) const {
        agenda::Agendamento a;
        a.profissional = prof;
        a.data = DIA;
        a.inicio = inicio;
        a.fim = agenda::fimAutomatico(inicio);
        a.descricao = nome;
        return a;
    }
};

// Six more professionals after ANA and BIA, the eight of them the book's setting, in order.
std::vector<int> equipeDeOito(const Salao& s) {
    const QStringList nomes = {QStringLiteral("CARLA"), QStringLiteral("DÉBORA SANTOS"), QStringLiteral("ELAINE"),
                               QStringLiteral("FERNANDA OLIVEIRA"), QStringLiteral("GABRIELA"), QStringLiteral("HELENA")};
    std::vector<int> profs{s.ana, s.bia};
    for (const QString& n : nomes)
        profs.push_back(sql::inserirRetornando(con(), QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES (:n) RETURNING FUN_CODIGO"),
                                               {{QStringLiteral("n"), n}}).toInt());
    QStringList codigos;
    for (int p : profs) codigos << QString::number(p);
    sql::executar(con(), QStringLiteral("UPDATE OR INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) VALUES (:k, :v, '') MATCHING (CHAVE)"),
                  {{QStringLiteral("k"), agenda::chaveProfissionaisDaAgenda()}, {QStringLiteral("v"), codigos.join(QLatin1Char(';'))}});
    return profs;
}

int status(int agendamento) {
    return sql::valor(con(), QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :c"),
                      {{QStringLiteral("c"), agendamento}})
        .toInt();
}

// Runs `passos` on the next modal window of type T once it has the focus.
template <typename T>
void quandoAbrir(std::function<void(T*)> passos) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, passos] {
        auto* j = qobject_cast<T*>(QApplication::activeModalWidget());
        if (j && QApplication::focusWidget() && QApplication::focusWidget()->window() == j) {
            timer->stop();
            timer->deleteLater();
            passos(j);
        }
    });
    timer->start();
}

// The same, for a window opened from a menu: offscreen, with no window manager, nothing
// activates it when the menu closes; the test does, as a window manager would.
template <typename T>
void quandoAbrirDoMenu(std::function<void(T*)> passos) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, passos] {
        auto* j = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!j) return;
        if (!(QApplication::focusWidget() && QApplication::focusWidget()->window() == j)) {
            j->activateWindow();
            return;
        }
        timer->stop();
        timer->deleteLater();
        passos(j);
    });
    timer->start();
}

void digitar(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }
void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), k, m); }

// The captions of the menu's entries shown, without their mnemonics.
QStringList visiveis(QMenu* m) {
    QStringList v;
    for (QAction* a : m->actions())
        if (a->isVisible() && !a->isSeparator()) v << plataforma::semAtalho(a->text());
    return v;
}

// Opens the focused grid's menu from the keyboard and picks an entry by its mnemonic, once
// the menu is shown and has the keyboard, as a user sees it first. The offscreen platform has
// no window manager to give the book back its activation when the menu closes: the test does.
bool escolherNoMenu(QWidget* janela, Qt::Key abrir, Qt::KeyboardModifiers mod, Qt::Key letra) {
    tecla(abrir, mod);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    // The popup takes the keys once it holds the focus; the offscreen screen may never say so.
    (void)QTest::qWaitFor([menu] { return QGuiApplication::focusWindow() == menu->windowHandle(); }, 500);
    QTest::keyClick(menu, letra);
    if (QApplication::activePopupWidget()) return false;
    if (QGuiApplication::focusWindow() != janela->windowHandle()) janela->activateWindow();
    return QTest::qWaitFor([janela] { return QGuiApplication::focusWindow() == janela->windowHandle(); }, 2000);
}

// Shows the book on DIA; true when it opened with the focus on its grid.
bool mostrarNoDia(TformAgendaSalao& j) {
    j.definirDia(DIA);
    j.show();
    return QTest::qWaitForWindowActive(&j) && QApplication::focusWidget() == j.ExibeDados;
}
void descer(int linhas) {
    for (int i = 0; i < linhas; ++i) tecla(Qt::Key_Down);
}

// Shows the team's book on DIA; true when it opened with the focus on its day view.
bool mostrarEquipeNoDia(TformAgendaEquipe& j) {
    j.definirDia(DIA);
    j.show();
    return QTest::qWaitForWindowActive(&j) && QApplication::focusWidget() == j.visao;
}

// Shows the team's book on today, its clock at `agora` (the front desk's next arrival follows
// it); true when it opened with the focus on its day view.
bool mostrarEquipeHojeAs(TformAgendaEquipe& j, const QTime& agora) {
    j.definirAgora(QDateTime(QDate::currentDate(), agora));
    j.definirDia(QDate::currentDate());
    j.show();
    return QTest::qWaitForWindowActive(&j) && QApplication::focusWidget() == j.visao;
}

// The column of a professional in the team's day.
int colunaDe(const VisaoDoDia* v, int profissional) {
    for (size_t c = 0; c < v->colunas().size(); ++c)
        if (v->colunas()[c].profissional == profissional) return int(c);
    return -1;
}

// Keys from the focused cell to another, as a user walks there.
void irPara(const VisaoDoDia* v, int coluna, int linha) {
    while (v->coluna() < coluna) tecla(Qt::Key_Right);
    while (v->coluna() > coluna) tecla(Qt::Key_Left);
    while (v->linha() < linha) tecla(Qt::Key_Down);
    while (v->linha() > linha) tecla(Qt::Key_Up);
}

// A booking's start and professional as stored.
std::pair<QTime, int> ondeEsta(int agendamento) {
    const auto a = agenda::lerAgendamento(con(), agendamento);
    return a ? std::pair{a->inicio, a->profissional} : std::pair{QTime(), 0};
}

int servico(const QString& nome, double preco, int minutos) {
    return sql::inserirRetornando(con(), QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_DURACAO) VALUES "
                                                        "(:n, :p, :d) RETURNING SER_CODIGO"),
                                  {{QStringLiteral("n"), nome}, {QStringLiteral("p"), preco}, {QStringLiteral("d"), minutos}})
        .toInt();
}

QVariant coluna(int agendamento, const QString& nome) {
    return sql::valor(con(), QStringLiteral("SELECT %1 FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :c").arg(nome),
                      {{QStringLiteral("c"), agendamento}});
}

}  // namespace

class TesteAgenda : public QObject {
    Q_OBJECT

private slots:
    void horariosGerados_data() {
        QTest::addColumn<QString>("abertura");
        QTest::addColumn<QString>("fechamento");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<bool>("paradas");  // the three breaks as the window starts, checked
        QTest::addColumn<int>("quantos");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("ultimo");
        QTest::newRow("60 minutos") << "08:00" << "18:00" << 60 << false << 10 << "08:00" << "17:00";
        QTest::newRow("5 minutos") << "08:00" << "18:00" << 5 << false << 120 << "08:00" << "17:55";
        QTest::newRow("15 minutos") << "08:00" << "18:00" << 15 << false << 40 << "08:00" << "17:45";
        // 09:00-09:30, 12:00-13:00 and 15:00-15:30 left out; 09:30, 13:00 and 15:30 kept.
        QTest::newRow("com as três paradas") << "08:00" << "18:00" << 15 << true << 40 - 2 - 4 - 2 << "08:00" << "17:45";
        QTest::newRow("da meia-noite") << "00:00" << "01:00" << 15 << false << 4 << "00:00" << "00:45";
        QTest::newRow("abertura depois do fechamento") << "19:00" << "18:00" << 15 << false << 1 << "19:00" << "19:00";
        QTest::newRow("até o fim do dia") << "23:00" << "23:59" << 25 << false << 3 << "23:00" << "23:50";
        QTest::newRow("intervalo zero") << "08:00" << "18:00" << 0 << false << -1 << "" << "";
        QTest::newRow("intervalo negativo") << "08:00" << "18:00" << -15 << false << -1 << "" << "";
    }
    void horariosGerados() {
        QFETCH(QString, abertura);
        QFETCH(QString, fechamento);
        QFETCH(int, intervalo);
        QFETCH(bool, paradas);
        QFETCH(int, quantos);
        QFETCH(QString, primeiro);
        QFETCH(QString, ultimo);
        agenda::QuadroDeHorarios q;
        q.abertura = *agenda::minutosDe(abertura);
        q.fechamento = *agenda::minutosDe(fechamento);
        q.intervalo = intervalo;
        if (paradas) q.paradas = {{{true, 9 * 60, 9 * 60 + 30}, {true, 12 * 60, 13 * 60}, {true, 15 * 60, 15 * 60 + 30}}};
        if (quantos < 0) {
            QVERIFY_THROWS_EXCEPTION(atendimento::Recusa, agenda::gerarHorarios(q));
            return;
        }
        const std::vector<int> h = agenda::gerarHorarios(q);
        QCOMPARE(int(h.size()), quantos);
        auto texto = [](int m) { return QTime(m / 60, m % 60).toString(QStringLiteral("HH:mm")); };
        QCOMPARE(texto(h.front()), primeiro);
        QCOMPARE(texto(h.back()), ultimo);
        if (paradas) {
            QVERIFY(std::find(h.begin(), h.end(), 12 * 60 + 45) == h.end());
            QVERIFY(std::find(h.begin(), h.end(), 13 * 60) != h.end());
            QVERIFY(std::find(h.begin(), h.end(), 9 * 60 + 30) != h.end());
        }
    }

    // Esc over typed values asks before throwing them away ("Não" keeps the window and the
    // typing); with nothing typed it closes at once.
    void escComValoresDigitadosPergunta_data() {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("pergunta");
        for (const char* j : {"agendamento", "horarios"}) {
            QTest::addRow("%s, digitado", j) << j << "7" << true;
            QTest::addRow("%s, nada digitado", j) << j << "" << false;
        }
    }
    void escComValoresDigitadosPergunta() {
        QFETCH(QString, janela);
        QFETCH(QString, digitado);
        QFETCH(bool, pergunta);
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        std::unique_ptr<QDialog> j;
        if (janela == QLatin1String("agendamento"))
            j = std::make_unique<TformAgendaSalaoNovo>(s.em(s.ana, QTime(10, 0), QString()), QStringLiteral("ANA CABELEIREIRA"));
        else
            j = std::make_unique<TformHorariosConfig>();
        j->show();
        QVERIFY(QTest::qWaitForWindowActive(j.get()));
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco && foco->window() == j.get());
        digitar(digitado);
        ScopedMessageBoxes caixas;
        caixas.boxes.answers = {false, true};
        tecla(Qt::Key_Escape);
        if (pergunta) {
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Descartar as alterações?"));
            QVERIFY(j->isVisible());
            QCOMPARE(QApplication::focusWidget(), foco);
            tecla(Qt::Key_Escape);
            QCOMPARE(caixas.boxes.shown.size(), 2);
        } else {
            QVERIFY(caixas.boxes.shown.isEmpty());
        }
        QVERIFY(!j->isVisible());
    }

    // The window refuses what it cannot read before anything is deleted; a failure while
    // inserting leaves the previous slots whole.
    void horariosSubstituidosPorInteiro() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        QCOMPARE(contar(QStringLiteral("HORARIOS_CONFIG")), 20);
        ScopedMessageBoxes caixas;
        TformHorariosConfig j;
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        // What is typed is taken as typed, never completed to a listed interval.
        for (const QString& digitado : {QStringLiteral("3"), QStringLiteral("0")}) {
            j.edIntervaloMinutos->setFocus(Qt::OtherFocusReason);
            j.edIntervaloMinutos->lineEdit()->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), digitado);
            QCOMPARE(j.edIntervaloMinutos->currentText(), digitado);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(j.edIntervaloMinutos->currentText(), QStringLiteral("0"));
        QVERIFY(!j.bntSalvarCadastroClick());
        QCOMPARE(caixas.boxes.lastText(), agenda::mensagens::intervaloInvalido());
        QCOMPARE(QApplication::focusWidget(), j.edIntervaloMinutos);
        QCOMPARE(contar(QStringLiteral("HORARIOS_CONFIG")), 20);
        j.edIntervaloMinutos->setCurrentText(QStringLiteral("15"));
        j.edFim->setText(QStringLiteral("25:00"));
        QVERIFY(!j.bntSalvarCadastroClick());
        QCOMPARE(contar(QStringLiteral("HORARIOS_CONFIG")), 20);

        // The engine refuses the slot of 12:00 halfway through.
        teste::executar(QStringLiteral("CREATE EXCEPTION EX_TESTE_HORARIO 'falha injetada'"));
        teste::executar(QStringLiteral("CREATE TRIGGER TESTE_HORARIO FOR HORARIOS_CONFIG BEFORE INSERT AS BEGIN "
                                       "IF (NEW.HOR_HORA = '12:00') THEN EXCEPTION EX_TESTE_HORARIO; END"));
        j.edFim->setText(QStringLiteral("18:00"));
        const int caixasAntes = caixas.boxes.shown.size();
        QVERIFY(!j.bntSalvarCadastroClick());
        QCOMPARE(caixas.boxes.shown.size(), caixasAntes + 1);
        QCOMPARE(contar(QStringLiteral("HORARIOS_CONFIG")), 20);
        QCOMPARE(agenda::horariosGravados(con()).at(1), QTime(8, 30));
        QCOMPARE(j.DBGrid1->count(), 20);

        teste::executar(QStringLiteral("DROP TRIGGER TESTE_HORARIO"));
        QVERIFY(j.bntSalvarCadastroClick());
        QCOMPARE(contar(QStringLiteral("HORARIOS_CONFIG")), 40);
        QCOMPARE(j.DBGrid1->item(39)->text(), QStringLiteral("17:45"));
        teste::capturar(&j, QStringLiteral("horarios_config"));
    }

    // "Marcar como Confirmado..." moves only a booking still "MARCADO"; the edit never
    // writes the status.
    void transicoesDeStatus_data() {
        QTest::addColumn<int>("antes");
        QTest::addColumn<bool>("confirma");
        QTest::newRow("sem status") << 0 << true;
        QTest::newRow("MARCADO") << 1 << true;
        QTest::newRow("CONFIRMADO") << 2 << false;
        QTest::newRow("EM ATENDIMENTO") << 3 << false;
        QTest::newRow("FINALIZADO") << 4 << false;
    }
    void transicoesDeStatus() {
        QFETCH(int, antes);
        QFETCH(bool, confirma);
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int c = agenda::agendar(con(), s.em(s.ana, QTime(10, 0)), false);
        QCOMPARE(status(c), agenda::kMarcado);
        sql::executar(con(), QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = :s WHERE HAGE_CODIGO = :c"),
                      {{QStringLiteral("s"), antes}, {QStringLiteral("c"), c}});
        QCOMPARE(agenda::marcarComoConfirmado(con(), c), confirma);
        QCOMPARE(status(c), confirma ? agenda::kConfirmado : antes);
        // An edit read before the status moved does not move it back.
        agenda::Agendamento a = *agenda::lerAgendamento(con(), c);
        a.status = agenda::kMarcado;
        a.descricao = QStringLiteral("joana silva");
        agenda::alterarAgendamento(con(), a, false);
        QCOMPARE(status(c), confirma ? agenda::kConfirmado : antes);
        QCOMPARE(agenda::lerAgendamento(con(), c)->descricao, QStringLiteral("JOANA SILVA"));
    }

    // What the user types is checked; the automatic end of a late slot passes midnight.
    void entradasDoAgendamento() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        agenda::Agendamento tarde = s.em(s.ana, QTime(23, 45));
        QCOMPARE(tarde.fim, QTime(0, 15));
        QVERIFY(agenda::agendar(con(), tarde, false) > 0);
        QCOMPARE(s.em(s.ana, QTime(17, 45)).fim, QTime(18, 15));
        auto recusa = [&](agenda::Agendamento a, bool fimDigitado) {
            try {
                agenda::agendar(con(), a, fimDigitado);
            } catch (const atendimento::Recusa& r) {
                return r.texto();
            }
            return QString();
        };
        agenda::Agendamento a = s.em(s.bia, QTime(10, 0));
        a.fim = QTime(9, 0);
        QCOMPARE(recusa(a, true), agenda::mensagens::fimAntesDoInicio());
        a = s.em(s.bia, QTime(10, 0));
        a.data = QDate(2026, 2, 30);
        QCOMPARE(recusa(a, false), agenda::mensagens::dataInvalida());
        a = s.em(s.bia, QTime(10, 0));
        a.inicio = QTime(25, 0);
        QCOMPARE(recusa(a, false), agenda::mensagens::horaInvalida());
        a = s.em(s.bia, QTime(10, 0), QStringLiteral("  "));
        QCOMPARE(recusa(a, false), agenda::mensagens::informeCliente());
        QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS")), 1);
        QVERIFY(!agenda::minutosDe(QStringLiteral("24:00")));
        QVERIFY(!agenda::minutosDe(QStringLiteral("12:60")));
        QVERIFY(!agenda::minutosDe(QStringLiteral("__:__")));
    }

    // In the booking window only an end the user typed is held to come after the start: the
    // end it computed for a late slot passes midnight.
    void fimDigitadoNaJanela() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        ScopedMessageBoxes caixas;
        TformAgendaSalaoNovo tarde(s.em(s.ana, QTime(23, 45), QString()), QStringLiteral("ANA CABELEIREIRA"));
        QCOMPARE(tarde.DBEdit5->text(), QStringLiteral("00:15"));
        tarde.DBEdit7->setText(QStringLiteral("LUCIA"));
        tarde.bntConfirmarClick();
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        QCOMPARE(tarde.result(), int(QDialog::Accepted));
        QCOMPARE(agenda::lerAgendamento(con(), tarde.codigo())->fim, QTime(0, 15));

        TformAgendaSalaoNovo j(s.em(s.bia, QTime(10, 0), QString()), QStringLiteral("BIA MANICURE"));
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), j.ed_cliente);
        j.DBEdit5->setFocus();
        j.DBEdit5->selectAll();
        digitar(QStringLiteral("0930"));
        j.DBEdit7->setText(QStringLiteral("LUCIA"));
        j.bntConfirmarClick();
        QCOMPARE(caixas.boxes.lastText(), agenda::mensagens::fimAntesDoInicio());
        QVERIFY(j.isVisible());
        j.DBEdit3->setText(QStringLiteral("31/04/2026"));
        j.DBEdit5->setText(QStringLiteral("10:30"));
        j.bntConfirmarClick();
        QCOMPARE(caixas.boxes.lastText(), agenda::mensagens::dataInvalida());
        QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS")), 1);
    }

    // Two workstations book the same slot at the same moment: the second is refused once
    // the first commits, and an edit cannot move a booking onto a taken slot either.
    void mesmoHorarioDeDuasEstacoes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        QString recusada;
        int segunda = 0;
        {
            plataforma::Transaction t(con());
            QVERIFY(agenda::agendar(con(), s.em(s.ana, QTime(10, 0)), false) > 0);
            QVERIFY(outraEstacaoEnquanto(pasta.banco(), t, [&](const QString& outra) {
                try {
                    segunda = agenda::agendar(outra, s.em(s.ana, QTime(10, 0), QStringLiteral("PAULA")), false);
                } catch (const atendimento::Recusa& r) {
                    recusada = r.texto();
                }
            }));
        }
        QCOMPARE(segunda, 0);
        QCOMPARE(recusada, QStringLiteral("Este horário de ANA CABELEIREIRA já está ocupado das 10:00 às 10:30 por JOANA."));
        QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS")), 1);
        // Another professional, or the next time, is free; an overlapping time is not.
        QVERIFY(agenda::agendar(con(), s.em(s.bia, QTime(10, 0)), false) > 0);
        QVERIFY_THROWS_EXCEPTION(atendimento::Recusa, agenda::agendar(con(), s.em(s.ana, QTime(10, 15)), false));
        const int as1030 = agenda::agendar(con(), s.em(s.ana, QTime(10, 30)), false);
        agenda::Agendamento mover = *agenda::lerAgendamento(con(), as1030);
        mover.inicio = QTime(10, 15);
        QVERIFY_THROWS_EXCEPTION(atendimento::Recusa, agenda::alterarAgendamento(con(), mover, false));
        QCOMPARE(agenda::lerAgendamento(con(), as1030)->inicio, QTime(10, 30));
    }

    // "Iniciar Atendimento..." pressed on two workstations: one attendance; the second is
    // told why. Removing the booking keeps the attendance.
    void umAtendimentoPorAgendamento() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int hage = agenda::agendar(con(), s.em(s.ana, QTime(10, 0)), false);
        atendimento::Cabecalho cab;
        cab.nome = QStringLiteral("JOANA");
        cab.profissional = s.ana;
        cab.horario = hage;
        QString recusada;
        int outro = 0;
        {
            plataforma::Transaction t(con());
            QVERIFY(atendimento::confirmarAtendimento(con(), cab, QDateTime::currentDateTime()) > 0);
            QVERIFY(outraEstacaoEnquanto(pasta.banco(), t, [&](const QString& outra) {
                try {
                    outro = atendimento::confirmarAtendimento(outra, cab, QDateTime::currentDateTime());
                } catch (const atendimento::Recusa& r) {
                    recusada = r.texto();
                }
            }));
        }
        QCOMPARE(outro, 0);
        QCOMPARE(recusada, agenda::mensagens::horarioJaAtendido());
        QVERIFY_THROWS_EXCEPTION(atendimento::Recusa, atendimento::gravarCabecalho(con(), cab));
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS"), QStringLiteral("ATE_HORARIO = %1").arg(hage)), 1);
        QCOMPARE(status(hage), agenda::kEmAtendimento);
        // Attendances without a booking are not limited.
        cab.horario.reset();
        atendimento::gravarCabecalho(con(), cab);
        atendimento::gravarCabecalho(con(), cab);
        QVERIFY(agenda::removerAgendamento(con(), hage));
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS")), 3);
        QVERIFY(!agenda::removerAgendamento(con(), hage));
    }

    // A database of an older version with repeated attendances of a booking opens: every
    // row kept as it was, the repetitions marked, and the rule holds from then on.
    void etapasSobreRepeticoesAntigas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        formBanco->Banco().close();  // the older schema on an attachment of its own
        pasta.conectar();
        teste::executar(QStringLiteral("DROP INDEX UQ_ATENDIMENTOS_HORARIO"));
        teste::executar(QStringLiteral("ALTER TABLE ATENDIMENTOS DROP ATE_HORARIO_REPETIDO"));
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 10"));
        teste::executar(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                                       "HAGE_DESCRICAO, HAGE_STATUS) VALUES (%1, '2026-03-14', '10:00', '10:30', 'PRIMEIRA', 1)")
                            .arg(s.ana));
        const int primeira = sql::valor(con(), QStringLiteral("SELECT MIN(HAGE_CODIGO) FROM HORARIOS_AGENDADOS")).toInt();
        for (int i = 0; i < 2; ++i)
            teste::executar(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_HORARIO, ATE_STATUS) VALUES ('PRIMEIRA', %1, 1)").arg(primeira));
        teste::executar(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_STATUS) VALUES ('SEM AGENDA', 1)"));
        teste::executar(QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_STATUS) VALUES ('SEM AGENDA', 1)"));
        formBanco->Banco().close();

        pasta.conectar();
        QVERIFY(esquema::etapasPendentes(con()).empty());
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS")), 4);
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS"), QStringLiteral("ATE_HORARIO_REPETIDO IS NOT NULL")), 1);
        atendimento::Cabecalho cab;
        cab.nome = QStringLiteral("X");
        cab.horario = primeira;
        QVERIFY_THROWS_EXCEPTION(atendimento::Recusa, atendimento::gravarCabecalho(con(), cab));
    }

    // The coming bookings from the given day on, by day, professional and start, printed.
    void relatorioDosAgendamentos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        agenda::agendar(con(), s.em(s.ana, QTime(9, 0), QStringLiteral("ONTEM")), false);
        agenda::Agendamento a = s.em(s.bia, QTime(14, 0), QStringLiteral("MARIA D'ÁVILA"));
        a.data = DIA.addDays(1);
        agenda::marcarComoConfirmado(con(), agenda::agendar(con(), a, false));
        a = s.em(s.ana, QTime(8, 30), QStringLiteral("CARLA"));
        a.data = DIA.addDays(1);
        agenda::agendar(con(), a, false);
        relatorios::Relatorio r;
        QString erro;
        QVERIFY2(r.preparar(QStringLiteral(VORN_MODELOS_DIR "/AgendamentosLista.vrel"),
                            relatorios::fontesAgendamentos(DIA.addDays(1)), erro),
                 qPrintable(erro));
        const QString pdf = pasta.caminho(QStringLiteral("agenda.pdf"));
        QVERIFY2(r.gravarPdf(pdf, erro), qPrintable(erro));
        const QString texto = teste::textoDoPdf(pdf);
        QVERIFY2(!texto.contains(QStringLiteral("ONTEM")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("MARIA D'ÁVILA")), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("BIA MANICURE")));
        QVERIFY(texto.contains(QStringLiteral("CONFIRMADO")));
        QVERIFY(texto.contains(QStringLiteral("15/03/2026")));
        // Ana (the lower code) before Bia on the same day.
        QVERIFY(texto.indexOf(QStringLiteral("CARLA")) < texto.indexOf(QStringLiteral("MARIA D'ÁVILA")));
        QVERIFY2(texto.contains(QStringLiteral("Total de agendamentos: 2")), qPrintable(texto));
    }

    // A receptionist's morning: the book opens on the first professional, a free slot is
    // booked with Enter, confirmed from the menu, the client is attended; a finished
    // attendance opens only its details.
    // A new salon opens the book before setting its working hours: the empty day says why.
    void semHorariosConfigurados() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        sql::executar(con(), QStringLiteral("DELETE FROM HORARIOS_CONFIG"));
        ScopedMessageBoxes caixas;
        TformAgendaSalao j;
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QVERIFY(j.profissionalCodigo() != 0);
        QCOMPARE(j.modelo()->rowCount(), 0);
        QVERIFY(j.lb_sem_horarios->isVisible());
        QVERIFY(j.lb_sem_horarios->text().contains(QStringLiteral("Horários..")));
        teste::capturar(&j, QStringLiteral("agenda_sem_horarios"));
        // The team's book says it too, and Insert has no cell to book.
        TformAgendaEquipe e;
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        QVERIFY(e.lb_sem_horarios->isVisible());
        QVERIFY(e.visao->horarios().empty());
        tecla(Qt::Key_Insert);
        QCOMPARE(QApplication::focusWidget(), e.visao);
    }

    void recepcionistaNaAgenda() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        ScopedMessageBoxes caixas;
        int detalhesDe = 0;
        definirAberturaDeDetalhes([&](QWidget*, int codigo) { detalhesDe = codigo; });
        TformAgendaSalao j;
        j.definirDia(DIA);
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(j.ed_profissional->currentText(), QStringLiteral("ANA CABELEIREIRA"));
        QCOMPARE(j.profissionalCodigo(), s.ana);
        QCOMPARE(QApplication::focusWidget(), j.ExibeDados);
        QCOMPARE(j.lb_data_extenso->text(), QStringLiteral("sábado, 14 de março de 2026"));
        QCOMPARE(j.modelo()->rowCount(), 20);

        // 09:00, a free slot: Enter books it.
        tecla(Qt::Key_Down);
        tecla(Qt::Key_Down);
        QCOMPARE(j.horarioAtual()->hora, QTime(9, 0));
        bool abriu = false;
        quandoAbrir<TformAgendaSalaoNovo>([&](TformAgendaSalaoNovo* n) {
            abriu = true;
            QCOMPARE(QApplication::focusWidget(), n->ed_cliente);
            QCOMPARE(n->DBEdit4->text(), QStringLiteral("09:00"));
            QCOMPARE(n->DBEdit5->text(), QStringLiteral("09:30"));
            teste::capturar(n, QStringLiteral("agenda_novo"));
            digitar(QString::number(s.cliente));
            tecla(Qt::Key_Return);
            QCOMPARE(n->DBEdit7->text(), QStringLiteral("MARIA D'ÁVILA"));
            QCOMPARE(QApplication::focusWidget(), n->DBEdit7);
            QCOMPARE(n->lb_faltas->text(), QString());
            // Enter goes on to the services and, with none typed, to "Confirmar".
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), n->ed_servico);
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), n->bntConfirmar);
            tecla(Qt::Key_Space);
        });
        tecla(Qt::Key_Return);
        QVERIFY(abriu);
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), j.ExibeDados);
        QCOMPARE(caixas.boxes.shown.size(), 0);
        const auto* h = j.horarioAtual();
        QVERIFY(h && !h->livre());
        QCOMPARE(h->hora, QTime(9, 0));
        const int hage = h->agendamento;
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT HAGE_CLIENTE FROM HORARIOS_AGENDADOS WHERE HAGE_CODIGO = :c"),
                            {{QStringLiteral("c"), hage}}).toInt(), s.cliente);
        QCOMPARE(status(hage), agenda::kMarcado);

        // The menu offers what the slot allows; confirming keeps it the current slot.
        QMenu* m = j.menuDoHorario();
        QCOMPARE(visiveis(m), QStringList({QStringLiteral("Marcar como Confirmado..."), QStringLiteral("Iniciar Atendimento..."),
                                           QStringLiteral("Não Compareceu..."), QStringLiteral("Cancelar Agendamento..."),
                                           QStringLiteral("Mover para..."), QStringLiteral("Editar..."),
                                           QStringLiteral("Remover..."), QStringLiteral("Ficha do Cliente...")}));
        // The booking's client's card, from the menu.
        QString ficha;
        QTimer::singleShot(0, [&] {
            if (auto* f = qobject_cast<atendimento_janelas::TformFichaCliente*>(QApplication::activeModalWidget())) {
                ficha = f->lb_nome->text();
                f->close();
            }
        });
        m->actions().last()->trigger();
        QCOMPARE(ficha, QStringLiteral("MARIA D'ÁVILA (código %1)").arg(s.cliente));
        j.MarcarcomoConfirmado1Click();
        QCOMPARE(status(hage), agenda::kConfirmado);
        QCOMPARE(j.horarioAtual()->agendamento, hage);
        QCOMPARE(j.modelo()->data(j.ExibeDados->currentIndex(), Qt::BackgroundRole).value<QColor>(), QColor(128, 137, 253));
        j.menuDoHorario();
        QVERIFY(!m->actions().first()->isVisible());
        // Another workstation moved it on: confirming again changes nothing and says so.
        j.MarcarcomoConfirmado1Click();
        QCOMPARE(caixas.boxes.lastText(), agenda::mensagens::naoEstaMarcado());

        // Another booking, and a busy day for the picture.
        for (int i : {0, 6, 7, 10, 12})
            agenda::agendar(con(), s.em(s.ana, QTime(8, 0).addSecs(i * 1800), QStringLiteral("CLIENTE %1").arg(i)), false);
        sql::executar(con(), QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = 3 WHERE HAGE_INICIO = '11:00'"));
        sql::executar(con(), QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = 4 WHERE HAGE_INICIO = '13:00'"));
        j.btnAtualizarClick();
        QCOMPARE(j.modelo()->data(j.modelo()->index(6, 2), Qt::DisplayRole).toString(), QStringLiteral("EM ATENDIMENTO"));
        teste::capturar(&j, QStringLiteral("agenda_dia_cheio"));

        // 13:00 finalized with its attendance: Enter does nothing, "Iniciar Atendimento..."
        // opens the details.
        const int fin = sql::valor(con(), QStringLiteral("SELECT HAGE_CODIGO FROM HORARIOS_AGENDADOS WHERE HAGE_INICIO = '13:00'")).toInt();
        const int ate = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO ATENDIMENTOS (ATE_NOME, ATE_HORARIO, ATE_STATUS) "
                                                                     "VALUES ('CLIENTE 10', :h, 1) RETURNING ATE_CODIGO"),
                                               {{QStringLiteral("h"), fin}}).toInt();
        j.ExibeDados->setCurrentIndex(j.modelo()->index(10, 0));
        QCOMPARE(j.horarioAtual()->agendamento, fin);
        tecla(Qt::Key_Return);
        QCOMPARE(detalhesDe, 0);
        j.IniciarAtendimento1Click();
        QCOMPARE(detalhesDe, ate);

        // The empty professional hides the day; removing a booking frees its slot.
        j.ed_profissional->setCurrentIndex(0);
        j.ed_profissionalChange();
        QVERIFY(!j.ExibeDados->isVisible());
        QVERIFY(j.lb_seleciona_funcionario->isVisible());
        QCOMPARE(j.profissionalCodigo(), 0);
        j.ed_profissional->setCurrentIndex(1);
        j.ed_profissionalChange();
        // "Remover..." asks first: "Não" keeps the booking, "Sim" removes it.
        j.ExibeDados->setCurrentIndex(j.modelo()->index(2, 0));
        caixas.boxes.answers = {false};
        j.Remover1Click();
        QCOMPARE(caixas.boxes.shown.last().kind, plataforma::MessageBoxes::Kind::Question);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Remover o agendamento de MARIA D'ÁVILA às 09:00?"));
        QVERIFY(agenda::lerAgendamento(con(), hage));
        QCOMPARE(j.horarioAtual()->agendamento, hage);
        caixas.boxes.answers = {true};
        j.Remover1Click();
        QVERIFY(j.modelo()->horario(2)->livre());
        QVERIFY(!agenda::lerAgendamento(con(), hage));
        definirAberturaDeDetalhes({});
    }
    // A booking covers every slot up to its end; an overlapping one typed in the booking
    // window is refused with the booking that holds the time, nothing is stored and the
    // start is to be mended. The services set the end (rounded up to the slot interval)
    // until an end is typed, which then holds.
    void sobreposicaoEDuracaoNaJanela() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int escova = servico(QStringLiteral("ESCOVA"), 40.0, 45);
        const int unha = servico(QStringLiteral("MANICURE"), 25.0, 20);
        const int maria = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('MARIA SOUZA') RETURNING CLI_CODIGO")).toInt();
        agenda::Agendamento ocupado = s.em(s.ana, QTime(10, 0), QStringLiteral("MARIA SOUZA"));
        ocupado.fim = QTime(11, 0);
        ocupado.cliente = maria;
        const int dez = agenda::agendar(con(), ocupado, true);
        // Maria missed one booking and cancelled two this year; one older does not count.
        for (int i = 0; i < 4; ++i) {
            agenda::Agendamento v = s.em(s.bia, QTime(8, 0).addSecs(i * 3600), QStringLiteral("MARIA SOUZA"));
            v.cliente = maria;
            v.data = i == 3 ? QDate::currentDate().addMonths(-13) : QDate::currentDate().addDays(-i - 1);
            agenda::marcarFalta(con(), agenda::agendar(con(), v, false), i == 0 || i == 3 ? agenda::kNaoCompareceu : agenda::kCancelado,
                                s.bia, QDateTime::currentDateTime());
        }

        ScopedMessageBoxes caixas;
        TformAgendaSalao j;
        QVERIFY(mostrarNoDia(j));
        // 10:00 and 10:30 are the booking's; 11:00 is free again.
        const auto* h = j.modelo()->horario(5);
        QVERIFY(h->agendamento == dez && h->continuacao);
        QCOMPARE(j.modelo()->data(j.modelo()->index(5, 1), Qt::DisplayRole).toString(), QStringLiteral("↳ MARIA SOUZA"));
        QCOMPARE(j.modelo()->data(j.modelo()->index(5, 1), Qt::BackgroundRole), j.modelo()->data(j.modelo()->index(4, 1), Qt::BackgroundRole));
        QVERIFY(j.modelo()->horario(6)->livre());
        j.ExibeDados->setCurrentIndex(j.modelo()->index(5, 0));
        QVERIFY(!visiveis(j.menuDoHorario()).contains(QStringLiteral("Novo...")));

        // 09:30: the client, then an "ESCOVA" of 45 minutes: the end goes to 10:30.
        j.ExibeDados->setCurrentIndex(j.modelo()->index(3, 0));
        bool abriu = false;
        quandoAbrir<TformAgendaSalaoNovo>([&](TformAgendaSalaoNovo* n) {
            abriu = true;
            QCOMPARE(QApplication::focusWidget(), n->ed_cliente);
            digitar(QString::number(maria));
            tecla(Qt::Key_Return);
            QCOMPARE(n->DBEdit7->text(), QStringLiteral("MARIA SOUZA"));
            QCOMPARE(n->lb_faltas->text(), agenda::mensagens::faltasNosUltimos12Meses(1, 2));
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), n->ed_servico);
            digitar(QString::number(escova));
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), n->ed_servico);
            QCOMPARE(n->ed_servico->text(), QString());
            QCOMPARE(n->lista_servicos->count(), 1);
            QCOMPARE(n->DBEdit5->text(), QStringLiteral("10:30"));
            // A code no service has is told and nothing is added.
            digitar(QStringLiteral("999"));
            tecla(Qt::Key_Return);
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Nenhum serviço tem o código 999."));
            QCOMPARE(n->lista_servicos->count(), 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            tecla(Qt::Key_Backspace);
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), n->bntConfirmar);
            const int antes = caixas.boxes.shown.size();
            tecla(Qt::Key_Return);
            QCOMPARE(caixas.boxes.shown.size(), antes + 1);
            QCOMPARE(caixas.boxes.lastText(),
                     QStringLiteral("Este horário de ANA CABELEIREIRA já está ocupado das 10:00 às 11:00 por MARIA SOUZA."));
            QVERIFY(n->isVisible());
            QCOMPARE(QApplication::focusWidget(), n->DBEdit4);
            QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS"), QStringLiteral("HAG_PROFISSIONAL = %1").arg(s.ana)), 1);

            // The end typed holds whatever services come; a service removed leaves it too.
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), n->DBEdit5);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            digitar(QStringLiteral("1000"));
            QVERIFY(!n->fimSegueServicos());
            n->ed_servico->setFocus();
            digitar(QString::number(unha));
            tecla(Qt::Key_Return);
            QCOMPARE(n->lista_servicos->count(), 2);
            QCOMPARE(n->DBEdit5->text(), QStringLiteral("10:00"));
            teste::capturar(n, QStringLiteral("agenda_novo_servicos"));
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return);
        });
        tecla(Qt::Key_Return);
        QVERIFY(abriu);
        QCOMPARE(caixas.boxes.shown.size(), 2);  // the unknown code and the time taken; saved then
        const int novo = j.horarioAtual()->agendamento;
        QVERIFY(novo != 0 && novo != dez);
        const auto gravado = agenda::lerAgendamento(con(), novo);
        QCOMPARE(gravado->inicio, QTime(9, 30));
        QCOMPARE(gravado->fim, QTime(10, 0));
        QCOMPARE(*gravado->servicos, std::vector<int>({escova, unha}));

        // Opened again, the typed end still holds; an end its services gave follows them, so
        // removing one shortens it.
        QVERIFY(!TformAgendaSalaoNovo(*gravado, QStringLiteral("ANA CABELEIREIRA")).fimSegueServicos());
        agenda::Agendamento seguindo = s.em(s.ana, QTime(14, 0), QStringLiteral("MARIA SOUZA"));
        seguindo.servicos = std::vector<int>{escova, unha};
        seguindo.fim = QTime(15, 30);  // 65 minutes on a grid of 30
        const int quatorze = agenda::agendar(con(), seguindo, false);
        TformAgendaSalaoNovo e(*agenda::lerAgendamento(con(), quatorze), QStringLiteral("ANA CABELEIREIRA"));
        QVERIFY(e.fimSegueServicos());
        QCOMPARE(e.lista_servicos->count(), 2);
        e.lista_servicos->setCurrentRow(0);
        e.btnRemoverServicoClick();
        QCOMPARE(e.DBEdit5->text(), QStringLiteral("14:30"));
        e.bntConfirmarClick();
        QCOMPARE(agenda::lerAgendamento(con(), quatorze)->fim, QTime(14, 30));
        QCOMPARE(*agenda::lerAgendamento(con(), quatorze)->servicos, std::vector<int>({unha}));
    }

    // "Não Compareceu..." and "Cancelar Agendamento..." from the grid's menu by keyboard:
    // asked first, stored with who and when, shown struck through, hidden by the view option;
    // the time they leave is free for another booking, and neither can be attended.
    void faltaECancelamentoPeloMenu() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        globais().funcionarioCodigo = s.bia;
        const int dez = agenda::agendar(con(), s.em(s.ana, QTime(10, 0), QStringLiteral("MARIA SOUZA")), false);
        const int duas = agenda::agendar(con(), s.em(s.ana, QTime(14, 0), QStringLiteral("CARLA")), false);
        agenda::marcarComoConfirmado(con(), duas);
        ScopedMessageBoxes caixas;
        TformAgendaSalao j;
        QVERIFY(mostrarNoDia(j));
        descer(4);
        QCOMPARE(j.horarioAtual()->agendamento, dez);

        caixas.boxes.answers = {false};
        QVERIFY(escolherNoMenu(&j, Qt::Key_Menu, Qt::NoModifier, Qt::Key_C));
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Marcar o agendamento de MARIA SOUZA às 10:00 como NÃO COMPARECEU?"));
        QCOMPARE(status(dez), agenda::kMarcado);
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        caixas.boxes.answers = {true};
        QVERIFY(escolherNoMenu(&j, Qt::Key_Menu, Qt::NoModifier, Qt::Key_C));
        QCOMPARE(status(dez), agenda::kNaoCompareceu);
        QCOMPARE(coluna(dez, QStringLiteral("HAGE_STATUS_POR")).toInt(), s.bia);
        const QDateTime em = coluna(dez, QStringLiteral("HAGE_STATUS_EM")).toDateTime();
        QVERIFY(em >= antes && em <= QDateTime::currentDateTime().addSecs(1));
        QCOMPARE(QApplication::focusWidget(), j.ExibeDados);
        QCOMPARE(j.horarioAtual()->agendamento, dez);
        const QModelIndex nome = j.modelo()->index(4, 1);
        QVERIFY(j.modelo()->data(nome, Qt::FontRole).value<QFont>().strikeOut());
        QCOMPARE(j.modelo()->data(j.modelo()->index(4, 2), Qt::DisplayRole).toString(), QStringLiteral("NÃO COMPARECEU"));
        QCOMPARE(j.modelo()->data(nome, Qt::BackgroundRole).value<QColor>(), QColor(255, 231, 185));
        QCOMPARE(visiveis(j.menuDoHorario()), QStringList({QStringLiteral("Iniciar Atendimento..."), QStringLiteral("Novo..."),
                                                           QStringLiteral("Editar..."), QStringLiteral("Remover...")}));
        j.IniciarAtendimento1Click();
        QCOMPARE(caixas.boxes.lastText(), agenda::mensagens::naoPodeIniciar());
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS")), 0);

        // 14:00, confirmed, cancelled with Shift+F10.
        descer(8);
        QCOMPARE(j.horarioAtual()->agendamento, duas);
        QVERIFY(escolherNoMenu(&j, Qt::Key_F10, Qt::ShiftModifier, Qt::Key_G));
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Cancelar o agendamento de CARLA às 14:00?"));
        QCOMPARE(status(duas), agenda::kCancelado);
        QCOMPARE(coluna(duas, QStringLiteral("HAGE_STATUS_POR")).toInt(), s.bia);
        QVERIFY(j.modelo()->data(j.modelo()->index(12, 1), Qt::FontRole).value<QFont>().strikeOut());
        teste::capturar(&j, QStringLiteral("agenda_faltas"));

        // The view option hides them (Alt+M), and shows them again.
        tecla(Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(!j.chkMostrarFaltas->isChecked());  // a mnemonic clicks as the mouse does, after a moment
        QVERIFY(j.modelo()->horario(4)->livre());
        QVERIFY(j.modelo()->horario(12)->livre());
        j.chkMostrarFaltas->setChecked(true);
        QCOMPARE(j.modelo()->horario(4)->agendamento, dez);

        // Enter on the no-show books its free time; the live booking then shows there.
        j.ExibeDados->setFocus();
        j.ExibeDados->setCurrentIndex(j.modelo()->index(4, 0));
        quandoAbrir<TformAgendaSalaoNovo>([&](TformAgendaSalaoNovo* n) {
            QCOMPARE(n->DBEdit4->text(), QStringLiteral("10:00"));
            digitar(QString::number(s.cliente));
            for (int i = 0; i < 4; ++i) tecla(Qt::Key_Return);
        });
        tecla(Qt::Key_Return);
        QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS"), QStringLiteral("HAGE_INICIO = '10:00'")), 2);
        QVERIFY(j.modelo()->horario(4)->agendamento != dez);
        QCOMPARE(j.modelo()->horario(4)->status, agenda::kMarcado);
        QCOMPARE(status(dez), agenda::kNaoCompareceu);
    }

    // "Mover para..." by keyboard: day, start and professional; refused onto a taken time
    // (the dialog stays, at the start); the booking keeps its length and services. A booking
    // in attendance cannot be moved.
    void moverPeloTeclado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int escova = servico(QStringLiteral("ESCOVA"), 40.0, 60);
        agenda::Agendamento a = s.em(s.ana, QTime(10, 0), QStringLiteral("MARIA SOUZA"));
        a.servicos = std::vector<int>{escova};
        a.fim = QTime(11, 0);
        const int dez = agenda::agendar(con(), a, false);
        agenda::Agendamento b = s.em(s.bia, QTime(14, 0), QStringLiteral("CARLA"));
        b.data = DIA.addDays(1);
        agenda::agendar(con(), b, false);
        const int emAtendimento = agenda::agendar(con(), s.em(s.ana, QTime(16, 0), QStringLiteral("LUCIA")), false);
        sql::executar(con(), QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = 3 WHERE HAGE_CODIGO = :c"),
                      {{QStringLiteral("c"), emAtendimento}});

        ScopedMessageBoxes caixas;
        TformAgendaSalao j;
        QVERIFY(mostrarNoDia(j));
        descer(4);
        QCOMPARE(j.horarioAtual()->agendamento, dez);
        bool abriu = false;
        quandoAbrir<TformAgendaMover>([&](TformAgendaMover* m) {
            abriu = true;
            QCOMPARE(QApplication::focusWidget(), m->ed_data);
            digitar(QStringLiteral("15032026"));
            QCOMPARE(m->ed_data->date(), DIA.addDays(1));
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), m->ed_inicio);
            m->ed_inicio->selectAll();
            digitar(QStringLiteral("1330"));
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), m->ed_profissional);
            tecla(Qt::Key_Down);
            QCOMPARE(m->ed_profissional->currentText(), QStringLiteral("BIA MANICURE"));
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), m->bntMover);
            teste::capturar(m, QStringLiteral("agenda_mover"));
            tecla(Qt::Key_Return);
            QCOMPARE(caixas.boxes.lastText(),
                     QStringLiteral("Este horário de BIA MANICURE já está ocupado das 14:00 às 14:30 por CARLA."));
            QVERIFY(m->isVisible());
            QCOMPARE(QApplication::focusWidget(), m->ed_inicio);
            QCOMPARE(agenda::lerAgendamento(con(), dez)->data, DIA);
            digitar(QStringLiteral("1430"));
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return);
        });
        QVERIFY(escolherNoMenu(&j, Qt::Key_Menu, Qt::NoModifier, Qt::Key_V));
        QVERIFY(abriu);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        const auto movido = agenda::lerAgendamento(con(), dez);
        QCOMPARE(movido->profissional, s.bia);
        QCOMPARE(movido->data, DIA.addDays(1));
        QCOMPARE(movido->inicio, QTime(14, 30));
        QCOMPARE(movido->fim, QTime(15, 30));
        QCOMPARE(*movido->servicos, std::vector<int>({escova}));
        QVERIFY(j.modelo()->horario(4)->livre());
        QCOMPARE(QApplication::focusWidget(), j.ExibeDados);

        // Esc after a change asks; "Sim" leaves without moving.
        j.ExibeDados->setCurrentIndex(j.modelo()->index(16, 0));
        QCOMPARE(j.horarioAtual()->agendamento, emAtendimento);
        j.MoverPara1Click();
        QCOMPARE(caixas.boxes.lastText(), agenda::mensagens::naoPodeMover());
        const int lucia = agenda::agendar(con(), s.em(s.ana, QTime(17, 0), QStringLiteral("LUCIA")), false);
        j.btnAtualizarClick();
        j.ExibeDados->setCurrentIndex(j.modelo()->index(18, 0));
        quandoAbrir<TformAgendaMover>([&](TformAgendaMover*) {
            digitar(QStringLiteral("16032026"));
            tecla(Qt::Key_Escape);
        });
        j.MoverPara1Click();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Descartar as alterações?"));
        QCOMPARE(agenda::lerAgendamento(con(), lucia)->data, DIA);
    }

    // An attendance started from a booking with services arrives with them as lines, at the
    // register's prices, once the receptionist confirms it.
    void iniciarComServicos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int escova = servico(QStringLiteral("ESCOVA"), 40.0, 45);
        const int unha = servico(QStringLiteral("MANICURE"), 25.5, 20);
        agenda::Agendamento a = s.em(s.ana, QTime(10, 0), QStringLiteral("MARIA D'ÁVILA"));
        a.cliente = s.cliente;
        a.servicos = std::vector<int>{escova, unha};
        const int hage = agenda::agendar(con(), a, false);
        ScopedMessageBoxes caixas;
        TformAgendaSalao j;
        QVERIFY(mostrarNoDia(j));
        descer(4);
        QCOMPARE(j.horarioAtual()->agendamento, hage);
        QStringList linhas;
        QString subtotal;
        quandoAbrir<TformAtendimentoSalaoNovo>([&](TformAtendimentoSalaoNovo* at) {
            QCOMPARE(at->interface()->ed_cliente->text().toInt(), s.cliente);
            QTest::mouseClick(at->interface()->bntConfirmar, Qt::LeftButton);
            subtotal = at->interface()->DBEdit5->text();
            QCOMPARE(QApplication::focusWidget(), at->interface()->btnServicos);
            quandoAbrir<TformVendasItens>([&](TformVendasItens* v) {
                QTableWidget* g = v->interface()->DBGrid1;
                for (int i = 0; i < g->rowCount(); ++i)
                    linhas << g->item(i, 1)->text() + QLatin1Char('=') + g->item(i, 4)->text();
                tecla(Qt::Key_Escape);
            });
            tecla(Qt::Key_Return);
            QVERIFY(QTest::qWaitForWindowActive(at));
            tecla(Qt::Key_Escape);
        });
        tecla(Qt::Key_Return);
        QCOMPARE(linhas, QStringList({QStringLiteral("ESCOVA=") + Dinheiro::deCentavos(4000).exibicao(),
                                      QStringLiteral("MANICURE=") + Dinheiro::deCentavos(2550).exibicao()}));
        QCOMPARE(subtotal, Dinheiro::deCentavos(6550).exibicao());
        QCOMPARE(status(hage), agenda::kEmAtendimento);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT SUM(ASER_VR_TOTAL) FROM ATENDIMENTOS_SERVICOS")).toDouble(), 65.5);
    }

    // The team's day by keyboard alone: the book opens on it with the focus on the view;
    // arrows walk the cells, Insert books the focused one (the booking window), Ctrl+arrows
    // move the booking by a slot or to the next professional's column through the booking
    // rule (a taken time refused with its message, nothing moved), Enter opens the booking,
    // Delete asks before cancelling it, PageDown/PageUp/Home change the day, F4 picks the
    // client; a change committed elsewhere shows without losing the focused cell.
    void equipePeloTeclado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int joana = agenda::agendar(con(), s.em(s.bia, QTime(10, 0)), false);  // BIA 10:00-10:30
        ScopedMessageBoxes caixas;
        TformAgendaEquipe j;
        QVERIFY(mostrarEquipeNoDia(j));
        VisaoDoDia* v = j.visao;
        QCOMPARE(j.lb_data_extenso->text(), QStringLiteral("sábado, 14 de março de 2026"));
        const int ana = colunaDe(v, s.ana), bia = colunaDe(v, s.bia);
        QVERIFY(ana >= 0 && bia == ana + 1);
        QCOMPARE(int(v->horarios().size()), 20);
        QCOMPARE(v->coluna(), 0);
        QCOMPARE(v->linha(), 0);

        // ANA at 09:00: Insert books it through the booking window.
        irPara(v, ana, 2);
        QCOMPARE(v->blocoAtual(), nullptr);
        bool abriu = false;
        quandoAbrir<TformAgendaSalaoNovo>([&](TformAgendaSalaoNovo* n) {
            abriu = true;
            QCOMPARE(QApplication::focusWidget(), n->ed_cliente);
            QCOMPARE(n->DBLookupComboBox1->text(), QStringLiteral("ANA CABELEIREIRA"));
            QCOMPARE(n->DBEdit4->text(), QStringLiteral("09:00"));
            digitar(QString::number(s.cliente));
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), n->bntConfirmar);
            tecla(Qt::Key_Space);
        });
        tecla(Qt::Key_Insert);
        QVERIFY(abriu);
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), v);
        const agenda::BlocoDaAgenda* b = v->blocoAtual();
        QVERIFY(b);
        const int hage = b->agendamento;
        QCOMPARE(b->descricao, QStringLiteral("MARIA D'ÁVILA"));
        QCOMPARE(ondeEsta(hage), std::pair(QTime(9, 0), s.ana));
        QVERIFY(!v->retanguloDoBloco(hage).isEmpty());

        // Ctrl+Down: a slot later; Ctrl+Right: BIA's column, the same time.
        tecla(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(ondeEsta(hage), std::pair(QTime(9, 30), s.ana));
        QCOMPARE(v->linha(), 3);
        QCOMPARE(v->blocoAtual()->agendamento, hage);
        tecla(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(ondeEsta(hage), std::pair(QTime(9, 30), s.bia));
        QCOMPARE(v->coluna(), bia);
        QCOMPARE(agenda::lerAgendamento(con(), hage)->fim, QTime(10, 0));
        // 10:00 is JOANA's: refused as the per-professional book tells it, nothing moved.
        tecla(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Este horário de BIA MANICURE já está ocupado das 10:00 às 10:30 por JOANA."));
        QCOMPARE(ondeEsta(hage), std::pair(QTime(9, 30), s.bia));
        QCOMPARE(v->blocoAtual()->agendamento, hage);
        QCOMPARE(QApplication::focusWidget(), v);

        // Enter opens the booking; Esc closes it unchanged.
        abriu = false;
        quandoAbrir<TformAgendaSalaoNovo>([&](TformAgendaSalaoNovo* n) {
            abriu = true;
            QCOMPARE(n->codigo(), hage);
            QCOMPARE(n->DBEdit4->text(), QStringLiteral("09:30"));
            tecla(Qt::Key_Escape);
        });
        tecla(Qt::Key_Return);
        QVERIFY(abriu);
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), v);

        // Delete asks: "Não" keeps it, "Sim" cancels it (kept, greyed; its time free).
        caixas.boxes.answers = {false};
        tecla(Qt::Key_Delete);
        QCOMPARE(caixas.boxes.shown.last().kind, plataforma::MessageBoxes::Kind::Question);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Cancelar o agendamento de MARIA D'ÁVILA às 09:30?"));
        QCOMPARE(status(hage), agenda::kMarcado);
        caixas.boxes.answers = {true};
        tecla(Qt::Key_Delete);
        QCOMPARE(status(hage), agenda::kCancelado);
        QCOMPARE(v->blocoAtual()->agendamento, hage);
        QVERIFY(!v->blocoAtual()->ocupa());
        QCOMPARE(coluna(hage, QStringLiteral("HAGE_STATUS_POR")).toInt(), 1);
        // A cancelled booking is not moved, and not cancelled twice.
        const int vistas = caixas.boxes.shown.size();
        tecla(Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(ondeEsta(hage), std::pair(QTime(9, 30), s.bia));
        tecla(Qt::Key_Delete);
        QCOMPARE(caixas.boxes.shown.size(), vistas + 1);
        QCOMPARE(caixas.boxes.lastText(), agenda::mensagens::naoPodeMarcarFalta());
        // Hidden on request: the cell is free again.
        j.chkMostrarFaltas->setChecked(false);
        QCOMPARE(v->blocoAtual(), nullptr);
        j.chkMostrarFaltas->setChecked(true);

        // The days.
        tecla(Qt::Key_PageDown);
        QCOMPARE(j.dia(), DIA.addDays(1));
        QVERIFY(v->blocos().empty());
        QCOMPARE(QApplication::focusWidget(), v);
        tecla(Qt::Key_PageUp);
        QCOMPARE(j.dia(), DIA);
        QCOMPARE(int(v->blocos().size()), 2);
        QCOMPARE(v->coluna(), bia);
        QCOMPARE(v->linha(), 3);

        // Another workstation books ANA at 15:00: the view follows, the focused cell stays.
        const int outra = agenda::agendar(con(), s.em(s.ana, QTime(15, 0), QStringLiteral("CARLA")), false);
        QVERIFY(QTest::qWaitFor([&] { return !v->retanguloDoBloco(outra).isEmpty(); }, 3000));
        QCOMPARE(v->coluna(), bia);
        QCOMPARE(v->linha(), 3);

        // F4 on a free cell: the client search; closing it chooses nobody and books nothing.
        irPara(v, ana, 12);
        bool pesquisou = false;
        quandoAbrir<cadastros::TformPesquisaCadastro>([&](cadastros::TformPesquisaCadastro* p) {
            pesquisou = true;
            p->reject();
        });
        tecla(Qt::Key_F4);
        QVERIFY(pesquisou);
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), v);
        QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS")), 3);
        // Choosing a client (the search asks "Selecionar ...?") opens the booking with them.
        pesquisou = abriu = false;
        caixas.boxes.answers = {true};
        quandoAbrir<cadastros::TformPesquisaCadastro>([&](cadastros::TformPesquisaCadastro* p) {
            pesquisou = true;
            quandoAbrir<TformAgendaSalaoNovo>([&](TformAgendaSalaoNovo* n) {
                abriu = true;
                QCOMPARE(n->ed_cliente->text(), QString::number(s.cliente));
                QCOMPARE(n->DBEdit7->text(), QStringLiteral("MARIA D'ÁVILA"));
                QCOMPARE(n->DBEdit4->text(), QStringLiteral("14:00"));
                n->bntConfirmar->setFocus();
                tecla(Qt::Key_Space);
            });
            p->ExibeDadosCellClick({});
        });
        tecla(Qt::Key_F4);
        QVERIFY(pesquisou && abriu);
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), v);
        QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS"), QStringLiteral("HAGE_INICIO = '14:00' AND HAGE_CLIENTE = %1").arg(s.cliente)), 1);
        QVERIFY(v->blocoAtual() && v->blocoAtual()->inicio == QTime(14, 0));

        tecla(Qt::Key_Home);
        QCOMPARE(j.dia(), QDate::currentDate());
        Q_UNUSED(joana);
    }

    // Drag to move, with the view's own mouse handling: a block dropped on another column
    // and time moves there through the booking rule; dropped on a taken time it stays where
    // it was and the refusal shows where it fell. A column's header opens that professional's
    // book on the day; the week of one professional has seven columns.
    void equipeComOMouse() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int maria = agenda::agendar(con(), s.em(s.ana, QTime(10, 0), QStringLiteral("MARIA")), false);
        agenda::agendar(con(), s.em(s.bia, QTime(11, 0), QStringLiteral("JOANA")), false);
        agenda::Agendamento domingo = s.em(s.ana, QTime(9, 0), QStringLiteral("SOFIA"));
        domingo.data = DIA.addDays(1);
        const int sofia = agenda::agendar(con(), domingo, false);
        // Off the slot grid (14:10-14:40), and a cancelled 15:00 beside the booking that took it.
        agenda::Agendamento fora = s.em(s.bia, QTime(14, 10), QStringLiteral("FORA DA GRADE"));
        fora.fim = QTime(14, 40);
        const int foraDaGrade = agenda::agendar(con(), fora, true);
        const int cancelado = agenda::agendar(con(), s.em(s.ana, QTime(15, 0), QStringLiteral("CANCELADA")), false);
        agenda::marcarFalta(con(), cancelado, agenda::kCancelado, 1, QDateTime::currentDateTime());
        const int novo = agenda::agendar(con(), s.em(s.ana, QTime(15, 0), QStringLiteral("NO LUGAR DELA")), false);
        ScopedMessageBoxes caixas;
        TformAgendaEquipe j;
        QVERIFY(mostrarEquipeNoDia(j));
        VisaoDoDia* v = j.visao;
        QWidget* tela = v->viewport();
        const int bia = colunaDe(v, s.bia);
        const int altura = v->retanguloDaCelula(0, 0).height();

        // Drawn where its times put it: a third of the 14:00 row down, to a third into 14:30.
        const QRect r14 = v->retanguloDoBloco(foraDaGrade);
        QCOMPARE(r14.top(), v->retanguloDaCelula(bia, 12).top() + altura / 3 + 1);
        QCOMPARE(r14.bottom(), v->retanguloDaCelula(bia, 13).top() + altura / 3 - 2);
        QCOMPARE(v->blocoNaCelula(bia, 12)->agendamento, foraDaGrade);
        QCOMPARE(v->blocoNaCelula(bia, 13)->agendamento, foraDaGrade);
        // Side by side at 15:00, the live booking on the left; the cell is the live one's.
        const QRect vivo = v->retanguloDoBloco(novo), morto = v->retanguloDoBloco(cancelado);
        QVERIFY(!vivo.intersects(morto));
        QVERIFY(vivo.right() < morto.left());
        QCOMPARE(v->blocoNaCelula(colunaDe(v, s.ana), 14)->agendamento, novo);
        // The whole text in the tooltip, whatever the block holds.
        QHelpEvent dica(QEvent::ToolTip, r14.center(), tela->mapToGlobal(r14.center()));
        QApplication::sendEvent(tela, &dica);
        QCOMPARE(QToolTip::text(), QStringLiteral("FORA DA GRADE\ndas 14:10 às 14:40 (MARCADO)"));
        QToolTip::hideText();

        // To BIA at 10:30 (a column right, a row down): 10:30-11:00 meets JOANA back to back.
        const QRect antes = v->retanguloDoBloco(maria);
        QVERIFY(!antes.isEmpty());
        const QPoint pega = antes.center();
        const QPoint solta = QPoint(v->retanguloDaCelula(bia, 5).center().x(), pega.y() + v->retanguloDaCelula(0, 0).height());
        QTest::mousePress(tela, Qt::LeftButton, {}, pega);
        QTest::mouseMove(tela, pega + QPoint(20, 5));
        QTest::mouseMove(tela, solta);
        QTest::mouseRelease(tela, Qt::LeftButton, {}, solta);
        QCOMPARE(ondeEsta(maria), std::pair(QTime(10, 30), s.bia));
        QCOMPARE(caixas.boxes.shown.size(), 0);
        QCOMPARE(v->recusaMostrada(), QString());
        const QRect movido = v->retanguloDoBloco(maria);
        QCOMPARE(movido.top(), v->retanguloDaCelula(bia, 5).top() + 1);
        QVERIFY(v->retanguloDaCelula(bia, 5).contains(movido.center().x(), movido.top() + 2));
        QCOMPARE(v->blocoAtual()->agendamento, maria);
        QCOMPARE(QApplication::focusWidget(), v);

        // A row lower it would overlap JOANA: refused where it fell, the block back in place.
        const QPoint pega2 = movido.center();
        const QPoint solta2 = pega2 + QPoint(0, v->retanguloDaCelula(0, 0).height());
        QTest::mousePress(tela, Qt::LeftButton, {}, pega2);
        QTest::mouseMove(tela, pega2 + QPoint(0, 8));
        QTest::mouseMove(tela, solta2);
        QTest::mouseRelease(tela, Qt::LeftButton, {}, solta2);
        QCOMPARE(ondeEsta(maria), std::pair(QTime(10, 30), s.bia));
        QCOMPARE(v->recusaMostrada(), QStringLiteral("Este horário de BIA MANICURE já está ocupado das 11:00 às 11:30 por JOANA."));
        QCOMPARE(caixas.boxes.shown.size(), 0);
        QCOMPARE(v->retanguloDoBloco(maria), movido);
        QCOMPARE(v->blocoAtual()->agendamento, maria);
        teste::capturar(&j, QStringLiteral("agenda_equipe_recusa_arrasto"));
        // The next key clears it, and so does another day.
        tecla(Qt::Key_Up);
        QCOMPARE(v->recusaMostrada(), QString());
        v->mostrarRecusa(movido, QStringLiteral("X"));
        j.definirDia(DIA.addDays(-1));
        QCOMPARE(v->recusaMostrada(), QString());
        j.definirDia(DIA);
        // A click without moving moves nothing.
        QTest::mouseClick(tela, Qt::LeftButton, {}, movido.center());
        QCOMPARE(ondeEsta(maria), std::pair(QTime(10, 30), s.bia));

        // BIA's header: her book on that day; closing it returns to the view.
        bool abriu = false;
        quandoAbrir<TformAgendaSalao>([&](TformAgendaSalao* a) {
            abriu = true;
            QCOMPARE(a->profissionalCodigo(), s.bia);
            QCOMPARE(a->dia(), DIA);
            QCOMPARE(QApplication::focusWidget(), a->ExibeDados);
            QCOMPARE(a->horarioAtual()->hora, QTime(8, 0));
            tecla(Qt::Key_Escape);
        });
        QTest::mouseClick(tela, Qt::LeftButton, {}, v->retanguloDoCabecalho(bia).center());
        QVERIFY(abriu);
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), v);

        // ANA's week: Monday 09/03 to Sunday 15/03, Sunday's booking in the last column.
        v->definirCelula(colunaDe(v, s.ana), 0);
        j.btnSemana->click();
        QVERIFY(j.emSemana());
        QCOMPARE(int(v->colunas().size()), 7);
        QCOMPARE(v->colunas().front().titulo, QStringLiteral("seg 09/03"));
        QCOMPARE(v->colunas().back().data, DIA.addDays(1));
        QCOMPARE(v->coluna(), 5);  // the day shown
        QVERIFY(!v->retanguloDoBloco(sofia).isEmpty());
        QVERIFY(v->retanguloDoBloco(sofia).left() >= v->retanguloDaCelula(6, 0).left());
        // Dragged onto Saturday 09:00 (free on ANA's day now).
        const QPoint pega3 = v->retanguloDoBloco(sofia).center();
        const QPoint solta3(v->retanguloDaCelula(5, 0).center().x(), pega3.y());
        QTest::mousePress(tela, Qt::LeftButton, {}, pega3);
        QTest::mouseMove(tela, pega3 - QPoint(20, 0));
        QTest::mouseMove(tela, solta3);
        QTest::mouseRelease(tela, Qt::LeftButton, {}, solta3);
        QCOMPARE(agenda::lerAgendamento(con(), sofia)->data, DIA);
        teste::capturar(&j, QStringLiteral("agenda_equipe_semana"));
        j.btnSemana->click();
        QVERIFY(!j.emSemana());
        QVERIFY(int(v->colunas().size()) >= 2);
    }

    // A full day of eight professionals, as a receptionist sees it on the two common screens:
    // every block inside its column, names cut only where a block cannot hold them (the full
    // text in the tooltip).
    void equipeDiaCheioNaTela() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const std::vector<int> profs = equipeDeOito(s);
        const int escova = servico(QStringLiteral("ESCOVA PROGRESSIVA"), 180.0, 90);
        const int corte = servico(QStringLiteral("CORTE FEMININO"), 60.0, 45);
        const int unha = servico(QStringLiteral("MANICURE E PEDICURE"), 45.0, 60);
        const QStringList clientes = {QStringLiteral("MARIA APARECIDA DOS SANTOS SILVA"), QStringLiteral("JOANA"),
                                      QStringLiteral("ANA PAULA FERREIRA"), QStringLiteral("LUCIA"),
                                      QStringLiteral("BEATRIZ MONTEIRO DE CASTRO")};
        int k = 0;
        for (size_t i = 0; i < profs.size(); ++i) {
            QTime t(8, 0);
            while (t < QTime(17, 0)) {
                const std::vector<int> sv = (k % 3 == 0) ? std::vector<int>{escova} : (k % 3 == 1) ? std::vector<int>{corte, unha} : std::vector<int>{corte};
                agenda::Agendamento a = s.em(profs[i], t, clientes[k % clientes.size()]);
                a.servicos = sv;
                a.fim = agenda::fimPelaDuracao(t, agenda::duracaoDosServicos(con(), sv), 30);
                const int c = agenda::agendar(con(), a, false);
                if (k % 7 == 3) agenda::marcarFalta(con(), c, agenda::kCancelado, 1, QDateTime::currentDateTime());
                else if (k % 5 == 1) agenda::marcarComoConfirmado(con(), c);
                else if (k % 11 == 2) sql::executar(con(), QStringLiteral("UPDATE HORARIOS_AGENDADOS SET HAGE_STATUS = 4 WHERE HAGE_CODIGO = %1").arg(c));
                t = a.fim.addSecs(((k % 4) == 0 ? 30 : 0) * 60);
                ++k;
            }
        }
        for (const QSize tamanho : {QSize(1280, 720), QSize(1920, 1080)}) {
            TformAgendaEquipe j;
            j.definirDia(DIA);
            j.show();
            QVERIFY(QTest::qWaitForWindowActive(&j));
            j.resize(tamanho);
            QTest::qWait(50);
            VisaoDoDia* v = j.visao;
            QCOMPARE(int(v->colunas().size()), 8);
            QCOMPARE(v->colunas()[2].titulo, QStringLiteral("CARLA"));  // the setting's order
            // All eight columns in sight, every drawn block inside its column.
            QVERIFY2(v->retanguloDoCabecalho(7).right() <= v->viewport()->width(), qPrintable(QString::number(v->viewport()->width())));
            for (const auto& b : v->blocos()) {
                const QRect r = v->retanguloDoBloco(b.agendamento);
                const int c = colunaDe(v, b.profissional);
                QVERIFY(!r.isEmpty());
                QVERIFY(r.left() >= v->retanguloDoCabecalho(c).left() && r.right() <= v->retanguloDoCabecalho(c).right());
            }
            teste::capturar(&j, QStringLiteral("agenda_equipe_%1x%2").arg(tamanho.width()).arg(tamanho.height()));
        }
    }

    // The front desk and the view's menu, a receptionist's day with a team of eight by
    // keyboard: today's arrivals by start whoever the professional, the next one still to come
    // highlighted and chosen; Alt+G reaches the list, arrows move in it, Enter ("Chegou")
    // starts the attendance as "Iniciar Atendimento..." does; the menu of the focused block
    // (Menu key, Shift+F10, right click) confirms, marks a no-show, cancels, moves and starts,
    // with the per-professional book's questions; committed changes and the clock are followed.
    void recepcaoDaEquipe() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const std::vector<int> profs = equipeDeOito(s);
        const QDate hoje = QDate::currentDate();
        auto hojeEm = [&](int prof, const QTime& t, const QString& nome) {
            agenda::Agendamento a = s.em(prof, t, nome);
            a.data = hoje;
            a.cliente = s.cliente;
            return agenda::agendar(con(), a, false);
        };
        const int escova = servico(QStringLiteral("ESCOVA"), 40.0, 30);
        agenda::Agendamento ac = s.em(profs[2], QTime(10, 30), QStringLiteral("MARIA D'ÁVILA"));
        ac.data = hoje;
        ac.cliente = s.cliente;
        ac.servicos = std::vector<int>{escova};
        const int carla = agenda::agendar(con(), ac, false);              // CARLA 10:30, confirmed
        agenda::marcarComoConfirmado(con(), carla);
        const int atrasada = hojeEm(s.ana, QTime(10, 0), QStringLiteral("ATRASADA"));  // before now
        const int cancelada = hojeEm(s.bia, QTime(10, 30), QStringLiteral("CANCELADA"));
        agenda::marcarFalta(con(), cancelada, agenda::kCancelado, 1, QDateTime::currentDateTime());
        const int onze = hojeEm(profs[7], QTime(11, 0), QStringLiteral("HELENA CLIENTE"));
        const int meioDia = hojeEm(s.ana, QTime(12, 0), QStringLiteral("LUCIA"));
        agenda::Agendamento amanha = s.em(s.ana, QTime(9, 0), QStringLiteral("AMANHA"));
        amanha.data = hoje.addDays(1);
        agenda::agendar(con(), amanha, false);

        ScopedMessageBoxes caixas;
        TformAgendaEquipe j;
        QVERIFY(mostrarEquipeHojeAs(j, QTime(10, 15)));
        VisaoDoDia* v = j.visao;
        QCOMPARE(int(v->colunas().size()), 8);
        std::vector<int> ordem;
        for (const auto& c : j.chegadas()) ordem.push_back(c.agendamento);
        // 10:30: BIA before CARLA by name; tomorrow's not there.
        QCOMPARE(ordem, std::vector<int>({atrasada, cancelada, carla, onze, meioDia}));
        QCOMPARE(j.proximaChegada(), std::optional<int>(carla));
        QCOMPARE(j.lb_proxima->text(), QStringLiteral("Próxima: 10:30 MARIA D'ÁVILA (CARLA)"));
        const int linhaCarla = 2;
        QCOMPARE(j.chegadaNaLinha(linhaCarla), carla);
        QVERIFY(j.lista_chegadas->item(linhaCarla)->font().bold());
        QVERIFY(!j.lista_chegadas->item(0)->font().bold());
        QVERIFY(j.lista_chegadas->item(1)->font().strikeOut());
        QVERIFY(j.lista_chegadas->item(linhaCarla)->text().contains(QStringLiteral("CARLA · ESCOVA · CONFIRMADO")));
        teste::capturar(&j, QStringLiteral("agenda_recepcao"));

        // Alt+G: the list, on the next arrival; arrows move in it.
        tecla(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), j.lista_chegadas);
        QCOMPARE(j.lista_chegadas->currentRow(), linhaCarla);
        tecla(Qt::Key_Down);
        QCOMPARE(j.chegadaNaLinha(j.lista_chegadas->currentRow()), onze);
        tecla(Qt::Key_Up);
        tecla(Qt::Key_Up);
        QCOMPARE(j.chegadaNaLinha(j.lista_chegadas->currentRow()), cancelada);
        // "Chegou" on a cancelled booking: refused as the per-professional book refuses it.
        tecla(Qt::Key_Return);
        QCOMPARE(caixas.boxes.lastText(), agenda::mensagens::naoPodeIniciar());
        QCOMPARE(QApplication::focusWidget(), j.lista_chegadas);
        tecla(Qt::Key_Down);

        // Enter on CARLA's arrival: the attendance with the client, started on confirming.
        bool abriu = false;
        quandoAbrir<TformAtendimentoSalaoNovo>([&](TformAtendimentoSalaoNovo* at) {
            abriu = true;
            QCOMPARE(at->interface()->ed_cliente->text().toInt(), s.cliente);
            QTest::mouseClick(at->interface()->bntConfirmar, Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowActive(at));
            tecla(Qt::Key_Escape);
        });
        tecla(Qt::Key_Return);
        QVERIFY(abriu);
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), j.lista_chegadas);
        QCOMPARE(status(carla), agenda::kEmAtendimento);
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS")), 1);
        QCOMPARE(j.proximaChegada(), std::optional<int>(onze));
        QCOMPARE(j.chegadaNaLinha(j.lista_chegadas->currentRow()), carla);  // the chosen row stays

        // The view's menu by keyboard on HELENA's 11:00: confirmed (M), then a no-show asked
        // and answered "Não", then moved to 12:30 with "Mover para..." (V).
        v->setFocus();
        irPara(v, 7, 6);
        QCOMPARE(v->blocoAtual()->agendamento, onze);
        QVERIFY(escolherNoMenu(&j, Qt::Key_Menu, Qt::NoModifier, Qt::Key_M));
        QCOMPARE(status(onze), agenda::kConfirmado);
        QCOMPARE(QApplication::focusWidget(), v);
        caixas.boxes.answers = {false};
        QVERIFY(escolherNoMenu(&j, Qt::Key_F10, Qt::ShiftModifier, Qt::Key_C));
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Marcar o agendamento de HELENA CLIENTE às 11:00 como NÃO COMPARECEU?"));
        QCOMPARE(status(onze), agenda::kConfirmado);
        abriu = false;
        quandoAbrir<TformAgendaMover>([&](TformAgendaMover* m) {
            abriu = true;
            QCOMPARE(QApplication::focusWidget(), m->ed_data);
            tecla(Qt::Key_Return);
            m->ed_inicio->selectAll();
            digitar(QStringLiteral("1230"));
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), m->bntMover);
            tecla(Qt::Key_Return);
        });
        QVERIFY(escolherNoMenu(&j, Qt::Key_Menu, Qt::NoModifier, Qt::Key_V));
        QVERIFY(abriu);
        QCOMPARE(ondeEsta(onze), std::pair(QTime(12, 30), profs[7]));
        QCOMPARE(v->blocoAtual()->agendamento, onze);
        QCOMPARE(QApplication::focusWidget(), v);
        // The front desk followed: 11:00 is gone from its place, LUCIA at 12:00 is next.
        QTRY_COMPARE(j.proximaChegada(), std::optional<int>(meioDia));

        // LUCIA (ANA, 12:00) by the mouse: a right click opens the menu on her block; "Cancelar
        // Agendamento..." asks, and "Sim" cancels.
        const QRect lucia = v->retanguloDoBloco(meioDia);
        QVERIFY(!lucia.isEmpty());
        QTest::mousePress(v->viewport(), Qt::RightButton, {}, lucia.center());
        QTest::mouseRelease(v->viewport(), Qt::RightButton, {}, lucia.center());
        QContextMenuEvent clique(QContextMenuEvent::Mouse, lucia.center(), v->viewport()->mapToGlobal(lucia.center()));
        QApplication::sendEvent(v->viewport(), &clique);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(visiveis(menu), QStringList({QStringLiteral("Marcar como Confirmado..."), QStringLiteral("Iniciar Atendimento..."),
                                              QStringLiteral("Não Compareceu..."), QStringLiteral("Cancelar Agendamento..."),
                                              QStringLiteral("Mover para..."), QStringLiteral("Editar..."),
                                              QStringLiteral("Ficha do Cliente...")}));
        caixas.boxes.answers = {true};
        (void)QTest::qWaitFor([menu] { return QGuiApplication::focusWindow() == menu->windowHandle(); }, 500);
        QTest::keyClick(menu, Qt::Key_G);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Cancelar o agendamento de LUCIA às 12:00?"));
        QCOMPARE(status(meioDia), agenda::kCancelado);
        // A cancelled block's menu: no move, no cancel; a new booking in its free time.
        QCOMPARE(visiveis(j.menuDaCelula()), QStringList({QStringLiteral("Iniciar Atendimento..."), QStringLiteral("Novo..."),
                                                          QStringLiteral("Editar..."), QStringLiteral("Ficha do Cliente...")}));
        QTRY_COMPARE(j.proximaChegada(), std::optional<int>(onze));

        // HELENA's attendance from the view's menu (I), as the per-professional book starts it.
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        v->setFocus();
        QVERIFY(v->localizar(onze));
        abriu = false;
        quandoAbrirDoMenu<TformAtendimentoSalaoNovo>([&](TformAtendimentoSalaoNovo* at) {
            abriu = true;
            QTest::mouseClick(at->interface()->bntConfirmar, Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowActive(at));
            tecla(Qt::Key_Escape);
        });
        QVERIFY(escolherNoMenu(&j, Qt::Key_Menu, Qt::NoModifier, Qt::Key_I));
        QVERIFY(abriu);
        QCOMPARE(status(onze), agenda::kEmAtendimento);
        QCOMPARE(QApplication::focusWidget(), v);

        // Another workstation books 13:00; the list follows. The clock moves on past it.
        const int treze = hojeEm(profs[4], QTime(13, 0), QStringLiteral("NOVA"));
        QTRY_COMPARE(j.proximaChegada(), std::optional<int>(treze));
        QCOMPARE(j.chegadas().size(), size_t(6));
        j.definirAgora(QDateTime(hoje, QTime(13, 1)));
        QCOMPARE(j.proximaChegada(), std::nullopt);
        QCOMPARE(j.lb_proxima->text(), QStringLiteral("Nenhuma chegada aguardada a partir de agora."));
    }

    // The day by the mouse: a double click on a free cell books it, the booking shows in the
    // front desk, a click on its row and on "Chegou" starts its attendance.
    void diaPeloMouse() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        equipeDeOito(s);
        ScopedMessageBoxes caixas;
        TformAgendaEquipe j;
        QVERIFY(mostrarEquipeHojeAs(j, QTime(10, 15)));
        VisaoDoDia* v = j.visao;
        const int ana = colunaDe(v, s.ana);
        QVERIFY(ana >= 0);
        const QRect celula = v->retanguloDaCelula(ana, 5);  // 10:30
        QVERIFY(v->viewport()->rect().contains(celula.center()));

        bool abriu = false;
        quandoAbrir<TformAgendaSalaoNovo>([&](TformAgendaSalaoNovo* n) {
            abriu = true;
            QCOMPARE(n->DBLookupComboBox1->text(), QStringLiteral("ANA CABELEIREIRA"));
            QCOMPARE(n->DBEdit4->text(), QStringLiteral("10:30"));
            digitar(QString::number(s.cliente));
            tecla(Qt::Key_Return);
            QTest::mouseClick(n->bntConfirmar, Qt::LeftButton);
        });
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, celula.center());
        QVERIFY(abriu);
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        const agenda::BlocoDaAgenda* b = v->blocoNaCelula(ana, 5);
        QVERIFY(b);
        const int novo = b->agendamento;
        QCOMPARE(ondeEsta(novo), std::pair(QTime(10, 30), s.ana));
        QTRY_COMPARE(j.proximaChegada(), std::optional<int>(novo));

        int linha = -1;
        for (int i = 0; i < j.lista_chegadas->count(); ++i)
            if (j.chegadaNaLinha(i) == novo) linha = i;
        QVERIFY(linha >= 0);
        const QRect item = j.lista_chegadas->visualItemRect(j.lista_chegadas->item(linha));
        QTest::mouseClick(j.lista_chegadas->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(j.chegadaNaLinha(j.lista_chegadas->currentRow()), novo);
        abriu = false;
        quandoAbrir<TformAtendimentoSalaoNovo>([&](TformAtendimentoSalaoNovo* at) {
            abriu = true;
            QCOMPARE(at->interface()->ed_cliente->text().toInt(), s.cliente);
            QTest::mouseClick(at->interface()->bntConfirmar, Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowActive(at));
            tecla(Qt::Key_Escape);
        });
        QTest::mouseClick(j.btnChegou, Qt::LeftButton);
        QVERIFY(abriu);
        QCOMPARE(status(novo), agenda::kEmAtendimento);
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS")), 1);
        QCOMPARE(caixas.boxes.shown.size(), 0);
    }

    // "Imprimir o dia": one page per professional with bookings, in the book's order, each
    // with its bookings by start (time, client, phones, services); cancellations only while
    // the view shows them. The button (Alt+I) previews it.
    void diaImpresso() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        sql::executar(con(), QStringLiteral("UPDATE CLIENTES SET CLI_CELULAR = '19987654321', CLI_TELEFONE = '1932345678' "
                                            "WHERE CLI_CODIGO = :c"), {{QStringLiteral("c"), s.cliente}});
        const int escova = servico(QStringLiteral("ESCOVA"), 40.0, 45);
        const int unha = servico(QStringLiteral("MANICURE"), 25.5, 15);
        agenda::Agendamento a = s.em(s.ana, QTime(10, 0), QStringLiteral("MARIA D'ÁVILA"));
        a.cliente = s.cliente;
        a.servicos = std::vector<int>{escova, unha};
        a.fim = QTime(11, 0);
        agenda::agendar(con(), a, false);
        agenda::agendar(con(), s.em(s.ana, QTime(8, 30), QStringLiteral("PRIMEIRA")), false);
        const int cancelada = agenda::agendar(con(), s.em(s.bia, QTime(9, 0), QStringLiteral("CANCELADA")), false);
        agenda::marcarFalta(con(), cancelada, agenda::kCancelado, 1, QDateTime::currentDateTime());
        agenda::agendar(con(), s.em(s.bia, QTime(15, 0), QStringLiteral("JOANA")), false);
        agenda::Agendamento outroDia = s.em(s.bia, QTime(9, 0), QStringLiteral("OUTRO DIA"));
        outroDia.data = DIA.addDays(1);
        agenda::agendar(con(), outroDia, false);
        sql::inserirRetornando(con(), QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('CARLA SEM AGENDA') RETURNING FUN_CODIGO"));

        const auto equipe = agenda::profissionaisDaEquipe(con());
        QVERIFY(equipe.size() >= 3);  // the default employee too
        std::vector<int> codigos;
        for (const auto& p : equipe) codigos.push_back(p.codigo);
        const auto blocos = agenda::diaDaEquipe(con(), DIA, codigos);
        const QString arquivo = relatorios::arquivoDoModelo(plataforma::programFolder(), modeloDoDia());
        auto texto = [&](bool comFaltas) {
            relatorios::Relatorio r;
            QString erro;
            const QString destino = pasta.caminho(QStringLiteral("dia.pdf"));
            if (!r.preparar(arquivo, fontesDoDia(DIA, equipe, blocos, comFaltas), erro)) return QStringLiteral("<preparar: %1>").arg(erro);
            if (!r.gravarPdf(destino, erro)) return QStringLiteral("<pdf: %1>").arg(erro);
            return teste::textoDoPdf(destino);
        };
        const QStringList paginas = texto(false).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 2);
        const QString ana = paginas[0], bia = paginas[1];
        QVERIFY2(ana.contains(QStringLiteral("Agenda de ANA CABELEIREIRA - sábado, 14 de março de 2026")), qPrintable(ana));
        QVERIFY(ana.indexOf(QStringLiteral("08:30 - 09:00")) < ana.indexOf(QStringLiteral("10:00 - 11:00")));
        QVERIFY(ana.contains(QStringLiteral("MARIA D'ÁVILA")));
        QVERIFY2(ana.contains(QStringLiteral("(19) 987654321 / (19) 32345678")), qPrintable(ana));
        QVERIFY(ana.contains(QStringLiteral("ESCOVA, MANICURE")));
        QVERIFY(ana.contains(QStringLiteral("Agendamentos de ANA CABELEIREIRA: 2")));
        QVERIFY(!ana.contains(QStringLiteral("JOANA")));
        QVERIFY(bia.contains(QStringLiteral("Agenda de BIA MANICURE")));
        QVERIFY(bia.contains(QStringLiteral("15:00 - 15:30")) && bia.contains(QStringLiteral("JOANA")));
        QVERIFY(!bia.contains(QStringLiteral("CANCELADA")) && !bia.contains(QStringLiteral("OUTRO DIA")));
        QVERIFY(bia.contains(QStringLiteral("Página 2 de 2")));
        QVERIFY(texto(true).split(QLatin1Char('\f'), Qt::SkipEmptyParts).at(1).contains(QStringLiteral("CANCELADO")));
        // Kept to be looked at (pdftoppm) after the run.
        QFile::remove(QDir::temp().filePath(QStringLiteral("agenda_dia_impresso.pdf")));
        QFile::copy(pasta.caminho(QStringLiteral("dia.pdf")), QDir::temp().filePath(QStringLiteral("agenda_dia_impresso.pdf")));

        // From the team's book: Alt+I previews it; closing the preview returns to the view.
        ScopedMessageBoxes caixas;
        TformAgendaEquipe j;
        QVERIFY(mostrarEquipeNoDia(j));
        bool previa = false;
        quandoAbrirDoMenu<relatorios::TformVisualizarRelatorio>([&](relatorios::TformVisualizarRelatorio* v) {
            previa = true;
            v->bntFechar->click();
        });
        tecla(Qt::Key_I, Qt::AltModifier);
        QTRY_VERIFY(previa);
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), j.visao);
    }

    // The main menu's "Agenda..." and "Horários.." open these windows; the book's
    // "Relatório" previews the coming bookings.
    void menuEAgendaImpressa() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        QVERIFY(QDir().mkpath(pasta.caminho(QStringLiteral("relatorios"))));
        QVERIFY(QFile::copy(QStringLiteral(VORN_MODELOS_DIR "/AgendamentosLista.vrel"),
                            pasta.caminho(QStringLiteral("relatorios/AgendamentosLista.vrel"))));
        agenda::Agendamento a = s.em(s.ana, QTime(10, 0));
        a.data = QDate::currentDate();
        agenda::agendar(con(), a, false);
        controller::removerRegistros();
        registrarOperacoesDeAtendimento();
        ScopedMessageBoxes caixas;
        QStringList abertas;
        auto fecharQuandoAbrir = [&](std::function<void(QWidget*)> dentro = {}) {
            QTimer::singleShot(50, [&abertas, dentro] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w) return;
                abertas << w->windowTitle();
                if (dentro) dentro(w);
                w->close();
            });
        };
        fecharQuandoAbrir();
        controller::executar(controller::Operacao::Horarios, nullptr);
        bool previa = false;
        fecharQuandoAbrir([&previa](QWidget* w) {
            auto* agenda = qobject_cast<TformAgendaEquipe*>(w);
            if (!agenda) return;
            QTimer::singleShot(50, [&previa] {
                auto* v = qobject_cast<relatorios::TformVisualizarRelatorio*>(QApplication::activeModalWidget());
                previa = v != nullptr;
                if (v) v->bntFechar->click();
            });
            agenda->bntRelatorios->click();
        });
        controller::executar(controller::Operacao::Agenda, nullptr);
        QCOMPARE(abertas, QStringList({QStringLiteral(".:: Configurações do Quadro de Horários ::."),
                                       QStringLiteral(".:: Agendamento de Clientes ::.")}));
        QVERIFY(previa);
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        controller::removerRegistros();
    }
};

VORN_TEST_MAIN(TesteAgenda)
#include "tst_agenda.moc"

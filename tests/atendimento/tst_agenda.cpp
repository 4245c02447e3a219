// The appointment book and the working hours against the real engine: no overlapping
// bookings and one attendance per booking even from two workstations at once, statuses that
// move only forward, working hours replaced whole, the schema step over a database that
// already holds repetitions, the printed list, and the book driven with keys.
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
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
#include <atomic>
#include <functional>

#include "Atalhos.h"
#include "Agenda.h"
#include "Atendimento.h"
#include "Visualizador.h"
#include "uController.h"
#include "Atendimentos.h"
#include "Consultas.h"
#include "DbError.h"
#include "EtapasEsquema.h"
#include "Relatorio.h"
#include "Relatorios.h"
#include "Impressos.h"
#include "OutraConexao.h"
#include "TestePrograma.h"
#include "Transaction.h"
#include "uAgendaSalao.h"
#include "uBanco.h"
#include "uHorariosConfig.h"
#include "uModuloVariaveisGlobais.h"

using namespace atendimento_gui;
using plataforma::ScopedMessageBoxes;

namespace {

QString con() { return TformBanco::CONEXAO_BANCO; }
const QDate DIA(2026, 3, 14);

int contar(const QString& tabela, const QString& onde = {}) {
    return sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM ") + tabela +
                                 (onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde))
        .toInt();
}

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

void digitar(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }
void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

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
            tecla(Qt::Key_Tab);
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
        QStringList visiveis;
        for (QAction* a : m->actions())
            if (a->isVisible() && !a->isSeparator()) visiveis << plataforma::semAtalho(a->text());
        QCOMPARE(visiveis, QStringList({QStringLiteral("Marcar como Confirmado..."), QStringLiteral("Iniciar Atendimento..."),
                                        QStringLiteral("Editar..."), QStringLiteral("Remover...")}));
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
        j.ExibeDados->setCurrentIndex(j.modelo()->index(2, 0));
        j.Remover1Click();
        QVERIFY(j.modelo()->horario(2)->livre());
        QVERIFY(!agenda::lerAgendamento(con(), hage));
        definirAberturaDeDetalhes({});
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
            auto* agenda = qobject_cast<TformAgendaSalao*>(w);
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

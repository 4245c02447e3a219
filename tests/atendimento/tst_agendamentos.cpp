// Bookings that take their time: a professional's live bookings never overlap (the
// database refuses it), services give a booking its length, no-shows and cancellations
// free the time and are kept, a booking moves with its length, and an attendance started
// from a booking arrives with its services. Against the real engine.
#include <QtTest>

#include "Agenda.h"
#include "Atendimentos.h"
#include "Consultas.h"
#include "DiaDaEquipe.h"
#include "DbError.h"
#include "EtapasEsquema.h"
#include "TestePrograma.h"
#include "uBanco.h"

namespace {

QString con() { return TformBanco::CONEXAO_BANCO; }
using teste::contar;
const QDate DIA(2026, 3, 14);
QTime t(const char* hhmm) { return QTime::fromString(QLatin1String(hhmm), QStringLiteral("HH:mm")); }

int inserir(const QString& sql) { return sql::inserirRetornando(con(), sql).toInt(); }

// Slots every 30 minutes from 08:00 to 18:00, two professionals, a client and two services.
struct Salao {
    int ana = 0, bia = 0, cliente = 0, corte = 0, escova = 0;
    Salao() {
        agenda::QuadroDeHorarios q;
        q.intervalo = 30;
        agenda::substituirHorarios(con(), agenda::gerarHorarios(q));
        ana = inserir(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ANA') RETURNING FUN_CODIGO"));
        bia = inserir(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA') RETURNING FUN_CODIGO"));
        cliente = inserir(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('MARIA SOUZA') RETURNING CLI_CODIGO"));
        corte = inserir(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_DURACAO) VALUES "
                                       "('CORTE', 50.00, 45) RETURNING SER_CODIGO"));
        escova = inserir(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO, SER_DURACAO) VALUES "
                                        "('ESCOVA', 35.50, 30) RETURNING SER_CODIGO"));
    }
    agenda::Agendamento em(int prof, const char* inicio, const char* fim,
                           const QString& nome = QStringLiteral("MARIA SOUZA")) const {
        agenda::Agendamento a;
        a.profissional = prof;
        a.data = DIA;
        a.inicio = t(inicio);
        a.fim = t(fim);
        a.cliente = cliente;
        a.descricao = nome;
        return a;
    }
};

// The refusal's text, or empty when the booking was stored.
QString tentar(const std::function<void()>& f) {
    try {
        f();
    } catch (const atendimento::Recusa& r) {
        return r.texto();
    }
    return {};
}

}  // namespace

class TesteAgendamentos : public QObject {
    Q_OBJECT

private slots:
    // Against ANA 10:00-11:00 and ANA 23:00-00:00 (midnight: an end not after the start).
    void sobreposicao_data() {
        QTest::addColumn<bool>("daBia");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("ocupadoPor");  // empty: accepted
        const QString manha = QStringLiteral("das 10:00 às 11:00");
        const QString noite = QStringLiteral("das 23:00 às 00:00");
        QTest::newRow("15 minutos depois do início") << false << "10:15" << "10:45" << manha;
        QTest::newRow("cobre a outra inteira") << false << "09:00" << "12:00" << manha;
        QTest::newRow("termina um minuto depois do início") << false << "09:30" << "10:01" << manha;
        QTest::newRow("começa um minuto antes do fim") << false << "10:59" << "11:30" << manha;
        QTest::newRow("encostada antes") << false << "09:30" << "10:00" << "";
        QTest::newRow("encostada depois") << false << "11:00" << "12:00" << "";
        QTest::newRow("outra profissional") << true << "10:00" << "11:00" << "";
        QTest::newRow("passa da meia-noite") << false << "23:45" << "00:15" << noite;
        QTest::newRow("fim igual ao início vale 24:00") << false << "22:30" << "22:30" << noite;
        QTest::newRow("encostada na da noite") << false << "22:00" << "23:00" << "";
    }
    void sobreposicao() {
        QFETCH(bool, daBia);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, ocupadoPor);
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        agenda::agendar(con(), s.em(s.ana, "10:00", "11:00"), true);
        agenda::agendar(con(), s.em(s.ana, "23:00", "00:00", QStringLiteral("NOITE")), false);
        agenda::Agendamento novo = s.em(daBia ? s.bia : s.ana, "00:00", "00:00", QStringLiteral("PAULA"));
        novo.inicio = QTime::fromString(inicio, QStringLiteral("HH:mm"));
        novo.fim = QTime::fromString(fim, QStringLiteral("HH:mm"));
        const QString recusa = tentar([&] { agenda::agendar(con(), novo, false); });
        if (ocupadoPor.isEmpty()) {
            QCOMPARE(recusa, QString());
            QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS")), 3);
        } else {
            const QString quem = ocupadoPor.contains(QLatin1String("23:00")) ? QStringLiteral("NOITE")
                                                                              : QStringLiteral("MARIA SOUZA");
            QCOMPARE(recusa, QStringLiteral("Este horário de ANA já está ocupado %1 por %2.").arg(ocupadoPor, quem));
            QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS")), 2);
        }
    }

    // Edits meet the rule when they change the time, the day or the professional; changes
    // of name or status do not, so overlaps an older version stored stay editable.
    void alteracoesEStatus() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int dez = agenda::agendar(con(), s.em(s.ana, "10:00", "11:00"), true);
        const int onze = agenda::agendar(con(), s.em(s.ana, "11:00", "12:00"), true);
        agenda::Agendamento a = *agenda::lerAgendamento(con(), onze);
        a.inicio = t("10:30");
        QVERIFY(!tentar([&] { agenda::alterarAgendamento(con(), a, true); }).isEmpty());
        a.inicio = t("11:00");
        a.data = DIA.addDays(1);
        a.inicio = t("10:30");
        QCOMPARE(tentar([&] { agenda::alterarAgendamento(con(), a, true); }), QString());
        // An overlap stored before the rule: both stay, and can still be renamed and confirmed.
        teste::executar(QStringLiteral("ALTER TRIGGER HORARIOS_AGENDADOS_BIU_OCUPADO INACTIVE"));
        const int antiga = inserir(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, "
                                                  "HAGE_INICIO, HAGE_FIM, HAGE_DESCRICAO, HAGE_STATUS) VALUES "
                                                  "(%1, '2026-03-14', '10:15', '10:45', 'ANTIGA', 1) RETURNING HAGE_CODIGO")
                                       .arg(s.ana));
        teste::executar(QStringLiteral("ALTER TRIGGER HORARIOS_AGENDADOS_BIU_OCUPADO ACTIVE"));
        agenda::Agendamento velha = *agenda::lerAgendamento(con(), antiga);
        velha.descricao = QStringLiteral("ANTIGA RENOMEADA");
        QCOMPARE(tentar([&] { agenda::alterarAgendamento(con(), velha, true); }), QString());
        QVERIFY(agenda::marcarComoConfirmado(con(), antiga));
        QVERIFY(agenda::marcarComoConfirmado(con(), dez));
        QCOMPARE(agenda::lerAgendamento(con(), antiga)->descricao, QStringLiteral("ANTIGA RENOMEADA"));
    }

    // No-shows and cancellations: kept with who and when, free the time, show greyed at
    // their start (hidden on request), count in the client's last twelve months, and
    // cannot start an attendance.
    void faltasECancelamentos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int dez = agenda::agendar(con(), s.em(s.ana, "10:00", "11:00"), true);
        const QDateTime quando(DIA, QTime(9, 55));
        agenda::marcarFalta(con(), dez, agenda::kNaoCompareceu, 1, quando);
        QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS"),
                        QStringLiteral("HAGE_STATUS = 5 AND HAGE_STATUS_POR = 1 AND HAGE_STATUS_EM = '2026-03-14 09:55'")),
                 1);
        QCOMPARE(agenda::nomeDoStatus(agenda::kNaoCompareceu), QStringLiteral("NÃO COMPARECEU"));
        QCOMPARE(agenda::nomeDoStatus(agenda::kCancelado), QStringLiteral("CANCELADO"));
        // Marked once only, and never after it started.
        QVERIFY(!tentar([&] { agenda::marcarFalta(con(), dez, agenda::kCancelado, 1, quando); }).isEmpty());
        atendimento::Cabecalho cab;
        cab.nome = QStringLiteral("MARIA SOUZA");
        cab.horario = dez;
        QCOMPARE(tentar([&] { atendimento::confirmarAtendimento(con(), cab, QDateTime::currentDateTime()); }),
                 agenda::mensagens::naoPodeIniciar());
        // The time is free again: at the shared start the book shows the live booking.
        const int outra = agenda::agendar(con(), s.em(s.ana, "10:00", "10:30", QStringLiteral("PAULA")), true);
        auto dia = agenda::diaDaAgenda(con(), s.ana, DIA);
        QCOMPARE(dia[4].hora, t("10:00"));
        QCOMPARE(dia[4].agendamento, outra);
        QVERIFY(dia[5].livre());  // the no-show held 10:30 no more
        agenda::removerAgendamento(con(), outra);
        dia = agenda::diaDaAgenda(con(), s.ana, DIA);
        QCOMPARE(dia[4].agendamento, dez);
        QCOMPARE(dia[4].status, agenda::kNaoCompareceu);
        QVERIFY(agenda::diaDaAgenda(con(), s.ana, DIA, false)[4].livre());
        // A started booking can no longer be marked.
        const int iniciado = agenda::agendar(con(), s.em(s.bia, "10:00", "10:30"), true);
        cab.horario = iniciado;
        atendimento::confirmarAtendimento(con(), cab, QDateTime::currentDateTime());
        QVERIFY(!tentar([&] { agenda::marcarFalta(con(), iniciado, agenda::kCancelado, 1, quando); }).isEmpty());

        // The client's history: a year back from the day, not a day more.
        const auto marcar = [&](const QDate& d, int status) {
            agenda::Agendamento a = s.em(s.bia, "15:00", "15:30");
            a.data = d;
            agenda::marcarFalta(con(), agenda::agendar(con(), a, true), status, 1, quando);
        };
        marcar(DIA.addMonths(-12), agenda::kNaoCompareceu);  // exactly a year: out
        marcar(DIA.addMonths(-12).addDays(1), agenda::kCancelado);
        marcar(DIA.addDays(-3), agenda::kNaoCompareceu);
        const agenda::Faltas f = agenda::faltasDoCliente(con(), s.cliente, DIA);
        QCOMPARE(f.naoCompareceu, 2);
        QCOMPARE(f.cancelados, 1);
        QCOMPARE(agenda::mensagens::faltasNosUltimos12Meses(3, 0), QStringLiteral("3 faltas nos últimos 12 meses"));
        QCOMPARE(agenda::mensagens::faltasNosUltimos12Meses(1, 2),
                 QStringLiteral("1 falta e 2 cancelamentos nos últimos 12 meses"));
        QCOMPARE(agenda::mensagens::faltasNosUltimos12Meses(0, 0), QString());
    }

    void duracaoPelosServicos_data() {
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<int>("minutos");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::newRow("75 min em passos de 30") << 30 << 75 << "10:00" << "11:30";
        QTest::newRow("exato") << 15 << 45 << "10:00" << "10:45";
        QTest::newRow("sem serviços: 30 min") << 15 << 0 << "10:00" << "10:30";
        QTest::newRow("passa da meia-noite") << 30 << 45 << "23:30" << "00:30";
        QTest::newRow("passos de 20") << 20 << 50 << "08:00" << "09:00";
    }
    void duracaoPelosServicos() {
        QFETCH(int, intervalo);
        QFETCH(int, minutos);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QCOMPARE(agenda::fimPelaDuracao(QTime::fromString(inicio, QStringLiteral("HH:mm")), minutos, intervalo)
                     .toString(QStringLiteral("HH:mm")),
                 fim);
    }

    // A booking names its services: their lengths give its end, it holds every slot it
    // covers, it moves with its length and services, and its attendance starts with them.
    void servicosMovimentoEAtendimento() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        QCOMPARE(agenda::intervaloDaAgenda(con()), 30);
        const std::vector<int> servicos{s.corte, s.escova};
        const int minutos = agenda::duracaoDosServicos(con(), servicos);
        QCOMPARE(minutos, 75);
        agenda::Agendamento a = s.em(s.ana, "10:00", "10:00");
        a.fim = agenda::fimPelaDuracao(a.inicio, minutos, agenda::intervaloDaAgenda(con()));
        a.servicos = servicos;
        const int codigo = agenda::agendar(con(), a, false);
        QCOMPARE(agenda::lerAgendamento(con(), codigo)->fim, t("11:30"));
        QCOMPARE(*agenda::lerAgendamento(con(), codigo)->servicos, servicos);
        const auto dia = agenda::diaDaAgenda(con(), s.ana, DIA);
        for (int i = 4; i <= 6; ++i) {  // 10:00, 10:30, 11:00
            QCOMPARE(dia[i].agendamento, codigo);
            QCOMPARE(dia[i].continuacao, i > 4);
        }
        QVERIFY(dia[7].livre());  // 11:30

        // Moved to BIA at 14:00: same length and services; onto a taken time, refused.
        agenda::agendar(con(), s.em(s.bia, "16:00", "16:30", QStringLiteral("OUTRA")), true);
        QVERIFY(tentar([&] { agenda::moverAgendamento(con(), codigo, DIA, t("15:00"), s.bia); })
                    .startsWith(QStringLiteral("Este horário de BIA já está ocupado das 16:00 às 16:30")));
        QCOMPARE(tentar([&] { agenda::moverAgendamento(con(), codigo, DIA, t("14:00"), s.bia); }), QString());
        const agenda::Agendamento movido = *agenda::lerAgendamento(con(), codigo);
        QCOMPARE(movido.profissional, s.bia);
        QCOMPARE(movido.inicio, t("14:00"));
        QCOMPARE(movido.fim, t("15:30"));
        QCOMPARE(*movido.servicos, servicos);
        QVERIFY(agenda::diaDaAgenda(con(), s.ana, DIA)[4].livre());

        // Started: the services are its lines, at the register's prices; it can no longer move.
        atendimento::Cabecalho cab;
        cab.nome = QStringLiteral("MARIA SOUZA");
        cab.cliente = s.cliente;
        cab.profissional = s.bia;
        cab.horario = codigo;
        const int ate = atendimento::confirmarAtendimento(con(), cab, QDateTime(DIA, QTime(14, 0)));
        const sql::Linhas linhas = sql::linhas(
            con(), QStringLiteral("SELECT ASER_SERVICO, ASER_NOME, ASER_QUANTIDADE, ASER_VR_TOTAL FROM "
                                  "ATENDIMENTOS_SERVICOS WHERE ASER_ATENDIMENTO = %1 ORDER BY ASER_CODIGO").arg(ate));
        QCOMPARE(linhas.quantidade(), 2);
        QCOMPARE(linhas.linhas[0][1].toString(), QStringLiteral("CORTE"));
        QCOMPARE(linhas.centavos(0, QStringLiteral("ASER_VR_TOTAL")), 5000);
        QCOMPARE(linhas.centavos(1, QStringLiteral("ASER_VR_TOTAL")), 3550);
        QCOMPARE(tentar([&] { agenda::moverAgendamento(con(), codigo, DIA, t("08:00"), s.bia); }),
                 agenda::mensagens::naoPodeMover());
        // Removing a booking takes its services with it.
        const int outro = agenda::agendar(con(), [&] {
            agenda::Agendamento b = s.em(s.ana, "08:00", "08:30");
            b.servicos = std::vector<int>{s.escova};
            return b;
        }(), true);
        QVERIFY(agenda::removerAgendamento(con(), outro));
        QCOMPARE(contar(QStringLiteral("AGENDA_SERVICOS"), QStringLiteral("HAGS_AGENDAMENTO = %1").arg(outro)), 0);
    }

    // The team's day in one statement: every booking of the professionals asked for on that
    // day, no-shows and cancellations too, each with its services' names in the order named;
    // another day or another professional stays out. A week of one professional likewise.
    void diaESemanaDaEquipe() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int carla = inserir(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('CARLA') RETURNING FUN_CODIGO"));
        agenda::Agendamento a = s.em(s.ana, "10:00", "11:15");
        a.servicos = std::vector<int>{s.escova, s.corte};
        const int dez = agenda::agendar(con(), a, true);
        const int cancelado = agenda::agendar(con(), s.em(s.ana, "09:00", "09:30", QStringLiteral("JOANA")), true);
        agenda::marcarFalta(con(), cancelado, agenda::kCancelado, 1, QDateTime(DIA, t("08:00")));
        const int foraDaGrade = agenda::agendar(con(), s.em(s.bia, "09:10", "09:40"), true);
        agenda::agendar(con(), s.em(carla, "10:00", "10:30"), true);
        agenda::Agendamento domingo = s.em(s.ana, "14:00", "14:30");
        domingo.data = DIA.addDays(1);
        const int noDomingo = agenda::agendar(con(), domingo, true);
        agenda::Agendamento segunda = s.em(s.ana, "14:00", "14:30");
        segunda.data = DIA.addDays(2);  // the next week
        agenda::agendar(con(), segunda, true);

        int comandos = 0;
        sql::definirObservador([&comandos](const sql::Execucao&) { ++comandos; });
        const std::vector<agenda::BlocoDaAgenda> dia = agenda::diaDaEquipe(con(), DIA, {s.bia, s.ana});
        sql::definirObservador({});
        QCOMPARE(comandos, 1);
        QCOMPARE(int(dia.size()), 3);
        QCOMPARE(dia[0].agendamento, cancelado);  // ANA's first, by start
        QCOMPARE(dia[0].status, agenda::kCancelado);
        QVERIFY(!dia[0].ocupa());
        QCOMPARE(dia[1].agendamento, dez);
        QCOMPARE(dia[1].inicio, t("10:00"));
        QCOMPARE(dia[1].fim, t("11:15"));
        QCOMPARE(dia[1].descricao, QStringLiteral("MARIA SOUZA"));
        QCOMPARE(dia[1].cliente, std::optional<int>(s.cliente));
        QCOMPARE(dia[1].servicos, QStringList({QStringLiteral("ESCOVA"), QStringLiteral("CORTE")}));
        QCOMPARE(dia[1].status, agenda::kMarcado);
        QCOMPARE(dia[2].agendamento, foraDaGrade);
        QCOMPARE(dia[2].profissional, s.bia);
        QVERIFY(dia[2].servicos.isEmpty());
        QVERIFY(agenda::diaDaEquipe(con(), DIA, {}).empty());

        // The week of 09/03 to 15/03 (DIA is a Saturday): Saturday's two and Sunday's one.
        const auto semana = agenda::semanaDoProfissional(con(), s.ana, DIA.addDays(1 - DIA.dayOfWeek()));
        QCOMPARE(int(semana.size()), 3);
        QCOMPARE(semana[2].agendamento, noDomingo);
        QCOMPARE(semana[2].data, DIA.addDays(1));
    }

    void codigosDaLista_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("codigos");
        QTest::newRow("vazio") << QString() << QList<int>{};
        QTest::newRow("ponto e vírgula") << QStringLiteral("3;1;7") << QList<int>{3, 1, 7};
        QTest::newRow("espaços e vírgulas") << QStringLiteral(" 3, 1 ,7 ") << QList<int>{3, 1, 7};
        QTest::newRow("repetido uma vez") << QStringLiteral("2;5;2") << QList<int>{2, 5};
        QTest::newRow("zero e texto fora") << QStringLiteral("0;ANA;4") << QList<int>{4};
    }
    void codigosDaLista() {
        QFETCH(QString, texto);
        QFETCH(QList<int>, codigos);
        const std::vector<int> v = agenda::codigosDaLista(texto);
        QCOMPARE(QList<int>(v.begin(), v.end()), codigos);
    }

    // Without the setting, every active employee by name; with it, those it names in its
    // order (a code no longer registered skipped); a setting that names nobody registered
    // falls back to the whole team.
    void profissionaisDaEquipe() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        const int zelia = inserir(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('ZELIA') RETURNING FUN_CODIGO"));
        inserir(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_STATUS) VALUES ('BLOQUEADA', 0) RETURNING FUN_CODIGO"));
        auto nomes = [] {
            QStringList n;
            for (const auto& p : agenda::profissionaisDaEquipe(con())) n << p.nome;
            return n;
        };
        const QStringList todos = nomes();
        QVERIFY(!todos.contains(QStringLiteral("BLOQUEADA")));
        QStringList ordenados = todos;
        ordenados.sort();
        QCOMPARE(todos, ordenados);
        QVERIFY(todos.contains(QStringLiteral("ANA")) && todos.contains(QStringLiteral("ZELIA")));

        auto definir = [](const QString& valor) {
            sql::executar(con(), QStringLiteral("UPDATE OR INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) "
                                                "VALUES (:k, :v, 'agenda') MATCHING (CHAVE)"),
                          {{QStringLiteral("k"), agenda::chaveProfissionaisDaAgenda()}, {QStringLiteral("v"), valor}});
        };
        definir(QStringLiteral("%1;99999;%2").arg(zelia).arg(s.ana));
        QCOMPARE(nomes(), QStringList({QStringLiteral("ZELIA"), QStringLiteral("ANA")}));
        definir(QStringLiteral("99999"));
        QCOMPARE(nomes(), todos);
    }

    // A database of the version before: the step drops the one-per-start rule, keeps every
    // booking (overlaps included), gives services their 30 minutes and employees their
    // control rows, and the overlap rule holds from then on.
    void bancoAnteriorGanhaARegra() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Salao s;
        formBanco->Banco().close();  // the older schema on an attachment of its own
        pasta.conectar();
        for (const char* d : {"DROP TRIGGER HORARIOS_AGENDADOS_BIU_OCUPADO", "DROP TRIGGER FUNCIONARIOS_AI_AGENDA",
                              "DROP EXCEPTION HORARIO_OCUPADO", "DROP TABLE AGENDA_CONTROLE",
                              "DROP TABLE AGENDA_SERVICOS", "DROP SEQUENCE GEN_AGENDA_SERVICOS_ID",
                              "DROP INDEX IX_HAGE_CLIENTE_DATA",
                              "ALTER TABLE SERVICOS DROP SER_DURACAO",
                              "ALTER TABLE HORARIOS_AGENDADOS DROP HAGE_STATUS_EM",
                              "ALTER TABLE HORARIOS_AGENDADOS DROP HAGE_STATUS_POR",
                              "DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 20"})
            teste::executar(QLatin1String(d));
        teste::executar(QStringLiteral("CREATE UNIQUE INDEX UQ_HAGE_PROF_DATA_INICIO ON HORARIOS_AGENDADOS "
                                       "(HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_REPETIDO)"));
        for (const char* h : {"'10:00', '11:00'", "'10:15', '10:45'"})
            teste::executar(QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, "
                                           "HAGE_FIM, HAGE_DESCRICAO, HAGE_STATUS) VALUES (%1, '2026-03-14', %2, 'X', 1)")
                                .arg(s.ana)
                                .arg(QLatin1String(h)));
        teste::executar(QStringLiteral("INSERT INTO SERVICOS (SER_NOME) VALUES ('SEM DURACAO')"));
        formBanco->Banco().close();

        pasta.conectar();
        QVERIFY(esquema::etapasPendentes(con()).empty());
        QCOMPARE(contar(QStringLiteral("HORARIOS_AGENDADOS")), 2);
        QCOMPARE(contar(QStringLiteral("SERVICOS"), QStringLiteral("SER_DURACAO = 30")), 3);  // none had a length
        QCOMPARE(contar(QStringLiteral("RDB$INDICES"), QStringLiteral("RDB$INDEX_NAME = 'UQ_HAGE_PROF_DATA_INICIO'")), 0);
        QCOMPARE(contar(QStringLiteral("AGENDA_CONTROLE")), contar(QStringLiteral("FUNCIONARIOS")));
        QVERIFY(!tentar([&] { agenda::agendar(con(), s.em(s.ana, "10:30", "11:30"), true); }).isEmpty());
        QCOMPARE(tentar([&] { agenda::agendar(con(), s.em(s.ana, "11:00", "11:30"), true); }), QString());
        // A new employee gets a control row, and the rule, at once.
        const int carla = inserir(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('CARLA') RETURNING FUN_CODIGO"));
        QCOMPARE(contar(QStringLiteral("AGENDA_CONTROLE"), QStringLiteral("AGC_PROFISSIONAL = %1").arg(carla)), 1);
        agenda::agendar(con(), s.em(carla, "09:00", "10:00"), true);
        QVERIFY(!tentar([&] { agenda::agendar(con(), s.em(carla, "09:30", "10:00"), true); }).isEmpty());
    }
};

VORN_TEST_MAIN(TesteAgendamentos)
#include "tst_agendamentos.moc"

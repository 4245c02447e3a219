// Messages to clients: the WhatsApp link for a table of texts, the numbers for a table of
// stored phones, the texts' fields, the next working day, and over a small salon the day's
// messages at its edges (bookings of the next working day, 29 February birthdays, overdue
// reminders and their episodes), "never twice" and the clients who want no messages; the
// pending reminders the database keeps per client against a full recount over every path that
// writes receivables or reminders, and the reminders read a page at a time.
#include <QSemaphore>
#include <QThread>
#include <QUrlQuery>
#include <atomic>
#include <functional>
#include <map>

#include "Atendimentos.h"
#include "Consultas.h"
#include "Estorno.h"
#include "MensagensAosClientes.h"
#include "OutraConexao.h"
#include "Receber.h"
#include "Transaction.h"
#include "TestePrograma.h"
#include "uBanco.h"

using namespace mensageria;

namespace {

// Every helper and check in this file runs on the program's main connection, named by
// TformBanco::CONEXAO_BANCO.
QString con() { return TformBanco::CONEXAO_BANCO; }

// Inserts a client and returns the code the database gave it. The mobile defaults to a valid São
// Paulo number, so a client can receive messages unless a test says otherwise.
int cliente(const QString& nome, const QString& celular = QStringLiteral("11987654321"),
            const QString& nascimento = QString(), const QString& telefone = QString()) {
    // An empty birth date is stored as a typed null QDate rather than an empty string, so the
    // client never has a birthday. Any other value is parsed as ISO, so "1992-02-29" becomes 29
    // February 1992.
    return sql::inserirRetornando(
               con(),
               QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_CELULAR, CLI_TELEFONE, CLI_NASCIMENTO) VALUES "
                              "(:n, :c, :t, :d) RETURNING CLI_CODIGO"),
               {{QStringLiteral("n"), nome},
                {QStringLiteral("c"), celular},
                {QStringLiteral("t"), telefone},
                {QStringLiteral("d"), nascimento.isEmpty() ? QVariant(QMetaType(QMetaType::QDate))
                                                           : QVariant(QDate::fromString(nascimento, Qt::ISODate))}})
        .toInt();
}

// Inserts a half-hour booking for professional 1 and returns its code. The status defaults to 1;
// the confirmations test passes 6 for cancelled and 5 for a no-show.
int agendamento(int cli, const QDate& dia, int hora, int status = 1) {
    // QString::arg replaces every occurrence of the lowest placeholder left, so the zero-padded
    // hour fills both %2 slots. For example, hour 9 gives start '09:00:00' and end '09:30:00'.
    return sql::inserirRetornando(
               con(),
               QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                              "HAGE_CLIENTE, HAGE_DESCRICAO, HAGE_STATUS) VALUES (1, '%1', '%2:00:00', '%2:30:00', %3, "
                              "'X', %4) RETURNING HAGE_CODIGO")
                   .arg(dia.toString(Qt::ISODate))
                   .arg(hora, 2, 10, QLatin1Char('0'))
                   .arg(cli)
                   .arg(status))
        .toInt();
}

// Inserts an open receivable straight into the table, bypassing the finance functions, and returns
// its code. Total and received are written into the SQL as text, so "10.5" is ten and a half.
// Received defaults to 0, which makes the whole total open.
int receber(int cli, const QDate& vencimento, const QString& total, const QString& recebido = QStringLiteral("0")) {
    // The first arg fills %1 with the client. The three-argument arg then fills %2, %3 and %4 in
    // one pass with the due date, total and received.
    return sql::inserirRetornando(
               con(),
               QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                              "REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('ATENDIMENTO', '1/1', %1, "
                              "'2026-01-01', '10:00:00', '%2', %3, %4) RETURNING REC_CODIGO")
                   .arg(cli)
                   .arg(vencimento.toString(Qt::ISODate), total, recebido))
        .toInt();
}

// Replaces whatever company row exists with one salon. This gives the confirmation texts a salon
// name and gives the salon its phone.
void salao() {
    teste::executar(QStringLiteral("DELETE FROM EMPRESA"));
    teste::executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE) VALUES "
                                   "('SALAO BELA LTDA', 'SALAO BELA', '00', '1133334444')"));
}

// Keeps the messages of one kind in their original order, so comparisons against expected name
// lists stay order-sensitive.
std::vector<Mensagem> doTipo(const std::vector<Mensagem>& todas, Tipo t) {
    std::vector<Mensagem> s;
    for (const Mensagem& m : todas)
        if (m.tipo == t) s.push_back(m);
    return s;
}

// Lists the client names in message order. Most checks compare these names against a QStringList.
QStringList nomes(const std::vector<Mensagem>& l) {
    QStringList n;
    for (const Mensagem& m : l) n << m.nomeDoCliente;
    return n;
}

// A fixed moment used when recording sends. nuncaDuasVezes expects it back as "12/12 14:03" in the
// sent description.
const QDateTime AGORA(QDate(2026, 12, 12), QTime(14, 3));

// ---- The pending reminders the database keeps ---------------------------------------------

// The kept rows, "client|oldest due date|name", and the same counted from scratch out of the
// receivables and the reminders' records: an open receivable with a due date and no reminder
// sent since it.
QStringList guardados() {
    // Each kept row is rendered in the same "code|date|name" form that recontados uses, so the two
    // lists can be compared directly.
    QStringList l;
    // Ordering by client code matches the ORDER BY of the recount query, so equal contents give
    // equal lists.
    for (const auto& r : sql::linhas(con(), QStringLiteral("SELECT LPEN_CLIENTE, LPEN_VENCIMENTO, LPEN_NOME FROM "
                                                           "LEMBRETES_PENDENTES ORDER BY LPEN_CLIENTE"))
                             .linhas)
        l << QStringLiteral("%1|%2|%3").arg(r[0].toInt()).arg(r[1].toDate().toString(Qt::ISODate), r[2].toString());
    return l;
}

// Rebuilds the expected kept rows from the receivables and the reminder records alone. This
// recount is the reference against which every write path is judged.
QStringList recontados() {
    QStringList l;
    // A receivable counts when it has a due date and is not fully received; a null received counts
    // as 0. It drops out only if a message marked sent (MENV_ENVIADA = 1) is linked to it and
    // dated at or after midnight of its due date. No overdue threshold applies, so a debt due in
    // three days is counted too. Per client, the oldest such due date is kept.
    for (const auto& r :
         sql::linhas(con(),
                     QStringLiteral("SELECT C.CLI_CODIGO, MIN(R.REC_DT_VENCIMENTO), C.CLI_NOME FROM RECEBER R JOIN "
                                    "CLIENTES C ON C.CLI_CODIGO = R.REC_CLIENTE WHERE R.REC_DT_VENCIMENTO IS NOT NULL "
                                    "AND COALESCE(R.REC_VR_RECEBIDO, 0) < R.REC_VR_TOTAL AND NOT EXISTS (SELECT 1 FROM "
                                    "MENSAGENS_CONTAS X JOIN MENSAGENS_ENVIADAS M ON M.MENV_CODIGO = X.MCON_MENSAGEM "
                                    "WHERE X.MCON_RECEBER = R.REC_CODIGO AND M.MENV_ENVIADA = 1 AND M.MENV_QUANDO >= "
                                    "CAST(R.REC_DT_VENCIMENTO AS TIMESTAMP)) GROUP BY C.CLI_CODIGO, C.CLI_NOME "
                                    "ORDER BY C.CLI_CODIGO"))
             .linhas)
        l << QStringLiteral("%1|%2|%3").arg(r[0].toInt()).arg(r[1].toDate().toString(Qt::ISODate), r[2].toString());
    return l;
}

// The fixed Saturday from which all the debtors' due dates are counted.
const QDate DIA(2026, 12, 12);
// Converts whole reais to Dinheiro through centavos. The multiplication is done in qint64, so
// reais(90) is 9000 centavos.
Dinheiro reais(int r) { return Dinheiro::deCentavos(qint64(r) * 100); }

// A salon with clients in debt: Ana owes 100,00 due 20 days ago and 50,00 due 5 days ago;
// Bia 80,00 due 10 days ago; Caio's visit 45 days ago was paid in two monthly instalments
// of the crediário (the first due 40 days ago); Davi owes nothing.
struct Devedores {
    // Client codes, filled by the constructor. Davi starts with no debt.
    int ana = 0, bia = 0, caio = 0, davi = 0;
    // Receivable codes, named after client and days overdue, so ana20 is Ana's 100,00 due twenty
    // days before DIA.
    int ana20 = 0, ana5 = 0, bia10 = 0;
    // The attendance code of Caio's visit, which the reversal path needs.
    int visitaDoCaio = 0;
    // The data each receivable made through conta was created with, keyed by its code. alterar
    // starts from this copy, and the copy is never updated afterwards.
    std::map<int, financas::DadosDaConta> contas;

    // Builds the starting state. Ana, Bia and Caio each have at least one open receivable with a
    // due date, so lembretesGuardados expects three kept rows. Ana's row carries her oldest due
    // date, twenty days before DIA.
    Devedores() {
        ana = cliente(QStringLiteral("ANA"));
        bia = cliente(QStringLiteral("BIA"));
        caio = cliente(QStringLiteral("CAIO"));
        davi = cliente(QStringLiteral("DAVI"));
        ana20 = conta(ana, DIA.addDays(-20), 100);
        ana5 = conta(ana, DIA.addDays(-5), 50);
        bia10 = conta(bia, DIA.addDays(-10), 80);
        visitaDoCaio = visita(caio, DIA.addDays(-40), 2);
    }
    // Creates the receivable through financas::incluirContaReceber, the program's own write path,
    // unlike the raw inserts above, so the kept rows are maintained by that path. Emission is set
    // sixty days before DIA, which is always earlier than any due date used here.
    int conta(int cli, const QDate& vencimento, int valor) {
        financas::DadosDaConta d;
        d.conta = QStringLiteral("SERVICOS");
        d.parcela = QStringLiteral("1/1");
        d.cliente = cli;
        d.emissao = DIA.addDays(-60);
        d.horaEmissao = QTime(10, 0);
        d.vencimento = vencimento;
        d.total = reais(valor);
        d.funcionario = 1;
        d.observacao = QStringLiteral("SERVIÇOS DO MÊS");
        const int codigo = financas::incluirContaReceber(con(), d);
        contas[codigo] = d;
        return codigo;
    }
    // A finalized visit of 90,00 paid entirely on the crediário.
    int visita(int cli, const QDate& primeiroVencimento, int parcelas) {
        const int servico = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO) "
                                                                         "VALUES ('CORTE', 90) RETURNING SER_CODIGO"))
                                .toInt();
        atendimento::Cabecalho cab;
        cab.cliente = cli;
        cab.nome = QStringLiteral("CLIENTE");
        cab.profissional = 1;
        const QDateTime quando(DIA.addDays(-45), QTime(15, 0));
        const int a = atendimento::confirmarAtendimento(con(), cab, quando.addSecs(-3600));
        atendimento::adicionarServico(con(), a, {servico, QStringLiteral("CORTE"), 1000, reais(90)});
        atendimento::NovoPagamento p;
        p.valor = reais(90);
        p.forma = QStringLiteral("CREDIÁRIO");
        p.cliente = cli;
        p.nome = QStringLiteral("CLIENTE");
        p.receber = true;
        // Splits the 90,00 into the given number of monthly crediário instalments, the first due
        // on the given date. For Caio that is two instalments, the first due forty days before
        // DIA.
        p.crediario = {parcelas, primeiroVencimento, QStringLiteral("MENSAL")};
        atendimento::adicionarPagamento(con(), a, p, {}, {});
        atendimento::Finalizacao f;
        f.atendimento = a;
        f.funcionarioLogado = 1;
        f.quando = quando;
        atendimento::finalizarAtendimento(con(), f);
        return a;
    }
    // Reads the receivable back and packs its code, total and received into the form the finance
    // write functions take. It assumes the code exists.
    financas::ContaComoLida lida(int codigo) const {
        const auto l = financas::lerContaReceber(con(), codigo);
        return {codigo, l->conta.total, l->conta.recebido};
    }
    // Receives the amount in cash at 11:00 on DIA against the receivable as it stands now.
    void receber(int codigo, int valor) {
        financas::receber(con(), lida(codigo), {reais(valor), {}, QStringLiteral("DINHEIRO")},
                          QDateTime(DIA, QTime(11, 0)));
    }
    // Applies one change to the creation data and writes it with alterarContaReceber. Because the
    // map copy is left as it was, a second alterar on the same code starts from the original data
    // again.
    void alterar(int codigo, const std::function<void(financas::DadosDaConta&)>& mudar) {
        financas::DadosDaConta d = contas.at(codigo);
        mudar(d);
        financas::alterarContaReceber(con(), lida(codigo), d);
    }
    // Returns the client's reminder from DIA's messages, or a default Mensagem if there is none.
    // The lambdas in the paths then record a send on what this returns.
    Mensagem lembreteDe(int cli) const {
        for (const Mensagem& m : mensagensDoDia(con(), DIA, DIA.addDays(2)))
            if (m.tipo == Tipo::Lembrete && m.cliente == cli) return m;
        return {};
    }
};

using Caminho = std::function<void(Devedores&)>;



}  // namespace

// Declaring the path type at global scope lets QTest carry it in a data column.
Q_DECLARE_METATYPE(Caminho)

class TesteMensagens : public QObject {
    Q_OBJECT

private slots:
    // The text travels whole: every reserved character encoded, decoded back to the same
    // text; the number as given.
    void endereco_data() {
        // Each row pairs a text with its exact expected percent-encoding.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codificado");  // empty: only the round trip is checked
        QTest::newRow("reservados e quebra") << QStringLiteral("a+b & c#d\n") << QStringLiteral("a%2Bb%20%26%20c%23d%0A");
        QTest::newRow("acentos") << QStringLiteral("Olá, João! Até amanhã")
                                 << QStringLiteral("Ol%C3%A1%2C%20Jo%C3%A3o%21%20At%C3%A9%20amanh%C3%A3");
        QTest::newRow("emoji") << QStringLiteral("Parabéns 🎉") << QStringLiteral("Parab%C3%A9ns%20%F0%9F%8E%89");
        QTest::newRow("igual, interrogação, porcento") << QStringLiteral("50% = ?&text=x")
                                                       << QStringLiteral("50%25%20%3D%20%3F%26text%3Dx");
        // 150 repetitions of a line with accents, reserved characters and CRLF. This row has no
        // fixed encoding, so only the round trip and the address parts are checked.
        QTest::newRow("longa") << QStringLiteral("Linha com acentuação ç & + #\r\n").repeated(150) << QString();
    }
    // Builds a wa.me link for a fixed number. It checks host and path, then the exact encoded
    // query when one is given, and always that decoding the text parameter returns the original.
    void endereco() {
        QFETCH(QString, texto);
        QFETCH(QString, codificado);
        const QUrl url = enderecoWhatsApp(QStringLiteral("5511987654321"), texto);
        QVERIFY(url.isValid());
        QCOMPARE(url.host(), QStringLiteral("wa.me"));
        QCOMPARE(url.path(), QStringLiteral("/5511987654321"));
        // An empty expected encoding skips the byte-for-byte check, leaving the round trip below
        // to carry the row.
        if (!codificado.isEmpty())
            QCOMPARE(QString::fromLatin1(url.toEncoded()),
                     QStringLiteral("https://wa.me/5511987654321?text=") + codificado);
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), texto);
    }

    // Each stored form with the salon in area code 11.
    void numeros_data() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<QString>("digitos");
        // The enum values are stored as ints because the column is declared int. Landlines and
        // unusable numbers expect empty digits.
        const int cel = Numero::Celular, fixo = Numero::Fixo, nada = Numero::Nenhum;
        QTest::newRow("celular com DDD") << "21987654321" << cel << "5521987654321";
        QTest::newRow("formatado") << "(21) 98765-4321" << cel << "5521987654321";
        QTest::newRow("sem DDD, 9 dígitos") << "987654321" << cel << "5511987654321";
        // With no area code, an eight-digit mobile gains the leading 9 and the salon's 11. So
        // "87654321" becomes 55 + 11 + 987654321.
        QTest::newRow("sem DDD, 8 dígitos") << "87654321" << cel << "5511987654321";
        QTest::newRow("8 dígitos antigo com DDD") << "2187654321" << cel << "5521987654321";
        QTest::newRow("zero de tronco") << "021987654321" << cel << "5521987654321";
        // The trunk zero is dropped and the rest is read as area code plus number. "01987654321"
        // gives area code 19 and 5519987654321.
        QTest::newRow("zero de tronco, 8 dígitos") << "01987654321" << cel << "5519987654321";
        QTest::newRow("zero e operadora") << "0 15 21 98765-4321" << cel << "5521987654321";
        QTest::newRow("com 55") << "5521987654321" << cel << "5521987654321";
        QTest::newRow("com +55") << "+55 (21) 98765-4321" << cel << "5521987654321";
        QTest::newRow("fixo com DDD") << "(21) 3333-4444" << fixo << "";
        QTest::newRow("fixo sem DDD") << "33334444" << fixo << "";
        QTest::newRow("estrangeiro") << "+1 (212) 555-1234" << cel << "12125551234";
        QTest::newRow("estrangeiro com 00") << "00351 912 345 678" << cel << "351912345678";
        // Eleven digits whose subscriber part does not start with 9 is neither a mobile nor a
        // landline, so it is Nenhum.
        QTest::newRow("11 dígitos sem 9") << "21887654321" << nada << "";
        QTest::newRow("DDD inválido") << "10987654321" << nada << "";
        QTest::newRow("curto") << "4321" << nada << "";
        QTest::newRow("vazio") << "" << nada << "";
    }
    void numeros() {
        QFETCH(QString, guardado);
        QFETCH(int, situacao);
        QFETCH(QString, digitos);
        // The salon's area code is taken from its own phone "(11) 3333-4444" and used to complete
        // numbers given without one.
        const Numero n = numeroParaWhatsApp(guardado, dddDoSalao(QStringLiteral("(11) 3333-4444")));
        QCOMPARE(int(n.situacao), situacao);
        QCOMPARE(n.digitos, digitos);
    }

    // Without the salon's area code a number without one cannot be completed; the mobile
    // wins over the phone, and the phone serves when the mobile is a landline.
    void numeroDoClienteEDDD() {
        // A salon phone without an area code yields an empty area code, so a bare nine-digit
        // number cannot be completed.
        QCOMPARE(dddDoSalao(QStringLiteral("3333-4444")), QString());
        QCOMPARE(int(numeroParaWhatsApp(QStringLiteral("987654321"), QString()).situacao), int(Numero::Nenhum));
        // With both numbers usable, the first one, a mobile, is chosen.
        QCOMPARE(numeroDoCliente(QStringLiteral("21987654321"), QStringLiteral("31987654321"), {}).digitos,
                 QStringLiteral("5521987654321"));
        // When the first number is a landline, the second, a mobile, is used instead, giving
        // 5531987654321.
        QCOMPARE(numeroDoCliente(QStringLiteral("2133334444"), QStringLiteral("31987654321"), {}).digitos,
                 QStringLiteral("5531987654321"));
        // An empty first number and a landline second leave the client with the Fixo situation.
        QCOMPARE(int(numeroDoCliente(QString(), QStringLiteral("2133334444"), {}).situacao), int(Numero::Fixo));
    }

    // The rows show the filling rules. Known keys are replaced. A key with no value disappears
    // along with the space and parentheses around it, so "Com {profissional} ({servicos}),
    // {nome}." becomes "Com, Ana.". Line breaks survive even when a line empties. Braces that are
    // not a key stay as written.
    void preenchimento_data() {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("todos") << "Olá, {nome}! {data} às {hora}." << "Olá, Ana! 15/12/2026 às 09:00.";
        QTest::newRow("sem valor, sem chaves") << "Com {profissional} ({servicos}), {nome}." << "Com, Ana.";
        QTest::newRow("desconhecido") << "Oi {apelido} {nome}!" << "Oi Ana!";
        QTest::newRow("linhas mantidas") << "Oi {nome}\n{valor}\nTchau" << "Oi Ana\n\nTchau";
        QTest::newRow("chave solta fica") << "Use { e } à vontade, {nome}" << "Use { e } à vontade, Ana";
    }
    void preenchimento() {
        QFETCH(QString, modelo);
        QFETCH(QString, esperado);
        // Only nome, data and hora have values, so profissional, servicos, valor and apelido
        // behave as missing.
        const Campos c{{QStringLiteral("nome"), QStringLiteral("Ana")},
                       {QStringLiteral("data"), QStringLiteral("15/12/2026")},
                       {QStringLiteral("hora"), QStringLiteral("09:00")}};
        QCOMPARE(preencher(modelo, c), esperado);
    }

    // The setting names closed days in any case, with or without accents, in full or abbreviated,
    // separated by commas, semicolons or spaces. An empty setting closes Sunday only, which is why
    // Friday's next day is Saturday and Saturday's is Monday.
    void proximoDia_data() {
        QTest::addColumn<QString>("configuracao");
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QDate>("esperado");
        // 2026-12-12 is a Saturday.
        QTest::newRow("sábado: segunda") << "" << QDate(2026, 12, 12) << QDate(2026, 12, 14);
        QTest::newRow("domingo: segunda") << "" << QDate(2026, 12, 13) << QDate(2026, 12, 14);
        QTest::newRow("sexta: sábado") << "" << QDate(2026, 12, 11) << QDate(2026, 12, 12);
        QTest::newRow("domingo e segunda") << "Domingo, SEGUNDA-FEIRA" << QDate(2026, 12, 12) << QDate(2026, 12, 15);
        QTest::newRow("sábado fechado") << "sábado;domingo" << QDate(2026, 12, 11) << QDate(2026, 12, 14);
        QTest::newRow("virada do ano") << "" << QDate(2026, 12, 31) << QDate(2027, 1, 1);
        // With every weekday closed, the result is still the next calendar day, 13 December,
        // rather than a search that never ends.
        QTest::newRow("nunca abre") << "seg ter qua qui sex sab dom" << QDate(2026, 12, 12) << QDate(2026, 12, 13);
    }
    void proximoDia() {
        QFETCH(QString, configuracao);
        QFETCH(QDate, dia);
        QFETCH(QDate, esperado);
        // The setting is parsed into closed days first, and the next working day is then chosen
        // from those.
        QCOMPARE(proximoDiaDeExpediente(dia, diasSemExpediente(configuracao)), esperado);
    }

    // Bookings of the asked day only, none cancelled or a no-show; their fields from the
    // book, the services and the salon.
    void confirmacoesDoDia() {
        // Each test gets its own program folder and connects to its database.
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        const QDate segunda(2026, 12, 14);
        const int ana = cliente(QStringLiteral("ANA PAULA SOUZA"));
        // Bia's "mobile" is a landline, so her confirmation is listed but marked "sem celular" and
        // cannot be sent.
        const int bia = cliente(QStringLiteral("BIA LIMA"), QStringLiteral("33334444"));
        const int caio = cliente(QStringLiteral("CAIO"));
        // Statuses 1 and 2 are expected in the list, while 6 and 5 are not. The Sunday and Tuesday
        // bookings fall outside the asked Monday.
        const int h1 = agendamento(ana, segunda, 9);
        agendamento(bia, segunda, 10, 2);
        agendamento(caio, segunda, 11, 6);                   // cancelled
        agendamento(caio, segunda, 12, 5);                   // no-show
        agendamento(caio, segunda.addDays(-1), 9);           // Sunday
        agendamento(caio, segunda.addDays(1), 9);            // Tuesday
        teste::executar(QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO) VALUES ('CORTE', 50)"));
        // Links every service in the table, here only CORTE at 50, to Ana's booking. This is what
        // yields her servicos "CORTE" and valor "R$ 50,00".
        teste::executar(QStringLiteral("INSERT INTO AGENDA_SERVICOS (HAGS_AGENDAMENTO, HAGS_SERVICO) SELECT %1, "
                                       "SER_CODIGO FROM SERVICOS").arg(h1));
        // With no setting stored, Saturday's next working day is Monday.
        QCOMPARE(proximoDiaDeExpediente(con(), QDate(2026, 12, 12)), segunda);
        // The second argument is the day whose bookings are confirmed; the first is the day the
        // messages are for.
        const auto l = doTipo(mensagensDoDia(con(), QDate(2026, 12, 12), segunda), Tipo::Confirmacao);
        QCOMPARE(nomes(l), (QStringList{QStringLiteral("ANA PAULA SOUZA"), QStringLiteral("BIA LIMA")}));
        QCOMPARE(l[0].agendamento, h1);
        QCOMPARE(l[0].numero.digitos, QStringLiteral("5511987654321"));
        QCOMPARE(l[0].campos.value(QStringLiteral("servicos")), QStringLiteral("CORTE"));
        QCOMPARE(l[0].campos.value(QStringLiteral("valor")), QStringLiteral("R$ 50,00"));
        QVERIFY2(l[0].texto.startsWith(QStringLiteral("Olá, Ana! Aqui é do Salao Bela. Passando para confirmar seu "
                                                      "horário de 14/12/2026 às 09:00 com")),
                 qPrintable(l[0].texto));
        // No placeholder remains unfilled in the built text.
        QVERIFY(!l[0].texto.contains(QLatin1Char('{')));
        QCOMPARE(l[0].descricaoDaSituacao(), QStringLiteral("a enviar"));
        QCOMPARE(l[1].descricaoDaSituacao(), QStringLiteral("sem celular"));
        QVERIFY(!l[1].podeEnviar());
        // The Saturday setting closed too: Friday's next working day is Monday.
        teste::executar(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('DIAS_SEM_EXPEDIENTE', 'SABADO, DOMINGO')"));
        // With Saturday and Sunday both closed, Friday jumps to Monday as well.
        QCOMPARE(proximoDiaDeExpediente(con(), QDate(2026, 12, 11)), segunda);
    }

    // 29 February birthdays come on 28 February of a year without it, and only then.
    void aniversarios_data() {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QStringList>("esperados");
        // 2027 has no 29 February, so the leap-day birthday is greeted on the 28th alongside the
        // real 28th. In 2028 it waits for the 29th. The list comparison is order-sensitive.
        QTest::newRow("28/02 sem 29") << QDate(2027, 2, 28) << QStringList{"BISSEXTA", "VINTE E OITO"};
        QTest::newRow("28/02 com 29") << QDate(2028, 2, 28) << QStringList{"VINTE E OITO"};
        QTest::newRow("29/02") << QDate(2028, 2, 29) << QStringList{"BISSEXTA"};
        QTest::newRow("01/03") << QDate(2027, 3, 1) << QStringList{"PRIMEIRO DE MARÇO"};
    }
    void aniversarios() {
        QFETCH(QDate, dia);
        QFETCH(QStringList, esperados);
        teste::PastaPrograma pasta;
        pasta.conectar();
        // Four clients cover the leap day, the day before it, the day after it, and no birth date
        // at all, the last of which never appears.
        cliente(QStringLiteral("BISSEXTA"), QStringLiteral("11987654321"), QStringLiteral("1992-02-29"));
        cliente(QStringLiteral("VINTE E OITO"), QStringLiteral("11987654321"), QStringLiteral("1990-02-28"));
        cliente(QStringLiteral("PRIMEIRO DE MARÇO"), QStringLiteral("11987654321"), QStringLiteral("1990-03-01"));
        cliente(QStringLiteral("SEM DATA"));
        QCOMPARE(nomes(doTipo(mensagensDoDia(con(), dia, dia.addDays(1)), Tipo::Aniversario)), esperados);
    }

    // Sent once per booking and per birthday year: then the row shows who sent it and when,
    // and recording it again is refused; a "no" answer is recorded but offers it still.
    void nuncaDuasVezes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QDate dia(2026, 12, 12);
        // Ana has a birthday on the asked day and a booking two days later, so two messages are
        // listed.
        const int ana = cliente(QStringLiteral("ANA"), QStringLiteral("11987654321"), QStringLiteral("1980-12-12"));
        agendamento(ana, dia.addDays(2), 9);
        auto l = mensagensDoDia(con(), dia, dia.addDays(2));
        QCOMPARE(l.size(), std::size_t(2));
        // A "no" answer is recorded and accepted, yet the message is still offered as "a enviar".
        QVERIFY(registrarEnvio(con(), l[0], false, 1, AGORA));
        QCOMPARE(mensagensDoDia(con(), dia, dia.addDays(2))[0].situacao, Situacao::AEnviar);
        QVERIFY(registrarEnvio(con(), l[0], true, 1, AGORA));
        QVERIFY(registrarEnvio(con(), l[1], true, 1, AGORA));
        // Once a message is recorded as sent, a second record of it fails. This also holds a
        // minute later, as a copy from another workstation would be.
        QVERIFY(!registrarEnvio(con(), l[0], true, 1, AGORA.addSecs(60)));  // another workstation's copy
        QVERIFY(!registrarEnvio(con(), l[1], true, 1, AGORA.addSecs(60)));
        l = mensagensDoDia(con(), dia, dia.addDays(2));
        QCOMPARE(l[0].descricaoDaSituacao(), QStringLiteral("enviada em 12/12 14:03 por FUNCIONARIO PADRAO"));
        QCOMPARE(l[1].situacao, Situacao::Enviada);
        QVERIFY(!l[0].podeEnviar());
        // Next year's birthday is another one.
        const auto ano = doTipo(mensagensDoDia(con(), dia.addYears(1), dia), Tipo::Aniversario);
        QCOMPARE(ano.size(), std::size_t(1));
        QCOMPARE(ano[0].situacao, Situacao::AEnviar);
        // Three records were kept: the "no" and the two sends. The refused attempts added none.
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM MENSAGENS_ENVIADAS")).toInt(), 3);
        // The card's history: newest first, the "no" too.
        const auto h = historicoDoCliente(con(), ana);
        // The history holds every record, including the "no", which is the oldest and therefore
        // last.
        QCOMPARE(h.size(), std::size_t(3));
        QCOMPARE(h.back().enviada, false);
        QCOMPARE(h.front().texto, l[1].texto);
    }

    // The client who wants no messages is listed, never sendable, in every kind.
    void consentimento() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QDate dia(2026, 12, 12);
        // Ana qualifies for all three kinds: a birthday on the day, a booking two days on, and a
        // debt ten days overdue, beyond the default three days.
        const int ana = cliente(QStringLiteral("ANA"), QStringLiteral("11987654321"), QStringLiteral("1980-12-12"));
        agendamento(ana, dia.addDays(2), 9);
        receber(ana, dia.addDays(-10), QStringLiteral("80"));
        // Setting the opt-out flag keeps her messages listed but makes every one of them
        // unsendable.
        teste::executar(QStringLiteral("UPDATE CLIENTES SET CLI_NAO_ENVIAR_MENSAGENS = 1 WHERE CLI_CODIGO = %1").arg(ana));
        const auto l = mensagensDoDia(con(), dia, dia.addDays(2));
        QCOMPARE(l.size(), std::size_t(3));
        for (const Mensagem& m : l) {
            QCOMPARE(m.descricaoDaSituacao(), QStringLiteral("cliente não quer mensagens"));
            QVERIFY(!m.podeEnviar());
        }
    }

    // One reminder per client: due N days ago or more and never reminded since its due date;
    // the total of every overdue open receivable and the oldest due date; sending it marks
    // them all; a new overdue receivable starts another episode; paid, it ends.
    void lembretes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QDate dia(2026, 12, 12);
        const int ana = cliente(QStringLiteral("ANA"));
        const int bia = cliente(QStringLiteral("BIA"));
        const int caio = cliente(QStringLiteral("CAIO"));
        // The default threshold is three days. A due date exactly three days back qualifies, with
        // 60,00 still open.
        receber(ana, dia.addDays(-3), QStringLiteral("100"), QStringLiteral("40"));  // exactly N days
        // Due yesterday, this one is too recent to trigger a reminder but is still added to the
        // total: 60,00 + 10,50 = 70,50.
        const int anaRecente = receber(ana, dia.addDays(-1), QStringLiteral("10.5"));
        // Due today, so it is not overdue and stays out of both the total and the accounts.
        receber(ana, dia, QStringLiteral("999"));                                        // due today: not overdue
        receber(bia, dia.addDays(-2), QStringLiteral("50"));                             // not N days yet
        const int caioPaga = receber(caio, dia.addDays(-30), QStringLiteral("70"), QStringLiteral("70"));
        Q_UNUSED(caioPaga);
        // Only Ana qualifies. Her reminder carries two receivables, and the oldest due date among
        // them is 09/12/2026.
        auto l = doTipo(mensagensDoDia(con(), dia, dia.addDays(2)), Tipo::Lembrete);
        QCOMPARE(nomes(l), QStringList{QStringLiteral("ANA")});
        QCOMPARE(l[0].campos.value(QStringLiteral("valor")), QStringLiteral("R$ 70,50"));
        QCOMPARE(l[0].campos.value(QStringLiteral("vencimento")), QStringLiteral("09/12/2026"));
        QCOMPARE(l[0].contas.size(), std::size_t(2));
        // Another setting: 1 day brings Bia in.
        teste::executar(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('MENSAGENS_DIAS_ATRASO', '1')"));
        QCOMPARE(nomes(doTipo(mensagensDoDia(con(), dia, dia), Tipo::Lembrete)),
                 (QStringList{QStringLiteral("ANA"), QStringLiteral("BIA")}));
        // The threshold goes back to three and Bia's 50,00 is fully received, so she will not
        // return in the checks below.
        teste::executar(QStringLiteral("UPDATE CONFIGURACOES SET VALOR = '3' WHERE CHAVE = 'MENSAGENS_DIAS_ATRASO'"));
        teste::executar(QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = 50 WHERE REC_CLIENTE = %1").arg(bia));
        // Sending Ana's reminder links it to both of the receivables it covered, which gives the
        // two MENSAGENS_CONTAS rows.
        QVERIFY(registrarEnvio(con(), l[0], true, 1, QDateTime(dia, QTime(9, 0))));
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM MENSAGENS_CONTAS")).toInt(), 2);
        // The same day it shows as sent; the next days it is not offered again.
        l = doTipo(mensagensDoDia(con(), dia, dia), Tipo::Lembrete);
        QCOMPARE(l.size(), std::size_t(1));
        QCOMPARE(l[0].situacao, Situacao::Enviada);
        // From the next day on, that sent episode is no longer offered.
        QVERIFY(doTipo(mensagensDoDia(con(), dia.addDays(1), dia), Tipo::Lembrete).empty());
        // Two days on, both overdue by 3 days were reminded already.
        QVERIFY(doTipo(mensagensDoDia(con(), dia.addDays(2), dia), Tipo::Lembrete).empty());
        // Today's 999 becomes overdue by 3 days: a new episode with everything still open.
        auto novo = doTipo(mensagensDoDia(con(), dia.addDays(3), dia), Tipo::Lembrete);
        QCOMPARE(novo.size(), std::size_t(1));
        QCOMPARE(novo[0].campos.value(QStringLiteral("valor")), QStringLiteral("R$ 1.069,50"));
        // Paid, the episode ends.
        teste::executar(QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = REC_VR_TOTAL WHERE REC_CLIENTE = %1 AND "
                                       "REC_CODIGO <> %2").arg(ana).arg(anaRecente));
        QVERIFY(doTipo(mensagensDoDia(con(), dia.addDays(3), dia), Tipo::Lembrete).empty());
    }

    // The pending reminders the database keeps per client stay what a full recount gives
    // over every path that writes receivables or reminders, each in its own operation.
    void lembretesGuardados_data() {
        QTest::addColumn<Caminho>("caminho");
        // True when the path must change the kept rows, false when they must end exactly as
        // before.
        QTest::addColumn<bool>("muda");  // whether the path changes the kept rows
        // Bia's new debt due thirty days back is older than her ten-day one, so her oldest due
        // date changes.
        QTest::newRow("conta lançada, mais antiga") << Caminho([](Devedores& d) { d.conta(d.bia, DIA.addDays(-30), 10); }) << true;
        // Kept rows ignore the overdue threshold, so a debt due in three days gives Davi a row.
        QTest::newRow("conta lançada para quem não devia") << Caminho([](Devedores& d) { d.conta(d.davi, DIA.addDays(3), 10); }) << true;
        QTest::newRow("crediário de um atendimento") << Caminho([](Devedores& d) { d.visita(d.bia, DIA.addDays(-15), 3); }) << true;
        // A partial receipt leaves ana20 open, so Ana's oldest due date stays the same.
        QTest::newRow("recebimento parcial") << Caminho([](Devedores& d) { d.receber(d.ana20, 40); }) << false;
        QTest::newRow("recebimento total da mais antiga") << Caminho([](Devedores& d) { d.receber(d.ana20, 100); }) << true;
        // Paying the newer debt leaves the twenty-day one as Ana's oldest, so nothing changes.
        QTest::newRow("recebimento total da mais nova") << Caminho([](Devedores& d) { d.receber(d.ana5, 50); }) << false;
        QTest::newRow("recebimento pelo cliente, tudo") << Caminho([](Devedores& d) {
            financas::QuitacaoDigitada q{QStringLiteral("RECEBIMENTO"), QStringLiteral("ANA"), QStringLiteral("RECEBIMENTO DA ANA"),
                                         {reais(150), {}, QStringLiteral("DINHEIRO")}};
            financas::receberDoCliente(con(), d.ana, q, 1, QDateTime(DIA, QTime(11, 0)));
        }) << true;
        // 100,00 is received from Ana while she owes 150,00, and her kept row is expected to
        // change.
        QTest::newRow("recebimento pelo cliente, só a mais antiga") << Caminho([](Devedores& d) {
            financas::QuitacaoDigitada q{QStringLiteral("RECEBIMENTO"), QStringLiteral("ANA"), QStringLiteral("RECEBIMENTO DA ANA"),
                                         {reais(100), {}, QStringLiteral("DINHEIRO")}};
            financas::receberDoCliente(con(), d.ana, q, 1, QDateTime(DIA, QTime(11, 0)));
        }) << true;
        // Reversing Caio's visit is expected to change the rows, his only debt being its
        // crediário.
        QTest::newRow("estorno do atendimento com crediário") << Caminho([](Devedores& d) {
            atendimento::estornarAtendimento(con(), {d.visitaDoCaio, 1, QDateTime(DIA, QTime(9, 0)), false});
        }) << true;
        QTest::newRow("conta apagada") << Caminho([](Devedores& d) { financas::apagarContaReceber(con(), d.bia10); }) << true;
        // Deleting Ana's newer debt leaves her oldest due date as it was.
        QTest::newRow("conta apagada, não a mais antiga") << Caminho([](Devedores& d) { financas::apagarContaReceber(con(), d.ana5); }) << false;
        // Moving ana20's due date to two days back makes ana5, five days back, Ana's oldest.
        QTest::newRow("vencimento alterado") << Caminho([](Devedores& d) {
            d.alterar(d.ana20, [](financas::DadosDaConta& c) { c.vencimento = DIA.addDays(-2); });
        }) << true;
        // Bia's only debt moves to Davi, so Bia's row goes and a row appears for Davi.
        QTest::newRow("conta passada a outro cliente") << Caminho([](Devedores& d) {
            d.alterar(d.bia10, [&](financas::DadosDaConta& c) { c.cliente = d.davi; });
        }) << true;
        QTest::newRow("lembrete registrado") << Caminho([](Devedores& d) {
            QVERIFY(registrarEnvio(con(), d.lembreteDe(d.ana), true, 1, QDateTime(DIA, QTime(9, 0))));
        }) << true;
        // A "no" answer is not a sent reminder, so Ana's debts stay pending.
        QTest::newRow("lembrete respondido não") << Caminho([](Devedores& d) {
            QVERIFY(registrarEnvio(con(), d.lembreteDe(d.ana), false, 1, QDateTime(DIA, QTime(9, 0))));
        }) << false;
        // While the sent record exists, Bia has no kept row. Deleting the record brings her back,
        // so the final rows match the start.
        QTest::newRow("lembrete apagado") << Caminho([](Devedores& d) {
            QVERIFY(registrarEnvio(con(), d.lembreteDe(d.bia), true, 1, QDateTime(DIA, QTime(9, 0))));
            QCOMPARE(guardados().size(), 2);  // Bia's gone while the record lasts
            teste::executar(QStringLiteral("DELETE FROM MENSAGENS_ENVIADAS"));
        }) << false;
        // The kept rows carry the client's name, so a rename must reach them.
        QTest::newRow("nome do cliente alterado") << Caminho([](Devedores& d) {
            teste::executar(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = 'ANA MARIA' WHERE CLI_CODIGO = %1").arg(d.ana));
        }) << true;
        QTest::newRow("cliente apagado") << Caminho([](Devedores& d) {
            teste::executar(QStringLiteral("DELETE FROM CLIENTES WHERE CLI_CODIGO = %1").arg(d.bia));
        }) << true;
    }

    // Each path runs on fresh debtors. The kept rows must match the recount both before and after
    // it, and they must differ exactly when muda says so.
    void lembretesGuardados() {
        QFETCH(Caminho, caminho);
        QFETCH(bool, muda);
        teste::PastaPrograma pasta;
        pasta.conectar();
        Devedores d;
        const QStringList antes = guardados();
        QCOMPARE(antes, recontados());
        QCOMPARE(antes.size(), 3);
        caminho(d);
        const QStringList depois = guardados();
        QCOMPARE(depois, recontados());
        QCOMPARE(depois != antes, muda);
    }

    // Two workstations book the first debts of one client at the same moment: both are
    // stored, the later one run again after the conflict over the client's kept row, which
    // ends right.
    void lembreteGuardadoComDuasEstacoes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int ana = cliente(QStringLiteral("ANA"));
        // The main connection is closed while two threads each work on their own connection to the
        // same database, and it is reopened once they are done.
        formBanco->Banco().close();
        // The conflict-retry count is taken before the race so that an increase can be checked
        // afterwards.
        const long long repeticoes = plataforma::repeticoesPorConflito();
        std::atomic<int> erros{0};
        // B starts its insert only after A has inserted inside its still open transaction, so both
        // touch Ana's kept row concurrently.
        QSemaphore lancou;
        // Books a 30,00 receivable for Ana, due the given number of days before DIA, on the named
        // connection.
        const auto lancar = [ana](const QString& c, int dias) {
            sql::executar(c, QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                                            "REC_DT_VENCIMENTO, REC_VR_TOTAL) VALUES ('SERVICOS', :c, '2026-11-01', "
                                            "'10:00:00', :v, 30)"),
                          {{QStringLiteral("c"), ana}, {QStringLiteral("v"), DIA.addDays(-dias)}});
        };
        QThread* a = QThread::create([&] {
            const QString c = QStringLiteral("estacao_a");
            teste::OutraConexao o(c, pasta.banco());
            try {
                plataforma::inTransaction(c, [&] {
                    lancar(c, 10);
                    lancou.release();
                    // The other books meanwhile and waits on this row: long enough for a
                    // loaded machine to start its statement before this one commits.
                    QThread::msleep(1500);
                });
            } catch (...) {
                // Any exception escaping the transaction is counted, and the test requires none.
                ++erros;
            }
        });
        QThread* b = QThread::create([&] {
            const QString c = QStringLiteral("estacao_b");
            teste::OutraConexao o(c, pasta.banco());
            lancou.acquire();
            try {
                plataforma::inTransaction(c, [&] { lancar(c, 20); });
            } catch (...) {
                ++erros;
            }
        });
        // Both threads start, and both are joined before their QThread objects are deleted.
        for (QThread* t : {a, b}) t->start();
        for (QThread* t : {a, b}) {
            t->wait();
            delete t;
        }
        QVERIFY(formBanco->Banco().open());
        QCOMPARE(erros.load(), 0);
        // A grown retry count shows that one transaction was run again after a conflict.
        QVERIFY(plataforma::repeticoesPorConflito() > repeticoes);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM RECEBER")).toInt(), 2);
        // Both inserts survive, and the kept row holds the older due date of the two, twenty days
        // before DIA.
        QCOMPARE(guardados(), QStringList{QStringLiteral("%1|%2|ANA").arg(ana).arg(DIA.addDays(-20).toString(Qt::ISODate))});
        QCOMPARE(guardados(), recontados());
    }

    // A database of an earlier version gets the rows counted when the step runs; a
    // receivable written after that keeps them.
    void lembretesGuardadosDeUmBancoAnterior() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        Devedores d;
        // Empties the kept rows and removes step 27's record in ESQUEMA_ETAPAS. The next
        // connection then starts from a state without them, and the rows are expected to be
        // counted again.
        teste::executar(QStringLiteral("DELETE FROM LEMBRETES_PENDENTES"));
        teste::executar(QStringLiteral("DELETE FROM ESQUEMA_ETAPAS WHERE ETAPA_NUMERO = 27"));
        formBanco->Banco().close();
        pasta.conectar();
        QCOMPARE(guardados().size(), 3);
        QCOMPARE(guardados(), recontados());
        // After Bia is fully paid through the program's path, the rows still match a recount.
        d.receber(d.bia10, 80);
        QCOMPARE(guardados(), recontados());
    }

    // The reminders a page at a time: the pages, one after the other, are the whole list
    // (the reminders sent on the day in their places), and the day's count counts them all.
    void lembretesEmPaginas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QStringList esperados;
        // Seven clients, CLIENTE G down to CLIENTE A; the later the letter, the more recent the
        // debt (G ten days back, A sixteen). Prepending gives the expected order A to G.
        for (int i = 0; i < 7; ++i) {
            const QString nome = QStringLiteral("CLIENTE %1").arg(QChar(u'G' - i));
            const int c = cliente(nome);
            receber(c, DIA.addDays(-10 - i), QStringLiteral("10"));
            esperados.prepend(nome);
        }
        // Two of the same name, and one reminded today: all in their places.
        receber(cliente(QStringLiteral("CLIENTE C")), DIA.addDays(-4), QStringLiteral("5"));
        esperados.insert(3, QStringLiteral("CLIENTE C"));
        const auto todas = doTipo(mensagensDoDia(con(), DIA, DIA), Tipo::Lembrete);
        QCOMPARE(nomes(todas), esperados);
        // The fifth reminder, CLIENTE D, is sent today, yet it must still appear in its place in
        // every paging.
        QVERIFY(registrarEnvio(con(), todas[4], true, 1, QDateTime(DIA, QTime(9, 0))));
        // Each page size must reassemble the same full list by feeding each page's end position
        // into the next request.
        for (int quantos : {1, 2, 3, 8}) {
            std::vector<Mensagem> lidas;
            std::optional<PosicaoDosLembretes> depoisDe;
            int paginas = 0;
            for (;;) {
                PaginaDeLembretes p = lembretesDoDia(con(), DIA, depoisDe, quantos);
                ++paginas;
                for (const Mensagem& m : p.mensagens) lidas.push_back(m);
                if (!p.haMais) break;
                depoisDe = p.fim;
            }
            QCOMPARE(nomes(lidas), esperados);
            QCOMPARE(lidas[4].situacao, Situacao::Enviada);
            QCOMPARE(lidas[4].cliente, todas[4].cliente);
            // The expected page count uses seven, the eight reminders less the one sent today. A
            // page size of 3 gives (7 + 2) / 3 = 3 pages, and 8 gives one.
            QCOMPARE(paginas, (7 + quantos - 1) / quantos);
        }
        // The day's start gives the count of all eight reminders but only the first page of three,
        // A, B and the first C, and says more follow.
        const InicioDoDia inicio = inicioDoDia(con(), DIA, DIA, 3);
        QCOMPARE(inicio.lembretes, 8);
        QCOMPARE(nomes(doTipo(inicio.mensagens, Tipo::Lembrete)), esperados.mid(0, 3));
        QVERIFY(inicio.haMaisLembretes);
    }

    // The salon's texts: saved, read back, an empty one returns to the program's own.
    void modelosGravados() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // A saved text keeps its emoji and line break when read back, and the other kinds still
        // use the program's default texts.
        gravarModelo(con(), Tipo::Aniversario, QStringLiteral("Parabéns, {nome}! 🎂\nCom carinho."));
        QCOMPARE(modelos(con()).at(Tipo::Aniversario), QStringLiteral("Parabéns, {nome}! 🎂\nCom carinho."));
        QCOMPARE(modelos(con()).at(Tipo::Lembrete), modeloPadrao(Tipo::Lembrete));
        // Saving an empty text brings back the program's default for that kind.
        gravarModelo(con(), Tipo::Aniversario, QString());
        QCOMPARE(modelos(con()).at(Tipo::Aniversario), modeloPadrao(Tipo::Aniversario));
    }
};

VORN_TEST_MAIN(TesteMensagens)
#include "tst_mensagensAosClientes.moc"

// The documents generator's rules: amounts typed into its boxes, the five-centavo rounding,
// instalment plans, and what its data file holds after receipts and booklets (one
// transaction each, nothing half-made after a failure).

#include <QSignalSpy>

#include "Consultas.h"
#include "DbError.h"
#include "Gerador.h"
#include "Notifier.h"
#include "TestePrograma.h"
#include "Troco.h"
#include "funcaoMoedaExtenso.h"

using gerador::Intervalo;

namespace {

// Counts the rows of a table in the generator's own data file. The name is pasted into the SQL
// text as it stands, so pass only the fixed table names used here.
qint64 contar(const char* tabela) {
    return sql::valor(gerador::CONEXAO, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toLongLong();
}

// The payer's codigo is left at its default; the storing calls fill it in, and the cases below
// check it afterwards (greater than zero after a store, still zero after a failed booklet).
gerador::Pagador pagador(const QString& nome, const QString& doc = {}) {
    gerador::Pagador p;
    p.nome = nome;
    p.docFin = doc;
    p.cidade = QStringLiteral("CAMPINAS");
    p.estado = QStringLiteral("SP");
    return p;
}

// The date is fixed, so stored rows and their words never depend on the day the suite runs.
gerador::Recibo recibo(qint64 numero, qint64 centavos, const QString& referente) {
    gerador::Recibo r;
    r.numero = numero;
    r.centavos = centavos;
    r.data = QDate(2026, 12, 13);
    r.referente = referente;
    return r;
}

// Follows RECIBO_CLIENTE to the CLIENTES row in the generator's file. This shows which payer row a
// receipt points at now, not the name it was stored with.
QString nomeDoPagadorDoRecibo(qint64 codigoRecibo) {
    return sql::valor(gerador::CONEXAO,
                      QStringLiteral("SELECT C.CLI_NOME FROM RECIBOS R JOIN CLIENTES C ON C.CLI_CODIGO = R.RECIBO_CLIENTE "
                                     "WHERE R.RECIBO_CODIGO = :c"),
                      {{QStringLiteral("c"), codigoRecibo}})
        .toString();
}

}  // namespace

class TesteGerador : public QObject {
    Q_OBJECT

private slots:
    // The expected values show the rule as the table gives it. Endings 1 go down to 0, endings 2
    // and 4 go up to 5, 6 goes down to 5, and 8 goes up to the next ten. One centavo becomes zero,
    // and negative amounts pass through unchanged.
    void cincoCentavos_data() {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("12,32 sobe") << qint64(1232) << qint64(1235);
        QTest::newRow("12,31 desce") << qint64(1231) << qint64(1230);
        QTest::newRow("12,34 sobe") << qint64(1234) << qint64(1235);
        QTest::newRow("12,35 fica") << qint64(1235) << qint64(1235);
        QTest::newRow("12,36 desce") << qint64(1236) << qint64(1235);
        QTest::newRow("12,38 sobe à dezena") << qint64(1238) << qint64(1240);
        QTest::newRow("0,01 vai a zero") << qint64(1) << qint64(0);
        QTest::newRow("zero") << qint64(0) << qint64(0);
        QTest::newRow("negativo inalterado") << qint64(-1232) << qint64(-1232);
    }
    void cincoCentavos() {
        QFETCH(qint64, centavos);
        QFETCH(qint64, esperado);
        QCOMPARE(gerador::arredondarCincoCentavos(centavos), esperado);
    }

    // Counts, the common value, the remainder in the last, the due dates, and the sum.
    void plano_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<QDate>("primeiro");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<qint64>("comum");
        QTest::addColumn<qint64>("ultima");
        QTest::addColumn<QList<QDate>>("vencimentos");  // the first ones
        // The 31st is chosen so monthly steps must clamp to shorter months and come back to the
        // 31st where the month has one.
        const QDate d(2027, 1, 31);
        // 171 / 3 = 57 exactly; the five-centavo rule takes 57 to 60. The first two make 120, so
        // the last gets 171 − 120 = 51.
        QTest::newRow("1,71 em 3: exatos 0,57 viram 0,60") << qint64(171) << 3 << d << int(Intervalo::Mensal) << qint64(60)
                                                          << qint64(51) << QList<QDate>{d, QDate(2027, 2, 28), QDate(2027, 3, 31)};
        // 10000 / 3 gives 3333, rounded to 3335. Two of those are 6670, so the last is 10000 −
        // 6670 = 3330.
        QTest::newRow("100,00 em 3") << qint64(10000) << 3 << d << int(Intervalo::Mensal) << qint64(3335) << qint64(3330)
                                     << QList<QDate>{};
        // 10000 / 120 gives 83, and the row expects 80. Then 119 × 80 = 9520 and the last is 480.
        // With 85 instead, 119 × 85 = 10115 would exceed the total and the last would be −115.
        QTest::newRow("100,00 em 120 sem última negativa") << qint64(10000) << 120 << d << int(Intervalo::Mensal) << qint64(80)
                                                            << qint64(480) << QList<QDate>{};
        // 10 / 3 gives 3, below five centavos, and the row expects no rounding: 3 + 3 + 4 = 10.
        QTest::newRow("0,10 em 3, menos de cinco centavos cada") << qint64(10) << 3 << d << int(Intervalo::Mensal) << qint64(3)
                                                                 << qint64(4) << QList<QDate>{};
        // With one instalment, the common amount and the last are both the whole total.
        QTest::newRow("uma parcela") << qint64(12345) << 1 << d << int(Intervalo::Mensal) << qint64(12345) << qint64(12345)
                                     << QList<QDate>{d};
        // 2028 is a leap year, so the second due date is 29 February, not the 28th.
        QTest::newRow("bissexto, 12 mensais de 31/01") << qint64(120000) << 12 << QDate(2028, 1, 31) << int(Intervalo::Mensal)
                                                       << qint64(10000) << qint64(10000)
                                                       << QList<QDate>{QDate(2028, 1, 31), QDate(2028, 2, 29), QDate(2028, 3, 31),
                                                                       QDate(2028, 4, 30)};
        // Yearly from 29 February lands on 28 February in the years without one.
        QTest::newRow("anual de 29/02") << qint64(30000) << 3 << QDate(2028, 2, 29) << int(Intervalo::Anual) << qint64(10000)
                                        << qint64(10000)
                                        << QList<QDate>{QDate(2028, 2, 29), QDate(2029, 2, 28), QDate(2030, 2, 28)};
        // Fortnightly means fixed 14-day steps, not half months.
        QTest::newRow("quinzenal") << qint64(30000) << 3 << d << int(Intervalo::Quinzenal) << qint64(10000) << qint64(10000)
                                   << QList<QDate>{d, d.addDays(14), d.addDays(28)};
        QTest::newRow("semanal") << qint64(20000) << 2 << d << int(Intervalo::Semanal) << qint64(10000) << qint64(10000)
                                 << QList<QDate>{d, d.addDays(7)};
        // Three months from 31 January is clamped to 30 April.
        QTest::newRow("trimestral") << qint64(20000) << 2 << d << int(Intervalo::Trimestral) << qint64(10000) << qint64(10000)
                                    << QList<QDate>{d, QDate(2027, 4, 30)};
        // 120 monthly instalments span ten years with no remainder: 1200000 / 120 = 10000 each.
        QTest::newRow("120 parcelas, 10 anos") << qint64(1200000) << 120 << d << int(Intervalo::Mensal) << qint64(10000)
                                               << qint64(10000) << QList<QDate>{};
    }
    void plano() {
        QFETCH(qint64, total);
        QFETCH(int, quantidade);
        QFETCH(QDate, primeiro);
        QFETCH(int, intervalo);
        QFETCH(qint64, comum);
        QFETCH(qint64, ultima);
        QFETCH(QList<QDate>, vencimentos);
        const gerador::Plano p = gerador::planoDeParcelas(total, quantidade, primeiro, Intervalo(intervalo));
        QVERIFY2(p.erro.isEmpty(), qPrintable(p.erro));
        QCOMPARE(int(p.parcelas.size()), quantidade);
        qint64 soma = 0;
        // Each instalment is checked for its label, its amount and, where listed, its due date.
        // Every amount must be positive, and the amounts are summed.
        for (int i = 0; i < quantidade; ++i) {
            const auto& x = p.parcelas[std::size_t(i)];
            QCOMPARE(x.rotulo, QStringLiteral("%1/%2").arg(i + 1).arg(quantidade));
            QCOMPARE(x.centavos, i + 1 < quantidade ? comum : ultima);
            QVERIFY(x.centavos > 0);
            if (i < vencimentos.size()) QCOMPARE(x.vencimento, vencimentos.at(i));
            soma += x.centavos;
        }
        // The instalments must add up to the total exactly: no centavo lost or added by the
        // rounding.
        QCOMPARE(soma, total);
        // "120/120", the longest label the 120-instalment limit allows, is 7 characters.
        QCOMPARE(p.parcelas.back().rotulo.size() <= 7, true);
    }

    // Only the start of each message is compared, since some messages go on past it (the 121
    // message has a second sentence in the booklet window).
    void planoRecusado_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("121 parcelas") << qint64(10000) << 121 << "Desculpe, mas 120 parcelas já dá 10 anos.";
        QTest::newRow("nenhuma parcela") << qint64(10000) << 0 << "Informe a quantidade de parcelas!";
        QTest::newRow("total zero") << qint64(0) << 3 << "Informe o valor total!";
        QTest::newRow("total negativo") << qint64(-500) << 3 << "Informe o valor total!";
        // 2 centavos over 3 instalments cannot give each one a centavo.
        QTest::newRow("menos de um centavo por parcela") << qint64(2) << 3 << "O valor total (R$ 0,02) não dá um centavo";
    }
    void planoRecusado() {
        QFETCH(qint64, total);
        QFETCH(int, quantidade);
        QFETCH(QString, inicio);
        // The date and interval are fixed; every row here is refused on the total or the count.
        const gerador::Plano p = gerador::planoDeParcelas(total, quantidade, QDate(2027, 1, 10), Intervalo::Mensal);
        QVERIFY(p.parcelas.empty());
        QVERIFY2(p.erro.startsWith(inicio), qPrintable(p.erro));
    }

    // centavos is −1 for text that must be refused. In that case erro is the exact message,
    // otherwise it is unused.
    void valores_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");  // -1: refused
        QTest::addColumn<QString>("erro");
        QTest::newRow("comum") << "1234,56" << qint64(123456) << "";
        // "R$", thousand dots and a single decimal digit are all accepted: 1.234,5 is 123450
        // centavos.
        QTest::newRow("com milhares e R$") << "R$ 1.234,5" << qint64(123450) << "";
        // One trillion reais is 10^14 centavos, still within the range the parser accepts and
        // within qint64.
        QTest::newRow("um trilhão") << "1.000.000.000.000,00" << qint64(100000000000000) << "";
        QTest::newRow("zero") << "0" << qint64(-1) << "O valor deve ser maior que zero.";
        QTest::newRow("zero com centavos") << "0,00" << qint64(-1) << "O valor deve ser maior que zero.";
        QTest::newRow("negativo") << "-10,00" << qint64(-1) << "O valor deve ser maior que zero.";
        QTest::newRow("três decimais") << "12,345" << qint64(-1) << "O valor informado em \"valor\" (\"12,345\") não foi aceito: informe no máximo duas casas decimais, até R$ 9.999.999.999.999,99.";
        QTest::newRow("texto") << "abc" << qint64(-1) << "O valor informado em \"valor\" (\"abc\") não foi aceito: informe no máximo duas casas decimais, até R$ 9.999.999.999.999,99.";
        // Empty text has its own message, apart from the malformed-value one.
        QTest::newRow("vazio") << "" << qint64(-1) << "Informe o valor.";
        // Ten trillion reais is past the upper bound named in the message, so it is refused like
        // malformed text.
        QTest::newRow("alto demais") << "10000000000000" << qint64(-1) << "O valor informado em \"valor\" (\"10000000000000\") não foi aceito: informe no máximo duas casas decimais, até R$ 9.999.999.999.999,99.";
    }
    void valores() {
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        QFETCH(QString, erro);
        const gerador::Valor v = gerador::lerValor(texto, QStringLiteral("valor"));
        // On refusal the result carries no amount, only the message; on success the message is
        // shown only if the amount is unexpectedly missing.
        if (centavos < 0) {
            QVERIFY(!v.centavos);
            QCOMPARE(v.erro, erro);
        } else {
            QVERIFY2(v.centavos, qPrintable(v.erro));
            QCOMPARE(*v.centavos, centavos);
        }
    }

    // troco and subtracao are the displayed strings: "R$" with no space, and the subtraction is
    // received minus sale.
    void troco_data() {
        QTest::addColumn<QString>("venda");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("troco");
        QTest::addColumn<QString>("subtracao");
        QTest::newRow("comum") << "32,50" << "50" << "R$17,50" << "R$50,00 - R$32,50";
        QTest::newRow("como mostrado após sair") << "R$ 32,50" << "R$ 50,00" << "R$17,50" << "R$50,00 - R$32,50";
        // Paying less than the sale gives a negative change, and the subtraction keeps the order
        // received − sale.
        QTest::newRow("pago a menos") << "50" << "32,50" << "R$-17,50" << "R$32,50 - R$50,00";
        QTest::newRow("milhares") << "R$ 1234,50" << "2000" << "R$765,50" << "R$2.000,00 - R$1.234,50";
        // A zero sale, a lone comma or an empty received box leaves both results empty instead of
        // computing.
        QTest::newRow("zero esvazia") << "0" << "50" << "" << "";
        QTest::newRow("só a vírgula") << "," << "50" << "" << "";
        QTest::newRow("vazio") << "32,50" << "" << "" << "";
    }
    void troco() {
        QFETCH(QString, venda);
        QFETCH(QString, recebido);
        QFETCH(QString, troco);
        QFETCH(QString, subtracao);
        const troco::Resultado r = troco::calcular(venda, recebido);
        QCOMPARE(r.troco, troco);
        QCOMPARE(r.subtracao, subtracao);
    }

    void trocoAoSairEAoEntrar() {
        // Leaving a box adds "R$ " and two decimals without thousand separators, negatives
        // included; a lone comma yields no value at all.
        QCOMPARE(troco::textoAoSair(QStringLiteral("1234,5")).value_or(QString()), QStringLiteral("R$ 1234,50"));
        QCOMPARE(troco::textoAoSair(QStringLiteral("-3")).value_or(QString()), QStringLiteral("R$ -3,00"));
        QVERIFY(!troco::textoAoSair(QStringLiteral(",")));
        // Entering a box strips the "R$ " prefix, so the bare number can be edited.
        QCOMPARE(troco::textoAoEntrar(QStringLiteral("R$ 1234,50")), QStringLiteral("1234,50"));
    }

    // Numbering: 1 on an empty file, the highest plus one after, also past a deleted one and
    // after a number typed by hand.
    void numeracaoDosRecibos() {
        teste::PastaPrograma pasta(false);
        // abrirDados opens the generator's own data file; the first receipt on an empty file is
        // numbered 1.
        gerador::abrirDados();
        QCOMPARE(gerador::proximoNumeroRecibo(), qint64(1));
        // Seven receipts, each taking the number proposed just before it: 1 to 7.
        for (int n = 1; n <= 7; ++n) {
            gerador::Pagador p = pagador(QStringLiteral("PAGADOR %1").arg(n));
            gerador::Recibo r = recibo(gerador::proximoNumeroRecibo(), 1000 * n, QStringLiteral("SERVIÇOS"));
            gerador::gravarRecibo(p, r);
        }
        // Deleting receipt 5 leaves 7 as the highest, so the next is 8; gaps are not reused.
        sql::executar(gerador::CONEXAO, QStringLiteral("DELETE FROM RECIBOS WHERE RECIBO_NUMERO = 5"));
        QCOMPARE(gerador::proximoNumeroRecibo(), qint64(8));
        gerador::Pagador p = pagador(QStringLiteral("MANUAL"));
        // A receipt numbered 500 by hand becomes the highest, so the next proposal is 501.
        gerador::Recibo r = recibo(500, 100, QStringLiteral("X"));
        gerador::gravarRecibo(p, r);
        QCOMPARE(gerador::proximoNumeroRecibo(), qint64(501));
    }

    // Each receipt keeps its own payer, through later receipts and a booklet; storing a
    // receipt again updates its rows instead of adding new ones; the words follow the amount.
    void recibosGuardamSeuPagador() {
        teste::PastaPrograma pasta(false);
        gerador::abrirDados();
        gerador::Pagador ana = pagador(QStringLiteral("ANA D'ÁVILA"), QStringLiteral("52998224725"));
        gerador::Recibo r1 = recibo(1, 123456, QStringLiteral("CORTE E ESCOVA"));
        gerador::gravarRecibo(ana, r1);
        // gravarRecibo fills in the codes of both the receipt and the payer through the references
        // it is given.
        QVERIFY(r1.codigo > 0 && ana.codigo > 0);

        gerador::Pagador bia = pagador(QStringLiteral("BIA"));
        gerador::Recibo r2 = recibo(2, 5000, QStringLiteral("MANICURE"));
        gerador::gravarRecibo(bia, r2);
        gerador::Pagador carla = pagador(QStringLiteral("CARLA"));
        gerador::gravarCarne(carla, QStringLiteral("NF 10"),
                             gerador::planoDeParcelas(30000, 3, QDate(2027, 1, 10), Intervalo::Mensal));
        // The booklet's payer gets a row of its own, apart from both receipt payers.
        QVERIFY(carla.codigo != ana.codigo && carla.codigo != bia.codigo);

        QCOMPARE(nomeDoPagadorDoRecibo(r1.codigo), QStringLiteral("ANA D'ÁVILA"));
        QCOMPARE(nomeDoPagadorDoRecibo(r2.codigo), QStringLiteral("BIA"));
        // The stored words are derived from 123456 centavos.
        QCOMPARE(sql::valor(gerador::CONEXAO, QStringLiteral("SELECT RECIBO_EXTENSO FROM RECIBOS WHERE RECIBO_CODIGO = :c"),
                            {{QStringLiteral("c"), r1.codigo}})
                     .toString(),
                 QStringLiteral("um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"));

        // The first receipt stored again with a change: the same two rows.
        const qint64 codigoAna = ana.codigo;
        ana.nome = QStringLiteral("ANA D'ÁVILA SOUZA");
        r1.centavos = 100;
        // The same receipt code and payer code are stored again: both rows are updated in place.
        gerador::gravarRecibo(ana, r1);
        QCOMPARE(ana.codigo, codigoAna);
        // Two receipts and three payer rows (ANA, BIA, CARLA): the second store added nothing.
        QCOMPARE(contar("RECIBOS"), qint64(2));
        QCOMPARE(contar("CLIENTES"), qint64(3));
        QCOMPARE(nomeDoPagadorDoRecibo(r1.codigo), QStringLiteral("ANA D'ÁVILA SOUZA"));
        QCOMPARE(nomeDoPagadorDoRecibo(r2.codigo), QStringLiteral("BIA"));

        // A new booklet replaces the old one and its payer row; the receipts' payers stay.
        gerador::Pagador dora = pagador(QStringLiteral("DORA"));
        // DORA's booklet replaces CARLA's. The payer count stays at three, and RECEBER holds only
        // DORA's two instalments.
        gerador::gravarCarne(dora, QString(), gerador::planoDeParcelas(1000, 2, QDate(2027, 1, 10), Intervalo::Mensal));
        QCOMPARE(contar("CLIENTES"), qint64(3));
        QCOMPARE(contar("RECEBER"), qint64(2));
        QCOMPARE(nomeDoPagadorDoRecibo(r2.codigo), QStringLiteral("BIA"));
        // ultimoPagador gives the payer of the booklet now stored.
        QCOMPARE(gerador::ultimoPagador().nome, QStringLiteral("DORA"));
    }

    // A row refused in the middle of a booklet: nothing of the new booklet is kept, the
    // earlier one and its payer are as they were.
    void falhaNoMeioNaoDeixaCarnePelaMetade() {
        teste::PastaPrograma pasta(false);
        gerador::abrirDados();
        gerador::Pagador antigo = pagador(QStringLiteral("ANTIGO"));
        gerador::gravarCarne(antigo, QStringLiteral("NF 1"),
                             gerador::planoDeParcelas(40000, 4, QDate(2027, 1, 10), Intervalo::Mensal));
        // The trigger aborts the insert of instalment 5 of the new ten. The booklet is then half
        // written, which is exactly what must be rolled back.
        sql::executar(gerador::CONEXAO,
                      QStringLiteral("CREATE TRIGGER FALHA BEFORE INSERT ON RECEBER WHEN NEW.REC_PARCELA = '5/10' BEGIN "
                                     "SELECT RAISE(ABORT, 'disco cheio'); END"));
        gerador::Pagador novo = pagador(QStringLiteral("NOVO"));
        bool falhou = false;
        try {
            gerador::gravarCarne(novo, QStringLiteral("NF 2"),
                                 gerador::planoDeParcelas(100000, 10, QDate(2027, 1, 10), Intervalo::Mensal));
        } catch (const plataforma::DbError& e) {
            falhou = true;
            QVERIFY2(e.message().contains(QStringLiteral("disco cheio")), qPrintable(e.message()));
        }
        QVERIFY(falhou);
        // A failed booklet leaves the payer's code at zero.
        QCOMPARE(novo.codigo, qint64(0));  // the window will create the row at the next try
        const auto parcelas = gerador::parcelasGravadas();
        // The earlier four instalments survive the failed replacement untouched.
        QCOMPARE(int(parcelas.size()), 4);
        QCOMPARE(parcelas.front().rotulo, QStringLiteral("1/4"));
        // Only ANTIGO's payer row remains; NOVO's row went back with the transaction.
        QCOMPARE(contar("CLIENTES"), qint64(1));
        QCOMPARE(gerador::ultimoPagador().nome, QStringLiteral("ANTIGO"));
    }

    // Each write of the generator's file tells the open windows once it is committed; a write
    // that failed tells nothing.
    void gravacoesAnunciadas() {
        teste::PastaPrograma pasta(false);
        gerador::abrirDados();
        // Registering the type lets QSignalSpy keep Entidade arguments.
        qRegisterMetaType<plataforma::Entidade>();
        // The change signals are delivered through the event loop. Draining it here keeps notices
        // from the file opened above out of the spy.
        QCoreApplication::processEvents();  // what the earlier cases wrote
        QSignalSpy spy(&plataforma::Notifier::instance(), &plataforma::Notifier::changed);
        using Aviso = QPair<int, qint64>;
        // Pumps the event loop so queued notices arrive, turns each into an (entity, code) pair
        // and empties the spy. Each call then sees only the writes since the previous call.
        const auto avisos = [&] {
            QCoreApplication::processEvents();
            QList<Aviso> r;
            for (const auto& a : spy) r << Aviso(int(a.at(0).value<plataforma::Entidade>()), a.at(1).toLongLong());
            spy.clear();
            return r;
        };
        // Every successful write is expected to produce exactly one notice for Documentos with
        // code 0.
        const QList<Aviso> um{Aviso(int(plataforma::Entidade::Documentos), 0)};
        gerador::Pagador p = pagador(QStringLiteral("EVA"));
        gerador::Recibo r = recibo(1, 5000, QStringLiteral("SERVIÇOS"));
        gerador::gravarRecibo(p, r);
        QCOMPARE(avisos(), um);
        gerador::gravarCarne(p, QString(), gerador::planoDeParcelas(10000, 3, QDate(2027, 1, 10), Intervalo::Mensal));
        QCOMPARE(avisos(), um);
        gerador::alterarParcela(gerador::parcelasGravadas().front().codigo, QDate(2027, 2, 1), 3000);
        QCOMPARE(avisos(), um);
        // Changing a nonexistent instalment throws. This failure and the trigger-refused booklet
        // below are both covered by the single empty check at the end.
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError, gerador::alterarParcela(999999, QDate(2027, 2, 1), 3000));
        sql::executar(gerador::CONEXAO, QStringLiteral("CREATE TRIGGER FALHA BEFORE INSERT ON RECEBER BEGIN "
                                                       "SELECT RAISE(ABORT, 'disco cheio'); END"));
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError,
                                 gerador::gravarCarne(p, QString(), gerador::planoDeParcelas(10000, 2, QDate(2027, 1, 10),
                                                                                             Intervalo::Mensal)));
        QCOMPARE(avisos(), QList<Aviso>());
    }

    // An edited instalment keeps its amount; its words are written from that amount.
    void extensoDaParcelaEditada() {
        teste::PastaPrograma pasta(false);
        gerador::abrirDados();
        gerador::Pagador p = pagador(QStringLiteral("EVA"));
        gerador::gravarCarne(p, QString(), gerador::planoDeParcelas(10000, 3, QDate(2027, 1, 10), Intervalo::Mensal));
        auto parcelas = gerador::parcelasGravadas();
        // 10000 / 3 gives 3335 for the first instalment, and its stored words say so.
        QCOMPARE(parcelas.front().extenso, QStringLiteral("trinta e três reais e trinta e cinco centavos"));
        gerador::alterarParcela(parcelas.front().codigo, QDate(2027, 2, 1), 3333);
        // A change made behind the editor's back is put into words before printing too.
        sql::executar(gerador::CONEXAO, QStringLiteral("UPDATE RECEBER SET REC_VR_TOTAL = 12.34 WHERE REC_PARCELA = '2/3'"));
        // escreverExtensos rewrites the words from the stored amounts, catching the direct update
        // above.
        gerador::escreverExtensos();
        parcelas = gerador::parcelasGravadas();
        QCOMPARE(parcelas[0].centavos, qint64(3333));
        QCOMPARE(parcelas[0].vencimento, QDate(2027, 2, 1));
        // Every instalment's words must match its own amount, whether it was edited through
        // alterarParcela or changed directly.
        for (const auto& x : parcelas) QCOMPARE(x.extenso, funcaoMoedaExtensoCentavos(x.centavos));
        QCOMPARE(parcelas[0].extenso, QStringLiteral("trinta e três reais e trinta e três centavos"));
        QCOMPARE(parcelas[1].extenso, QStringLiteral("doze reais e trinta e quatro centavos"));
    }
};

VORN_TEST_MAIN(TesteGerador)
#include "tst_gerador.moc"

// The generator of salon-sized data, at its smallest scale: the rows it writes hold
// together the way the program expects them to.

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>

#include "Esquema.h"
#include "Senhas.h"
#include "GeradorDados.h"
#include "TestePrograma.h"
#include "funcaoCNPJCPF.h"

namespace {

// Name of the one connection that each Leitura registers and removes. The tests keep only one
// Leitura alive at a time: each one closes in its own scope before the next registers the name.
const QString CONEXAO = QStringLiteral("gerado");

// A salon made at the smallest scale into a folder of its own, and a connection to it.
class Salao {
public:
    // Builds a salon at the smallest scale into the temporary folder with the given seed. Any
    // failure aborts the whole run with qFatal, because every later check needs this database to
    // read. On success, banco holds the path that gerar reports.
    explicit Salao(uint64_t semente) {
        gerador::Opcoes o;
        o.pasta = m_dir.path();
        o.bancoVazio = teste::backupVazio();
        o.escala = gerador::Escala::Minima;
        o.semente = semente;
        const gerador::Resultado r = gerador::gerar(o);
        if (!r.ok) qFatal("geração falhou: %s", qPrintable(r.erro));
        banco = r.banco;
    }
    QString banco;
    QString pasta() const { return m_dir.path(); }

private:
    // Owns the folder that holds the generated database. QTemporaryDir deletes the folder and its
    // contents when the Salao is destroyed, so banco is only usable while its Salao lives.
    QTemporaryDir m_dir;
};

// Opens the generated database for the lifetime of the object.
class Leitura {
public:
    // Connects through the Qt Firebird driver as SYSDBA with a UTF8 client charset, so accented
    // names read back as they were written. Like Salao, a failure to open aborts the run.
    explicit Leitura(const QString& banco) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), CONEXAO);
        db.setDatabaseName(banco);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) qFatal("não abriu o banco gerado: %s", qPrintable(db.lastError().text()));
    }
    // Passing false to database() fetches the handle without reopening it. That handle is a
    // temporary, so it is gone before removeDatabase releases the name.
    ~Leitura() {
        QSqlDatabase::database(CONEXAO, false).close();
        QSqlDatabase::removeDatabase(CONEXAO);
    }
    // Returns every row as a list of values in column order. The query is forward-only because
    // rows are read once, front to back. Any SQL error aborts the run instead of returning an
    // empty list that could pass a check.
    QList<QVariantList> linhas(const QString& sql) const {
        QSqlQuery q(QSqlDatabase::database(CONEXAO, false));
        q.setForwardOnly(true);
        if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        QList<QVariantList> r;
        // Asked once: the Firebird driver builds the record with a catalogue query per column.
        const int colunas = q.record().count();
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < colunas; ++i) l << q.value(i);
            r << l;
        }
        return r;
    }
    // Turns a money value into whole cents by rounding rather than truncating. For example, 19.9 *
    // 100.0 comes out as 1989.9999999999998 in floating point: truncating gives 1989, while
    // llround gives the intended 1990.
    qint64 centavos(const QVariant& v) const { return std::llround(v.toDouble() * 100.0); }
};

// Everything the main database holds, table by table in key order.
QByteArray resumo(const Leitura& l) {
    // Builds a SHA-256 digest of every table in the main base. Tables come in the order
    // esquema::tabelas lists them, and rows are sorted by their first column. Each value's text is
    // followed by the 0x1f separator, so that the values "1","23" and "12","3" hash differently.
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const esquema::Tabela& t : esquema::tabelas()) {
        if (t.base != esquema::Base::Principal) continue;
        for (const QVariantList& linha :
             l.linhas(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t.nome))))
            for (const QVariant& v : linha) h.addData(v.toString().toUtf8() + '\x1f');
    }
    return h.result();
}

}  // namespace

class TesteGeradorDados : public QObject {
    Q_OBJECT

    std::unique_ptr<Salao> salao;

private slots:
    // One salon with seed 7 serves every test. Tests that write to it roll back, so
    // mesmaSementeMesmosDados can still compare it with a fresh salon made from the same seed.
    void initTestCase() { salao = std::make_unique<Salao>(7); }
    void cleanupTestCase() { salao.reset(); }

    // Checks each table's row count against the quantities for the smallest scale. FUNCIONARIOS
    // expects one extra row: the default employee with code 1, which is kept beside the generated
    // ones and checked below.
    void quantidadesDaEscala() {
        const gerador::Quantidades q = gerador::quantidades(gerador::Escala::Minima);
        Leitura l(salao->banco);
        const struct {
            const char* tabela;
            int esperado;
        } contagens[] = {{"CLIENTES", q.clientes},
                         {"FUNCIONARIOS", q.funcionarios + 1},
                         {"FORNECEDORES", q.fornecedores},
                         {"SERVICOS", q.servicos},
                         {"PRODUTOS", q.produtos},
                         {"ATENDIMENTOS", q.atendimentos},
                         {"RECEBER", q.receber},
                         {"PAGAR", q.pagar},
                         {"CAIXA", q.caixa}};
        // COUNT(*) returns a single row with a single column, so [0][0] is the count.
        for (const auto& c : contagens)
            QCOMPARE(
                l.linhas(
                     QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.tabela)))[0][0]
                    .toInt(),
                c.esperado);
        // The default employee is still there, so the automatic login of a fresh
        // installation keeps working.
        const auto padrao = l.linhas(
            QStringLiteral("SELECT FUN_NOME, FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = 1"));
        QCOMPARE(padrao[0][0].toString(), QLatin1String(esquema::NOME_FUNCIONARIO_PADRAO));
        QVERIFY(senhas::ehPadrao(padrao[0][1].toString()));
        // The others' passwords are digests too, never the digits as typed.
        const auto outras = l.linhas(QStringLiteral(
            "SELECT COUNT(*) FROM FUNCIONARIOS WHERE FUN_SENHA NOT STARTING WITH 'pbkdf2-sha256$'"));
        // The query has no filter on code, so it also covers the default employee. Every stored
        // password, including the default one, must carry the pbkdf2-sha256$ prefix.
        QCOMPARE(outras[0][0].toInt(), 0);
        // Every named client's words are there for the name search, as the program keeps them.
        const auto semPalavras = l.linhas(QStringLiteral(
            "SELECT COUNT(*) FROM CLIENTES C WHERE C.CLI_NOME IS NOT NULL AND NOT EXISTS "
            "(SELECT 1 FROM CLIENTES_PALAVRAS P WHERE P.CLIP_CLIENTE = C.CLI_CODIGO)"));
        // Counts named clients with no row in CLIENTES_PALAVRAS. Clients whose name is null are
        // left out of the count.
        QCOMPARE(semPalavras[0][0].toInt(), 0);
    }

    // Each row's balance is the one before plus money in and interest received, less money
    // out and interest paid; codes follow the order of date and time.
    void saldoCorrenteDoCaixa() {
        Leitura l(salao->banco);
        qint64 saldo = 0;
        int codigoAnterior = 0;
        QDateTime anterior;
        const auto linhas =
            l.linhas(QStringLiteral("SELECT CAIXA_CODIGO, CAIXA_ENTRADA, CAIXA_RJUROS, "
                                    "CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VATUAL, "
                                    "CAIXA_DATA, CAIXA_HORA FROM CAIXA ORDER BY CAIXA_CODIGO"));
        // Guards against an empty CAIXA, which would otherwise pass the loop with nothing checked.
        QVERIFY(!linhas.isEmpty());
        bool saidas = false;
        for (const QVariantList& c : linhas) {
            // Codes must run 1, 2, 3 and so on with no gaps.
            QCOMPARE(c[0].toInt(), codigoAnterior + 1);
            codigoAnterior = c[0].toInt();
            // Example: a row with 50.00 in, 1.50 interest received and nothing out raises the
            // running total by 5000 + 150 = 5150 cents. CAIXA_VATUAL on that row must then equal
            // the new total.
            saldo += l.centavos(c[1]) + l.centavos(c[2]) - l.centavos(c[3]) - l.centavos(c[4]);
            QCOMPARE(l.centavos(c[5]), saldo);
            // Requires at least one row with money out, so the subtraction is actually exercised
            // and not just entries.
            saidas = saidas || l.centavos(c[3]) > 0;
            const QDateTime quando(c[6].toDate(), c[7].toTime());
            // Date and time together must never go backwards as the code rises. The failure
            // message gives the offending code.
            QVERIFY2(!anterior.isValid() || anterior <= quando,
                     qPrintable(QString::number(codigoAnterior)));
            anterior = quando;
        }
        QVERIFY(saidas);
    }

    // The digitos column chooses the checks. 11 means CPF validation plus uniqueness, 14 means
    // CNPJ validation plus uniqueness, and 0 means only the digits-only test.
    void documentosEContatos_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("digitos");
        QTest::newRow("CPF dos clientes")
            << "SELECT CLI_DOC_FIN FROM CLIENTES WHERE CLI_DOC_FIN IS NOT NULL" << 11;
        QTest::newRow("CPF dos funcionários")
            << "SELECT FUN_DOC_FIN FROM FUNCIONARIOS WHERE FUN_DOC_FIN IS NOT NULL" << 11;
        QTest::newRow("CNPJ dos fornecedores") << "SELECT FOR_DOC_FIN FROM FORNECEDORES" << 14;
        QTest::newRow("CNPJ da empresa") << "SELECT EMP_DOC_FIN FROM EMPRESA" << 14;
        QTest::newRow("celulares dos clientes")
            << "SELECT CLI_CELULAR FROM CLIENTES WHERE CLI_CELULAR IS NOT NULL" << 0;
        QTest::newRow("CEP dos clientes")
            << "SELECT CLI_CEP FROM CLIENTES WHERE CLI_CEP IS NOT NULL" << 0;
    }
    // Taxpayer numbers validate and never repeat; phones and postal codes are digits only.
    void documentosEContatos() {
        QFETCH(QString, sql);
        QFETCH(int, digitos);
        Leitura l(salao->banco);
        const auto linhas = l.linhas(sql);
        QVERIFY(!linhas.isEmpty());
        QSet<QString> vistos;
        // The pattern is anchored and needs at least one digit, so punctuation, spaces or letters
        // anywhere make a value fail.
        static const QRegularExpression soDigitos(QStringLiteral("^[0-9]+$"));
        for (const QVariantList& c : linhas) {
            const QString v = c[0].toString();
            QVERIFY2(soDigitos.match(v).hasMatch(), qPrintable(v));
            if (digitos == 11) QVERIFY2(funcaoCNPJCPF::validarCPF(v), qPrintable(v));
            if (digitos == 14) QVERIFY2(funcaoCNPJCPF::validarCNPJ(v), qPrintable(v));
            // Uniqueness applies only to taxpayer numbers, so phones and postal codes may repeat
            // between clients.
            if (digitos) QVERIFY2(!vistos.contains(v), qPrintable(v));
            vistos.insert(v);
        }
    }

    // Each base is the number without its check digits. The second CPF row covers a completed
    // number whose last check digit is 0.
    void digitosVerificadores_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("completo");
        QTest::newRow("CPF") << "529982247"
                             << "52998224725";
        QTest::newRow("CPF com dígito 0") << "000000019"
                                          << "00000001910";
        QTest::newRow("CNPJ") << "112223330001"
                              << "11222333000181";
    }
    void digitosVerificadores() {
        QFETCH(QString, base);
        QFETCH(QString, completo);
        const std::string b = base.toStdString();
        // Chooses by length: a 9-character base goes to completarCPF, and any other length goes to
        // completarCNPJ.
        QCOMPARE(QString::fromStdString(b.size() == 9 ? gerador::completarCPF(b)
                                                      : gerador::completarCNPJ(b)),
                 completo);
    }

    // Finished attendances are paid in full; what was sent to accounts receivable is there,
    // due seven days later; instalments are labelled k/n and never over-received.
    void atendimentosEContas() {
        // Columns per attendance: code, total, sum of payments, subtotal, and the sum of its
        // service and product lines. COALESCE turns an attendance with no lines or no payments
        // into 0 instead of null.
        Leitura l(salao->banco);
        const auto diferencas = l.linhas(
            QStringLiteral("SELECT a.ATE_CODIGO, a.ATE_TOTAL, "
                           "(SELECT COALESCE(SUM(APAG_VALOR), 0) FROM ATENDIMENTOS_PAGAMENTOS "
                           "WHERE APAG_ATENDIMENTO = a.ATE_CODIGO), "
                           "a.ATE_SUBTOTAL, "
                           "(SELECT COALESCE(SUM(ASER_VR_TOTAL), 0) FROM ATENDIMENTOS_SERVICOS "
                           "WHERE ASER_ATENDIMENTO = a.ATE_CODIGO) + "
                           "(SELECT COALESCE(SUM(APROD_VR_TOTAL), 0) FROM ATENDIMENTOS_PRODUTOS "
                           "WHERE APROD_ATENDIMENTO = a.ATE_CODIGO), "
                           "a.ATE_STATUS FROM ATENDIMENTOS a"));
        int abertos = 0;
        for (const QVariantList& a : diferencas) {
            // For every attendance, finished or not, the subtotal equals the sum of its lines.
            QCOMPARE(l.centavos(a[3]), l.centavos(a[4]));
            // Only status 1 is held to full payment; every other status counts as open, and the
            // salon must contain at least one.
            if (a[5].toInt() == 1)
                QCOMPARE(l.centavos(a[2]), l.centavos(a[1]));
            else
                ++abertos;
        }
        QVERIFY(abertos > 0);
        // For each attendance with a payment whose destination is 2, the payment sum must match a
        // single 1/1 receivable. That receivable carries the attendance code as its document and
        // falls due seven days after the attendance's end date. When no receivable matches, the
        // SUM is null and centavos reads it as 0, so the comparison fails.
        const auto adiados = l.linhas(QStringLiteral(
            "SELECT a.ATE_CODIGO, "
            "(SELECT SUM(APAG_VALOR) FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_ATENDIMENTO = "
            "a.ATE_CODIGO "
            "AND APAG_DESTINO = 2), "
            "(SELECT SUM(REC_VR_TOTAL) FROM RECEBER WHERE REC_CONTA = 'ATENDIMENTO' AND "
            "REC_PARCELA = '1/1' "
            "AND REC_DOCUMENTO = CAST(a.ATE_CODIGO AS VARCHAR(25)) "
            "AND REC_DT_VENCIMENTO = CAST(a.ATE_FIM AS DATE) + 7) "
            "FROM ATENDIMENTOS a WHERE EXISTS (SELECT 1 FROM ATENDIMENTOS_PAGAMENTOS WHERE "
            "APAG_ATENDIMENTO = a.ATE_CODIGO AND APAG_DESTINO = 2)"));
        QVERIFY(!adiados.isEmpty());
        for (const QVariantList& a : adiados) QCOMPARE(l.centavos(a[2]), l.centavos(a[1]));

        static const QRegularExpression parcela(QStringLiteral("^([0-9]+)/([0-9]+)$"));
        int quitadas = 0, parciais = 0, vencidas = 0;
        // Salao leaves dataFinal at its default, so a default Opcoes gives the same final date the
        // data was generated up to.
        const QDate fim = gerador::Opcoes().dataFinal;
        for (const QVariantList& r :
             l.linhas(QStringLiteral("SELECT REC_PARCELA, REC_VR_TOTAL, REC_VR_RECEBIDO, "
                                     "REC_DT_VENCIMENTO, REC_DT_RECEBIMENTO FROM RECEBER"))) {
            const auto m = parcela.match(r[0].toString());
            // The instalment label must read k/n with 1 ≤ k ≤ n; for example, 3/2 and 0/4 both
            // fail.
            QVERIFY2(m.hasMatch() && m.captured(1).toInt() >= 1 &&
                         m.captured(1).toInt() <= m.captured(2).toInt(),
                     qPrintable(r[0].toString()));
            const qint64 total = l.centavos(r[1]), recebido = l.centavos(r[2]);
            QVERIFY(recebido >= 0 && recebido <= total);
            // A receipt date is present exactly when something has been received.
            QCOMPARE(recebido > 0, !r[4].isNull());
            // Each receivable falls into the first case it meets: paid in full, partly paid, or
            // unpaid and due before the final date. The salon must contain all three kinds.
            if (recebido == total)
                ++quitadas;
            else if (recebido > 0)
                ++parciais;
            else if (r[3].toDate() < fim)
                ++vencidas;
        }
        QVERIFY(quitadas > 0);
        QVERIFY(parciais > 0);
        QVERIFY(vencidas > 0);
    }

    // One client owes exactly the 24 open instalments of a booklet (receiving by client over
    // many accounts is measured on it); the booklet's rows are the newest codes.
    void clienteComCarneAberto() {
        Leitura l(salao->banco);
        // The IIF counts a client's rows still open, with a null amount received read as 0. Only
        // clients with at least 24 open rows are kept.
        const auto clientes = l.linhas(QStringLiteral(
            "SELECT REC_CLIENTE, COUNT(*), "
            "SUM(IIF(COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL, 1, 0)), MIN(REC_CODIGO) "
            "FROM RECEBER GROUP BY REC_CLIENTE "
            "HAVING SUM(IIF(COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL, 1, 0)) >= 24"));
        QCOMPARE(clientes.size(), 1);
        QCOMPARE(clientes[0][1].toInt(), 24);
        QCOMPARE(clientes[0][2].toInt(), 24);
        // The booklet's codes must be the last 24. For example, if receber were 100,
        // MIN(REC_CODIGO) would have to be 77, so the rows would be 77 to 100.
        QCOMPARE(clientes[0][3].toInt(),
                 gerador::quantidades(gerador::Escala::Minima).receber - 23);
    }

    // The program's own inserts continue after the generated keys.
    void novasChavesContinuam() {
        Leitura l(salao->banco);
        QSqlDatabase db = QSqlDatabase::database(CONEXAO, false);
        // Everything runs inside a transaction that is rolled back, so the shared salon stays
        // exactly as generated for the digest comparison.
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO CAIXA (CAIXA_CONTA) VALUES ('TESTE') RETURNING CAIXA_CODIGO")));
        QVERIFY(q.next());
        // The first key handed out must be the one right after the generated rows, so later
        // inserts never collide with them.
        QCOMPARE(q.value(0).toInt(), gerador::quantidades(gerador::Escala::Minima).caixa + 1);
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO CLIENTES (CLI_NOME) VALUES ('TESTE') RETURNING CLI_CODIGO")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), gerador::quantidades(gerador::Escala::Minima).clientes + 1);
        // Releases the active query before the rollback.
        q.finish();
        QVERIFY(db.rollback());
    }

    void mesmaSementeMesmosDados() {
        QByteArray primeiro, mesma, outra;
        {
            // Each Leitura sits in its own block, so the connection name is released before the
            // next one opens. Each temporary Salao also deletes its folder when its block ends.
            Leitura l(salao->banco);
            primeiro = resumo(l);
        }
        {
            Salao s(7);
            Leitura l(s.banco);
            mesma = resumo(l);
        }
        {
            Salao s(8);
            Leitura l(s.banco);
            outra = resumo(l);
        }
        QCOMPARE(mesma, primeiro);
        // A different seed must give different data; otherwise the seed would have no effect.
        QVERIFY(outra != primeiro);
    }

    // An existing database is never overwritten unless asked, and a failed generation leaves
    // no file behind.
    void naoSobrescreveNemDeixaMeioBanco() {
        // The modification time taken now shows afterwards whether the existing file was touched.
        const QFileInfo antes(salao->banco);
        gerador::Opcoes o;
        o.pasta = salao->pasta();
        o.bancoVazio = teste::backupVazio();
        o.escala = gerador::Escala::Minima;
        // Same folder as the shared salon, with no request to overwrite, so gerar must refuse. Its
        // error must name the --substituir option.
        gerador::Resultado r = gerador::gerar(o);
        QVERIFY(!r.ok);
        QVERIFY2(r.erro.contains(QStringLiteral("--substituir")), qPrintable(r.erro));
        QCOMPARE(QFileInfo(salao->banco).lastModified(), antes.lastModified());

        QTemporaryDir vazio;
        // A file that is not a real backup makes generation fail partway, into a subfolder that
        // does not exist yet.
        QFile falso(vazio.filePath(QStringLiteral("falso.fbk")));
        QVERIFY(falso.open(QIODevice::WriteOnly));
        falso.write("isto não é um backup");
        falso.close();
        o.pasta = vazio.filePath(QStringLiteral("pasta"));
        o.bancoVazio = falso.fileName();
        r = gerador::gerar(o);
        QVERIFY(!r.ok);
        QVERIFY(!r.erro.isEmpty());
        // After the failure, neither the final database nor the .gerando working file may remain
        // in the folder.
        QVERIFY(!QFileInfo::exists(o.pasta + QStringLiteral("/SALAO_DADOS.FDB")));
        QVERIFY(!QFileInfo::exists(o.pasta + QStringLiteral("/SALAO_DADOS.FDB.gerando")));
    }
};

VORN_TEST_MAIN(TesteGeradorDados)
#include "tst_geradorDados.moc"

// Windows hold no SQL: their data comes from their subsystem's reads and operations. Every
// string literal of the window files that reads like a statement is counted per file; a
// file may hold no more than the allow-list grants it (a checked-in list of "path count"
// lines, each with its reason), so the count only goes down.
#include <QDir>
#include <QFileInfo>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The string literals of a C++ source, with the pieces that stand next to each other
// (separated only by blanks and comments) joined, as the compiler joins them. Comments,
// character literals and raw strings are understood; preprocessor lines are code as well.
QStringList literais(const QString& fonte) {
    QStringList r;
    QString atual;
    bool aberto = false;  // a literal was read and may go on with the next piece
    const auto fechar = [&] {
        if (aberto) r << atual;
        atual.clear();
        aberto = false;
    };
    const int n = fonte.size();
    for (int i = 0; i < n;) {
        const QChar c = fonte[i];
        if (c == QLatin1Char('/') && i + 1 < n && fonte[i + 1] == QLatin1Char('/')) {
            while (i < n && fonte[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && fonte[i + 1] == QLatin1Char('*')) {
            const int fim = fonte.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'')) {  // a character literal ('"' among them)
            fechar();
            for (++i; i < n && fonte[i] != QLatin1Char('\''); ++i)
                if (fonte[i] == QLatin1Char('\\')) ++i;
            ++i;
            continue;
        }
        if (c == QLatin1Char('R') && i + 1 < n && fonte[i + 1] == QLatin1Char('"') &&
            (i == 0 || !(fonte[i - 1].isLetterOrNumber() || fonte[i - 1] == QLatin1Char('_')) ||
             fonte[i - 1] == QLatin1Char('u') || fonte[i - 1] == QLatin1Char('8') || fonte[i - 1] == QLatin1Char('L') ||
             fonte[i - 1] == QLatin1Char('U'))) {
            const int parenteses = fonte.indexOf(QLatin1Char('('), i + 2);
            const QString delimitador = QLatin1Char(')') + fonte.mid(i + 2, parenteses - i - 2) + QLatin1Char('"');
            const int fim = fonte.indexOf(delimitador, parenteses + 1);
            atual += fonte.mid(parenteses + 1, (fim < 0 ? n : fim) - parenteses - 1);
            aberto = true;
            i = fim < 0 ? n : fim + delimitador.size();
            continue;
        }
        if (c == QLatin1Char('"')) {
            for (++i; i < n && fonte[i] != QLatin1Char('"'); ++i) {
                if (fonte[i] == QLatin1Char('\\') && i + 1 < n) {
                    atual += fonte[i + 1] == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : fonte[i + 1];
                    ++i;
                    continue;
                }
                atual += fonte[i];
            }
            ++i;
            aberto = true;
            continue;
        }
        // Any other token ends the literal; the u8/u/L prefixes of the next one do not start one.
        fechar();
        ++i;
    }
    fechar();
    return r;
}

const QRegularExpression& instrucao() {
    static const QRegularExpression re(
        QStringLiteral("\\b(SELECT|INSERT\\s+INTO|UPDATE\\s+\\w+\\s+SET|DELETE\\s+FROM)\\b"));
    return re;
}

int instrucoes(const QString& fonte) {
    int n = 0;
    for (const QString& l : literais(fonte))
        if (instrucao().match(l).hasMatch()) ++n;
    return n;
}

// The window libraries' folders: every *_janelas folder, the charts and the program.
QStringList pastasDeJanelas(const QString& raiz) {
    QStringList r;
    for (const QString& p : QDir(QDir(raiz).filePath(QStringLiteral("src")))
                                .entryList({QStringLiteral("*_janelas")}, QDir::Dirs))
        r << QStringLiteral("src/") + p;
    r << QStringLiteral("src/graficos") << QStringLiteral("app");
    return r;
}

// The window files, relative to the source tree: every file of the window libraries and of
// the program. (No library holds rules and windows together any more: a window in a rules
// library could not be built, as those link no windowing library.)
QMap<QString, int> contagens(const QString& raiz) {
    QMap<QString, int> r;
    const QDir base(raiz);
    const QStringList fontes{QStringLiteral("*.cpp"), QStringLiteral("*.h")};
    for (const QString& pasta : pastasDeJanelas(raiz)) {
        QDirIterator it(base.filePath(pasta), fontes, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly)) continue;
            if (const int n = instrucoes(QString::fromUtf8(f.readAll())); n > 0) r[base.relativeFilePath(caminho)] = n;
        }
    }
    return r;
}

}  // namespace

class TesteSqlNasJanelas : public QObject {
    Q_OBJECT

private slots:
    void literaisDoFonte_data() {
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<int>("instrucoes");
        QTest::newRow("literal") << QStringLiteral("q(QStringLiteral(\"SELECT A FROM B\"));") << 1;
        QTest::newRow("pedaços juntos") << QStringLiteral("f(\"DELETE \"\n  \"FROM X WHERE\");") << 1;
        QTest::newRow("pedaços separados") << QStringLiteral("f(\"DELETE \" + a + \"FROM X\");") << 0;
        QTest::newRow("comentário") << QStringLiteral("// SELECT * FROM X\n/* \"DELETE FROM X\" */ x();") << 0;
        QTest::newRow("aspas escapadas") << QStringLiteral("t(\"diz \\\"SELECT\\\" \", \"UPDATE CAIXA SET A = 1\");") << 2;
        QTest::newRow("caractere aspas") << QStringLiteral("c('\"'); d(\"INSERT INTO T\"); e('\\'');") << 1;
        QTest::newRow("texto bruto") << QStringLiteral("s(R\"(UPDATE T\n SET A = 1)\");") << 1;
        QTest::newRow("minúsculas e palavras") << QStringLiteral("m(\"Selecione o cliente\", \"select * from x\");") << 0;
        QTest::newRow("dois na mesma linha") << QStringLiteral("a(\"SELECT 1\", \"SELECT 2\");") << 2;
    }
    void literaisDoFonte() {
        QFETCH(QString, fonte);
        QFETCH(int, instrucoes);
        QCOMPARE(::instrucoes(fonte), instrucoes);
    }

    // A folder renamed away from the scan would make the check pass on nothing.
    void pastasLidas() {
        const QStringList pastas = pastasDeJanelas(QStringLiteral(VORN_FONTES));
        for (const char* p : {"src/financas_janelas", "src/atendimento_janelas", "src/plataforma_janelas",
                              "src/acesso_janelas", "src/manutencao_janelas", "src/cadastros_janelas", "app"})
            QVERIFY2(pastas.contains(QLatin1String(p)), p);
        for (const QString& p : pastas)
            QVERIFY2(QFileInfo(QDir(QStringLiteral(VORN_FONTES)).filePath(p)).isDir(), qPrintable(p));
    }

    // Each file's statements within what the list allows it; the list itself well formed.
    void janelasDentroDaLista() {
        QFile lista(QStringLiteral(VORN_LISTA_SQL));
        QVERIFY2(lista.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(lista.fileName()));
        QMap<QString, int> permitidas;
        int numero = 0;
        for (const QString& linha : QString::fromUtf8(lista.readAll()).split(QLatin1Char('\n'))) {
            ++numero;
            const QString l = linha.section(QLatin1Char('#'), 0, 0).trimmed();
            if (l.isEmpty()) continue;
            const QStringList partes = l.split(QRegularExpression(QStringLiteral("\\s+")));
            bool ok = false;
            const int n = partes.size() == 2 ? partes[1].toInt(&ok) : 0;
            QVERIFY2(ok && n > 0, qPrintable(QStringLiteral("linha %1 da lista: \"%2\"").arg(numero).arg(linha)));
            QVERIFY2(!permitidas.contains(partes[0]), qPrintable(QStringLiteral("%1 repetido").arg(partes[0])));
            QVERIFY2(QFileInfo::exists(QDir(QStringLiteral(VORN_FONTES)).filePath(partes[0])),
                     qPrintable(QStringLiteral("%1 não existe (arquivo movido? mude a linha)").arg(partes[0])));
            permitidas.insert(partes[0], n);
        }
        const QMap<QString, int> achadas = contagens(QStringLiteral(VORN_FONTES));
        QVERIFY2(!achadas.isEmpty() || permitidas.isEmpty(), "nenhum arquivo lido");
        // VORN_LISTA_ATUAL=1 prints today's counts in the list's own form.
        if (qEnvironmentVariableIsSet("VORN_LISTA_ATUAL"))
            for (auto it = achadas.cbegin(); it != achadas.cend(); ++it)
                qInfo("%s %d", qPrintable(it.key()), it.value());
        QStringList acima;
        for (auto it = achadas.cbegin(); it != achadas.cend(); ++it)
            if (it.value() > permitidas.value(it.key())) {
                qWarning("%s: %d instruções SQL, permitidas %d", qPrintable(it.key()), it.value(),
                         permitidas.value(it.key()));
                acima << QStringLiteral("%1: %2 instruções SQL, permitidas %3")
                             .arg(it.key()).arg(it.value()).arg(permitidas.value(it.key()));
            }
        for (auto it = permitidas.cbegin(); it != permitidas.cend(); ++it)
            if (achadas.value(it.key()) < it.value())
                qInfo("%s: %d instruções SQL, a lista ainda permite %d (baixe a linha)", qPrintable(it.key()),
                      achadas.value(it.key()), it.value());
        QVERIFY2(acima.isEmpty(), qPrintable(QStringLiteral("SQL novo em janelas (leve-o ao subsistema):\n") +
                                             acima.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TesteSqlNasJanelas)
#include "tst_sqlNasJanelas.moc"

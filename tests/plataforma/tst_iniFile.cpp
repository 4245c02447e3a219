/*
 * Checks the INI reader and writer against files written by hand. Values must be found by section
 * and key despite line endings, letter case, spacing and encoding. A write must change one key and
 * leave every other byte of the file as it was, and a file that exists but cannot be read must not
 * be rewritten. Each test writes raw bytes through escrever into one temporary folder and reads
 * them back with ler, so results are compared byte for byte. IniFile::decode is also checked on
 * its own, on mixed UTF-8 and Windows-1252 text.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <QTemporaryDir>

#include "IniFile.h"
#include "TestePrograma.h"

using plataforma::IniFile;

class TesteIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Writes exactly the bytes given, so a test controls encoding and line endings. Each call
    // truncates the same config-local.ini in the shared folder, so no test sees what an earlier
    // one left.
    QString escrever(const QByteArray& bytes) {
        const QString p = dir.filePath(QStringLiteral("config-local.ini"));
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return p;
    }
    // Returns the raw bytes with no decoding, for byte-exact comparisons.
    QByteArray ler(const QString& p) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    // Each row is a file's bytes and one lookup. An empty expected value means readString must
    // give an empty string when the section or key is absent.
    void leArquivosEscritosAMao_data() {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("secao");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("crlf") << QByteArray("[Banco_Dados]\r\nHostName=servidor\r\n")
                              << "Banco_Dados" << "HostName" << "servidor";
        QTest::newRow("virgulas e brancos")
            << QByteArray("[Auto_Login]\nFuncionario=SILVA, MARIA DA  PENHA\n") << "Auto_Login"
            << "Funcionario" << "SILVA, MARIA DA  PENHA";
        QTest::newRow("barras invertidas")
            << QByteArray("[Banco_Dados]\nDatabase=C:\\Vorn\\Dados\\SALAO_DADOS.FDB\n")
            << "Banco_Dados" << "Database" << "C:\\Vorn\\Dados\\SALAO_DADOS.FDB";
        // These bytes are not valid UTF-8; the expected text shows they must be read one byte per
        // character as Windows-1252.
        QTest::newRow("windows-1252")
            << QByteArray("[Backup]\nUltima_Pasta=C:\\C\xF3pias de seguran\xE7" "a\n") << "Backup"
            << "Ultima_Pasta" << QString::fromUtf8("C:\\Cópias de segurança");
        // The file starts with a byte order mark. It must not become part of the first section
        // name, or [Backup] would not match.
        QTest::newRow("utf-8 com bom")
            << QByteArray("\xEF\xBB\xBF[Backup]\nUltima_Pasta=/home/salão\n") << "Backup"
            << "Ultima_Pasta" << QString::fromUtf8("/home/salão");
        // Section and key match whatever their letter case, and blanks around the section name,
        // key and value are dropped. The value keeps its own case.
        QTest::newRow("letras de outra caixa e espacos")
            << QByteArray("[ banco_dados ]\n  hostname =  LOCALHOST  \n") << "Banco_Dados"
            << "HostName" << "LOCALHOST";
        // Only the first '=' separates key from value.
        QTest::newRow("sinal de igual no valor")
            << QByteArray("[Auto_Login]\nSenha=A=B\n") << "Auto_Login" << "Senha" << "A=B";
        QTest::newRow("secao ausente") << QByteArray("[Outra]\nX=1\n") << "Banco_Dados"
                                       << "Port" << "";
        // Port exists only in another section, so the lookup is bounded by the section it names.
        QTest::newRow("chave na secao errada")
            << QByteArray("[Outras_Config]\nPort=9\n[Banco_Dados]\nUser=ana\n") << "Banco_Dados"
            << "Port" << "";
    }
    void leArquivosEscritosAMao() {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, secao);
        QFETCH(QString, chave);
        QFETCH(QString, esperado);
        IniFile ini(escrever(conteudo));
        QCOMPARE(ini.readString(secao, chave), esperado);
    }

    // The comment, the unknown section, the blank line and the CRLF endings must all survive. Port
    // is matched without regard to case and replaced where it stands, keeping the file's spelling.
    // Criar_Banco is appended after the last key of its section, and the absent Backup section is
    // appended at the end. New lines take the file's CRLF, and the value with a space, a backslash
    // and accents is stored as given.
    void escritaGuardaOQueNaoConhece() {
        const QString p = escrever(
            "; feito a mao\r\n[Desconhecida]\r\nCampo=valor, com virgula\r\n\r\n"
            "[Banco_Dados]\r\nHostName=servidor\r\nPort=3050\r\n");
        IniFile ini(p);
        QVERIFY(ini.writeString(QStringLiteral("banco_dados"), QStringLiteral("PORT"),
                                QStringLiteral("3051")));
        QVERIFY(ini.writeString(QStringLiteral("Banco_Dados"), QStringLiteral("Criar_Banco"),
                                QStringLiteral("nao")));
        QVERIFY(ini.writeString(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"),
                                QStringLiteral("/mnt/pen drive\\cópias")));
        QCOMPARE(QString::fromUtf8(ler(p)),
                 QString::fromUtf8("; feito a mao\r\n[Desconhecida]\r\nCampo=valor, com virgula\r\n\r\n"
                                   "[Banco_Dados]\r\nHostName=servidor\r\nPort=3051\r\nCriar_Banco=nao\r\n"
                                   "[Backup]\r\nUltima_Pasta=/mnt/pen drive\\cópias\r\n"));
        QCOMPARE(ini.readString(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta")),
                 QString::fromUtf8("/mnt/pen drive\\cópias"));
    }

    // Building the object does not create the file. A read from a missing file gives an empty
    // string, and the first write creates it.
    void primeiraEscritaCriaOArquivo() {
        IniFile ini(dir.filePath(QStringLiteral("novo.ini")));
        QVERIFY(!QFile::exists(ini.path()));
        QCOMPARE(ini.readString(QStringLiteral("Outras_Config"), QStringLiteral("Acessos")),
                 QString());
        QVERIFY(ini.writeString(QStringLiteral("Outras_Config"), QStringLiteral("Acessos"),
                                QStringLiteral("1")));
        QCOMPARE(ini.readString(QStringLiteral("Outras_Config"), QStringLiteral("Acessos")),
                 QStringLiteral("1"));
    }

    // One Windows-1252 byte in an otherwise UTF-8 file spoils only itself: the other accented
    // values stay as they were, read and written back.
    void utf8ComUmByteWindows1252() {
        const QString p = escrever("[Auto_Login]\nFuncionario=JOÃO CONCEIÇÃO\n"
                                   "[Backup]\nUltima_Pasta=/home/sal\xE3o/c\xF3pias\n");
        IniFile ini(p);
        QCOMPARE(ini.readString(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario")),
                 QString::fromUtf8("JOÃO CONCEIÇÃO"));
        QCOMPARE(ini.readString(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta")),
                 QString::fromUtf8("/home/salão/cópias"));
        QVERIFY(ini.writeString(QStringLiteral("Outras_Config"), QStringLiteral("Acessos"),
                                QStringLiteral("3")));
        // The rewrite keeps the LF endings but stores the Windows-1252 value in UTF-8, so the
        // whole file comes back as UTF-8 bytes.
        QCOMPARE(ler(p), QByteArray("[Auto_Login]\nFuncionario=JOÃO CONCEIÇÃO\n"
                                    "[Backup]\nUltima_Pasta=/home/salão/cópias\n"
                                    "[Outras_Config]\nAcessos=3\n"));
    }

    // Each row pairs raw bytes with the text decode must give. Valid UTF-8 sequences are read as
    // UTF-8, and each other byte is read alone as Windows-1252, even inside one string.
    void decodificacaoMista_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("utf-8") << QByteArray("ação €") << QString::fromUtf8("ação €");
        QTest::newRow("windows-1252") << QByteArray("a\xE7\xE3o \x80") << QString::fromUtf8("ação €");
        QTest::newRow("misturado") << QByteArray("ação a\xE7\xE3o") << QString::fromUtf8("ação ação");
        // A UTF-8 lead byte with nothing after it is decoded on its own as a single-byte
        // character.
        QTest::newRow("utf-8 cortado no fim") << QByteArray("sal\xC3") << QString::fromUtf8("salÃ");
        // An overlong form is not valid UTF-8, so its two bytes are decoded one by one.
        QTest::newRow("forma longa não é utf-8") << QByteArray("\xC0\xAF") << QString::fromUtf8("À¯");
        // A four-byte sequence must give one character outside the basic plane, which a QString
        // holds as two UTF-16 units.
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80!") << QString::fromUtf8("😀!");
    }
    void decodificacaoMista() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, texto);
        QCOMPARE(IniFile::decode(bytes), texto);
    }

    // A file that exists but cannot be read is never rewritten from what could be read (only
    // the new key): the write is refused with the reason, and the file stays as it was.
    void arquivoIlegivelNaoEReescrito_data() {
        // Two ways a path can exist and still not be readable as a file: a file with no read
        // permission, and a folder with the file's name.
        QTest::addColumn<bool>("pasta");
        QTest::newRow("sem permissão de leitura") << false;
        QTest::newRow("uma pasta com o nome do arquivo") << true;
    }
    void arquivoIlegivelNaoEReescrito() {
        QFETCH(bool, pasta);
        QTemporaryDir d;
        const QString p = d.filePath(QStringLiteral("config-local.ini"));
        if (pasta) {
            QVERIFY(QDir().mkpath(p));
        } else {
            // A process with effective user id 0 can read the file whatever its permissions, so
            // the read failure could not be produced.
            if (geteuid() == 0) QSKIP("o administrador lê qualquer arquivo");
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Banco_Dados]\nHostName=servidor\n");
            f.close();
            // Only the owner's write permission is left, so the file exists but opening it for
            // reading fails.
            QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
        }
        IniFile ini(p);
        // The read failure is recorded when the object is built, before any write.
        QVERIFY(!ini.readError().isEmpty());
        QVERIFY(ini.readError().contains(QStringLiteral("não pode ser lido")));
        QVERIFY(!ini.writeString(QStringLiteral("Banco_Dados"), QStringLiteral("Criar_Banco"),
                                 QStringLiteral("nao")));
        // The refused write's message begins with the read reason.
        QVERIFY(ini.lastError().startsWith(ini.readError()));
        if (!pasta) {
            // Read permission is given back only so the test can check that the bytes were not
            // touched.
            QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(ler(p), QByteArray("[Banco_Dados]\nHostName=servidor\n"));
        } else {
            QVERIFY(QFileInfo(p).isDir());
        }
        // A missing file is not a read error; it is the normal state before the first write.
        QVERIFY(IniFile(d.filePath(QStringLiteral("nao-existe.ini"))).readError().isEmpty());
    }

    void quebraDeLinhaNaoViraOutraChave() {
        IniFile ini(escrever(""));
        ini.writeString(QStringLiteral("Auto_Login"), QStringLiteral("Senha"),
                        QStringLiteral("A\r\nHabilitado=sim"));
        // The CR LF inside the value must not end the line when it is written. Otherwise
        // Habilitado=sim would be read back as a key of its own in Auto_Login.
        QCOMPARE(ini.readString(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")),
                 QString());
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included right after
// the entry point.
VORN_TEST_MAIN(TesteIniFile)
#include "tst_iniFile.moc"

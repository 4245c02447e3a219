#include <QFile>
#include <QTemporaryDir>

#include "IniFile.h"
#include "TestePrograma.h"

using plataforma::IniFile;

class TesteIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString escrever(const QByteArray& bytes) {
        const QString p = dir.filePath(QStringLiteral("config-local.ini"));
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return p;
    }
    QByteArray ler(const QString& p) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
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
        QTest::newRow("windows-1252")
            << QByteArray("[Backup]\nUltima_Pasta=C:\\C\xF3pias de seguran\xE7" "a\n") << "Backup"
            << "Ultima_Pasta" << QString::fromUtf8("C:\\Cópias de segurança");
        QTest::newRow("utf-8 com bom")
            << QByteArray("\xEF\xBB\xBF[Backup]\nUltima_Pasta=/home/salão\n") << "Backup"
            << "Ultima_Pasta" << QString::fromUtf8("/home/salão");
        QTest::newRow("letras de outra caixa e espacos")
            << QByteArray("[ banco_dados ]\n  hostname =  LOCALHOST  \n") << "Banco_Dados"
            << "HostName" << "LOCALHOST";
        QTest::newRow("sinal de igual no valor")
            << QByteArray("[Auto_Login]\nSenha=A=B\n") << "Auto_Login" << "Senha" << "A=B";
        QTest::newRow("secao ausente") << QByteArray("[Outra]\nX=1\n") << "Banco_Dados"
                                       << "Port" << "";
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

    void quebraDeLinhaNaoViraOutraChave() {
        IniFile ini(escrever(""));
        ini.writeString(QStringLiteral("Auto_Login"), QStringLiteral("Senha"),
                        QStringLiteral("A\r\nHabilitado=sim"));
        QCOMPARE(ini.readString(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")),
                 QString());
    }
};

VORN_TEST_MAIN(TesteIniFile)
#include "tst_iniFile.moc"

/*
 * Tests the text and image helpers: keeping digits only, phone formatting, accent removal, e-mail
 * checking and the size, resizing and JPEG encoding of stored pictures. The image tests go from a
 * file written by `gravarImagem`, through `funcaoArmazenarImagem` into a dataset column and a
 * label, and back out through `funcaoExibirImagem`. A 10x10 pixmap set on a label beforehand shows
 * whether a call changed the label.
 */
#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

#include "Dataset.h"
#include "TestePrograma.h"
#include "funcaoFormatarTelefone.h"
#include "funcaoRemoverAcentos.h"
#include "funcaoResizeBitmap.h"
#include "funcaoSoNumeros.h"
#include "funcaoVerificarEmail.h"
#include "uBanco.h"

// `dir` is a temporary folder that lives as long as the test object, holding the files the image
// tests write.
class TesteRotinasTexto : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Writes a solid red picture of the given size and format; a failed write ends the run with
    // `qFatal`, since later checks would read a missing file.
    QString gravarImagem(const QString& nome, const QSize& tamanho, const char* formato) {
        QImage img(tamanho, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString p = dir.filePath(nome);
        if (!img.save(p, formato)) qFatal("não gravou %s", qPrintable(p));
        return p;
    }

private slots:
    // Only ASCII 0–9 are kept: digits of other scripts, superscripts and fractions are dropped.
    void soNumeros_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("telefone com parênteses") << "(11) 98765-4321"
                                                 << "11987654321";
        QTest::newRow("sem dígitos") << "Salão de Beleza"
                                     << "";
        QTest::newRow("vazio") << ""
                               << "";
        QTest::newRow("CNPJ pontuado") << "11.222.333/0001-81"
                                       << "11222333000181";
        QTest::newRow("dígitos de outras escritas") << QString::fromUtf8("١٢3٤5") << "35";
        QTest::newRow("sobrescrito e fração") << QString::fromUtf8("2²½7") << "27";
        QTest::newRow("texto longo") << QString(300, QLatin1Char('7')) + QStringLiteral("x")
                                     << QString(300, QLatin1Char('7'));
    }
    void soNumeros() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(funcaoSoNumeros(texto), esperado);
    }

    // The rows expect the first two digits in parentheses, then the rest with no hyphen, at most
    // eleven digits used.
    void formatarTelefone_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("dez dígitos") << "1133334444"
                                     << "(11) 33334444";
        QTest::newRow("onze dígitos") << "11987654321"
                                      << "(11) 987654321";
        QTest::newRow("dez com brancos") << "11 3333 4444"
                                         << "(11) 33334444";
        QTest::newRow("já formatado") << "(11) 98765-4321"
                                      << "(11) 987654321";
        // Twelve digits: the twelfth, 0, is dropped, so 119876543210 gives "(11) 987654321".
        QTest::newRow("doze dígitos perdem o último") << "119876543210"
                                                      << "(11) 987654321";
        QTest::newRow("um dígito") << "1"
                                   << "(1) ";
        QTest::newRow("dois dígitos") << "11"
                                      << "(11) ";
        QTest::newRow("três dígitos") << "113"
                                      << "(11) 3";
        // With no digits the parentheses and space still appear, so the result is never empty.
        QTest::newRow("vazio") << ""
                               << "() ";
        QTest::newRow("sem dígitos") << "sem telefone"
                                     << "() ";
    }
    void formatarTelefone() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(funcaoFormatarTelefone(texto), esperado);
    }

    // Only the listed Portuguese and Spanish accented letters are replaced; other letters stay as
    // they are.
    void removerAcentos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("nome do salão") << "Salão de Beleza"
                                       << "Salao de Beleza";
        QTest::newRow("maiúsculas") << "ÇÃO"
                                    << "CAO";
        QTest::newRow("minúsculas") << "áàâäã éèêë íìîï óòôöõ úùûü ñ ç"
                                    << "aaaaa eeee iiii ooooo uuuu n c";
        QTest::newRow("capitais") << "ÁÀÂÄÃ ÉÈÊË ÍÌÎÏ ÓÒÔÖÕ ÚÙÛÜ Ñ Ç"
                                  << "AAAAA EEEE IIII OOOOO UUUU N C";
        QTest::newRow("outras letras ficam") << "ý å ø Ý Å Ø ß"
                                             << "ý å ø Ý Å Ø ß";
        QTest::newRow("pontuação e dígitos") << "Backup 10/12/2026 - São Paulo!"
                                             << "Backup 10/12/2026 - Sao Paulo!";
        QTest::newRow("vazio") << ""
                               << "";
    }
    void removerAcentos() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(funcaoRemoverAcentos(texto), esperado);
    }

    // The last rows pin what the check ignores: characters after a second @, spaces, and a
    // trailing dot when another dot comes earlier.
    void verificarEmail_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::newRow("comum") << "maria@salao.com" << true;
        QTest::newRow("nome com pontos") << "maria.silva@salao.com.br" << true;
        QTest::newRow("começa com arroba") << "@salao.com" << false;
        QTest::newRow("ponto logo após a arroba") << "maria@.com" << false;
        QTest::newRow("sem ponto após a arroba") << "maria.silva@salao" << false;
        QTest::newRow("termina no ponto") << "maria@salao." << false;
        QTest::newRow("sem arroba") << "maria.salao.com" << false;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("um caractere de cada") << "a@b.c" << true;
        QTest::newRow("segunda arroba não é vista") << "a@b.c@d" << true;
        QTest::newRow("brancos não são vistos") << "m aria@salao.com" << true;
        QTest::newRow("termina no ponto, outro antes") << "a@b.c." << true;
    }
    void verificarEmail() {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QCOMPARE(funcaoVerificarEmail(texto), valido);
    }

    // The width is always 200 and the height scales with it: 333x100 gives 100·200/333 ≈ 60,
    // 150x100 gives 133, and 4000x10 gives at least 1.
    void tamanhoArmazenado_data() {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("armazenado");
        QTest::newRow("400x300") << QSize(400, 300) << QSize(200, 150);
        QTest::newRow("333x100") << QSize(333, 100) << QSize(200, 60);
        QTest::newRow("quadrada 110x110") << QSize(110, 110) << QSize(200, 200);
        QTest::newRow("quadrada 3x3") << QSize(3, 3) << QSize(200, 200);
        QTest::newRow("1024x768") << QSize(1024, 768) << QSize(200, 150);
        QTest::newRow("ampliada 150x100") << QSize(150, 100) << QSize(200, 133);
        QTest::newRow("4000x10 fica com 1") << QSize(4000, 10) << QSize(200, 1);
        QTest::newRow("200x200") << QSize(200, 200) << QSize(200, 200);
        // A 1x1000000 image is expected at 200x20000, below what the ratio alone would give; an
        // empty size gives an invalid QSize.
        QTest::newRow("muito alta") << QSize(1, 1000000) << QSize(200, 20000);
        QTest::newRow("vazia") << QSize(0, 0) << QSize();
    }
    void tamanhoArmazenado() {
        QFETCH(QSize, original);
        QFETCH(QSize, armazenado);
        QCOMPARE(tamanhoImagemArmazenada(original), armazenado);
    }

    // The 4x2 source is blue on its left half and transparent on its right; stretched to 40x40 it
    // fills the whole target, so (5,35) is blue and (35,5) is white.
    void redimensionarEsticaSemMargens() {
        QImage origem(4, 2, QImage::Format_ARGB32);
        origem.fill(Qt::transparent);
        QPainter(&origem).fillRect(0, 0, 2, 2, Qt::blue);
        const QImage r = funcaoResizeBitmap(origem, 40, 40);
        QCOMPARE(r.size(), QSize(40, 40));
        QCOMPARE(QColor(r.pixel(5, 35)), QColor(Qt::blue));
        // What was transparent is white, not black.
        QCOMPARE(QColor(r.pixel(35, 5)), QColor(Qt::white));
        // A zero target size or a null source gives a null image.
        QVERIFY(funcaoResizeBitmap(origem, 0, 10).isNull());
        QVERIFY(funcaoResizeBitmap(QImage(), 10, 10).isNull());
    }

    void jpegTemOTamanhoArmazenado_data() {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("armazenado");
        QTest::newRow("400x300") << QSize(400, 300) << QSize(200, 150);
        QTest::newRow("333x100") << QSize(333, 100) << QSize(200, 60);
        QTest::newRow("110x110") << QSize(110, 110) << QSize(200, 200);
    }
    void jpegTemOTamanhoArmazenado() {
        QFETCH(QSize, original);
        QFETCH(QSize, armazenado);
        QImage img(original, QImage::Format_RGB32);
        img.fill(Qt::green);
        const QByteArray jpeg = jpegArmazenado(img);
        // FF D8 is the JPEG start-of-image marker.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        // QBuffer takes a non-const pointer; the buffer is only read here.
        QBuffer b(const_cast<QByteArray*>(&jpeg));
        // The reader reports format and size from the header without decoding the full picture.
        QImageReader leitor(&b);
        QCOMPARE(leitor.format(), QByteArray("jpeg"));
        QCOMPARE(leitor.size(), armazenado);
    }

    // Full round trip: a 400x300 PNG is stored as a 200x150 JPEG in CLI_FOTO, shown in the label,
    // posted, read back after reopening, and shown again in a second label.
    void armazenarImagemNaColunaEExibir() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        plataforma::Dataset* q = formBanco->qClientes;
        q->open();
        q->append();
        q->setValue(QStringLiteral("CLI_NOME"), QStringLiteral("ANA"));
        QLabel foto;
        // The 10x10 pixmap is a marker: if the label still shows it, the call did not change the
        // label.
        const QPixmap marcador(10, 10);
        foto.setPixmap(marcador);
        funcaoArmazenarImagem(gravarImagem(QStringLiteral("foto.png"), {400, 300}, "PNG"), *q,
                              QStringLiteral("CLI_FOTO"), &foto);
        QCOMPARE(foto.pixmap().size(), QSize(200, 150));
        q->post();
        q->open();
        QVERIFY(q->locate(QStringLiteral("CLI_NOME"), QStringLiteral("ANA")));
        const QVariant guardado = q->value(QStringLiteral("CLI_FOTO"));
        QVERIFY(guardado.toByteArray().startsWith("\xFF\xD8"));

        QLabel outra;
        outra.setPixmap(marcador);
        QVERIFY(funcaoExibirImagem(guardado, &outra));
        QCOMPARE(outra.pixmap().size(), QSize(200, 150));
    }

    void arquivoQueNaoEImagemNaoMudaNada() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        plataforma::Dataset* q = formBanco->qClientes;
        q->open();
        q->append();
        QFile f(dir.filePath(QStringLiteral("texto.jpg")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma imagem");
        f.close();
        QLabel foto;
        const QPixmap marcador(10, 10);
        foto.setPixmap(marcador);
        // A file that is not an image makes storing throw `std::runtime_error`, leaving the column
        // null and the label unchanged.
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            funcaoArmazenarImagem(f.fileName(), *q, QStringLiteral("CLI_FOTO"), &foto));
        QVERIFY(q->value(QStringLiteral("CLI_FOTO")).isNull());
        QCOMPARE(foto.pixmap().size(), QSize(10, 10));
        // Discards the appended record so nothing is left in the table.
        q->cancel();
    }

    // A null value, empty bytes or bytes that are not an image make it return false and leave the
    // label as it was.
    void exibirSemImagemGuardaOMarcador() {
        QLabel foto;
        const QPixmap marcador(10, 10);
        foto.setPixmap(marcador);
        QVERIFY(!funcaoExibirImagem(QVariant(), &foto));
        QVERIFY(!funcaoExibirImagem(QByteArray(), &foto));
        QVERIFY(!funcaoExibirImagem(QByteArray("lixo"), &foto));
        QCOMPARE(foto.pixmap().size(), QSize(10, 10));
    }
};

VORN_TEST_MAIN(TesteRotinasTexto)
#include "tst_rotinasTexto.moc"

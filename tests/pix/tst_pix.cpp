/*
 * Tests the PIX payment code end to end: the payload text for given key, name, city, amount,
 * identifier and description, the inputs it refuses, how names and cities are transliterated and
 * cut, how keys are checked and normalised, where the salon's PIX data comes from in the database,
 * and the printed QR code. Each data-driven test pairs a `_data` slot that fills a QTest table
 * with a slot that reads one row through QFETCH. The last test draws the code both as a PNG and on
 * a PDF page, then reads it back with zbarimg and pdftoppm, so those tools must be installed.
 */
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "BrCode.h"
#include "Chave.h"
#include "Consultas.h"
#include "DadosDoSalao.h"
#include "Identificadores.h"
#include "Qr.h"
#include "Recusa.h"
#include "LerPix.h"
#include "TestePrograma.h"
#include "uBanco.h"

// Registers the key-type enum with Qt's metatype system, so QTest::addColumn and QFETCH can store
// it in a test table.
Q_DECLARE_METATYPE(pix::TipoChave)

namespace {

// The data tables hold amounts as text: an empty string means the charge has no amount, and
// anything else is parsed as Brazilian-formatted money by Dinheiro::deTexto.
std::optional<Dinheiro> valor(const char* texto) {
    if (!*texto) return std::nullopt;
    return Dinheiro::deTexto(QString::fromLatin1(texto));
}

// What zbar reads in a picture, as raw bytes.
QByteArray decodificar(const QString& arquivo) { return teste::zbarimg(arquivo, {QStringLiteral("-Sbinary")}); }

}  // namespace

class TestePix : public QObject {
    Q_OBJECT

private slots:
    // Every column is a QString, including the amount, so an empty cell can mean "no amount" and
    // the expected payload can be written out literally.
    void payload_data() {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("esperado");
        // The central bank's own example.
        QTest::newRow("exemplo do manual") << "123e4567-e12b-12d1-a456-426655440000" << "Fulano de Tal" << "BRASILIA"
            << "" << "" << ""
            << "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR5913Fulano "
               "de Tal6008BRASILIA62070503***63041D3D";
        // Accents are dropped but case is kept in the payload, and the amount "0,01" is written
        // with a dot as "0.01".
        QTest::newRow("CPF pontuado, acentos, 0,01, atendimento")
            << "529.982.247-25" << QString::fromUtf8("Salão Beleza Pura") << QString::fromUtf8("São Paulo") << "0,01"
            << pix::identificadorDoAtendimento(123) << ""
            << "00020126330014br.gov.bcb.pix01115299822472552040000530398654040.015802BR5917Salao Beleza Pura6009Sao "
               "Paulo62130509ATE00012363041CED";
        // The payload cuts the name to 25 characters and the city to 15, the same limits
        // nomeDoRecebedor and cidadeDoRecebedor apply below.
        QTest::newRow("CNPJ alfanumérico, nome e cidade cortados, 1.234,56, conta")
            << "12.ABC.345/01DE-35" << QString::fromUtf8("Estética & Cia Ltda - Unidade Jardins")
            << QString::fromUtf8("Florianópolis-SC") << "1.234,56" << pix::identificadorDaConta(123, 2) << ""
            << "00020126360014br.gov.bcb.pix011412ABC34501DE3552040000530398654071234.565802BR5925Estetica & Cia "
               "Ltda - Uni6015Florianopolis-S62150511CR000123P0263041E58";
        // The key is lower-cased in the payload, and the identifier built by
        // identificadorDoGerador comes out exactly 25 characters long.
        QTest::newRow("e-mail em maiúsculas, sem valor, gerador no limite de 25")
            << "Contato@Salao.com.br" << "SALAO DA MARIA" << "RIO DE JANEIRO" << ""
            << pix::identificadorDoGerador(QStringLiteral("nf-2026/abcdefghijklmnopq"), 12) << ""
            << "00020126420014br.gov.bcb.pix0120contato@salao.com.br5204000053039865802BR5914SALAO DA MARIA6014RIO "
               "DE JANEIRO62290525GCNF2026ABCDEFGHIJKLMNP126304ACD7";
        QTest::newRow("celular, valor de 13 caracteres, descrição")
            << "+55 (11) 98765-4321" << "Joao" << "Campinas" << "9.999.999.999,99" << "ATE000123" << "Atendimento 123"
            << "00020126550014br.gov.bcb.pix0114+55119876543210215Atendimento 12352040000530398654139999999999.995802BR"
               "5904Joao6008Campinas62130509ATE00012363047C32";
        // With a 75-character key the description does not fit, so it is left out of the payload
        // rather than refused. Rows without an identifier carry "***" in its place.
        QTest::newRow("descrição que não cabe com a chave longa")
            << QString(60, QLatin1Char('a')) + QStringLiteral("@exemplo.com.br") << "Ana" << "Recife" << "10,00" << ""
            << "Corte"
            << "00020126970014br.gov.bcb.pix0175aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa@exemplo"
               ".com.br520400005303986540510.005802BR5903Ana6006Recife62070503***6304EE3F";
        // The key's field holds at most 99 characters. Here a 20-character key plus a 53-character
        // description fills it exactly: 0014 + 20-character key subfield (24) + 02-53 subfield
        // (57) = 18 + 24 + 57 = 99.
        QTest::newRow("descrição que enche os 99 da conta")
            << "contato@salao.com.br" << "Ana" << "Recife" << "10" << "" << QString(53, QLatin1Char('x'))
            << "00020126990014br.gov.bcb.pix0120contato@salao.com.br0253" + QString(53, QLatin1Char('x')) +
                   "520400005303986540510.005802BR5903Ana6006Recife62070503***6304D9F6";
        // One more description character would overflow 99, so the description is dropped and the
        // field shrinks back to 42.
        QTest::newRow("descrição um caractere além")
            << "contato@salao.com.br" << "Ana" << "Recife" << "10" << "" << QString(54, QLatin1Char('x'))
            << "00020126420014br.gov.bcb.pix0120contato@salao.com.br520400005303986540510.005802BR5903Ana6006Recife"
               "62070503***630467A4";
    }
    void payload() {
        QFETCH(QString, chave);
        QFETCH(QString, nome);
        QFETCH(QString, cidade);
        QFETCH(QString, valor);
        QFETCH(QString, identificador);
        QFETCH(QString, descricao);
        QFETCH(QString, esperado);
        // The first brace holds the recipient (key, name, city) and the second holds the charge
        // (amount, identifier, description).
        const QString p =
            pix::payload({chave, nome, cidade}, {::valor(valor.toLatin1().constData()), identificador, descricao});
        QCOMPARE(p, esperado);
        // The CRC closes the text and covers everything before it.
        QCOMPARE(pix::crc16(p.chopped(4).toLatin1()), p.right(4));
    }

    // Each row must make pix::payload throw plataforma::Recusa; the description is always empty
    // here.
    void payloadRecusado_data() {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("identificador");
        QTest::newRow("valor zero") << "52998224725" << "Ana" << "Recife" << "0,00" << "";
        QTest::newRow("valor negativo") << "52998224725" << "Ana" << "Recife" << "-5,00" << "";
        QTest::newRow("valor de 14 caracteres") << "52998224725" << "Ana" << "Recife" << "10.000.000.000,00" << "";
        QTest::newRow("identificador com hífen") << "52998224725" << "Ana" << "Recife" << "1,00" << "ATE-1";
        QTest::newRow("identificador de 26") << "52998224725" << "Ana" << "Recife" << "1,00" << QString(26, QLatin1Char('A'));
        QTest::newRow("identificador acentuado") << "52998224725" << "Ana" << "Recife" << "1,00" << QString::fromUtf8("ATÉ1");
        QTest::newRow("chave inválida") << "52998224724" << "Ana" << "Recife" << "1,00" << "";
        // A name made only of spaces and a character the transliteration removes is empty after
        // cleaning, so it is refused.
        QTest::newRow("sem nome") << "52998224725" << QString::fromUtf8("  ☺ ") << "Recife" << "1,00" << "";
        QTest::newRow("sem cidade") << "52998224725" << "Ana" << "" << "1,00" << "";
    }
    void payloadRecusado() {
        QFETCH(QString, chave);
        QFETCH(QString, nome);
        QFETCH(QString, cidade);
        QFETCH(QString, valor);
        QFETCH(QString, identificador);
        QVERIFY_THROWS_EXCEPTION(plataforma::Recusa,
                                 pix::payload({chave, nome, cidade}, {::valor(valor.toLatin1().constData()), identificador, {}}));
    }

    // The same input is run through both functions. The name is cut to 25 characters and the city
    // to 15, and both are upper-cased.
    void transliterar_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cidade");
        QTest::newRow("acentos e cedilha") << QString::fromUtf8("Espaço Beleza Ágata & Cia") << "ESPACO BELEZA AGATA & CIA"
                                           << "ESPACO BELEZA A";
        QTest::newRow("cidade") << QString::fromUtf8("São João del-Rei") << "SAO JOAO DEL-REI" << "SAO JOAO DEL-RE";
        // Runs of spaces and tabs collapse to one space, the em dash disappears, and the cut lands
        // mid-word.
        QTest::newRow("espaços e travessão somem")
            << QString::fromUtf8("  Studio   Glória — Unidade\tCentro  ") << "STUDIO GLORIA UNIDADE CEN"
            << "STUDIO GLORIA U";
        // Letters with no accent decomposition are spelled out: ß becomes SS, Æ becomes AE, ø
        // becomes O and º becomes O.
        QTest::newRow("letras sem decomposição e ordinais")
            << QString::fromUtf8("Straße Ærø nº 1") << "STRASSE AERO NO 1" << "STRASSE AERO NO";
        // The 26th character of the name and the 16th of the city are spaces, and neither result
        // keeps a trailing space after the cut.
        QTest::newRow("corte sem espaço no fim") << QString::fromUtf8("Salão de Beleza Encantada Flor") << "SALAO DE BELEZA ENCANTADA"
                                                 << "SALAO DE BELEZA";
    }
    void transliterar() {
        QFETCH(QString, texto);
        QFETCH(QString, nome);
        QFETCH(QString, cidade);
        QCOMPARE(pix::nomeDoRecebedor(texto), nome);
        QCOMPARE(pix::cidadeDoRecebedor(texto), cidade);
    }

    // For valid keys the third column is the expected normalised key. For refused ones it is a
    // piece of text the refusal must contain, and an empty piece matches any refusal. The type
    // column only matters for valid rows.
    void chaves_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("normalizada");  // or a piece of the refusal's text
        QTest::addColumn<pix::TipoChave>("tipo");
        using T = pix::TipoChave;
        QTest::newRow("CPF") << "52998224725" << true << "52998224725" << T::Cpf;
        QTest::newRow("CPF pontuado") << " 529.982.247-25 " << true << "52998224725" << T::Cpf;
        // Eleven digits that fail the CPF check digits are refused with a hint to write phone
        // numbers with +55.
        QTest::newRow("CPF dígito errado: telefone?") << "52998224724" << false << "para telefone use +55" << T::Cpf;
        QTest::newRow("onze dígitos de telefone") << "11987654321" << false << "para telefone use +55" << T::Cpf;
        QTest::newRow("CPF repetido") << "111.111.111-11" << false << "CPF" << T::Cpf;
        QTest::newRow("CNPJ numérico") << "11.222.333/0001-81" << true << "11222333000181" << T::Cnpj;
        QTest::newRow("CNPJ numérico errado") << "11222333000182" << false << "CNPJ" << T::Cnpj;
        QTest::newRow("CNPJ alfanumérico") << "12.ABC.345/01DE-35" << true << "12ABC34501DE35" << T::Cnpj;
        QTest::newRow("CNPJ alfanumérico minúsculo") << "12.abc.345/01de-35" << true << "12ABC34501DE35" << T::Cnpj;
        QTest::newRow("CNPJ alfanumérico errado") << "12ABC34501DE36" << false << "CNPJ" << T::Cnpj;
        QTest::newRow("CNPJ só letras") << "ABCDEFGHIJKL80" << true << "ABCDEFGHIJKL80" << T::Cnpj;
        QTest::newRow("CNPJ com letra no dígito") << "12ABC34501DE3A" << false << "" << T::Cnpj;
        QTest::newRow("e-mail") << "contato@salao.com.br" << true << "contato@salao.com.br" << T::Email;
        QTest::newRow("e-mail maiúsculo") << "Contato@Salao.COM.br" << true << "contato@salao.com.br" << T::Email;
        QTest::newRow("e-mail de 77") << QString(62, QLatin1Char('a')) + "@exemplo.com.br" << true
                                      << QString(62, QLatin1Char('a')) + "@exemplo.com.br" << T::Email;
        // 78 characters exceeds the 77-character limit for e-mail keys, and the refusal names that
        // limit.
        QTest::newRow("e-mail de 78") << QString(63, QLatin1Char('a')) + "@exemplo.com.br" << false << "77" << T::Email;
        QTest::newRow("e-mail sem domínio") << "contato@salao" << false << "e-mail" << T::Email;
        QTest::newRow("e-mail com espaço") << "con tato@salao.com" << false << "e-mail" << T::Email;
        QTest::newRow("e-mail acentuado") << QString::fromUtf8("joão@salao.com") << false << "e-mail" << T::Email;
        QTest::newRow("celular") << "+5511987654321" << true << "+5511987654321" << T::Celular;
        QTest::newRow("celular pontuado") << "+55 (21) 99876-5432" << true << "+5521998765432" << T::Celular;
        // Celular keys need a valid area code and a mobile number starting with 9; a landline, a
        // number without the 9, or area code 0 are all refused with a message mentioning the DDD.
        QTest::newRow("celular fixo") << "+551133334444" << false << "DDD" << T::Celular;
        QTest::newRow("celular sem o 9") << "+5511887654321" << false << "DDD" << T::Celular;
        QTest::newRow("celular DDD 0") << "+5501987654321" << false << "DDD" << T::Celular;
        QTest::newRow("celular estrangeiro") << "+351912345678" << false << "+55" << T::Celular;
        QTest::newRow("aleatória") << "123e4567-e89b-12d3-a456-426614174000" << true
                                   << "123e4567-e89b-12d3-a456-426614174000" << T::Aleatoria;
        QTest::newRow("aleatória maiúscula") << "123E4567-E89B-12D3-A456-426614174000" << true
                                             << "123e4567-e89b-12d3-a456-426614174000" << T::Aleatoria;
        QTest::newRow("aleatória curta") << "123e4567-e89b-12d3-a456-42661417400" << false << "" << T::Aleatoria;
        QTest::newRow("aleatória com g") << "123e4567-e89b-12d3-a456-42661417400g" << false << "" << T::Aleatoria;
        QTest::newRow("vazia") << "   " << false << "Informe" << T::Cpf;
        QTest::newRow("dez dígitos") << "1198765432" << false << "para telefone use +55" << T::Cpf;
        QTest::newRow("texto qualquer") << "salao" << false << "não reconhecida" << T::Cpf;
    }
    // Valid rows compare the normalised key and type; the type is compared as an int.
    void chaves() {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        QFETCH(QString, normalizada);
        QFETCH(pix::TipoChave, tipo);
        if (valida) {
            const pix::ChaveConferida c = pix::conferirChave(texto);
            QCOMPARE(c.chave, normalizada);
            QCOMPARE(int(c.tipo), int(tipo));
            return;
        }
        // conferirChave is called for its throw alone; reaching QFAIL means the key was accepted.
        try {
            pix::conferirChave(texto);
            QFAIL("a chave foi aceita");
        } catch (const plataforma::Recusa& r) {
            QVERIFY2(r.texto().contains(normalizada), qPrintable(r.texto()));
            // Every refusal must point at the EMP_PIX_CHAVE field, whatever the cause.
            QCOMPARE(r.campo(), QStringLiteral("EMP_PIX_CHAVE"));
        }
    }

    // Without a stored key the salon has no PIX, whatever else the company data holds.
    void dadosDoSalao() {
        // Starts from a fresh program folder and database, so the EMPRESA table is empty at first.
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString c = TformBanco::CONEXAO_BANCO;
        // No EMPRESA row, a row without a key, and a key of only spaces all give no PIX data.
        QVERIFY(!pix::dadosPixDoSalao(c));
        teste::executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_CIDADE) "
                                       "VALUES ('Salao Flor Ltda', 'Flor', 'Recife')"));
        QVERIFY(!pix::dadosPixDoSalao(c));
        teste::executar(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_CHAVE = '  ', EMP_PIX_NOME = 'FLOR'"));
        QVERIFY(!pix::dadosPixDoSalao(c));
        teste::executar(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_CHAVE = 'contato@flor.com.br', "
                                       "EMP_PIX_TIPO = 'EMAIL', EMP_PIX_CIDADE = 'RECIFE'"));
        const auto d = pix::dadosPixDoSalao(c);
        QVERIFY(d);
        QCOMPARE(d->chave, QStringLiteral("contato@flor.com.br"));
        QCOMPARE(d->nome, QStringLiteral("FLOR"));
        QCOMPARE(d->cidade, QStringLiteral("RECIFE"));
        // Name and city left empty: the trade name and the city, as the codes carry them.
        teste::executar(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_NOME = NULL, EMP_PIX_CIDADE = '', "
                                       "EMP_APELIDO = 'Espaço Flor', EMP_CIDADE = 'São José dos Campos'"));
        const auto padrao = pix::dadosPixDoSalao(c);
        QVERIFY(padrao);
        QCOMPARE(padrao->nome, QStringLiteral("ESPACO FLOR"));
        QCOMPARE(padrao->cidade, QStringLiteral("SAO JOSE DOS CA"));
    }

    // Each row's comment is the exact number of device points in 0.4 mm at that resolution, dpi ×
    // 0.4 / 25.4. The expected value is that number rounded up, so 96 dpi gives 1.51 → 2.
    void pontosPorModulo_data() {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pontos");
        QTest::newRow("tela 96") << 96.0 << 2;    // 1,51 pontos
        QTest::newRow("térmica 203") << 203.0 << 4;  // 3,20
        QTest::newRow("laser 300") << 300.0 << 5;    // 4,72
        QTest::newRow("laser 600") << 600.0 << 10;   // 9,45
        QTest::newRow("PDF 1200") << 1200.0 << 19;   // 18,90
        // At 254 dpi, 0.4 mm is exactly 4.00 points, so the result stays 4 instead of rounding up
        // to 5.
        QTest::newRow("254 exato") << 254.0 << 4;    // 4,00: not rounded up past the exact size
    }
    void pontosPorModulo() {
        QFETCH(double, dpi);
        QFETCH(int, pontos);
        QCOMPARE(pix::pontosPorModulo(dpi), pontos);
        // Whatever the rounding, a module must never come out smaller than 0.4 mm; the 1e-9 allows
        // for floating-point error in the exact case.
        QVERIFY(pontos / dpi * 25.4 >= 0.4 - 1e-9);
    }

    // The code drawn and read back by a scanner library, byte for byte: a lower-case key
    // upper-cased by the encoder would break the CRC.
    void idaEVolta_data() {
        QTest::addColumn<QString>("payload");
        // Payloads are built in the data slot, so the key normalisation and CRC tested above are
        // already applied to what gets encoded.
        QTest::newRow("manual") << pix::payload({"123e4567-e12b-12d1-a456-426655440000", "Fulano de Tal", "BRASILIA"}, {});
        QTest::newRow("e-mail minúsculo") << pix::payload({"contato@salao.com.br", "SALAO DA MARIA", "RIO DE JANEIRO"},
                                                          {Dinheiro::deCentavos(123456), "CR000123P02", {}});
        QTest::newRow("CNPJ e descrição") << pix::payload({"12ABC34501DE35", "ESTETICA & CIA", "CAMPINAS"},
                                                          {Dinheiro::deCentavos(1), "ATE000123", "Corte e escova"});
    }
    // A QR code is at least 21 modules on a side, the smallest symbol size.
    void idaEVolta() {
        QFETCH(QString, payload);
        QTemporaryDir pasta;
        const pix::ModulosQr m = pix::codificarQr(payload);
        QVERIFY(m.lado >= 21);
        const QString png = pasta.filePath(QStringLiteral("qr.png"));
        const QImage imagem = pix::imagemQr(m, 4);
        // At 4 pixels per module, the image side is the module count including the light margin
        // times 4.
        QCOMPARE(imagem.width(), m.ladoComMargem() * 4);
        // The quiet zone is light all round; the finder pattern's corner is dark.
        QCOMPARE(imagem.pixelColor(4 * 4 - 1, 4 * 4 - 1), QColor(Qt::white));
        QCOMPARE(imagem.pixelColor(4 * 4, 4 * 4), QColor(Qt::black));
        QVERIFY(imagem.save(png));
        // zbarimg with -Sbinary returns the decoded bytes unchanged, so they must equal the
        // payload's Latin-1 bytes exactly.
        QCOMPARE(decodificar(png), payload.toLatin1());

        // On a PDF page the code is vector rectangles: rendered by poppler, it still reads.
        const QString pdf = pasta.filePath(QStringLiteral("qr.pdf"));
        {
            QPdfWriter escritor(pdf);
            escritor.setResolution(1200);
            QPainter pintor(&escritor);
            const int modulo = pix::pontosPorModulo(escritor.resolution());
            const int lado = m.ladoComMargem() * modulo;
            pix::desenharQr(pintor, QRectF(1000, 1000, lado, lado), m);
        }
        QProcess pdftoppm;
        // Renders the page at 200 dpi, much coarser than the PDF. -singlefile makes pdftoppm write
        // "pagina.png" with no page-number suffix.
        pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdf, pasta.filePath(QStringLiteral("pagina"))});
        // Waits up to 60 seconds for the render; a timeout or a non-zero exit code fails the test
        // before any decoding is tried.
        QVERIFY(pdftoppm.waitForFinished(60000));
        QCOMPARE(pdftoppm.exitCode(), 0);
        QCOMPARE(decodificar(pasta.filePath(QStringLiteral("pagina.png"))), payload.toLatin1());
    }
};

VORN_TEST_MAIN(TestePix)
#include "tst_pix.moc"

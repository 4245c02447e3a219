// The PIX code on printed slips: every booklet slip, promissory note and trade bill of the
// receivables and of the documents generator, and a receipt when asked, carries the QR of its
// own amount and identifier; printed to PDF, rendered at 300 dpi and read back with zbar.
// Without the salon's PIX key no code is printed and the pages stay as they were.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "CodigoPix.h"
#include "Consultas.h"
#include "Qr.h"
#include "Gerador.h"
#include "Identificadores.h"
#include "Impressao.h"
#include "Impressos.h"
#include "LerPix.h"
#include "MessageBoxes.h"
#include "Modelo.h"
#include "Relatorio.h"
#include "Relatorios.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uModuloRecibo.h"

namespace {

// Copies of the printed PDFs are left in this folder. The value is pasted next to string literals,
// so it must expand to one.
#define VORN_CAPTURAS VORN_CAPTURAS_DIR
// Every printed code must carry this key, of the CPF type written in salao, and lido checks for
// it.
const QString kChave = QStringLiteral("52998224725");

// Inserts the company with or without a PIX key (NULL when comPix is false), plus one client to
// bill.
void salao(bool comPix) {
    teste::executar(QStringLiteral(
        "INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_CIDADE, EMP_ESTADO, EMP_PIX_CHAVE, EMP_PIX_TIPO, "
        "EMP_PIX_NOME, EMP_PIX_CIDADE) VALUES ('SALÃO BELA FLOR LTDA', 'BELA FLOR', '11222333000181', 'CAMPINAS', 'SP', "
        "%1, 'CPF', 'BELA FLOR', 'CAMPINAS')")
                        .arg(comPix ? QStringLiteral("'%1'").arg(kChave) : QStringLiteral("NULL")));
    teste::executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN, CLI_STATUS, CLI_CIDADE, CLI_ESTADO) "
                                   "VALUES ('MARIA SILVA', '52998224725', 1, 'CAMPINAS', 'SP')"));
}

// Clears the company's key so the next print must come out with no code.
void semPix() { teste::executar(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_CHAVE = NULL")); }

// "valor identificador" of a code, after checking its CRC and key.
QString lido(const QString& codigo) {
    // camposPix maps field ids, with nested fields written like "26.01", to their values. It puts
    // an "erro" entry there when the text does not parse.
    const QMap<QString, QString> c = teste::camposPix(codigo);
    if (c.contains(QStringLiteral("erro"))) return QStringLiteral("<não é um BR Code: %1>").arg(codigo);
    // The CRC is computed over everything but the last four characters, which hold the CRC, and
    // compared with field 63.
    const QString crc = pix::crc16(codigo.left(codigo.size() - 4).toLatin1());
    if (c.value(QStringLiteral("63")) != crc) return QStringLiteral("<CRC errado: %1>").arg(codigo);
    if (!c.value(QStringLiteral("26.01")).contains(kChave)) return QStringLiteral("<chave errada: %1>").arg(codigo);
    // Yields amount and identifier joined by a space, such as "33.35 GCNF1234BP01". Failures
    // return a bracketed text, so they show up in a failed list comparison.
    return c.value(QStringLiteral("54")) + QLatin1Char(' ') + c.value(QStringLiteral("62.05"));
}

// Pages, decoded codes and PDF text of one print. A failure is recorded as a bracketed entry in
// codigos.
struct PdfLido {
    int paginas = 0;
    QStringList codigos;  // "valor identificador" of every code found, sorted
    QString texto;
};

// Renders every page at 300 dpi (as a printer would) and reads every QR code on it.
PdfLido lerPdf(const QString& pdf) {
    // pdftoppm writes one greyscale PNG per page into a folder next to the PDF, allowing up to 120
    // seconds.
    PdfLido r;
    const QString pasta = pdf + QStringLiteral(".paginas");
    QDir().mkpath(pasta);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), pdf, pasta + QStringLiteral("/p")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        r.codigos << QStringLiteral("<pdftoppm falhou>");
        return r;
    }
    // Ordered by name, and the file count gives the page count.
    const QStringList paginas = QDir(pasta).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    r.paginas = int(paginas.size());
    for (const QString& pagina : paginas) {
        const QByteArray saida = teste::zbarimg(QDir(pasta).filePath(pagina),
                                                {QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable")});
        // Output starting with '(' is kept verbatim as one entry instead of being parsed as codes.
        if (saida.startsWith('(')) {
            r.codigos << QString::fromLatin1(saida);
            continue;
        }
        // Each non-blank output line is one QR, checked and reduced by lido.
        for (const QByteArray& linha : saida.split('\n'))
            if (!linha.trimmed().isEmpty()) r.codigos << lido(QString::fromLatin1(linha.trimmed()));
    }
    // Sorting makes the comparison independent of page and slip order.
    r.codigos.sort();
    r.texto = teste::textoDoPdf(pdf);
    return r;
}

// Prepares the model from the current folder and prints it to pdf. When either step fails, the
// error is the only entry in codigos and paginas stays 0.
PdfLido imprimir(const QString& modelo, const relatorios::Fontes& fontes, const QString& pdf) {
    relatorios::Relatorio r;
    QString erro;
    if (!r.preparar(relatorios::arquivoDoModelo(QDir::currentPath(), modelo), fontes, erro) || !r.gravarPdf(pdf, erro)) {
        PdfLido falha;
        falha.codigos << QStringLiteral("<%1>").arg(erro);
        return falha;
    }
    return lerPdf(pdf);
}

// Formats cents as units and two-digit cents: 3335 gives "33.35" and 5 gives "0.05".
QString centavos(qint64 c) { return QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0')); }

}  // namespace

class TestePixImpressos : public QObject {
    Q_OBJECT

private slots:
    // Without zbarimg on the PATH, no code could be read, so the whole run stops here.
    void initTestCase() { QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(), "zbarimg ausente"); }

    // Three printer densities, one of which cannot fit the minimum module size inside 30 mm.
    void modulosEmPontosInteiros_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("térmica 203 dpi") << 203;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("jato de tinta 360 dpi") << 360;
    }

    // On paper every module is a whole number of the printer's dots, at least 0.4 mm, as many
    // as fit the item's 30 mm; the code is the longest the program writes (an e-mail key of 77
    // characters, every field at its limit).
    void modulosEmPontosInteiros() {
        // Positions in the model are in tenths of a millimetre. The item's centre is at 10 + 3.3 +
        // 15 = 28.3 mm across and 10 + 7.7 + 15 = 32.7 mm down, and that centre is checked later.
        QFETCH(int, dpi);
        QTemporaryDir pasta;
        const QString modelo = pasta.filePath(QStringLiteral("qr.vrel"));
        QFile f(modelo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"titulo": "QR", "principal": "T", "porPagina": 1, "margem": 10, "bandas": {"detalhe": {"altura": 40,
                   "itens": [{"qr": "[PIX_QR]", "x": 3.3, "y": 7.7, "largura": 30, "altura": 30}]}}})");
        f.close();
        auto tabela = std::make_shared<relatorios::Tabela>();
        tabela->colunas = {QStringLiteral("VALOR")};
        tabela->info = {plataforma::FieldInfo{}};
        // 999999999999 cents is the largest amount, making field 54 as long as the program writes
        // it.
        tabela->linhas = {{QVariant(qint64(999999999999))}};
        relatorios::Fonte t;
        t.tabela = tabela;
        // 65 letters plus "@exemplo.com" make 77 characters.
        const pix::DadosPix dados{QString(QStringLiteral("a").repeated(65)) + QStringLiteral("@exemplo.com"),
                                  QStringLiteral("N").repeated(25), QStringLiteral("C").repeated(15)};
        QCOMPARE(dados.chave.size(), 77);
        // The callback turns each row's VALOR into a charge with a 25-character identifier.
        relatorios::acrescentarPix(t, dados, {QStringLiteral("VALOR")}, [](const QVariantList& v) {
            return std::optional<pix::Cobranca>(
                pix::Cobranca{Dinheiro::deCentavos(v.at(0).toLongLong()), QStringLiteral("X").repeated(25), {}});
        });
        relatorios::Relatorio r;
        QString erro;
        QVERIFY2(r.preparar(modelo, {{QStringLiteral("T"), t}}, erro), qPrintable(erro));
        QVERIFY(r.paginar(60000));
        // dpi/254 pixels per tenth of a millimetre renders the page at the printer's own density.
        const QImage pagina = r.imagemDaPagina(0, dpi / 254.0).convertToFormat(QImage::Format_Grayscale8);

        // The same payload is encoded here so that the module count lado is known.
        const QString payload = pix::payload(dados, pix::Cobranca{Dinheiro::deCentavos(999999999999), QStringLiteral("X").repeated(25), {}});
        const pix::ModulosQr qr = pix::codificarQr(payload);
        // The dark modules' box: the finder patterns make it exactly `lado` modules wide.
        QRect caixa;
        // Grows a box over every pixel darker than 128, which gives the code's outer edge.
        for (int y = 0; y < pagina.height(); ++y) {
            const uchar* linha = pagina.constScanLine(y);
            for (int x = 0; x < pagina.width(); ++x)
                if (linha[x] < 128) caixa |= QRect(x, y, 1, 1);
        }
        QCOMPARE(caixa.width(), caixa.height());
        QCOMPARE(caixa.width() % qr.lado, 0);
        const int pontos = caixa.width() / qr.lado;
        // At 203 dpi one dot is 0.125 mm, so 3 dots (0.375 mm) fail and 4 dots (0.5 mm) pass.
        QVERIFY2(pontos * 25.4 / dpi >= 0.4, qPrintable(QString::number(pontos)));
        // As large as fits the item; when even 0.4 mm does not fit (a long code at 203 dpi),
        // the smallest size that scans, spilling evenly around the item.
        const int minimo = pix::pontosPorModulo(dpi);
        // lado + 8 counts the code plus four blank modules on each side. When that fits 300 tenths
        // of a millimetre at the minimum size, one more dot per module must overflow it.
        if ((qr.lado + 8) * minimo * 254.0 / dpi <= 300) {
            QVERIFY((qr.lado + 8) * pontos * 254.0 / dpi <= 300 + 1e-6);
            QVERIFY((qr.lado + 8) * (pontos + 1) * 254.0 / dpi > 300);
        } else {
            QCOMPARE(pontos, minimo);
        }
        // Converted back to tenths of a millimetre, this is compared with the centre (283, 327)
        // within 0.3 mm.
        const QPointF centro = QRectF(caixa).center() * (254.0 / dpi);
        QVERIFY2(qAbs(centro.x() - (100 + 33 + 150)) < 3 && qAbs(centro.y() - (100 + 77 + 150)) < 3, "fora do centro do item");
        // Every module is a solid square of whole pixels, as the code says.
        for (int my = 0; my < qr.lado; ++my)
            for (int mx = 0; mx < qr.lado; ++mx)
                for (const QPoint canto : {QPoint(0, 0), QPoint(pontos - 1, pontos - 1)}) {
                    // Checks the first and last pixel of each module against the encoder's dark or
                    // light value.
                    const QPoint pixel = caixa.topLeft() + QPoint(mx * pontos, my * pontos) + canto;
                    if ((qGray(pagina.pixel(pixel)) < 128) != qr.escuro(mx, my))
                        QFAIL(qPrintable(QStringLiteral("módulo %1,%2").arg(mx).arg(my)));
                }
    }

    // Each row is the path of a model file.
    void documentosDasContas_data() {
        QTest::addColumn<QString>("modelo");
        QTest::newRow("carnê") << QStringLiteral("relatorios/modulo/documentos/Carnes.fr3");
        QTest::newRow("promissória") << QStringLiteral("relatorios/modulo/documentos/Promissoria.fr3");
        QTest::newRow("duplicata") << QStringLiteral("relatorios/modulo/documentos/Duplicata.fr3");
    }

    // Three open instalments and one received: the open ones carry their own code, the
    // received one none (it cannot be paid twice).
    void documentosDasContas() {
        QFETCH(QString, modelo);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        salao(true);
        // salao inserts a single client, so the maximum code is that client.
        const int cliente = sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT MAX(CLI_CODIGO) FROM CLIENTES")).toInt();
        const QList<std::pair<QString, QString>> parcelas = {
            {QStringLiteral("1/3"), QStringLiteral("33.35")}, {QStringLiteral("2/3"), QStringLiteral("1234.56")},
            {QStringLiteral("3/3"), QStringLiteral("0.01")}};
        for (const auto& [parcela, valor] : parcelas)
            teste::executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, "
                                           "REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL) VALUES "
                                           "('CREDIÁRIO', '%1', 'AT 7', %2, CURRENT_DATE, CURRENT_TIME, CURRENT_DATE, %3)")
                                .arg(parcela)
                                .arg(cliente)
                                .arg(valor));
        // This instalment is already received (REC_DT_RECEBIMENTO set), so its slip must not get a
        // code.
        teste::executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_CLIENTE, REC_DT_EMISSAO, "
                                       "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_DT_RECEBIMENTO, REC_VR_TOTAL, "
                                       "REC_VR_RECEBIDO) VALUES ('PAGA', '1/1', %1, CURRENT_DATE, CURRENT_TIME, "
                                       "CURRENT_DATE, CURRENT_DATE, 50, 50)")
                            .arg(cliente));
        // The open instalments in code order give the codes that their identifiers are built from,
        // with the instalment number counting from 1.
        const sql::Linhas codigos = sql::linhas(
            TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT REC_CODIGO FROM RECEBER WHERE REC_DT_RECEBIMENTO IS NULL ORDER BY REC_CODIGO"));
        QCOMPARE(codigos.linhas.size(), 3);
        QStringList esperados;
        for (int i = 0; i < 3; ++i)
            esperados << parcelas[i].second + QLatin1Char(' ') + pix::identificadorDaConta(codigos.linhas[i][0].toInt(), i + 1);
        esperados.sort();
        const relatorios::Consulta todas{QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_CODIGO"), {}};

        const PdfLido com = imprimir(modelo, relatorios::fontesDocumentosReceber(todas), pasta.caminho(QStringLiteral("com.pdf")));
        QCOMPARE(com.codigos, esperados);
        // The slip text changes with the code as well as the image.
        QVERIFY(com.texto.contains(QStringLiteral("Pague com PIX")));

        semPix();
        const PdfLido sem = imprimir(modelo, relatorios::fontesDocumentosReceber(todas), pasta.caminho(QStringLiteral("sem.pdf")));
        QCOMPARE(sem.codigos, QStringList());
        // Without the key neither the code nor the "PIX" text is printed.
        QVERIFY(!sem.texto.contains(QStringLiteral("PIX")));
        // The codes fit the slips: the same pages as without them.
        QCOMPARE(com.paginas, sem.paginas);
        QCOMPARE(com.paginas, modelo.contains(QStringLiteral("Carnes")) ? 2 : 2);
        QDir().mkpath(QStringLiteral(VORN_CAPTURAS));
        const QString nome = QFileInfo(modelo).completeBaseName();
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(QStringLiteral(VORN_CAPTURAS "/pix_contas_") + nome + QStringLiteral(".pdf"));
        QFile::copy(pasta.caminho(QStringLiteral("com.pdf")), QStringLiteral(VORN_CAPTURAS "/pix_contas_") + nome + QStringLiteral(".pdf"));
    }

    // Each row is an index into gerador::modeloCarne.
    void carnesDoGerador_data() {
        QTest::addColumn<int>("modelo");
        QTest::newRow("carnê") << 0;
        QTest::newRow("promissória") << 1;
        QTest::newRow("duplicata") << 2;
    }

    void carnesDoGerador() {
        QFETCH(int, modelo);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        salao(true);
        gerador::abrirDados();
        gerador::Pagador pagador;
        pagador.nome = QStringLiteral("JOSÉ D'ÂNGELO");
        // Stores a three-instalment monthly plan for one payer under the document "NF 1234/B".
        gerador::gravarCarne(pagador, QStringLiteral("NF 1234/B"),
                             gerador::planoDeParcelas(10000, 3, QDate(2027, 1, 31), gerador::Intervalo::Mensal));
        QStringList esperados;
        for (const gerador::ParcelaGravada& p : gerador::parcelasGravadas())
            esperados << centavos(p.centavos) + QLatin1Char(' ') +
                             pix::identificadorDoGerador(QStringLiteral("NF 1234/B"), relatorios::numeroDaParcela(p.rotulo));
        esperados.sort();
        QCOMPARE(esperados.size(), 3);
        // Pins one concrete entry, so the identifier's exact form is checked and not only the code
        // count.
        QVERIFY(esperados.contains(QStringLiteral("33.35 GCNF1234BP01")));

        // Sources are built anew for each print, so the second one is built after semPix.
        const auto fontes = [] {
            return gerador::fontes(gerador::conjuntosCarne(), QStringLiteral("Receber"), gerador::pixDoCarne());
        };
        const PdfLido com = imprimir(gerador::modeloCarne(modelo), fontes(), pasta.caminho(QStringLiteral("com.pdf")));
        QCOMPARE(com.codigos, esperados);
        semPix();
        const PdfLido sem = imprimir(gerador::modeloCarne(modelo), fontes(), pasta.caminho(QStringLiteral("sem.pdf")));
        QCOMPARE(sem.codigos, QStringList());
        QCOMPARE(com.paginas, sem.paginas);
        QFile::remove(QStringLiteral(VORN_CAPTURAS "/pix_gerador_%1.pdf").arg(modelo));
        QFile::copy(pasta.caminho(QStringLiteral("com.pdf")), QStringLiteral(VORN_CAPTURAS "/pix_gerador_%1.pdf").arg(modelo));
    }

    // The receipt carries a code only when asked: the box shows when the salon has a key,
    // starts unticked, and Alt+P ticks it.
    void recibo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        // The salon starts without a key, so the window must hide the PIX box.
        salao(false);
        gerador::abrirDados();
        plataforma::ScopedMessageBoxes caixas;
        {
            // Each window lives in its own scope, so the second is built after the key exists.
            TformModuloRecibo w;
            QVERIFY(w.ChecaPix->isHidden());
        }
        teste::executar(QStringLiteral("UPDATE EMPRESA SET EMP_PIX_CHAVE = '%1'").arg(kChave));
        {
            TformModuloRecibo w;
            w.show();
            // Waiting for activation makes sure a focus widget exists to receive Alt+P.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QVERIFY(!w.ChecaPix->isHidden());
            QVERIFY(!w.ChecaPix->isChecked());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
            QTRY_VERIFY(w.ChecaPix->isChecked());  // a mnemonic clicks as a mouse would, a moment later
            teste::capturar(&w, QStringLiteral("recibo_pix"));
        }
        gerador::Pagador pagador;
        pagador.nome = QStringLiteral("JOÃO");
        gerador::Recibo recibo;
        recibo.numero = 42;
        // 123456 cents and number 42 must read back as "1234.56 RECIBO000042".
        recibo.centavos = 123456;
        recibo.data = QDate(2026, 12, 14);
        recibo.referente = QStringLiteral("CORTE");
        gerador::gravarRecibo(pagador, recibo);
        // Both receipt models, each printed with the code asked for and then without it.
        for (int modelo : {0, 1}) {
            const PdfLido com = imprimir(gerador::modeloRecibo(modelo),
                                         gerador::fontes(gerador::conjuntosRecibo(recibo.codigo), QStringLiteral("Recibos"),
                                                         gerador::pixDoRecibo(true)),
                                         pasta.caminho(QStringLiteral("com.pdf")));
            QCOMPARE(com.codigos, QStringList{QStringLiteral("1234.56 RECIBO000042")});
            QCOMPARE(com.paginas, 1);
            QFile::remove(QStringLiteral(VORN_CAPTURAS "/pix_recibo_%1.pdf").arg(modelo));
            QFile::copy(pasta.caminho(QStringLiteral("com.pdf")), QStringLiteral(VORN_CAPTURAS "/pix_recibo_%1.pdf").arg(modelo));
            const PdfLido sem = imprimir(gerador::modeloRecibo(modelo),
                                         gerador::fontes(gerador::conjuntosRecibo(recibo.codigo), QStringLiteral("Recibos"),
                                                         gerador::pixDoRecibo(false)),
                                         pasta.caminho(QStringLiteral("sem.pdf")));
            // Without the request, no code and no "PIX" text appear even though the key exists.
            QCOMPARE(sem.codigos, QStringList());
            QVERIFY(!sem.texto.contains(QStringLiteral("PIX")));
        }
    }
};

VORN_TEST_MAIN(TestePixImpressos)
#include "tst_pixImpressos.moc"

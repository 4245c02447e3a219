// The documents generator's windows used as a user uses them: typing into the focused box,
// confirming, printing through the preview (the PDF's text is read back), and the rows left
// in the generator's data file.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>

#include "Atalhos.h"
#include "Consultas.h"
#include "Documentos.h"
#include "Gerador.h"
#include "IniFile.h"
#include "MessageBoxes.h"
#include "TestePrograma.h"
#include "Visualizacao.h"
#include "funcaoMoedaExtenso.h"
#include "uBanco.h"
#include "uController.h"
#include "uGeradorCarnes.h"
#include "Teclado.h"
#include "uGeradorCarnesEditar.h"
#include "uModuloCalcularTroco.h"
#include "uModuloRecibo.h"
#include "uProgramaGerador.h"

using plataforma::MessageBoxes;
using teste::teclar;
using plataforma::ScopedMessageBoxes;

namespace {

// Types into whatever has the focus, then presses Enter.
void digitarEEnter(const QString& texto) {
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    teclar(foco, texto);
    // The focus is looked up again for Enter, because typing may have moved it. A failed QVERIFY
    // here returns only from this helper, with the failure recorded.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Gives the box the focus as a click would, empties it and types.
void digitarEm(QWidget* caixa, const QString& texto) {
    // The focus is given and then checked, so typing never lands in another widget. Line edits and
    // editable combo boxes are emptied first; any other widget is typed into as it is.
    caixa->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), caixa);
    if (auto* ed = qobject_cast<QLineEdit*>(caixa)) ed->clear();
    // An editable combo box holds its text in an inner line edit, which is the one emptied.
    if (auto* cb = qobject_cast<QComboBox*>(caixa); cb && cb->lineEdit()) cb->lineEdit()->clear();
    teclar(caixa, texto);
}

// Fills the program's main data with a company and two clients. MARIA SILVA is active with a full
// address and CNPJ; INATIVA has status 0 and must not be offered by the receipt window.
void salao() {
    teste::executar(QStringLiteral(
        "INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, EMP_BAIRRO, "
        "EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS, EMP_SLOGAN) VALUES ('SALÃO BELA FLOR LTDA', 'BELA FLOR', "
        "'11222333000181', '1932345678', 'RUA DAS ACÁCIAS', '120', 'CENTRO', '13010000', 'CAMPINAS', 'SP', 'BRASIL', "
        "'BELEZA É O NOSSO NEGÓCIO')"));
    teste::executar(QStringLiteral(
        "INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN, CLI_STATUS, CLI_LOGADOURO, CLI_NUMERO, CLI_BAIRRO, CLI_CEP, "
        "CLI_CIDADE, CLI_ESTADO) VALUES ('MARIA SILVA', '11.444.777/0001-61', 1, 'AV. BRASIL', '900', 'JARDIM', "
        "'13020000', 'CAMPINAS', 'SP')"));
    teste::executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_STATUS) VALUES ('INATIVA', 0)"));
}

// The PDF kept beside the windows' pictures, to be looked at.
void guardar(const QString& pdf, const QString& nome) {
    const QDir d(QStringLiteral(VORN_CAPTURAS_DIR));
    d.mkpath(QStringLiteral("."));
    // QFile::copy does not overwrite an existing file, so the older copy is removed first.
    QFile::remove(d.filePath(nome + QStringLiteral(".pdf")));
    QFile::copy(pdf, d.filePath(nome + QStringLiteral(".pdf")));
}

// After a modal window closed, the window under it takes the keyboard again.
void reativar(QWidget* janela) {
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela));
}

// Writes the next print preview to a PDF and closes it, waiting for it to open.
void fecharVisualizacaoQuandoAbrir(const QString& destino, bool& gravou, int tentativas = 200) {
    // The preview is modal, so this timer fires inside its event loop. It retries every 10 ms up
    // to tentativas times. If no preview ever appears, gravou is left as it was. gravou is
    // captured by reference and must outlive the timers.
    QTimer::singleShot(10, [=, &gravou] {
        auto* v = qobject_cast<relatorios::TformVisualizarRelatorio*>(QApplication::activeModalWidget());
        if (!v) {
            if (tentativas > 0) fecharVisualizacaoQuandoAbrir(destino, gravou, tentativas - 1);
            return;
        }
        teste::capturar(v, QStringLiteral("carne_visualizacao"));
        QString erro;
        // The preview's report is written to the PDF before the close button ends the modal loop.
        gravou = v->relatorio().gravarPdf(destino, erro);
        v->bntFechar->click();
    });
}

qint64 contar(const char* tabela) {
    return sql::valor(gerador::CONEXAO, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toLongLong();
}

QString semEspacosRepetidos(QString s) {
    // Text read back from a PDF has line breaks and runs of spaces where the layout wrapped.
    // Collapsing them lets a phrase be matched whole.
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    return s.replace(brancos, QStringLiteral(" "));
}

// A booklet window filled with a payer, n instalments of a total and a first due date.
void preencherCarne(TformGeradorCarnes& w, const QString& nome, const QString& parcelas, const QString& total,
                    const QDate& primeiro) {
    digitarEm(w.ed_nome, nome);
    digitarEm(w.ed_parcelas, parcelas);
    digitarEm(w.ed_valor_total, total);
    // The due date is set directly rather than typed.
    w.vencimento->setDate(primeiro);
}

}  // namespace

class TesteJanelasGerador : public QObject {
    Q_OBJECT

private slots:
    // Runs before every case. It empties the controller's registered operations, so the generator
    // starts unregistered each time.
    void init() { controller::removerRegistros(); }

    // "Gerador Financeiro..." has a window: the generator with its three buttons, its data
    // file created in the program folder.
    void geradorRegistradoComTresBotoes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        // The operation becomes available only after the documents module registers its
        // operations.
        QVERIFY(!controller::disponivel(controller::Operacao::GeradorFinanceiro));
        registrarOperacoesDeDocumentos();
        QVERIFY(controller::disponivel(controller::Operacao::GeradorFinanceiro));
        TformProgramaGerador w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral(".:: Gerador Financeiro ::."));
        // Room for the whole caption in a bold title font beside the title bar's buttons.
        QFont negrito = w.font();
        negrito.setBold(true);
        // The window must be at least as wide as the bold caption plus 120 pixels.
        QVERIFY2(w.width() >= QFontMetrics(negrito).horizontalAdvance(w.windowTitle()) + 120,
                 qPrintable(QString::number(w.width())));
        // Opening the window opens the generator's data file, created as gerador_dados.db3 in the
        // program folder.
        QVERIFY(w.dadosAbertos());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.bntGerarCarne));
        QCOMPARE(plataforma::semAtalho(w.bntGerarCarne->text()), QStringLiteral("Gerar Carnê"));
        QCOMPARE(plataforma::semAtalho(w.bntGerarRecibo->text()), QStringLiteral("Gerar Recibo"));
        QCOMPARE(plataforma::semAtalho(w.bntCalcularTroco->text()), QStringLiteral("Calcular Troco"));
        QVERIFY(QFile::exists(pasta.caminho(QStringLiteral("gerador_dados.db3"))));
        teste::capturar(&w, QStringLiteral("gerador"));
    }

    // A receipt typed from the keyboard, stored and printed; pressing again stores the same
    // receipt; a second receipt for a salon client gets the next number and its own payer,
    // and the first keeps its payer. The model chosen is remembered.
    void reciboDigitadoImpressoEGuardado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        salao();
        gerador::abrirDados();
        // Message boxes are recorded in caixas.boxes.shown and answered with defaultAnswer, so
        // none blocks the run.
        ScopedMessageBoxes caixas;
        qint64 primeiro = 0;
        {
            TformModuloRecibo w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(w.windowTitle(), QStringLiteral(".:: Recibo de Pagamento ::."));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_nome));
            // Only MARIA SILVA is offered; INATIVA, with status 0, is left out.
            QCOMPARE(w.ed_nome->count(), 1);  // the active client only
            QCOMPARE(w.ed_numero->text(), QStringLiteral("1"));
            QCOMPARE(w.ed_data->date(), QDate::currentDate());
            // The kind label stays empty until a taxpayer number has been typed.
            QCOMPARE(w.lb_status_doc_fin->text(), QString());  // no kind before a number
            // The name is typed in lower case; the printed receipt shows it in upper case.
            digitarEEnter(QStringLiteral("joão d'ávila"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_doc_fin));
            digitarEEnter(QStringLiteral("529.982.247-25"));
            QCOMPARE(w.ed_doc_fin->text(), QStringLiteral("529.982.247-25"));
            QCOMPARE(w.lb_status_doc_fin->text(), QStringLiteral("CPF"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_valor));
            digitarEEnter(QStringLiteral("1234,56"));
            // The amount's words appear when Enter leaves the amount box.
            QCOMPARE(w.DBEdit9->text(), QStringLiteral("um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_data));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_referente));
            teclar(QApplication::focusWidget(), QStringLiteral("corte, escova e hidratação"));
            w.ed_modelo->setCurrentIndex(0);
            teste::capturar(&w, QStringLiteral("recibo"));
            QVERIFY(caixas.boxes.shown.isEmpty());

            const QString pdf = pasta.caminho(QStringLiteral("recibo1.pdf"));
            // The click opens the preview, which is written to pdf and closed; the PDF's text is
            // returned.
            const QString texto = semEspacosRepetidos(teste::imprimirPelaVisualizacao(
                [&] { QTest::mouseClick(w.bntConfirmar, Qt::LeftButton); }, pdf, QStringLiteral("recibo_visualizacao")));
            guardar(pdf, QStringLiteral("recibo_modelo01"));
            reativar(&w);
            for (const QString& esperado :
                 {QStringLiteral("RECIBO"), QStringLiteral("SALÃO BELA FLOR LTDA"),
                  QStringLiteral("Recebi(emos) de JOÃO D'ÁVILA, CPF 529.982.247-25, a importância de R$ 1.234,56 (um mil, "
                                 "duzentos e trinta e quatro reais e cinquenta e seis centavos), referente a CORTE, ESCOVA E "
                                 "HIDRATAÇÃO."),
                  QStringLiteral("CAMPINAS, %1 de").arg(QDate::currentDate().day()), QStringLiteral("11.222.333/0001-81")})
                QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral("\n---\n") + texto));
            // One receipt stored in the generator's file after the first print.
            QCOMPARE(contar("RECIBOS"), qint64(1));
            primeiro = w.recibo().codigo;

            // Pressing again with another amount: the same receipt, the same payer row.
            digitarEm(w.ed_valor, QStringLiteral("10"));
            const QString outra = teste::imprimirPelaVisualizacao([&] { w.bntConfirmar->click(); },
                                                                  pasta.caminho(QStringLiteral("recibo1b.pdf")));
            QVERIFY2(semEspacosRepetidos(outra).contains(QStringLiteral("R$ 10,00 (dez reais)")), qPrintable(outra));
            reativar(&w);
            // A salon without a city: the date line starts with the day, never with a comma.
            teste::executar(QStringLiteral("UPDATE EMPRESA SET EMP_CIDADE = NULL"));
            const QString semCidade = teste::imprimirPelaVisualizacao(
                [&] { w.bntConfirmar->click(); }, pasta.caminho(QStringLiteral("recibo1c.pdf")));
            QVERIFY2(!semCidade.contains(QStringLiteral(", %1 de ").arg(QDate::currentDate().day())), qPrintable(semCidade));
            QVERIFY2(semCidade.contains(QStringLiteral("%1 de ").arg(QDate::currentDate().day())), qPrintable(semCidade));
            reativar(&w);
            QCOMPARE(contar("RECIBOS"), qint64(1));
            // CLIENTES here is the generator file's table, not the one salao filled. It holds only
            // the receipt's payer.
            QCOMPARE(contar("CLIENTES"), qint64(1));
            // Model 02 is picked before closing; config.ini is read below after the window is
            // gone.
            w.ed_modelo->setCurrentIndex(1);
            w.close();
        }
        QCOMPARE(plataforma::IniFile(pasta.caminho(QStringLiteral("config.ini")))
                     .readString(QStringLiteral("Recibos"), QStringLiteral("modelo_selecionado")),
                 QStringLiteral("1"));

        TformModuloRecibo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.ed_modelo->currentText(), QStringLiteral("Modelo 02"));
        // The new window starts from the saved model, and the number follows receipt 1.
        QCOMPARE(w.ed_numero->text(), QStringLiteral("2"));
        QVERIFY(w.ed_doc_fin->text().isEmpty());
        // A salon client, typed in other letter case: her document comes from the register.
        digitarEEnter(QStringLiteral("maria silva"));
        QCOMPARE(w.ed_doc_fin->text(), QStringLiteral("11.444.777/0001-61"));
        QCOMPARE(w.lb_status_doc_fin->text(), QStringLiteral("CNPJ"));
        digitarEm(w.ed_valor, QStringLiteral("80"));
        digitarEm(w.ed_referente, QStringLiteral("pacote de unhas"));
        const QString pdf = pasta.caminho(QStringLiteral("recibo2.pdf"));
        const QString texto = semEspacosRepetidos(teste::imprimirPelaVisualizacao([&] { w.bntConfirmar->click(); }, pdf));
        guardar(pdf, QStringLiteral("recibo_modelo02"));
        // Model 02 prints two copies of the receipt.
        QVERIFY2(texto.contains(QStringLiteral("1ª VIA")) && texto.contains(QStringLiteral("2ª VIA")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("MARIA SILVA, CNPJ 11.444.777/0001-61")), qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("JOÃO")));
        QCOMPARE(w.recibo().numero, qint64(2));
        // The first receipt still points at JOÃO's payer row after MARIA's receipt was stored.
        QCOMPARE(sql::valor(gerador::CONEXAO, QStringLiteral("SELECT C.CLI_NOME FROM RECIBOS R JOIN CLIENTES C ON "
                                                             "C.CLI_CODIGO = R.RECIBO_CLIENTE WHERE R.RECIBO_CODIGO = :c"),
                            {{QStringLiteral("c"), primeiro}})
                     .toString(),
                 QStringLiteral("JOÃO D'ÁVILA"));
        // MARIA's row in the generator file carries the CEP copied from the register.
        QCOMPARE(sql::valor(gerador::CONEXAO, QStringLiteral("SELECT CLI_CEP FROM CLIENTES WHERE CLI_NOME = 'MARIA SILVA'"))
                     .toString(),
                 QStringLiteral("13020000"));
        // The first model prints the payer's address, its CEP formatted.
        w.ed_modelo->setCurrentIndex(0);
        const QString comEndereco = semEspacosRepetidos(
            teste::imprimirPelaVisualizacao([&] { w.bntConfirmar->click(); }, pasta.caminho(QStringLiteral("recibo2a.pdf"))));
        QVERIFY2(comEndereco.contains(QStringLiteral("Endereço do pagador: AV. BRASIL, 900 - JARDIM - CAMPINAS/SP - CEP 13020-000")),
                 qPrintable(comEndereco));
        QVERIFY(caixas.boxes.shown.isEmpty());
        w.close();
    }

    // A number typed by hand is stored; the next automatic number follows it; switching the
    // manual number off gives the automatic one back.
    void reciboComNumeroManual() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        gerador::abrirDados();
        ScopedMessageBoxes caixas;
        {
            TformModuloRecibo w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // The number is read-only by default. Checking the box makes it editable and moves the
            // focus to it.
            QVERIFY(w.ed_numero->isReadOnly());
            w.ChecaManual->click();
            QVERIFY(!w.ed_numero->isReadOnly());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_numero));
            teclar(QApplication::focusWidget(), QStringLiteral("500"));
            // Unchecking discards the typed 500 and shows the automatic number again.
            w.ChecaManual->click();
            QCOMPARE(w.ed_numero->text(), QStringLiteral("1"));
            QVERIFY(w.ed_numero->isReadOnly());
            w.ChecaManual->click();
            // Everything is selected so the typed 500 replaces the automatic number instead of
            // being appended to it.
            w.ed_numero->selectAll();
            teclar(QApplication::focusWidget(), QStringLiteral("500"));
            digitarEm(w.ed_nome, QStringLiteral("ANA"));
            digitarEm(w.ed_valor, QStringLiteral("15"));
            digitarEm(w.ed_referente, QStringLiteral("ESCOVA"));
            const QString t = teste::imprimirPelaVisualizacao([&] { w.bntConfirmar->click(); },
                                                              pasta.caminho(QStringLiteral("m.pdf")));
            QVERIFY2(t.contains(QStringLiteral("500")), qPrintable(t));
            QVERIFY(caixas.boxes.shown.isEmpty());
        }
        QCOMPARE(sql::valor(gerador::CONEXAO, QStringLiteral("SELECT RECIBO_NUMERO FROM RECIBOS")).toLongLong(), qint64(500));
        TformModuloRecibo w;
        // A new window proposes the highest stored number plus one.
        QCOMPARE(w.ed_numero->text(), QStringLiteral("501"));
    }

    // What the receipt refuses, with the message and where the focus goes; nothing is stored.
    void reciboRecusado_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("referente");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("sem nome") << "" << "" << "10" << "X" << "Informe o nome." << "ed_nome";
        // An empty box and a plain "0" both ask for the amount, while "0,00" and negatives get the
        // must-be-positive message.
        QTest::newRow("valor vazio") << "ANA" << "" << "" << "X" << "Informe o valor do recibo" << "ed_valor";
        QTest::newRow("valor zero") << "ANA" << "" << "0" << "X" << "Informe o valor do recibo" << "ed_valor";
        QTest::newRow("zero com centavos") << "ANA" << "" << "0,00" << "X" << "O valor do recibo deve ser maior que zero."
                                           << "ed_valor";
        QTest::newRow("negativo") << "ANA" << "" << "-5" << "X" << "O valor do recibo deve ser maior que zero." << "ed_valor";
        QTest::newRow("três decimais") << "ANA" << "" << "12,345" << "X"
                                       << "O valor informado em \"valor do recibo\" (\"12,345\") não foi aceito: informe no máximo duas casas decimais, até R$ 9.999.999.999.999,99."
                                       << "ed_valor";
        QTest::newRow("sem referente") << "ANA" << "" << "10" << "" << "Informe o campo Referente." << "ed_referente";
        // The check digits do not match: the same number ending in 5 is accepted elsewhere in
        // these cases.
        QTest::newRow("CPF inválido") << "ANA" << "52998224726" << "10" << "X" << "CPF inválido" << "ed_doc_fin";
        QTest::newRow("12 dígitos") << "ANA" << "123456789012" << "10" << "X" << "Se for CPF tem que ter 11 digitos"
                                    << "ed_doc_fin";
    }
    void reciboRecusado() {
        QFETCH(QString, nome);
        QFETCH(QString, doc);
        QFETCH(QString, valor);
        QFETCH(QString, referente);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        teste::PastaPrograma pasta;
        pasta.conectar();
        gerador::abrirDados();
        ScopedMessageBoxes caixas;
        TformModuloRecibo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        digitarEm(w.ed_nome, nome);
        digitarEm(w.ed_valor, valor);
        digitarEm(w.ed_referente, referente);
        // The taxpayer box last: a bad number keeps the focus there.
        digitarEm(w.ed_doc_fin, doc);
        // Earlier boxes are cleared, so the last recorded text is the refusal itself.
        caixas.boxes.clear();
        // bntConfirmarClick returns false when the receipt is refused.
        QVERIFY(!w.bntConfirmarClick());
        QVERIFY(!caixas.boxes.shown.isEmpty());
        QVERIFY2(caixas.boxes.lastText().startsWith(mensagem), qPrintable(caixas.boxes.lastText()));
        QCOMPARE(caixas.boxes.shown.last().kind, MessageBoxes::Kind::Warning);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        QCOMPARE(contar("RECIBOS"), qint64(0));
    }

    // Ten instalments with the editor: one edited to 33,33 through its boxes; every printed
    // instalment's words are those of its own amount; the labels and due dates are right.
    // Then the same booklet as promissory notes (the guarantors printed) and trade bills.
    void carneDeDezParcelasEditado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        salao();
        gerador::abrirDados();
        ScopedMessageBoxes caixas;
        TformGeradorCarnes w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral(".:: Carnês, Promissórias e Duplicatas ::."));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_nome));
        // A new booklet starts with a due date one month ahead, monthly steps and zero
        // instalments.
        QCOMPARE(w.vencimento->date(), QDate::currentDate().addMonths(1));
        QCOMPARE(w.Intervalo->currentText(), QStringLiteral("Mensal"));
        QCOMPARE(w.ed_parcelas->text(), QStringLiteral("0"));
        digitarEEnter(QStringLiteral("josé d'ângelo"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_doc_fin));
        digitarEEnter(QStringLiteral("52998224725"));
        QCOMPARE(w.lb_status_doc_fin->text(), QStringLiteral("CPF"));
        // Enter walks the address boxes in order: street, number, complement (left empty),
        // district, CEP and city.
        digitarEEnter(QStringLiteral("rua são bento"));
        digitarEEnter(QStringLiteral("45"));
        digitarEEnter(QString());
        digitarEEnter(QStringLiteral("centro"));
        digitarEEnter(QStringLiteral("13010-100"));
        digitarEEnter(QStringLiteral("campinas"));
        // The state is chosen by setting the combo box directly.
        w.ed_estado->setCurrentIndex(w.ed_estado->findText(QStringLiteral("SP")));
        digitarEm(w.ed_documento, QStringLiteral("NF 1234"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ed_parcelas));
        digitarEm(w.ed_parcelas, QStringLiteral("10"));
        digitarEm(w.ed_valor_total, QStringLiteral("1000"));
        // The instalment box shows total divided by count: 1000 / 10 = 100,00.
        QCOMPARE(w.ed_valor_parcela->text(), QStringLiteral("R$ 100,00"));
        w.vencimento->setDate(QDate(2027, 1, 31));
        w.checkEditar->setChecked(true);
        // The booklet model hides both the guarantor and IE boxes.
        QVERIFY(w.lb_av1->isHidden() && w.ed_id->isHidden());
        teste::capturar(&w, QStringLiteral("carnes"));

        // The editor as a user works it: the second instalment, its amount typed, stored.
        bool editou = false;
        bool visualizou = false;
        const QString pdf = pasta.caminho(QStringLiteral("carne.pdf"));
        // Runs while the editor is modal. Row 1 is the second instalment. bntEditar puts the focus
        // on the amount box, and moving to the next row stores what was typed. Column 2 of the
        // grid holds the amount.
        auto trabalharNoEditor = [&](TformGeradorCarnesEditar& e) {
            QVERIFY(QTest::qWaitForWindowActive(&e));
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.ed_valor));
            QCOMPARE(e.windowTitle(), QStringLiteral(".:: Carnês Editar ::."));
            QCOMPARE(e.grade->rowCount(), 10);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.ed_valor));
            e.bntProximo->click();
            QCOMPARE(e.linhaAtual(), 1);
            e.bntEditar->click();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.ed_valor));
            teclar(QApplication::focusWidget(), QStringLiteral("33,33"));
            // Moving on stores it.
            e.bntProximo->click();
            QCOMPARE(e.linhaAtual(), 2);
            QCOMPARE(e.grade->item(1, 2)->text(), QStringLiteral("33,33"));
            teste::capturar(&e, QStringLiteral("carnes_editar"));
            e.bntAnterior->click();
            // A zero is typed back on the second instalment and not stored, leaving an unsaved
            // edit.
            e.ed_valor->clear();
            teclar(e.ed_valor, QStringLiteral("0"));
            // Esc with an amount typed and not stored asks; "Não" keeps the editor.
            caixas.boxes.defaultAnswer = false;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Descartar as alterações?"));
            QVERIFY(e.isVisible());
            caixas.boxes.defaultAnswer = true;
            caixas.boxes.clear();
            // Finishing with the zero still typed is refused, and the editor stays open.
            e.bntFinalizar->click();
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("O valor da parcela deve ser maior que zero."));
            QVERIFY(e.isVisible());
            e.ed_valor->clear();
            teclar(e.ed_valor, QStringLiteral("33,33"));
            e.bntFinalizar->click();
            QVERIFY(!e.isVisible());
            editou = true;
        };
        // The window calls this hook before printing. The editor is run modally, and a zero-delay
        // timer does the work inside its event loop. The preview closer is armed only after the
        // editor returns, so it finds the preview the window opens next.
        w.abrirEditor = [&](QWidget* pai) {
            TformGeradorCarnesEditar e(pai);
            QTimer::singleShot(0, [&] {
                trabalharNoEditor(e);
                // A failed check returns from the lambda early; rejecting then ends exec so the
                // run cannot hang.
                if (e.isVisible()) e.reject();  // a failed check must not leave it open
            });
            e.exec();
            // The preview opens next: it is written to a PDF and closed.
            fecharVisualizacaoQuandoAbrir(pdf, visualizou);
        };
        caixas.boxes.clear();
        QTest::mouseClick(w.bntConfirmar, Qt::LeftButton);
        QVERIFY(visualizou);
        reativar(&w);
        const QString texto = teste::textoDoPdf(pdf);
        guardar(pdf, QStringLiteral("carne_dez_parcelas"));
        QVERIFY(editou);
        // The only message: the editor's refusal of a zero amount.
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("O valor da parcela deve ser maior que zero."));
        QCOMPARE(plataforma::semAtalho(w.bntConfirmar->text()), QStringLiteral("CONFIRMAR E IMPRIMIR"));
        const auto parcelas = gerador::parcelasGravadas();
        QCOMPARE(int(parcelas.size()), 10);
        QCOMPARE(parcelas[1].centavos, qint64(3333));
        // Instalment 2 falls on 28 February from 31 January; instalment 10 falls on 31 October.
        QCOMPARE(parcelas[1].vencimento, QDate(2027, 2, 28));
        QCOMPARE(parcelas[9].rotulo, QStringLiteral("10/10"));
        QCOMPARE(parcelas[9].vencimento, QDate(2027, 10, 31));
        for (const auto& p : parcelas) QCOMPARE(p.extenso, funcaoMoedaExtensoCentavos(p.centavos));
        const QString plano = semEspacosRepetidos(texto);
        // Nine instalments of 100,00 and one of 33,33: the edit does not spread the difference
        // over the others.
        QCOMPARE(plano.count(QStringLiteral("cem reais")), 9);
        QCOMPARE(plano.count(QStringLiteral("trinta e três reais e trinta e três centavos")), 1);
        QVERIFY2(!plano.contains(QStringLiteral("trinta e cinco centavos")), qPrintable(plano));
        for (const QString& esperado : {QStringLiteral("10/10"), QStringLiteral("31/01/2027"), QStringLiteral("28/02/2027"),
                                        QStringLiteral("R$ 33,33"), QStringLiteral("JOSÉ D'ÂNGELO CPF/CNPJ: 529.982.247-25"),
                                        QStringLiteral("RUA SÃO BENTO, 45 - CENTRO - CAMPINAS/SP - CEP 13010-100"),
                                        QStringLiteral("SALÃO BELA FLOR LTDA"), QStringLiteral("NF 1234")})
            QVERIFY2(plano.contains(esperado), qPrintable(esperado + QStringLiteral("\n---\n") + plano));

        // Promissory notes, with the guarantors; confirming again replaces the booklet.
        w.checkEditar->setChecked(false);
        w.ed_modelo->setCurrentIndex(1);
        QVERIFY(!w.lb_av1->isHidden() && !w.ed_av2->isHidden() && w.ed_id->isHidden());
        // The guarantor's text is typed in lower case; the note prints it in upper case.
        digitarEm(w.ed_av1, QStringLiteral("pedro alves cpf 111.444.777-35"));
        const QString nota = semEspacosRepetidos(
            teste::imprimirPelaVisualizacao([&] { w.bntConfirmar->click(); }, pasta.caminho(QStringLiteral("nota.pdf"))));
        guardar(pasta.caminho(QStringLiteral("nota.pdf")), QStringLiteral("carne_promissorias"));
        reativar(&w);
        QVERIFY2(nota.contains(QStringLiteral("NOTA PROMISSÓRIA")) && nota.contains(QStringLiteral("Avalista: PEDRO ALVES CPF 111.444.777-35")),
                 qPrintable(nota));
        // With editing off, the plan is regenerated: all ten instalments are 100,00 again, the
        // 33,33 edit is gone, and the rows are replaced, not added.
        QCOMPARE(nota.count(QStringLiteral("cem reais")), 10);
        QCOMPARE(contar("RECEBER"), qint64(10));
        QCOMPARE(contar("CLIENTES"), qint64(1));

        // Trade bills, with the IE.
        w.ed_modelo->setCurrentIndex(2);
        // The trade-bill model shows the IE box and hides the guarantors.
        QVERIFY(w.lb_av1->isHidden() && !w.ed_id->isHidden());
        digitarEm(w.ed_id, QStringLiteral("123.456.789.110"));
        const QString dup = semEspacosRepetidos(
            teste::imprimirPelaVisualizacao([&] { w.bntConfirmar->click(); }, pasta.caminho(QStringLiteral("dup.pdf"))));
        guardar(pasta.caminho(QStringLiteral("dup.pdf")), QStringLiteral("carne_duplicatas"));
        QVERIFY2(dup.contains(QStringLiteral("DUPLICATA")) && dup.contains(QStringLiteral("123.456.789.110")), qPrintable(dup));
        w.close();
        const plataforma::IniFile ini(pasta.caminho(QStringLiteral("config.ini")));
        // The last model used, index 2, is saved under Carnes on closing.
        QCOMPARE(ini.readString(QStringLiteral("Carnes"), QStringLiteral("modelo_selecionado")), QStringLiteral("2"));
    }

    // What the booklet refuses; nothing is stored and no preview opens.
    void carneRecusado_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("parcelas");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("sem nome") << "" << "3" << "100" << "Informe o nome." << "ed_nome";
        // Zero instalments, more than 120, a zero total and a negative total each have their own
        // message.
        QTest::newRow("zero parcelas") << "ANA" << "0" << "100" << "Informe a quantidade de parcelas!" << "ed_parcelas";
        QTest::newRow("121 parcelas") << "ANA" << "121" << "100"
                                      << "Desculpe, mas 120 parcelas já dá 10 anos.\r\n\r\nTenho certeza que você não "
                                         "precisa mais que isso!"
                                      << "ed_parcelas";
        QTest::newRow("total zero") << "ANA" << "3" << "0" << "Informe o valor total!" << "ed_valor_total";
        QTest::newRow("total negativo") << "ANA" << "3" << "-100" << "O valor total deve ser maior que zero."
                                        << "ed_valor_total";
        QTest::newRow("três decimais") << "ANA" << "3" << "100,005"
                                       << "O valor informado em \"valor total\" (\"100,005\") não foi aceito: informe no máximo duas casas decimais, até R$ 9.999.999.999.999,99."
                                       << "ed_valor_total";
    }
    void carneRecusado() {
        QFETCH(QString, nome);
        QFETCH(QString, parcelas);
        QFETCH(QString, total);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        teste::PastaPrograma pasta;
        pasta.conectar();
        gerador::abrirDados();
        ScopedMessageBoxes caixas;
        TformGeradorCarnes w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        preencherCarne(w, nome, parcelas, total, QDate(2027, 3, 31));
        // Refused: false, and the preview (the last step) was not reached.
        QVERIFY(!w.bntConfirmarClick());
        QCOMPARE(caixas.boxes.lastText(), mensagem);
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        QCOMPARE(contar("RECEBER"), qint64(0));
    }

    // The payer's street, number and complement print joined by commas, the empty ones left
    // out; the salon's line on the booklet carries its complement too.
    void carneComComplemento_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("complemento");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("só número") << QStringLiteral("1500") << QString() << QStringLiteral("RUA DO SOL, 1500 - CENTRO");
        QTest::newRow("só complemento") << QString() << QStringLiteral("loja 3") << QStringLiteral("RUA DO SOL, LOJA 3 - CENTRO");
        QTest::newRow("ambos") << QStringLiteral("1500") << QStringLiteral("loja 3")
                               << QStringLiteral("RUA DO SOL, 1500, LOJA 3 - CENTRO");
    }
    void carneComComplemento() {
        QFETCH(QString, numero);
        QFETCH(QString, complemento);
        QFETCH(QString, esperado);
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        salao();
        // The salon gets a complement, so its own line on the booklet must carry it.
        teste::executar(QStringLiteral("UPDATE EMPRESA SET EMP_COMPLEMENTO = 'SALA 5'"));
        gerador::abrirDados();
        ScopedMessageBoxes caixas;
        TformGeradorCarnes w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        preencherCarne(w, QStringLiteral("ANA"), QStringLiteral("1"), QStringLiteral("100"), QDate(2027, 1, 29));
        digitarEm(w.ed_logradouro, QStringLiteral("rua do sol"));
        digitarEm(w.ed_numero, numero);
        digitarEm(w.ed_complemento, complemento);
        digitarEm(w.ed_bairro, QStringLiteral("centro"));
        const QString pdf = pasta.caminho(QStringLiteral("c.pdf"));
        const QString t = semEspacosRepetidos(teste::imprimirPelaVisualizacao([&] { w.bntConfirmar->click(); }, pdf));
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        // The data tag's spaces become underscores, giving one saved PDF per row.
        guardar(pdf, QStringLiteral("carne_complemento_") + QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QVERIFY2(t.contains(esperado), qPrintable(esperado + QStringLiteral("\n---\n") + t));
        // An empty number or complement must not leave a dangling comma.
        QVERIFY2(!t.contains(QStringLiteral(", -")) && !t.contains(QStringLiteral(" , ")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("RUA DAS ACÁCIAS, 120, SALA 5 - CENTRO - CAMPINAS/SP")), qPrintable(t));
    }

    // 120 instalments are accepted and their labels print whole.
    // The booklet changed elsewhere in the program shows in the open editor at once, on the same
    // instalment; an amount typed and not stored holds the refresh back until it is undone.
    void editorAcompanhaAsMudancas() {
        teste::PastaPrograma pasta(false);
        gerador::abrirDados();
        gerador::Pagador p;
        p.nome = QStringLiteral("ANA");
        gerador::gravarCarne(p, QString(), gerador::planoDeParcelas(100000, 10, QDate(2027, 1, 31), gerador::Intervalo::Mensal));
        // Drains the notices of the booklet just stored before the editor opens, so only the later
        // changes reach it.
        QCoreApplication::processEvents();
        ScopedMessageBoxes caixas;
        TformGeradorCarnesEditar e;
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        e.bntProximo->click();
        e.bntProximo->click();
        QCOMPARE(e.linhaAtual(), 2);
        const auto parcelas = gerador::parcelasGravadas();
        // A change made outside the editor reaches it through the event loop; QTRY waits for the
        // refresh.
        gerador::alterarParcela(parcelas[0].codigo, parcelas[0].vencimento, 1234);
        QTRY_COMPARE(e.grade->item(0, 2)->text(), QStringLiteral("12,34"));
        QCOMPARE(e.linhaAtual(), 2);

        // An amount typed on row 2 and not stored holds the refresh back.
        e.ed_valor->setText(QStringLiteral("55,55"));
        gerador::alterarParcela(parcelas[0].codigo, parcelas[0].vencimento, 2000);
        QTest::qWait(400);
        // 400 ms later the grid still shows the old 12,34, and the typed text is kept.
        QCOMPARE(e.grade->item(0, 2)->text(), QStringLiteral("12,34"));
        QCOMPARE(e.ed_valor->text(), QStringLiteral("55,55"));
        // 100,00 is row 2's stored amount (100000 / 10), so the edit is undone and the held
        // refresh goes through.
        e.ed_valor->setText(QStringLiteral("100,00"));
        QTRY_COMPARE(e.grade->item(0, 2)->text(), QStringLiteral("20,00"));
        QCOMPARE(e.linhaAtual(), 2);
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    void centoEVinteParcelas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        gerador::abrirDados();
        ScopedMessageBoxes caixas;
        TformGeradorCarnes w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        preencherCarne(w, QStringLiteral("ANA"), QStringLiteral("120"), QStringLiteral("100"), QDate(2027, 1, 29));
        // 10000 / 120 gives 83, shown as the rounded 0,80.
        QCOMPARE(w.ed_valor_parcela->text(), QStringLiteral("R$ 0,80"));
        const QString t = teste::imprimirPelaVisualizacao([&] { w.bntConfirmar->click(); }, pasta.caminho(QStringLiteral("c.pdf")));
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        QVERIFY2(t.contains(QStringLiteral("120/120")) && t.contains(QStringLiteral("100/120")), qPrintable(t.left(2000)));
        QCOMPARE(contar("RECEBER"), qint64(120));
        // REC_VR_TOTAL is in reais; times 100 and rounded, the sum is the 10000 centavos typed.
        QCOMPARE(sql::valor(gerador::CONEXAO, QStringLiteral("SELECT CAST(ROUND(SUM(REC_VR_TOTAL) * 100) AS INTEGER) FROM RECEBER")).toLongLong(),
                 qint64(10000));
        // The 120th due date is 119 months after 29 January 2027, which is 29 December 2036.
        QCOMPARE(gerador::parcelasGravadas().back().vencimento, QDate(2036, 12, 29));
    }

    // A row refused while the booklet is stored: the error box with the technical text, no
    // preview, and the earlier booklet as it was.
    void falhaAoGerarNaoImprime() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));
        gerador::abrirDados();
        gerador::Pagador antigo;
        antigo.nome = QStringLiteral("ANTIGO");
        gerador::gravarCarne(antigo, QString(), gerador::planoDeParcelas(20000, 2, QDate(2027, 1, 1), gerador::Intervalo::Mensal));
        // The trigger refuses the third of the five new instalments after two have been inserted.
        sql::executar(gerador::CONEXAO, QStringLiteral("CREATE TRIGGER FALHA BEFORE INSERT ON RECEBER WHEN NEW.REC_PARCELA "
                                                       "= '3/5' BEGIN SELECT RAISE(ABORT, 'falha simulada'); END"));
        ScopedMessageBoxes caixas;
        TformGeradorCarnes w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        preencherCarne(w, QStringLiteral("NOVO"), QStringLiteral("5"), QStringLiteral("500"), QDate(2027, 1, 1));
        QVERIFY(!w.bntConfirmarClick());
        QCOMPARE(caixas.boxes.shown.size(), 1);
        // A storage failure is shown as an error box, not a warning, with the database's own text
        // quoted.
        QCOMPARE(caixas.boxes.shown.last().kind, MessageBoxes::Kind::Error);
        QVERIFY2(caixas.boxes.lastText().startsWith(
                     QStringLiteral("Erro ao gerar parcelas, verifique suas informações.\r\n\r\nDados técnicos do erro: \" ")) &&
                     caixas.boxes.lastText().contains(QStringLiteral("falha simulada")),
                 qPrintable(caixas.boxes.lastText()));
        QCOMPARE(plataforma::semAtalho(w.bntConfirmar->text()), QStringLiteral("CONFIRMAR E IMPRIMIR"));
        const auto parcelas = gerador::parcelasGravadas();
        // The earlier two-instalment booklet is still there after the failure.
        QCOMPARE(int(parcelas.size()), 2);
        QCOMPARE(parcelas.back().rotulo, QStringLiteral("2/2"));
        QCOMPARE(gerador::ultimoPagador().nome, QStringLiteral("ANTIGO"));
    }

    // The change: typed amounts shown with "R$ " once left, the change and the subtraction,
    // negative when less is received.
    void calcularTroco() {
        // No data file is opened; the change window needs none.
        teste::PastaPrograma pasta(false);
        ScopedMessageBoxes caixas;
        TformModuloCalcularTroco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral(".:: CALCULAR TROCO ::."));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edVenda));
        digitarEEnter(QStringLiteral("32,50"));
        // Leaving the sale box with Enter adds the "R$ " prefix.
        QCOMPARE(w.edVenda->text(), QStringLiteral("R$ 32,50"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edRecebido));
        teclar(QApplication::focusWidget(), QStringLiteral("50"));
        // The change and the subtraction update as each key is typed in the received box.
        QCOMPARE(w.lb_troco->text(), QStringLiteral("R$17,50"));
        QCOMPARE(w.lbVendaRecebido->text(), QStringLiteral("R$50,00 - R$32,50"));
        teste::capturar(&w, QStringLiteral("calcular_troco"));
        // Two backspaces remove the typed "50", leaving the box empty for "20".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        teclar(QApplication::focusWidget(), QStringLiteral("20"));
        QCOMPARE(w.lb_troco->text(), QStringLiteral("R$-12,50"));
        QCOMPARE(w.lbVendaRecebido->text(), QStringLiteral("R$20,00 - R$32,50"));
        teste::capturar(&w, QStringLiteral("calcular_troco_negativo"));
        // Letters are dropped; a box of exactly "0" empties the change.
        teclar(QApplication::focusWidget(), QStringLiteral("x"));
        QCOMPARE(w.edRecebido->text(), QStringLiteral("20"));
        // Setting the text directly also recomputes; a received amount of exactly "0" clears the
        // change.
        w.edRecebido->setText(QStringLiteral("0"));
        QVERIFY(w.lb_troco->text().isEmpty());
        // Entering the sale box again shows its bare number, selected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edVenda));
        QCOMPARE(w.edVenda->text(), QStringLiteral("32,50"));
        QVERIFY(caixas.boxes.shown.isEmpty());
    }
};

VORN_TEST_MAIN(TesteJanelasGerador)
#include "tst_janelasGerador.moc"

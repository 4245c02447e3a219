/*
 * Tests the taxpayer-number helpers from pure checks to a live edit box. The data-driven tests
 * feed rows of numbers to the CPF and CNPJ validators, the display formatters and `verificar`. The
 * widget tests build a `Janela` and drive the box with real focus and key events through its
 * `entrar` and `digitarESair`. Message boxes are captured by a `ScopedMessageBoxes` made first in
 * each widget test, so the text, kind and count of warnings can be compared.
 */
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "InputHelpers.h"
#include "TestePrograma.h"
#include "funcaoCNPJCPF.h"
#include "funcaoFormatarCEP.h"
#include "funcaoSoNumeros.h"

using namespace funcaoCNPJCPF;
using plataforma::MessageBoxes;

namespace {

// A window with the taxpayer box, its kind label and one more box after it.
struct Janela {
    // Owns the three child widgets: they become its children when the layout set on it takes them,
    // so they are deleted with it.
    QWidget janela;
    QLabel* rotulo = new QLabel(QStringLiteral("."));
    QLineEdit* ed_doc_fin = new QLineEdit;
    QLineEdit* ed_proximo = new QLineEdit;
    // Returned by `instalarCaixaCNPJCPF`; the tests also call its `mostrarValor`,
    // `valorParaGravar` and `sair` directly.
    CaixaCNPJCPF* comportamento;

    // The variant picks the box's behaviour; the tests below use Cadastro, Empresa, Documento and
    // SomenteCPF.
    explicit Janela(Variante v) {
        auto* l = new QVBoxLayout(&janela);
        l->addWidget(rotulo);
        l->addWidget(ed_doc_fin);
        l->addWidget(ed_proximo);
        ed_doc_fin->setObjectName(QStringLiteral("ed_doc_fin"));
        comportamento = instalarCaixaCNPJCPF(ed_doc_fin, rotulo, v);
        janela.show();
        janela.activateWindow();
        // Waits for activation so focus changes and key clicks reach the widgets as they would for
        // a user; an inactive window would not move focus on Tab.
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // Focus starts outside the box, so the first `entrar` is a real focus-in through Backtab.
        ed_proximo->setFocus(Qt::OtherFocusReason);
    }
    // Enters the box with Tab from the next one, as a user does.
    void entrar() {
        // Focus is put on the next box again first, so the Backtab below always lands in
        // `ed_doc_fin`, even when the focus is already there.
        ed_proximo->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(ed_proximo, Qt::Key_Backtab, Qt::ShiftModifier);
        // Fails the test when the box refused the focus or the layout order changed, since the
        // checks that follow rely on the entry behaviour.
        QCOMPARE(QApplication::focusWidget(), ed_doc_fin);
    }
    void digitarESair(const QString& texto) {
        entrar();
        // Select-all and Delete clear whatever the box shows on entry, so the typed text replaces
        // it and is not added to it.
        ed_doc_fin->selectAll();
        QTest::keyClick(ed_doc_fin, Qt::Key_Delete);
        QTest::keyClicks(ed_doc_fin, texto);
        // Tab leaves the box, and leaving triggers the check whose message, label and focus the
        // tests then look at.
        QTest::keyClick(ed_doc_fin, Qt::Key_Tab);
    }
};

}  // namespace

// Rows cover valid numbers, each way a check digit can come out, wrong lengths and non-digit
// characters; widget tests cover each variant's entry and exit.
class TesteCNPJCPF : public QObject {
    Q_OBJECT

private slots:
    // The expected results follow the standard CPF check-digit rule; for 52998224725 the weights
    // 10..2 on the first nine digits sum to 295, 295 mod 11 = 9, 11 − 9 = 2; the weights 11..2 on
    // ten digits sum to 347, 347 mod 11 = 6, 11 − 6 = 5, giving 25.
    void testeCPF_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("valido");
        QTest::newRow("válido") << "52998224725" << true;
        QTest::newRow("outro válido") << "11144477735" << true;
        QTest::newRow("último dígito trocado") << "52998224726" << false;
        QTest::newRow("verificadores invertidos") << "52998224752" << false;
        // These rows pin that a computed 10 or 11 becomes the check digit 0, and row 104 shows a
        // written 1 in that place is rejected.
        QTest::newRow("primeiro verificador daria 11") << "90748337806" << true;
        QTest::newRow("primeiro verificador daria 10") << "30401198006" << true;
        QTest::newRow("primeiro daria 10, escrito 1") << "30401198016" << false;
        QTest::newRow("segundo verificador daria 10") << "87623286030" << true;
        QTest::newRow("segundo verificador daria 11") << "12904047980" << true;
        // Repeated-digit numbers are expected valid; for eleven ones each sum leaves remainder 10,
        // so both check digits are 1.
        QTest::newRow("onze zeros") << "00000000000" << true;
        QTest::newRow("onze uns") << "11111111111" << true;
        QTest::newRow("onze noves") << "99999999999" << true;
        QTest::newRow("letra entre os nove primeiros") << "5299822A725" << false;
        QTest::newRow("letra no verificador") << "529982247X5" << false;
        // Only the bare 11 digits are accepted; punctuation makes the length wrong.
        QTest::newRow("pontuado") << "529.982.247-25" << false;
        QTest::newRow("dez dígitos") << "5299822472" << false;
        QTest::newRow("doze dígitos") << "529982247250" << false;
        QTest::newRow("vazio") << "" << false;
        // Digits of other scripts are not digits.
        QTest::newRow("dígito arábico") << QString::fromUtf8("٥2998224725") << false;
    }
    void testeCPF() {
        QFETCH(QString, numero);
        QFETCH(bool, valido);
        QCOMPARE(validarCPF(numero), valido);
    }

    // For 11222333000181 the weights 5,4,3,2,9,8,7,6,5,4,3,2 sum to 102, 102 mod 11 = 3, 11 − 3 =
    // 8; then weights 6..2,9..2 over thirteen digits sum to 120, 120 mod 11 = 10, 11 − 10 = 1,
    // giving 81.
    void testeCNPJ_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("valido");
        QTest::newRow("válido") << "11222333000181" << true;
        QTest::newRow("último dígito trocado") << "11222333000182" << false;
        QTest::newRow("verificadores invertidos") << "11222333000118" << false;
        QTest::newRow("primeiro verificador daria 10") << "36159742198203" << true;
        QTest::newRow("primeiro verificador daria 11") << "01435860677609" << true;
        QTest::newRow("segundo verificador daria 10") << "38531944982700" << true;
        QTest::newRow("segundo verificador daria 11") << "32314465833660" << true;
        // Fourteen zeros pass while fourteen ones fail: for the ones the first weighted sum is 58,
        // 58 mod 11 = 3, so the first check digit would be 8, not 1.
        QTest::newRow("catorze zeros") << "00000000000000" << true;
        QTest::newRow("catorze uns") << "11111111111111" << false;
        QTest::newRow("letra entre os doze primeiros") << "1122233300A181" << false;
        QTest::newRow("pontuado") << "11.222.333/0001-81" << false;
        QTest::newRow("treze dígitos") << "1122233300018" << false;
        // A valid CPF is still not a CNPJ: the length alone rejects it.
        QTest::newRow("um CPF") << "52998224725" << false;
    }
    void testeCNPJ() {
        QFETCH(QString, numero);
        QFETCH(bool, valido);
        QCOMPARE(validarCNPJ(numero), valido);
    }

    // Each formatter punctuates only input of its own length; `formatarCNPJ` given an 11-digit CPF
    // returns it untouched.
    void formasDeExibicao() {
        QCOMPARE(formatarCPF(QStringLiteral("52998224725")), QStringLiteral("529.982.247-25"));
        QCOMPARE(formatarCNPJ(QStringLiteral("11222333000181")),
                 QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(formatarCPF(QStringLiteral("123")), QStringLiteral("123"));
        QCOMPARE(formatarCNPJ(QStringLiteral("52998224725")), QStringLiteral("52998224725"));
    }

    // Stored numbers as shown: only 11 or 14 digits (a taxpayer number) and 8 digits (a CEP)
    // are formatted; any other length, or a value already punctuated, shows as stored.
    void valoresGuardadosAoExibir_data() {
        // The same stored string goes through both display functions, showing that the CEP
        // formatter leaves taxpayer numbers alone and the reverse.
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("cep");
        QTest::newRow("vazio") << "" << "" << "";
        QTest::newRow("CPF") << "52998224725" << "529.982.247-25" << "52998224725";
        QTest::newRow("CNPJ") << "11222333000181" << "11.222.333/0001-81" << "11222333000181";
        QTest::newRow("CEP") << "13010100" << "13010100" << "13010-100";
        QTest::newRow("CEP sem um dígito") << "1301010" << "1301010" << "1301010";
        QTest::newRow("dez dígitos") << "5299822472" << "5299822472" << "5299822472";
        QTest::newRow("doze dígitos") << "529982247251" << "529982247251" << "529982247251";
        QTest::newRow("quinze dígitos") << "112223330001810" << "112223330001810" << "112223330001810";
        QTest::newRow("onze com letra") << "5299822472X" << "5299822472X" << "5299822472X";
        QTest::newRow("oito com traço") << "1301-100" << "1301-100" << "1301-100";
        QTest::newRow("já formatado") << "529.982.247-25" << "529.982.247-25" << "529.982.247-25";
        QTest::newRow("CEP já formatado") << "13010-100" << "13010-100" << "13010-100";
    }
    void valoresGuardadosAoExibir() {
        QFETCH(QString, guardado);
        QFETCH(QString, documento);
        QFETCH(QString, cep);
        QCOMPARE(funcaoCNPJCPF::formatarDocumento(guardado), documento);
        QCOMPARE(funcaoFormatarCEP(guardado), cep);
    }

    // Columns: the text the box holds after leaving, the kind label it sets and the warning shown;
    // a rejected entry keeps its text and clears the label.
    void verificacaoAoSair_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("vazio") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("CNPJ") << "11222333000181"
                              << "11.222.333/0001-81"
                              << "CNPJ"
                              << "";
        QTest::newRow("CPF") << "52998224725"
                             << "529.982.247-25"
                             << "CPF"
                             << "";
        QTest::newRow("CNPJ inválido") << "11111111111111"
                                       << "11111111111111"
                                       << "" << MENSAGEM_CNPJ_INVALIDO;
        QTest::newRow("CPF inválido") << "52998224726"
                                      << "52998224726"
                                      << "" << MENSAGEM_CPF_INVALIDO;
        // Punctuation is not stripped here, so a correct CNPJ typed with dots is rejected for its
        // length, not formatted.
        QTest::newRow("CNPJ pontuado") << "11.222.333/0001-81"
                                       << "11.222.333/0001-81"
                                       << "" << MENSAGEM_TAMANHO;
        QTest::newRow("dez dígitos") << "5299822472"
                                     << "5299822472"
                                     << "" << MENSAGEM_TAMANHO;
    }
    void verificacaoAoSair() {
        QFETCH(QString, texto);
        QFETCH(QString, resultado);
        QFETCH(QString, rotulo);
        QFETCH(QString, mensagem);
        // Pure check with no widget, the same decision the box makes when left.
        const Verificacao v = verificar(texto);
        QCOMPARE(v.texto, resultado);
        QCOMPARE(v.rotulo, rotulo);
        QCOMPARE(v.mensagem, mensagem);
    }

    // The warning text is compared character for character, including the `\r` line break, so any
    // change to the message must change here too.
    void textoDaMensagemDeTamanho() {
        QCOMPARE(MENSAGEM_TAMANHO,
                 QString::fromUtf8("Se for CPF tem que ter 11 digitos e se for CNPJ tem que ter 14 "
                                   "digitos.\rPreencha todos os digitos usando apenas números ou "
                                   "deixe em branco!"));
    }

    void caixaDoCadastroFormataEVoltaADigitos() {
        // Records each message box in `caixas.boxes.shown` rather than waiting for a click, for
        // this test's lifetime.
        plataforma::ScopedMessageBoxes caixas;
        Janela j(Variante::Cadastro);
        j.digitarESair(QStringLiteral("11222333000181"));
        QVERIFY(caixas.boxes.shown.isEmpty());
        QCOMPARE(j.ed_doc_fin->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(j.rotulo->text(), QStringLiteral("CNPJ"));
        // A valid number lets the Tab go through to the next box.
        QCOMPARE(QApplication::focusWidget(), j.ed_proximo);
        // Entering again gives the bare digits to edit.
        j.entrar();
        // Cadastro strips the formatting on entry so the user edits digits only, and formats again
        // on exit.
        QCOMPARE(j.ed_doc_fin->text(), QStringLiteral("11222333000181"));
        QTest::keyClick(j.ed_doc_fin, Qt::Key_Tab);
        QCOMPARE(j.ed_doc_fin->text(), QStringLiteral("11.222.333/0001-81"));
    }

    void caixaDoCadastroComPontuacaoDigitada() {
        plataforma::ScopedMessageBoxes caixas;
        Janela j(Variante::Cadastro);
        j.digitarESair(QStringLiteral("11.222.333/0001-81"));
        // Exactly one warning: the typed punctuation makes the length wrong.
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, MessageBoxes::Kind::Warning);
        QCOMPARE(caixas.boxes.shown[0].caption, QStringLiteral("Mensagem"));
        QCOMPARE(caixas.boxes.shown[0].text, MENSAGEM_TAMANHO);
        // The focus is back, and entering again has removed the punctuation.
        QCOMPARE(QApplication::focusWidget(), j.ed_doc_fin);
        QCOMPARE(j.ed_doc_fin->text(), QStringLiteral("11222333000181"));
        // The whole bare text is selected, so typing replaces it at once.
        QCOMPARE(j.ed_doc_fin->selectedText(), j.ed_doc_fin->text());
        QTest::keyClick(j.ed_doc_fin, Qt::Key_Tab);
        // The count stays at 1, so the now-valid digits leave without a second warning.
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(j.ed_doc_fin->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(QApplication::focusWidget(), j.ed_proximo);
    }

    void caixaComNumeroInvalidoDevolveOFoco_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("CPF") << "52998224726" << MENSAGEM_CPF_INVALIDO;
        QTest::newRow("CNPJ") << "11222333000182" << MENSAGEM_CNPJ_INVALIDO;
        QTest::newRow("dez dígitos") << "5299822472" << MENSAGEM_TAMANHO;
    }
    // For every rejected entry the box keeps the typed text, leaves the label at its initial "."
    // and holds the focus.
    void caixaComNumeroInvalidoDevolveOFoco() {
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        plataforma::ScopedMessageBoxes caixas;
        Janela j(Variante::Empresa);
        j.digitarESair(texto);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].text, mensagem);
        QCOMPARE(QApplication::focusWidget(), j.ed_doc_fin);
        QCOMPARE(j.ed_doc_fin->text(), texto);
        QCOMPARE(j.rotulo->text(), QStringLiteral("."));
        QVERIFY(j.ed_doc_fin->hasFocus());
    }

    // An empty box is allowed: no warning and the Tab goes through.
    void caixaVaziaNaoDizNada() {
        plataforma::ScopedMessageBoxes caixas;
        Janela j(Variante::Cadastro);
        j.digitarESair(QString());
        QVERIFY(caixas.boxes.shown.isEmpty());
        QCOMPARE(QApplication::focusWidget(), j.ed_proximo);
    }

    // Unlike Cadastro, the Empresa variant leaves the shown punctuation in place when entered.
    void caixaDaEmpresaNaoMexeAoEntrar() {
        plataforma::ScopedMessageBoxes caixas;
        Janela j(Variante::Empresa);
        j.ed_doc_fin->setText(QStringLiteral("529.982.247-25"));
        j.entrar();
        QCOMPARE(j.ed_doc_fin->text(), QStringLiteral("529.982.247-25"));
    }

    // The Documento variant checks the digits inside punctuated text and leaves the text as typed,
    // setting the label to CPF.
    void caixaDoReciboTestaOsDigitos() {
        plataforma::ScopedMessageBoxes caixas;
        Janela j(Variante::Documento);
        j.digitarESair(QStringLiteral("529.982.247-25"));
        QVERIFY(caixas.boxes.shown.isEmpty());
        QCOMPARE(j.ed_doc_fin->text(), QStringLiteral("529.982.247-25"));
        QCOMPARE(j.rotulo->text(), QStringLiteral("CPF"));
    }

    // The SomenteCPF variant edits through an input mask and never touches the label.
    void caixaDoFuncionarioSoCPF() {
        plataforma::ScopedMessageBoxes caixas;
        Janela j(Variante::SomenteCPF);
        QCOMPARE(j.ed_doc_fin->inputMask(), QStringLiteral("999.999.999-99;_"));
        j.digitarESair(QStringLiteral("52998224725"));
        QVERIFY(caixas.boxes.shown.isEmpty());
        QCOMPARE(j.ed_doc_fin->text(), QStringLiteral("529.982.247-25"));
        QCOMPARE(j.rotulo->text(), QStringLiteral("."));
        // An incomplete "123" through the mask passes without a warning and the focus moves on;
        // only a full wrong CPF is rejected.
        j.digitarESair(QStringLiteral("123"));
        QVERIFY(caixas.boxes.shown.isEmpty());
        QCOMPARE(QApplication::focusWidget(), j.ed_proximo);
        j.digitarESair(QStringLiteral("52998224726"));
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.lastText(), MENSAGEM_CPF_INVALIDO);
        QCOMPARE(QApplication::focusWidget(), j.ed_doc_fin);
    }

    // A stored number of another length than a CPF is shown and stored unchanged, without a
    // message, unless the user edits it; a CPF goes through the mask.
    void cpfDoFuncionarioGuardado_data() {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("CPF") << "52998224725" << "529.982.247-25";
        QTest::newRow("CNPJ") << "11222333000181" << "11222333000181";
        QTest::newRow("curto") << "123456789" << "123456789";
        QTest::newRow("com pontuação antiga") << "529.982.247-25" << "529.982.247-25";
        // With the mask, `text()` omits the blank characters, so an empty box reads as the mask
        // literals "..-".
        QTest::newRow("vazio") << "" << "..-";
    }
    void cpfDoFuncionarioGuardado() {
        QFETCH(QString, guardado);
        QFETCH(QString, mostrado);
        plataforma::ScopedMessageBoxes caixas;
        Janela j(Variante::SomenteCPF);
        // Stored values go in through `mostrarValor`, as when a record is loaded, not through
        // typing.
        j.comportamento->mostrarValor(guardado);
        QCOMPARE(j.ed_doc_fin->text(), mostrado);
        j.entrar();
        // Entering and leaving without an edit must give back exactly the stored value, even one
        // of the wrong length.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(caixas.boxes.shown.isEmpty());
        QCOMPARE(j.comportamento->valorParaGravar(), guardado);
        // Edited by the user, the box stores the digits it holds.
        j.entrar();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        // The expected value is the shown digits minus the one erased; for "529.982.247-25" that
        // is "52998224725" chopped to "5299822472", and for the empty row the chop is 0 so it
        // stays "".
        QCOMPARE(j.comportamento->valorParaGravar(), funcaoSoNumeros(mostrado).chopped(funcaoSoNumeros(mostrado).isEmpty() ? 0 : 1));
    }

    // `sair()` is called without any focus change, as when a form opens, and returns true for a
    // valid number while formatting it.
    void aoAbrirOCadastroDoClienteTestaSemFoco() {
        plataforma::ScopedMessageBoxes caixas;
        Janela j(Variante::Cadastro);
        j.ed_doc_fin->setText(QStringLiteral("52998224725"));
        QVERIFY(j.comportamento->sair());
        QCOMPARE(j.ed_doc_fin->text(), QStringLiteral("529.982.247-25"));
        QCOMPARE(j.rotulo->text(), QStringLiteral("CPF"));
    }

    // The window is on the heap so it can be deleted while its box has the focus.
    void fecharOuDestruirAJanelaNaoTesta() {
        plataforma::ScopedMessageBoxes caixas;
        auto* j = new Janela(Variante::Cadastro);
        j->entrar();
        QTest::keyClicks(j->ed_doc_fin, QStringLiteral("123"));
        // Hiding with incomplete text "123" in the box shows no warning, and deleting it likewise.
        j->janela.hide();
        QVERIFY(caixas.boxes.shown.isEmpty());
        delete j;
        j = new Janela(Variante::Cadastro);
        j->entrar();
        QTest::keyClicks(j->ed_doc_fin, QStringLiteral("123"));
        delete j;
        QVERIFY(caixas.boxes.shown.isEmpty());
    }

    void corVoltaAoAmareloAoSair() {
        // The focus and resting colours come from input conventions installed for the whole
        // program; without them the colour checks would be meaningless.
        QVERIFY(plataforma::inputConventionsInstalled());
        plataforma::ScopedMessageBoxes caixas;
        Janela j(Variante::Cadastro);
        j.entrar();
        QCOMPARE(j.ed_doc_fin->palette().color(QPalette::Base), plataforma::kFocusColour);
        QTest::keyClicks(j.ed_doc_fin, QStringLiteral("52998224725"));
        QTest::keyClick(j.ed_doc_fin, Qt::Key_Tab);
        QCOMPARE(j.ed_doc_fin->palette().color(QPalette::Base), plataforma::kRestingColour);
    }
};

VORN_TEST_MAIN(TesteCNPJCPF)
#include "tst_funcaoCNPJCPF.moc"

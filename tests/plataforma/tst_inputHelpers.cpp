/*
 * Exercises the input conventions that apply to the program's windows: resting and focus colours,
 * and Enter moving to the next control. It also covers letter case, date boxes, F4 pickers and the
 * focus coming back after modal windows. Further tests cover the question before typed values are
 * discarded, the two money keystroke rules with the exact reading of what they leave, and paste
 * limits and filters. Janela and JanelaMoeda build shown, active windows whose controls are laid
 * out in tab order, so keystrokes sent to QApplication::focusWidget() reach what a user would
 * reach. Message boxes are observed through ScopedMessageBoxes, whose shown list and answers the
 * tests read and set.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QInputDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <QVBoxLayout>
#include <limits>

#include "Dinheiro.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "TestePrograma.h"

using namespace plataforma;

namespace {

// Reads the Base colour of the active palette group, the role the conventions set to the resting,
// focus or read-only colour.
QColor base(QWidget* w) {
    return w->palette().color(QPalette::Active, QPalette::Base);
}

// Types a text as keystrokes, accented letters included (QTest::keyClicks takes ASCII only).
void digitar(QWidget* w, const QString& texto) {
    // Each character goes as its own key event. The key code comes from the upper-case letter and
    // the event text from the character itself, so the box receives the exact character, accents
    // and lower case included.
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// A window with the kinds of boxes the program uses, in tab order.
struct Janela {
    // The controls are created with new and reparented to janela when the constructor adds them to
    // its layout. Their order in the layout is therefore also the tab and Enter order.
    QWidget janela;
    QLineEdit* ed_nome = new QLineEdit;
    QLineEdit* ed_codigo = new QLineEdit;  // read-only
    QComboBox* ed_conta = new QComboBox;   // editable
    QComboBox* ed_pagamento = new QComboBox;
    QDateEdit* ed_data = new QDateEdit;
    QLineEdit* ed_email = new QLineEdit;
    QPlainTextEdit* ed_obs = new QPlainTextEdit;
    QCheckBox* checaAtivo = new QCheckBox(QStringLiteral("Ativo"));
    QPushButton* bntSalvar = new QPushButton(QStringLiteral("Salvar"));

    Janela() {
        auto* l = new QVBoxLayout(&janela);
        ed_codigo->setReadOnly(true);
        // There is one editable list and one fixed list. The email box gets its own lower-case
        // setting, which later tests expect to win over the window's setting.
        ed_conta->setEditable(true);
        ed_pagamento->addItems({QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE")});
        setLetterCase(ed_email, LetterCase::Lower);
        for (QWidget* w :
             std::initializer_list<QWidget*>{ed_nome, ed_codigo, ed_conta, ed_pagamento, ed_data,
                                             ed_email, ed_obs, checaAtivo, bntSalvar})
            l->addWidget(w);
        // Focus only moves inside an active window, so the constructor waits until the window is
        // active before any test sets focus.
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
    }
    void focar(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        // The focus may land on a child, such as the inner line edit of an editable list, so
        // either the box or an ancestor of the focused widget is accepted.
        QVERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
    }
};

// A box with a money rule, and a box after it.
struct JanelaMoeda {
    // A value box with a money rule, and a following box that Enter must reach. The value box gets
    // the focus last, so keystrokes sent to the focused widget go to it.
    QWidget janela;
    QLineEdit* ed_valor = new QLineEdit;
    QLineEdit* ed_proximo = new QLineEdit;
    explicit JanelaMoeda(MoneyKeys regra) {
        auto* l = new QVBoxLayout(&janela);
        l->addWidget(ed_valor);
        l->addWidget(ed_proximo);
        applyMoneyKeys(ed_valor, regra);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        ed_valor->setFocus(Qt::OtherFocusReason);
    }
};

}  // namespace

class TesteInputHelpers : public QObject {
    Q_OBJECT

    static constexpr qint64 R = std::numeric_limits<qint64>::min();  // refused

    // A refusal (centavos equal to R) must carry a message naming the two-decimal limit and the
    // column's maximum. An accepted text must give the exact cents; for example "1234,5" gives
    // 123450.
    static void conferirLeitura(const QString& texto, qint64 centavos) {
        const ValorDigitado v = lerValorDigitado(texto);
        if (centavos == R) {
            QVERIFY2(!v, qPrintable(texto));
            QVERIFY2(v.erro.contains(QStringLiteral("no máximo duas casas decimais, até R$ 9.999.999.999.999,99")),
                     qPrintable(v.erro));
        } else {
            QVERIFY2(v, qPrintable(v.erro));
            QCOMPARE(v->centavos(), centavos);
        }
    }
    // Types through the real keystroke rule, then checks the text the rule left, how it reads, and
    // that reading left the box untouched. The _data table of the calling test supplies the three
    // columns.
    static void valorLido(MoneyKeys regra) {
        QFETCH(QString, digitado);
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        JanelaMoeda j(regra);
        QTest::keyClicks(QApplication::focusWidget(), digitado);
        QCOMPARE(j.ed_valor->text(), texto);  // the keystroke rules as they are
        conferirLeitura(j.ed_valor->text(), centavos);
        QCOMPARE(j.ed_valor->text(), texto);  // reading never changes the box
    }

private slots:
    void instaladoPelaAplicacao() {
        // The conventions are expected to be in place already, before this test calls
        // installInputConventions itself.
        QVERIFY(inputConventionsInstalled());
        // A second installation adds nothing.
        installInputConventions(*qApp);
        QVERIFY(inputConventionsInstalled());
    }

    void coresDeRepousoEDeFoco() {
        Janela j;
        // The two colours are fixed values and are compared exactly.
        QCOMPARE(kRestingColour, QColor(255, 255, 193));
        QCOMPARE(kFocusColour, QColor(210, 255, 210));
        j.focar(j.ed_email);
        for (QWidget* w : std::initializer_list<QWidget*>{j.ed_nome, j.ed_conta, j.ed_pagamento,
                                                          j.ed_data, j.ed_obs})
            QCOMPARE(base(w), kRestingColour);
        QCOMPARE(base(j.ed_email), kFocusColour);
        j.focar(j.ed_nome);
        QCOMPARE(base(j.ed_email), kRestingColour);
        QCOMPARE(base(j.ed_nome), kFocusColour);
        // Tab leaves the name box for the read-only code box, which stays in the tab order.
        QTest::keyClick(j.ed_nome, Qt::Key_Tab);
        QCOMPARE(base(j.ed_nome), kRestingColour);
        // The read-only box is grey and stays so with the focus.
        QVERIFY(j.ed_codigo->hasFocus());
        // Read-only boxes take the palette's Window colour instead of the resting colour.
        const QColor cinza = QApplication::palette().color(QPalette::Active, QPalette::Window);
        QCOMPARE(base(j.ed_codigo), cinza);
        // The lists and the date box turn green as a whole.
        j.focar(j.ed_conta);
        // An editable list colours both itself and its inner line edit. The fixed list is checked
        // on its Button role instead of Base.
        QCOMPARE(base(j.ed_conta), kFocusColour);
        QCOMPARE(base(j.ed_conta->lineEdit()), kFocusColour);
        j.focar(j.ed_data);
        QCOMPARE(base(j.ed_data), kFocusColour);
        QCOMPARE(base(j.ed_conta), kRestingColour);
        j.focar(j.ed_pagamento);
        QCOMPARE(j.ed_pagamento->palette().color(QPalette::Button), kFocusColour);
        // Switching read-only on and off takes effect at once.
        j.ed_nome->setReadOnly(true);
        QCOMPARE(base(j.ed_nome), cinza);
        j.ed_nome->setReadOnly(false);
        QCOMPARE(base(j.ed_nome), kRestingColour);
    }

    void enterPassaAoProximoControle() {
        Janela j;
        j.focar(j.ed_nome);
        // The expected order is the layout order. It ends at the notes, whose Enter is checked
        // separately with Shift below.
        const QList<QWidget*> ordem{j.ed_codigo, j.ed_conta, j.ed_pagamento,
                                    j.ed_data,   j.ed_email, j.ed_obs};
        for (QWidget* esperado : ordem) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* f = QApplication::focusWidget();
            QVERIFY2(f == esperado || esperado->isAncestorOf(f),
                     qPrintable(f ? f->metaObject()->className() : "nenhum"));
        }
        // Enter in the notes moves on too; Shift+Enter starts a new line.
        j.focar(j.ed_obs);
        QTest::keyClicks(j.ed_obs, QStringLiteral("linha"));
        // Shift+Enter adds a line break and keeps the focus. Keypad Enter then moves on without
        // typing, so the notes hold "linha" plus one line break: 6 characters.
        QTest::keyClick(j.ed_obs, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(j.ed_obs->hasFocus());
        QTest::keyClick(j.ed_obs, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), j.checaAtivo);
        QCOMPARE(j.ed_obs->toPlainText().size(), 6);
        // A check box keeps Qt's behaviour unless asked.
        QTest::keyClick(j.checaAtivo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), j.checaAtivo);
        setEnterMovesFocus(j.checaAtivo, true);
        QTest::keyClick(j.checaAtivo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), j.bntSalvar);
    }

    void enterNaoApertaOBotaoPadrao() {
        Janela j;
        QSignalSpy clique(j.bntSalvar, &QPushButton::clicked);
        // Even as the default button, Save is not clicked by Enter in a text box; the focus moves
        // to the notes instead.
        j.bntSalvar->setDefault(true);
        j.focar(j.ed_email);
        QTest::keyClick(j.ed_email, Qt::Key_Return);
        QCOMPARE(clique.count(), 0);
        QCOMPARE(QApplication::focusWidget(), j.ed_obs);
    }

    // A button reached with Tab is pressed by Enter, once, even when Enter is held down.
    void enterApertaOBotaoComOFoco() {
        Janela j;
        QSignalSpy clique(j.bntSalvar, &QPushButton::clicked);
        // With auto-default off, a click can only come from Enter on the focused button itself.
        j.bntSalvar->setAutoDefault(false);
        j.focar(j.checaAtivo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), j.bntSalvar);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(clique.count(), 1);
        // The last constructor argument marks the press as auto-repeat, as when Enter is held
        // down; it must not click a second time.
        QKeyEvent repetido(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &repetido);
        QCOMPARE(clique.count(), 1);
        // A disabled button ignores Enter.
        j.bntSalvar->setEnabled(false);
        QTest::keyClick(j.bntSalvar, Qt::Key_Return);
        QCOMPARE(clique.count(), 1);
    }

    // A default written into a box as it is entered is replaced by what the user types, also
    // when the box was entered with a click (the press would put the cursor after it).
    void padraoSubstituidoAoEntrarComClique() {
        Janela j;
        j.focar(j.ed_nome);
        // A window's own filter that fills the box on entry and asks for everything to be
        // selected, as a form with a default value would.
        struct Padrao : QObject {
            bool eventFilter(QObject* o, QEvent* e) override {
                auto* caixa = static_cast<QLineEdit*>(o);
                if (e->type() == QEvent::FocusIn && caixa->text().isEmpty()) {
                    caixa->setText(QStringLiteral("padrao"));
                    selectAllOnEntry(caixa);
                }
                return false;
            }
        } padrao;
        j.ed_email->installEventFilter(&padrao);
        // The click lands inside the text, where the mouse press would place the cursor and drop
        // the selection. processEvents runs pending events before typing, and the typed text must
        // still replace the default.
        QTest::mouseClick(j.ed_email, Qt::LeftButton, {}, QPoint(40, 5));
        QTRY_COMPARE(QApplication::focusWidget(), j.ed_email);
        QCoreApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("novo"));
        QCOMPARE(j.ed_email->text(), QStringLiteral("novo"));
    }

    void enterComOutroEfeito() {
        Janela j;
        // Turning Enter-moves-focus off for this box leaves Enter to the line edit: returnPressed
        // fires once and the focus stays.
        setEnterMovesFocus(j.ed_nome, false);
        QSignalSpy enter(j.ed_nome, &QLineEdit::returnPressed);
        j.focar(j.ed_nome);
        QTest::keyClick(j.ed_nome, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
        QVERIFY(j.ed_nome->hasFocus());
    }

    void letrasMaiusculasMinusculasOuComoDigitadas() {
        Janela j;
        // Line boxes are upper case by default, accented letters included. The email box has its
        // own lower-case setting, and the notes keep text as typed.
        digitar(j.ed_nome, QString::fromUtf8("maria da conceição"));
        QCOMPARE(j.ed_nome->text(), QString::fromUtf8("MARIA DA CONCEIÇÃO"));
        QTest::keyClicks(j.ed_email, QStringLiteral("Maria@Salao.COM"));
        QCOMPARE(j.ed_email->text(), QStringLiteral("maria@salao.com"));
        digitar(j.ed_obs, QString::fromUtf8("Prefere manhã"));
        QCOMPARE(j.ed_obs->toPlainText(), QString::fromUtf8("Prefere manhã"));
        // Both the list itself and its inner line edit receive upper case, and the second typing
        // appends to the first.
        QTest::keyClicks(j.ed_conta, QStringLiteral("aluguel"));
        QCOMPARE(j.ed_conta->currentText(), QStringLiteral("ALUGUEL"));
        QTest::keyClicks(j.ed_conta->lineEdit(), QStringLiteral(" loja"));
        QCOMPARE(j.ed_conta->currentText(), QStringLiteral("ALUGUEL LOJA"));
        // A setting of the window holds for the boxes that have none.
        setLetterCase(&j.janela, LetterCase::None);
        j.ed_nome->clear();
        QTest::keyClicks(j.ed_nome, QStringLiteral("Rua"));
        QCOMPARE(j.ed_nome->text(), QStringLiteral("Rua"));
        j.ed_email->clear();
        // The email box keeps its own lower-case setting under the window's None.
        QTest::keyClicks(j.ed_email, QStringLiteral("A@B.C"));
        QCOMPARE(j.ed_email->text(), QStringLiteral("a@b.c"));
        // The notes keep what is typed even when the window asks for upper case.
        setLetterCase(&j.janela, LetterCase::Upper);
        j.ed_obs->clear();
        QTest::keyClicks(j.ed_obs, QStringLiteral("Obs"));
        QCOMPARE(j.ed_obs->toPlainText(), QStringLiteral("Obs"));
        // A box's own None wins over the window's Upper.
        setLetterCase(j.ed_nome, LetterCase::None);
        j.ed_nome->clear();
        QTest::keyClicks(j.ed_nome, QStringLiteral("Ana"));
        QCOMPARE(j.ed_nome->text(), QStringLiteral("Ana"));
    }

    void letrasMantemOCursor() {
        Janela j;
        j.focar(j.ed_nome);
        QTest::keyClicks(j.ed_nome, QStringLiteral("silva"));
        // Upper-casing must not move the cursor. "ana " typed at the start leaves it after those 4
        // characters, not at the end of the text.
        QTest::keyClick(j.ed_nome, Qt::Key_Home);
        QTest::keyClicks(j.ed_nome, QStringLiteral("ana "));
        QCOMPARE(j.ed_nome->text(), QStringLiteral("ANA SILVA"));
        QCOMPARE(j.ed_nome->cursorPosition(), 4);
        // Text put in by the program is left as it is; what is inserted or pasted is not.
        j.ed_nome->setText(QStringLiteral("abcd"));
        QCOMPARE(j.ed_nome->text(), QStringLiteral("abcd"));
        j.ed_nome->setText(QStringLiteral("ABCD"));
        j.ed_nome->setCursorPosition(2);
        QApplication::clipboard()->setText(QStringLiteral("xy"));
        // The pasted "xy" goes in as "XY" at position 2. The cursor ends after it, at 4, and the
        // box counts as modified by the user.
        j.ed_nome->paste();
        QCOMPARE(j.ed_nome->text(), QStringLiteral("ABXYCD"));
        QCOMPARE(j.ed_nome->cursorPosition(), 4);
        QVERIFY(j.ed_nome->isModified());
    }

    void caixaDeData() {
        Janela j;
        // Date boxes show the day, the month and a four-digit year.
        QCOMPARE(j.ed_data->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        j.ed_data->setDate(QDate(2026, 12, 10));
        QCOMPARE(j.ed_data->text(), QStringLiteral("10/12/2026"));
    }

    // Enter never stops on a picker button; F4 in its box opens it; a list keeps Alt+Down.
    void seletoresPorF4() {
        QWidget janela;
        auto* l = new QVBoxLayout(&janela);
        auto* ed_endereco = new QLineEdit;
        auto* ed_grupo = new QComboBox;
        ed_grupo->setEditable(true);
        ed_grupo->addItems({QStringLiteral("VIP"), QStringLiteral("COMUM")});
        auto* bntGrupo = new QToolButton;
        bntGrupo->setText(QStringLiteral("..."));
        bntGrupo->setToolTip(QStringLiteral("Grupos/Categorias"));
        auto* ed_codigo = new QLineEdit;
        auto* ed_nome = new QLineEdit;  // the name beside the code: shown, never entered
        ed_nome->setReadOnly(true);
        ed_nome->setFocusPolicy(Qt::NoFocus);
        auto* bntCliente = new QPushButton(QStringLiteral("..."));
        auto* ed_fim = new QLineEdit;
        l->addWidget(ed_endereco);
        auto* linha1 = new QHBoxLayout;
        linha1->addWidget(ed_grupo);
        linha1->addWidget(bntGrupo);
        l->addLayout(linha1);
        auto* linha2 = new QHBoxLayout;
        linha2->addWidget(ed_codigo);
        linha2->addWidget(ed_nome);
        linha2->addWidget(bntCliente);
        l->addLayout(linha2);
        l->addWidget(ed_fim);
        QSignalSpy grupo(bntGrupo, &QAbstractButton::clicked);
        QSignalSpy cliente(bntCliente, &QAbstractButton::clicked);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));

        // Picker buttons get click focus only, so Tab and Enter pass over them, and their tooltips
        // name the F4 key. A button with no tooltip gets "Pesquisar".
        QCOMPARE(bntGrupo->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(bntCliente->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(bntGrupo->toolTip(), QStringLiteral("Grupos/Categorias (F4)"));
        QCOMPARE(bntCliente->toolTip(), QStringLiteral("Pesquisar (F4)"));

        ed_endereco->setFocus(Qt::OtherFocusReason);
        // Enter skips both picker buttons and the name box that takes no focus.
        const QList<QWidget*> ordem{ed_grupo, ed_codigo, ed_fim};
        for (QWidget* esperado : ordem) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), esperado);
        }
        QCOMPARE(grupo.count() + cliente.count(), 0);

        // F4 where there is no picker does nothing; in a box with one it opens it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(grupo.count() + cliente.count(), 0);
        // In the code box, F4 clicks the button in its row, passing over the name box that sits
        // between them.
        ed_codigo->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(cliente.count(), 1);
        ed_grupo->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(grupo.count(), 1);
        // F4 in the editable list clicked its button and did not open the list's popup. Alt+Down
        // still opens the popup, and closing it clicks nothing.
        QVERIFY(!ed_grupo->view()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(ed_grupo->view()->isVisible());
        ed_grupo->hidePopup();
        QCOMPARE(grupo.count(), 1);
    }

    // Tab and Shift+Tab move on from notes; no tab character is typed into them.
    void tabSaiDasNotas() {
        Janela j;
        j.focar(j.ed_obs);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ok"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), j.checaAtivo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), j.ed_obs);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), j.ed_email);
        // The notes hold only "ok": neither Tab nor Shift+Tab typed a character.
        QCOMPARE(j.ed_obs->toPlainText(), QStringLiteral("ok"));
    }

    // Typing into a date box entered with Enter (at the day), after moving to a section.
    void dataDigitada_data() {
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<int>("avancos");  // Right presses before typing: into the month or the year
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        const QDate d(2026, 12, 13);
        // Every row starts from the same date. "data inteira" types all eight digits in one go,
        // filling day, month and year. 31/02 does not exist, so the box keeps what it had; when it
        // had the empty date, it stays blank.
        QTest::newRow("dia") << d << 0 << "20" << "20/12/2026";
        QTest::newRow("mês") << d << 4 << "02" << "13/02/2026";
        QTest::newRow("ano") << d << 8 << "2027" << "13/12/2027";
        QTest::newRow("data inteira") << d << 0 << "20122026" << "20/12/2026";
        QTest::newRow("data inteira de outro mês") << d << 0 << "05032025" << "05/03/2025";
        QTest::newRow("data inexistente recusada") << d << 0 << "31022026" << "13/12/2026";
        QTest::newRow("vazia: data inteira") << QDate() << 0 << "20122026" << "20/12/2026";
        QTest::newRow("vazia: data inexistente") << QDate() << 0 << "31022026" << " ";
    }
    void dataDigitada() {
        QFETCH(QDate, inicial);
        QFETCH(int, avancos);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        Janela j;
        // An empty date: the first day the box allows, shown blank.
        j.ed_data->setSpecialValueText(QStringLiteral(" "));
        // The empty date is the box's minimum date, shown as the blank special text.
        j.ed_data->setDate(inicial.isValid() ? inicial : j.ed_data->minimumDate());
        if (!inicial.isValid()) QCOMPARE(j.ed_data->text(), QStringLiteral(" "));
        j.ed_data->setCurrentSection(QDateTimeEdit::YearSection);  // where a former visit left it
        j.focar(j.ed_pagamento);
        // Entering with Enter must start at the day section, even though the section was left at
        // the year.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), j.ed_data);
        for (int i = 0; i < avancos; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClicks(QApplication::focusWidget(), digitado);
        QCOMPARE(j.ed_data->text(), esperado);
        // The calendar stays a click away.
        QVERIFY(newDateBox(QStringLiteral("d"))->calendarPopup());
    }

    // A window opened from a box shows a message and closes: the focus comes back to the
    // window that opened it, at the box (also with the window opened without a parent, which
    // a window manager does not tie to the window under it). A window that closes as soon as
    // its success message is answered is the case a window manager gets wrong: it hands the
    // focus to the window that is going away, and then no window has it. Run under a real
    // window manager too: DISPLAY=<an X display with a window manager> VORN_TESTE_QPA=xcb.
    void focoVoltaAposJanelaModal_data() {
        // The rows cross windows with and without a parent against a register window that closes
        // as soon as its message is answered.
        QTest::addColumn<bool>("comPai");
        QTest::addColumn<bool>("fechaComAMensagem");
        QTest::newRow("janela filha") << true << false;
        QTest::newRow("janela sem pai") << false << false;
        QTest::newRow("janela filha fecha com a mensagem") << true << true;
        QTest::newRow("janela sem pai fecha com a mensagem") << false << true;
    }
    void focoVoltaAposJanelaModal() {
        QFETCH(bool, comPai);
        QFETCH(bool, fechaComAMensagem);
        Janela j;
        j.focar(j.ed_email);
        bool mensagemVista = false;
        // A list window over the main window, and a register window over the list, each with
        // one box.
        const auto comCaixa = [](QDialog& d) {
            // The box is added through a layout that the dialog owns, and it is returned for the
            // focus checks.
            auto* caixa = new QLineEdit;
            (new QVBoxLayout(&d))->addWidget(caixa);
            return caixa;
        };
        QDialog lista(comPai ? &j.janela : nullptr);
        QLineEdit* pesquisa = comCaixa(lista);
        // Zero-delay timers run once exec has started its event loop, so each step happens while
        // its window is modal and on top.
        QTimer::singleShot(0, &lista, [&] {
            // A failed check ends the windows too, so the test does not hang.
            const auto fecharLista = qScopeGuard([&] { lista.accept(); });
            QTRY_COMPARE(QApplication::focusWidget(), pesquisa);
            // The register dialog is opened from inside the list's modal loop.
            QDialog dialogo(comPai ? &lista : nullptr);
            QLineEdit* campo = comCaixa(dialogo);
            QTimer::singleShot(0, &dialogo, [&] {
                const auto fecharDialogo = qScopeGuard([&] { dialogo.accept(); });
                QTRY_COMPARE(QApplication::focusWidget(), campo);
                // The message is parented to whatever window is active, which here is the register
                // dialog.
                QMessageBox caixa(QMessageBox::Information, QStringLiteral("Vorn"), QStringLiteral("Salvo com sucesso!"),
                                  QMessageBox::Ok, QApplication::activeWindow());
                QTimer::singleShot(0, &caixa, [&] {
                    // Waits until the message holds the focus, then answers it with Return.
                    QTRY_VERIFY(caixa.isActiveWindow() && QApplication::focusWidget());
                    mensagemVista = true;
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                });
                // exec returns once Return has closed the message; the scope guard then accepts
                // the dialog.
                caixa.exec();
                // The message closed: the window that showed it has the focus again, at its box.
                if (!fechaComAMensagem) QTRY_COMPARE(QApplication::focusWidget(), campo);
            });
            dialogo.exec();
            // After a failed check, the guards are already closing the windows, so further waits
            // would only time out.
            if (QTest::currentTestFailed()) return;
            // Once the dialog is gone, the list must be active again with the focus at its search
            // box, and typing must reach that box.
            QTRY_COMPARE(QApplication::activeWindow(), &lista);
            QTRY_COMPARE(QApplication::focusWidget(), pesquisa);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Y"));
            QCOMPARE(pesquisa->text(), QStringLiteral("Y"));
        });
        lista.exec();
        if (QTest::currentTestFailed()) return;
        QVERIFY(mensagemVista);
        // After the list closes, the main window must be active again, at the box that had the
        // focus before the list opened.
        QTRY_COMPARE(QApplication::activeWindow(), &j.janela);
        QTRY_COMPARE(QApplication::focusWidget(), j.ed_email);
        // Typing goes where the focus is.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QCOMPARE(j.ed_email->text(), QStringLiteral("x"));
    }

    // Esc and the close box ask before typed values are thrown away: "Não" keeps the window
    // and what was typed, "Sim" closes it; nothing typed (or a value typed back as it was, a
    // box the program fills, a box left out) closes it without a question; "Cancelar" closes
    // at once; values kept again after a save are not asked about.
    void escPerguntaAntesDeDescartar_data() {
        QTest::addColumn<QString>("caixa");  // where the user types
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("como");   // "esc", "cancelar", "programa" (close())
        QTest::addColumn<QList<bool>>("respostas");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("fechada");
        using L = QList<bool>;
        // Markers in the typed column: <down> presses Down once, <bs> ends the typing with
        // Backspace, and <salvar> records the values again afterwards. Answers are given in order
        // to the questions asked; true closes the window.
        QTest::newRow("texto, Esc, não") << "ed_nome" << "ANA" << "esc" << L{false} << true << false;
        QTest::newRow("texto, Esc, sim") << "ed_nome" << "ANA" << "esc" << L{true} << true << true;
        // Closing from the program (after a save, say) is not the user's close box.
        QTest::newRow("fechada pelo programa") << "ed_nome" << "ANA" << "programa" << L{} << false << true;
        QTest::newRow("lista editável") << "ed_conta" << "LUZ" << "esc" << L{false} << true << false;
        QTest::newRow("lista escolhida") << "ed_pagamento" << "<down>" << "esc" << L{false} << true << false;
        QTest::newRow("data") << "ed_data" << "20" << "esc" << L{false} << true << false;
        QTest::newRow("observações") << "ed_obs" << "nota" << "esc" << L{false} << true << false;
        // The check box is toggled with the space bar.
        QTest::newRow("marcação") << "checaAtivo" << " " << "esc" << L{false} << true << false;
        QTest::newRow("nada digitado") << "ed_nome" << "" << "esc" << L{} << false << true;
        QTest::newRow("digitado e apagado") << "ed_nome" << "A<bs>" << "esc" << L{} << false << true;
        QTest::newRow("caixa deixada de fora") << "ed_filtro" << "X" << "esc" << L{} << false << true;
        QTest::newRow("cancelar fecha sem perguntar") << "ed_nome" << "ANA" << "cancelar" << L{} << false << true;
        QTest::newRow("gravado e mantido") << "ed_nome" << "ANA<salvar>" << "esc" << L{} << false << true;
    }
    void escPerguntaAntesDeDescartar() {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, como);
        QFETCH(QList<bool>, respostas);
        QFETCH(bool, pergunta);
        QFETCH(bool, fechada);
        // The dialog holds one control of each kind. Each control is named, so findChild can find
        // the row's box by its object name.
        QDialog janela;
        auto* l = new QVBoxLayout(&janela);
        auto* nome = new QLineEdit;
        nome->setObjectName(QStringLiteral("ed_nome"));
        auto* conta = new QComboBox;
        conta->setObjectName(QStringLiteral("ed_conta"));
        conta->setEditable(true);
        auto* pagamento = new QComboBox;
        pagamento->setObjectName(QStringLiteral("ed_pagamento"));
        pagamento->addItems({QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE")});
        auto* data = newDateBox(QStringLiteral("ed_data"));
        data->setDate(QDate(2026, 12, 13));
        auto* obs = new QPlainTextEdit;
        obs->setObjectName(QStringLiteral("ed_obs"));
        auto* ativo = new QCheckBox(QStringLiteral("Ativo"));
        ativo->setObjectName(QStringLiteral("checaAtivo"));
        auto* filtro = new QLineEdit;
        filtro->setObjectName(QStringLiteral("ed_filtro"));
        // This property leaves the filter box out of the comparison.
        filtro->setProperty(kIgnoreOnDiscardProperty, true);
        auto* total = new QLineEdit;  // filled by the program
        total->setReadOnly(true);
        auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
        QObject::connect(cancelar, &QPushButton::clicked, &janela, &QDialog::reject);
        for (QWidget* w : std::initializer_list<QWidget*>{nome, conta, pagamento, data, obs, ativo, filtro, total, cancelar})
            l->addWidget(w);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // The values present here are what later typing is compared with. Calling it again after a
        // save makes the current values the new reference.
        askBeforeDiscarding(&janela, QStringLiteral("Mensagem"));

        auto* alvo = janela.findChild<QWidget*>(caixa);
        QVERIFY(alvo);
        alvo->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), alvo);
        QString resto = digitado;
        const bool salvar = resto.endsWith(QLatin1String("<salvar>"));
        resto.remove(QLatin1String("<salvar>"));
        if (resto == QLatin1String("<down>")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        } else {
            const bool apagar = resto.endsWith(QLatin1String("<bs>"));
            resto.remove(QLatin1String("<bs>"));
            QTest::keyClicks(QApplication::focusWidget(), resto);
            if (apagar) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        }
        // The program fills the read-only total after the typing; this must not count as a change.
        total->setText(QStringLiteral("R$ 10,00"));
        if (salvar) askBeforeDiscarding(&janela, QStringLiteral("Mensagem"));
        // Values count as unsaved whenever they differ from the recorded ones, also in the rows
        // that close without asking. "A<bs>" gives back the recorded text, so it counts as
        // unchanged.
        QCOMPARE(hasUnsavedValues(&janela), pergunta || como == QLatin1String("cancelar") || como == QLatin1String("programa"));

        // Message boxes shown while m lives are recorded in boxes.shown and answered from
        // boxes.answers.
        ScopedMessageBoxes m;
        m.boxes.answers = respostas;
        if (como == QLatin1String("esc")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (como == QLatin1String("programa")) {
            janela.close();
        } else {
            // Cancelar is connected to reject, which closes the window at once.
            cancelar->click();
        }
        QCOMPARE(m.boxes.shown.size(), pergunta ? 1 : 0);
        if (pergunta) {
            QCOMPARE(m.boxes.shown[0].text, QStringLiteral("Descartar as alterações?"));
            QCOMPARE(m.boxes.shown[0].kind, MessageBoxes::Kind::Question);
        }
        QCOMPARE(janela.isVisible(), !fechada);
        if (!fechada) {
            // Nothing typed was lost, and the focus stays where the user was.
            QCOMPARE(QApplication::focusWidget(), alvo);
            QVERIFY(hasUnsavedValues(&janela));
        }
    }

    void janelasDoQtEDesligadasFicamComoSao() {
        QWidget janela;
        auto* l = new QVBoxLayout(&janela);
        auto* livre = new QLineEdit;
        l->addWidget(livre);
        // With the conventions off, the box keeps its normal colour and typed text stays in lower
        // case.
        setInputConventionsEnabled(&janela, false);
        janela.show();
        QVERIFY(base(livre) != kRestingColour);
        QTest::keyClicks(livre, QStringLiteral("abc"));
        QCOMPARE(livre->text(), QStringLiteral("abc"));

        // A dialog that Qt builds itself also keeps its normal colour and case, without the
        // conventions being turned off for it.
        QInputDialog dialogo;
        dialogo.show();
        auto* campo = dialogo.findChild<QLineEdit*>();
        QVERIFY(campo);
        QTest::keyClicks(campo, QStringLiteral("abc"));
        QCOMPARE(campo->text(), QStringLiteral("abc"));
        QVERIFY(base(campo) != kRestingColour);
    }

    // In these rows, "\b" in the typed text is sent as Backspace. A point becomes the comma, and a
    // second comma or a point after the comma is dropped. A sign is taken only as the first
    // character, and after the comma is erased a new one is accepted.
    void regraDeMoedaDasFinancas_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ponto vira vírgula") << "1234.56"
                                            << "1234,56";
        QTest::newRow("segunda vírgula") << "12,3,4"
                                         << "12,34";
        QTest::newRow("ponto após vírgula") << "12,3.4"
                                            << "12,34";
        QTest::newRow("letras e símbolos") << "a1b2c$ %3"
                                           << "123";
        QTest::newRow("sinal no começo") << "-12,5"
                                         << "-12,5";
        QTest::newRow("mais no começo") << "+7"
                                        << "+7";
        QTest::newRow("sinal no meio") << "1-2+3"
                                       << "123";
        // Two Backspaces erase "5" and ",", then 9 gives "129".
        QTest::newRow("apagar") << "12,5\b\b9"
                                << "129";
        QTest::newRow("vírgula de novo após apagar") << "1,\b,5"
                                                     << "1,5";
    }
    void regraDeMoedaDasFinancas() {
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        JanelaMoeda j(MoneyKeys::Finance);
        QTest::keyClicks(j.ed_valor, digitado);
        QCOMPARE(j.ed_valor->text(), esperado);
    }

    // The Amount rule drops points instead of turning them into a comma. Like the Finance rule, it
    // keeps one comma and takes a sign only at the start.
    void regraDeMoedaDoAtendimento_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ponto é descartado") << "1234.56"
                                            << "123456";
        QTest::newRow("uma vírgula") << "12,5,0"
                                     << "12,50";
        QTest::newRow("sinal no começo") << "-3"
                                         << "-3";
        QTest::newRow("sinal depois") << "3-"
                                      << "3";
        QTest::newRow("letras") << "R$ 10"
                                << "10";
        QTest::newRow("apagar") << "10\b5"
                                << "15";
    }
    void regraDeMoedaDoAtendimento() {
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        JanelaMoeda j(MoneyKeys::Amount);
        QTest::keyClicks(j.ed_valor, digitado);
        QCOMPARE(j.ed_valor->text(), esperado);
    }

    // What the keystroke rules leave in a box is read exactly when the value is taken: more
    // than two decimals, or more than a money column holds, is refused with a message naming
    // the limit, never rounded. One table per rule; "-1" marks a refusal.
    void valorLidoDaCaixaDeFinancas_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");
        // Under the Finance rule the first point becomes the comma and the later points are
        // dropped. The thousands separators therefore leave 14 decimals, and the value is refused
        // instead of being read as a trillion.
        QTest::newRow("milhares com pontos viram decimais") << "1.000.000.000.000,00" << "1,00000000000000" << R;
        QTest::newRow("terceira decimal") << "12,345" << "12,345" << R;
        QTest::newRow("ponto como decimal") << "1234.5" << "1234,5" << qint64(123450);
        // 9999999999999,99 is the largest value accepted: 999999999999999 cents. One more real,
        // 10000000000000, is refused, and so is its negative.
        QTest::newRow("maior valor da coluna") << "9999999999999,99" << "9999999999999,99" << qint64(999999999999999);
        QTest::newRow("acima da coluna") << "10000000000000" << "10000000000000" << R;
        QTest::newRow("negativo acima da coluna") << "-10000000000000" << "-10000000000000" << R;
        QTest::newRow("negativo") << "-5,05" << "-5,05" << qint64(-505);
        // An empty box reads as zero, while a lone comma is refused.
        QTest::newRow("vazio é zero") << "" << "" << qint64(0);
        QTest::newRow("só a vírgula") << "," << "," << R;
    }
    void valorLidoDaCaixaDeFinancas() { valorLido(MoneyKeys::Finance); }

    void valorLidoDaCaixaDoAtendimento_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");
        // Under the Amount rule all points are dropped, so the same typing reads as
        // 1000000000000,00. That is 100000000000000 cents, within the column.
        QTest::newRow("pontos descartados: um trilhão") << "1.000.000.000.000,00" << "1000000000000,00"
                                                       << qint64(100000000000000);
        QTest::newRow("terceira decimal") << "0,125" << "0,125" << R;
        // The digits left, 99999999999999, exceed 9999999999999,99, so the value is refused.
        QTest::newRow("acima da coluna") << "99.999.999.999.999" << "99999999999999" << R;
        QTest::newRow("uma decimal") << "7,5" << "7,5" << qint64(750);
        // A sign followed by digits reads as whole reais: -3 gives -300 cents.
        QTest::newRow("sinal") << "-3" << "-3" << qint64(-300);
    }
    void valorLidoDaCaixaDoAtendimento() { valorLido(MoneyKeys::Amount); }

    // A paste keeps its normalisation; what it leaves is read by the same rule.
    void valorLidoDepoisDeColar_data() {
        QTest::addColumn<QString>("colado");
        QTest::addColumn<qint64>("centavos");
        // A paste turns "R$ 1.234,50" into 1234,50, read as 123450 cents. The other rows are taken
        // into the box and refused only by the reading, since an empty box would read as zero.
        QTest::newRow("milhar e centavos") << "R$ 1.234,50" << qint64(123450);
        QTest::newRow("três decimais") << "1.234,567" << R;
        QTest::newRow("ponto decimal longo") << "0.125" << R;
        QTest::newRow("acima da coluna") << "10.000.000.000.000,00" << R;
    }
    void valorLidoDepoisDeColar() {
        QFETCH(QString, colado);
        QFETCH(qint64, centavos);
        JanelaMoeda j(MoneyKeys::Finance);
        j.ed_valor->setMaxLength(40);
        QApplication::clipboard()->setText(colado);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        conferirLeitura(j.ed_valor->text(), centavos);
    }

    // A paste longer than the room left in a box is refused whole with a message; the box
    // keeps what it had. A paste that fits goes in.
    void colagemMaiorQueACaixa_data() {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<int>("colados");
        QTest::addColumn<QString>("mensagem");
        // The name box holds 10 characters and has "ABC", leaving 7; the list has 27 left of 30
        // and the notes 252 of 255. A paste over the room is refused with both counts in the
        // message, and one that fits exactly goes in. With all three letters selected, their room
        // counts too, so 10 fit.
        QTest::newRow("nome de 10000 caracteres") << "linha" << 10000
                                                  << "O texto colado tem 10000 caracteres; este campo aceita 7.";
        QTest::newRow("cabe exatamente") << "linha" << 7 << "";
        QTest::newRow("seleção substituída conta como espaço") << "linhaSelecionada" << 10
                                                               << "";
        QTest::newRow("lista editável") << "lista" << 31 << "O texto colado tem 31 caracteres; este campo aceita 27.";
        QTest::newRow("observações de 300") << "notas" << 300
                                            << "O texto colado tem 300 caracteres; este campo aceita 252.";
        QTest::newRow("observações que cabem") << "notas" << 252 << "";
    }
    void colagemMaiorQueACaixa() {
        QFETCH(QString, caixa);
        QFETCH(int, colados);
        QFETCH(QString, mensagem);
        ScopedMessageBoxes m;
        Janela j;
        j.ed_nome->setMaxLength(10);
        j.ed_nome->setText(QStringLiteral("ABC"));
        j.ed_conta->lineEdit()->setMaxLength(30);
        j.ed_conta->setEditText(QStringLiteral("ABC"));
        // A plain-text box has no maxLength of its own; setCharacterLimit gives the notes one.
        setCharacterLimit(j.ed_obs, 255);
        j.ed_obs->setPlainText(QStringLiteral("abc"));
        QWidget* alvo = caixa == QLatin1String("lista") ? static_cast<QWidget*>(j.ed_conta)
                        : caixa == QLatin1String("notas") ? static_cast<QWidget*>(j.ed_obs)
                                                          : j.ed_nome;
        j.focar(alvo);
        // The selection row selects the whole name; the other rows put the cursor at the end, so
        // the paste appends.
        if (caixa == QLatin1String("linhaSelecionada")) j.ed_nome->selectAll();
        else if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) e->end(false);
        else j.ed_obs->moveCursor(QTextCursor::End);
        auto texto = [&] {
            return alvo == j.ed_obs ? j.ed_obs->toPlainText()
                                    : alvo == j.ed_conta ? j.ed_conta->currentText() : j.ed_nome->text();
        };
        const QString antes = texto();
        // The pasted text is lower-case x's; the line boxes turn them to upper case and the notes
        // keep them.
        const QString colado(colados, QLatin1Char('x'));
        QApplication::clipboard()->setText(colado);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        if (mensagem.isEmpty()) {
            QVERIFY(m.boxes.shown.isEmpty());
            // A replaced selection may not grow the text, so only the other rows must make it
            // longer.
            QVERIFY(texto().size() > antes.size() || caixa == QLatin1String("linhaSelecionada"));
            QVERIFY(texto().contains(alvo == j.ed_obs ? colado : colado.toUpper()));
        } else {
            QCOMPARE(m.boxes.lastText(), mensagem);
            QCOMPARE(texto(), antes);
        }
        // In every row the focus stays in the box.
        QVERIFY(alvo->hasFocus() || alvo->isAncestorOf(QApplication::focusWidget()));
    }

    // A multi-line box with a limit takes no typing past it either.
    void notasNaoPassamDoLimiteAoDigitar() {
        Janela j;
        // Typing stops at the limit: of "abcdefgh" only the first five characters remain.
        setCharacterLimit(j.ed_obs, 5);
        j.focar(j.ed_obs);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abcdefgh"));
        QCOMPARE(j.ed_obs->toPlainText(), QStringLiteral("abcde"));
    }

    void regraDeMoedaSinalSoNaPrimeiraPosicao() {
        JanelaMoeda j(MoneyKeys::Finance);
        // With the cursor after "0,00", a sign is refused because it is not the first character,
        // and a comma because the text already has one.
        j.ed_valor->setText(QStringLiteral("0,00"));
        QTest::keyClicks(j.ed_valor, QStringLiteral("-,"));
        QCOMPARE(j.ed_valor->text(), QStringLiteral("0,00"));
        QTest::keyClick(j.ed_valor, Qt::Key_Home);
        // At position 0 the sign is taken.
        QTest::keyClicks(j.ed_valor, QStringLiteral("-"));
        QCOMPARE(j.ed_valor->text(), QStringLiteral("-0,00"));
        // Keys that type nothing still work.
        QTest::keyClick(j.ed_valor, Qt::Key_End);
        QTest::keyClick(j.ed_valor, Qt::Key_Left);
        // Left then Delete removes the last zero, so editing keys pass through the rule.
        QTest::keyClick(j.ed_valor, Qt::Key_Delete);
        QCOMPARE(j.ed_valor->text(), QStringLiteral("-0,0"));
    }

    void regraDeMoedaEnterPassaAdiante() {
        // In both rules Enter moves to the next box, without emitting returnPressed and without
        // changing the typed text.
        for (MoneyKeys regra : {MoneyKeys::Finance, MoneyKeys::Amount}) {
            JanelaMoeda j(regra);
            QSignalSpy enter(j.ed_valor, &QLineEdit::returnPressed);
            QTest::keyClicks(j.ed_valor, QStringLiteral("5"));
            QTest::keyClick(j.ed_valor, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), j.ed_proximo);
            QCOMPARE(enter.count(), 0);
            QCOMPARE(j.ed_valor->text(), QStringLiteral("5"));
        }
        // The finance rule moves on by itself even where the window took Enter for itself.
        JanelaMoeda j(MoneyKeys::Finance);
        setEnterMovesFocus(j.ed_valor, false);
        QTest::keyClick(j.ed_valor, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), j.ed_proximo);
    }

    // A paste is normalised first and then taken whole or refused whole, in both rules, by
    // the shortcut sent to the focused box.
    void colarEmCaixaDeMoeda_data() {
        QTest::addColumn<int>("regra");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("esperado");
        // The rule goes through the table as an int and is cast back when the window is built.
        const int fin = int(MoneyKeys::Finance), atd = int(MoneyKeys::Amount);
        // Pastes are all or nothing. "abc" after "1" is refused whole, and so are a second comma
        // or a sign after text. A misplaced thousands point or two commas leave the empty box
        // empty.
        QTest::newRow("letras recusadas") << fin << "1" << "abc" << "1";
        QTest::newRow("milhar e vírgula") << fin << "" << "1.234,50" << "1234,50";
        QTest::newRow("com R$ e espaços") << atd << "" << " R$ 1.234,50 " << "1234,50";
        QTest::newRow("ponto decimal") << fin << "" << "1234.50" << "1234,50";
        QTest::newRow("só milhar") << atd << "" << "12.345" << "12345";
        QTest::newRow("sinal") << fin << "" << "-12,5" << "-12,5";
        QTest::newRow("segunda vírgula recusada") << fin << "1,5" << "2,5" << "1,5";
        QTest::newRow("milhar fora do lugar") << atd << "" << "1.23.4" << "";
        QTest::newRow("duas vírgulas") << fin << "" << "1,2,3" << "";
        QTest::newRow("sinal no meio do texto") << fin << "7" << "-2" << "7";
    }
    void colarEmCaixaDeMoeda() {
        QFETCH(int, regra);
        QFETCH(QString, antes);
        QFETCH(QString, colado);
        QFETCH(QString, esperado);
        // Braces avoid the most vexing parse: JanelaMoeda j(MoneyKeys(regra)) would declare a
        // function named j.
        JanelaMoeda j{MoneyKeys(regra)};
        j.ed_valor->setText(antes);
        // The cursor goes to the end, so the paste is appended after the text set above.
        j.ed_valor->end(false);
        QApplication::clipboard()->setText(colado);
        QWidget* foco = QApplication::focusWidget();
        // The paste shortcut is sent to the focused widget, which must be the value box.
        QCOMPARE(foco, j.ed_valor);
        QTest::keyClick(foco, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(j.ed_valor->text(), esperado);
    }

    // The context menu's "Colar" goes through the same rule as the shortcut.
    void colarPeloMenuDeContexto() {
        JanelaMoeda j(MoneyKeys::Amount);
        // The first paste is refused and leaves the box empty; the second is normalised to
        // 2500,00. The final text therefore comes only from the second round.
        for (const QString& colado : {QStringLiteral("abc"), QStringLiteral("R$ 2.500,00")}) {
            QApplication::clipboard()->setText(colado);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), j.ed_valor->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(j.ed_valor, &menu);
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(popup);
            QAction* colar = nullptr;
            for (QAction* a : popup->actions())
                if (a->text().startsWith(QStringLiteral("C&olar"))) colar = a;
            QVERIFY(colar);
            colar->trigger();
            // The popup is closed before the next round opens a new one.
            popup->close();
        }
        QCOMPARE(j.ed_valor->text(), QStringLiteral("2500,00"));
    }

    void colarSoDigitos() {
        // pastedDigits keeps only the digits: "123.456.789-01" becomes 11 digits.
        QCOMPARE(pastedDigits(QStringLiteral("123.456.789-01")), QStringLiteral("12345678901"));
        // A filter of a box's own sees the paste whatever the box: here an editable list.
        Janela j;
        // The filter gets the pasted text and returns what goes in; its other two arguments are
        // unused here. Returning the digits makes the editable list take "12345678901", and the
        // list's upper case finds no letters to change.
        filterPastes(j.ed_conta, [](const QString& colado, const QString&, int) -> std::optional<QString> {
            return pastedDigits(colado);
        });
        j.focar(j.ed_conta);
        QApplication::clipboard()->setText(QStringLiteral("123.456.789-01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(j.ed_conta->currentText(), QStringLiteral("12345678901"));
    }

    void senhasMascaradasComAsterisco() {
        QWidget janela;
        auto* l = new QVBoxLayout(&janela);
        auto* senha = new QLineEdit;
        senha->setEchoMode(QLineEdit::Password);
        l->addWidget(senha);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QStyleOptionFrame opt;
        opt.initFrom(senha);
        // The style hint gives the masking character, which must be '*'. Three typed characters
        // then show as three asterisks.
        QCOMPARE(senha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &opt, senha), int('*'));
        senha->setText(QStringLiteral("123"));
        QCOMPARE(senha->displayText(), QStringLiteral("***"));
    }
};

// The test class is declared in this file with Q_OBJECT, so its moc output is included here.
VORN_TEST_MAIN(TesteInputHelpers)
#include "tst_inputHelpers.moc"

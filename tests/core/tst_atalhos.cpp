// The keyboard of the whole program: Alt+letter mnemonics in every window and menu the main
// window opens, F10, F1 and Ctrl+Q.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Atalhos.h"
#include "Impressos.h"
#include "Backup.h"
#include "Permissoes.h"
#include "Programa.h"
#include "TestePrograma.h"
#include "PasseioDeJanelas.h"
#include "VerificarAtalhos.h"
#include "uBanco.h"
#include "uController.h"
#include "uInicial.h"
#include "uModuloLogin.h"
#include "uModuloPedirSenha.h"
#include "uModuloPermissoes.h"
#include "uSenhaInicial.h"
#include "ui_uInicial.h"

#include "../manutencao/DadosSalao.h"


namespace {

// Every window registered, every action allowed (registering installs the real check).
void registrarProgramaComPermissao() {
    registrarJanelasDoPrograma();
    definirVerificadorDePermissao([](const QString&) { return true; });
}

// A fresh program folder and the main window over it, shown, its start-up chain held back.
struct ProgramaAberto {
    ProgramaAberto() {
        pasta.conectar();
        registrarProgramaComPermissao();
        janela = std::make_unique<TformInicial>();
        janela->show();
        janela->TimerComeca->stop();
    }
    teste::PastaPrograma pasta;
    std::unique_ptr<TformInicial> janela;
};

// Where a keyboard's keys go: the focused widget, or the window itself when nothing in it
// has the focus.
QWidget* alvo(QWidget* janela) {
    QWidget* foco = QApplication::focusWidget();
    return foco && foco->window() == janela->window() ? foco : janela;
}

}  // namespace

class TesteAtalhos : public QObject {
    Q_OBJECT

private slots:
    void init() { controller::removerRegistros(); }
    void cleanup() {
        definirVerificadorDePermissao({});
        controller::removerRegistros();
        TformInicial::definirAoFechar({});
    }

    void legendaSemAtalho_data() {
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("visivel");
        QTest::addColumn<QString>("letra");
        QTest::newRow("no início") << "&Salvar" << "Salvar" << "s";
        QTest::newRow("no meio") << "Ca&ncelar" << "Cancelar" << "n";
        QTest::newRow("sem atalho") << "Fechar" << "Fechar" << "";
        QTest::newRow("e comercial literal") << "Compra && &Venda" << "Compra & Venda" << "v";
        QTest::newRow("só o literal") << "P&&D" << "P&D" << "";
        QTest::newRow("acento") << "&Índice" << "Índice" << "í";
        QTest::newRow("dígito") << "Parada 0&1" << "Parada 01" << "1";
        QTest::newRow("& no fim") << "Fim&" << "Fim" << "";
    }
    void legendaSemAtalho() {
        QFETCH(QString, legenda);
        QFETCH(QString, visivel);
        QFETCH(QString, letra);
        QCOMPARE(plataforma::semAtalho(legenda), visivel);
        QCOMPARE(QString(plataforma::letraDoAtalho(legenda)).remove(QChar()), letra);
    }

    // The check itself: a caption without a mnemonic and a repeated letter are found while a
    // free letter exists; a caption whose letters are all taken, or without letters, is not.
    void verificacaoAchaOQueFalta() {
        QWidget janela;
        janela.setObjectName(QStringLiteral("janela"));
        auto* layout = new QVBoxLayout(&janela);
        int i = 0;
        for (const char* texto : {"&Salvar", "&Sair", "Fechar", "SS", "...", "&SS"}) {
            auto* b = new QPushButton(QString::fromUtf8(texto));
            b->setObjectName(QStringLiteral("b%1").arg(++i));
            layout->addWidget(b);
        }
        auto* menu = new QMenu(&janela);
        menu->setObjectName(QStringLiteral("menu"));
        menu->addAction(QStringLiteral("&Abrir"));
        menu->addAction(QStringLiteral("&Arquivar"));
        janela.show();
        const QStringList p = teste::problemasDeAtalhos(&janela);
        QVERIFY2(p.size() == 5, qPrintable(p.join(QLatin1Char('\n'))));
        QCOMPARE(p.filter(QStringLiteral("Alt+S repetido")).size(), 2);  // "Salvar" and "Sair", 'a' is free
        QCOMPARE(p.filter(QStringLiteral("b3 \"Fechar\" sem atalho")).size(), 1);
        QCOMPARE(p.filter(QStringLiteral("Alt+A repetido")).size(), 2);  // the menu's two items
        QVERIFY(p.filter(QStringLiteral("b4")).isEmpty());  // "SS": no letter left
        QVERIFY(p.filter(QStringLiteral("para b6")).isEmpty());  // "&SS" shares 'S': no other letter
    }

    // Windows opened by others (the login, the permissions, the password prompts): each
    // checked as it shows.
    void janelasDeAcessoTemAtalhos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        registrarProgramaComPermissao();
        QStringList problemas;
        auto verificar = [&](QWidget* w) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            problemas << teste::problemasDeAtalhos(w);
            w->hide();
        };
        {
            TformModuloLogin w;
            verificar(&w);
        }
        {
            TformModuloPermissoes w;
            verificar(&w);
        }
        {
            TformModuloPedirSenha w;
            verificar(&w);
        }
        {
            cadastros::TformSenhaInicial w;
            verificar(&w);
        }
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
    }

    // Alt and a menu title's underlined letter open that menu with its first item active;
    // the keys go where a user's keyboard sends them.
    void altAbreOMenu_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+C") << int(Qt::Key_C) << "mnuCadastros";
        QTest::newRow("Alt+O") << int(Qt::Key_O) << "mnuControle";
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "mnuFinanceiro";
        QTest::newRow("Alt+R") << int(Qt::Key_R) << "mnuRelatorios";
        QTest::newRow("Alt+T") << int(Qt::Key_T) << "mnuFerramentas";
        QTest::newRow("Alt+A") << int(Qt::Key_A) << "mnuAjuda";
    }
    void altAbreOMenu() {
        QFETCH(int, tecla);
        QFETCH(QString, menu);
        ProgramaAberto programa;
        TformInicial& janela = *programa.janela;
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QTest::keyClick(alvo(&janela), Qt::Key(tecla), Qt::AltModifier);
        auto* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(aberto);
        QCOMPARE(aberto->objectName(), menu);
        QVERIFY(aberto->activeAction());
        QCOMPARE(aberto->activeAction(), aberto->actions().first());
        // The item's own letter, typed in the open menu, runs it: "Sobre o Programa..."
        // opens the about window.
        if (menu == QLatin1String("mnuAjuda")) {
            QString aberta;
            QTimer::singleShot(0, [&] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    aberta = w->objectName();
                    w->close();
                }
            });
            QTest::keyClick(aberto, Qt::Key_S);
            QCOMPARE(aberta, QStringLiteral("formModuloSobre"));
        } else {
            QTest::keyClick(aberto, Qt::Key_Escape);
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // F10 opens the menu bar at its first menu, its first item active; the arrows then walk
    // the menus as they do after Alt+letter.
    void f10AbreABarraDeMenus() {
        ProgramaAberto programa;
        TformInicial& janela = *programa.janela;
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QTest::keyClick(alvo(&janela), Qt::Key_F10);
        auto* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(aberto);
        QCOMPARE(aberto, janela.ui->mnuCadastros);
        QCOMPARE(aberto->activeAction(), janela.ui->acClientes);
        QTest::keyClick(aberto, Qt::Key_Right);
        QTRY_COMPARE(QApplication::activePopupWidget(), janela.ui->mnuControle);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : alvo(&janela), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // F1 opens the help, from the main window and from a window opened from it; the help
    // closes back to the window that had the focus.
    void f1AbreAAjuda() {
        ProgramaAberto programa;
        TformInicial& janela = *programa.janela;
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(plataforma::semAtalho(janela.ui->acAjuda->text()), QStringLiteral("Índice de Ajuda..."));

        QStringList abertas;
        auto fecharAjuda = [&] {
            QWidget* w = QApplication::activeModalWidget();
            abertas << (w ? w->objectName() : QStringLiteral("(nenhuma)"));
            if (w) w->close();
        };
        QTimer::singleShot(0, fecharAjuda);
        QTest::keyClick(alvo(&janela), Qt::Key_F1);
        QCOMPARE(abertas, QStringList{QStringLiteral("formModuloAjuda")});

        // Over the about window: F1 there opens the help over it, then the about window
        // closes.
        abertas.clear();
        QTimer::singleShot(0, [&] {
            QWidget* sobre = QApplication::activeModalWidget();
            abertas << (sobre ? sobre->objectName() : QStringLiteral("(nenhuma)"));
            if (!sobre) return;
            QTimer::singleShot(0, fecharAjuda);
            QTest::keyClick(alvo(sobre), Qt::Key_F1);
            QCOMPARE(QApplication::activeModalWidget(), sobre);
            sobre->close();
        });
        janela.ui->acSobre->trigger();
        QCOMPARE(abertas, (QStringList{QStringLiteral("formModuloSobre"), QStringLiteral("formModuloAjuda")}));
    }

    // Ctrl+Q leaves as "Sair" and the close box do: the backup question is asked (answered
    // "Não": the day's automatic backup is made) and the window closes; closing is never
    // cancelled by that question.
    void ctrlQSaiComAPerguntaDeFechar() {
        ProgramaAberto programa;
        TformInicial& janela = *programa.janela;
        plataforma::ScopedMessageBoxes caixas;
        caixas.boxes.answers = {false};
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(janela.ui->acSair->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QTest::keyClick(alvo(&janela), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, plataforma::MessageBoxes::Kind::Question);
        QCOMPARE(caixas.boxes.shown[0].caption, QStringLiteral("Realizar procedimento de Backup"));
        QVERIFY(caixas.boxes.shown[0].text.endsWith(QStringLiteral("Deseja escolher a pasta para salvar o seu backup?")));
        QVERIFY(!janela.isVisible());
        QVERIFY(QFile::exists(manutencao::arquivoBackupAutomatico(QDate::currentDate())));
    }

    // Every window the main menu opens (and the windows their "new" buttons open): every
    // visible button, tab and menu item has its Alt+letter, unique in its window or menu.
    void todasAsJanelasTemAtalhos() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::inserirDadosDoSalao(formBanco->Banco());
        teste::copiarModelos(pasta, QStringLiteral(VORN_MODELOS_DIR));  // so the reports' previews open too
        registrarProgramaComPermissao();
        plataforma::ScopedMessageBoxes caixas;
        caixas.boxes.defaultAnswer = true;
        TformInicial janela;
        janela.show();
        janela.TimerComeca->stop();
        // The button bar is checked with the menu bar's titles.
        janela.ui->formPrincipal_MENU_BOTOES->setVisible(true);
        QStringList problemas = teste::problemasDeAtalhos(&janela);

        // Items that leave the program, start another program or open a web page stay out.
        const QList<QAction*> fora = {janela.ui->acSair, janela.ui->acCalculadora, janela.ui->acPaginaInicial,
                                      janela.ui->acTrocaUsuario, janela.ui->acAtualizacoes, janela.ui->acContato};
        QList<QAction*> itens;
        for (QAction* m : janela.menuBar()->actions())
            for (QAction* a : m->menu()->actions())
                if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !fora.contains(a)) itens << a;
        teste::Passeio passeio([](QWidget* w) {
            teste::capturar(w, QStringLiteral("atalhos-") + w->objectName());
            return teste::problemasDeAtalhos(w);
        });
        passeio.percorrer(itens);
        problemas << passeio.problemas;
        QVERIFY2(passeio.presas.isEmpty(), qPrintable(passeio.presas.join(QStringLiteral(", "))));
        QVERIFY2(passeio.vistas.size() > 30, qPrintable(passeio.vistas.join(QStringLiteral(", "))));
        problemas.removeDuplicates();
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
        qInfo().noquote() << "janelas vistas:" << passeio.vistas.join(QStringLiteral(", "));
    }
};

VORN_TEST_MAIN(TesteAtalhos)
#include "tst_atalhos.moc"

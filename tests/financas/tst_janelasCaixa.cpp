// The cash book's windows as a user works them: the book with its filters, colours and
// buttons, the entry window adding and correcting rows, and the balance window.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QFile>
#include <QProgressBar>
#include <QLabel>

#include "Consultas.h"
#include "Financas.h"
#include "GradeJanelada.h"
#include "LivroCaixa.h"
#include "Permissoes.h"
#include "TestePrograma.h"
#include "Transaction.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloCaixa.h"
#include "uModuloCaixaConferir.h"
#include "uModuloCaixaEditar.h"
#include "uModuloCaixaSaldo.h"
#include "uModuloVariaveisGlobais.h"
#include "ui_uModuloCaixa.h"
#include "ui_uModuloCaixaConferir.h"
#include "ui_uModuloCaixaEditar.h"
#include "ui_uModuloCaixaSaldo.h"

using namespace financas;
using Kind = plataforma::MessageBoxes::Kind;

namespace {

QString conexao() { return TformBanco::CONEXAO_BANCO; }
Dinheiro c(qint64 centavos) { return Dinheiro::deCentavos(centavos); }

int lancar(const QString& conta, qint64 entrada, qint64 saida, QDate dia, const QString& obs = {},
           qint64 rjuros = 0, int funcionario = 1) {
    Lancamento l;
    l.conta = conta;
    l.documento = QStringLiteral("DOC-") + conta;
    l.entrada = c(entrada);
    l.saida = c(saida);
    l.jurosRecebidos = c(rjuros);
    l.formaPagamento = QStringLiteral("DINHEIRO");
    l.funcionario = funcionario;
    l.observacao = obs;
    return LivroCaixa(conexao()).lancar(l, QDateTime(dia, QTime(9, 30))).codigo;
}

// Types into whatever has the focus, as a keyboard does; Enter at the end when asked.
void digitar(const QString& texto, bool enter = true) {
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    if (!texto.isEmpty()) QTest::keyClicks(foco, texto);
    if (enter) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Empties the box that has the focus and types the text.
void redigitar(const QString& texto, bool enter = true) {
    QWidget* foco = QApplication::focusWidget();
    QLineEdit* linha = qobject_cast<QLineEdit*>(foco);
    if (auto* combo = qobject_cast<QComboBox*>(foco)) linha = combo->lineEdit();
    if (linha) linha->selectAll();  // as a double click does
    else QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(foco, Qt::Key_Backspace);
    digitar(texto, enter);
}

sql::Linhas linha(int codigo) {
    return sql::linhas(conexao(), QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CODIGO = :c"),
                       {{QStringLiteral("c"), codigo}});
}

// Shows the window as the active one, so keys reach the control that has the focus.
bool mostrar(QWidget& janela) {
    janela.show();
    janela.activateWindow();
    return QTest::qWaitForWindowActive(&janela);
}

int contar() { return sql::valor(conexao(), QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(); }

}  // namespace

class TesteJanelasCaixa : public QObject {
    Q_OBJECT

private slots:
    void init() {
        globais().funcionarioCodigo = 1;
        definirVerificadorDePermissao([](const QString&) { return true; });
        definirPedidoDeSenha([](QWidget*) { return true; });
    }

    // What this program commits through the cash book's operations shows in an open list at
    // once, on the same current row; a rolled-back operation reads nothing again; while a
    // dialog is open over the list the refresh waits for it to close.
    void listaAcompanhaAsMudancas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;
        const QDate hoje = QDate::currentDate();
        for (const char* conta : {"A", "B", "C"}) lancar(QLatin1String(conta), 1000, 0, hoje);
        QCoreApplication::processEvents();  // the notices of what was booked before the window opened
        plataforma::ScopedMessageBoxes caixas;
        TformModuloCaixaLivro janela;
        janela.FormShow();
        QVERIFY(mostrar(janela));
        plataforma::GradeJanelada* g = janela.grade();
        QVERIFY(g->esperarContagem());
        QCOMPARE(g->rowCount(), 3);
        janela.ui->ExibeDados->setCurrentIndex(g->index(1, 0));
        const QVariant chave = g->chaveDaLinha(1);
        const auto chaveAtual = [&] { return g->chaveDaLinha(janela.ui->ExibeDados->currentIndex().row()); };

        int leituras = g->leituras();
        QVERIFY_THROWS_EXCEPTION(plataforma::DbError, plataforma::inTransaction(conexao(), [&] {
            lancar(QStringLiteral("DESFEITA"), 500, 0, hoje);
            throw plataforma::DbError(QStringLiteral("falhou depois do lançamento"));
        }));
        QTest::qWait(400);
        QCOMPARE(g->leituras(), leituras);
        QCOMPARE(g->rowCount(), 3);

        lancar(QStringLiteral("NOVA"), 700, 0, hoje);
        QTRY_COMPARE(g->rowCount(), 4);
        QCOMPARE(chaveAtual(), chave);
        QVERIFY(caixas.boxes.shown.isEmpty());

        QDialog sobre(&janela);
        sobre.open();
        QTRY_COMPARE(QApplication::activeModalWidget(), &sobre);
        leituras = g->leituras();
        lancar(QStringLiteral("COM DIALOGO"), 800, 0, hoje);
        QTest::qWait(400);
        QCOMPARE(g->leituras(), leituras);
        QCOMPARE(g->rowCount(), 4);
        sobre.accept();
        QTRY_COMPARE(g->rowCount(), 5);
        QCOMPARE(chaveAtual(), chave);

        // The list's own delete reads the list once: the notice of that delete, coming after
        // the list read again, reads nothing more.
        janela.ui->ExibeDados->setCurrentIndex(g->index(0, 0));
        caixas.boxes.answers = {true};
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Movimentação excluída com sucesso!"));
        QCOMPARE(g->rowCount(), 4);
        leituras = g->leituras();
        QTest::qWait(400);
        QCOMPARE(g->leituras(), leituras);
    }

    // The book opens on every row, newest first, coloured by the row's movement, with the
    // employee's name; the filters run from their boxes with Enter.
    void livroAbreColoreEFiltra() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // logged in as the default employee
        const QDate hoje = QDate::currentDate();
        const QDate inicioMes(hoje.year(), hoje.month(), 1);
        lancar(QStringLiteral("ANTIGA"), 100, 0, inicioMes.addDays(-1));
        for (int d = 0; d < inicioMes.daysTo(hoje) + 1; ++d)
            lancar(d % 3 ? QStringLiteral("ATENDIMENTO") : QStringLiteral("FORNECEDOR"),
                   d % 3 ? 4500 + d * 10 : 0, d % 3 ? 0 : 12000, inicioMes.addDays(d),
                   QStringLiteral("MOVIMENTO %1 DO MÊS").arg(d));
        Lancamento porPix;
        porPix.conta = QStringLiteral("ATENDIMENTO");
        porPix.entrada = c(3990);
        porPix.formaPagamento = QStringLiteral("PIX");
        porPix.pixId = QStringLiteral("ATE000007");
        const int pago = LivroCaixa(conexao()).lancar(porPix, QDateTime(inicioMes, QTime(8, 0))).codigo;
        const int soJuros = lancar(QStringLiteral("JUROS"), 0, 0, hoje, QStringLiteral("SÓ 10% DE JUROS"), 250);
        lancar(QStringLiteral("SEM FUNCIONARIO"), 10, 0, hoje, {}, 0, 999);
        plataforma::ScopedMessageBoxes caixas;

        TformModuloCaixaLivro janela;
        janela.FormShow();
        QVERIFY(mostrar(janela));
        QCOMPARE(QApplication::focusWidget(), janela.ui->datainicial);
        QCOMPARE(janela.ui->datainicial->date(), inicioMes);
        QCOMPARE(janela.ui->datafinal->date(), hoje);
        plataforma::GradeJanelada* g = janela.grade();
        QVERIFY(g->esperarContagem());
        QCOMPARE(g->rowCount(), contar());
        QVERIFY(caixas.boxes.shown.isEmpty());
        QCOMPARE(g->headerData(12, Qt::Horizontal).toString(), QStringLiteral("Nome do Funcionario"));
        QCOMPARE(g->index(0, 12).data().toString(), QString());  // no employee 999
        QCOMPARE(g->index(1, 12).data().toString(), QStringLiteral("FUNCIONARIO PADRAO"));
        QCOMPARE(g->chaveDaLinha(1).toInt(), soJuros);
        const auto fundo = [&](int row) { return g->index(row, 3).data(Qt::BackgroundRole).value<QColor>(); };
        QCOMPARE(fundo(1), QColor(255, 232, 185));                      // interest only: neutral
        QCOMPARE(fundo(g->rowCount() - 1), QColor(213, 255, 213));      // money in: credit
        QCOMPARE(fundo(g->rowCount() - 2), QColor(255, 191, 191));      // first of the month: debit
        QTest::qWait(50);  // the columns are fitted once the window is shown
        teste::capturar(&janela, QStringLiteral("caixaLivro"));

        // Dates: Enter in the final date runs the filter; both ends are included.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), janela.ui->datafinal);
        QTest::keyClick(janela.ui->datafinal, Qt::Key_Return);
        QCOMPARE(janela.filtro(), FiltroCaixa::datas(inicioMes, hoje));
        QVERIFY(g->esperarContagem());
        QCOMPARE(g->rowCount(), contar() - 1);
        QVERIFY(caixas.boxes.shown.isEmpty());
        // A search opens the grid anew: its columns are fitted again, every title whole.
        const QFontMetrics fm(janela.ui->ExibeDados->horizontalHeader()->font());
        for (int c = 0; c < g->columnCount(); ++c) {
            const QString titulo = g->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(janela.ui->ExibeDados->columnWidth(c) >= fm.horizontalAdvance(titulo), qPrintable(titulo));
        }
        // The end before the start is refused, the list as it was.
        janela.ui->datafinal->setDate(inicioMes.addDays(-1));
        janela.ui->datainicial->setDate(inicioMes);
        janela.bntFiltrarDatasClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("A data final não pode ser anterior à data inicial."));
        QCOMPARE(janela.filtro(), FiltroCaixa::datas(inicioMes, hoje));

        // Description: "%" means itself.
        janela.ui->obs->setFocus();
        digitar(QStringLiteral("10%"));
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->chaveDaLinha(0).toInt(), soJuros);
        // Document: exact; no rows says so and keeps the focus in the box.
        caixas.boxes.clear();
        janela.ui->ed_documento->setFocus();
        digitar(QStringLiteral("doc-"));
        QCOMPARE(g->rowCount(), 0);
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, Kind::Information);
        QCOMPARE(caixas.boxes.lastText(),
                 QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"));
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_documento);
        redigitar(QStringLiteral("doc-antiga"));  // the box writes upper case
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->index(0, 1).data().toString(), QStringLiteral("ANTIGA"));
        // PIX identifier: exact, as the bank statement shows it (any case); Enter searches.
        janela.ui->ed_pix->setFocus();
        digitar(QStringLiteral("ate000007"));
        QCOMPARE(janela.filtro(), FiltroCaixa::identificadorPix(QStringLiteral("ATE000007")));
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->chaveDaLinha(0).toInt(), pago);
        QCOMPARE(g->index(0, g->columnCount() - 1).data().toString(), QStringLiteral("ATE000007"));
        QCOMPARE(g->headerData(g->columnCount() - 1, Qt::Horizontal).toString(), QStringLiteral("Identificador PIX"));
        janela.ui->ed_documento->setFocus();
        // Editing and deleting on an empty list say there is nothing.
        redigitar(QStringLiteral("NENHUM"));
        caixas.boxes.clear();
        janela.bntEditarClick();
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.shown.size(), 2);
        QCOMPARE(QApplication::focusWidget(), janela.ui->datainicial);
        janela.bntTodosClick();
        QVERIFY(g->esperarContagem());
        QCOMPARE(g->rowCount(), contar());

        // The grouped lists are read on their own: the grid stays on its rows.
        const sql::Linhas porConta = janela.linhasAgrupadas(QStringLiteral("CAIXA_CONTA"));
        QCOMPARE(porConta.quantidade(), 5);
        QCOMPARE(g->rowCount(), contar());
        QCOMPARE(janela.filtro(), FiltroCaixa::todos());
        // Their menu entries wait for the report engine; the hidden two stay hidden.
        janela.bntRelatoriosClick();
        QVERIFY(janela.PopRelatorios->isVisible());
        QVERIFY(!janela.ListaporConta1->isEnabled());
        QVERIFY(!janela.ListaDetalhada1->isVisible() && !janela.FichaCompleta1->isVisible());
        janela.PopRelatorios->close();
    }

    // Adding by keyboard: a cost typed alone becomes the outflow when the outflow box is
    // entered; the balance shown is a preview of the one the database stores.
    void adicionarPeloTeclado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // logged in as the default employee
        lancar(QStringLiteral("ABERTURA"), 10000, 0, QDate::currentDate());
        plataforma::ScopedMessageBoxes caixas;
        TformModuloCaixaEditar janela(true, 0);
        QVERIFY(janela.FormShow());
        QVERIFY(mostrar(janela));
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_conta);
        QCOMPARE(janela.ui->ed_conta->count(), 1);  // the accounts in use
        QCOMPARE(janela.ui->ed_saldo_caixa->text(), QStringLiteral("100,00"));
        digitar(QStringLiteral("compras"));
        digitar(QStringLiteral("nf 7"));
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_Vr_Custo);
        redigitar(QStringLiteral("50"));
        digitar(QString());  // through the inflow
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_saida);
        QCOMPARE(janela.ui->ed_saida->text(), QStringLiteral("50,00"));
        QCOMPARE(janela.ui->ed_Vr_Custo->text(), QStringLiteral("50,00"));
        QCOMPARE(janela.ui->ed_saldo_caixa->text(), QStringLiteral("50,00"));
        digitar(QString());
        digitar(QString());
        digitar(QString());  // to the form of payment: the balance box is not in the way
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_pagamento);
        digitar(QStringLiteral("dinheiro"));
        QCOMPARE(janela.ui->ed_funcionario->currentText(), QStringLiteral("FUNCIONARIO PADRAO"));
        janela.ui->ed_obs->setFocus();
        digitar(QStringLiteral("Esmaltes"), false);
        caixas.boxes.answers = {true};
        janela.ui->bntConfirmar->click();
        QVERIFY2(janela.feito(), qPrintable(caixas.boxes.lastText()));
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Dados salvos com sucesso!"));
        QCOMPARE(caixas.boxes.shown.last().kind, Kind::Plain);
        const sql::Linhas l = linha(janela.codigo());
        QCOMPARE(l.valor(0, QStringLiteral("CAIXA_CONTA")).toString(), QStringLiteral("COMPRAS"));
        QCOMPARE(l.valor(0, QStringLiteral("CAIXA_DOCUMENTO")).toString(), QStringLiteral("NF 7"));
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_VCUSTO")), 5000);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_SAIDA")), 5000);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_VATUAL")), 5000);
        QCOMPARE(l.valor(0, QStringLiteral("CAIXA_FUNCIONARIO")).toInt(), 1);
        QVERIFY(l.valor(0, QStringLiteral("CAIXA_VPAGAMENTO")).isNull());
        teste::capturar(&janela, QStringLiteral("caixaEditar"));
    }

    // What the entry window refuses, with its message; nothing is stored.
    void entradaRecusada_data() {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("negativo") << "ed_entrada" << "-5" << "Valor de Entrada: O valor não pode ser negativo.";
        QTest::newRow("acima do limite") << "ed_saida" << "10000000000,01"
                                         << "Saída de Caixa: O valor não pode passar de R$ 10.000.000.000,00.";
        QTest::newRow("só um sinal") << "ed_comissao" << "-"
                                     << "O valor informado em \"Comissão\" (\"-\") não foi aceito: informe no máximo duas casas decimais, até R$ 9.999.999.999.999,99.";
        QTest::newRow("pontos de milhar viram decimais") << "ed_entrada" << "1.000.000.000.000,00"
                                                         << "O valor informado em \"Valor de Entrada\" "
                                                            "(\"1,00000000000000\") não foi aceito: informe no máximo duas casas decimais, até R$ 9.999.999.999.999,99.";
        QTest::newRow("letras não entram") << "ed_entrada" << "abc"
                                           << "Informe o valor de entrada, ou deixe zerado!";
        QTest::newRow("zero em tudo") << "ed_juros_recebidos" << "15"
                                      << "ATENÇÃO: O valor de Entrada ou Saída tem que ser maior que zero!";
        QTest::newRow("sem conta") << "ed_conta" << "" << "Preencha a conta de lançamento.";
        QTest::newRow("sem documento") << "ed_documento" << "" << "Preencha o campo \"Documento\".";
        QTest::newRow("funcionário inexistente") << "ed_funcionario_codigo" << "999" << "Informe o funcionário.";
        QTest::newRow("sem forma") << "ed_pagamento" << "" << "Informe a forma de pagamento";
    }
    void entradaRecusada() {
        QFETCH(QString, caixa);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // logged in as the default employee
        plataforma::ScopedMessageBoxes caixas;
        TformModuloCaixaEditar janela(true, 0);
        QVERIFY(janela.FormShow());
        QVERIFY(mostrar(janela));
        janela.ui->ed_conta->setEditText(QStringLiteral("CONTA"));
        janela.ui->ed_documento->setText(QStringLiteral("D"));
        janela.ui->ed_pagamento->setEditText(QStringLiteral("PIX"));
        janela.ui->ed_obs->setPlainText(QStringLiteral("MOTIVO"));
        if (caixa != QLatin1String("ed_juros_recebidos")) janela.ui->ed_entrada->setText(QStringLiteral("10,00"));
        QWidget* w = janela.findChild<QWidget*>(caixa);
        QVERIFY(w);
        w->setFocus();
        redigitar(texto, false);
        caixas.boxes.answers = {true};
        janela.bntConfirmarClick();
        QVERIFY(!caixas.boxes.shown.isEmpty());
        QCOMPARE(caixas.boxes.shown[0].text, mensagem);
        QCOMPARE(caixas.boxes.shown[0].kind, Kind::Warning);
        QVERIFY(!janela.feito());
        QCOMPARE(contar(), 0);
        // Closing without saving asks first; No keeps the window.
        caixas.boxes.answers = {false};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(janela.isVisible());
        QCOMPARE(caixas.boxes.shown.last().kind, Kind::Question);
    }

    // Editing writes only what changed: the row's balance follows its amounts as they are
    // typed, a typed balance is kept as typed (an emptied one is refused), the confirmation
    // says how many later balances move and they move; another workstation's change to a
    // field left alone is kept.
    void editarUmaLinha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // logged in as the default employee
        const QDate hoje = QDate::currentDate();
        const int a = lancar(QStringLiteral("A"), 1000, 0, hoje, QStringLiteral("PRIMEIRA"));
        const int b = lancar(QStringLiteral("B"), 0, 300, hoje, QStringLiteral("SEGUNDA"));
        teste::executar(QStringLiteral("UPDATE CAIXA SET CAIXA_DOCUMENTO = 'O''BRIEN' WHERE CAIXA_CODIGO = 1"));
        plataforma::ScopedMessageBoxes caixas;
        {
            TformModuloCaixaEditar janela(false, a);
            QVERIFY(janela.FormShow());
            QVERIFY(mostrar(janela));
            QCOMPARE(QApplication::focusWidget(), janela.ui->ed_conta);
            QCOMPARE(janela.ui->DBEdit1->text(), QStringLiteral("00001"));
            QCOMPARE(janela.ui->ed_documento->text(), QStringLiteral("O'BRIEN"));
            QCOMPARE(janela.ui->ed_saldo_caixa->text(), QStringLiteral("10,00"));
            janela.ui->ed_entrada->setFocus();
            redigitar(QStringLiteral("25,5"), false);
            QCOMPARE(janela.ui->ed_saldo_caixa->text(), QStringLiteral("25,50"));  // follows the amounts
            janela.ui->ed_saldo_caixa->setFocus();
            redigitar(QString(), false);
            janela.bntConfirmarClick();
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Informe o saldo em caixa."));
            QCOMPARE(QApplication::focusWidget(), janela.ui->ed_saldo_caixa);
            digitar(QStringLiteral("30"), false);  // a cash count: kept as typed
            janela.ui->ed_saida->setFocus();
            redigitar(QStringLiteral("1"), false);
            QCOMPARE(janela.ui->ed_saldo_caixa->text(), QStringLiteral("30,00"));  // not recomputed
            // Meanwhile another workstation changed the description: it is not overwritten.
            teste::executar(QStringLiteral("UPDATE CAIXA SET CAIXA_OBS = 'DE OUTRA ESTACAO' WHERE CAIXA_CODIGO = 1"));
            caixas.boxes.clear();
            caixas.boxes.answers = {true};
            janela.bntConfirmarClick();
            QVERIFY(janela.feito());
            QCOMPARE(caixas.boxes.shown.first().text,
                     QStringLiteral("Confirmar salvamento de dados desta conta?\r\r"
                                    "O saldo da movimentação posterior será recalculado."));
        }
        sql::Linhas l = linha(a);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_ENTRADA")), 2550);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_SAIDA")), 100);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_VATUAL")), 3000);
        QCOMPARE(QString::fromUtf8(l.valor(0, QStringLiteral("CAIXA_OBS")).toByteArray()),
                 QStringLiteral("DE OUTRA ESTACAO"));
        QCOMPARE(linha(b).centavos(0, QStringLiteral("CAIXA_VATUAL")), 2700);

        // Deleted by another workstation while the window was open.
        {
            TformModuloCaixaEditar janela(false, b);
            QVERIFY(janela.FormShow());
            QVERIFY(mostrar(janela));
            janela.ui->ed_saida->setFocus();
            redigitar(QStringLiteral("1"), false);
            teste::executar(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = 2"));
            caixas.boxes.clear();
            caixas.boxes.answers = {true};
            janela.bntConfirmarClick();
            QVERIFY(caixas.boxes.lastText().contains(QStringLiteral("outra estação a apagou")));
            QCOMPARE(contar(), 1);
            QVERIFY(!janela.isVisible());
            TformModuloCaixaEditar sumida(false, b);
            QVERIFY(!sumida.FormShow());
        }
        // Cancelled with Yes: the row as stored.
        {
            TformModuloCaixaEditar janela(false, a);
            QVERIFY(janela.FormShow());
            QVERIFY(mostrar(janela));
            janela.ui->ed_entrada->setFocus();
            redigitar(QStringLiteral("1"), false);
            caixas.boxes.answers = {true};
            janela.ui->bntCancelar->click();
            QVERIFY(!janela.isVisible());
        }
        QCOMPARE(linha(a).centavos(0, QStringLiteral("CAIXA_ENTRADA")), 2550);
    }

    // A reversing row (amounts stored negated) is corrected like any other: its negative
    // amounts are kept; a positive one of it typed negative is still refused.
    void linhaDeEstornoSeCorrige() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;
        const int r = lancar(QStringLiteral("ESTORNO ATENDIMENTO"), -5000, 0, QDate::currentDate(),
                            QStringLiteral("Estorno do lançamento 1 do atendimento N°12"), -150);
        plataforma::ScopedMessageBoxes caixas;
        TformModuloCaixaEditar janela(false, r);
        QVERIFY(janela.FormShow());
        QVERIFY(mostrar(janela));
        janela.ui->ed_saida->setFocus();
        redigitar(QStringLiteral("-1"), false);
        janela.bntConfirmarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Saída de Caixa: O valor não pode ser negativo."));
        redigitar(QStringLiteral("0"), false);
        janela.ui->ed_documento->setFocus();
        redigitar(QStringLiteral("12"), false);
        caixas.boxes.clear();
        caixas.boxes.answers = {true};
        janela.bntConfirmarClick();
        QVERIFY2(janela.feito(), qPrintable(caixas.boxes.lastText()));
        const sql::Linhas l = linha(r);
        QCOMPARE(l.valor(0, QStringLiteral("CAIXA_DOCUMENTO")).toString(), QStringLiteral("12"));
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_ENTRADA")), -5000);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_RJUROS")), -150);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_VATUAL")), -5150);
    }

    // Two workstations saving the same field: the second save writes nothing, names the field,
    // the value stored meanwhile and the one typed, and "Recarregar" brings the stored values
    // in while keeping the user's other changes; the save after it goes through.
    void edicaoConcorrente() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QDate hoje = QDate::currentDate();
        const int a = lancar(QStringLiteral("A"), 1000, 0, hoje, QStringLiteral("PRIMEIRA"));
        const int b = lancar(QStringLiteral("B"), 0, 300, hoje, QStringLiteral("SEGUNDA"));
        plataforma::ScopedMessageBoxes caixas;
        TformModuloCaixaEditar janela(false, a);
        QVERIFY(janela.FormShow());
        QVERIFY(mostrar(janela));
        janela.ui->ed_entrada->setFocus();
        redigitar(QStringLiteral("40"), false);
        janela.ui->ed_obs->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        digitar(QStringLiteral(" MINHA"), false);
        // Another workstation saves the money in first (and the balances move with it).
        {
            const LivroCaixa outra(conexao());
            const Lancamento lido = outra.ler(a)->lancamento;
            Lancamento depois = lido;
            depois.entrada = c(2000);
            QCOMPARE(outra.corrigir(a, lido, depois), 1);
        }
        caixas.boxes.answers = {true, true};  // save; then Recarregar
        janela.bntConfirmarClick();
        QVERIFY(!janela.feito());
        QVERIFY(janela.isVisible());
        const QString aviso = caixas.boxes.lastText();
        QVERIFY2(aviso.contains(QStringLiteral("Campo \"Valor de Entrada\": gravado agora R$ 20,00; "
                                               "você digitou R$ 40,00.")), qPrintable(aviso));
        QVERIFY(aviso.contains(QStringLiteral("Recarregar")));
        QCOMPARE(linha(a).centavos(0, QStringLiteral("CAIXA_ENTRADA")), 2000);  // nothing written
        QCOMPARE(janela.ui->ed_entrada->text(), QStringLiteral("20,00"));
        QCOMPARE(janela.ui->ed_saldo_caixa->text(), QStringLiteral("20,00"));
        QCOMPARE(janela.ui->ed_obs->toPlainText(), QStringLiteral("PRIMEIRA MINHA"));
        QCOMPARE(QApplication::focusWidget(), janela.ui->ed_entrada);
        redigitar(QStringLiteral("40"), false);
        caixas.boxes.answers = {true};
        janela.bntConfirmarClick();
        QVERIFY(janela.feito());
        const sql::Linhas l = linha(a);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_ENTRADA")), 4000);
        QCOMPARE(l.centavos(0, QStringLiteral("CAIXA_VATUAL")), 4000);
        QCOMPARE(QString::fromUtf8(l.valor(0, QStringLiteral("CAIXA_OBS")).toByteArray()),
                 QStringLiteral("PRIMEIRA MINHA"));
        QCOMPARE(linha(b).centavos(0, QStringLiteral("CAIXA_VATUAL")), 3700);
    }

    // The book's buttons: permissions, the password, the confirmation; deleting the newest
    // row makes the one before it give the next balance; deleting an old one says how many
    // later balances move, and they move.
    void botoesDoLivro() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // logged in as the default employee
        const QDate hoje = QDate::currentDate();
        lancar(QStringLiteral("A"), 1000, 0, hoje);
        lancar(QStringLiteral("B"), 500, 0, hoje);
        const int c3 = lancar(QStringLiteral("C"), 0, 200, hoje);
        plataforma::ScopedMessageBoxes caixas;
        TformModuloCaixaLivro janela;
        janela.FormShow();
        QVERIFY(mostrar(janela));
        QCOMPARE(janela.codigoAtual(), c3);

        definirVerificadorDePermissao([](const QString& a) { return a != QLatin1String("ApagarMovimentacoesDoCaixa"); });
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você não tem permissão para executar esta ação."));
        QCOMPARE(caixas.boxes.shown.last().kind, Kind::Warning);
        definirVerificadorDePermissao([](const QString&) { return true; });
        caixas.boxes.clear();
        definirPedidoDeSenha([](QWidget*) { return false; });
        janela.bntApagarClick();
        janela.bntEditarClick();
        QVERIFY(caixas.boxes.shown.isEmpty());  // a refused password ends silently
        definirPedidoDeSenha([](QWidget*) { return true; });
        caixas.boxes.answers = {false};
        janela.bntApagarClick();
        QCOMPARE(contar(), 3);

        caixas.boxes.answers = {true};
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Movimentação excluída com sucesso!"));
        QCOMPARE(contar(), 2);
        QCOMPARE(janela.grade()->rowCount(), 2);
        QCOMPARE(LivroCaixa(conexao()).lancar(
                     [] { Lancamento l; l.conta = QStringLiteral("D"); l.entrada = c(1); return l; }(),
                     QDateTime::currentDateTime()).saldo,
                 c(1501));
        janela.bntTodosClick();
        // Deleted elsewhere first: said so, never "success".
        teste::executar(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CONTA = 'D'"));
        caixas.boxes.answers = {true};
        janela.bntApagarClick();
        QVERIFY(caixas.boxes.lastText().contains(QStringLiteral("outra estação a apagou")));

        // Editing opens the entry window on the current row.
        int aberto = -1;
        QTimer::singleShot(0, [&] {
            auto* e = qobject_cast<TformModuloCaixaEditar*>(QApplication::activeModalWidget());
            if (!e) return;
            aberto = e->codigo();
            caixas.boxes.answers = {true};
            e->ui->bntCancelar->click();
        });
        janela.bntEditarClick();
        QCOMPARE(aberto, janela.codigoAtual());

        const int e = lancar(QStringLiteral("E"), 0, 200, hoje);
        janela.bntTodosClick();
        QVERIFY(mostrar(janela));
        janela.ui->ExibeDados->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);  // the oldest
        QCOMPARE(janela.codigoAtual(), 1);
        caixas.boxes.clear();
        caixas.boxes.answers = {true};
        janela.bntApagarClick();
        QCOMPARE(caixas.boxes.shown.first().text,
                 QStringLiteral("Tem certeza que deseja apagar definivamente esta movimentação?\r\r"
                                "Os saldos das 2 movimentações posteriores serão recalculados."));
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Movimentação excluída com sucesso!"));
        QCOMPARE(linha(e).centavos(0, QStringLiteral("CAIXA_VATUAL")), 300);
    }

    // Ferramentas › "Conferir saldos do caixa": the check lists exactly the broken rows; the
    // repair from the row picked by keyboard needs full access and the password, stops when
    // the backup fails, and otherwise recalculates from that row only, after a backup.
    void conferirERecalcular() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QDate hoje = QDate::currentDate();
        std::vector<int> k;
        for (int i = 0; i < 8; ++i) k.push_back(lancar(QStringLiteral("L%1").arg(i), 1000 + i, 0, hoje));
        // Corrections made by an older version, which left the later balances as they were.
        teste::executar(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = %1").arg(k[1]));
        teste::executar(QStringLiteral("UPDATE CAIXA SET CAIXA_SAIDA = 3 WHERE CAIXA_CODIGO = %1").arg(k[5]));
        const auto saldos = [] {
            std::vector<qint64> v;
            const sql::Linhas l = sql::linhas(conexao(), QStringLiteral("SELECT CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO"));
            for (int i = 0; i < l.quantidade(); ++i) v.push_back(l.centavos(i, QStringLiteral("CAIXA_VATUAL")));
            return v;
        };
        const std::vector<qint64> antes = saldos();
        plataforma::ScopedMessageBoxes caixas;
        TformModuloCaixaConferir janela;
        janela.conferir();
        janela.ui->bntCancelar->click();  // stopped before the first batch: nothing listed
        QVERIFY(!janela.conferindo());
        QVERIFY(janela.ui->situacao->text().contains(QStringLiteral("cancelada")));
        janela.conferir();
        QVERIFY(mostrar(janela));
        QTRY_VERIFY(!janela.conferindo());
        QCOMPARE(janela.ui->progresso->value(), 1000);
        QCOMPARE(janela.ui->quebrados->rowCount(), 2);
        QCOMPARE(janela.ui->quebrados->item(0, 0)->text(), QStringLiteral("%1").arg(k[2], 5, 10, QLatin1Char('0')));
        QCOMPARE(janela.ui->quebrados->item(1, 4)->text(), Dinheiro::deCentavos(-300).exibicao());
        QCOMPARE(QApplication::focusWidget(), janela.ui->quebrados);
        QCOMPARE(janela.linhaEscolhida(), k[2]);  // the first reported unless another is picked
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(janela.linhaEscolhida(), k[5]);

        // No full access: refused, nothing written.
        definirVerificadorDePermissao([](const QString& a) { return a != QLatin1String("AcessoTotalAoSistema"); });
        janela.bntRepararClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Você não tem permissão para executar esta ação."));
        definirVerificadorDePermissao([](const QString&) { return true; });
        caixas.boxes.clear();
        definirPedidoDeSenha([](QWidget*) { return false; });
        janela.bntRepararClick();
        QVERIFY(caixas.boxes.shown.isEmpty());  // a refused password ends silently
        definirPedidoDeSenha([](QWidget*) { return true; });
        // The backup fails (its folder cannot be made): nothing written.
        QFile ocupado(pasta.caminho(QStringLiteral("ocupado")));
        QVERIFY(ocupado.open(QIODevice::WriteOnly));
        ocupado.close();
        janela.definirArquivoDoBackup(pasta.caminho(QStringLiteral("ocupado/antes.fbk")));
        caixas.boxes.answers = {true};
        janela.bntRepararClick();
        QVERIFY2(caixas.boxes.lastText().startsWith(QStringLiteral("O backup não pôde ser feito e os saldos não foram alterados.")),
                 qPrintable(caixas.boxes.lastText()));
        QCOMPARE(saldos(), antes);

        // From the row picked, after the backup, by keyboard: Tab to the button, Space.
        const QString backup = pasta.caminho(QStringLiteral("backups/antes.fbk"));
        janela.definirArquivoDoBackup(backup);
        caixas.boxes.clear();
        caixas.boxes.answers = {true};
        janela.ui->quebrados->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), janela.ui->bntReparar);
        QVERIFY(janela.ui->bntReparar->text().contains(QStringLiteral("&R")));  // Alt+R
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY2(caixas.boxes.lastText().startsWith(QStringLiteral("Saldos recalculados a partir da movimentação")),
                 qPrintable(caixas.boxes.lastText()));
        QVERIFY(QFileInfo(backup).size() > 0);
        const std::vector<qint64> depois = saldos();
        for (std::size_t i = 0; i < 4; ++i) QCOMPARE(depois[i], antes[i]);  // before k[5]: untouched
        QCOMPARE(depois.back(), antes.back() - 300);
        QTRY_VERIFY(!janela.conferindo());  // checked again: the first break is left
        QCOMPARE(janela.ui->quebrados->rowCount(), 1);
        teste::capturar(&janela, QStringLiteral("conferir-saldos-caixa"));
    }

    // The balance window: the month's figures and the current balance; a range with no rows
    // shows empty figures and says so; an end before the start is refused.
    void janelaDeSaldo() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // logged in as the default employee
        const QDate hoje = QDate::currentDate();
        lancar(QStringLiteral("A"), 123450, 0, hoje, {}, 100);
        lancar(QStringLiteral("B"), 0, 2000, hoje.addMonths(-2));
        plataforma::ScopedMessageBoxes caixas;
        TformModuloCaixaSaldo janela;
        janela.FormShow();
        QVERIFY(mostrar(janela));
        QCOMPARE(QApplication::focusWidget(), janela.ui->datainicial);
        QCOMPARE(janela.ui->ed_entrada->text(), QStringLiteral("R$ 1.234,50"));
        QCOMPARE(janela.ui->ed_saida->text(), QStringLiteral("R$ 0,00"));
        QCOMPARE(janela.ui->ed_lucro->text(), QStringLiteral("R$ 1.235,50"));
        QCOMPARE(janela.ui->saldo_atual->text(), QStringLiteral("R$ 1.215,50"));
        QCOMPARE(janela.ui->status->text(), QStringLiteral("Exibindo valores com base em todos os lançamentos."));
        teste::capturar(&janela, QStringLiteral("caixaSaldo"));

        janela.ui->datainicial->setDate(QDate(2001, 1, 1));
        janela.ui->datafinal->setDate(QDate(2001, 1, 31));
        janela.ui->datafinal->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(janela.ui->ed_entrada->text(), QString());
        QCOMPARE(janela.ui->ed_lucro->text(), QString());
        QCOMPARE(caixas.boxes.shown.last().kind, Kind::Plain);
        QCOMPARE(janela.ui->status->text(),
                 QStringLiteral("Exibindo valores com base nos laçamentos entre as datas: 01/01/2001 e 31/01/2001."));
        QCOMPARE(janela.ui->saldo_atual->text(), QStringLiteral("R$ 1.215,50"));
        janela.ui->datafinal->setDate(QDate(2000, 12, 31));
        janela.bntFiltrarClick();
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("A data final não pode ser anterior à data inicial."));
    }

    // The main window's "Livro do Caixa..." and "Saldo em Caixa..." open these windows.
    void abertosPeloControlador() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        globais().funcionarioCodigo = 1;  // logged in as the default employee
        registrarOperacoesFinanceiras();
        QStringList abertas;
        for (const auto op : {controller::Operacao::LivroCaixa, controller::Operacao::SaldoCaixa}) {
            QVERIFY(controller::disponivel(op));
            QTimer::singleShot(0, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w) return;
                abertas << QString::fromLatin1(w->metaObject()->className());
                w->close();
            });
            controller::executar(op);
        }
        QCOMPARE(abertas, (QStringList{QStringLiteral("TformModuloCaixaLivro"),
                                       QStringLiteral("TformModuloCaixaSaldo")}));
    }
};

VORN_TEST_MAIN(TesteJanelasCaixa)
#include "tst_janelasCaixa.moc"

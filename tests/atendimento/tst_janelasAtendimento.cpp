// The attendance window and its item windows driven as a receptionist does: keys to the
// focused box, buttons clicked, boxes answered, rows checked in the database.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "Consultas.h"
#include "Identificadores.h"
#include "JanelaPix.h"
#include "LerPix.h"
#include "VerificarAtalhos.h"
#include "Quantidade.h"
#include "TestePrograma.h"
#include "uAtendimentoSalaoNovo.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"
#include "uPesquisaCadastro.h"
#include "uVendasItens.h"
#include "ui_uAtendimentoSalaoNovo.h"
#include "ui_uPesquisaCadastro.h"
#include "ui_uVendasItens.h"

using namespace atendimento_janelas;
using plataforma::ScopedMessageBoxes;

namespace {

QString con() { return TformBanco::CONEXAO_BANCO; }
using teste::contar;
using teste::estoque;

void digitar(const QString& texto) {
    QWidget* f = QApplication::focusWidget();
    QVERIFY(f);
    QTest::keyClicks(f, texto);
}

void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

// Runs `passos` on the next modal item window once it is open.
void quandoAbrirItens(std::function<void(TformVendasItens*)> passos) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, passos] {
        auto* j = qobject_cast<TformVendasItens*>(QApplication::activeModalWidget());
        if (j && j->isActiveWindow() && QApplication::focusWidget() && QApplication::focusWidget()->window() == j) {
            timer->stop();
            timer->deleteLater();
            passos(j);
        }
    });
    timer->start();
}

struct Salao {
    int cliente = 0, servico = 0, produto = 0;
    Salao() {
        cliente = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('ANA SOUZA') RETURNING CLI_CODIGO")).toInt();
        servico = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO SERVICOS (SER_NOME, SER_PRECO) VALUES ('ESCOVA', 10.01) RETURNING SER_CODIGO")).toInt();
        produto = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO PRODUTOS (PRO_NOME, PRO_BARRAS, PRO_P_VAREJO, PRO_P_COMPRA, PRO_CON_ESTOQUE, PRO_QTD_ESTOQUE) "
            "VALUES ('XAMPU', '7891', 20.20, 8, 1, 5) RETURNING PRO_CODIGO")).toInt();
        // A bar code two products share chooses neither.
        sql::executar(con(), QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_BARRAS, PRO_P_VAREJO) VALUES ('A', '55', 1)"));
        sql::executar(con(), QStringLiteral("INSERT INTO PRODUTOS (PRO_NOME, PRO_BARRAS, PRO_P_VAREJO) VALUES ('B', '55', 1)"));
        globais().funcionarioCodigo = 1;
    }
    // An open attendance of ANA SOUZA with three ESCOVA (30,03).
    int atendimentoComEscova() const {
        atendimento::Cabecalho cab;
        cab.cliente = cliente;
        cab.nome = QStringLiteral("ANA SOUZA");
        cab.profissional = 1;
        const int codigo = atendimento::confirmarAtendimento(con(), cab, QDateTime::currentDateTime());
        atendimento::adicionarServico(con(), codigo, {servico, QStringLiteral("ESCOVA"), 3000, Dinheiro::deCentavos(1001)});
        return codigo;
    }
};

}  // namespace

class TesteJanelasAtendimento : public QObject {
    Q_OBJECT

private slots:
    // Open, add a service and a product, pay part now and part later, finalize: the cash
    // row and the receivable are there.
    void atendimentoDoComecoAoFim() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        ScopedMessageBoxes caixas;
        TformAtendimentoSalaoNovo janela(atendimento::Cabecalho{});
        auto* ui = janela.interface();
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(QApplication::focusWidget(), ui->ed_cliente);
        QVERIFY(!ui->painel->isVisible());
        QVERIFY(!ui->bntSalvarCadastro->isVisible());
        QVERIFY(!janela.botaoMostrarPix());  // no PIX key: no PIX code
        digitar(QString::number(s.cliente));
        tecla(Qt::Key_Return);
        QCOMPARE(ui->ed_cliente_nome->text(), QStringLiteral("ANA SOUZA"));
        QCOMPARE(QApplication::focusWidget(), ui->DBEdit4);
        digitar(QStringLiteral("1"));
        tecla(Qt::Key_Tab);
        QVERIFY(!ui->ed_profissional_nome->text().isEmpty());
        teste::capturar(&janela, QStringLiteral("atendimento_1_cabecalho"));
        QTest::mouseClick(ui->bntConfirmar, Qt::LeftButton);
        QVERIFY(caixas.boxes.shown.isEmpty());
        QVERIFY(janela.codigo());
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS")).toInt(), 0);
        QVERIFY(ui->painel->isVisible());
        QVERIFY(!ui->bntConfirmar->isVisible());
        QCOMPARE(QApplication::focusWidget(), ui->btnServicos);

        // A service of 2,5 units at 10,01: 25,03. A code with letters cannot be typed.
        quandoAbrirItens([&](TformVendasItens* j) {
            auto* u = j->interface();
            QCOMPARE(QApplication::focusWidget(), u->ed_codigo_barras);
            digitar(QStringLiteral("x") + QString::number(s.servico));
            QCOMPARE(u->ed_codigo_barras->text(), QString::number(s.servico));
            tecla(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), u->ed_quantidade);
            QCOMPARE(u->ed_valor_unitario->text(), QStringLiteral("10,01"));
            u->ed_quantidade->selectAll();
            digitar(QStringLiteral("2,5"));
            tecla(Qt::Key_Tab);
            QCOMPARE(u->ed_valor_total->text(), QStringLiteral("25,03"));
            teste::capturar(j, QStringLiteral("atendimento_servicos"));
            QTest::mouseClick(u->bntAdicionar, Qt::LeftButton);
            QCOMPARE(u->DBGrid1->rowCount(), 1);
            QCOMPARE(u->DBGrid1->item(0, 2)->text(), QStringLiteral("2,5"));
            QCOMPARE(u->edTotalCompra->text(), QStringLiteral("R$ 25,03"));
            QTest::mouseClick(u->bntCancelarEdicao, Qt::LeftButton);
        });
        QTest::mouseClick(ui->btnServicos, Qt::LeftButton);

        // Products by bar code: a shared code chooses nothing; Enter on a good one adds it.
        quandoAbrirItens([&](TformVendasItens* j) {
            auto* u = j->interface();
            digitar(QStringLiteral("55"));
            tecla(Qt::Key_Return);
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Informe o produto."));
            u->ed_codigo_barras->setFocus();
            u->ed_codigo_barras->clear();
            digitar(QStringLiteral("7891"));
            tecla(Qt::Key_Return);
            QCOMPARE(u->DBGrid1->rowCount(), 1);
            QCOMPARE(u->edTotalCompra->text(), QStringLiteral("R$ 20,20"));
            teste::capturar(j, QStringLiteral("atendimento_produtos"));
            QTest::mouseClick(u->bntCancelarEdicao, Qt::LeftButton);
        });
        QTest::mouseClick(ui->btnProdutos, Qt::LeftButton);
        // The offscreen platform does not give the activation back when a modal closes.
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QCOMPARE(estoque(s.produto), qint64(4000));
        QCOMPARE(ui->DBEdit5->text(), QStringLiteral("R$ 45,23"));
        QCOMPARE(QApplication::focusWidget(), ui->ed_valor_sendo_pago);

        // Three decimals are refused; more than the remaining amount too.
        caixas.boxes.clear();
        digitar(QStringLiteral("10,005"));
        QTest::mouseClick(ui->adicionarPagamento, Qt::LeftButton);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("O valor informado (\"10,005\") não foi aceito: informe no "
                                                         "máximo duas casas decimais, até R$ 9.999.999.999.999,99."));
        ui->ed_valor_sendo_pago->setFocus();
        ui->ed_valor_sendo_pago->clear();
        digitar(QStringLiteral("50,00"));
        tecla(Qt::Key_Tab);
        QCOMPARE(ui->edFormadePagamentoSendoFeita->currentText(), QStringLiteral("DINHEIRO"));
        QTest::mouseClick(ui->adicionarPagamento, Qt::LeftButton);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Informe um valor menor ou igual ao valor restante."));
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS_PAGAMENTOS")), 0);

        // 20,00 now, the rest (25,23) deferred.
        ui->ed_valor_sendo_pago->setFocus();
        ui->ed_valor_sendo_pago->clear();
        digitar(QStringLiteral("20"));
        QTest::mouseClick(ui->adicionarPagamento, Qt::LeftButton);
        QCOMPARE(ui->ed_valor_restante->text(), QStringLiteral("R$ 25,23"));
        QCOMPARE(QApplication::focusWidget(), ui->ed_valor_sendo_pago);
        // The deferred part by keyboard alone: amount, Enter, Enter past the form, Space on
        // "Adicionar ao Contas à Receber" (the instalments take the focus), then Enter past
        // the instalment boxes (one, as suggested) to the button and Enter to press it.
        digitar(QStringLiteral("25,23"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->checaContasReceber);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(ui->edFormadePagamentoSendoFeita->currentText(), QStringLiteral("CONTAS À RECEBER"));
        QVERIFY(!ui->edFormadePagamentoSendoFeita->isEnabled());
        QCOMPARE(QApplication::focusWidget(), ui->ed_parcelas);
        for (QWidget* proximo : {static_cast<QWidget*>(ui->ed_primeiro_vencimento),
                                 static_cast<QWidget*>(ui->ed_ciclo), static_cast<QWidget*>(ui->adicionarPagamento)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), proximo);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(ui->ed_valor_restante->text(), QStringLiteral("R$ 0,00"));
        QCOMPARE(ui->ed_recebido_total->text(), QStringLiteral("R$ 45,23"));
        QCOMPARE(QApplication::focusWidget(), ui->bntSalvarCadastro);
        QCOMPARE(ui->TabelaPagamentos->rowCount(), 2);
        teste::capturar(&janela, QStringLiteral("atendimento_2_pagamentos"));

        QTest::mouseClick(ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS")).toInt(), 1);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT CAIXA_ENTRADA FROM CAIXA")).toDouble(), 20.0);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT CAIXA_FUNCIONARIO FROM CAIXA")).toInt(), 1);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT REC_VR_TOTAL FROM RECEBER")).toDouble(), 25.23);
        QCOMPARE(contar(QStringLiteral("CAIXA")), 1);
    }

    // PIX by keyboard: the form typed, "Mostrar PIX" by its mnemonic shows the code of the
    // amount naming the attendance, large enough to scan from the screen, and "Copiar" puts
    // its text on the clipboard; the payment then added keeps the identifier, one in PIX whose
    // code was not shown for its amount keeps none.
    void pixMostradoPeloTeclado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        sql::executar(con(), QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_CIDADE, EMP_PIX_CHAVE, "
                                            "EMP_PIX_TIPO, EMP_PIX_NOME, EMP_PIX_CIDADE) VALUES ('Salao Flor Ltda', "
                                            "'Flor', 'Recife', 'contato@flor.com.br', 'EMAIL', 'SALAO FLOR', 'RECIFE')"));
        const int codigo = s.atendimentoComEscova();
        ScopedMessageBoxes caixas;
        TformAtendimentoSalaoNovo janela(codigo);
        auto* ui = janela.interface();
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QVERIFY(janela.botaoMostrarPix());
        QVERIFY(!janela.botaoMostrarPix()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), ui->ed_valor_sendo_pago);
        digitar(QStringLiteral("10,01"));
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ui->edFormadePagamentoSendoFeita);
        digitar(QStringLiteral("PIX"));
        QCOMPARE(ui->edFormadePagamentoSendoFeita->currentText(), QStringLiteral("PIX"));
        QVERIFY(janela.botaoMostrarPix()->isEnabled());
        teste::capturar(&janela, QStringLiteral("atendimento_pix"));
        QStringList atalhos = teste::problemasDeAtalhos(&janela);

        const QString identificador = pix::identificadorDoAtendimento(codigo);
        QString mostrado;
        bool conferido = false;
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto* j = qobject_cast<TformMostrarPix*>(QApplication::activeModalWidget());
            if (!j) return;
            timer->stop();
            timer->deleteLater();
            const auto fechar = qScopeGuard([j] { if (j->isVisible()) j->reject(); });
            j->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(j));
            QTRY_COMPARE(QApplication::focusWidget(), j->painel->bntCopiar);
            mostrado = j->painel->copiaECola->toPlainText();
            QCOMPARE(mostrado, j->painel->payload());
            // Sharp and large: whole pixels, at least six per module.
            QVERIFY2(j->painel->qr->pixelsPorModulo() >= QrPix::kPixelsMinimos,
                     qPrintable(QString::number(j->painel->qr->pixelsPorModulo())));
            QCOMPARE(teste::lerQr(j->painel->qr->grab().toImage()), mostrado);
            teste::capturar(j, QStringLiteral("atendimento_mostrar_pix"));
            atalhos << teste::problemasDeAtalhos(j);
            QApplication::clipboard()->clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
            QTRY_COMPARE(QApplication::clipboard()->text(), mostrado);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            conferido = true;
        });
        timer->start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
        // A mnemonic clicks as the mouse does, after a moment.
        QTRY_VERIFY2_WITH_TIMEOUT(conferido, qPrintable(caixas.boxes.lastText()), 10000);
        QVERIFY(caixas.boxes.shown.isEmpty());
        QVERIFY2(atalhos.isEmpty(), qPrintable(atalhos.join(QLatin1Char('\n'))));
        const QMap<QString, QString> campos = teste::camposPix(mostrado);
        QCOMPARE(campos.value(QStringLiteral("54")), QStringLiteral("10.01"));
        QCOMPARE(campos.value(QStringLiteral("62.05")), identificador);
        QCOMPARE(campos.value(QStringLiteral("26.01")), QStringLiteral("contato@flor.com.br"));
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // Back to adding the payment just made: Enter presses "Adicionar".
        QCOMPARE(QApplication::focusWidget(), ui->adicionarPagamento);
        tecla(Qt::Key_Return);
        QCOMPARE(ui->TabelaPagamentos->rowCount(), 1);

        // A code shown for another amount does not name the payment added.
        ui->ed_valor_sendo_pago->setFocus();
        digitar(QStringLiteral("5"));
        tecla(Qt::Key_Return);
        digitar(QStringLiteral("PIX"));
        QTest::mouseClick(ui->adicionarPagamento, Qt::LeftButton);
        QCOMPARE(ui->TabelaPagamentos->rowCount(), 2);
        const sql::Linhas l = sql::linhas(con(), QStringLiteral("SELECT APAG_VALOR, APAG_FORMA, APAG_PIX_ID FROM "
                                                                "ATENDIMENTOS_PAGAMENTOS ORDER BY APAG_CODIGO"));
        QCOMPARE(l.quantidade(), 2);
        QCOMPARE(l.centavos(0, QStringLiteral("APAG_VALOR")), 1001);
        QCOMPARE(l.valor(0, QStringLiteral("APAG_PIX_ID")).toString(), identificador);
        QCOMPARE(l.valor(1, QStringLiteral("APAG_FORMA")).toString(), QStringLiteral("PIX"));
        QVERIFY(l.valor(1, QStringLiteral("APAG_PIX_ID")).isNull());
    }

    // Closing in each state: the header step stores the row as typed (no status), an open
    // attendance keeps its discount, "Cancelar" deletes an empty one.
    void fecharECancelar() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        ScopedMessageBoxes caixas;
        {
            TformAtendimentoSalaoNovo janela(atendimento::Cabecalho{});
            janela.show();
            QTest::mouseClick(janela.interface()->Button1, Qt::LeftButton);  // nothing typed
        }
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS")), 0);
        int codigo = 0;
        {
            TformAtendimentoSalaoNovo janela(atendimento::Cabecalho{});
            janela.show();
            janela.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            digitar(QString::number(s.cliente));
            QTest::keyClick(&janela, Qt::Key_Escape);  // as "Fechar Janela"
            QVERIFY(!janela.isVisible());
            codigo = *janela.codigo();
        }
        QVERIFY(sql::valor(con(), QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS")).isNull());
        {
            // Opened again, it is still at the header step, to be confirmed.
            TformAtendimentoSalaoNovo janela(codigo);
            janela.show();
            janela.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            auto* ui = janela.interface();
            QCOMPARE(ui->ed_cliente_nome->text(), QStringLiteral("ANA SOUZA"));
            QVERIFY(ui->bntConfirmar->isVisible());
            QVERIFY(!ui->painel->isVisible());
            QCOMPARE(QApplication::focusWidget(), ui->ed_cliente);
            tecla(Qt::Key_Return);
            digitar(QStringLiteral("1"));
            QTest::mouseClick(ui->bntConfirmar, Qt::LeftButton);
            QVERIFY(ui->painel->isVisible());
            ui->DBEdit7->setFocus();
            ui->DBEdit7->selectAll();
            digitar(QStringLiteral("5,5"));
            QTest::mouseClick(ui->Button1, Qt::LeftButton);
        }
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_ACRESCIMO FROM ATENDIMENTOS")).toDouble(), 5.5);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS")).toInt(), 0);
        QVERIFY(!sql::valor(con(), QStringLiteral("SELECT ATE_INICIO FROM ATENDIMENTOS")).isNull());
        {
            TformAtendimentoSalaoNovo janela(codigo);
            janela.show();
            caixas.boxes.answers = {true};
            QTest::mouseClick(janela.interface()->bntCancelarEdicao, Qt::LeftButton);
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Atendimento cancelado com sucesso!"));
        }
        QCOMPARE(contar(QStringLiteral("ATENDIMENTOS")), 0);
    }

    // Who performed each service: the box starts on the attendance's professional and a line
    // added as it stands follows the attendance (stored empty); another professional typed
    // into the box (Enter goes from the price to the professional and on to "Adicionar") is
    // stored; a code no employee has is refused. F4 on a listed line picks who performed it;
    // picking the attendance's own professional makes the line follow the attendance again.
    void profissionalDaLinha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int bia = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('BIA SOUZA') RETURNING FUN_CODIGO")).toInt();
        const QString padrao = sql::valor(con(), QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = 1")).toString();
        atendimento::Cabecalho cab;
        cab.cliente = s.cliente;
        cab.nome = QStringLiteral("ANA SOUZA");
        cab.profissional = 1;
        const int a = atendimento::confirmarAtendimento(con(), cab, QDateTime::currentDateTime());
        const auto profissionais = [] {
            QStringList r;
            const sql::Linhas l = sql::linhas(con(), QStringLiteral(
                "SELECT ASER_PROFISSIONAL FROM ATENDIMENTOS_SERVICOS ORDER BY ASER_CODIGO"));
            for (const auto& linha : l.linhas) r << (linha[0].isNull() ? QStringLiteral("-") : linha[0].toString());
            return r;
        };
        // The employee search, answered with the employee of that name.
        const auto escolherNaPesquisa = [](const QString& nome) {
            auto* timer = new QTimer;
            timer->setInterval(20);
            QObject::connect(timer, &QTimer::timeout, [timer, nome] {
                auto* p = qobject_cast<cadastros::TformPesquisaCadastro*>(QApplication::activeModalWidget());
                if (!p || !p->isActiveWindow()) return;
                timer->stop();
                timer->deleteLater();
                const QModelIndexList achados = p->ui->ExibeDados->model()->match(
                    p->ui->ExibeDados->model()->index(0, 1), Qt::DisplayRole, nome, 1, Qt::MatchExactly);
                QVERIFY(!achados.isEmpty());
                p->ExibeDadosCellClick(achados.first());
            });
            timer->start();
        };

        ScopedMessageBoxes caixas;
        TformVendasItens j(ModoItens::Servicos, a);
        auto* u = j.interface();
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), u->ed_codigo_barras);
        QCOMPARE(u->ed_profissional->text(), QStringLiteral("1"));
        QCOMPARE(u->ed_profissional_nome->text(), padrao);
        // As it stands: the code and Enter.
        digitar(QString::number(s.servico));
        tecla(Qt::Key_Return);
        QCOMPARE(profissionais(), QStringList{QStringLiteral("-")});
        QCOMPARE(QApplication::focusWidget(), u->ed_codigo_barras);
        // BIA: through quantity and price with Enter to the professional box.
        digitar(QString::number(s.servico));
        tecla(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), u->ed_quantidade);
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), u->ed_valor_unitario);
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), u->ed_profissional);
        u->ed_profissional->selectAll();
        digitar(QString::number(bia));
        tecla(Qt::Key_Return);
        QCOMPARE(u->ed_profissional_nome->text(), QStringLiteral("BIA SOUZA"));
        QCOMPARE(QApplication::focusWidget(), u->bntAdicionar);
        tecla(Qt::Key_Return);
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        QCOMPARE(profissionais(), (QStringList{QStringLiteral("-"), QString::number(bia)}));
        QCOMPARE(u->ed_profissional->text(), QStringLiteral("1"));  // the next line starts on the attendance's again
        QCOMPARE(u->DBGrid1->item(0, 5)->text(), padrao);
        QCOMPARE(u->DBGrid1->item(1, 5)->text(), QStringLiteral("BIA SOUZA"));
        teste::capturar(&j, QStringLiteral("atendimento_servicos_profissional"));
        // A code no employee has.
        digitar(QString::number(s.servico));
        tecla(Qt::Key_Tab);
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        u->ed_profissional->selectAll();
        digitar(QStringLiteral("999"));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Informe o profissional."));
        QCOMPARE(QApplication::focusWidget(), u->ed_profissional);
        QCOMPARE(profissionais().size(), 2);

        // F4 on the first line: BIA performed it; then the attendance's own professional again.
        caixas.boxes.clear();
        caixas.boxes.defaultAnswer = true;  // "Selecionar ...?" of the search
        u->DBGrid1->setFocus();
        u->DBGrid1->selectRow(0);
        QCOMPARE(QApplication::focusWidget(), u->DBGrid1);
        escolherNaPesquisa(QStringLiteral("BIA SOUZA"));
        tecla(Qt::Key_F4);
        QCOMPARE(profissionais(), (QStringList{QString::number(bia), QString::number(bia)}));
        QCOMPARE(u->DBGrid1->item(0, 5)->text(), QStringLiteral("BIA SOUZA"));
        j.activateWindow();  // the window manager's part, once the search is gone
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(QApplication::focusWidget(), u->DBGrid1);
        QCOMPARE(u->DBGrid1->currentRow(), 0);
        escolherNaPesquisa(padrao);
        tecla(Qt::Key_F4);
        QCOMPARE(profissionais(), (QStringList{QStringLiteral("-"), QString::number(bia)}));
        QCOMPARE(u->DBGrid1->item(0, 5)->text(), padrao);
        // Only the "Selecionar" questions of the search were asked.
        for (const auto& c : caixas.boxes.shown) QVERIFY2(c.kind == plataforma::MessageBoxes::Kind::Question, qPrintable(c.text));
    }

    // A header stored at the header step with an appointment: without items it opens at the
    // header step and "Confirmar" opens it; with items (older versions stored such rows) it
    // opens at the working step and its first save does. Either way it gets its start and
    // the appointment goes "EM ATENDIMENTO".
    void cabecalhoSemStatusReaberto_data() {
        QTest::addColumn<bool>("comItens");
        QTest::newRow("sem itens: passo do cabeçalho") << false;
        QTest::newRow("com itens: passo de trabalho") << true;
    }
    void cabecalhoSemStatusReaberto() {
        QFETCH(bool, comItens);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        ScopedMessageBoxes caixas;
        const int horario = sql::inserirRetornando(con(), QStringLiteral(
            "INSERT INTO HORARIOS_AGENDADOS (HAGE_DATA, HAGE_INICIO, HAGE_FIM, HAGE_DESCRICAO, HAGE_STATUS) "
            "VALUES (CURRENT_DATE, '15:00', '16:00', 'ANA', 1) RETURNING HAGE_CODIGO")).toInt();
        atendimento::Cabecalho cab;
        cab.cliente = s.cliente;
        cab.nome = QStringLiteral("ANA SOUZA");
        cab.profissional = 1;
        cab.horario = horario;
        const int codigo = atendimento::gravarCabecalho(con(), cab);
        if (comItens) atendimento::adicionarServico(con(), codigo, {s.servico, QStringLiteral("ESCOVA"), 1000, Dinheiro::deCentavos(1001)});
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        {
            TformAtendimentoSalaoNovo janela(codigo);
            auto* ui = janela.interface();
            janela.show();
            janela.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            QCOMPARE(ui->bntConfirmar->isVisible(), !comItens);
            QCOMPARE(ui->painel->isVisible(), comItens);
            if (comItens) {
                QCOMPARE(QApplication::focusWidget(), ui->ed_valor_sendo_pago);
                QCOMPARE(ui->DBEdit5->text(), QStringLiteral("R$ 10,01"));
                QTest::mouseClick(ui->Button1, Qt::LeftButton);
                QVERIFY(!janela.isVisible());
            } else {
                QCOMPARE(QApplication::focusWidget(), ui->ed_cliente);
                teste::capturar(&janela, QStringLiteral("atendimento_cabecalho_reaberto"));
                QTest::mouseClick(ui->bntConfirmar, Qt::LeftButton);
                QVERIFY(ui->painel->isVisible());
                QCOMPARE(QApplication::focusWidget(), ui->btnServicos);
            }
        }
        QVERIFY2(caixas.boxes.shown.isEmpty(), qPrintable(caixas.boxes.lastText()));
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS")).toInt(), 0);
        const QDateTime inicio = sql::valor(con(), QStringLiteral("SELECT ATE_INICIO FROM ATENDIMENTOS")).toDateTime();
        QVERIFY(inicio >= antes && inicio <= QDateTime::currentDateTime());
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT HAGE_STATUS FROM HORARIOS_AGENDADOS")).toInt(), 3);
    }

    // The client changed after payments were added: "Sim" moves the payments naming the
    // previous client with the save (at "Fechar Janela" or at the finalization), "Não" keeps
    // them; a payment naming any other client never moves, and the finalization's
    // confirmation lists every payment left on another client.
    void clienteTrocadoDepoisDosPagamentos_data() {
        QTest::addColumn<bool>("fecharAntes");
        QTest::addColumn<bool>("mover");
        QTest::newRow("finalizar, Sim") << false << true;
        QTest::newRow("finalizar, Não") << false << false;
        QTest::newRow("fechar, Sim") << true << true;
        QTest::newRow("fechar, Não") << true << false;
    }
    void clienteTrocadoDepoisDosPagamentos() {
        QFETCH(bool, fecharAntes);
        QFETCH(bool, mover);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        const int bia = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('BIA LIMA') RETURNING CLI_CODIGO")).toInt();
        const int carla = sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('CARLA') RETURNING CLI_CODIGO")).toInt();
        const int codigo = s.atendimentoComEscova();
        atendimento::NovoPagamento p{Dinheiro::deCentavos(1000), QStringLiteral("CHEQUE"), s.cliente, QStringLiteral("ANA SOUZA"), false};
        atendimento::adicionarPagamento(con(), codigo, p, {}, {});
        p = {Dinheiro::deCentavos(503), QStringLiteral("PIX"), carla, QStringLiteral("CARLA"), false, {}};
        atendimento::adicionarPagamento(con(), codigo, p, {}, {});
        const auto clienteDoPagamento = [&](const char* forma) {
            return sql::valor(con(), QStringLiteral("SELECT APAG_CLIENTE FROM ATENDIMENTOS_PAGAMENTOS WHERE APAG_FORMA = '%1'")
                                         .arg(QLatin1String(forma))).toInt();
        };
        const QString perguntaMover = QStringLiteral(
            "Um pagamento deste atendimento está em nome do cliente anterior (ANA SOUZA).\r\n\r\n"
            "Passar o pagamento para o novo cliente (BIA LIMA)?");
        const auto trocarCliente = [&](TformAtendimentoSalaoNovo& janela) {
            auto* ui = janela.interface();
            janela.show();
            janela.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            ui->ed_cliente->setFocus();
            ui->ed_cliente->selectAll();
            digitar(QString::number(bia));
            tecla(Qt::Key_Return);
            QCOMPARE(ui->ed_cliente_nome->text(), QStringLiteral("BIA LIMA"));
        };
        ScopedMessageBoxes caixas;
        if (fecharAntes) {
            TformAtendimentoSalaoNovo janela(codigo);
            trocarCliente(janela);
            caixas.boxes.answers = {mover};
            QTest::mouseClick(janela.interface()->Button1, Qt::LeftButton);
            QVERIFY(!janela.isVisible());
            QCOMPARE(caixas.boxes.shown.size(), 1);
            QCOMPARE(caixas.boxes.lastText(), perguntaMover);
            QCOMPARE(clienteDoPagamento("CHEQUE"), mover ? bia : s.cliente);
            QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_CLIENTE FROM ATENDIMENTOS")).toInt(), bia);
            caixas.boxes.clear();
        }
        TformAtendimentoSalaoNovo janela(codigo);
        auto* ui = janela.interface();
        if (fecharAntes) {
            janela.show();
            janela.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
        } else {
            trocarCliente(janela);
        }
        // The rest is paid with the window: that payment names the client in the header.
        ui->ed_valor_sendo_pago->setFocus();
        digitar(QStringLiteral("15"));
        tecla(Qt::Key_Tab);
        QTest::mouseClick(ui->adicionarPagamento, Qt::LeftButton);
        QCOMPARE(ui->ed_valor_restante->text(), QStringLiteral("R$ 0,00"));
        QCOMPARE(clienteDoPagamento("DINHEIRO"), bia);
        caixas.boxes.answers = fecharAntes ? QList<bool>{true} : QList<bool>{mover, true};
        QTest::mouseClick(ui->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QStringList perguntas;
        for (const auto& b : caixas.boxes.shown) {
            QCOMPARE(b.kind, plataforma::MessageBoxes::Kind::Question);
            perguntas << b.text;
        }
        // The move is asked only where the client changed; a "Não" at "Fechar Janela" is not
        // asked again, the finalization lists it instead.
        QCOMPARE(perguntas.size(), fecharAntes ? 1 : 2);
        if (!fecharAntes) QCOMPARE(perguntas.first(), perguntaMover);
        const QString lista = perguntas.last();
        QVERIFY2(lista.startsWith(QStringLiteral("Estes pagamentos estão em nome de outro cliente")), qPrintable(lista));
        QVERIFY(lista.contains(QStringLiteral("R$ 5,03 (PIX) em nome de CARLA")));
        QCOMPARE(lista.contains(QStringLiteral("R$ 10,00 (CHEQUE) em nome de ANA SOUZA")), !mover);
        QVERIFY(!lista.contains(QStringLiteral("BIA LIMA")));
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT ATE_STATUS FROM ATENDIMENTOS")).toInt(), 1);
        QCOMPARE(clienteDoPagamento("PIX"), carla);
        QCOMPARE(clienteDoPagamento("CHEQUE"), mover ? bia : s.cliente);
        QCOMPARE(contar(QStringLiteral("CAIXA")), 3);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_OBS CONTAINING 'BIA LIMA'")).toInt(),
                 mover ? 2 : 1);
    }

    // The stock entry: 2,5 units at 10,00 make 25,00; confirming adds them to the stock.
    void entradaNoEstoque() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const Salao s;
        ScopedMessageBoxes caixas;
        TformVendasItens janela(ModoItens::Estoque, 0);
        auto* u = janela.interface();
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QTest::mouseClick(u->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Primeiro adicione os produtos na lista."));
        QCOMPARE(QApplication::focusWidget(), u->ed_codigo_barras);
        digitar(QStringLiteral("7891"));
        tecla(Qt::Key_Tab);
        QCOMPARE(u->ed_valor_unitario->text(), QStringLiteral("8,00"));
        u->ed_quantidade->selectAll();
        digitar(QStringLiteral("2,5"));
        tecla(Qt::Key_Tab);
        u->ed_valor_unitario->selectAll();
        digitar(QStringLiteral("10"));
        QTest::mouseClick(u->bntAdicionar, Qt::LeftButton);
        QCOMPARE(u->edTotalCompra->text(), QStringLiteral("R$ 25,00"));
        teste::capturar(&janela, QStringLiteral("entrada_estoque"));
        // Esc with a line not yet applied asks; "Não" keeps the window and its list.
        caixas.boxes.defaultAnswer = false;
        tecla(Qt::Key_Escape);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Descartar as alterações?"));
        QVERIFY(janela.isVisible());
        QCOMPARE(u->edTotalCompra->text(), QStringLiteral("R$ 25,00"));
        QTest::mouseClick(u->bntSalvarCadastro, Qt::LeftButton);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Entrada de Produtos no Estoque Concluída com Sucesso!"));
        QCOMPARE(estoque(s.produto), qint64(7500));
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT PRO_P_COMPRA FROM PRODUTOS WHERE PRO_CODIGO = :p"),
                            {{QStringLiteral("p"), s.produto}}).toDouble(), 10.0);
    }
};

VORN_TEST_MAIN(TesteJanelasAtendimento)
#include "tst_janelasAtendimento.moc"

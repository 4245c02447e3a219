// The outbox as the receptionist uses it: Enter on two rows in turn opens WhatsApp on each
// (the desktop's opener replaced by a recorder: the program's own path up to openUrl is
// real), answers "Mensagem enviada?" and records; F6 confirms a booking; when the opener
// fails nothing is recorded; "Enviar todas" asks after each one; the texts' window previews
// a real row and asks before dropping changes; the permission guards the menu's operation.
#include <QDateEdit>
#include <QLabel>
#include <QDesktopServices>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrlQuery>

#include "Agenda.h"
#include "Consultas.h"
#include "MensagensAosClientes.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uController.h"
#include "uFichaCliente.h"
#include "uMensagensClientes.h"
#include "uModuloVariaveisGlobais.h"

using atendimento_janelas::TformMensagensClientes;
using atendimento_janelas::TformModelosMensagens;
using plataforma::ScopedMessageBoxes;

// Takes the place of the desktop's opener of https links while it lives.
class Gravador : public QObject {
    Q_OBJECT
public:
    // While the object lives its abrir slot receives every https link the program opens; the
    // destructor unregisters it, so later code gets the desktop's opener back.
    Gravador() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "abrir"); }
    ~Gravador() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    // Each opened URL in order, so tests can check count, host, path and query.
    QList<QUrl> abertas;
public slots:
    void abrir(const QUrl& url) { abertas << url; }
};

namespace {

QString con() { return TformBanco::CONEXAO_BANCO; }
// The window is built with the Saturday and must move its bookings date to the Monday, the day the
// helper below books.
const QDate SABADO(2026, 12, 12);
const QDate SEGUNDA(2026, 12, 14);

// RETURNING gives the new CLI_CODIGO, used as the booking's client.
int cliente(const QString& nome, const QString& celular) {
    return sql::inserirRetornando(con(), QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_CELULAR) VALUES (:n, :c) "
                                                        "RETURNING CLI_CODIGO"),
                                  {{QStringLiteral("n"), nome}, {QStringLiteral("c"), celular}})
        .toInt();
}

// The hour is zero-padded to two digits: 9 gives 09:00:00 to 09:30:00 on the Monday, for
// professional 1 with status 1.
int agendamento(int cli, int hora) {
    return sql::inserirRetornando(
               con(), QStringLiteral("INSERT INTO HORARIOS_AGENDADOS (HAG_PROFISSIONAL, HAGE_DATA, HAGE_INICIO, HAGE_FIM, "
                                     "HAGE_CLIENTE, HAGE_DESCRICAO, HAGE_STATUS) VALUES (1, '2026-12-14', '%1:00:00', "
                                     "'%1:30:00', %2, 'X', 1) RETURNING HAGE_CODIGO")
                          .arg(hora, 2, 10, QLatin1Char('0'))
                          .arg(cli))
        .toInt();
}

// Three bookings on Monday: Ana at 9, Bia at 10, Caio (landline only) at 11; the default
// employee at the workstation.
void salao() {
    // Employee 1 is recorded as the sender; the texts show it as FUNCIONARIO PADRAO.
    globais().funcionarioCodigo = 1;
    teste::executar(QStringLiteral("DELETE FROM EMPRESA"));
    teste::executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE) VALUES "
                                   "('SALAO BELA', 'SALAO BELA', '00', '1133334444')"));
    // Three phone forms: punctuated mobile, bare mobile and a landline, which gets "sem celular"
    // instead of a link.
    agendamento(cliente(QStringLiteral("ANA"), QStringLiteral("(11) 98765-4321")), 9);
    agendamento(cliente(QStringLiteral("BIA"), QStringLiteral("21912345678")), 10);
    agendamento(cliente(QStringLiteral("CAIO"), QStringLiteral("1133335555")), 11);
}

// Rows recorded with this answer: 1 counts "yes", 0 counts "no".
int enviadas(int resposta = 1) {
    return sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM MENSAGENS_ENVIADAS WHERE MENV_ENVIADA = %1").arg(resposta))
        .toInt();
}

void tecla(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }

// Rows without a message are skipped; column 4 holds the row's state text, and an empty string
// means the name was not found.
QString situacao(const TformMensagensClientes& j, const QString& nome) {
    for (int l = 0; l < j.grade->rowCount(); ++l)
        if (const auto* m = j.mensagemDaLinha(l); m && m->nomeDoCliente == nome) return j.grade->item(l, 4)->text();
    return {};
}

}  // namespace

class TesteJanelaMensagens : public QObject {
    Q_OBJECT

private slots:

    void doisPorTeclado() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        Gravador gravador;
        ScopedMessageBoxes caixas;
        TformMensagensClientes janela(nullptr, SABADO);
        QCOMPARE(janela.ed_agendamentos->date(), SEGUNDA);
        QVERIFY(janela.carregar());
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // The grid has the keyboard and its current row is Ana's, the first to send.
        QCOMPARE(QApplication::focusWidget(), janela.grade);
        QCOMPARE(janela.mensagemDaLinha(janela.grade->currentRow())->nomeDoCliente, QStringLiteral("ANA"));
        janela.resize(900, 500);  // the help page's picture, at the width it allows
        teste::capturar(&janela, QStringLiteral("mensagens-aos-clientes"));

        tecla(Qt::Key_Return);
        QCOMPARE(gravador.abertas.size(), 1);
        const QUrl url = gravador.abertas[0];
        QCOMPARE(url.host(), QStringLiteral("wa.me"));
        // Punctuation is stripped and 55 is prefixed: "(11) 98765-4321" becomes /5511987654321.
        QCOMPARE(url.path(), QStringLiteral("/5511987654321"));
        QVERIFY(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded).startsWith(QStringLiteral("Olá, Ana!")));
        // No answers are queued, so the question is answered "yes", as the count of 1 confirms.
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Mensagem enviada?"));
        QCOMPARE(enviadas(), 1);
        // The keyboard stays on the list, on the next row to send.
        QCOMPARE(QApplication::focusWidget(), janela.grade);
        QCOMPARE(janela.mensagemDaLinha(janela.grade->currentRow())->nomeDoCliente, QStringLiteral("BIA"));
        QVERIFY(situacao(janela, QStringLiteral("ANA")).startsWith(QStringLiteral("enviada em ")));
        QVERIFY2(situacao(janela, QStringLiteral("ANA")).endsWith(QStringLiteral(" por FUNCIONARIO PADRAO")),
                 qPrintable(situacao(janela, QStringLiteral("ANA"))));

        // Bia's question is answered "no": the link was opened but the row stays to send.
        caixas.boxes.answers = {false};
        tecla(Qt::Key_Return);
        QCOMPARE(gravador.abertas.size(), 2);
        QCOMPARE(gravador.abertas[1].path(), QStringLiteral("/5521912345678"));
        QCOMPARE(enviadas(), 1);
        QCOMPARE(enviadas(0), 1);  // the "no" is recorded, and the row is still to send
        QCOMPARE(situacao(janela, QStringLiteral("BIA")), QStringLiteral("a enviar"));
        QCOMPARE(situacao(janela, QStringLiteral("CAIO")), QStringLiteral("sem celular"));

        // Ana's row again: already sent, nothing opens.
        tecla(Qt::Key_Up);
        tecla(Qt::Key_Up);
        QCOMPARE(janela.mensagemDaLinha(janela.grade->currentRow())->nomeDoCliente, QStringLiteral("ANA"));
        tecla(Qt::Key_Return);
        QCOMPARE(gravador.abertas.size(), 2);
        // An already sent row shows when it was sent and opens nothing.
        QVERIFY(caixas.boxes.lastText().startsWith(QStringLiteral("Esta mensagem já foi enviada em ")));

        // F6 confirms Ana's booking.
        tecla(Qt::Key_F6);
        QCOMPARE(sql::valor(con(), QStringLiteral("SELECT H.HAGE_STATUS FROM HORARIOS_AGENDADOS H JOIN CLIENTES C ON "
                                                  "C.CLI_CODIGO = H.HAGE_CLIENTE WHERE C.CLI_NOME = 'ANA'")).toInt(),
                 agenda::kConfirmado);
        QCOMPARE(janela.grade->item(janela.grade->currentRow(), 2)->text(), QStringLiteral("Confirmação - CONFIRMADO"));
        QCOMPARE(QApplication::focusWidget(), janela.grade);

        // Reopened (a restart): every state as stored.
        TformMensagensClientes outra(nullptr, SABADO);
        QVERIFY(outra.carregar());
        QVERIFY(situacao(outra, QStringLiteral("ANA")).startsWith(QStringLiteral("enviada em ")));
        QCOMPARE(situacao(outra, QStringLiteral("BIA")), QStringLiteral("a enviar"));

        // Bia's card lists the message opened and answered "Não".
        const int bia = sql::valor(con(), QStringLiteral("SELECT CLI_CODIGO FROM CLIENTES WHERE CLI_NOME = 'BIA'")).toInt();
        // Bia's card lists the "no" answer as its single message, with kind, answer, sender and
        // the text opened.
        atendimento_janelas::TformFichaCliente ficha(bia);
        QVERIFY(ficha.carregar(SABADO));
        QCOMPARE(ficha.gradeMensagens->rowCount(), 1);
        QCOMPARE(ficha.gradeMensagens->item(0, 1)->text(), QStringLiteral("Confirmação"));
        QCOMPARE(ficha.gradeMensagens->item(0, 2)->text(), QStringLiteral("Não"));
        QCOMPARE(ficha.gradeMensagens->item(0, 3)->text(), QStringLiteral("FUNCIONARIO PADRAO"));
        QVERIFY(ficha.gradeMensagens->item(0, 4)->text().startsWith(QStringLiteral("Olá, Bia!")));
        QCOMPARE(ficha.lb_mensagens->text(), QStringLiteral("Mensagens: 1, da mais recente"));
        teste::capturar(&ficha, QStringLiteral("ficha-com-mensagens"));
    }

    // Without an opener (the offscreen desktop has none) nothing is recorded.
    void abridorFalha() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        ScopedMessageBoxes caixas;
        TformMensagensClientes janela(nullptr, SABADO);
        QVERIFY(janela.carregar());
        // With no https handler the opener fails: one box, and neither "yes" nor "no" is recorded.
        QVERIFY(!janela.enviarAtual());
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Não foi possível abrir o WhatsApp."));
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(enviadas() + enviadas(0), 0);
    }

    // "Enviar todas": one opening per row to send, each after the answer about the last.
    void enviarTodas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        Gravador gravador;
        ScopedMessageBoxes caixas;
        QList<int> abertasAoPerguntar;
        // Each question records how many links were open at that moment; {1, 2} proves each
        // question follows its own opening instead of all links opening first.
        caixas.boxes.onShow = [&](const plataforma::RecordingMessageBoxes::Shown& s) {
            if (s.text == QStringLiteral("Mensagem enviada?")) abertasAoPerguntar << int(gravador.abertas.size());
        };
        TformMensagensClientes janela(nullptr, SABADO);
        QVERIFY(janela.carregar());
        QTest::mouseClick(janela.bntEnviarTodas, Qt::LeftButton);
        QCOMPARE(abertasAoPerguntar, (QList<int>{1, 2}));
        QCOMPARE(enviadas(), 2);
        // The second click finds nothing left to send and opens nothing.
        QTest::mouseClick(janela.bntEnviarTodas, Qt::LeftButton);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Não há mensagens a enviar."));
        QCOMPARE(gravador.abertas.size(), 2);
    }

    // More reminders than a page: the window lists the first page, counts them all in the
    // group's title, reads the next page as the keyboard goes down to the end, and "Enviar
    // todas" walks every one, the pages not read yet too.
    void lembretesEmPaginas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        // Five reminders beyond a full page, so part of them is not listed at first.
        const int quantos = TformMensagensClientes::kLembretesPorPagina + 5;
        for (int i = 0; i < quantos; ++i) {
            // Zero-padded numbers keep names in the same order as i and give each client an
            // 11-digit mobile ending in i's four digits.
            const int c = cliente(QStringLiteral("DEVEDORA %1").arg(i, 3, 10, QLatin1Char('0')),
                                  QStringLiteral("1198765%1").arg(i, 4, 10, QLatin1Char('0')));
            // An unpaid bill due before the Monday makes the client overdue and gives them a
            // reminder.
            teste::executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                                           "REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('SERVICOS', %1, "
                                           "'2026-11-01', '10:00:00', '2026-12-01', 30, 0)")
                                .arg(c));
        }
        const auto lembretes = [](const TformMensagensClientes& j) {
            int n = 0;
            for (int l = 0; l < j.grade->rowCount(); ++l)
                if (const auto* m = j.mensagemDaLinha(l); m && m->tipo == mensageria::Tipo::Lembrete) ++n;
            return n;
        };
        Gravador gravador;
        ScopedMessageBoxes caixas;
        {
            TformMensagensClientes janela(nullptr, SABADO);
            QVERIFY(janela.carregar());
            janela.show();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            QCOMPARE(lembretes(janela), TformMensagensClientes::kLembretesPorPagina);
            QVERIFY(janela.haMaisLembretes());
            bool titulo = false;
            for (int l = 0; l < janela.grade->rowCount(); ++l)
                titulo |= janela.grade->item(l, 0)->text() == QStringLiteral("Lembretes de contas vencidas (%1)").arg(quantos);
            QVERIFY(titulo);
            QCOMPARE(QApplication::focusWidget(), janela.grade);
            // 103 listed are the three bookings plus one page of reminders; 102 leaves out Caio,
            // who has no mobile.
            QVERIFY(janela.lb_resumo->text().startsWith(QStringLiteral("%1 mensagens no dia; 102 a enviar entre as 103 listadas")
                                                            .arg(3 + quantos)));
            janela.resize(900, 500);
            teste::capturar(&janela, QStringLiteral("mensagens-lembretes-em-paginas"));
            // Ctrl+End at the end of the list reads the remaining pages; the summary then counts
            // everything to send, 2 + quantos.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(lembretes(janela), quantos);
            QVERIFY(janela.lb_resumo->text().startsWith(QStringLiteral("%1 mensagens no dia, %2 a enviar.").arg(3 + quantos).arg(2 + quantos)));
            QVERIFY(!janela.haMaisLembretes());
            // With every page read, a second Ctrl+End reaches the last row, the last debtor.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(janela.mensagemDaLinha(janela.grade->currentRow())->nomeDoCliente,
                     QStringLiteral("DEVEDORA %1").arg(quantos - 1, 3, 10, QLatin1Char('0')));
        }
        TformMensagensClientes janela(nullptr, SABADO);
        QVERIFY(janela.carregar());
        QTest::mouseClick(janela.bntEnviarTodas, Qt::LeftButton);
        // Every row with a mobile is sent, including reminders on pages the window never listed.
        QCOMPARE(gravador.abertas.size(), 2 + quantos);  // Caio has no mobile
        QCOMPARE(enviadas(), 2 + quantos);
        // The last link ends with the four digits of the last debtor's number.
        QVERIFY(gravador.abertas.last().path().endsWith(QStringLiteral("%1").arg(quantos - 1, 4, 10, QLatin1Char('0'))));
        QVERIFY(sql::valor(con(), QStringLiteral("SELECT COUNT(*) FROM LEMBRETES_PENDENTES")).toInt() == 0);
    }

    // The texts' window: the preview fills the fields of a real row; Esc with changes asks.
    void modelosComPrevia() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        salao();
        TformMensagensClientes janela(nullptr, SABADO);
        QVERIFY(janela.carregar());
        // Copies of the day's real messages, from which the texts' window builds its preview.
        std::vector<mensageria::Mensagem> exemplos;
        for (int l = 0; l < janela.grade->rowCount(); ++l)
            if (const auto* m = janela.mensagemDaLinha(l)) exemplos.push_back(*m);
        ScopedMessageBoxes caixas;
        TformModelosMensagens modelos(exemplos, mensageria::Tipo::Confirmacao);
        modelos.show();
        QVERIFY(QTest::qWaitForWindowActive(&modelos));
        QCOMPARE(QApplication::focusWidget(), modelos.ed_texto);
        // The kind by keyboard (Alt+T), then Enter back to the text, which shows that kind's.
        QTest::keyClick(&modelos, Qt::Key_T, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), modelos.cb_tipo);
        tecla(Qt::Key_Down);
        tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), modelos.ed_texto);
        QCOMPARE(modelos.ed_texto->toPlainText(), mensageria::modeloPadrao(mensageria::Tipo::Aniversario));
        QCOMPARE(modelos.ed_previa->toPlainText(), QStringLiteral("(Não há mensagem deste tipo no dia para a prévia.)"));
        modelos.cb_tipo->setCurrentIndex(0);
        // The preview uses Ana's row: names are capitalised, and the empty {servicos} leaves no
        // space before the "!".
        modelos.ed_texto->setPlainText(QStringLiteral("Oi {nome}, {hora} com {profissional} {servicos}!"));
        QCOMPARE(modelos.ed_previa->toPlainText(), QStringLiteral("Oi Ana, 09:00 com Funcionario Padrao!"));
        teste::capturar(&modelos, QStringLiteral("modelos-das-mensagens"));
        caixas.boxes.answers = {true};
        // Esc with unsaved changes asks; the queued "yes" stores the text, read back from the
        // database below.
        tecla(Qt::Key_Escape);
        QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Gravar as alterações dos modelos?"));
        QCOMPARE(mensageria::modelos(con()).at(mensageria::Tipo::Confirmacao),
                 QStringLiteral("Oi {nome}, {hora} com {profissional} {servicos}!"));
    }

    void permissao() {
        // The messages window's operation is guarded by exactly one action.
        QCOMPARE(controller::definicao(controller::Operacao::MensagensClientes).acoes,
                 QStringList{QStringLiteral("EnviarMensagensAosClientes")});
    }
};

VORN_TEST_MAIN(TesteJanelaMensagens)
#include "tst_janelaMensagens.moc"

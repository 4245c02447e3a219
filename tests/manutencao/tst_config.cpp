// The general settings window used as a user uses it: the shared settings read into their
// boxes and stored back on confirm, this workstation's options written at once, the
// background picture replaced safely, and the main window refreshed after it closes.

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <unistd.h>

#include "ConfigLocal.h"
#include "Comissoes.h"
#include "MensagensAosClientes.h"
#include "Configuracoes.h"
#include "Consultas.h"
#include "DialogoArquivo.h"
#include "funcaoVersaoExe.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "Programa.h"
#include "TestePrograma.h"
#include "uBanco.h"
#include "uController.h"
#include "uInicial.h"
#include "uModuloConfig.h"
#include "DiaDaEquipe.h"
#include "VisaoDoDia.h"
#include "uAgendaEquipe.h"
#include "ui_uInicial.h"

using plataforma::MessageBoxes;
using plataforma::ScopedMessageBoxes;

namespace {

QString valorGuardado(const QString& chave) {
    return sql::valor(TformBanco::CONEXAO_BANCO,
                      QStringLiteral("SELECT VALOR FROM CONFIGURACOES WHERE UPPER(CHAVE) = UPPER(:c)"),
                      {{QStringLiteral("c"), chave}})
        .toString();
}

int linhasDaChave(const QString& chave) {
    return sql::valor(TformBanco::CONEXAO_BANCO,
                      QStringLiteral("SELECT COUNT(*) FROM CONFIGURACOES WHERE UPPER(CHAVE) = UPPER(:c)"),
                      {{QStringLiteral("c"), chave}})
        .toInt();
}

void guardar(const QString& chave, const QString& valor) {
    sql::executar(TformBanco::CONEXAO_BANCO,
                  QStringLiteral("UPDATE OR INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) "
                                 "VALUES (:c, :v, 'teste') MATCHING (CHAVE)"),
                  {{QStringLiteral("c"), chave}, {QStringLiteral("v"), valor}});
}

QString ini(const QString& secao, const QString& chave) { return configLocal().readString(secao, chave); }

QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravar(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dados), dados.size());
}

QByteArray imagem(const char* formato, QColor cor, QSize tamanho = QSize(64, 48)) {
    QImage img(tamanho, QImage::Format_ARGB32);
    img.fill(cor);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, formato);
    return bytes;
}

// A small JPEG whose header declares a picture of that size.
QByteArray jpegDeclarando(int largura, int altura) {
    QByteArray b = imagem("jpeg", Qt::white);
    const int sof = b.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0) return {};
    b[sof + 5] = char(altura >> 8);
    b[sof + 6] = char(altura & 0xFF);
    b[sof + 7] = char(largura >> 8);
    b[sof + 8] = char(largura & 0xFF);
    return b;
}

// Gives the box the focus as a click would, empties it, and types into what has the focus.
void digitarEm(QWidget* caixa, const QString& texto) {
    caixa->setFocus(Qt::MouseFocusReason);
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco == caixa || foco->parentWidget() == caixa);
    QLineEdit* ed = qobject_cast<QLineEdit*>(foco);
    if (!ed)
        if (auto* c = qobject_cast<QComboBox*>(foco)) ed = c->lineEdit();
    QVERIFY(ed);
    ed->selectAll();
    QTest::keyClick(foco, Qt::Key_Delete);
    QTest::keyClicks(foco, texto);
}

// Clicks a check box on its box, as a user does (the middle of a wide check box is blank).
void clicar(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); }

struct Janela {
    TformModuloConfig w;
    Janela() {
        w.show();
        if (!QTest::qWaitForWindowActive(&w)) qWarning("janela não ficou ativa");
    }
};

}  // namespace

class TesteConfig : public QObject {
    Q_OBJECT

private slots:
    void init() { definirVerificadorDePermissao({}); }

    // Opening shows every stored value in its box (values with "=", line breaks and blanks
    // as they are), creates the missing settings empty, and puts the focus on the first
    // switch. Confirming without changes rewrites none of them; each box typed into is
    // stored under its own setting name.
    // Esc and the close box ask before a typed setting is thrown away; "Cancelar" does not;
    // options written as they were marked (sounds) do not count as unsaved.
    void escPerguntaAntesDeDescartar() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString chave = QStringLiteral("formClientesCadastro_BAIRRO");
        const QString pergunta = QStringLiteral("Descartar as alterações? (As opções marcadas já foram gravadas.)");
        ScopedMessageBoxes caixas;
        {
            Janela j;
            clicar(j.w.ChecaSomConexao);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!j.w.isVisible());
            QVERIFY(caixas.boxes.shown.isEmpty());
        }
        {
            Janela j;
            digitarEm(j.w.campo(chave), QStringLiteral("CENTRO"));
            QWidget* foco = QApplication::focusWidget();
            caixas.boxes.answers = {false};
            QTest::keyClick(foco, Qt::Key_Escape);
            QCOMPARE(caixas.boxes.shown.size(), 1);
            QCOMPARE(caixas.boxes.shown[0].kind, MessageBoxes::Kind::Question);
            QCOMPARE(caixas.boxes.shown[0].text, pergunta);
            QVERIFY(j.w.isVisible());
            QCOMPARE(j.w.textoDoCampo(chave), QStringLiteral("CENTRO"));
            QCOMPARE(QApplication::focusWidget(), foco);
            // The close box asks the same way.
            caixas.boxes.answers = {false};
            j.w.close();
            QCOMPARE(caixas.boxes.shown.size(), 2);
            QVERIFY(j.w.isVisible());
            caixas.boxes.answers = {true};
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(caixas.boxes.shown.size(), 3);
            QVERIFY(!j.w.isVisible());
            QCOMPARE(valorGuardado(chave), QString());
        }
        {
            Janela j;
            j.w.formPrincipal_AVISOS->setChecked(!j.w.formPrincipal_AVISOS->isChecked());
            caixas.boxes.clear();
            caixas.boxes.answers = {false};
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(caixas.boxes.shown.size(), 1);
            QVERIFY(j.w.isVisible());
            QTest::mouseClick(j.w.bntCancelar, Qt::LeftButton);
            QCOMPARE(caixas.boxes.shown.size(), 1);
            QVERIFY(!j.w.isVisible());
        }
    }

    void idaEVoltaDeCadaConfiguracao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        const QString estranho = QStringLiteral("A=B\r\nsegunda linha  ");
        guardar(QStringLiteral("formClientesCadastro_BAIRRO"), estranho);
        guardar(QStringLiteral("FORMCLIENTESPESQUISA_CAMPO"), QStringLiteral("E-MAIL"));  // another letter case
        guardar(QStringLiteral("formPrincipal_AVISOS"), QStringLiteral("true"));
        guardar(QStringLiteral("formPrincipal_MENU_BOTOES"), QStringLiteral("TRUE"));
        // Every later write to CONFIGURACOES is counted.
        teste::executar(QStringLiteral("CREATE TABLE ESCRITAS (CHAVE VARCHAR(100))"));
        teste::executar(QStringLiteral(
            "CREATE TRIGGER CONTA_ESCRITAS FOR CONFIGURACOES AFTER INSERT OR UPDATE AS "
            "BEGIN INSERT INTO ESCRITAS (CHAVE) VALUES (NEW.CHAVE); END"));
        const auto escritas = [] {
            return sql::valor(TformBanco::CONEXAO_BANCO, QStringLiteral("SELECT COUNT(*) FROM ESCRITAS")).toInt();
        };
        ScopedMessageBoxes caixas;
        {
            Janela j;
            QCOMPARE(QApplication::focusWidget(), j.w.formPrincipal_MENU_BOTOES);
            QCOMPARE(j.w.windowTitle(), QStringLiteral(".:: Configurações Gerais do Sistema ::."));
            QCOMPARE(j.w.textoDoCampo(QStringLiteral("formClientesCadastro_BAIRRO")), estranho);
            QCOMPARE(j.w.textoDoCampo(QStringLiteral("formClientesPesquisa_CAMPO")), QStringLiteral("E-MAIL"));
            QVERIFY(j.w.formPrincipal_AVISOS->isChecked());
            QVERIFY(!j.w.formPrincipal_MENU_BOTOES->isChecked());  // only the exact word counts
            // The missing ones were created empty, once.
            for (const QString& chave : configuracoes::chavesDeTexto()) {
                QCOMPARE(linhasDaChave(chave), 1);
                QVERIFY2(j.w.campo(chave) && j.w.campo(chave)->objectName() == chave, qPrintable(chave));
            }
            const int antes = escritas();
            j.w.formPrincipal_MENU_BOTOES->setChecked(true);
            QTest::mouseClick(j.w.bntOK, Qt::LeftButton);
            QVERIFY(!j.w.isVisible());
            // Only the switch that changed was written.
            QCOMPARE(escritas() - antes, 1);
            QCOMPARE(valorGuardado(QStringLiteral("formPrincipal_MENU_BOTOES")), QStringLiteral("true"));
            QCOMPARE(valorGuardado(QStringLiteral("formClientesCadastro_BAIRRO")), estranho);
        }
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, MessageBoxes::Kind::Information);
        QCOMPARE(caixas.boxes.shown[0].text, QStringLiteral("Suas preferências foram salvas com sucesso!"));
        QCOMPARE(caixas.boxes.shown[0].caption, legendaComTitulo());

        // Every box typed into, each with its own value, stored under its own name.
        Janela j;
        int n = 0;
        QMap<QString, QString> digitados;
        for (const QString& chave : configuracoes::chavesDeTexto()) {
            const QString valor = chave == QLatin1String("formClientesCadastro_GRUPO")
                                      ? QStringLiteral("77")
                                      : QStringLiteral("V%1=X").arg(++n);
            QWidget* caixa = j.w.campo(chave);
            for (int i = 0; i < j.w.paginas->count(); ++i)
                if (j.w.paginas->widget(i)->isAncestorOf(caixa)) j.w.paginas->setCurrentIndex(i);
            digitarEm(caixa, valor);
            digitados.insert(chave, valor);
        }
        j.w.formPrincipal_AVISOS->setChecked(false);
        QVERIFY(j.w.bntOKClick());
        for (auto it = digitados.cbegin(); it != digitados.cend(); ++it)
            QCOMPARE(valorGuardado(it.key()), it.value());
        QCOMPARE(valorGuardado(QStringLiteral("formPrincipal_AVISOS")), QStringLiteral("false"));
        QCOMPARE(linhasDaChave(QStringLiteral("formClientesPesquisa_CAMPO")), 1);
    }

    // "Comissão sobre": a database without the setting shows the default; the other choice,
    // taken with the keyboard, is stored and read back by the commissions' rules.
    void comissaoSobre() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        {
            Janela j;
            QCOMPARE(j.w.ComissaoSobre->currentText(), QStringLiteral("valor cobrado"));
            QCOMPARE(j.w.ComissaoSobre->count(), 2);
            j.w.ComissaoSobre->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(j.w.ComissaoSobre->currentText(), QStringLiteral("preço do serviço"));
            teste::capturar(&j.w, QStringLiteral("config_comissao_sobre"));
            QVERIFY(j.w.bntOKClick());
        }
        QCOMPARE(valorGuardado(atendimento::chaveBaseComissao()), QStringLiteral("preço do serviço"));
        QCOMPARE(atendimento::baseDaComissao(TformBanco::CONEXAO_BANCO), atendimento::BaseComissao::PrecoDoServico);
        Janela j;
        QCOMPARE(j.w.ComissaoSobre->currentText(), QStringLiteral("preço do serviço"));
    }

    // The outbox's settings: the defaults shown without them; an unknown day refused with the
    // box to correct; what is confirmed is what the outbox reads.
    void mensagensAosClientes() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        ScopedMessageBoxes caixas;
        {
            Janela j;
            QCOMPARE(j.w.ed_dias_sem_expediente->text(), QStringLiteral("DOMINGO"));
            QCOMPARE(j.w.ed_dias_atraso_lembrete->value(), 3);
            QTest::keyClick(&j.w, Qt::Key_D, Qt::AltModifier);  // the registers' page
            QTest::keyClick(&j.w, Qt::Key_X, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), j.w.ed_dias_sem_expediente);
            j.w.ed_dias_sem_expediente->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("domingo, feriado"));
            j.w.paginas->setCurrentIndex(0);
            QVERIFY(!j.w.bntOKClick());
            QVERIFY(j.w.ed_dias_sem_expediente->isVisible());
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Dias sem expediente: \"FERIADO\" não é um dia da semana. Use os "
                                                             "nomes dos dias separados por vírgula, por exemplo: DOMINGO, SEGUNDA."));
            QCOMPARE(QApplication::focusWidget(), j.w.ed_dias_sem_expediente);
            j.w.ed_dias_sem_expediente->setText(QStringLiteral("DOMINGO, SEGUNDA"));
            j.w.ed_dias_atraso_lembrete->setValue(5);
            teste::capturar(&j.w, QStringLiteral("config_mensagens"));
            QVERIFY(j.w.bntOKClick());
        }
        QCOMPARE(mensageria::proximoDiaDeExpediente(TformBanco::CONEXAO_BANCO, QDate(2026, 12, 12)), QDate(2026, 12, 15));
        QCOMPARE(mensageria::diasDeAtraso(TformBanco::CONEXAO_BANCO), 5);
        Janela j;
        QCOMPARE(j.w.ed_dias_sem_expediente->text(), QStringLiteral("DOMINGO, SEGUNDA"));
        QCOMPARE(j.w.ed_dias_atraso_lembrete->value(), 5);
    }

    // "Profissionais da agenda" by keyboard: the employees offered by name; Alt+F the box,
    // Alt+I adds, Alt+U/Alt+R move up and down, Alt+E removes; an employee twice is refused;
    // confirming stores the codes in order, and an open team's book follows the saved
    // setting. An emptied list means every active employee, by name (said on screen).
    void profissionaisDaAgenda() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        auto funcionario = [](const char* nome) {
            return sql::inserirRetornando(TformBanco::CONEXAO_BANCO,
                                          QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES (:n) RETURNING FUN_CODIGO"),
                                          {{QStringLiteral("n"), QString::fromUtf8(nome)}})
                .toInt();
        };
        const int zelia = funcionario("ZÉLIA"), ana = funcionario("ANA"), bia = funcionario("BIA");
        ScopedMessageBoxes caixas;
        atendimento_janelas::TformAgendaEquipe agenda;
        agenda.show();
        QVERIFY(QTest::qWaitForWindowActive(&agenda));
        auto colunas = [&] {
            QList<int> c;
            for (const auto& col : agenda.visao->colunas()) c << col.profissional;
            return c;
        };
        QVERIFY(colunas().indexOf(ana) < colunas().indexOf(bia));  // by name without the setting
        {
            Janela j;
            QCOMPARE(j.w.lista_profissionais_agenda->count(), 0);
            QCOMPARE(j.w.findChild<QGroupBox*>(QStringLiteral("grupoProfissionaisAgenda"))->title(),
                     QStringLiteral("Profissionais da agenda (vazia: todos os ativos)"));
            // A button's mnemonic clicks it as the mouse does, a moment later.
            auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                QTest::keyClick(QApplication::focusWidget(), k, m);
                QTest::qWait(150);
            };
            tecla(Qt::Key_F, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), j.w.ed_profissional_agenda);
            j.w.ed_profissional_agenda->setCurrentIndex(j.w.ed_profissional_agenda->findData(zelia));
            tecla(Qt::Key_I, Qt::AltModifier);
            j.w.ed_profissional_agenda->setCurrentIndex(j.w.ed_profissional_agenda->findData(bia));
            tecla(Qt::Key_I, Qt::AltModifier);
            tecla(Qt::Key_I, Qt::AltModifier);
            QCOMPARE(caixas.boxes.lastText(), QStringLiteral("Este profissional já está na agenda."));
            j.w.ed_profissional_agenda->setCurrentIndex(j.w.ed_profissional_agenda->findData(ana));
            tecla(Qt::Key_I, Qt::AltModifier);
            QCOMPARE(j.w.profissionaisDaAgendaTexto(), QStringLiteral("%1;%2;%3").arg(zelia).arg(bia).arg(ana));
            tecla(Qt::Key_U, Qt::AltModifier);  // ANA above BIA
            tecla(Qt::Key_U, Qt::AltModifier);  // and above ZÉLIA
            tecla(Qt::Key_U, Qt::AltModifier);  // already first
            QCOMPARE(j.w.profissionaisDaAgendaTexto(), QStringLiteral("%1;%2;%3").arg(ana).arg(zelia).arg(bia));
            j.w.lista_profissionais_agenda->setCurrentRow(1);
            tecla(Qt::Key_R, Qt::AltModifier);  // ZÉLIA below BIA
            QCOMPARE(j.w.profissionaisDaAgendaTexto(), QStringLiteral("%1;%2;%3").arg(ana).arg(bia).arg(zelia));
            j.w.lista_profissionais_agenda->setCurrentRow(0);
            tecla(Qt::Key_E, Qt::AltModifier);  // ANA out
            QVERIFY(j.w.alterado());
            teste::capturar(&j.w, QStringLiteral("config_profissionais_agenda"));
            QVERIFY(j.w.bntOKClick());
        }
        QCOMPARE(valorGuardado(agenda::chaveProfissionaisDaAgenda()), QStringLiteral("%1;%2").arg(bia).arg(zelia));
        QTRY_COMPARE(colunas(), QList<int>({bia, zelia}));
        {
            Janela j;
            QCOMPARE(j.w.lista_profissionais_agenda->count(), 2);
            QCOMPARE(j.w.lista_profissionais_agenda->item(1)->text(), QStringLiteral("ZÉLIA"));
            QVERIFY(!j.w.alterado());
            j.w.lista_profissionais_agenda->setCurrentRow(0);
            j.w.removerProfissional();
            j.w.removerProfissional();
            QVERIFY(j.w.bntOKClick());
        }
        QCOMPARE(valorGuardado(agenda::chaveProfissionaisDaAgenda()), QString());
        QTRY_VERIFY(colunas().size() >= 3);
        QVERIFY(colunas().indexOf(ana) < colunas().indexOf(bia));
    }

    // The lists of the search page offer what the search and list windows read.
    void listasDasPesquisas() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QFile::copy(QFileInfo(teste::backupVazio()).dir().filePath(QStringLiteral("logo.jpg")),
                    pasta.caminho(QStringLiteral("logo.jpg")));
        Janela j;
        auto itens = [&](const char* chave) {
            QStringList l;
            auto* c = qobject_cast<QComboBox*>(j.w.campo(QLatin1String(chave)));
            for (int i = 0; c && i < c->count(); ++i) l << c->itemText(i);
            return l;
        };
        QVERIFY(itens("formClientesPesquisa_CAMPO").contains(QStringLiteral("NOME/RAZÃO SOCIAL")));
        QVERIFY(itens("formClientesPesquisa_ORDENAR").contains(QStringLiteral("CONJUGUE")));
        QVERIFY(itens("formFornecedoresPesquisa_CAMPO").contains(QStringLiteral("RAZÃO SOCIAL/NOME")));
        QVERIFY(itens("formFuncionariosPesquisa_ORDENAR").contains(QStringLiteral("NÚMERO DO PIS")));
        QCOMPARE(itens("formClientesPesquisa_FORMA"), (QStringList{"ASC", "DESC"}));
        QCOMPARE(itens("formClientesGrupos_ORDENAR"), (QStringList{"CÓDIGO", "NOME"}));
        QCOMPARE(itens("formPagar_SELECT_INICIAL"), (QStringList{"TODAS", "À PAGAR", "ATRASADAS", "VENCENDO HOJE"}));
        QCOMPARE(itens("formReceber_SELECT_INICIAL"),
                 (QStringList{"TODAS", "À RECEBER", "ATRASADAS", "VENCENDO HOJE"}));
        QCOMPARE(itens("formClientesCadastro_ESTADO").size(), 28);
        // Looked at: every page at the size the window opens with, which fits a normal screen.
        QVERIFY2(j.w.width() <= 900 && j.w.height() <= 650, qPrintable(QStringLiteral("%1x%2").arg(j.w.width()).arg(j.w.height())));
        QVERIFY(!j.w.ImagemFundoWeb->pixmap().isNull());
        const char* nomes[] = {"config_principal", "config_pesquisas", "config_cadastros"};
        for (int i = 0; i < 3; ++i) {
            j.w.paginas->setCurrentIndex(i);
            teste::capturar(&j.w, QLatin1String(nomes[i]));
        }
    }

    // A setting the database refuses is named in the message, the window stays open, and
    // the others are stored; nothing says it succeeded.
    void falhaAoGravarNaoEhSucesso() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        teste::executar(QStringLiteral("CREATE EXCEPTION RECUSADA 'recusada'"));
        teste::executar(QStringLiteral(
            "CREATE TRIGGER RECUSA_CEP FOR CONFIGURACOES BEFORE UPDATE AS "
            "BEGIN IF (NEW.CHAVE = 'formClientesCadastro_CEP' AND NEW.VALOR <> '') THEN EXCEPTION RECUSADA; END"));
        ScopedMessageBoxes caixas;
        Janela j;
        j.w.paginas->setCurrentIndex(2);
        digitarEm(j.w.campo(QStringLiteral("formClientesCadastro_CEP")), QStringLiteral("01310-100"));
        digitarEm(j.w.campo(QStringLiteral("formClientesCadastro_CIDADE")), QStringLiteral("SAO PAULO"));
        QTest::mouseClick(j.w.bntOK, Qt::LeftButton);
        QVERIFY(j.w.isVisible());
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, MessageBoxes::Kind::Error);
        const QString texto = caixas.boxes.shown[0].text;
        QVERIFY2(texto.contains(QStringLiteral("Cadastro de Clientes: CEP (formClientesCadastro_CEP)")), qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("CIDADE")), qPrintable(texto));
        QCOMPARE(valorGuardado(QStringLiteral("formClientesCadastro_CEP")), QString());
        QCOMPARE(valorGuardado(QStringLiteral("formClientesCadastro_CIDADE")), QStringLiteral("SAO PAULO"));
        // Once the cause is gone, confirming again stores it.
        teste::executar(QStringLiteral("DROP TRIGGER RECUSA_CEP"));
        caixas.boxes.clear();
        QVERIFY(j.w.bntOKClick());
        QCOMPARE(valorGuardado(QStringLiteral("formClientesCadastro_CEP")), QStringLiteral("01310-100"));
        QCOMPARE(caixas.boxes.shown.last().kind, MessageBoxes::Kind::Information);
    }

    // The client group's name beside its code, looked up with the code bound: a code that
    // names no group, or text that is no code at all, shows nothing and is stored as typed.
    void nomeDoGrupo_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("existe") << "%1" << "CLIENTES VIP";
        QTest::newRow("não existe") << "999" << "";
        QTest::newRow("texto com aspas") << "1' OR '1'='1" << "";
    }
    void nomeDoGrupo() {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        teste::PastaPrograma pasta;
        pasta.conectar();
        const int id = sql::inserirRetornando(TformBanco::CONEXAO_BANCO,
                                              QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) "
                                                             "VALUES ('CLIENTES VIP') RETURNING CLI_GRUPO_ID"))
                           .toInt();
        if (codigo.contains(QLatin1String("%1"))) codigo = codigo.arg(id);
        ScopedMessageBoxes caixas;
        Janela j;
        j.w.paginas->setCurrentIndex(2);
        digitarEm(j.w.campo(QStringLiteral("formClientesCadastro_GRUPO")), codigo);
        QCOMPARE(j.w.formClientesCadastro_GRUPO_TEXTO->text(), nome);
        QVERIFY(j.w.bntOKClick());
        QCOMPARE(valorGuardado(QStringLiteral("formClientesCadastro_GRUPO")), codigo);
    }

    // This workstation's options are written at once and stay after "Cancelar"; the keys
    // the window does not know are kept; the password is stored in upper case, "=" included;
    // switching the automatic login off clears the name and password.
    void opcoesDaEstacao() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        pasta.configurar(QStringLiteral("Outras_Config"), QStringLiteral("ChecaSomConexao"), QStringLiteral("nao"));
        pasta.configurar(QStringLiteral("Outras_Config"), QStringLiteral("Acessos"), QStringLiteral("17"));
        pasta.configurar(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"), QStringLiteral("/tmp/a=b"));
        sql::executar(TformBanco::CONEXAO_BANCO,
                      QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SENHA) VALUES ('BIA MANICURE', 'X')"));
        ScopedMessageBoxes caixas;
        {
            Janela j;
            QVERIFY(j.w.ChecaSomBemVindo->isChecked());
            QVERIFY(!j.w.ChecaSomConexao->isChecked());
            QVERIFY(j.w.ChecaPeguntarBackup->isChecked());
            QVERIFY(!j.w.ChecaAutoLogin->isChecked());
            QVERIFY(j.w.ed_funcionario_nome->findText(QStringLiteral("BIA MANICURE")) >= 0);
            QCOMPARE(j.w.ed_funcionario_nome->currentText(), QString());

            clicar(j.w.ChecaPeguntarBackup);
            QCOMPARE(ini(QStringLiteral("Outras_Config"), QStringLiteral("ChecaPeguntarBackup")), QStringLiteral("nao"));
            clicar(j.w.ChecaSomConexao);
            QCOMPARE(ini(QStringLiteral("Outras_Config"), QStringLiteral("ChecaSomConexao")), QStringLiteral("sim"));
            clicar(j.w.ChecaAutoLogin);
            QCOMPARE(ini(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), QStringLiteral("sim"));
            digitarEm(j.w.ed_funcionario_nome, QStringLiteral("bia manicure"));
            digitarEm(j.w.ed_funcionario_senha, QStringLiteral("se=nha"));
            QCOMPARE(ini(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario")), QStringLiteral("BIA MANICURE"));
            QCOMPARE(ini(QStringLiteral("Auto_Login"), QStringLiteral("Senha")), QStringLiteral("SE=NHA"));
            QTest::mouseClick(j.w.bntCancelar, Qt::LeftButton);
            QVERIFY(!j.w.isVisible());
        }
        QVERIFY(caixas.boxes.shown.isEmpty());
        QCOMPARE(ini(QStringLiteral("Outras_Config"), QStringLiteral("Acessos")), QStringLiteral("17"));
        QCOMPARE(ini(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta")), QStringLiteral("/tmp/a=b"));
        {
            Janela j;
            QVERIFY(j.w.ChecaAutoLogin->isChecked());
            QCOMPARE(j.w.ed_funcionario_nome->currentText(), QStringLiteral("BIA MANICURE"));
            QCOMPARE(j.w.ed_funcionario_senha->text(), QStringLiteral("SE=NHA"));
            clicar(j.w.ChecaAutoLogin);
            QTest::mouseClick(j.w.bntCancelar, Qt::LeftButton);
        }
        QCOMPARE(ini(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), QStringLiteral("nao"));
        QCOMPARE(ini(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario")), QStringLiteral("**"));
        QCOMPARE(ini(QStringLiteral("Auto_Login"), QStringLiteral("Senha")), QStringLiteral("**"));
        Janela j;
        QCOMPARE(j.w.ed_funcionario_nome->currentText(), QString());
        QCOMPARE(j.w.ed_funcionario_senha->text(), QString());
    }

    // The background picture: a JPEG is taken as it is, a PNG is stored as JPEG under the
    // same name; a file that is no picture, one too large, or a name that cannot be replaced
    // are refused with the reason, and the old picture stays, with no file left behind.
    void trocaDaImagem_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("jpeg") << "jpeg" << "";
        QTest::newRow("png") << "png" << "";
        QTest::newRow("não é imagem") << "texto" << "não é uma imagem JPEG ou PNG";
        QTest::newRow("bmp") << "bmp" << "não é uma imagem JPEG ou PNG";
        QTest::newRow("50 MB") << "grande" << "grande demais (50,0 MB)";
        QTest::newRow("dimensões enormes") << "enorme" << "grande demais para o fundo";
        QTest::newRow("destino ocupado") << "ocupado" << "A imagem anterior foi mantida";
        QTest::newRow("pasta somente leitura") << "leitura" << "A imagem anterior foi mantida";
    }
    void trocaDaImagem() {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        if (caso == QLatin1String("leitura") && geteuid() == 0) QSKIP("o administrador grava em qualquer pasta");
        QTemporaryDir fora;
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("logo.jpg"));
        const QByteArray antiga = imagem("jpeg", Qt::blue);
        if (caso == QLatin1String("ocupado"))
            QVERIFY(QDir().mkpath(destino + QStringLiteral("/dentro")));  // a folder holds the name
        else
            gravar(destino, antiga);
        const QString origem = fora.filePath(QStringLiteral("nova.jpg"));
        QByteArray nova;
        if (caso == QLatin1String("png") || caso == QLatin1String("bmp"))
            nova = imagem(caso.toLatin1().constData(), Qt::red);
        else if (caso == QLatin1String("texto"))
            nova = "isto não é uma imagem";
        else if (caso == QLatin1String("enorme"))  // a small file that would decode to gigabytes
            nova = jpegDeclarando(30000, 30000);
        else
            nova = imagem("jpeg", Qt::red);
        gravar(origem, nova);
        if (caso == QLatin1String("grande")) QVERIFY(QFile(origem).resize(50LL * 1024 * 1024));
        if (caso == QLatin1String("leitura"))
            QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

        const QString erro = configuracoes::trocarImagemDeFundo(origem, destino);
        QFile::setPermissions(pasta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (motivo.isEmpty()) {
            QVERIFY2(erro.isEmpty(), qPrintable(erro));
            QImageReader r(destino);
            r.setDecideFormatFromContent(true);
            QCOMPARE(r.format(), QByteArray("jpeg"));
            const QImage lida = r.read();
            QCOMPARE(lida.size(), QSize(64, 48));
            QVERIFY(qRed(lida.pixel(10, 10)) > 200 && qBlue(lida.pixel(10, 10)) < 60);
            if (caso == QLatin1String("jpeg")) QCOMPARE(ler(destino), nova);
        } else {
            QVERIFY2(erro.contains(motivo), qPrintable(erro));
            if (caso == QLatin1String("ocupado"))
                QVERIFY(QFileInfo(destino).isDir());
            else
                QCOMPARE(ler(destino), antiga);
        }
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("logo.jpg")});
    }

    // Through the window: the picture chosen in the file dialog replaces the program
    // folder's logo.jpg and is shown; a refused one says why and never that it succeeded.
    void trocaDaImagemPelaJanela() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        QTemporaryDir fora;
        const QString png = fora.filePath(QStringLiteral("fundo.png"));
        gravar(png, imagem("png", Qt::green, QSize(400, 300)));
        const QString falsa = fora.filePath(QStringLiteral("falsa.jpg"));
        gravar(falsa, "texto");
        int recarregadas = 0;
        aoTrocarImagemDeFundo() = [&] { ++recarregadas; };
        ScopedMessageBoxes caixas;
        Janela j;
        {
            teste::DialogoArquivo dialogo(png);
            QTest::mouseClick(j.w.bntTrocarImagem, Qt::LeftButton);
            QVERIFY2(dialogo.respondido(), qPrintable(dialogo.problema()));
        }
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].text, QStringLiteral("Imagem alterada com sucesso!"));
        QCOMPARE(recarregadas, 1);
        QCOMPARE(QImage(pasta.caminho(QStringLiteral("logo.jpg"))).size(), QSize(400, 300));
        QVERIFY(!j.w.ImagemFundoWeb->pixmap().isNull());
        const QByteArray guardada = ler(pasta.caminho(QStringLiteral("logo.jpg")));

        caixas.boxes.clear();
        QVERIFY(!j.w.trocarImagem(falsa));
        QCOMPARE(caixas.boxes.shown.size(), 1);
        QCOMPARE(caixas.boxes.shown[0].kind, MessageBoxes::Kind::Error);
        QVERIFY(caixas.boxes.shown[0].text.startsWith(QStringLiteral("Falha ao selecionar imagem! Tente novamente!")));
        QCOMPARE(recarregadas, 1);
        QCOMPARE(ler(pasta.caminho(QStringLiteral("logo.jpg"))), guardada);
        aoTrocarImagemDeFundo() = {};
    }

    // Opened from the menu: once the settings are saved the main window shows or hides its
    // notices and button bar as just confirmed.
    void telaPrincipalAtualizadaAoFechar() {
        teste::PastaPrograma pasta;
        pasta.conectar();
        controller::removerRegistros();
        registrarJanelasDoPrograma();
        definirVerificadorDePermissao({});  // no one logged in: every action allowed
        TformInicial principal;
        principal.aplicarMenuBotoes();
        principal.atualizarAvisos();
        QVERIFY(principal.ui->panelAvisos->isHidden());
        QVERIFY(principal.ui->formPrincipal_MENU_BOTOES->isHidden());
        ScopedMessageBoxes caixas;
        bool viu = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TformModuloConfig*>(QApplication::activeModalWidget());
            if (!w) return;
            viu = true;
            w->formPrincipal_AVISOS->setChecked(true);
            w->formPrincipal_MENU_BOTOES->setChecked(true);
            QTest::mouseClick(w->bntOK, Qt::LeftButton);
        });
        controller::executar(controller::Operacao::ConfigGerais, &principal);
        QVERIFY(viu);
        // The saved settings are announced after their commit: the main window follows them.
        QTRY_VERIFY(!principal.ui->panelAvisos->isHidden());
        QTRY_VERIFY(!principal.ui->formPrincipal_MENU_BOTOES->isHidden());

        // A new background picture is shown by the main window at once.
        QTemporaryDir fora;
        const QString nova = fora.filePath(QStringLiteral("nova.png"));
        gravar(nova, imagem("png", Qt::yellow));
        QVERIFY(!principal.ui->ImgFundo->styleSheet().contains(pasta.caminho(QStringLiteral("logo.jpg"))));
        {
            TformModuloConfig w;
            QVERIFY(w.trocarImagem(nova));
        }
        QVERIFY2(principal.ui->ImgFundo->styleSheet().contains(pasta.caminho(QStringLiteral("logo.jpg"))),
                 qPrintable(principal.ui->ImgFundo->styleSheet()));
        principal.TimerComeca->stop();
    }
};

VORN_TEST_MAIN(TesteConfig)
#include "tst_config.moc"

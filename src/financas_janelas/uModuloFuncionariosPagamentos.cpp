/*
 * Lists employee payments in a window built in code, filtered by a date range or an employee, or
 * unfiltered. listar runs the query built by consultaPagamentos, fills the model with one row per
 * payment and keeps the payment code and its note as data on column 0; it also remembers the
 * filter and the query, which the refresh, the receipt, the list print, the export and the
 * reversal reuse. The note box follows the current row and can be saved back to the payment.
 * Reversing a payment needs the permission, the password and a confirmation, and can also remove
 * the payment's cash rows. A subscription reloads the list when payments or employees change,
 * keeping the current payment.
 */
#include "uModuloFuncionariosPagamentos.h"

#include <QCursor>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "AjusteDeColunas.h"
#include "Assinatura.h"
#include "Consultas.h"
#include "DbError.h"
#include "ExportarPlanilha.h"
#include "ImpressaoFinanceira.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "PrepararGrade.h"
#include "PagamentoFuncionarios.h"
#include "Permissoes.h"
#include "Textos.h"
#include "uBanco.h"
#include "uController.h"

using plataforma::mensagens;
using namespace financas;

namespace {

const QString kLegenda = QStringLiteral("Mensagem");
QString conexao() { return TformBanco::CONEXAO_BANCO; }
const QString kSemResultado = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");
// Roles on the column-0 item: the payment's code, and its note as read, which observacaoDigitada
// compares with the box.
constexpr int kCodigo = Qt::UserRole + 1;
constexpr int kObs = Qt::UserRole + 2;

}  // namespace

formModuloFuncionariosPagamentos::formModuloFuncionariosPagamentos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formModuloFuncionariosPagamentos"));
    setWindowTitle(QStringLiteral(".:: Funcionários - Pagamentos ::."));
    auto* principal = new QVBoxLayout(this);

    auto* filtros = new QHBoxLayout;
    auto* gFunc = new QGroupBox(QStringLiteral("Pesquisar por Funcionário..."));
    auto* lf = new QHBoxLayout(gFunc);
    ed_funcionario_nome = new QLineEdit;
    ed_funcionario_nome->setObjectName(QStringLiteral("ed_funcionario_nome"));
    // Read-only: a click on it opens the employee search through eventFilter, so the name only
    // comes from a chosen employee.
    ed_funcionario_nome->setReadOnly(true);
    ed_funcionario_nome->setPlaceholderText(QStringLiteral("CLIQUE AQUI PARA ALTERAR O FUNCIONARIO..."));
    ed_funcionario_nome->setMinimumWidth(280);
    ed_funcionario_nome->setCursor(Qt::PointingHandCursor);
    ed_funcionario_nome->installEventFilter(this);
    bntPesquisarFuncionario = new QPushButton(QStringLiteral("&Pesquisar..."));
    bntPesquisarFuncionario->setObjectName(QStringLiteral("bntPesquisarFuncionario"));
    lf->addWidget(ed_funcionario_nome, 1);
    lf->addWidget(bntPesquisarFuncionario);
    filtros->addWidget(gFunc, 1);

    auto* gDatas = new QGroupBox(QStringLiteral("Filtro entre Datas..."));
    auto* ld = new QHBoxLayout(gDatas);
    datainicial = plataforma::newDateBox(QStringLiteral("datainicial"));
    datafinal = plataforma::newDateBox(QStringLiteral("datafinal"));
    // Turned off so Enter on the final date reaches eventFilter and filters instead of just moving
    // focus.
    plataforma::setEnterMovesFocus(datafinal, false);
    datafinal->installEventFilter(this);
    bntFiltrarDatas = new QPushButton(QStringLiteral("Pes&quisar..."));
    bntFiltrarDatas->setObjectName(QStringLiteral("bntFiltrarDatas"));
    ld->addWidget(datainicial);
    ld->addWidget(new QLabel(QStringLiteral("até")));
    ld->addWidget(datafinal);
    ld->addWidget(bntFiltrarDatas);
    filtros->addWidget(gDatas);
    bntTodos = new QPushButton(QStringLiteral("Exibir &Todos"));
    bntTodos->setObjectName(QStringLiteral("bntTodos"));
    filtros->addWidget(bntTodos, 0, Qt::AlignBottom);
    principal->addLayout(filtros);

    modelo = new QStandardItemModel(this);
    modelo->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome do Funcionário"),
                                       QStringLiteral("Dt. Pagamento"), QStringLiteral("Hr. Pagamento"),
                                       QStringLiteral("Dt. Inicial"), QStringLiteral("Dt. Final"),
                                       QStringLiteral("Salário"), QStringLiteral("Custos Extras")});
    ExibeDados = new QTableView;
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setModel(modelo);
    plataforma::prepararGrade(ExibeDados, {.esticar = plataforma::OpcoesGrade::ultimaColuna});
    principal->addWidget(ExibeDados, 1);

    auto* baixo = new QHBoxLayout;
    auto* gObs = new QGroupBox(QStringLiteral("Observações"));
    auto* lo = new QHBoxLayout(gObs);
    ed_obs = new QPlainTextEdit;
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setMaximumHeight(70);
    bntSalvar = new QPushButton(QStringLiteral("&Salvar Observações"));
    bntSalvar->setObjectName(QStringLiteral("bntSalvar"));
    lo->addWidget(ed_obs, 1);
    lo->addWidget(bntSalvar, 0, Qt::AlignBottom);
    baixo->addWidget(gObs, 1);
    auto* acoes = new QVBoxLayout;
    bntImprimirComprovante = new QPushButton(QStringLiteral("&Imprimir Comprovante"));
    bntImprimirComprovante->setObjectName(QStringLiteral("bntImprimirComprovante"));
    bntRelatorios = new QPushButton(QStringLiteral("&Relatórios"));
    bntRelatorios->setObjectName(QStringLiteral("bntRelatorios"));
    bntEntornoCancelamento = new QPushButton(QStringLiteral("&Entorno/Cancelamento"));
    bntEntornoCancelamento->setObjectName(QStringLiteral("bntEntornoCancelamento"));
    for (QPushButton* b : {bntImprimirComprovante, bntRelatorios, bntEntornoCancelamento}) acoes->addWidget(b);
    baixo->addLayout(acoes);
    principal->addLayout(baixo);
    // No button is auto-default, so Enter in a box does not press whichever button the dialog
    // would take as default.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    ListaSimplificada1 = PopRelatorios->addAction(QStringLiteral("Lista &Simplificada..."));
    ListaSimplificada1->setObjectName(QStringLiteral("ListaSimplificada1"));
    ListaDetalhada1 = PopRelatorios->addAction(QStringLiteral("Lista &Detalhada..."));
    ListaDetalhada1->setObjectName(QStringLiteral("ListaDetalhada1"));
    FichaCompleta1 = PopRelatorios->addAction(QStringLiteral("&Ficha Completa.."));
    FichaCompleta1->setObjectName(QStringLiteral("FichaCompleta1"));
    ListaDetalhada1->setVisible(false);
    FichaCompleta1->setVisible(false);
    ExportarPlanilha1 = PopRelatorios->addAction(plataforma::textoExportarPlanilha());
    ExportarPlanilha1->setObjectName(QStringLiteral("ExportarPlanilha1"));
    // The simplified list and the receipt need the list printer; without one their action and
    // button are disabled.
    ListaSimplificada1->setEnabled(bool(financas::impressaoDeLista()));
    bntImprimirComprovante->setEnabled(bool(financas::impressaoDeLista()));

    QWidget* ordem[] = {datainicial, datafinal, bntFiltrarDatas, bntTodos, bntPesquisarFuncionario, ExibeDados,
                        ed_obs, bntSalvar, bntImprimirComprovante, bntRelatorios, bntEntornoCancelamento};
    // Each entry is chained to the next one; the read-only employee name box is left out of the
    // chain.
    for (std::size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    connect(bntFiltrarDatas, &QPushButton::clicked, this, &formModuloFuncionariosPagamentos::bntFiltrarDatasClick);
    connect(bntPesquisarFuncionario, &QPushButton::clicked, this,
            &formModuloFuncionariosPagamentos::bntPesquisarFuncionarioClick);
    connect(bntTodos, &QPushButton::clicked, this, &formModuloFuncionariosPagamentos::bntTodosClick);
    connect(bntSalvar, &QPushButton::clicked, this, &formModuloFuncionariosPagamentos::bntSalvarClick);
    connect(bntImprimirComprovante, &QPushButton::clicked, this,
            &formModuloFuncionariosPagamentos::bntImprimirComprovanteClick);
    connect(bntRelatorios, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
    connect(ListaSimplificada1, &QAction::triggered, this, &formModuloFuncionariosPagamentos::ListaSimplificada1Click);
    connect(ExportarPlanilha1, &QAction::triggered, this, &formModuloFuncionariosPagamentos::ExportarPlanilha1Click);
    connect(bntEntornoCancelamento, &QPushButton::clicked, this,
            &formModuloFuncionariosPagamentos::bntEntornoCancelamentoClick);
    // Moving to another row replaces the note box with that row's stored note, so text typed and
    // not saved is discarded.
    connect(ExibeDados->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &formModuloFuncionariosPagamentos::mostrarObservacao);
    // Payments made or reversed and employees renamed show at once, on the same payment; a
    // note being typed is never thrown away for it: the list waits until it is saved or left.
    auto* assinatura = new plataforma::Assinatura(
        this, {plataforma::Entidade::PagamentosFuncionarios, plataforma::Entidade::Funcionarios},
        [this](const auto&) {
            // Before the first successful listing the query is empty and nothing reloads;
            // afterwards the same filter is rerun and the current payment stays selected when it
            // still exists.
            if (!m_consulta.sql.isEmpty()) listar(m_filtro, codigoAtual());
        });
    assinatura->definirOcupada([this] { return observacaoDigitada(); });
    resize(900, 560);
}

bool formModuloFuncionariosPagamentos::eventFilter(QObject* o, QEvent* e) {
    if (o == datafinal && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            bntFiltrarDatasClick();
            return true;
        }
    } else if (o == ed_funcionario_nome && e->type() == QEvent::MouseButtonRelease) {
        bntPesquisarFuncionarioClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void formModuloFuncionariosPagamentos::FormShow() {
    datainicial->setFocus();
    const QDate hoje = QDate::currentDate();
    datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    datafinal->setDate(hoje);
    listar({});
}

// Returns the number of rows shown, or -1 after reporting a database error; on error the previous
// rows, filter and query are kept. manter is the payment code to make current again: 0, or a code
// no longer listed, leaves the first row current.
int formModuloFuncionariosPagamentos::listar(const FiltroPagamentos& f, int manter) {
    const ConsultaPagamentos c = consultaPagamentos(f);
    sql::Linhas l;
    try {
        l = sql::linhas(conexao(), c.comNomes, c.valores);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro realizar o filtro"), e);
        return -1;
    }
    // Filter and query are stored only after the query succeeded, so refreshes, prints and exports
    // always use a query that ran.
    m_filtro = f;
    m_consulta = c;
    // The old rows go first; the list is rebuilt from scratch on every call.
    modelo->removeRows(0, modelo->rowCount());
    const QString fd = QStringLiteral("dd/MM/yyyy");
    for (int i = 0; i < l.quantidade(); ++i) {
        auto texto = [&](const QString& t, bool direita = false) {
            auto* it = new QStandardItem(t);
            if (direita) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return it;
        };
        // The employee code is zero-padded to three digits: 7 shows as "007", 1234 stays "1234".
        // Amounts come from cents and are right-aligned.
        QList<QStandardItem*> linha{
            texto(QStringLiteral("%1").arg(l.valor(i, QStringLiteral("FPAG_FUNCIONARIO")).toInt(), 3, 10, QLatin1Char('0')), true),
            texto(l.valor(i, QStringLiteral("FUNCIONARIO_NOME")).toString()),
            texto(l.valor(i, QStringLiteral("FPAG_DATA_PAG")).toDate().toString(fd)),
            texto(l.valor(i, QStringLiteral("FPAG_HORA_PAG")).toTime().toString(QStringLiteral("HH:mm:ss"))),
            texto(l.valor(i, QStringLiteral("FPAG_DT_INICIAL")).toDate().toString(fd)),
            texto(l.valor(i, QStringLiteral("FPAG_DT_FINAL")).toDate().toString(fd)),
            texto(Dinheiro::deCentavos(l.centavos(i, QStringLiteral("FPAG_SALARIO"))).exibicao(), true),
            texto(Dinheiro::deCentavos(l.centavos(i, QStringLiteral("FPAG_CUSTO"))).exibicao(), true)};
        linha[0]->setData(l.valor(i, QStringLiteral("FPAG_CODIGO")).toInt(), kCodigo);
        const QVariant obs = l.valor(i, QStringLiteral("FPAG_OBS"));
        // A note read as raw bytes is decoded as UTF-8; any other type is taken as text.
        linha[0]->setData(obs.typeId() == QMetaType::QByteArray ? QString::fromUtf8(obs.toByteArray()) : obs.toString(),
                          kObs);
        modelo->appendRow(linha);
    }
    plataforma::Assinatura::janelaAtualizada(this);
    plataforma::ajustarColunasATela(ExibeDados);
    int atual = 0;
    // The loop does not stop at a match, so if a code were listed twice the last row holding it
    // becomes current.
    for (int i = 0; manter > 0 && i < modelo->rowCount(); ++i)
        if (modelo->item(i, 0)->data(kCodigo).toInt() == manter) atual = i;
    if (modelo->rowCount() > 0) ExibeDados->setCurrentIndex(modelo->index(atual, 0));
    // Refills the note box from the row now current, or empties it when the list came back empty.
    mostrarObservacao();
    return modelo->rowCount();
}

// Only an empty result gets the message and the focus; -1 was already reported by listar.
void formModuloFuncionariosPagamentos::filtrar(const FiltroPagamentos& f, QWidget* foco) {
    if (listar(f) == 0) {
        foco->setFocus();
        mensagens().information(kLegenda, kSemResultado);
    }
}

int formModuloFuncionariosPagamentos::codigoAtual() const {
    const QModelIndex i = ExibeDados->currentIndex();
    if (!i.isValid()) return 0;
    return modelo->item(i.row(), 0)->data(kCodigo).toInt();
}

bool formModuloFuncionariosPagamentos::observacaoDigitada() const {
    const QModelIndex i = ExibeDados->currentIndex();
    // False without a current row; otherwise true when the box differs from the note last read or
    // saved.
    return i.isValid() && ed_obs->toPlainText() != modelo->item(i.row(), 0)->data(kObs).toString();
}

void formModuloFuncionariosPagamentos::mostrarObservacao() {
    const QModelIndex i = ExibeDados->currentIndex();
    ed_obs->setPlainText(i.isValid() ? modelo->item(i.row(), 0)->data(kObs).toString() : QString());
}

// foco may be null: then only the message is shown.
bool formModuloFuncionariosPagamentos::temPagamento(QWidget* foco) {
    if (codigoAtual() > 0) return true;
    if (foco) foco->setFocus();
    mensagens().information(kLegenda, kSemResultado);
    return false;
}

void formModuloFuncionariosPagamentos::bntFiltrarDatasClick() {
    // Equal dates pass, listing a single day.
    if (datafinal->date() < datainicial->date()) {
        mensagens().information(kLegenda, QStringLiteral("A data final não pode ser anterior à data inicial."));
        datafinal->setFocus();
        return;
    }
    // On an empty result the focus returns to the initial date.
    filtrar({FiltroPagamentos::Tipo::Datas, datainicial->date(), datafinal->date()}, datainicial);
}

void formModuloFuncionariosPagamentos::bntPesquisarFuncionarioClick() {
    // Proceeds only when a choice was made and formBanco's employee query is open with a row; its
    // current record gives the code and the name.
    if (!controller::escolherFuncionario(this) || !formBanco || !formBanco->qFuncionarios ||
        !formBanco->qFuncionarios->isOpen() || formBanco->qFuncionarios->isEmpty())
        return;
    const int codigo = formBanco->qFuncionarios->value(QStringLiteral("FUN_CODIGO")).toInt();
    ed_funcionario_nome->setText(formBanco->qFuncionarios->value(QStringLiteral("FUN_NOME")).toString());
    // The name stays in the box even when the employee has no payment listed.
    filtrar({FiltroPagamentos::Tipo::Funcionario, {}, {}, codigo}, ed_funcionario_nome);
}

// The same default filter FormShow lists with.
void formModuloFuncionariosPagamentos::bntTodosClick() { listar({}); }

void formModuloFuncionariosPagamentos::bntSalvarClick() {
    // No focus change here: the user is in the note box.
    if (!temPagamento(nullptr)) return;
    const int codigo = codigoAtual();
    const QString obs = ed_obs->toPlainText();
    bool gravou = false;
    try {
        // False is taken to mean no payment with that code remains.
        gravou = alterarObservacaoDoPagamento(conexao(), codigo, obs);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro ao salvar as observações."), e);
        return;
    }
    if (!gravou) {
        mensagens().information(kLegenda, QStringLiteral("Este pagamento não existe mais: ele foi estornado em outra estação."));
        // The reload keeps the filter; the note typed is lost with the rows.
        listar(m_filtro);
        return;
    }
    // Storing the saved text as the row's note makes observacaoDigitada false again, so a waiting
    // subscription reload can run.
    modelo->item(ExibeDados->currentIndex().row(), 0)->setData(obs, kObs);
    mensagens().information(kLegenda, QStringLiteral("Dados salvos com sucesso!"));
}

void formModuloFuncionariosPagamentos::bntImprimirComprovanteClick() {
    if (!temPagamento(datainicial)) return;
    const auto& imprimir = financas::impressaoDeLista();
    if (!imprimir) return;
    // The list keeps showing only the printed payment, until another filter is applied.
    if (listar({FiltroPagamentos::Tipo::Codigo, {}, {}, codigoAtual()}) <= 0) return;
    // m_consulta now holds the one-payment query just run, so the receipt prints exactly that
    // payment.
    imprimir(financas::ListaFinanceira::ReciboFuncionario, m_consulta.sql, m_consulta.valores, this);
}

void formModuloFuncionariosPagamentos::ListaSimplificada1Click() {
    // Prints the query of the last successful listing, which is the list on screen.
    if (const auto& imprimir = financas::impressaoDeLista())
        imprimir(financas::ListaFinanceira::PagamentosFuncionarios, m_consulta.sql, m_consulta.valores, this);
}

void formModuloFuncionariosPagamentos::bntEntornoCancelamentoClick() {
    // Reversing a payment puts money back in the cash: only those who may pay employees.
    if (!exigirPermissao(QStringLiteral("RealizarPagamentoParaFuncionarios"), kLegenda)) return;
    // The password is asked after the permission check and before any payment is looked at.
    if (!confirmarSenha(this)) return;
    if (!temPagamento(datainicial)) return;
    if (!mensagens().question(kLegenda, QStringLiteral("Tem certeza que deseja estornar este pagamento?\r\rAo clicar em "
                                                       "sim todos os lançamentos no caixa que tiverem relação com este "
                                                       "pagamento também serão excluídos!")))
        return;
    const int codigo = codigoAtual();
    const FiltroPagamentos filtro = m_filtro;
    try {
        // The first call runs with false; when it reports that the cash row is missing the user
        // may choose to reverse only the payment, which repeats the call with true. Declining
        // returns without reloading.
        ResultadoEstorno r = estornarPagamento(conexao(), codigo, false);
        if (r.situacao == Estorno::SemLinhaNoCaixa) {
            if (!mensagens().question(kLegenda,
                                      QStringLiteral("O lançamento deste pagamento no \"Caixa\" não foi encontrado: ele "
                                                     "pode ter sido apagado no Livro do Caixa.\r\rDeseja estornar somente "
                                                     "o pagamento?")))
                return;
            r = estornarPagamento(conexao(), codigo, true);
        }
        // Reloaded before any message, whatever the outcome, so a reversed or vanished payment
        // leaves the list first.
        listar(filtro);
        switch (r.situacao) {
            case Estorno::Feito:
                mensagens().information(
                    kLegenda, r.linhasNoCaixa > 0
                                  ? QStringLiteral("Este pagamento foi estornado! Foram removidos todos os laçamentos no "
                                                   "\"Caixa\" que estavam a ele relacionado!")
                                  : QStringLiteral("Este pagamento foi estornado! Nenhum lançamento do \"Caixa\" foi "
                                                   "removido."));
                return;
            case Estorno::VariasLinhas:
                // Several cash rows under this payment's code in the account: nothing was deleted,
                // and the message names the count and the account so the user can sort it out in
                // the cash book.
                mensagens().warning(kLegenda,
                                    QStringLiteral("Foram encontrados %1 lançamentos no \"Caixa\" com o código deste "
                                                   "pagamento na conta \"%2\". Nada foi excluído: confira o Livro do "
                                                   "Caixa e apague lá o lançamento que não pertence a este pagamento.")
                                        .arg(r.linhasNoCaixa)
                                        .arg(contaPagamentoFuncionarios()));
                return;
            case Estorno::NaoExiste:
                mensagens().information(kLegenda,
                                        QStringLiteral("Este pagamento não existe mais: ele já foi estornado em outra "
                                                       "estação."));
                return;
            // Reached only if the second call still finds no cash row; the list has been reloaded
            // and nothing more is said.
            case Estorno::SemLinhaNoCaixa: return;
        }
    } catch (const plataforma::DbError& e) {
        // Errors from either reversal call land here; listar reports its own.
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro ao estornar este pagamento."), e);
    }
}

// FormShow fills the pickers and the first listing before the modal loop starts.
void abrirModuloFuncionariosPagamentos(QWidget* pai) {
    formModuloFuncionariosPagamentos janela(pai);
    janela.FormShow();
    janela.exec();
}

void formModuloFuncionariosPagamentos::ExportarPlanilha1Click() {
    // Empty until a listing has succeeded.
    if (m_consulta.sql.isEmpty()) {
        mensagens().information(kLegenda, QStringLiteral("Não há lista aberta para exportar."));
        return;
    }
    // The columns of the list, and the note of each payment after them.
    plataforma::ConsultaPlanilha c;
    c.sql = m_consulta.comNomes;
    c.valores = m_consulta.valores;
    const QString tabela = QStringLiteral("FUNCIONARIOS_PAGAMENTOS");
    for (int i = 0; i < modelo->columnCount(); ++i) {
        // The names follow the model's columns in order; the break keeps a model with more columns
        // than names from reading past the array.
        static const char* const colunas[] = {"FPAG_FUNCIONARIO", "FUNCIONARIO_NOME", "FPAG_DATA_PAG",
                                              "FPAG_HORA_PAG",    "FPAG_DT_INICIAL",  "FPAG_DT_FINAL",
                                              "FPAG_SALARIO",     "FPAG_CUSTO"};
        if (i >= int(std::size(colunas))) break;
        const QString coluna = QLatin1String(colunas[i]);
        c.colunas.push_back({coluna, modelo->headerData(i, Qt::Horizontal).toString(),
                             plataforma::fieldInfo(tabela, coluna)});
    }
    // The note is exported after the visible columns, although the grid shows it only in the box
    // below.
    c.colunas.push_back({QStringLiteral("FPAG_OBS"), QStringLiteral("Observações"),
                         plataforma::fieldInfo(tabela, QStringLiteral("FPAG_OBS"))});
    plataforma::exportarParaPlanilha(this, kLegenda, formBanco->alvo(), c,
                                     QStringLiteral("pagamentos-funcionarios"));
}

/*
 * Computes commissions per professional for attendances finalized within a date range, for one
 * professional or all of them, shows them in a grid and offers a printed report.
 * abrirComissoesProfissionais builds the dialog, and FormShow then sets the default period and
 * reads the commission base setting into m_base. Typing a code looks up the name and sets
 * m_profissional. Both "Calcular" and "Visualizar Impressão" go through filtro(), which checks the
 * input and builds the FiltroComissoes from the two dates, m_profissional and m_base. So the grid
 * and the report always use the same filter.
 */
#include "uComissoesProfissionais.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "DbError.h"
#include "InputHelpers.h"
#include "JanelaContas.h"
#include "LeituraAtendimento.h"
#include "MessageBoxes.h"
#include "PrepararGrade.h"
#include "Textos.h"
#include "Visualizador.h"
#include "uBanco.h"
#include "uController.h"

using plataforma::mensagens;

namespace atendimento_janelas {

namespace {

// Caption of every message box this dialog shows.
const QString kLegenda = QStringLiteral("Mensagem");
// Report template opened by bntImprimirClick.
const QString kModelo = QStringLiteral("relatorios/ComissoesProfissionais.fr3");
QString conexao() { return TformBanco::CONEXAO_BANCO; }

}  // namespace

// Turns each named query of the commission report into a report source under the same name, with
// the query's SQL and bound values and the last two fields left empty.
relatorios::Fontes fontesComissoes(const atendimento::FiltroComissoes& f, const QString& profissional) {
    const QMap<QString, atendimento::ConsultaComissoes> consultas =
        atendimento::consultasDoRelatorioDeComissoes(f, profissional);
    relatorios::Fontes fontes;
    for (auto it = consultas.cbegin(); it != consultas.cend(); ++it)
        fontes.insert(it.key(), relatorios::Fonte{it->sql, it->valores, {}, {}});
    return fontes;
}

TformComissoesProfissionais::TformComissoesProfissionais(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TformComissoesProfissionais"));
    setWindowTitle(QStringLiteral(".:: Comissões por Profissional ::."));
    auto* principal = new QVBoxLayout(this);

    auto* filtros = new QGroupBox(QStringLiteral("Atendimentos finalizados entre as datas:"));
    auto* g = new QGridLayout(filtros);
    datainicial = plataforma::newDateBox(QStringLiteral("datainicial"));
    datafinal = plataforma::newDateBox(QStringLiteral("datafinal"));
    auto* datas = new QHBoxLayout;
    datas->addWidget(datainicial);
    datas->addWidget(new QLabel(QStringLiteral("até")));
    datas->addWidget(datafinal);
    datas->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Período")), 0, 0);
    g->addLayout(datas, 0, 1);

    ed_codigo_profissional = caixaDeTexto("ed_codigo_profissional", 9);
    ed_profissional = caixaDeTexto("ed_profissional");
    prepararCodigoENome(ed_codigo_profissional, ed_profissional);
    ed_profissional->setPlaceholderText(QStringLiteral("TODOS OS PROFISSIONAIS"));
    bntPesquisarProfissional = new QToolButton;
    bntPesquisarProfissional->setObjectName(QStringLiteral("bntPesquisarProfissional"));
    bntPesquisarProfissional->setText(QStringLiteral("..."));
    bntPesquisarProfissional->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    bntPesquisarProfissional->setToolTip(QStringLiteral("Pesquisar profissional"));
    g->addWidget(new QLabel(QStringLiteral("Profissional")), 1, 0);
    g->addLayout(linhaComBotao(ed_codigo_profissional, ed_profissional, bntPesquisarProfissional), 1, 1);
    auto* dica = new QLabel(QStringLiteral("Deixe o código em branco para ver todos os profissionais."));
    dica->setEnabled(false);
    g->addWidget(dica, 2, 1);
    g->setColumnStretch(1, 1);
    principal->addWidget(filtros);

    auto* acoes = new QHBoxLayout;
    bntCalcular = new QPushButton(QStringLiteral("&Calcular Comissões"));
    bntCalcular->setObjectName(QStringLiteral("bntCalcular"));
    bntImprimir = new QPushButton(QStringLiteral("&Visualizar Impressão..."));
    bntImprimir->setObjectName(QStringLiteral("bntImprimir"));
    bntImprimir->setIcon(QIcon::fromTheme(QStringLiteral("document-print-preview")));
    acoes->addWidget(bntCalcular);
    acoes->addWidget(bntImprimir);
    acoes->addStretch(1);
    principal->addLayout(acoes);

    // The first column (the name) stretches, since esticar is 0. The five numeric columns size to
    // their contents.
    grade = new QTableWidget(0, 6);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Profissional"), QStringLiteral("Serviços"),
                                      QStringLiteral("Vr. dos Serviços"), QStringLiteral("Base da Comissão"),
                                      QStringLiteral("Comissão"), QStringLiteral("Estimados")});
    plataforma::prepararGrade(grade, {.selecao = QAbstractItemView::ExtendedSelection, .esticar = 0});
    for (int c = 1; c < 6; ++c) grade->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    principal->addWidget(grade, 1);

    lb_nota = new QLabel;
    lb_nota->setObjectName(QStringLiteral("lb_nota"));
    lb_nota->setWordWrap(true);
    principal->addWidget(lb_nota);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    bntFechar = new QPushButton(QStringLiteral("&Fechar"));
    bntFechar->setObjectName(QStringLiteral("bntFechar"));
    rodape->addWidget(bntFechar);
    principal->addLayout(rodape);

    // Without auto-default, a focused button does not become the dialog's default, so Enter in a
    // box does not press Calcular, Imprimir or Fechar by accident.
    for (QPushButton* b : {bntCalcular, bntImprimir, bntFechar}) b->setAutoDefault(false);
    QWidget* ordem[] = {datainicial, datafinal, ed_codigo_profissional, bntPesquisarProfissional,
                        bntCalcular, bntImprimir, grade, bntFechar};
    // Chains each widget to the next, so Tab follows the array's order.
    for (std::size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    // Enter in the code box does not move focus. eventFilter, installed next, turns it into a
    // calculation instead.
    plataforma::setEnterMovesFocus(ed_codigo_profissional, false);
    ed_codigo_profissional->installEventFilter(this);
    // The name lookup runs on every text change, including text set by the search button.
    connect(ed_codigo_profissional, &QLineEdit::textChanged, this, &TformComissoesProfissionais::mostrarProfissional);
    connect(bntPesquisarProfissional, &QToolButton::clicked, this,
            &TformComissoesProfissionais::bntPesquisarProfissionalClick);
    connect(bntCalcular, &QPushButton::clicked, this, &TformComissoesProfissionais::bntCalcularClick);
    connect(bntImprimir, &QPushButton::clicked, this, &TformComissoesProfissionais::bntImprimirClick);
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(760, 480);
}

// The explanation of the configured base, followed by what the "Estimados" column counts.
QString TformComissoesProfissionais::nota(atendimento::BaseComissao base) {
    return atendimento::explicacaoDaBase(base) +
           QStringLiteral(" \"Estimados\": serviços vendidos antes de o sistema guardar o percentual da venda "
                          "(usado o percentual atual do serviço) ou atendimentos finalizados antes de o sistema "
                          "guardar o momento da finalização (usado o fim ou o início do atendimento).");
}

// For example, when opened on 17 March the period runs from 1 March to 17 March. If reading the
// setting fails, the user is told and m_base keeps its current value, and the note is still built
// from it.
void TformComissoesProfissionais::FormShow() {
    const QDate hoje = QDate::currentDate();
    datainicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    datafinal->setDate(hoje);
    datainicial->setFocus();
    try {
        m_base = atendimento::baseDaComissao(conexao());
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro ao ler as configurações."), e);
    }
    lb_nota->setText(nota(m_base));
}

// Only Return or Enter with no modifier in the code box is consumed to calculate. Every other key
// and widget goes to the default handling.
bool TformComissoesProfissionais::eventFilter(QObject* o, QEvent* e) {
    if (o == ed_codigo_profissional && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            bntCalcularClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// m_profissional is set only when a name was found. An empty, non-numeric, zero, negative or
// unknown code leaves it empty and blanks the name box. A failed lookup is reported and treated as
// not found.
void TformComissoesProfissionais::mostrarProfissional() {
    bool ok = false;
    const int codigo = ed_codigo_profissional->text().toInt(&ok);
    QString nome;
    if (ok && codigo > 0) {
        try {
            nome = atendimento::nomeDoFuncionario(conexao(), codigo).value_or(QString());
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro ao ler o profissional."), e);
        }
    }
    m_profissional = nome.isEmpty() ? std::nullopt : std::optional<int>(codigo);
    ed_profissional->setText(nome);
}

// After a choice is confirmed, the code is taken from the employee query's current row. Setting it
// fires mostrarProfissional, which fills in the name.
void TformComissoesProfissionais::bntPesquisarProfissionalClick() {
    if (controller::escolherFuncionario(this) && formBanco && formBanco->qFuncionarios &&
        formBanco->qFuncionarios->isOpen() && !formBanco->qFuncionarios->isEmpty())
        ed_codigo_profissional->setText(formBanco->qFuncionarios->value(QStringLiteral("FUN_CODIGO")).toString());
}

// A blank code (spaces included) means all professionals. A typed code whose lookup found nothing
// is refused instead of being silently widened to everyone.
std::optional<atendimento::FiltroComissoes> TformComissoesProfissionais::filtro() {
    if (datafinal->date() < datainicial->date()) {
        mensagens().information(kLegenda, QStringLiteral("A data final não pode ser anterior à data inicial."));
        datafinal->setFocus();
        return std::nullopt;
    }
    if (!ed_codigo_profissional->text().trimmed().isEmpty() && !m_profissional) {
        mensagens().information(kLegenda, QStringLiteral("Não foi localizado nenhum profissional com o código "
                                                         "informado. Deixe o código em branco para ver todos."));
        ed_codigo_profissional->setFocus();
        ed_codigo_profissional->selectAll();
        return std::nullopt;
    }
    return atendimento::FiltroComissoes{datainicial->date(), datafinal->date(), m_profissional, m_base};
}

// Runs the calculation and fills the grid with one row per professional, plus a bold TOTAL row.
void TformComissoesProfissionais::bntCalcularClick() {
    const auto f = filtro();
    if (!f) return;
    std::map<int, atendimento::ComissaoProfissional> r;
    try {
        r = atendimento::comissoesDoPeriodo(conexao(), *f);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Erro ao calcular as comissões."), e);
        return;
    }
    // By name, as the printed list.
    std::vector<const atendimento::ComissaoProfissional*> ordem;
    for (const auto& [codigo, p] : r) ordem.push_back(&p);
    // The map iterates by code, so the stable sort leaves professionals with equal names in code
    // order.
    std::stable_sort(ordem.begin(), ordem.end(), [](auto* a, auto* b) { return a->nome < b->nome; });
    // The grid is cleared only after a successful query. On a database error the previous rows
    // stay.
    grade->setRowCount(0);
    atendimento::ComissaoProfissional total;
    auto linha = [this](const atendimento::ComissaoProfissional& p, const QString& nome, bool negrito) {
        const int l = grade->rowCount();
        grade->insertRow(l);
        // The column shows the larger of the two estimate counts, and stays blank when both are
        // zero. For example, 2 estimated percentages and 3 estimated dates show 3. The total row
        // sums each count separately and then takes the larger sum.
        const int estimados = std::max(p.percentuaisEstimados, p.datasEstimadas);
        const QString textos[] = {nome, QString::number(p.linhas), p.servicos.exibicao(), p.base.exibicao(),
                                  p.comissao.exibicao(), estimados ? QString::number(estimados) : QString()};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (negrito) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            grade->setItem(l, c, item);
        }
    };
    for (const auto* p : ordem) {
        linha(*p, p->nome, false);
        total.linhas += p->linhas;
        total.servicos += p->servicos;
        total.base += p->base;
        total.comissao += p->comissao;
        total.percentuaisEstimados += p->percentuaisEstimados;
        total.datasEstimadas += p->datasEstimadas;
    }
    // With no rows the grid is already empty. The user is told and focus returns to the start
    // date.
    if (ordem.empty()) {
        mensagens().information(kLegenda, textos::semResultado());
        datainicial->setFocus();
        return;
    }
    // A single professional's row already is the total, so TOTAL is added only for two or more.
    if (ordem.size() > 1) linha(total, QStringLiteral("TOTAL"), true);
}

void TformComissoesProfissionais::bntImprimirClick() {
    const auto f = filtro();
    if (!f) return;
    relatorios::mostrarRelatorio(kModelo,
                                 fontesComissoes(*f, m_profissional ? ed_profissional->text()
                                                                    : QStringLiteral("todos")),
                                 this);
}

// FormShow runs before exec, so the dates, focus and base note are ready when the modal dialog
// appears.
void abrirComissoesProfissionais(QWidget* pai) {
    TformComissoesProfissionais janela(pai);
    janela.FormShow();
    janela.exec();
}

}  // namespace atendimento_janelas

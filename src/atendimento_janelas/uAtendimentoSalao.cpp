#include "uAtendimentoSalao.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "AjusteDeColunas.h"
#include "Assinatura.h"
#include "Atendimentos.h"
#include "DbError.h"
#include "PrepararGrade.h"
#include "ExportarPlanilha.h"
#include "GradeJanelada.h"
#include "ImpressaoAtendimentos.h"
#include "InputHelpers.h"
#include "LeituraAtendimento.h"
#include "MessageBoxes.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uAtendimentoSalaoDetalhes.h"
#include "uAtendimentoSalaoNovo.h"
#include "uBanco.h"
#include "uPesquisaCadastro.h"

using plataforma::mensagens;
namespace at = atendimento;
using at::VistaAtendimentos;

namespace atendimento_janelas {

namespace {

QString conexao() { return TformBanco::CONEXAO_BANCO; }
const QColor kFinalizado(210, 255, 210);

}  // namespace

TformAtendimentoSalao::TformAtendimentoSalao(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formAtendimentoSalao"));
    setWindowTitle(QStringLiteral(".:: Atendimento Salão ::."));
    auto* raiz = new QVBoxLayout(this);

    exibindo = new QLabel(this);
    QFont fe = exibindo->font();
    fe.setBold(true);
    exibindo->setFont(fe);
    raiz->addWidget(exibindo);

    DBCtrlGrid1 = new QTableView(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    // The long lists' painter and rows; the style's selected row.
    plataforma::prepararGrade(DBCtrlGrid1, {.folgaDaLinha = 6, .desenhoSimples = true});
    DBCtrlGrid1->installEventFilter(this);
    raiz->addWidget(DBCtrlGrid1, 1);

    m_grade = new plataforma::GradeJanelada(formBanco->alvo(), this);
    plataforma::GradeJanelada* g = m_grade;
    m_grade->setCorDaLinha([g](int linha) -> QVariant {
        return g->valor(linha, QStringLiteral("FINALIZADO")).toString() == QLatin1String("SIM") ? QVariant(kFinalizado)
                                                                                                 : QVariant();
    });
    connect(m_grade, &plataforma::GradeJanelada::falhou, this,
            [this](const QString& m) { mensagens().error(legendaComTitulo(), m); });
    new plataforma::Assinatura(this, {plataforma::Entidade::Atendimentos},
                               [this](const auto&) { if (m_grade->aberta()) recarregar(); });
    DBCtrlGrid1->setModel(m_grade);
    connect(DBCtrlGrid1, &QTableView::doubleClicked, this, &TformAtendimentoSalao::btnEncerrarClick);

    // The filters.
    filtros = new QGroupBox(QStringLiteral("Filtros..."), this);
    auto* gf = new QHBoxLayout(filtros);
    auto* rotuloData = new QLabel(QStringLiteral("Filtro por &data:"), filtros);
    DateTimePicker1 = new QLineEdit(filtros);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setInputMask(QStringLiteral("99/99/9999;_"));
    DateTimePicker1->setFixedWidth(DateTimePicker1->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    DateTimePicker1->setToolTip(QStringLiteral("Digite o dia e tecle Enter, ou escolha no calendário."));
    rotuloData->setBuddy(DateTimePicker1);
    plataforma::setEnterMovesFocus(DateTimePicker1, false);
    DateTimePicker1->installEventFilter(this);
    calendario = new QToolButton(filtros);
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setText(QStringLiteral("..."));
    calendario->setToolTip(QStringLiteral("Escolher o dia no calendário"));
    calendario->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(calendario);
    auto* cal = new QCalendarWidget(menu);
    cal->setGridVisible(true);
    auto* acao = new QWidgetAction(menu);
    acao->setDefaultWidget(cal);
    menu->addAction(acao);
    calendario->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, cal] {
        if (const auto d = at::diaDeTexto(DateTimePicker1->text())) cal->setSelectedDate(*d);
    });
    connect(cal, &QCalendarWidget::clicked, this, [this, menu](const QDate& d) {
        menu->close();
        DateTimePicker1->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        DateTimePicker1Change();
    });
    Button3 = new QPushButton(QStringLiteral("Filtro por &Cliente"), filtros);
    Button4 = new QPushButton(QStringLiteral("Filtro por &Profissional"), filtros);
    Button5 = new QPushButton(QStringLiteral("&Mostrar Tudo"), filtros);
    btnNaoFinalizados = new QPushButton(QStringLiteral("Nã&o Finalizados"), filtros);
    Button6 = new QPushButton(QStringLiteral("&Finalizados"), filtros);
    gf->addWidget(rotuloData);
    gf->addWidget(DateTimePicker1);
    gf->addWidget(calendario);
    gf->addSpacing(12);
    for (QPushButton* b : {Button3, Button4, Button5, btnNaoFinalizados, Button6}) gf->addWidget(b);
    gf->addStretch(1);
    raiz->addWidget(filtros);

    auto* botoes = new QHBoxLayout;
    Button2 = new QPushButton(QStringLiteral("&Novo Atendimento"), this);
    btnEncerrar = new QPushButton(QStringLiteral("F&inalizar Atendimento"), this);
    bntRelatorios = new QPushButton(QStringLiteral("&Relatórios"), this);
    // The list has no report menu: exporting is a button of its own beside the printed list.
    bntExportarPlanilha = new QPushButton(QStringLiteral("&Exportar para Planilha..."), this);
    bntExportarPlanilha->setToolTip(QStringLiteral("Exportar os atendimentos listados para planilha (CSV)"));
    Button1 = new QPushButton(QStringLiteral("Fechar &Janela"), this);
    bntRelatorios->setEnabled(bool(impressaoDeAtendimentos()));
    botoes->addWidget(Button2);
    botoes->addWidget(btnEncerrar);
    botoes->addWidget(bntRelatorios);
    botoes->addWidget(bntExportarPlanilha);
    botoes->addStretch(1);
    botoes->addWidget(Button1);
    raiz->addLayout(botoes);

    const std::pair<QPushButton*, const char*> nomes[] = {
        {Button1, "Button1"}, {Button2, "Button2"}, {Button3, "Button3"}, {Button4, "Button4"},
        {Button5, "Button5"}, {Button6, "Button6"}, {btnEncerrar, "btnEncerrar"},
        {btnNaoFinalizados, "btnNaoFinalizados"}, {bntRelatorios, "bntRelatorios"},
        {bntExportarPlanilha, "bntExportarPlanilha"}};
    for (const auto& [b, n] : nomes) {
        b->setObjectName(QLatin1String(n));
        b->setAutoDefault(false);
    }
    connect(Button2, &QPushButton::clicked, this, &TformAtendimentoSalao::Button2Click);
    connect(btnEncerrar, &QPushButton::clicked, this, &TformAtendimentoSalao::btnEncerrarClick);
    connect(Button3, &QPushButton::clicked, this, &TformAtendimentoSalao::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TformAtendimentoSalao::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TformAtendimentoSalao::Button5Click);
    connect(btnNaoFinalizados, &QPushButton::clicked, this, &TformAtendimentoSalao::btnNaoFinalizadosClick);
    connect(Button6, &QPushButton::clicked, this, &TformAtendimentoSalao::Button6Click);
    connect(bntRelatorios, &QPushButton::clicked, this, &TformAtendimentoSalao::bntRelatoriosClick);
    connect(bntExportarPlanilha, &QPushButton::clicked, this, [this] {
        plataforma::exportarGradeParaPlanilha(this, legendaComTitulo(), *m_grade, QStringLiteral("atendimentos"));
    });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 600);
}

TformAtendimentoSalao::~TformAtendimentoSalao() = default;

void TformAtendimentoSalao::FormShow() {
    // The day filter starts on today but is applied only when the user changes it.
    DateTimePicker1->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    listar(at::FiltroAtendimentos{});
    DBCtrlGrid1->setFocus();
}

void TformAtendimentoSalao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QTimer::singleShot(0, this, [this] { ajustarColunas(); });
}

void TformAtendimentoSalao::ajustarColunas() {
    if (!isVisible() || m_ajustada || !m_grade->aberta()) return;
    m_ajustada = plataforma::ajustarColunasDaGrade(DBCtrlGrid1, *m_grade);
    // The client's name takes what the other columns leave.
    const int nome = m_grade->indiceDaColuna(QStringLiteral("ATE_NOME"));
    if (nome >= 0) DBCtrlGrid1->horizontalHeader()->setSectionResizeMode(nome, QHeaderView::Stretch);
}

bool TformAtendimentoSalao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == DateTimePicker1) {
                DateTimePicker1Change();
                return true;
            }
            if (o == DBCtrlGrid1) {
                btnEncerrarClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TformAtendimentoSalao::listar(const at::FiltroAtendimentos& f, const QString& nome) {
    try {
        m_grade->abrir(at::ordemDaLista(f));
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível listar os atendimentos."), e);
        return false;
    }
    m_filtro = f;
    m_nome = nome;
    m_ajustada = false;
    ajustarColunas();
    if (!m_grade->vazia()) DBCtrlGrid1->setCurrentIndex(m_grade->index(0, 0));
    exibindo->setText(QStringLiteral("Exibindo: ") + at::descricaoDaVista(f, nome));
    return true;
}

void TformAtendimentoSalao::recarregar() {
    try {
        m_grade->atualizar();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível listar os atendimentos."), e);
        return;
    }
    plataforma::Assinatura::janelaAtualizada(this);
    if (!m_grade->vazia() && !DBCtrlGrid1->currentIndex().isValid())
        DBCtrlGrid1->setCurrentIndex(m_grade->index(0, 0));
}

int TformAtendimentoSalao::codigoAtual() const {
    if (!m_grade->aberta() || m_grade->vazia()) return 0;
    const QModelIndex i = DBCtrlGrid1->currentIndex();
    return m_grade->chaveDaLinha(i.isValid() ? i.row() : 0).toInt();
}

void TformAtendimentoSalao::Button2Click() {
    // The list shows the unfinished ones first, where the new attendance will be.
    if (m_filtro.vista != VistaAtendimentos::NaoFinalizados) listar(at::FiltroAtendimentos{});
    abrirNovoAtendimento(this);
    recarregar();
}

void TformAtendimentoSalao::btnEncerrarClick() {
    const int codigo = codigoAtual();
    if (codigo == 0) return;
    // The state as stored now: another workstation may have finalized it meanwhile.
    bool finalizado = false;
    try {
        finalizado = at::ler(conexao(), codigo).finalizado();
    } catch (const at::Recusa& r) {
        mensagens().warning(legendaComTitulo(), r.texto());
        recarregar();
        return;
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legendaComTitulo(), QStringLiteral("Não foi possível abrir o atendimento."), e);
        return;
    }
    if (finalizado)
        abrirDetalhesAtendimento(this, codigo);
    else
        abrirAtendimento(this, codigo);
    recarregar();
}

void TformAtendimentoSalao::DateTimePicker1Change() {
    const auto dia = at::diaDeTexto(DateTimePicker1->text());
    if (!dia) {
        mensagens().warning(legendaComTitulo(),
                            QStringLiteral("Data inválida. Informe um dia que exista, no formato dd/mm/aaaa."));
        DateTimePicker1->setFocus();
        DateTimePicker1->selectAll();
        return;
    }
    at::FiltroAtendimentos f;
    f.vista = VistaAtendimentos::Dia;
    f.dia = *dia;
    listar(f);
}

void TformAtendimentoSalao::Button3Click() {
    const auto r = cadastros::escolherNaPesquisaConfirmada(cadastros::Cadastro::Clientes, this);
    if (!r) return;
    at::FiltroAtendimentos f;
    f.vista = VistaAtendimentos::Cliente;
    f.codigo = r->value(QStringLiteral("CLI_CODIGO")).toInt();
    listar(f, r->value(QStringLiteral("CLI_NOME")).toString());
}

void TformAtendimentoSalao::Button4Click() {
    const auto r = cadastros::escolherNaPesquisaConfirmada(cadastros::Cadastro::Funcionarios, this);
    if (!r) return;
    at::FiltroAtendimentos f;
    f.vista = VistaAtendimentos::Profissional;
    f.codigo = r->value(QStringLiteral("FUN_CODIGO")).toInt();
    listar(f, r->value(QStringLiteral("FUN_NOME")).toString());
}

void TformAtendimentoSalao::Button5Click() {
    at::FiltroAtendimentos f;
    f.vista = VistaAtendimentos::Todos;
    listar(f);
}

void TformAtendimentoSalao::btnNaoFinalizadosClick() { listar(at::FiltroAtendimentos{}); }

void TformAtendimentoSalao::Button6Click() {
    at::FiltroAtendimentos f;
    f.vista = VistaAtendimentos::Finalizados;
    listar(f);
}

void TformAtendimentoSalao::bntRelatoriosClick() {
    if (!impressaoDeAtendimentos() || !m_grade->aberta()) return;
    const auto [sql, valores] = plataforma::consultaDaGrade(m_grade->ordem());
    impressaoDeAtendimentos()(sql, valores, this);
}

void abrirListaAtendimentos(QWidget* pai) {
    TformAtendimentoSalao j(pai);
    j.FormShow();
    j.exec();
}

}  // namespace atendimento_janelas

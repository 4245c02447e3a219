/*
 * Shows a salon's appointment book and edits one booking. In the book, a professional and a
 * calendar day are chosen, and the day's slots are listed in a three-column grid coloured by
 * status. ModeloAgenda holds the slots, and btnAtualizarClick replaces them all whenever the
 * professional or the day changes, or when a subscribed Agenda or Atendimentos notice arrives.
 * m_profissional is the shared state: while it is 0, the menu, the double-click and Enter do
 * nothing on a slot. Every action reads the current row, calls the agenda layer on the main
 * connection, reloads the grid and reselects the affected booking by its code. The second dialog
 * gathers one booking's fields and creates it or saves it back.
 */
#include "uAgendaSalao.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Assinatura.h"
#include "InputHelpers.h"
#include "Atendimentos.h"
#include "DbError.h"
#include "LeituraAtendimento.h"
#include "MessageBoxes.h"
#include "Relatorios.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uAtendimentoSalaoDetalhes.h"
#include "uAtendimentoSalaoNovo.h"
#include "uBanco.h"
#include "uController.h"
#include "uPesquisaCadastro.h"

using plataforma::mensagens;

namespace atendimento_gui {

namespace {

// Every read and write of the book goes to the main database connection named by TformBanco; the
// booking dialog passes TformBanco::CONEXAO_BANCO itself.
QString conexao() { return TformBanco::CONEXAO_BANCO; }
const QString MENSAGEM = QStringLiteral("Mensagem");

// The replaceable opener of a finished attendance's details, created on first use; while it tests
// false, IniciarAtendimento1Click opens abrirDetalhesAtendimento instead.
AberturaDeDetalhes& aberturaDeDetalhes() {
    static AberturaDeDetalhes a;
    return a;
}

// An invalid time shows as empty text, so a missing start or end leaves its box blank and the
// grid's hour cell empty.
QString hhmm(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(); }

// Turns "HH:mm" text into a time through agenda::minutosDe: 570 minutes give 09:30, and text it
// rejects gives an invalid QTime.
QTime horaDe(const QString& texto) {
    const auto m = agenda::minutosDe(texto);
    return m ? QTime(*m / 60, *m % 60) : QTime();
}

// Shows a database failure under the window's titled caption, with the sentence saying what could
// not be done.
void falhou(const QString& frase, const plataforma::DbError& e) {
    plataforma::erroDeBanco(legendaComTitulo(), frase, e);
}

}  // namespace

// The opener is read each time a finished attendance is opened, so it applies to any book opened
// after this call.
void definirAberturaDeDetalhes(AberturaDeDetalhes abrir) { aberturaDeDetalhes() = std::move(abrir); }

// Spells a date in Brazilian Portuguese whatever the system locale; QDate numbers Monday 1 to
// Sunday 7, so the day table starts at segunda-feira, and 01/01/2024 gives "segunda-feira, 01 de
// janeiro de 2024".
QString dataPorExtenso(const QDate& d) {
    static const char* const dias[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                       "sexta-feira",   "sábado",      "domingo"};
    static const char* const meses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // An invalid date has dayOfWeek 0; returning early keeps the tables from being read at index
    // -1.
    if (!d.isValid()) return {};
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(QString::fromUtf8(dias[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(meses[d.month() - 1]))
        .arg(d.year());
}

// ---- the day grid ----

void ModeloAgenda::definir(std::vector<agenda::Horario> dia) {
    // The reset brackets the swap so the attached view drops its indexes into the old vector; the
    // current row is lost, and btnAtualizarClick sets it again.
    beginResetModel();
    m_dia = std::move(dia);
    endResetModel();
}

// Null for a row outside the day, so an invalid or stale index yields nothing rather than an
// out-of-range element.
const agenda::Horario* ModeloAgenda::horario(int linha) const {
    return linha >= 0 && linha < int(m_dia.size()) ? &m_dia[size_t(linha)] : nullptr;
}

// Linear search for the first slot holding the booking; -1 when no slot of the shown day holds it.
int ModeloAgenda::linhaDoAgendamento(int codigo) const {
    for (size_t i = 0; i < m_dia.size(); ++i)
        if (m_dia[i].agendamento == codigo) return int(i);
    return -1;
}

// A flat table: only the root has rows, with three columns (hour, client name, status).
int ModeloAgenda::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(m_dia.size()); }
int ModeloAgenda::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : 3; }

// Free slots, and slots without a professional, get light orange; otherwise the colour follows the
// status: above em atendimento grey, em atendimento green, confirmado blue, marcado lilac, and any
// other status the free colour. The window's legend builds sample slots and colours them with this
// same function, so the legend shows the grid's colours.
QColor ModeloAgenda::corDe(const agenda::Horario& h) {
    if (h.livre() || h.profissional == 0) return QColor(255, 231, 185);
    if (h.status > agenda::kEmAtendimento) return QColor(192, 192, 192);
    if (h.status == agenda::kEmAtendimento) return QColor(213, 255, 213);
    if (h.status == agenda::kConfirmado) return QColor(128, 137, 253);
    if (h.status == agenda::kMarcado) return QColor(235, 190, 250);
    return QColor(255, 231, 185);
}

QVariant ModeloAgenda::data(const QModelIndex& i, int papel) const {
    const agenda::Horario* h = horario(i.row());
    if (!h) return {};
    // The status column stays blank for a free slot.
    if (papel == Qt::DisplayRole) {
        switch (i.column()) {
        case 0: return hhmm(h->hora);
        case 1: return h->descricao;
        default: return h->livre() ? QString() : agenda::nomeDoStatus(h->status);
        }
    }
    // The background from corDe, with fixed black text, keeps every status colour readable
    // whatever the platform palette.
    if (papel == Qt::BackgroundRole) return corDe(*h);
    if (papel == Qt::ForegroundRole) return QColor(Qt::black);
    if (papel == Qt::TextAlignmentRole && i.column() == 0) return int(Qt::AlignCenter);
    return {};
}

// Only horizontal display headers are given; the window hides the vertical header.
QVariant ModeloAgenda::headerData(int secao, Qt::Orientation o, int papel) const {
    if (o != Qt::Horizontal || papel != Qt::DisplayRole) return {};
    switch (secao) {
    case 0: return QStringLiteral("Horário");
    case 1: return QStringLiteral("Nome do Cliente");
    default: return QStringLiteral("Situação");
    }
}

// ---- the appointment book ----

TformAgendaSalao::TformAgendaSalao(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formAgendaSalao"));
    setWindowTitle(QStringLiteral(".:: Agendamento de Clientes ::."));
    resize(900, 620);

    auto* rotuloProf = new QLabel(QStringLiteral("&Profissional"), this);
    ed_profissional = new QComboBox(this);
    ed_profissional->setObjectName(QStringLiteral("ed_profissional"));
    // Not editable: a professional is chosen from the list, or by the search button, which writes
    // its pick into the empty item 0.
    ed_profissional->setEditable(false);
    ed_profissional->setMinimumWidth(320);
    rotuloProf->setBuddy(ed_profissional);
    ImagePesquisarProfissional = new QToolButton(this);
    ImagePesquisarProfissional->setObjectName(QStringLiteral("ImagePesquisarProfissional"));
    ImagePesquisarProfissional->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ImagePesquisarProfissional->setToolTip(QStringLiteral("Pesquisar profissional"));
    ImagePesquisarProfissional->setFocusPolicy(Qt::NoFocus);
    lb_seleciona_funcionario = new QLabel(QStringLiteral("Para começar selecione um funcionário.."), this);
    lb_seleciona_funcionario->setObjectName(QStringLiteral("lb_seleciona_funcionario"));
    QFont negrito = lb_seleciona_funcionario->font();
    negrito.setBold(true);
    lb_seleciona_funcionario->setFont(negrito);

    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    // Brazilian Portuguese month and weekday names in the calendar, whatever the system locale.
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setGridVisible(true);
    MonthCalendar1->setFixedWidth(300);
    lb_data_extenso = new QLabel(this);
    lb_data_extenso->setObjectName(QStringLiteral("lb_data_extenso"));
    QFont grande = lb_data_extenso->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.25);
    lb_data_extenso->setFont(grande);
    // A salon that has not set its working hours sees why the day has no slots.
    lb_sem_horarios = new QLabel(
        QStringLiteral("Nenhum horário de trabalho configurado. Configure-os em Cadastros > Horários.."), this);
    lb_sem_horarios->setObjectName(QStringLiteral("lb_sem_horarios"));
    lb_sem_horarios->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
    // Hidden until btnAtualizarClick finds a chosen professional with no slots on the day.
    lb_sem_horarios->setVisible(false);

    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    m_modelo = new ModeloAgenda(this);
    ExibeDados->setModel(m_modelo);
    ExibeDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExibeDados->setSelectionMode(QAbstractItemView::SingleSelection);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExibeDados->verticalHeader()->hide();
    ExibeDados->verticalHeader()->setDefaultSectionSize(ExibeDados->fontMetrics().height() + 8);
    ExibeDados->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    ExibeDados->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ExibeDados->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    // The hour and status columns are fixed to their widest texts plus a margin; the name column
    // stretches over the rest.
    ExibeDados->setColumnWidth(0, ExibeDados->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 40);
    ExibeDados->setColumnWidth(2, ExibeDados->fontMetrics().horizontalAdvance(QStringLiteral("EM ATENDIMENTO")) + 30);
    ExibeDados->setStyleSheet(QStringLiteral(
        "QTableView::item:selected { background-color: rgb(0, 128, 255); color: black; }"));
    // A right-click goes through customContextMenuRequested and Enter through the event filter,
    // and both end in the same slot actions as a double-click or the menu.
    ExibeDados->setContextMenuPolicy(Qt::CustomContextMenu);
    ExibeDados->installEventFilter(this);

    btnAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    // Hidden: the calendar, the professional choice and the data subscription already trigger the
    // reload it is connected to.
    btnAtualizar->setVisible(false);
    Button2 = new QPushButton(QStringLiteral("A&tendimento"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    bntRelatorios = new QPushButton(QStringLiteral("&Relatório"), this);
    bntRelatorios->setObjectName(QStringLiteral("bntRelatorios"));
    Button1 = new QPushButton(QStringLiteral("&Fechar Janela"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Not auto-default, so a button that had focus is not pressed by Enter meant for something
    // else.
    for (QPushButton* b : {Button2, bntRelatorios, Button1}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
    }

    auto* topo = new QHBoxLayout;
    topo->addWidget(rotuloProf);
    topo->addWidget(ed_profissional);
    topo->addWidget(ImagePesquisarProfissional);
    topo->addSpacing(16);
    topo->addWidget(lb_seleciona_funcionario);
    topo->addStretch();

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(MonthCalendar1);
    auto* legenda = new QGridLayout;
    int linha = 0;
    // Each legend row pairs a status name with a colour sample painted by ModeloAgenda::corDe.
    const std::pair<int, QString> situacoes[] = {{0, QStringLiteral("LIVRE")},
                                                 {agenda::kMarcado, agenda::nomeDoStatus(agenda::kMarcado)},
                                                 {agenda::kConfirmado, agenda::nomeDoStatus(agenda::kConfirmado)},
                                                 {agenda::kEmAtendimento, agenda::nomeDoStatus(agenda::kEmAtendimento)},
                                                 {agenda::kFinalizado, agenda::nomeDoStatus(agenda::kFinalizado)}};
    for (const auto& [status, nome] : situacoes) {
        agenda::Horario h;
        h.status = status;
        // With status 0 the sample's professional stays 0, which corDe paints as free; other
        // statuses get a booking and a professional, so the sample is treated as a booked slot and
        // coloured by its status.
        if (status) h.agendamento = h.profissional = 1;
        auto* amostra = new QLabel(this);
        amostra->setFixedSize(18, 14);
        amostra->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                   .arg(ModeloAgenda::corDe(h).name()));
        legenda->addWidget(amostra, linha, 0);
        legenda->addWidget(new QLabel(nome, this), linha++, 1);
    }
    legenda->setColumnStretch(1, 1);
    esquerda->addLayout(legenda);
    esquerda->addStretch();

    auto* direita = new QVBoxLayout;
    direita->addWidget(lb_data_extenso);
    direita->addWidget(lb_sem_horarios);
    direita->addWidget(ExibeDados, 1);

    auto* meio = new QHBoxLayout;
    meio->addLayout(esquerda);
    meio->addLayout(direita, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnAtualizar);
    botoes->addWidget(Button2);
    botoes->addWidget(bntRelatorios);
    botoes->addStretch();
    botoes->addWidget(Button1);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addLayout(meio, 1);
    tudo->addLayout(botoes);

    m_menu = new QMenu(this);
    m_marcar = m_menu->addAction(QStringLiteral("&Marcar como Confirmado..."), this,
                                 &TformAgendaSalao::MarcarcomoConfirmado1Click);
    m_iniciar = m_menu->addAction(QStringLiteral("&Iniciar Atendimento..."), this,
                                  &TformAgendaSalao::IniciarAtendimento1Click);
    m_menu->addSeparator();
    m_novo = m_menu->addAction(QStringLiteral("&Novo..."), this, &TformAgendaSalao::Novo1Click);
    m_editar = m_menu->addAction(QStringLiteral("&Editar..."), this, &TformAgendaSalao::Editar1Click);
    m_remover = m_menu->addAction(QStringLiteral("&Remover..."), this, &TformAgendaSalao::Remover1Click);

    // activated fires only on a user's choice, not on setCurrentIndex, so showEvent and the search
    // button set the professional themselves.
    connect(ed_profissional, &QComboBox::activated, this, [this] { ed_profissionalChange(); });
    connect(ImagePesquisarProfissional, &QToolButton::clicked, this,
            &TformAgendaSalao::ImagePesquisarProfissionalClick);
    connect(MonthCalendar1, &QCalendarWidget::selectionChanged, this, &TformAgendaSalao::btnAtualizarClick);
    connect(btnAtualizar, &QPushButton::clicked, this, &TformAgendaSalao::btnAtualizarClick);
    // The subscription's callback reloads the grid for Agenda and Atendimentos notices, but only
    // once the first show has set m_mostrada, so no read runs while the window is still being
    // built.
    new plataforma::Assinatura(this, {plataforma::Entidade::Agenda, plataforma::Entidade::Atendimentos},
                               [this](const auto&) { if (m_mostrada) btnAtualizarClick(); });
    connect(ExibeDados, &QTableView::doubleClicked, this, [this] { ExibeDadosDblClick(); });
    // A right-click first selects the row under the cursor so the menu acts on it; a click below
    // the last row keeps the current row, and no menu opens without a current slot or
    // professional.
    connect(ExibeDados, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex i = ExibeDados->indexAt(p);
        if (i.isValid()) ExibeDados->selectRow(i.row());
        if (QMenu* m = menuDoHorario()) m->popup(ExibeDados->viewport()->mapToGlobal(p));
    });
    connect(Button2, &QPushButton::clicked, this, &TformAgendaSalao::Button2Click);
    connect(bntRelatorios, &QPushButton::clicked, this, &TformAgendaSalao::bntRelatoriosClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    // Opens on today, with the day hidden until a professional is chosen.
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    mostrarDia(false);
}

TformAgendaSalao::~TformAgendaSalao() = default;

void TformAgendaSalao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The professionals are loaded and the first one picked only on the first show; a later show
    // keeps the user's choice.
    if (m_mostrada) return;
    m_mostrada = true;
    carregarProfissionais();
    // Item 0 is the empty entry, so index 1 is the first professional in the order
    // profissionaisDaAgenda returns.
    if (ed_profissional->count() > 1) ed_profissional->setCurrentIndex(1);
    // Called directly because setCurrentIndex does not emit activated.
    ed_profissionalChange();
    ExibeDados->setFocus();
    if (m_modelo->rowCount() > 0) ExibeDados->selectRow(0);
}

void TformAgendaSalao::carregarProfissionais() {
    ed_profissional->clear();
    // The empty item 0 stands for no professional, and the search button later overwrites its text
    // with a chosen name.
    ed_profissional->addItem(QString());
    try {
        for (const agenda::Profissional& p : agenda::profissionaisDaAgenda(conexao())) ed_profissional->addItem(p.nome);
    } catch (const plataforma::DbError& e) {
        // After a read failure the list holds only the empty item, so the day stays hidden.
        falhou(QStringLiteral("Não foi possível ler os funcionários."), e);
    }
}

void TformAgendaSalao::mostrarDia(bool visivel) {
    MonthCalendar1->setVisible(visivel);
    ExibeDados->setVisible(visivel);
    lb_data_extenso->setVisible(visivel);
    lb_seleciona_funcionario->setVisible(!visivel);
    // Hiding the day also hides the no-hours warning; when the day is shown, btnAtualizarClick
    // decides whether the warning appears.
    if (!visivel) lb_sem_horarios->setVisible(false);
}

void TformAgendaSalao::ed_profissionalChange() {
    const QString nome = ed_profissional->currentText();
    try {
        // The combo holds only names, so the code is looked up by name. One match selects it and
        // shows the day. No match, including the empty item, clears the choice and hides the day.
        // Several matches clear the choice with a warning but leave the day's visibility as it
        // was, so the grid reloads with no professional.
        const std::vector<int> codigos = nome.isEmpty() ? std::vector<int>{} : agenda::profissionaisDeNome(conexao(), nome);
        if (codigos.size() == 1) {
            m_profissional = codigos.front();
            mostrarDia(true);
        } else if (codigos.empty()) {
            m_profissional = 0;
            mostrarDia(false);
        } else {
            m_profissional = 0;
            mensagens().warning(legendaComTitulo(),
                                QStringLiteral("Foi encontrado dois funcionários com o mesmo nome. Corrija isso por favor!"));
        }
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler o funcionário."), e);
        // After a read failure the previous professional and grid are kept, and nothing is
        // reloaded.
        return;
    }
    btnAtualizarClick();
}

void TformAgendaSalao::ImagePesquisarProfissionalClick() {
    const auto r = cadastros::escolherNaPesquisa(cadastros::Cadastro::Funcionarios, this);
    if (!r) return;
    // Chosen by code: two employees of the same name are told apart here.
    ed_profissional->setItemText(0, r->value(QStringLiteral("FUN_NOME")).toString());
    // Item 0 is rewritten instead of adding an item, so the list never grows; setCurrentIndex
    // emits no activated, so the code set just below is not replaced by a lookup by name.
    ed_profissional->setCurrentIndex(0);
    m_profissional = r->value(QStringLiteral("FUN_CODIGO")).toInt();
    mostrarDia(true);
    btnAtualizarClick();
}

QDate TformAgendaSalao::dia() const { return MonthCalendar1->selectedDate(); }
// Goes through the calendar, whose selectionChanged reloads the grid when the day actually
// changes.
void TformAgendaSalao::definirDia(const QDate& d) { MonthCalendar1->setSelectedDate(d); }

// The pointer points into the model's vector and is replaced on the next reload, so callers copy
// the booking code before they call btnAtualizarClick.
const agenda::Horario* TformAgendaSalao::horarioAtual() const {
    const QModelIndex i = ExibeDados->currentIndex();
    return i.isValid() ? m_modelo->horario(i.row()) : nullptr;
}

// Reloads the day for the current professional and keeps the cursor on the same row number,
// clamped to the new last row: row 7 of a day that now has 5 slots lands on row 4.
void TformAgendaSalao::btnAtualizarClick() {
    lb_data_extenso->setText(dataPorExtenso(dia()));
    // Taken before definir resets the model, which clears the current index.
    const int linha = ExibeDados->currentIndex().isValid() ? ExibeDados->currentIndex().row() : 0;
    try {
        m_modelo->definir(agenda::diaDaAgenda(conexao(), m_profissional, dia()));
    } catch (const plataforma::DbError& e) {
        // On failure the grid is emptied, so no slot from before the failure can be acted on.
        m_modelo->definir({});
        falhou(QStringLiteral("Não foi possível ler a agenda."), e);
        return;
    }
    // Shown only with a professional chosen: for that professional, a day with no slots means no
    // working hours are set.
    lb_sem_horarios->setVisible(m_profissional != 0 && m_modelo->rowCount() == 0);
    if (m_modelo->rowCount() > 0)
        ExibeDados->setCurrentIndex(m_modelo->index(std::min(linha, m_modelo->rowCount() - 1), 0));
}

// When the booking is no longer on the shown day, the row clamped by btnAtualizarClick stays
// current.
void TformAgendaSalao::localizar(int agendamento) {
    const int linha = m_modelo->linhaDoAgendamento(agendamento);
    if (linha >= 0) ExibeDados->setCurrentIndex(m_modelo->index(linha, 0));
}

// Confirming is offered only for a booking that is marcado or has status 0; starting, editing and
// removing for any booking; new only for a free slot. Null without a current slot or professional,
// so no menu opens.
QMenu* TformAgendaSalao::menuDoHorario() {
    const agenda::Horario* h = horarioAtual();
    if (!h || m_profissional == 0) return nullptr;
    m_marcar->setVisible(!h->livre() && (h->status == agenda::kMarcado || h->status == 0));
    m_iniciar->setVisible(!h->livre());
    m_novo->setVisible(h->livre());
    m_editar->setVisible(!h->livre());
    m_remover->setVisible(!h->livre());
    return m_menu;
}

// Double-click and Enter both act here: a free slot opens a new booking, and a booking not yet
// finalizado starts or resumes its attendance. On a finalizado booking they do nothing; the menu's
// Iniciar still opens its details.
void TformAgendaSalao::ExibeDadosDblClick() {
    const agenda::Horario* h = horarioAtual();
    if (!h || m_profissional == 0) return;
    if (h->livre())
        Novo1Click();
    else if (h->status != agenda::kFinalizado)
        IniciarAtendimento1Click();
}

// Enter or Return without modifiers on the grid is consumed, so it acts on the slot and never
// reaches the dialog.
bool TformAgendaSalao::eventFilter(QObject* o, QEvent* e) {
    if (o == ExibeDados && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            ExibeDadosDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Proposes a booking for the free slot: this professional, the shown day, the slot's hour as
// start, the automatic end and status marcado; codigo stays 0, which the booking dialog treats as
// new.
void TformAgendaSalao::Novo1Click() {
    const agenda::Horario* h = horarioAtual();
    if (!h || !h->livre() || m_profissional == 0) return;
    agenda::Agendamento a;
    a.profissional = m_profissional;
    a.data = dia();
    a.inicio = h->hora;
    a.fim = agenda::fimAutomatico(h->hora);
    a.status = agenda::kMarcado;
    TformAgendaSalaoNovo j(a, ed_profissional->currentText(), this);
    const bool gravou = j.exec() == QDialog::Accepted;
    // The grid reloads even after a cancel; after a save, the cursor moves to the new booking by
    // the code the dialog reports.
    btnAtualizarClick();
    if (gravou) localizar(j.codigo());
}

void TformAgendaSalao::Editar1Click() {
    const agenda::Horario* h = horarioAtual();
    if (!h || h->livre()) return;
    // Copied before any reload, which would leave h pointing at replaced rows.
    const int codigo = h->agendamento;
    std::optional<agenda::Agendamento> a;
    try {
        a = agenda::lerAgendamento(conexao(), codigo);
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler o agendamento."), e);
        return;
    }
    // The booking was removed after the grid was read: the user is told and the grid reloaded.
    if (!a) {
        mensagens().warning(MENSAGEM, agenda::mensagens::naoEncontrado());
        btnAtualizarClick();
        return;
    }
    TformAgendaSalaoNovo j(*a, ed_profissional->currentText(), this);
    // The dialog's result is not checked: the grid is reloaded either way, so a saved change
    // shows.
    j.exec();
    btnAtualizarClick();
    localizar(codigo);
}

void TformAgendaSalao::Remover1Click() {
    const agenda::Horario* h = horarioAtual();
    if (!h || h->livre()) return;
    try {
        // Removes without a confirmation question; a failure is reported, and the grid is reloaded
        // in both cases.
        agenda::removerAgendamento(conexao(), h->agendamento);
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível remover o agendamento."), e);
    }
    btnAtualizarClick();
}

void TformAgendaSalao::MarcarcomoConfirmado1Click() {
    const agenda::Horario* h = horarioAtual();
    if (!h || h->livre()) return;
    const int codigo = h->agendamento;
    try {
        // False means the booking was not in a state that can be confirmed, and the user is told;
        // the grid reloads in every case, so the shown status follows the database.
        if (!agenda::marcarComoConfirmado(conexao(), codigo))
            mensagens().warning(MENSAGEM, agenda::mensagens::naoEstaMarcado());
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível confirmar o agendamento."), e);
    }
    btnAtualizarClick();
    localizar(codigo);
}

// Looks up the attendance tied to the booking. With none, a new one is started from the booking.
// An open one is reopened, and a finalized one only has its details shown.
void TformAgendaSalao::IniciarAtendimento1Click() {
    const agenda::Horario* h = horarioAtual();
    if (!h || h->livre()) return;
    const int codigo = h->agendamento;
    std::optional<agenda::AtendimentoDoHorario> at;
    try {
        at = agenda::atendimentoDoHorario(conexao(), codigo);
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler o atendimento do agendamento."), e);
        return;
    }
    if (at && at->finalizado) {
        // A finished attendance is only looked at: continuing it could book it again.
        if (aberturaDeDetalhes())
            aberturaDeDetalhes()(this, at->codigo);
        else
            abrirDetalhesAtendimento(this, at->codigo);
    } else if (at) {
        abrirAtendimento(this, at->codigo);
    } else {
        abrirAtendimentoDoHorario(this, codigo);
    }
    btnAtualizarClick();
    localizar(codigo);
}

// The report always covers today's bookings, not the day selected on the calendar.
void TformAgendaSalao::bntRelatoriosClick() { relatorios::imprimirAgendamentos(QDate::currentDate(), this); }

// Runs the operation registered for Operacao::Atendimento, then reloads, since work done there can
// change the day's slots.
void TformAgendaSalao::Button2Click() {
    controller::executar(controller::Operacao::Atendimento, this);
    btnAtualizarClick();
}

// ---- one booking ----

TformAgendaSalaoNovo::TformAgendaSalaoNovo(const agenda::Agendamento& a, const QString& profissionalNome,
                                           QWidget* parent)
    : QDialog(parent), m_a(a) {
    setObjectName(QStringLiteral("formAgendaSalaoNovo"));
    setWindowTitle(QStringLiteral(".:: Novo Agendamento ::."));
    auto caixa = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    // The professional's code and name are read-only: the booking keeps the professional it was
    // opened with.
    DBEdit2 = caixa("DBEdit2");
    DBEdit2->setReadOnly(true);
    DBEdit2->setFocusPolicy(Qt::NoFocus);
    DBEdit2->setMaximumWidth(80);
    DBLookupComboBox1 = caixa("DBLookupComboBox1");
    DBLookupComboBox1->setReadOnly(true);
    DBLookupComboBox1->setFocusPolicy(Qt::NoFocus);
    DBEdit3 = caixa("DBEdit3");
    // The masks fix the shape as dd/mm/yyyy and hh:mm; bntConfirmarClick parses the text, and text
    // that forms no real date or time gives an invalid value.
    DBEdit3->setInputMask(QStringLiteral("99/99/9999;_"));
    DBEdit4 = caixa("DBEdit4");
    DBEdit4->setInputMask(QStringLiteral("99:99;_"));
    DBEdit5 = caixa("DBEdit5");
    DBEdit5->setInputMask(QStringLiteral("99:99;_"));
    DBEdit3->setFixedWidth(DBEdit3->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    for (QLineEdit* e : {DBEdit4, DBEdit5})
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    ed_cliente = caixa("ed_cliente");
    // Client codes are digits only, from 0 to 999999999.
    ed_cliente->setValidator(new QIntValidator(0, 999999999, ed_cliente));
    ed_cliente->setMaximumWidth(100);
    PesquisarCliente = new QToolButton(this);
    PesquisarCliente->setObjectName(QStringLiteral("PesquisarCliente"));
    PesquisarCliente->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    PesquisarCliente->setToolTip(QStringLiteral("Pesquisar cliente"));
    PesquisarCliente->setFocusPolicy(Qt::NoFocus);
    DBEdit7 = caixa("DBEdit7");
    DBEdit7->setMaxLength(255);
    DBEdit7->setMinimumWidth(360);
    // The filter turns a double-click on the name box into the client search.
    DBEdit7->installEventFilter(this);
    ed_status = new QComboBox(this);
    ed_status->setObjectName(QStringLiteral("ed_status"));
    ed_status->addItems(agenda::nomesDosStatus());
    ed_status->setVisible(false);
    bntConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntConfirmar->setAutoDefault(false);
    bntConfirmar->setMinimumWidth(120);

    auto* g = new QGridLayout;
    auto rotulo = [this](const QString& t, QWidget* b) {
        auto* l = new QLabel(t, this);
        l->setBuddy(b);
        return l;
    };
    g->addWidget(rotulo(QStringLiteral("Profissional"), DBEdit2), 0, 0);
    auto* prof = new QHBoxLayout;
    prof->addWidget(DBEdit2);
    prof->addWidget(DBLookupComboBox1, 1);
    g->addLayout(prof, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Data"), DBEdit3), 1, 0);
    auto* horas = new QHBoxLayout;
    horas->addWidget(DBEdit3);
    horas->addSpacing(12);
    horas->addWidget(rotulo(QStringLiteral("Início"), DBEdit4));
    horas->addWidget(DBEdit4);
    horas->addSpacing(12);
    horas->addWidget(rotulo(QStringLiteral("Fim"), DBEdit5));
    horas->addWidget(DBEdit5);
    horas->addStretch();
    g->addLayout(horas, 1, 1);
    g->addWidget(rotulo(QStringLiteral("Cliente"), ed_cliente), 2, 0);
    auto* cli = new QHBoxLayout;
    cli->addWidget(ed_cliente);
    cli->addWidget(PesquisarCliente);
    cli->addStretch();
    g->addLayout(cli, 2, 1);
    g->addWidget(rotulo(QStringLiteral("Nome do Cliente"), DBEdit7), 3, 0);
    g->addWidget(DBEdit7, 3, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntConfirmar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(g);
    tudo->addWidget(ed_status);
    tudo->addStretch();
    tudo->addLayout(botoes);

    // The professional's code is padded to four digits: 7 shows as 0007.
    DBEdit2->setText(QString::number(a.profissional).rightJustified(4, QLatin1Char('0')));
    DBLookupComboBox1->setText(profissionalNome);
    DBEdit3->setText(a.data.toString(QStringLiteral("dd/MM/yyyy")));
    DBEdit4->setText(hhmm(a.inicio));
    DBEdit5->setText(hhmm(a.fim));
    // The end as first shown, compared at confirmation to tell an end the user typed from the
    // computed one.
    m_fimMostrado = DBEdit5->text();
    if (a.cliente) ed_cliente->setText(QString::number(*a.cliente));
    DBEdit7->setText(a.descricao);
    ed_status->setCurrentIndex(a.codigo == 0 ? -1 : std::clamp(a.status, 1, 4) - 1);

    setTabOrder(DBEdit3, DBEdit4);
    setTabOrder(DBEdit4, DBEdit5);
    setTabOrder(DBEdit5, ed_cliente);
    setTabOrder(ed_cliente, DBEdit7);
    setTabOrder(DBEdit7, bntConfirmar);
    connect(ed_cliente, &QLineEdit::editingFinished, this, &TformAgendaSalaoNovo::ed_clienteExit);
    connect(PesquisarCliente, &QToolButton::clicked, this, &TformAgendaSalaoNovo::PesquisarClienteClick);
    connect(bntConfirmar, &QPushButton::clicked, this, &TformAgendaSalaoNovo::bntConfirmarClick);
    // A new booking starts at the client; an edit at the day.
    (a.codigo == 0 ? ed_cliente : DBEdit3)->setFocus();
    plataforma::askBeforeDiscarding(this, MENSAGEM);
}

TformAgendaSalaoNovo::~TformAgendaSalaoNovo() = default;

bool TformAgendaSalaoNovo::eventFilter(QObject* o, QEvent* e) {
    if (o == DBEdit7 && e->type() == QEvent::MouseButtonDblClick) {
        PesquisarClienteClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Fills the client name from a typed code; a code that is not a number, or that matches no client,
// leaves the name as it is.
void TformAgendaSalaoNovo::ed_clienteExit() {
    bool ok = false;
    const int c = ed_cliente->text().trimmed().toInt(&ok);
    if (!ok) return;
    try {
        if (const auto nome = atendimento::nomeDoCliente(TformBanco::CONEXAO_BANCO, c)) DBEdit7->setText(*nome);
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler o cliente."), e);
    }
}

void TformAgendaSalaoNovo::PesquisarClienteClick() {
    const auto r = cadastros::escolherNaPesquisa(cadastros::Cadastro::Clientes, this);
    if (!r) return;
    ed_cliente->setText(QString::number(r->value(QStringLiteral("CLI_CODIGO")).toInt()));
    DBEdit7->setText(r->value(QStringLiteral("CLI_NOME")).toString());
}

void TformAgendaSalaoNovo::bntConfirmarClick() {
    // Confirming by its shortcut leaves the focus in the code box without an editingFinished, so
    // the name lookup runs here first.
    if (ed_cliente->hasFocus()) ed_clienteExit();
    // A name is what is required: a booking may have a name with no client code, in which case
    // cliente is left empty; without a name the client search opens after the warning.
    if (DBEdit7->text().trimmed().isEmpty()) {
        mensagens().warning(MENSAGEM, agenda::mensagens::informeCliente());
        PesquisarClienteClick();
        return;
    }
    // Starts from the booking the dialog was opened with, so its code, professional and status are
    // carried over unchanged.
    agenda::Agendamento a = m_a;
    a.data = QDate::fromString(DBEdit3->text(), QStringLiteral("dd/MM/yyyy"));
    a.inicio = horaDe(DBEdit4->text());
    a.fim = horaDe(DBEdit5->text());
    bool ok = false;
    const int cli = ed_cliente->text().trimmed().toInt(&ok);
    a.cliente = ok ? std::optional<int>(cli) : std::nullopt;
    a.descricao = DBEdit7->text();
    // The end the window computed may pass midnight; only an end the user typed is held to
    // come after the start.
    const bool fimDigitado = DBEdit5->text() != m_fimMostrado || DBEdit4->text() != hhmm(m_a.inicio);
    try {
        // Code 0 means a new booking; agendar returns the new code, which is stored in m_a so the
        // book can locate the booking.
        if (a.codigo == 0)
            a.codigo = agenda::agendar(TformBanco::CONEXAO_BANCO, a, fimDigitado);
        else
            agenda::alterarAgendamento(TformBanco::CONEXAO_BANCO, a, fimDigitado);
    } catch (const atendimento::Recusa& r) {
        mensagens().warning(MENSAGEM, r.texto());
        return;
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível gravar o agendamento."), e);
        return;
    }
    // Kept so the caller can read the saved booking, new code included.
    m_a = a;
    accept();
}

// ---- openers ----

void abrirAgenda(QWidget* pai) {
    // The book runs as a modal dialog on the stack and is destroyed when it is closed.
    TformAgendaSalao j(pai);
    j.exec();
}

}  // namespace atendimento_gui

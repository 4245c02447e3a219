/*
 * Runs the per-professional appointment book and its two helper dialogs. TformAgendaSalao shows
 * one professional's day in a three-column grid backed by ModeloAgenda, with a calendar, a status
 * legend and a context menu of booking operations. TformAgendaSalaoNovo creates or edits one
 * booking and its services, and TformAgendaMover moves a booking to another day, time or
 * professional. Each menu action follows the same path: it reads the focused Horario, copies its
 * booking code, calls a free function that does one agenda:: operation on the shared connection,
 * then reloads the day with btnAtualizarClick and focuses the booking again with localizar.
 * Database failures go through falhou, and the agenda's refusals (atendimento::Recusa) are shown
 * as warnings.
 */
#include "uAgendaSalao.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
#include "PrepararGrade.h"
#include "Relatorios.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uAgendaEquipe.h"
#include "uAtendimentoSalaoDetalhes.h"
#include "uAtendimentoSalaoNovo.h"
#include "uBanco.h"
#include "uFichaCliente.h"
#include "uController.h"
#include "uModuloVariaveisGlobais.h"
#include "uPesquisaCadastro.h"

using plataforma::mensagens;

namespace atendimento_janelas {

namespace {

// The name of the database connection that every read and write in this namespace uses; the
// booking dialog uses TformBanco::CONEXAO_BANCO directly, which is the same value.
QString conexao() { return TformBanco::CONEXAO_BANCO; }
// The title of the plain warnings; confirmations and database errors use legendaComTitulo instead.
const QString MENSAGEM = QStringLiteral("Mensagem");

// A function-local static, so the hook exists from its first use and is shared by every window
// here. It stays empty until definirAberturaDeDetalhes sets it, and
// iniciarAtendimentoDoAgendamento tests it before it falls back to abrirDetalhesAtendimento.
AberturaDeDetalhes& aberturaDeDetalhes() {
    static AberturaDeDetalhes a;
    return a;
}

// An invalid time gives an empty string, so a slot or booking without a time shows a blank cell
// instead of Qt's text for an invalid time.
QString hhmm(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(); }

// agenda::minutosDe gives minutes since midnight, which are split into hours and minutes: 630
// becomes 10:30. Text that does not parse gives an invalid QTime. seguirServicos checks for that,
// and the save paths pass it on to the agenda operation as it is.
QTime horaDe(const QString& texto) {
    const auto m = agenda::minutosDe(texto);
    return m ? QTime(*m / 60, *m % 60) : QTime();
}

// The single path for database errors: the window's caption, a sentence saying what could not be
// done, and the error itself.
void falhou(const QString& frase, const plataforma::DbError& e) {
    plataforma::erroDeBanco(legendaComTitulo(), frase, e);
}

// A service in the booking window's list: "0003 - CORTE FEMININO (45 min)".
QString textoDoServico(int codigo, const QString& nome, int minutos) {
    // The code is zero-padded to at least four digits, so 3 gives "0003"; a wider code keeps all
    // of its digits, because the field width is only a minimum.
    const QString cod = QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
    // An empty name means the service is no longer in the register, so no duration is shown for
    // it.
    if (nome.isEmpty()) return QStringLiteral("%1 - (fora do cadastro)").arg(cod);
    return QStringLiteral("%1 - %2 (%3 min)").arg(cod, nome).arg(minutos);
}

}  // namespace

// Replaces the shared hook for all later calls. A hook that tests false sends finished attendances
// back to abrirDetalhesAtendimento.
void definirAberturaDeDetalhes(AberturaDeDetalhes abrir) { aberturaDeDetalhes() = std::move(abrir); }

// dayOfWeek runs from 1 (Monday) to 7 (Sunday) and month from 1 to 12, and both are shifted by one
// to index the tables. A Saturday that is day 5 of the third month reads "sábado, 05 de março de "
// followed by the year. The names are UTF-8 in the source, hence fromUtf8.
QString dataPorExtenso(const QDate& d) {
    static const char* const dias[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                       "sexta-feira",   "sábado",      "domingo"};
    static const char* const meses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // An invalid date has dayOfWeek 0, which would index before the tables, so it returns empty
    // text before any lookup.
    if (!d.isValid()) return {};
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(QString::fromUtf8(dias[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(meses[d.month() - 1]))
        .arg(d.year());
}

// Builds the calendar, the long-date label, the no-hours warning and the no-show checkbox, all
// parented to janela, which then owns them. The calendar uses the Brazilian Portuguese locale and
// shows no week-number column.
PecasDoDia criarPecasDoDia(QWidget* janela) {
    PecasDoDia p;
    p.calendario = new QCalendarWidget(janela);
    p.calendario->setObjectName(QStringLiteral("MonthCalendar1"));
    p.calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    p.calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    p.calendario->setGridVisible(true);
    p.porExtenso = new QLabel(janela);
    p.porExtenso->setObjectName(QStringLiteral("lb_data_extenso"));
    QFont grande = p.porExtenso->font();
    grande.setBold(true);
    // The long date is bold and 1.25 times the default point size.
    grande.setPointSizeF(grande.pointSizeF() * 1.25);
    p.porExtenso->setFont(grande);
    // A salon that has not set its working hours sees why the day has no slots.
    p.semHorarios = new QLabel(
        QStringLiteral("Nenhum horário de trabalho configurado. Configure-os em Cadastros > Horários.."), janela);
    p.semHorarios->setObjectName(QStringLiteral("lb_sem_horarios"));
    p.semHorarios->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
    // Hidden here. btnAtualizarClick shows it only when a professional is chosen and the day has
    // no slots.
    p.semHorarios->setVisible(false);
    p.mostrarFaltas = new QCheckBox(QStringLiteral("&Mostrar faltas e cancelamentos"), janela);
    p.mostrarFaltas->setObjectName(QStringLiteral("chkMostrarFaltas"));
    // Checked from the start, so no-shows and cancellations appear in the grid until the user
    // unticks the box.
    p.mostrarFaltas->setChecked(true);
    return p;
}

// ---- the day grid ----

void ModeloAgenda::definir(std::vector<agenda::Horario> dia) {
    // A full reset, because the row count and every row can change. Views lose their current
    // index, and btnAtualizarClick puts the row back afterwards.
    beginResetModel();
    m_dia = std::move(dia);
    endResetModel();
}

// Returns nullptr for a row out of range. The pointer refers into m_dia and is valid only until
// the next definir, so callers copy what they need before they reload.
const agenda::Horario* ModeloAgenda::horario(int linha) const {
    return linha >= 0 && linha < int(m_dia.size()) ? &m_dia[size_t(linha)] : nullptr;
}

// Linear search in slot order that returns the first matching row, or -1 when the booking is not
// on the grid (another day or professional, or a hidden no-show).
int ModeloAgenda::linhaDoAgendamento(int codigo) const {
    for (size_t i = 0; i < m_dia.size(); ++i)
        if (m_dia[i].agendamento == codigo) return int(i);
    return -1;
}

// A flat table: only the invisible root has rows, three columns each (time, client, status).
int ModeloAgenda::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(m_dia.size()); }
int ModeloAgenda::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : 3; }

// Static, so the legend can paint its samples with the same colours. A free slot, a slot without a
// professional and any status that does not hold the time (a no-show or a cancellation) all share
// the free colour. Finished, in attendance, confirmed and marked each have their own colour, and
// any other status falls back to the free colour.
QColor ModeloAgenda::corDe(const agenda::Horario& h) {
    if (h.livre() || h.profissional == 0 || !agenda::ocupaOHorario(h.status)) return QColor(255, 231, 185);
    if (h.status == agenda::kFinalizado) return QColor(192, 192, 192);
    if (h.status == agenda::kEmAtendimento) return QColor(213, 255, 213);
    if (h.status == agenda::kConfirmado) return QColor(128, 137, 253);
    if (h.status == agenda::kMarcado) return QColor(235, 190, 250);
    return QColor(255, 231, 185);
}

QVariant ModeloAgenda::data(const QModelIndex& i, int papel) const {
    const agenda::Horario* h = horario(i.row());
    if (!h) return {};
    // A booked row whose status does not hold the slot; going by the legend, a no-show or a
    // cancellation. It is drawn grey and struck through in the text columns.
    const bool falta = !h->livre() && !agenda::ocupaOHorario(h->status);
    if (papel == Qt::DisplayRole) {
        switch (i.column()) {
        case 0: return hhmm(h->hora);
        // A later slot the booking covers shows it goes on from above.
        case 1: return h->continuacao ? QStringLiteral("↳ ") + h->descricao : h->descricao;
        // The status column is empty on free slots and on continuation rows, so a booking spanning
        // several slots shows its status once, on its first row.
        default: return h->livre() || h->continuacao ? QString() : agenda::nomeDoStatus(h->status);
        }
    }
    if (papel == Qt::BackgroundRole) return corDe(*h);
    // Grey text for no-shows in every column, and for continuation rows everywhere except the time
    // column, so the slot's hour stays dark.
    if (papel == Qt::ForegroundRole)
        return falta || (h->continuacao && i.column() > 0) ? QColor(110, 110, 110) : QColor(Qt::black);
    // The strike-through skips column 0, so the hour of the slot stays readable.
    if (papel == Qt::FontRole && falta && i.column() > 0) {
        QFont f;
        f.setStrikeOut(true);
        return f;
    }
    // A booked row's tooltip reads, for example, "MARIA, das 10:00 às 10:45 (MARCADO)". The status
    // in parentheses is left out when nomeDoStatus gives an empty name.
    if (papel == Qt::ToolTipRole && !h->livre()) {
        const QString nome = agenda::nomeDoStatus(h->status);
        return QStringLiteral("%1, das %2 às %3").arg(h->descricao, hhmm(h->inicio), hhmm(h->fim)) +
               (nome.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nome));
    }
    // Only the time column is centred; the others keep the view's default alignment.
    if (papel == Qt::TextAlignmentRole && i.column() == 0) return int(Qt::AlignCenter);
    return {};
}

QVariant ModeloAgenda::headerData(int secao, Qt::Orientation o, int papel) const {
    // Only horizontal display headers have text. Any section past 1 is the status column.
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

    // The ampersand gives Alt+P, which focuses the combo through the buddy set below.
    auto* rotuloProf = new QLabel(QStringLiteral("&Profissional"), this);
    ed_profissional = new QComboBox(this);
    ed_profissional->setObjectName(QStringLiteral("ed_profissional"));
    // Not editable, so the text that ed_profissionalChange resolves is always one of the listed
    // names, or the blank first entry.
    ed_profissional->setEditable(false);
    ed_profissional->setMinimumWidth(320);
    rotuloProf->setBuddy(ed_profissional);
    ImagePesquisarProfissional = new QToolButton(this);
    ImagePesquisarProfissional->setObjectName(QStringLiteral("ImagePesquisarProfissional"));
    ImagePesquisarProfissional->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ImagePesquisarProfissional->setToolTip(QStringLiteral("Pesquisar profissional"));
    // The search button takes no focus, so Tab goes from the combo straight on to the grid.
    ImagePesquisarProfissional->setFocusPolicy(Qt::NoFocus);
    lb_seleciona_funcionario = new QLabel(QStringLiteral("Para começar selecione um funcionário.."), this);
    lb_seleciona_funcionario->setObjectName(QStringLiteral("lb_seleciona_funcionario"));
    QFont negrito = lb_seleciona_funcionario->font();
    negrito.setBold(true);
    lb_seleciona_funcionario->setFont(negrito);

    // The shared pieces are parented to this dialog, which owns them; only the calendar's width is
    // specific to this window.
    const PecasDoDia dia = criarPecasDoDia(this);
    MonthCalendar1 = dia.calendario;
    MonthCalendar1->setFixedWidth(300);
    lb_data_extenso = dia.porExtenso;
    lb_sem_horarios = dia.semHorarios;
    chkMostrarFaltas = dia.mostrarFaltas;

    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    m_modelo = new ModeloAgenda(this);
    ExibeDados->setModel(m_modelo);
    // The client's name takes the width left over; the time and the state keep theirs.
    plataforma::prepararGrade(ExibeDados, {.folgaDaLinha = 8, .esticar = 1});
    ExibeDados->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    ExibeDados->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    // The time column fits "00:00" plus padding. The status column fits "EM ATENDIMENTO", the
    // longest status shown, so neither clips while the name column takes the rest.
    ExibeDados->setColumnWidth(0, ExibeDados->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 40);
    ExibeDados->setColumnWidth(2, ExibeDados->fontMetrics().horizontalAdvance(QStringLiteral("EM ATENDIMENTO")) + 30);
    // The selected row gets a blue background with black text, so the booking colour's contrast
    // does not decide its legibility.
    ExibeDados->setStyleSheet(QStringLiteral(
        "QTableView::item:selected { background-color: rgb(0, 128, 255); color: black; }"));
    // Right-clicks raise customContextMenuRequested, which is handled below, instead of a default
    // menu.
    ExibeDados->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter (eventFilter) turns Enter, the menu key and Shift+F10 on the grid into the
    // booking actions.
    ExibeDados->installEventFilter(this);

    btnAtualizar = new QPushButton(QStringLiteral("&Atualizar"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    // Never shown, but it stays connected to btnAtualizarClick like the calendar and the checkbox.
    btnAtualizar->setVisible(false);
    // Button2 and btnAtendimento are the same button; the member keeps the object name used
    // elsewhere.
    QPushButton* btnAtendimento = Button2 = new QPushButton(QStringLiteral("A&tendimento"), this);
    btnAtendimento->setObjectName(QStringLiteral("Button2"));
    bntRelatorios = new QPushButton(QStringLiteral("&Relatório"), this);
    bntRelatorios->setObjectName(QStringLiteral("bntRelatorios"));
    QPushButton* fecharJanela = Button1 = new QPushButton(QStringLiteral("&Fechar Janela"), this);
    fecharJanela->setObjectName(QStringLiteral("Button1"));
    for (QPushButton* b : {btnAtendimento, bntRelatorios, fecharJanela}) {
        // Not auto-default, so Enter is not taken by whichever button last had focus; on the grid,
        // Enter goes to the filter.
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
    // The legend takes its samples from corDe on a dummy Horario per status, so a change of colour
    // in the model shows here too.
    const std::pair<int, QString> situacoes[] = {{0, QStringLiteral("LIVRE")},
                                                 {agenda::kMarcado, agenda::nomeDoStatus(agenda::kMarcado)},
                                                 {agenda::kConfirmado, agenda::nomeDoStatus(agenda::kConfirmado)},
                                                 {agenda::kEmAtendimento, agenda::nomeDoStatus(agenda::kEmAtendimento)},
                                                 {agenda::kFinalizado, agenda::nomeDoStatus(agenda::kFinalizado)}};
    for (const auto& [status, nome] : situacoes) {
        agenda::Horario h;
        h.status = status;
        // A non-zero status gets a booking and a professional, so corDe does not treat the sample
        // as a free slot. The "LIVRE" row keeps zeros and gets the free colour.
        if (status) h.agendamento = h.profissional = 1;
        auto* amostra = new QLabel(this);
        amostra->setFixedSize(18, 14);
        amostra->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                   .arg(ModeloAgenda::corDe(h).name()));
        legenda->addWidget(amostra, linha, 0);
        // linha++ moves each pair to its own grid row; the no-show sample below takes the next
        // one.
        legenda->addWidget(new QLabel(nome, this), linha++, 1);
    }
    // No-shows and cancellations left their time free: struck through on a free slot.
    auto* amostraFalta = new QLabel(this);
    amostraFalta->setFixedSize(18, 14);
    amostraFalta->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                    .arg(ModeloAgenda::corDe(agenda::Horario{}).name()));
    auto* nomeFalta = new QLabel(QStringLiteral("%1 / %2").arg(agenda::nomeDoStatus(agenda::kNaoCompareceu),
                                                               agenda::nomeDoStatus(agenda::kCancelado)),
                                 this);
    QFont riscada = nomeFalta->font();
    riscada.setStrikeOut(true);
    nomeFalta->setFont(riscada);
    nomeFalta->setStyleSheet(QStringLiteral("color: rgb(110, 110, 110);"));
    legenda->addWidget(amostraFalta, linha, 0);
    legenda->addWidget(nomeFalta, linha++, 1);
    // Only the names column stretches, so the samples keep their fixed 18×14 size.
    legenda->setColumnStretch(1, 1);
    esquerda->addLayout(legenda);
    esquerda->addWidget(chkMostrarFaltas);
    esquerda->addStretch();

    auto* direita = new QVBoxLayout;
    direita->addWidget(lb_data_extenso);
    direita->addWidget(lb_sem_horarios);
    // The stretch factor 1 gives the grid all the height left over under the date and the warning.
    direita->addWidget(ExibeDados, 1);

    auto* meio = new QHBoxLayout;
    meio->addLayout(esquerda);
    meio->addLayout(direita, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnAtualizar);
    botoes->addWidget(btnAtendimento);
    botoes->addWidget(bntRelatorios);
    botoes->addStretch();
    botoes->addWidget(fecharJanela);

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addLayout(meio, 1);
    tudo->addLayout(botoes);

    // The menu is built once; menuDoHorario shows or hides its entries for the focused row each
    // time before it pops up.
    m_menu = new QMenu(this);
    m_marcar = m_menu->addAction(QStringLiteral("&Marcar como Confirmado..."), this,
                                 &TformAgendaSalao::MarcarcomoConfirmado1Click);
    m_iniciar = m_menu->addAction(QStringLiteral("&Iniciar Atendimento..."), this,
                                  &TformAgendaSalao::IniciarAtendimento1Click);
    m_faltou = m_menu->addAction(QStringLiteral("Não &Compareceu..."), this, &TformAgendaSalao::NaoCompareceu1Click);
    m_cancelar = m_menu->addAction(QStringLiteral("Cancelar A&gendamento..."), this,
                                   &TformAgendaSalao::CancelarAgendamento1Click);
    m_mover = m_menu->addAction(QStringLiteral("Mo&ver para..."), this, &TformAgendaSalao::MoverPara1Click);
    m_menu->addSeparator();
    m_novo = m_menu->addAction(QStringLiteral("&Novo..."), this, &TformAgendaSalao::Novo1Click);
    m_editar = m_menu->addAction(QStringLiteral("&Editar..."), this, &TformAgendaSalao::Editar1Click);
    m_remover = m_menu->addAction(QStringLiteral("&Remover..."), this, &TformAgendaSalao::Remover1Click);
    m_menu->addSeparator();
    // The row is read when the entry is triggered, not when the menu is built, so it acts on the
    // focused row at that moment.
    m_ficha = m_menu->addAction(QStringLiteral("Fic&ha do Cliente..."), this, [this] {
        if (const agenda::Horario* h = horarioAtual()) abrirFichaDoCliente(h->cliente, this);
    });

    // activated fires only on a user's choice, not on setCurrentIndex, so filling and preselecting
    // in showEvent do not trigger it; showEvent calls ed_profissionalChange itself.
    connect(ed_profissional, &QComboBox::activated, this, [this] { ed_profissionalChange(); });
    connect(ImagePesquisarProfissional, &QToolButton::clicked, this,
            &TformAgendaSalao::ImagePesquisarProfissionalClick);
    // Picking a day, ticking the no-show box or the hidden refresh button all reload the same way.
    connect(MonthCalendar1, &QCalendarWidget::selectionChanged, this, &TformAgendaSalao::btnAtualizarClick);
    connect(btnAtualizar, &QPushButton::clicked, this, &TformAgendaSalao::btnAtualizarClick);
    connect(chkMostrarFaltas, &QCheckBox::toggled, this, &TformAgendaSalao::btnAtualizarClick);
    // Any change to the agenda or to attendances reloads this window. Before the first show it
    // does nothing, since no professional has been chosen yet.
    new plataforma::Assinatura(this, {plataforma::Entidade::Agenda, plataforma::Entidade::Atendimentos},
                               [this](const auto&) { if (m_mostrada) btnAtualizarClick(); });
    connect(ExibeDados, &QTableView::doubleClicked, this, [this] { ExibeDadosDblClick(); });
    // A right-click first selects the row under the pointer, so the menu's entries and their
    // actions apply to that row. A click below the last row keeps the current row.
    connect(ExibeDados, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex i = ExibeDados->indexAt(p);
        if (i.isValid()) ExibeDados->selectRow(i.row());
        if (QMenu* m = menuDoHorario()) m->popup(ExibeDados->viewport()->mapToGlobal(p));
    });
    connect(btnAtendimento, &QPushButton::clicked, this, &TformAgendaSalao::btnAtendimentoClick);
    connect(bntRelatorios, &QPushButton::clicked, this, &TformAgendaSalao::bntRelatoriosClick);
    connect(fecharJanela, &QPushButton::clicked, this, &QDialog::accept);

    MonthCalendar1->setSelectedDate(QDate::currentDate());
    // The day stays hidden, with the "select a professional" hint in its place, until a
    // professional is chosen.
    mostrarDia(false);
}

TformAgendaSalao::~TformAgendaSalao() = default;

void TformAgendaSalao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs only on the first show. Loading here rather than in the constructor lets
    // m_profissionalInicial, set between construction and show, choose the professional.
    if (m_mostrada) return;
    m_mostrada = true;
    carregarProfissionais();
    // findData looks up the code. i > 0 skips index 0, the blank entry, and an initial code of 0
    // means none was asked for.
    if (const int i = ed_profissional->findData(m_profissionalInicial); m_profissionalInicial && i > 0) {
        // Opened on a professional by code: two employees of the same name are told apart.
        ed_profissional->setCurrentIndex(i);
        m_profissional = m_profissionalInicial;
        // The day is made visible before the reload, so the no-hours warning that
        // btnAtualizarClick may show is not hidden again.
        mostrarDia(true);
        btnAtualizarClick();
    } else {
        // Without an initial code, the first real professional (index 1) is chosen if there is
        // one, and then resolved by name like a user's choice.
        if (ed_profissional->count() > 1) ed_profissional->setCurrentIndex(1);
        ed_profissionalChange();
    }
    ExibeDados->setFocus();
    // Row 0 is selected so Enter and the menu key act at once; on an empty day there is nothing to
    // select.
    if (m_modelo->rowCount() > 0) ExibeDados->selectRow(0);
}

void TformAgendaSalao::carregarProfissionais() {
    ed_profissional->clear();
    // Index 0 is a blank entry. Choosing it means no professional, and
    // ImagePesquisarProfissionalClick writes a searched-for name into it.
    ed_profissional->addItem(QString());
    try {
        for (const agenda::Profissional& p : agenda::profissionaisDaAgenda(conexao()))
            ed_profissional->addItem(p.nome, p.codigo);
    } catch (const plataforma::DbError& e) {
        // On a database error the combo keeps only the blank entry, so the day stays hidden.
        falhou(QStringLiteral("Não foi possível ler os funcionários."), e);
    }
}

// Switches between the day (calendar, grid, long date) and the hint. Hiding the day also hides the
// no-hours warning, which only btnAtualizarClick shows again.
void TformAgendaSalao::mostrarDia(bool visivel) {
    MonthCalendar1->setVisible(visivel);
    ExibeDados->setVisible(visivel);
    lb_data_extenso->setVisible(visivel);
    lb_seleciona_funcionario->setVisible(!visivel);
    if (!visivel) lb_sem_horarios->setVisible(false);
}

// Resolves the chosen name to codes, not the item's data. Exactly one code chooses that
// professional. None, which is the blank entry, clears the choice and hides the day. Several warn
// of namesakes, clear the choice and leave the day's visibility as it was. After a database error
// nothing is reloaded.
void TformAgendaSalao::ed_profissionalChange() {
    const QString nome = ed_profissional->currentText();
    try {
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
        return;
    }
    btnAtualizarClick();
}

// The search returns the row picked by code, so two employees with the same name stay distinct.
// The name goes onto the blank entry 0, and m_profissional is set straight from FUN_CODIGO.
// Choosing entry 0 from the combo later resolves it by name again.
void TformAgendaSalao::ImagePesquisarProfissionalClick() {
    const auto r = cadastros::escolherNaPesquisa(cadastros::Cadastro::Funcionarios, this);
    if (!r) return;
    // Chosen by code: two employees of the same name are told apart here.
    ed_profissional->setItemText(0, r->value(QStringLiteral("FUN_NOME")).toString());
    ed_profissional->setCurrentIndex(0);
    m_profissional = r->value(QStringLiteral("FUN_CODIGO")).toInt();
    mostrarDia(true);
    btnAtualizarClick();
}

QDate TformAgendaSalao::dia() const { return MonthCalendar1->selectedDate(); }
void TformAgendaSalao::definirDia(const QDate& d) { MonthCalendar1->setSelectedDate(d); }

// A pointer into the model, valid only until the next reload. That is why every action copies
// h->agendamento into codigo before it calls btnAtualizarClick.
const agenda::Horario* TformAgendaSalao::horarioAtual() const {
    const QModelIndex i = ExibeDados->currentIndex();
    return i.isValid() ? m_modelo->horario(i.row()) : nullptr;
}

void TformAgendaSalao::btnAtualizarClick() {
    lb_data_extenso->setText(dataPorExtenso(dia()));
    // The row number is kept across the reload, not the booking, and is clamped to the new last
    // row: row 30 on a day that now has 20 rows becomes row 19.
    const int linha = ExibeDados->currentIndex().isValid() ? ExibeDados->currentIndex().row() : 0;
    try {
        m_modelo->definir(agenda::diaDaAgenda(conexao(), m_profissional, dia(), chkMostrarFaltas->isChecked()));
    } catch (const plataforma::DbError& e) {
        // On a failed read the grid is emptied, so no row refers to bookings that were not read,
        // and there is no refresh notice or warning update.
        m_modelo->definir({});
        falhou(QStringLiteral("Não foi possível ler a agenda."), e);
        return;
    }
    plataforma::Assinatura::janelaAtualizada(this);
    // The no-hours warning appears only when a professional is chosen and the day has no slots at
    // all.
    lb_sem_horarios->setVisible(m_profissional != 0 && m_modelo->rowCount() == 0);
    if (m_modelo->rowCount() > 0)
        ExibeDados->setCurrentIndex(m_modelo->index(std::min(linha, m_modelo->rowCount() - 1), 0));
}

void TformAgendaSalao::localizar(int agendamento) {
    const int linha = m_modelo->linhaDoAgendamento(agendamento);
    // Does nothing when the booking is not on the grid, for example after it moved to another day
    // or professional, or became a no-show while those are hidden.
    if (linha >= 0) ExibeDados->setCurrentIndex(m_modelo->index(linha, 0));
}

QMenu* TformAgendaSalao::menuDoHorario() {
    const agenda::Horario* h = horarioAtual();
    // No menu without a focused row or a chosen professional; the callers then show nothing.
    if (!h || m_profissional == 0) return nullptr;
    // Status 0 counts as marked, as in marcarFaltaDoAgendamento, so such a booking can be
    // confirmed, marked as a no-show or cancelled.
    const bool marcado = !h->livre() && (h->status == agenda::kMarcado || h->status == 0);
    const bool vivo = !h->livre() && agenda::ocupaOHorario(h->status);
    m_marcar->setVisible(marcado);
    // "Iniciar" is offered on every booked row, including no-shows;
    // iniciarAtendimentoDoAgendamento then refuses those with a warning.
    m_iniciar->setVisible(!h->livre());
    m_faltou->setVisible(marcado || h->status == agenda::kConfirmado);
    m_cancelar->setVisible(marcado || h->status == agenda::kConfirmado);
    m_mover->setVisible(vivo);
    // A no-show or a cancelled booking left its time free for another.
    m_novo->setVisible(!vivo);
    m_editar->setVisible(!h->livre());
    m_remover->setVisible(!h->livre());
    // The client's card needs a registered client code above 0, which a booking with a typed name
    // only does not have.
    m_ficha->setVisible(!h->livre() && h->cliente.value_or(0) > 0);
    return m_menu;
}

// Double-click and Enter: a free slot or a no-show starts a new booking, a live booking opens or
// continues its attendance, and a finished one does nothing.
void TformAgendaSalao::ExibeDadosDblClick() {
    const agenda::Horario* h = horarioAtual();
    if (!h || m_profissional == 0) return;
    if (h->livre() || !agenda::ocupaOHorario(h->status))
        Novo1Click();
    else if (h->status != agenda::kFinalizado)
        IniciarAtendimento1Click();
}

bool TformAgendaSalao::eventFilter(QObject* o, QEvent* e) {
    // Only the grid's key presses are taken. Everything else, and every other key, goes on to
    // QDialog.
    if (o == ExibeDados && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Enter with any modifier is left to the view.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            ExibeDadosDblClick();
            return true;
        }
        // The booking's menu from the keyboard: the menu key or Shift+F10.
        if ((k->key() == Qt::Key_Menu && k->modifiers() == Qt::NoModifier) ||
            (k->key() == Qt::Key_F10 && k->modifiers() == Qt::ShiftModifier)) {
            abrirMenuPeloTeclado();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformAgendaSalao::abrirMenuPeloTeclado() {
    QMenu* m = menuDoHorario();
    if (!m) return;
    // The menu opens under the focused row's name cell. When that cell has no visible rectangle,
    // it opens at the viewport's top-left corner.
    const QModelIndex i = ExibeDados->currentIndex();
    const QRect r = ExibeDados->visualRect(m_modelo->index(i.row(), 1));
    m->popup(ExibeDados->viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint()));
}

void TformAgendaSalao::Novo1Click() {
    const agenda::Horario* h = horarioAtual();
    // Only a free slot or a no-show gives a new booking, and only when a professional is chosen.
    if (!h || (!h->livre() && agenda::ocupaOHorario(h->status)) || m_profissional == 0) return;
    agenda::Agendamento a;
    a.profissional = m_profissional;
    a.data = dia();
    a.inicio = h->hora;
    // The end comes from fimAutomatico on the slot's hour. The booking dialog keeps recomputing it
    // from the services only if its m_fimSegue is set.
    a.fim = agenda::fimAutomatico(h->hora);
    a.status = agenda::kMarcado;
    TformAgendaSalaoNovo j(a, ed_profissional->currentText(), this);
    const bool gravou = j.exec() == QDialog::Accepted;
    // Reloaded even when the dialog was cancelled, and the new booking is focused only when it was
    // saved; j.codigo() gives its code.
    btnAtualizarClick();
    if (gravou) localizar(j.codigo());
}

// Three outcomes. A database error gives nothing with sumiu false. A booking that no longer exists
// gives nothing with sumiu true, after a warning. Otherwise it gives the booking. Callers reload
// on sumiu so the gone booking leaves the grid.
std::optional<agenda::Agendamento> agendamentoParaAbrir(int codigo, bool* sumiu) {
    *sumiu = false;
    std::optional<agenda::Agendamento> a;
    try {
        a = agenda::lerAgendamento(conexao(), codigo);
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler o agendamento."), e);
        return std::nullopt;
    }
    if (!a) {
        mensagens().warning(MENSAGEM, agenda::mensagens::naoEncontrado());
        *sumiu = true;
    }
    return a;
}

std::optional<agenda::Agendamento> TformAgendaSalao::agendamentoLido(int codigo) {
    bool sumiu = false;
    const std::optional<agenda::Agendamento> a = agendamentoParaAbrir(codigo, &sumiu);
    // Reloads only when the booking is gone; after a database error the grid stays as it was.
    if (sumiu) btnAtualizarClick();
    return a;
}

void TformAgendaSalao::Editar1Click() {
    const agenda::Horario* h = horarioAtual();
    if (!h || h->livre()) return;
    // The code is copied before the dialog, because the reload after it frees the row that h
    // points to.
    const int codigo = h->agendamento;
    const std::optional<agenda::Agendamento> a = agendamentoLido(codigo);
    if (!a) return;
    TformAgendaSalaoNovo j(*a, ed_profissional->currentText(), this);
    j.exec();
    btnAtualizarClick();
    localizar(codigo);
}

void TformAgendaSalao::Remover1Click() {
    const agenda::Horario* h = horarioAtual();
    if (!h || h->livre()) return;
    const int codigo = h->agendamento;
    // The question names the client, trimmed, and the booking's start, not the focused slot's
    // hour, which differs on continuation rows.
    if (!mensagens().question(legendaComTitulo(), QStringLiteral("Remover o agendamento de %1 às %2?")
                                                      .arg(h->descricao.trimmed(), hhmm(h->inicio))))
        return;
    try {
        agenda::removerAgendamento(conexao(), codigo);
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível remover o agendamento."), e);
    }
    // Reloads even after a failed removal, so the grid shows what is actually stored.
    btnAtualizarClick();
}

void confirmarAgendamento(int codigo) {
    try {
        // A false result means the booking was not in a state that can be confirmed, which is told
        // as "not marked"; a database error is told separately.
        if (!agenda::marcarComoConfirmado(conexao(), codigo))
            mensagens().warning(MENSAGEM, agenda::mensagens::naoEstaMarcado());
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível confirmar o agendamento."), e);
    }
}

void TformAgendaSalao::MarcarcomoConfirmado1Click() {
    const agenda::Horario* h = horarioAtual();
    if (!h || h->livre()) return;
    const int codigo = h->agendamento;
    confirmarAgendamento(codigo);
    btnAtualizarClick();
    localizar(codigo);
}

void iniciarAtendimentoDoAgendamento(QWidget* pai, int codigo, int status) {
    // A booking that does not hold its slot (a no-show or a cancellation) cannot be started.
    if (!agenda::ocupaOHorario(status)) {
        mensagens().warning(MENSAGEM, agenda::mensagens::naoPodeIniciar());
        return;
    }
    std::optional<agenda::AtendimentoDoHorario> at;
    try {
        at = agenda::atendimentoDoHorario(conexao(), codigo);
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler o atendimento do agendamento."), e);
        return;
    }
    // Three cases: a finished attendance is only shown, through the hook if one is set; an
    // unfinished one is continued with abrirAtendimento; a booking with no attendance yet gets one
    // opened from it with abrirAtendimentoDoHorario.
    if (at && at->finalizado) {
        // A finished attendance is only looked at: continuing it could book it again.
        if (aberturaDeDetalhes())
            aberturaDeDetalhes()(pai, at->codigo);
        else
            abrirDetalhesAtendimento(pai, at->codigo);
    } else if (at) {
        abrirAtendimento(pai, at->codigo);
    } else {
        abrirAtendimentoDoHorario(pai, codigo);
    }
}

void marcarFaltaDoAgendamento(int codigo, int status, int falta, const QString& descricao, const QTime& inicio) {
    // Only status 0, marked and confirmed bookings can become a no-show or be cancelled; anything
    // already started, finished or missed is refused here.
    if (status != 0 && status != agenda::kMarcado && status != agenda::kConfirmado) {
        mensagens().warning(MENSAGEM, agenda::mensagens::naoPodeMarcarFalta());
        return;
    }
    // The question follows the kind of falta asked for; any value other than kNaoCompareceu is
    // asked as a cancellation.
    const QString pergunta = falta == agenda::kNaoCompareceu
                                 ? QStringLiteral("Marcar o agendamento de %1 às %2 como NÃO COMPARECEU?")
                                 : QStringLiteral("Cancelar o agendamento de %1 às %2?");
    if (!mensagens().question(legendaComTitulo(), pergunta.arg(descricao.trimmed(), hhmm(inicio)))) return;
    try {
        // The logged-in employee and the current moment are recorded with the mark. A refusal from
        // the agenda is shown as a warning, not as a database error.
        agenda::marcarFalta(conexao(), codigo, falta, globais().funcionarioCodigo, QDateTime::currentDateTime());
    } catch (const atendimento::Recusa& r) {
        mensagens().warning(MENSAGEM, r.texto());
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível gravar o agendamento."), e);
    }
}

// Returns true when the caller should reload: the booking was moved, or it turned out to be gone.
// It returns false when refused, after a database error, or when the dialog was closed without
// moving. Bookings in attendance or finished are refused before anything is read.
bool moverAgendamentoNaJanela(QWidget* pai, int codigo, int status) {
    if (status == agenda::kEmAtendimento || status == agenda::kFinalizado) {
        mensagens().warning(MENSAGEM, agenda::mensagens::naoPodeMover());
        return false;
    }
    bool sumiu = false;
    const std::optional<agenda::Agendamento> a = agendamentoParaAbrir(codigo, &sumiu);
    if (!a) return sumiu;
    TformAgendaMover j(*a, pai);
    return j.exec() == QDialog::Accepted;
}

void TformAgendaSalao::IniciarAtendimento1Click() {
    const agenda::Horario* h = horarioAtual();
    if (!h || h->livre()) return;
    const int codigo = h->agendamento;
    iniciarAtendimentoDoAgendamento(this, codigo, h->status);
    btnAtualizarClick();
    localizar(codigo);
}

// status is the falta to record (no-show or cancellation); the booking's current status goes along
// for the check in marcarFaltaDoAgendamento.
void TformAgendaSalao::marcarFalta(int status) {
    const agenda::Horario* h = horarioAtual();
    if (!h || h->livre()) return;
    const int codigo = h->agendamento;
    marcarFaltaDoAgendamento(codigo, h->status, status, h->descricao, h->inicio);
    btnAtualizarClick();
    localizar(codigo);
}

void TformAgendaSalao::NaoCompareceu1Click() { marcarFalta(agenda::kNaoCompareceu); }

void TformAgendaSalao::CancelarAgendamento1Click() { marcarFalta(agenda::kCancelado); }

void TformAgendaSalao::MoverPara1Click() {
    const agenda::Horario* h = horarioAtual();
    if (!h || h->livre()) return;
    const int codigo = h->agendamento;
    // The result is not used: the day is reloaded in every case, and localizar does nothing when
    // the booking left this day or professional.
    moverAgendamentoNaJanela(this, codigo, h->status);
    btnAtualizarClick();
    localizar(codigo);
}

// Prints today's bookings whatever day the calendar shows.
void TformAgendaSalao::bntRelatoriosClick() { relatorios::imprimirAgendamentos(QDate::currentDate(), this); }

void TformAgendaSalao::btnAtendimentoClick() {
    // The attendance operation may change bookings, so the day is read again afterwards.
    controller::executar(controller::Operacao::Atendimento, this);
    btnAtualizarClick();
}

// ---- one booking ----

TformAgendaSalaoNovo::TformAgendaSalaoNovo(const agenda::Agendamento& a, const QString& profissionalNome,
                                           QWidget* parent)
    : QDialog(parent), m_a(a) {
    setObjectName(QStringLiteral("formAgendaSalaoNovo"));
    setWindowTitle(QStringLiteral(".:: Novo Agendamento ::."));
    // Every text box of this dialog is a plain QLineEdit created with its object name; the
    // accessors used below refer to these boxes.
    auto caixa = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    DBEdit2 = caixa("DBEdit2");
    // The professional is fixed by the caller and cannot be changed here; changing it goes through
    // TformAgendaMover.
    caixaProfissional()->setReadOnly(true);
    caixaProfissional()->setFocusPolicy(Qt::NoFocus);
    caixaProfissional()->setMaximumWidth(80);
    DBLookupComboBox1 = caixa("DBLookupComboBox1");
    caixaNomeProfissional()->setReadOnly(true);
    caixaNomeProfissional()->setFocusPolicy(Qt::NoFocus);
    DBEdit3 = caixa("DBEdit3");
    // The masks take digits only; an unfilled date or time does not parse and is passed on to the
    // agenda, which answers with a refusal.
    caixaData()->setInputMask(QStringLiteral("99/99/9999;_"));
    DBEdit4 = caixa("DBEdit4");
    caixaInicio()->setInputMask(QStringLiteral("99:99;_"));
    DBEdit5 = caixa("DBEdit5");
    caixaFim()->setInputMask(QStringLiteral("99:99;_"));
    // Widths fit a sample of the mask text plus a margin, so the boxes stay no wider than their
    // content.
    caixaData()->setFixedWidth(caixaData()->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    for (QLineEdit* e : {caixaInicio(), caixaFim()})
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    ed_cliente = caixa("ed_cliente");
    // Client codes from 0 to 999999999; service codes from 1, so 0 can never be added as a
    // service.
    ed_cliente->setValidator(new QIntValidator(0, 999999999, ed_cliente));
    ed_cliente->setMaximumWidth(100);
    PesquisarCliente = new QToolButton(this);
    PesquisarCliente->setObjectName(QStringLiteral("PesquisarCliente"));
    PesquisarCliente->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    PesquisarCliente->setToolTip(QStringLiteral("Pesquisar cliente"));
    PesquisarCliente->setFocusPolicy(Qt::NoFocus);
    lb_faltas = new QLabel(this);
    lb_faltas->setObjectName(QStringLiteral("lb_faltas"));
    lb_faltas->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0); font-weight: bold;"));
    DBEdit7 = caixa("DBEdit7");
    caixaNomeCliente()->setMaxLength(255);
    caixaNomeCliente()->setMinimumWidth(360);
    // Double-clicking the client's name opens the client search; see eventFilter.
    caixaNomeCliente()->installEventFilter(this);
    ed_servico = caixa("ed_servico");
    ed_servico->setValidator(new QIntValidator(1, 999999999, ed_servico));
    ed_servico->setMaximumWidth(100);
    ed_servico->setPlaceholderText(QStringLiteral("Código"));
    // Enter adds the service typed; on an empty box it goes on to "Confirmar".
    plataforma::setEnterMovesFocus(ed_servico, false);
    ed_servico->installEventFilter(this);
    PesquisarServico = new QToolButton(this);
    PesquisarServico->setObjectName(QStringLiteral("PesquisarServico"));
    PesquisarServico->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    PesquisarServico->setToolTip(QStringLiteral("Pesquisar serviço"));
    PesquisarServico->setFocusPolicy(Qt::NoFocus);
    lista_servicos = new QListWidget(this);
    lista_servicos->setObjectName(QStringLiteral("lista_servicos"));
    // Room for about five services before the list scrolls.
    lista_servicos->setMaximumHeight(lista_servicos->fontMetrics().height() * 5 + 12);
    lista_servicos->installEventFilter(this);
    btnRemoverServico = new QPushButton(QStringLiteral("&Remover serviço"), this);
    btnRemoverServico->setObjectName(QStringLiteral("btnRemoverServico"));
    btnRemoverServico->setAutoDefault(false);
    ed_status = new QComboBox(this);
    ed_status->setObjectName(QStringLiteral("ed_status"));
    ed_status->addItems(agenda::nomesDosStatus());
    // Hidden. It is set from the booking's status, but the saved booking takes its status from
    // m_a, not from this box.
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
    g->addWidget(rotulo(QStringLiteral("Profissional"), caixaProfissional()), 0, 0);
    auto* prof = new QHBoxLayout;
    prof->addWidget(caixaProfissional());
    prof->addWidget(caixaNomeProfissional(), 1);
    g->addLayout(prof, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Data"), caixaData()), 1, 0);
    auto* horas = new QHBoxLayout;
    horas->addWidget(caixaData());
    horas->addSpacing(12);
    horas->addWidget(rotulo(QStringLiteral("Início"), caixaInicio()));
    horas->addWidget(caixaInicio());
    horas->addSpacing(12);
    horas->addWidget(rotulo(QStringLiteral("Fim"), caixaFim()));
    horas->addWidget(caixaFim());
    horas->addStretch();
    g->addLayout(horas, 1, 1);
    g->addWidget(rotulo(QStringLiteral("Cliente"), ed_cliente), 2, 0);
    auto* cli = new QHBoxLayout;
    cli->addWidget(ed_cliente);
    cli->addWidget(PesquisarCliente);
    cli->addSpacing(12);
    cli->addWidget(lb_faltas);
    cli->addStretch();
    g->addLayout(cli, 2, 1);
    g->addWidget(rotulo(QStringLiteral("Nome do Cliente"), caixaNomeCliente()), 3, 0);
    g->addWidget(caixaNomeCliente(), 3, 1);
    g->addWidget(rotulo(QStringLiteral("&Serviços"), ed_servico), 4, 0);
    auto* ser = new QHBoxLayout;
    ser->addWidget(ed_servico);
    ser->addWidget(PesquisarServico);
    ser->addStretch();
    ser->addWidget(btnRemoverServico);
    g->addLayout(ser, 4, 1);
    g->addWidget(lista_servicos, 5, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(botaoDaFicha(ed_cliente, this));
    botoes->addStretch();
    botoes->addWidget(bntConfirmar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(g);
    tudo->addWidget(ed_status);
    tudo->addStretch();
    tudo->addLayout(botoes);

    // The professional's code is shown zero-padded to four digits: 7 becomes "0007".
    caixaProfissional()->setText(QString::number(a.profissional).rightJustified(4, QLatin1Char('0')));
    caixaNomeProfissional()->setText(profissionalNome);
    caixaData()->setText(a.data.toString(QStringLiteral("dd/MM/yyyy")));
    caixaInicio()->setText(hhmm(a.inicio));
    caixaFim()->setText(hhmm(a.fim));
    // The end as first shown, compared at save time to tell whether the user changed it.
    m_fimMostrado = caixaFim()->text();
    if (a.cliente) ed_cliente->setText(QString::number(*a.cliente));
    caixaNomeCliente()->setText(a.descricao);
    // A new booking selects no status (-1). Otherwise the status is clamped to 1 up to the number
    // of names and shifted to a zero-based index: status 3 gives index 2, and status 0 is clamped
    // to 1, giving index 0.
    ed_status->setCurrentIndex(a.codigo == 0 ? -1 : std::clamp(a.status, 1, int(agenda::nomesDosStatus().size())) - 1);

    // The stored services, and whether the stored end is the one they give (then it follows
    // them as a new booking's does) or one the user typed (then it holds).
    try {
        // The agenda's interval, passed to fimPelaDuracao each time an end is derived from the
        // services.
        m_intervalo = agenda::intervaloDaAgenda(TformBanco::CONEXAO_BANCO);
        if (a.codigo != 0) {
            for (const agenda::ServicoAgendado& sa : agenda::servicosAgendados(TformBanco::CONEXAO_BANCO, a.codigo)) {
                // m_servicos is the editable list that is saved; m_servicosLidos keeps the
                // services as they were read. Each list row matches the m_servicos entry at the
                // same position.
                m_servicos.push_back(sa.servico);
                m_servicosLidos.push_back(sa.servico);
                lista_servicos->addItem(textoDoServico(sa.servico, sa.nome, sa.duracao));
            }
            const int minutos = agenda::duracaoDosServicos(TformBanco::CONEXAO_BANCO, m_servicos);
            // Example: start 10:00 and services giving the stored end 10:45 mean the end follows
            // the services; a stored 11:00 means it was typed and holds. A new booking keeps the
            // member's initial value.
            m_fimSegue = a.fim == agenda::fimPelaDuracao(a.inicio, minutos, m_intervalo);
        }
    } catch (const plataforma::DbError& e) {
        // On a database error the services read so far stay in the list, and m_fimSegue keeps its
        // initial value.
        falhou(QStringLiteral("Não foi possível ler os serviços do agendamento."), e);
    }
    // The last service is focused in the list, so Delete removes the one most recently added.
    if (lista_servicos->count() > 0) lista_servicos->setCurrentRow(lista_servicos->count() - 1);
    // A booking opened with a client shows that client's no-shows and cancellations at once.
    mostrarFaltas();

    setTabOrder(caixaData(), caixaInicio());
    setTabOrder(caixaInicio(), caixaFim());
    setTabOrder(caixaFim(), ed_cliente);
    setTabOrder(ed_cliente, caixaNomeCliente());
    setTabOrder(caixaNomeCliente(), ed_servico);
    setTabOrder(ed_servico, lista_servicos);
    setTabOrder(lista_servicos, btnRemoverServico);
    setTabOrder(btnRemoverServico, bntConfirmar);
    // Leaving the client box fills the client's name and the no-show count.
    connect(ed_cliente, &QLineEdit::editingFinished, this, &TformAgendaSalaoNovo::ed_clienteExit);
    connect(PesquisarCliente, &QToolButton::clicked, this, &TformAgendaSalaoNovo::PesquisarClienteClick);
    connect(PesquisarServico, &QToolButton::clicked, this, &TformAgendaSalaoNovo::PesquisarServicoClick);
    connect(btnRemoverServico, &QPushButton::clicked, this, &TformAgendaSalaoNovo::btnRemoverServicoClick);
    // An end the user types holds; a start typed moves an end that follows the services.
    connect(caixaFim(), &QLineEdit::textEdited, this, [this] { m_fimSegue = false; });
    connect(caixaInicio(), &QLineEdit::textEdited, this, [this] { seguirServicos(); });
    connect(bntConfirmar, &QPushButton::clicked, this, &TformAgendaSalaoNovo::bntConfirmarClick);
    // A new booking starts at the client; an edit at the day.
    (a.codigo == 0 ? ed_cliente : caixaData())->setFocus();
    plataforma::askBeforeDiscarding(this, MENSAGEM);
}

TformAgendaSalaoNovo::~TformAgendaSalaoNovo() = default;

// Enter ignores the keypad modifier, so the numeric keypad's Enter works like Return.
bool TformAgendaSalaoNovo::eventFilter(QObject* o, QEvent* e) {
    if (o == caixaNomeCliente() && e->type() == QEvent::MouseButtonDblClick) {
        PesquisarClienteClick();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (o == ed_servico && enter) {
            // An empty service box moves on to Confirmar instead of adding; see the note in the
            // constructor.
            if (ed_servico->text().trimmed().isEmpty())
                bntConfirmar->setFocus(Qt::TabFocusReason);
            else
                adicionarServicoDigitado();
            return true;
        }
        // Delete on the list removes the focused service, like the button.
        if (o == lista_servicos && k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            btnRemoverServicoClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformAgendaSalaoNovo::ed_clienteExit() {
    bool ok = false;
    const int c = ed_cliente->text().trimmed().toInt(&ok);
    // Text that is not a number only clears the no-show line; the typed name is kept.
    if (!ok) {
        mostrarFaltas();
        return;
    }
    try {
        // An unknown code leaves the name box as it is, so a typed name survives.
        if (const auto nome = atendimento::nomeDoCliente(TformBanco::CONEXAO_BANCO, c)) caixaNomeCliente()->setText(*nome);
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler o cliente."), e);
    }
    mostrarFaltas();
}

void TformAgendaSalaoNovo::PesquisarClienteClick() {
    const auto r = cadastros::escolherNaPesquisa(cadastros::Cadastro::Clientes, this);
    if (!r) return;
    ed_cliente->setText(QString::number(r->value(QStringLiteral("CLI_CODIGO")).toInt()));
    caixaNomeCliente()->setText(r->value(QStringLiteral("CLI_NOME")).toString());
    mostrarFaltas();
}

// The counts are the client's no-shows and cancellations up to today. The label stays empty
// without a valid code, or when the read fails.
void TformAgendaSalaoNovo::mostrarFaltas() {
    bool ok = false;
    const int c = ed_cliente->text().trimmed().toInt(&ok);
    QString texto;
    if (ok) {
        try {
            const agenda::Faltas f = agenda::faltasDoCliente(TformBanco::CONEXAO_BANCO, c, QDate::currentDate());
            texto = agenda::mensagens::faltasNosUltimos12Meses(f.naoCompareceu, f.cancelados);
        } catch (const plataforma::DbError& e) {
            falhou(QStringLiteral("Não foi possível ler as faltas do cliente."), e);
        }
    }
    lb_faltas->setText(texto);
}

void TformAgendaSalaoNovo::seguirServicos() {
    // Does nothing when the end holds (typed, or stored by hand) or the start is not a valid time.
    if (!m_fimSegue) return;
    const QTime inicio = horaDe(caixaInicio()->text());
    if (!inicio.isValid()) return;
    try {
        // The duration of every service in the list is read again each time, so adding or removing
        // one gives the new total.
        const int minutos = agenda::duracaoDosServicos(TformBanco::CONEXAO_BANCO, m_servicos);
        caixaFim()->setText(hhmm(agenda::fimPelaDuracao(inicio, minutos, m_intervalo)));
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler a duração dos serviços."), e);
    }
}

void TformAgendaSalaoNovo::adicionarServico(int codigo) {
    std::optional<atendimento::ItemAVenda> s;
    int minutos = 0;
    try {
        s = atendimento::servicoAVenda(TformBanco::CONEXAO_BANCO, codigo);
        // The duration of this service alone is read only to label its list row. A code already in
        // the list is added again.
        if (s) minutos = agenda::duracaoDosServicos(TformBanco::CONEXAO_BANCO, {codigo});
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler o serviço."), e);
        return;
    }
    if (!s) {
        mensagens().warning(MENSAGEM, QStringLiteral("Nenhum serviço tem o código %1.").arg(codigo));
        return;
    }
    // m_servicos and the list grow together, so row N of the list is always m_servicos[N].
    m_servicos.push_back(codigo);
    lista_servicos->addItem(textoDoServico(codigo, s->nome, minutos));
    lista_servicos->setCurrentRow(lista_servicos->count() - 1);
    seguirServicos();
}

bool TformAgendaSalaoNovo::adicionarServicoDigitado() {
    bool ok = false;
    const int codigo = ed_servico->text().trimmed().toInt(&ok);
    // adicionarServico signals failure only through warnings, so success is judged by whether
    // m_servicos grew.
    const int antes = int(m_servicos.size());
    if (ok) adicionarServico(codigo);
    else mensagens().warning(MENSAGEM, QStringLiteral("Informe o código do serviço."));
    const bool adicionou = int(m_servicos.size()) > antes;
    // On success the box is cleared for the next code; on failure the text is selected, ready to
    // be typed over.
    if (adicionou) ed_servico->clear();
    else ed_servico->selectAll();
    ed_servico->setFocus();
    return adicionou;
}

void TformAgendaSalaoNovo::PesquisarServicoClick() {
    const auto r = cadastros::escolherNaPesquisa(cadastros::Cadastro::Servicos, this);
    if (r) adicionarServico(r->value(QStringLiteral("SER_CODIGO")).toInt());
    ed_servico->setFocus();
}

void TformAgendaSalaoNovo::btnRemoverServicoClick() {
    const int linha = lista_servicos->currentRow();
    // The guard keeps the row inside m_servicos; -1 means no row is focused.
    if (linha < 0 || linha >= int(m_servicos.size())) return;
    // Both lists lose the same index, keeping them in step; the end is then recomputed if it
    // follows the services.
    m_servicos.erase(m_servicos.begin() + linha);
    delete lista_servicos->takeItem(linha);
    seguirServicos();
}

void TformAgendaSalaoNovo::bntConfirmarClick() {
    // A code typed but not yet left has not raised editingFinished (for example when Confirmar is
    // pressed through its mnemonic), so it is resolved to its name first.
    if (ed_cliente->hasFocus()) ed_clienteExit();
    // The name is required, not the code: a client without a registration code is saved with
    // cliente empty.
    if (caixaNomeCliente()->text().trimmed().isEmpty()) {
        mensagens().warning(MENSAGEM, agenda::mensagens::informeCliente());
        PesquisarClienteClick();
        return;
    }
    // Starts from m_a, so the code, professional and status come from the booking as opened, and
    // only the boxes' values replace them.
    agenda::Agendamento a = m_a;
    a.data = QDate::fromString(caixaData()->text(), QStringLiteral("dd/MM/yyyy"));
    a.inicio = horaDe(caixaInicio()->text());
    a.fim = horaDe(caixaFim()->text());
    bool ok = false;
    const int cli = ed_cliente->text().trimmed().toInt(&ok);
    a.cliente = ok ? std::optional<int>(cli) : std::nullopt;
    a.descricao = caixaNomeCliente()->text();
    a.servicos = m_servicos;
    // The end the window computed (from the services) may pass midnight; only an end the
    // user typed, or kept while typing another start, is held to come after the start.
    const bool fimDigitado =
        !m_fimSegue && (caixaFim()->text() != m_fimMostrado || caixaInicio()->text() != hhmm(m_a.inicio));
    try {
        if (a.codigo == 0)
            a.codigo = agenda::agendar(TformBanco::CONEXAO_BANCO, a, fimDigitado);
        else
            agenda::alterarAgendamento(TformBanco::CONEXAO_BANCO, a, fimDigitado);
    } catch (const atendimento::Recusa& r) {
        mensagens().warning(MENSAGEM, r.texto());
        // Back to the box to mend: the day, the end, or the start of a time already taken.
        QLineEdit* caixa = r.texto() == agenda::mensagens::dataInvalida()        ? caixaData()
                           : r.texto() == agenda::mensagens::fimAntesDoInicio() ? caixaFim()
                           : r.texto() == agenda::mensagens::informeCliente()   ? caixaNomeCliente()
                                                                                : caixaInicio();
        caixa->setFocus(Qt::OtherFocusReason);
        caixa->selectAll();
        return;
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível gravar o agendamento."), e);
        return;
    }
    // m_a is updated before accept, so the caller reads the saved booking's code.
    m_a = a;
    accept();
}

// ---- moving a booking ----

TformAgendaMover::TformAgendaMover(const agenda::Agendamento& a, QWidget* parent) : QDialog(parent), m_a(a) {
    setObjectName(QStringLiteral("formAgendaMover"));
    setWindowTitle(QStringLiteral(".:: Mover Agendamento ::."));
    // The header names the booking being moved: client, start and end.
    auto* quem = new QLabel(QStringLiteral("%1, das %2 às %3").arg(a.descricao.trimmed(), hhmm(a.inicio), hhmm(a.fim)), this);
    quem->setObjectName(QStringLiteral("lb_agendamento"));
    QFont negrito = quem->font();
    negrito.setBold(true);
    quem->setFont(negrito);
    // The date box is created without a parent and then given this dialog as its parent, which
    // makes the dialog own it.
    ed_data = plataforma::newDateBox(QStringLiteral("ed_data"));
    ed_data->setParent(this);
    ed_data->setDate(a.data);
    ed_inicio = new QLineEdit(this);
    ed_inicio->setObjectName(QStringLiteral("ed_inicio"));
    ed_inicio->setInputMask(QStringLiteral("99:99;_"));
    ed_inicio->setFixedWidth(ed_inicio->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    ed_inicio->setText(hhmm(a.inicio));
    ed_profissional = new QComboBox(this);
    ed_profissional->setObjectName(QStringLiteral("ed_profissional"));
    ed_profissional->setEditable(false);
    ed_profissional->setMinimumWidth(280);
    try {
        for (const agenda::Profissional& p : agenda::profissionaisDaAgenda(conexao()))
            ed_profissional->addItem(p.nome, p.codigo);
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler os funcionários."), e);
    }
    // A professional missing from the list leaves no item chosen; currentData is then invalid and
    // gives 0 when moving.
    ed_profissional->setCurrentIndex(ed_profissional->findData(a.profissional));
    bntMover = new QPushButton(QStringLiteral("&Mover"), this);
    bntMover->setObjectName(QStringLiteral("bntMover"));
    bntCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    // Neither button is auto-default, so Enter in a box does not move or cancel by itself.
    for (QPushButton* b : {bntMover, bntCancelar}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }

    auto* g = new QGridLayout;
    g->addWidget(quem, 0, 0, 1, 2);
    g->addWidget(plataforma::newBoxLabel(QStringLiteral("&Data"), ed_data), 1, 0);
    auto* horas = new QHBoxLayout;
    horas->addWidget(ed_data);
    horas->addSpacing(12);
    horas->addWidget(plataforma::newBoxLabel(QStringLiteral("&Início"), ed_inicio));
    horas->addWidget(ed_inicio);
    horas->addStretch();
    g->addLayout(horas, 1, 1);
    g->addWidget(plataforma::newBoxLabel(QStringLiteral("&Profissional"), ed_profissional), 2, 0);
    g->addWidget(ed_profissional, 2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntMover);
    botoes->addWidget(bntCancelar);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(g);
    tudo->addStretch();
    tudo->addLayout(botoes);

    setTabOrder(ed_data, ed_inicio);
    setTabOrder(ed_inicio, ed_profissional);
    setTabOrder(ed_profissional, bntMover);
    setTabOrder(bntMover, bntCancelar);
    connect(bntMover, &QPushButton::clicked, this, &TformAgendaMover::bntMoverClick);
    connect(bntCancelar, &QPushButton::clicked, this, &TformAgendaMover::reject);
    ed_data->setFocus();
    plataforma::askBeforeDiscarding(this, MENSAGEM);
}

TformAgendaMover::~TformAgendaMover() = default;

void TformAgendaMover::bntMoverClick() {
    // The destination professional comes from the combo's item data: the code, not the name, so
    // namesakes stay distinct.
    const int profissional = ed_profissional->currentData().toInt();
    try {
        agenda::moverAgendamento(conexao(), m_a.codigo, ed_data->date(), horaDe(ed_inicio->text()), profissional);
    } catch (const atendimento::Recusa& r) {
        mensagens().warning(MENSAGEM, r.texto());
        // Nothing left to move: the booking is gone or was started meanwhile.
        if (r.texto() == agenda::mensagens::naoEncontrado() || r.texto() == agenda::mensagens::naoPodeMover()) {
            QDialog::reject();
            return;
        }
        // An invalid date goes back to the date box; any other refusal, such as a taken time,
        // selects the start for retyping.
        if (r.texto() == agenda::mensagens::dataInvalida()) {
            ed_data->setFocus(Qt::OtherFocusReason);
        } else {
            ed_inicio->setFocus(Qt::OtherFocusReason);
            ed_inicio->selectAll();
        }
        return;
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível mover o agendamento."), e);
        return;
    }
    accept();
}

// ---- openers ----

void abrirAgenda(QWidget* pai) {
    // The team's book opens modally, and this call returns only when it is closed.
    TformAgendaEquipe j(pai);
    j.exec();
}

}  // namespace atendimento_janelas

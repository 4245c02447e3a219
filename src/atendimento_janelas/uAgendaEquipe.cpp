/*
 * The team's booking window. A calendar picks the day, and VisaoDoDia draws either one column per
 * professional or the seven days of one professional's week. A list on the left shows today's
 * arrivals and marks the next one expected. Loading runs carregarGrade (team, slots, interval),
 * then carregarDia (columns and blocks, keeping the focused cell), then carregarChegadas; none of
 * them reads anything before the first show sets m_mostrada. The view's signals and the booking
 * menu reach handlers that act on the focused cell's block, then read the day again and refocus
 * that booking. Committed changes seen by the subscription reload the same way, and a 30-second
 * timer keeps the arrivals current.
 */
#include "uAgendaEquipe.h"

#include <QApplication>
#include <algorithm>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "Assinatura.h"
#include "Atendimentos.h"
#include "DbError.h"
#include "MessageBoxes.h"
#include "Relatorios.h"
#include "Textos.h"
#include "VisaoDoDia.h"
#include "Visualizador.h"
#include "uFichaCliente.h"
#include "funcaoFormatarTelefone.h"
#include "funcaoVersaoExe.h"
#include "uAgendaSalao.h"
#include "uBanco.h"
#include "uController.h"
#include "uModuloVariaveisGlobais.h"
#include "uPesquisaCadastro.h"

using plataforma::mensagens;

namespace atendimento_janelas {

namespace {

QString conexao() { return TformBanco::CONEXAO_BANCO; }
const QString MENSAGEM = QStringLiteral("Mensagem");

// An invalid time gives an empty string, so a missing start or end shows as blank in the list and
// in the printed rows.
QString hhmm(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(); }

// Every database failure in this window goes through here, with the window's caption and the
// phrase that says what could not be done.
void falhou(const QString& frase, const plataforma::DbError& e) {
    plataforma::erroDeBanco(legendaComTitulo(), frase, e);
}

// "seg 16/03": a day of a week's columns.
QString tituloDoDia(const QDate& d) {
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so subtracting one indexes this array. For
    // example, Monday 16/03 gives index 0 and the title "seg 16/03".
    static const char* const dias[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(dias[d.dayOfWeek() - 1]), d.toString(QStringLiteral("dd/MM")));
}

QPushButton* botao(const QString& texto, const char* nome, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    // With autoDefault off, none of these buttons becomes the dialog's default button, which Enter
    // would otherwise click while the grid or the list has focus.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

QString modeloDoDia() { return QStringLiteral("relatorios/AgendaDoDia.fr3"); }

// Builds the single "Dia" table for the day's print: professionals in the order given, each one's
// bookings of that day sorted by start. stable_sort keeps two bookings with the same start in
// their order in blocos. With comFaltas false, blocks whose ocupa() is false are left out.
relatorios::Fontes fontesDoDia(const QDate& dia, const std::vector<agenda::Profissional>& profissionais,
                               const std::vector<agenda::BlocoDaAgenda>& blocos, bool comFaltas) {
    auto t = std::make_shared<relatorios::Tabela>();
    t->colunas = {QStringLiteral("PROFISSIONAL_CODIGO"), QStringLiteral("PROFISSIONAL"), QStringLiteral("DIA"), QStringLiteral("HORARIO"),
                  QStringLiteral("CLIENTE"), QStringLiteral("TELEFONE"), QStringLiteral("SERVICOS"),
                  QStringLiteral("SITUACAO")};
    // One info entry per column, eight in all, matching the names above.
    t->info.resize(size_t(t->colunas.size()));
    // Every row carries the same day, so its long form is computed once.
    const QString porExtenso = dataPorExtenso(dia);
    for (const agenda::Profissional& p : profissionais) {
        std::vector<const agenda::BlocoDaAgenda*> dele;
        for (const auto& b : blocos)
            if (b.profissional == p.codigo && b.data == dia && (comFaltas || b.ocupa())) dele.push_back(&b);
        std::stable_sort(dele.begin(), dele.end(), [](auto* a, auto* b) { return a->inicio < b->inicio; });
        for (const agenda::BlocoDaAgenda* b : dele) {
            QStringList fones;
            // The mobile number comes first, then the other phone; blank ones are skipped. With
            // only the second one set, the cell holds just that number, formatted, with no " / ".
            for (const QString& f : {b->celular, b->telefone})
                if (!f.isEmpty()) fones << funcaoFormatarTelefone(f);
            // Each professional's page goes by the code: two of the same name get a page each.
            t->linhas << QVariantList{p.codigo, p.nome, porExtenso,
                                      QStringLiteral("%1 - %2").arg(hhmm(b->inicio), hhmm(b->fim)), b->descricao,
                                      fones.join(QStringLiteral(" / ")), b->servicos.join(QStringLiteral(", ")),
                                      agenda::nomeDoStatus(b->status)};
        }
    }
    relatorios::Fontes f;
    f.insert(QStringLiteral("Dia"), relatorios::Fonte{{}, {}, {}, {}, t});
    f.insert(QStringLiteral("Empresa"), relatorios::fonteDaEmpresa());
    return f;
}

// Nothing is read from the database here. carregarDia returns early until the first show, so
// selecting today's date at the end loads nothing; showEvent does the first load.
TformAgendaEquipe::TformAgendaEquipe(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formAgendaEquipe"));
    setWindowTitle(QStringLiteral(".:: Agendamento de Clientes ::."));
    resize(1240, 700);

    visao = new VisaoDoDia(this);
    const PecasDoDia pecas = criarPecasDoDia(this);
    MonthCalendar1 = pecas.calendario;
    MonthCalendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    MonthCalendar1->setFixedWidth(250);
    lb_data_extenso = pecas.porExtenso;
    lb_sem_horarios = pecas.semHorarios;
    chkMostrarFaltas = pecas.mostrarFaltas;

    btnAnterior = botao(QStringLiteral("< Dia &anterior"), "btnAnterior", this);
    btnHoje = botao(QStringLiteral("&Hoje"), "btnHoje", this);
    btnProximo = botao(QStringLiteral("Próximo &dia >"), "btnProximo", this);
    btnSemana = botao(QStringLiteral("&Semana do profissional"), "btnSemana", this);
    btnSemana->setCheckable(true);
    btnSemana->setToolTip(QStringLiteral("Os sete dias da semana do profissional da coluna em foco"));
    // TabFocus means a click on these buttons leaves keyboard focus in the grid, so its keys keep
    // working after a day is changed with the mouse.
    for (QPushButton* b : {btnAnterior, btnHoje, btnProximo, btnSemana}) b->setFocusPolicy(Qt::TabFocus);
    // The tooltips name the keys that keyPressEvent maps to the same moves.
    btnAnterior->setToolTip(QStringLiteral("Page Up"));
    btnProximo->setToolTip(QStringLiteral("Page Down"));
    btnHoje->setToolTip(QStringLiteral("Home"));
    btnProfissional = botao(QStringLiteral("Agenda do &profissional"), "btnProfissional", this);
    btnProfissional->setToolTip(QStringLiteral("A agenda do profissional da coluna em foco, neste dia"));
    QPushButton* btnAtendimento = Button2 = botao(QStringLiteral("A&tendimento"), "Button2", this);
    bntRelatorios = botao(QStringLiteral("&Relatório"), "bntRelatorios", this);
    btnImprimirDia = botao(QStringLiteral("&Imprimir o dia"), "btnImprimirDia", this);
    btnImprimirDia->setToolTip(QStringLiteral("Uma página por profissional com os agendamentos do dia"));
    QPushButton* fecharJanela = Button1 = botao(QStringLiteral("&Fechar Janela"), "Button1", this);
    for (QPushButton* b : {btnProfissional, btnAtendimento, bntRelatorios, btnImprimirDia, fecharJanela})
        b->setMinimumWidth(120);

    // The legend of the blocks' colours.
    auto* legenda = new QGridLayout;
    int linha = 0;
    // Five legend rows, numbered 0 to 4 by linha++. Cancelled has no swatch of its own: the
    // no-show row names both and is drawn struck out and grey, as the arrivals list draws those
    // bookings.
    for (int status : {agenda::kMarcado, agenda::kConfirmado, agenda::kEmAtendimento, agenda::kFinalizado,
                       agenda::kNaoCompareceu}) {
        auto* amostra = new QLabel(this);
        amostra->setFixedSize(18, 14);
        amostra->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                                   .arg(VisaoDoDia::corDoStatus(status).name()));
        const bool falta = status == agenda::kNaoCompareceu;
        auto* nome = new QLabel(falta ? QStringLiteral("%1 / %2").arg(agenda::nomeDoStatus(agenda::kNaoCompareceu),
                                                                        agenda::nomeDoStatus(agenda::kCancelado))
                                      : agenda::nomeDoStatus(status),
                                this);
        if (falta) {
            QFont riscada = nome->font();
            riscada.setStrikeOut(true);
            nome->setFont(riscada);
            nome->setStyleSheet(QStringLiteral("color: rgb(110, 110, 110);"));
        }
        legenda->addWidget(amostra, linha, 0);
        legenda->addWidget(nome, linha++, 1);
    }
    legenda->setColumnStretch(1, 1);
    auto* teclas = new QLabel(QStringLiteral("Enter: abrir ou agendar   Insert: agendar\n"
                                             "Delete: cancelar   F4: escolher o cliente\n"
                                             "Ctrl+setas: mover   Page Up/Down: outro dia\n"
                                             "Menu ou Shift+F10: ações do agendamento"),
                              this);
    teclas->setObjectName(QStringLiteral("lb_teclas"));
    teclas->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90);"));

    // The front desk.
    lista_chegadas = new QListWidget(this);
    lista_chegadas->setObjectName(QStringLiteral("lista_chegadas"));
    lista_chegadas->setFixedWidth(250);
    lista_chegadas->setWordWrap(true);
    lista_chegadas->setTextElideMode(Qt::ElideRight);
    lista_chegadas->setStyleSheet(QStringLiteral(
        "QListWidget::item { border-bottom: 1px solid rgb(200, 200, 200); padding: 2px; }"
        "QListWidget::item:selected { background-color: rgb(0, 128, 255); color: white; }"));
    // Enter on the list is caught in eventFilter and runs chegou, rather than reaching the dialog.
    lista_chegadas->installEventFilter(this);
    lb_chegadas = new QLabel(QStringLiteral("Che&gadas de hoje"), this);
    lb_chegadas->setObjectName(QStringLiteral("lb_chegadas"));
    // The buddy makes Alt+G move focus to the arrivals list.
    lb_chegadas->setBuddy(lista_chegadas);
    QFont negrito = lb_chegadas->font();
    negrito.setBold(true);
    lb_chegadas->setFont(negrito);
    lb_proxima = new QLabel(this);
    lb_proxima->setObjectName(QStringLiteral("lb_proxima"));
    lb_proxima->setWordWrap(true);
    lb_proxima->setFixedWidth(250);
    btnChegou = botao(QStringLiteral("&Chegou"), "btnChegou", this);
    btnChegou->setToolTip(QStringLiteral("Inicia o atendimento da chegada escolhida (Enter na lista)"));

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(MonthCalendar1);
    esquerda->addLayout(legenda);
    esquerda->addWidget(chkMostrarFaltas);
    esquerda->addSpacing(6);
    auto* tituloChegadas = new QHBoxLayout;
    tituloChegadas->addWidget(lb_chegadas);
    tituloChegadas->addStretch();
    tituloChegadas->addWidget(btnChegou);
    esquerda->addLayout(tituloChegadas);
    esquerda->addWidget(lb_proxima);
    esquerda->addWidget(lista_chegadas, 1);
    esquerda->addWidget(teclas);

    auto* faixa = new QHBoxLayout;
    faixa->addWidget(lb_data_extenso);
    faixa->addStretch();
    faixa->addWidget(btnAnterior);
    faixa->addWidget(btnHoje);
    faixa->addWidget(btnProximo);
    faixa->addSpacing(12);
    faixa->addWidget(btnSemana);
    auto* direita = new QVBoxLayout;
    direita->addLayout(faixa);
    direita->addWidget(lb_sem_horarios);
    direita->addWidget(visao, 1);

    auto* meio = new QHBoxLayout;
    meio->addLayout(esquerda);
    meio->addLayout(direita, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnProfissional);
    botoes->addWidget(btnAtendimento);
    botoes->addWidget(bntRelatorios);
    botoes->addWidget(btnImprimirDia);
    botoes->addStretch();
    botoes->addWidget(fecharJanela);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(meio, 1);
    tudo->addLayout(botoes);

    // Every change of the calendar's day reloads the grid. definirDia and the strip's buttons rely
    // on this: they only change the selection.
    connect(MonthCalendar1, &QCalendarWidget::selectionChanged, this, [this] { carregarDia(); });
    // The checkbox drives two things: the view's drawing of no-shows, and the arrivals list, whose
    // rebuild reads the checkbox itself.
    connect(chkMostrarFaltas, &QCheckBox::toggled, visao, &VisaoDoDia::definirMostrarFaltas);
    connect(chkMostrarFaltas, &QCheckBox::toggled, this, [this] { mostrarChegadas(); });
    connect(btnChegou, &QPushButton::clicked, this, &TformAgendaEquipe::chegou);
    connect(lista_chegadas, &QListWidget::itemDoubleClicked, this, &TformAgendaEquipe::chegou);
    connect(&m_relogio, &QTimer::timeout, this, &TformAgendaEquipe::conferirRelogio);
    // The timer only starts in the first showEvent. Every 30 seconds, conferirRelogio either moves
    // the "next arrival" mark or reads a new day's arrivals.
    m_relogio.setInterval(30 * 1000);
    // In week mode the step is seven days, so the seven columns move by a whole week.
    connect(btnAnterior, &QPushButton::clicked, this, [this] { definirDia(dia().addDays(emSemana() ? -7 : -1)); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { definirDia(dia().addDays(emSemana() ? 7 : 1)); });
    connect(btnHoje, &QPushButton::clicked, this, [this] { definirDia(QDate::currentDate()); });
    // Checked with columns present, this shows the week of the focused column's professional; for
    // example, focus on professional 15's column shows 15's week. Otherwise the team returns, and
    // mostrarSemana(0) also unchecks the button.
    connect(btnSemana, &QPushButton::clicked, this, [this](bool semana) {
        const auto& colunas = visao->colunas();
        if (semana && !colunas.empty()) mostrarSemana(colunas[size_t(visao->coluna())].profissional);
        else mostrarEquipe();
        visao->setFocus();
    });
    connect(btnProfissional, &QPushButton::clicked, this, [this] { abrirAgendaDoProfissional(visao->coluna()); });
    // The operation may change bookings, so the day is read again once it returns.
    connect(btnAtendimento, &QPushButton::clicked, this, [this] {
        controller::executar(controller::Operacao::Atendimento, this);
        carregarDia();
    });
    // This report is always for the current date, not the calendar's day.
    connect(bntRelatorios, &QPushButton::clicked, this,
            [this] { relatorios::imprimirAgendamentos(QDate::currentDate(), this); });
    connect(btnImprimirDia, &QPushButton::clicked, this, &TformAgendaEquipe::imprimirDia);
    connect(fecharJanela, &QPushButton::clicked, this, &QDialog::accept);

    // Enter, Insert, Delete and F4 in the grid arrive here; Delete runs the same cancel as the
    // menu's action.
    connect(visao, &VisaoDoDia::abrirPedido, this, &TformAgendaEquipe::abrirCelula);
    connect(visao, &VisaoDoDia::novoPedido, this, &TformAgendaEquipe::novoNaCelula);
    connect(visao, &VisaoDoDia::cancelarPedido, this, &TformAgendaEquipe::cancelarDaCelula);
    connect(visao, &VisaoDoDia::clientePedido, this, &TformAgendaEquipe::escolherCliente);
    connect(visao, &VisaoDoDia::moverPedido, this, &TformAgendaEquipe::mover);
    connect(visao, &VisaoDoDia::cabecalhoClicado, this, &TformAgendaEquipe::abrirAgendaDoProfissional);

    // The booking's menu, as in the per-professional book.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("menuDoAgendamento"));
    m_confirmar = m_menu->addAction(QStringLiteral("&Marcar como Confirmado..."), this, &TformAgendaEquipe::confirmarDaCelula);
    m_iniciar = m_menu->addAction(QStringLiteral("&Iniciar Atendimento..."), this, &TformAgendaEquipe::iniciarDaCelula);
    m_faltou = m_menu->addAction(QStringLiteral("Não &Compareceu..."), this, &TformAgendaEquipe::faltaDaCelula);
    m_cancelar = m_menu->addAction(QStringLiteral("Cancelar A&gendamento..."), this, &TformAgendaEquipe::cancelarDaCelula);
    m_mover = m_menu->addAction(QStringLiteral("Mo&ver para..."), this, &TformAgendaEquipe::moverDaCelula);
    m_menu->addSeparator();
    m_novo = m_menu->addAction(QStringLiteral("&Novo..."), this, &TformAgendaEquipe::novoNaCelula);
    m_editar = m_menu->addAction(QStringLiteral("&Editar..."), this, &TformAgendaEquipe::abrirCelula);
    m_menu->addSeparator();
    m_ficha = m_menu->addAction(QStringLiteral("Fic&ha do Cliente..."), this, [this] {
        if (const agenda::BlocoDaAgenda* b = visao->blocoAtual()) abrirFichaDoCliente(b->cliente, this);
    });
    // No menu is shown when menuDaCelula returns null, that is, with no columns or when the
    // focused row has no valid time.
    connect(visao, &VisaoDoDia::menuPedido, this, [this](const QPoint& onde) {
        if (QMenu* m = menuDaCelula()) m->popup(onde);
    });

    // Committed changes, from this window or another: the bookings read again; a change of
    // the team or of the settings reads the columns again too. The focused cell stays.
    new plataforma::Assinatura(this,
                               {plataforma::Entidade::Agenda, plataforma::Entidade::Atendimentos,
                                plataforma::Entidade::Funcionarios, plataforma::Entidade::Config},
                               [this](const QList<plataforma::Assinatura::Aviso>& avisos) {
                                   // Notices before the first show are dropped; the first show
                                   // loads everything anyway.
                                   if (!m_mostrada) return;
                                   // A team or settings notice reads the columns, slots and
                                   // interval first, so carregarDia builds the new grid. One such
                                   // notice is enough, hence the break.
                                   for (const auto& a : avisos)
                                       if (a.entidade == plataforma::Entidade::Funcionarios ||
                                           a.entidade == plataforma::Entidade::Config) {
                                           carregarGrade();
                                           break;
                                       }
                                   carregarDia();
                                   carregarChegadas();
                               });

    // Tab from the grid goes straight to the bottom row of buttons.
    setTabOrder(visao, btnProfissional);
    MonthCalendar1->setSelectedDate(QDate::currentDate());
}

TformAgendaEquipe::~TformAgendaEquipe() = default;

// Runs its loads only once. m_mostrada is set before them because each of them returns while it is
// false. The order matters: carregarDia builds columns from m_profissionais and m_horarios, which
// carregarGrade fills. The first show then puts focus on the first column's first slot.
void TformAgendaEquipe::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_mostrada) return;
    m_mostrada = true;
    carregarGrade();
    carregarDia();
    carregarChegadas();
    m_relogio.start();
    visao->definirCelula(0, 0);
    visao->setFocus();
}

// Return or keypad Enter with no other modifier starts the chosen arrival and is consumed, so the
// dialog never sees it. All other events pass on.
bool TformAgendaEquipe::eventFilter(QObject* o, QEvent* e) {
    if (o == lista_chegadas && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            chegou();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// A valid m_agora replaces the system clock. Passing an invalid QDateTime to definirAgora goes
// back to the real time.
QDateTime TformAgendaEquipe::agora() const { return m_agora.isValid() ? m_agora : QDateTime::currentDateTime(); }

void TformAgendaEquipe::definirAgora(const QDateTime& a) {
    m_agora = a;
    // The list follows the new time at once instead of waiting for the timer.
    conferirRelogio();
}

// When the date has changed since the arrivals were read, they are read for the new date. For
// example, a list read at 23:59 on 16/03 is re-read for 17/03 at the first tick after midnight.
// Otherwise only the marks and the "next" line are redrawn.
void TformAgendaEquipe::conferirRelogio() {
    if (!m_mostrada) return;
    if (agora().date() != m_diaDasChegadas) return carregarChegadas();
    mostrarChegadas();
}

void TformAgendaEquipe::carregarChegadas() {
    if (!m_mostrada) return;
    m_diaDasChegadas = agora().date();
    try {
        m_chegadas = agenda::chegadasDoDia(conexao(), m_diaDasChegadas);
    } catch (const plataforma::DbError& e) {
        m_chegadas.clear();
        falhou(QStringLiteral("Não foi possível ler as chegadas de hoje."), e);
    }
    mostrarChegadas();
}

int TformAgendaEquipe::chegadaNaLinha(int linha) const {
    const QListWidgetItem* i = lista_chegadas->item(linha);
    // The row's booking code is kept in UserRole. A row with no item, such as -1 when nothing is
    // current, gives 0, which no handler treats as a booking.
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

void TformAgendaEquipe::mostrarChegadas() {
    // The chosen booking is remembered by code, since clear() below drops every item.
    const int escolhida = chegadaNaLinha(lista_chegadas->currentRow());
    m_proxima = agenda::proximaChegada(m_chegadas, agora().time());
    lb_chegadas->setText(QStringLiteral("Che&gadas de hoje (%1)").arg(m_diaDasChegadas.toString(QStringLiteral("dd/MM"))));
    // The blocker keeps the list's signals quiet while it is emptied and refilled.
    const QSignalBlocker bloqueio(lista_chegadas);
    lista_chegadas->clear();
    int linhaEscolhida = -1, linhaProxima = -1;
    for (const agenda::BlocoDaAgenda& b : m_chegadas) {
        // Bookings whose ocupa() is false are hidden while the checkbox is off; otherwise they are
        // drawn struck out and grey.
        const bool falta = !b.ocupa();
        if (falta && !chkMostrarFaltas->isChecked()) continue;
        const QString servicos = b.servicos.isEmpty() ? QString() : b.servicos.join(QStringLiteral(", "));
        const bool proxima = m_proxima && *m_proxima == b.agendamento;
        // Example row for the next arrival, with two services: "► 10:00  <client>\n<professional>
        // · CORTE, ESCOVA · <status>". With no services, the second line skips the middle " · "
        // part.
        auto* item = new QListWidgetItem(
            QStringLiteral("%1%2  %3\n%4%5 · %6")
                .arg(proxima ? QStringLiteral("► ") : QString(), hhmm(b.inicio), b.descricao, b.profissionalNome,
                     servicos.isEmpty() ? QString() : QStringLiteral(" · ") + servicos, agenda::nomeDoStatus(b.status)),
            lista_chegadas);
        item->setData(Qt::UserRole, b.agendamento);
        item->setToolTip(QStringLiteral("%1 (%2)").arg(VisaoDoDia::textoCompleto(b), b.profissionalNome));
        // The next arrival is yellow and bold instead of its status colour.
        item->setBackground(proxima ? QColor(255, 236, 130) : VisaoDoDia::corDoStatus(b.status));
        QFont f = lista_chegadas->font();
        f.setBold(proxima);
        f.setStrikeOut(falta);
        item->setFont(f);
        if (falta) item->setForeground(QColor(110, 110, 110));
        // Items are only appended, so count() - 1 is the row just added.
        if (b.agendamento == escolhida) linhaEscolhida = lista_chegadas->count() - 1;
        if (proxima) linhaProxima = lista_chegadas->count() - 1;
    }
    // The list is also empty when every booking of the day is hidden as a no-show or cancelled.
    if (lista_chegadas->count() == 0) {
        lb_proxima->setText(QStringLiteral("Nenhum agendamento para hoje."));
    } else if (linhaProxima >= 0) {
        // linhaProxima is only set when a row's code equals *m_proxima, so m_proxima is set and
        // find_if finds that booking in m_chegadas.
        const auto& b = *std::find_if(m_chegadas.begin(), m_chegadas.end(),
                                      [&](const auto& c) { return c.agendamento == *m_proxima; });
        lb_proxima->setText(QStringLiteral("Próxima: %1 %2 (%3)").arg(hhmm(b.inicio), b.descricao, b.profissionalNome));
    } else {
        lb_proxima->setText(QStringLiteral("Nenhuma chegada aguardada a partir de agora."));
    }
    // The chosen arrival stays chosen; otherwise the next one is.
    const int linha = linhaEscolhida >= 0 ? linhaEscolhida : linhaProxima >= 0 ? linhaProxima : 0;
    if (lista_chegadas->count() > 0) lista_chegadas->setCurrentRow(linha);
    // The button has nothing to start on an empty list.
    btnChegou->setEnabled(lista_chegadas->count() > 0);
}

void TformAgendaEquipe::chegou() {
    const int codigo = chegadaNaLinha(lista_chegadas->currentRow());
    const auto b = std::find_if(m_chegadas.begin(), m_chegadas.end(),
                                [&](const auto& c) { return c.agendamento == codigo; });
    // A code of 0 or one that is no longer among the arrivals only beeps.
    if (codigo == 0 || b == m_chegadas.end()) {
        QApplication::beep();
        return;
    }
    // The focus is put back after the start and both reloads, but only when the widget that had it
    // belongs to this window.
    QWidget* antes = QApplication::focusWidget();
    iniciarAtendimentoDoAgendamento(this, codigo, b->status);
    carregarDia();
    carregarChegadas();
    visao->localizar(codigo);
    if (antes && antes->window() == this) antes->setFocus();
}

// Only keys the focused widget left unhandled reach here. Page Up and Page Down step a day, or a
// week in week mode, and Home goes to today. The keypad modifier is masked out, so those keys on
// the number pad also count. Anything else goes to QDialog.
void TformAgendaEquipe::keyPressEvent(QKeyEvent* e) {
    const auto mod = e->modifiers() & ~Qt::KeypadModifier;
    if (mod == Qt::NoModifier) {
        const int passo = emSemana() ? 7 : 1;
        if (e->key() == Qt::Key_PageUp) return definirDia(dia().addDays(-passo));
        if (e->key() == Qt::Key_PageDown) return definirDia(dia().addDays(passo));
        if (e->key() == Qt::Key_Home) return definirDia(QDate::currentDate());
    }
    QDialog::keyPressEvent(e);
}

// The calendar's selection is the only store of the day; setting it loads the grid through
// selectionChanged.
QDate TformAgendaEquipe::dia() const { return MonthCalendar1->selectedDate(); }
void TformAgendaEquipe::definirDia(const QDate& d) { MonthCalendar1->setSelectedDate(d); }

// A code of 0 is the team view. The button's check follows the code, and the strip's texts are set
// from emSemana() only after m_semanaDe has changed.
void TformAgendaEquipe::mostrarSemana(int profissional) {
    m_semanaDe = profissional;
    btnSemana->setChecked(profissional != 0);
    // In a week the strip's buttons go a week at a time.
    btnAnterior->setText(emSemana() ? QStringLiteral("< Semana &anterior") : QStringLiteral("< Dia &anterior"));
    btnProximo->setText(emSemana() ? QStringLiteral("Pró&xima semana >") : QStringLiteral("Próximo &dia >"));
    carregarDia();
}

void TformAgendaEquipe::mostrarEquipe() { mostrarSemana(0); }

QString TformAgendaEquipe::nomeDoProfissional(int codigo) const {
    for (const auto& p : m_profissionais)
        if (p.codigo == codigo) return p.nome;
    return {};
}

// Each read replaces its member in turn, so if a later read throws, the earlier ones already hold
// new data while the rest keep the old. The "no slots" label shows whenever no slots are held.
void TformAgendaEquipe::carregarGrade() {
    try {
        m_profissionais = agenda::profissionaisDaEquipe(conexao());
        m_horarios = agenda::horariosGravados(conexao());
        m_intervalo = agenda::intervaloDaAgenda(conexao());
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler a agenda."), e);
    }
    lb_sem_horarios->setVisible(m_horarios.empty());
}

// Keeps the focused cell on the same professional (team view) or date (week view), and on the same
// row index, which the view clamps.
void TformAgendaEquipe::carregarDia() {
    if (!m_mostrada) return;
    const QDate d = dia();
    // The focused cell stays on its professional (or day) and slot.
    const auto& antes = visao->colunas();
    const ColunaDaVisao emFoco = antes.empty() ? ColunaDaVisao{} : antes[size_t(visao->coluna())];
    const int linha = visao->linha();

    std::vector<ColunaDaVisao> colunas;
    if (emSemana()) {
        // Monday of d's week. For example, Wednesday 18/03 (dayOfWeek 3) gives 18/03 - 2 = 16/03,
        // so the columns run from 16/03 to 22/03 and focus lands on column 2.
        const QDate segunda = d.addDays(1 - d.dayOfWeek());
        for (int i = 0; i < 7; ++i) colunas.push_back({m_semanaDe, segunda.addDays(i), tituloDoDia(segunda.addDays(i))});
        lb_data_extenso->setText(QStringLiteral("%1: semana de %2 a %3")
                                     .arg(nomeDoProfissional(m_semanaDe), segunda.toString(QStringLiteral("dd/MM")),
                                          segunda.addDays(6).toString(QStringLiteral("dd/MM/yyyy"))));
    } else {
        for (const auto& p : m_profissionais) colunas.push_back({p.codigo, d, p.nome});
        lb_data_extenso->setText(dataPorExtenso(d));
    }
    // If the focused professional is no longer in the team, the focus falls back to column 0. The
    // loop checks every column, so the last match would win.
    int coluna = 0;
    for (size_t c = 0; c < colunas.size(); ++c)
        if (emSemana() ? colunas[c].data == d : colunas[c].profissional == emFoco.profissional) coluna = int(c);

    std::vector<agenda::BlocoDaAgenda> blocos;
    try {
        if (emSemana()) {
            // Seven columns were just pushed, so front() is that week's Monday.
            blocos = agenda::semanaDoProfissional(conexao(), m_semanaDe, colunas.front().data);
        } else {
            std::vector<int> codigos;
            for (const auto& p : m_profissionais) codigos.push_back(p.codigo);
            blocos = agenda::diaDaEquipe(conexao(), d, codigos);
        }
    } catch (const plataforma::DbError& e) {
        // A failed read leaves blocos empty, and the grid is still drawn, with no bookings.
        falhou(QStringLiteral("Não foi possível ler a agenda."), e);
    }
    // The grid goes in before the blocks and the cell, so the blocks are placed on the new columns
    // and slots and definirCelula clamps against them.
    visao->definirGrade(std::move(colunas), m_horarios, m_intervalo);
    visao->definirBlocos(std::move(blocos));
    visao->definirCelula(coluna, linha);
}

// When agendamentoParaAbrir sets sumiu, the day is read again. The optional is passed back as it
// came, and callers stop when it is empty.
std::optional<agenda::Agendamento> TformAgendaEquipe::agendamentoLido(int codigo) {
    bool sumiu = false;
    const std::optional<agenda::Agendamento> a = agendamentoParaAbrir(codigo, &sumiu);
    if (sumiu) carregarDia();
    return a;
}

// Opens the booking dialog modally. The day is read again even when the dialog is cancelled, but
// only a saved booking, known by j.codigo(), gets the focus.
void TformAgendaEquipe::editar(const agenda::Agendamento& a) {
    TformAgendaSalaoNovo j(a, nomeDoProfissional(a.profissional), this);
    const bool gravou = j.exec() == QDialog::Accepted;
    carregarDia();
    if (gravou) visao->localizar(j.codigo());
}

void TformAgendaEquipe::abrirCelula() {
    const agenda::BlocoDaAgenda* b = visao->blocoAtual();
    // A free cell, or a block whose ocupa() is false, opens a new booking, as the menu's "Novo"
    // does for such cells. A live booking is read fresh from the database before editing.
    if (!b || !b->ocupa()) return novoNaCelula();
    if (const auto a = agendamentoLido(b->agendamento)) editar(*a);
}

void TformAgendaEquipe::novoNaCelula() {
    const auto& colunas = visao->colunas();
    const QTime hora = visao->horaDaLinha(visao->linha());
    // A new booking needs a column and a row with a valid time; otherwise this only beeps.
    if (colunas.empty() || !hora.isValid()) {
        QApplication::beep();
        return;
    }
    const ColunaDaVisao& c = colunas[size_t(visao->coluna())];
    agenda::Agendamento a;
    a.profissional = c.profissional;
    a.data = c.data;
    a.inicio = hora;
    // Starts with the end that fimAutomatico gives for that start and with status kMarcado; the
    // dialog shows these as its defaults.
    a.fim = agenda::fimAutomatico(hora);
    a.status = agenda::kMarcado;
    editar(a);
}

QMenu* TformAgendaEquipe::menuDaCelula() {
    if (visao->colunas().empty() || !visao->horaDaLinha(visao->linha()).isValid()) return nullptr;
    const agenda::BlocoDaAgenda* b = visao->blocoAtual();
    // Confirm is offered for kMarcado or status 0, start and edit for any block, no-show and
    // cancel only when aguardado(), and move only for a live block. The client's record is offered
    // only when the client code is positive.
    const bool marcado = b && (b->status == agenda::kMarcado || b->status == 0);
    const bool aguardado = b && b->aguardado();
    const bool vivo = b && b->ocupa();
    m_confirmar->setVisible(marcado);
    m_iniciar->setVisible(b != nullptr);
    m_faltou->setVisible(aguardado);
    m_cancelar->setVisible(aguardado);
    m_mover->setVisible(vivo);
    // A no-show or a cancelled booking left its time free for another.
    m_novo->setVisible(!vivo);
    m_editar->setVisible(b != nullptr);
    m_ficha->setVisible(b && b->cliente.value_or(0) > 0);
    return m_menu;
}

void TformAgendaEquipe::depoisDaAcao(int agendamento) {
    carregarDia();
    carregarChegadas();
    visao->localizar(agendamento);
    // Focus goes back to the grid only when this window is active or nothing else holds focus, so
    // another window in front keeps its own.
    if (isActiveWindow() || !QApplication::focusWidget()) visao->setFocus();
}

void TformAgendaEquipe::naCelula(const std::function<void(const agenda::BlocoDaAgenda&)>& acao) {
    const agenda::BlocoDaAgenda* b = visao->blocoAtual();
    // Every menu action and Delete need a block in the focused cell; a free cell only beeps.
    if (!b) {
        QApplication::beep();
        return;
    }
    // A copy: the view is read again while the action runs.
    const agenda::BlocoDaAgenda bloco = *b;
    acao(bloco);
    // The day is read again and the booking refocused even when the action changed nothing.
    depoisDaAcao(bloco.agendamento);
}

void TformAgendaEquipe::confirmarDaCelula() {
    naCelula([](const agenda::BlocoDaAgenda& b) { confirmarAgendamento(b.agendamento); });
}

void TformAgendaEquipe::iniciarDaCelula() {
    naCelula([this](const agenda::BlocoDaAgenda& b) { iniciarAtendimentoDoAgendamento(this, b.agendamento, b.status); });
}

void TformAgendaEquipe::faltaDaCelula() {
    naCelula([](const agenda::BlocoDaAgenda& b) {
        marcarFaltaDoAgendamento(b.agendamento, b.status, agenda::kNaoCompareceu, b.descricao, b.inicio);
    });
}

// Cancelling goes through the same call as a no-show, with kCancelado as the new status.
void TformAgendaEquipe::cancelarDaCelula() {
    naCelula([](const agenda::BlocoDaAgenda& b) {
        marcarFaltaDoAgendamento(b.agendamento, b.status, agenda::kCancelado, b.descricao, b.inicio);
    });
}

void TformAgendaEquipe::moverDaCelula() {
    naCelula([this](const agenda::BlocoDaAgenda& b) { moverAgendamentoNaJanela(this, b.agendamento, b.status); });
}

void TformAgendaEquipe::escolherCliente() {
    const auto& colunas = visao->colunas();
    if (colunas.empty() || visao->horarios().empty()) {
        QApplication::beep();
        return;
    }
    // The booking of the cell gets the client chosen (closing the search chooses nobody); a
    // free cell, a new booking with it.
    const agenda::BlocoDaAgenda* b = visao->blocoAtual();
    // Only a live booking is edited with the client; a free cell, or a block whose ocupa() is
    // false, starts a new booking. The cell, its column (copied, not referenced) and its time are
    // taken before the search opens.
    const int codigo = b && b->ocupa() ? b->agendamento : 0;
    const ColunaDaVisao c = colunas[size_t(visao->coluna())];
    const QTime hora = visao->horaDaLinha(visao->linha());
    const auto r = cadastros::escolherNaPesquisaConfirmada(cadastros::Cadastro::Clientes, this);
    if (!r) return;
    std::optional<agenda::Agendamento> a;
    if (codigo) {
        // The booking is read fresh; if it can no longer be read, nothing opens.
        a = agendamentoLido(codigo);
        if (!a) return;
    } else {
        a = agenda::Agendamento{};
        a->profissional = c.profissional;
        a->data = c.data;
        a->inicio = hora;
        a->fim = agenda::fimAutomatico(hora);
        a->status = agenda::kMarcado;
    }
    // The chosen record's CLI_CODIGO and CLI_NOME overwrite the booking's client and description
    // before the dialog opens.
    a->cliente = r->value(QStringLiteral("CLI_CODIGO")).toInt();
    a->descricao = r->value(QStringLiteral("CLI_NOME")).toString();
    editar(*a);
}

void TformAgendaEquipe::mover(int agendamento, const QDate& d, const QTime& inicio, int profissional,
                              const QRect& ondeCaiu, bool peloMouse) {
    try {
        // The move goes through moverAgendamento, which refuses what the booking rules forbid by
        // throwing atendimento::Recusa.
        agenda::moverAgendamento(conexao(), agendamento, d, inicio, profissional);
    } catch (const atendimento::Recusa& r) {
        // Nothing moved: the block is drawn where it was, the refusal where it was dropped.
        carregarDia();
        visao->localizar(agendamento);
        // A mouse drop gets a beep and the refusal drawn where the block fell; a keyboard move
        // gets a message box.
        if (peloMouse) {
            QApplication::beep();
            visao->mostrarRecusa(ondeCaiu, r.texto());
        } else {
            mensagens().warning(MENSAGEM, r.texto());
        }
        return;
    } catch (const plataforma::DbError& e) {
        // On a database error the view is not read again, so the block stays where it was drawn.
        falhou(QStringLiteral("Não foi possível mover o agendamento."), e);
        return;
    }
    // After a move the block is focused in its new place, or wherever the reload draws it.
    carregarDia();
    visao->localizar(agendamento);
}

// Reads the selected day for the whole team afresh, independent of the view's blocks, so even in
// week mode it prints one team day. The checkbox decides whether no-shows and cancellations are
// printed.
void TformAgendaEquipe::imprimirDia() {
    std::vector<agenda::BlocoDaAgenda> blocos;
    std::vector<int> codigos;
    for (const auto& p : m_profissionais) codigos.push_back(p.codigo);
    try {
        blocos = agenda::diaDaEquipe(conexao(), dia(), codigos);
    } catch (const plataforma::DbError& e) {
        falhou(QStringLiteral("Não foi possível ler a agenda."), e);
        return;
    }
    relatorios::mostrarRelatorio(modeloDoDia(), fontesDoDia(dia(), m_profissionais, blocos, chkMostrarFaltas->isChecked()),
                                 this);
}

void TformAgendaEquipe::abrirAgendaDoProfissional(int coluna) {
    const auto& colunas = visao->colunas();
    // A column outside the grid, such as -1, is ignored.
    if (coluna < 0 || coluna >= int(colunas.size())) return;
    const ColunaDaVisao c = colunas[size_t(coluna)];
    // The professional's own book opens modally on that column's day and professional; in week
    // mode that is the column's date. The day is read again when it closes.
    TformAgendaSalao j(this);
    j.definirDia(c.data);
    j.definirProfissional(c.profissional);
    j.exec();
    carregarDia();
}

}  // namespace atendimento_janelas

/*
 * Walks the day's WhatsApp messages to clients: confirmations of the next working day's bookings,
 * birthdays, and reminders of overdue bills. It records each send. TformMensagensClientes holds
 * the messages in m_mensagens, and m_linhaDoIndice maps each message to its grid row. Each message
 * row's first cell stores the message index, so rows and messages point at each other. carregar
 * rereads everything, and mostrar rebuilds the grid grouped by kind under header rows. Reminders
 * arrive in pages, and lerMaisLembretes appends them as the list is scrolled or the cursor nears
 * the end. TformModelosMensagens edits one template text per kind, keeping unsaved edits until
 * they are saved or the window closes.
 */
#include "uMensagensClientes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "Agenda.h"
#include "DbError.h"
#include "MessageBoxes.h"
#include "PrepararGrade.h"
#include "Textos.h"
#include "funcaoFormatarTelefone.h"
#include "uBanco.h"
#include "uFichaCliente.h"
#include "uModuloVariaveisGlobais.h"

using plataforma::mensagens;
using namespace mensageria;

namespace atendimento_janelas {

namespace {

const QString kLegenda = QStringLiteral("Mensagens aos Clientes");
QString conexao() { return TformBanco::CONEXAO_BANCO; }

// Not auto-default, so Enter is not taken by a focused button. In the grid, Enter is handled by
// the event filter instead.
QPushButton* botao(const QString& texto, const char* nome) {
    auto* b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

QDateEdit* caixaDeData(const char* nome) {
    auto* d = new QDateEdit;
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// The count is passed in because for reminders it is the day's total, not just the rows listed so
// far.
QString tituloDoGrupo(Tipo t, const QDate& diaDosAgendamentos, int n) {
    switch (t) {
        case Tipo::Confirmacao:
            return QStringLiteral("Confirmações dos agendamentos de %1 (%2)")
                .arg(diaDosAgendamentos.toString(QStringLiteral("dd/MM/yyyy")))
                .arg(n);
        case Tipo::Aniversario: return QStringLiteral("Aniversários (%1)").arg(n);
        case Tipo::Lembrete: return QStringLiteral("Lembretes de contas vencidas (%1)").arg(n);
    }
    return {};
}

// Counts only the reminders already loaded. m_lembretes holds the day's total.
int lembretesListados(const std::vector<Mensagem>& mensagens) {
    return int(std::count_if(mensagens.begin(), mensagens.end(), [](const Mensagem& m) { return m.tipo == Tipo::Lembrete; }));
}

// Returns empty for AEnviar. enviar only calls this for messages that cannot be sent.
QString porqueNaoEnvia(const Mensagem& m) {
    switch (m.situacao) {
        case Situacao::Enviada:
            return QStringLiteral("Esta mensagem já foi %1.").arg(m.descricaoDaSituacao());
        case Situacao::SemCelular:
            return QStringLiteral("O cliente não tem celular cadastrado: inclua o celular no cadastro do cliente.");
        case Situacao::NaoQuer: return QStringLiteral("O cliente pediu para não receber mensagens.");
        case Situacao::AEnviar: break;
    }
    return {};
}

}  // namespace

TformMensagensClientes::TformMensagensClientes(QWidget* parent, const QDate& hoje) : QDialog(parent) {
    setObjectName(QStringLiteral("TformMensagensClientes"));
    setWindowTitle(QStringLiteral(".:: Mensagens aos Clientes ::."));
    auto* principal = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    ed_dia = caixaDeData("ed_dia");
    ed_agendamentos = caixaDeData("ed_agendamentos");
    auto* rDia = new QLabel(QStringLiteral("&Dia:"));
    rDia->setBuddy(ed_dia);
    auto* rAgenda = new QLabel(QStringLiteral("&Agendamentos de:"));
    rAgenda->setBuddy(ed_agendamentos);
    topo->addWidget(rDia);
    topo->addWidget(ed_dia);
    topo->addSpacing(16);
    topo->addWidget(rAgenda);
    topo->addWidget(ed_agendamentos);
    topo->addStretch(1);
    principal->addLayout(topo);

    grade = new QTableWidget(0, 5);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("Celular"), QStringLiteral("Tipo"),
                                      QStringLiteral("Mensagem"), QStringLiteral("Situação")});
    plataforma::prepararGrade(grade, {.esticar = 3});
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setColumnWidth(0, 180);
    grade->setColumnWidth(1, 115);
    // The kind with the booking's longest status still listed reads whole.
    grade->setColumnWidth(2, grade->fontMetrics().horizontalAdvance(QStringLiteral("Confirmação - EM ATENDIMENTO")) + 16);
    grade->setColumnWidth(4, 200);
    grade->setWordWrap(false);
    grade->installEventFilter(this);
    // The reminders come a page at a time, as the list goes down.
    connect(grade->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        const QScrollBar* barra = grade->verticalScrollBar();
        // Loads more once the bar is within one page of the bottom. For example, with a maximum of
        // 1000 and a page step of 200, it loads from 800 on. lerMaisLembretes ignores the scroll
        // changes mostrar causes while it rebuilds the grid.
        if (valor >= barra->maximum() - barra->pageStep()) lerMaisLembretes();
    });
    // The keyboard path: moving the cursor near the last rows also loads the next page.
    connect(grade, &QTableWidget::currentCellChanged, this, [this](int linha) { perto(linha); });
    principal->addWidget(grade, 1);

    lb_resumo = new QLabel;
    lb_resumo->setObjectName(QStringLiteral("lb_resumo"));
    lb_resumo->setWordWrap(true);
    principal->addWidget(lb_resumo);

    auto* rodape = new QHBoxLayout;
    bntEnviar = botao(QStringLiteral("&Enviar (Enter)"), "bntEnviar");
    bntEnviarTodas = botao(QStringLiteral("Enviar &todas"), "bntEnviarTodas");
    bntConfirmar = botao(QStringLiteral("&Confirmar agendamento (F6)"), "bntConfirmar");
    bntModelos = botao(QStringLiteral("&Modelos..."), "bntModelos");
    bntFicha = botao(QStringLiteral("Fic&ha do Cliente"), "bntFicha");
    bntFechar = botao(QStringLiteral("&Fechar"), "bntFechar");
    for (QPushButton* b : {bntEnviar, bntEnviarTodas, bntConfirmar, bntModelos, bntFicha}) rodape->addWidget(b);
    rodape->addStretch(1);
    rodape->addWidget(bntFechar);
    principal->addLayout(rodape);

    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, &TformMensagensClientes::confirmarAgendamento);
    connect(bntEnviar, &QPushButton::clicked, this, &TformMensagensClientes::enviarAtual);
    connect(bntEnviarTodas, &QPushButton::clicked, this, &TformMensagensClientes::enviarTodas);
    connect(bntConfirmar, &QPushButton::clicked, this, &TformMensagensClientes::confirmarAgendamento);
    connect(bntModelos, &QPushButton::clicked, this, &TformMensagensClientes::editarModelos);
    connect(bntFicha, &QPushButton::clicked, this, &TformMensagensClientes::abrirFicha);
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::reject);
    ed_dia->installEventFilter(this);
    ed_agendamentos->installEventFilter(this);

    // Both dates are set before their dateChanged handlers are connected, so building the window
    // loads nothing. abrirMensagensClientes calls carregar itself.
    ed_dia->setDate(hoje);
    try {
        ed_agendamentos->setDate(proximoDiaDeExpediente(conexao(), hoje));
    } catch (const plataforma::DbError&) {
        // If the database cannot say which day is the next working day, the next calendar day is
        // used.
        ed_agendamentos->setDate(hoje.addDays(1));
    }
    // A new day brings its own next working day; either day reads the list again.
    connect(ed_dia, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        QDate proximo = d.addDays(1);
        try {
            proximo = proximoDiaDeExpediente(conexao(), d);
        } catch (const plataforma::DbError&) {
        }
        // If the date already matches, setDate would emit no dateChanged, so the load is called
        // directly. Otherwise the other box's handler loads. Either way the list loads exactly
        // once.
        if (ed_agendamentos->date() == proximo) carregar();
        else ed_agendamentos->setDate(proximo);
    });
    connect(ed_agendamentos, &QDateEdit::dateChanged, this, [this] { carregar(); });
    resize(1100, 620);
}

void TformMensagensClientes::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    grade->setFocus();
    // Deferred to the event loop, after the show has been processed, so the window takes
    // activation if it did not get it.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !isActiveWindow()) activateWindow();
    });
}

bool TformMensagensClientes::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Enter in the grid sends the current row's message and is consumed, so the dialog never
        // sees it.
        if (enter && o == grade) {
            enviarAtual();
            return true;
        }
        // Enter goes from box to box, then to the list.
        if (enter && o == ed_dia) {
            ed_agendamentos->setFocus();
            return true;
        }
        if (enter && o == ed_agendamentos) {
            grade->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Header rows carry no index and give null. The pointer points into m_mensagens and does not
// outlive a reload or a push_back there.
const Mensagem* TformMensagensClientes::mensagemDaLinha(int linha) const {
    if (linha < 0 || linha >= grade->rowCount() || !grade->item(linha, 0)) return nullptr;
    const QVariant i = grade->item(linha, 0)->data(Qt::UserRole);
    if (!i.isValid()) return nullptr;
    return &m_mensagens[size_t(i.toInt())];
}

// Gives the message index of the current row, or -1 on a header row or when no row is current.
int TformMensagensClientes::indiceAtual() const {
    const int linha = grade->currentRow();
    if (linha < 0 || !grade->item(linha, 0)) return -1;
    const QVariant i = grade->item(linha, 0)->data(Qt::UserRole);
    return i.isValid() ? i.toInt() : -1;
}

// The current message index is kept so the same index is selected again after the rebuild. On a
// database error everything is emptied and false is returned, and abrirMensagensClientes then does
// not open the window.
bool TformMensagensClientes::carregar() {
    const int atual = indiceAtual();
    try {
        // As many reminders as were listed, so the current row stays where it was.
        InicioDoDia inicio = inicioDoDia(conexao(), ed_dia->date(), ed_agendamentos->date(),
                                         std::max(kLembretesPorPagina, lembretesListados(m_mensagens)));
        m_mensagens = std::move(inicio.mensagens);
        m_lembretes = inicio.lembretes;
        m_haMaisLembretes = inicio.haMaisLembretes;
        m_fimDosLembretes = inicio.fimDosLembretes;
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Não foi possível ler as mensagens do dia."), e);
        m_mensagens.clear();
        m_lembretes = 0;
        m_haMaisLembretes = false;
        mostrar(-1);
        return false;
    }
    mostrar(atual);
    return true;
}

// Does nothing while mostrar rebuilds the grid, and when no pages are left. Continues from the
// m_fimDosLembretes cursor. A failure clears m_haMaisLembretes, so further scrolling does not
// repeat the error. Returns true only when a page was added, which is what enviarTodas tests.
bool TformMensagensClientes::lerMaisLembretes() {
    if (!m_haMaisLembretes || m_mostrando) return false;
    PaginaDeLembretes p;
    try {
        p = lembretesDoDia(conexao(), ed_dia->date(), m_fimDosLembretes, kLembretesPorPagina);
    } catch (const plataforma::DbError& e) {
        m_haMaisLembretes = false;
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Não foi possível ler os lembretes seguintes."), e);
        return false;
    }
    m_haMaisLembretes = p.haMais;
    m_fimDosLembretes = p.fim;
    // The reminders are the list's last group: the page goes onto its end.
    for (Mensagem& m : p.mensagens) {
        m_mensagens.push_back(std::move(m));
        // Grown in step with m_mensagens, because acrescentarLinha writes this entry.
        m_linhaDoIndice.push_back(-1);
        acrescentarLinha(m_mensagens.size() - 1);
    }
    mostrarResumo();
    return true;
}

// Loads the next page once the cursor is on one of the last two rows.
void TformMensagensClientes::perto(int linha) {
    if (m_haMaisLembretes && linha >= grade->rowCount() - 2) lerMaisLembretes();
}

// Always appends at the grid's end, so the order of calls decides the grouping. Newlines show as ⏎
// because word wrap is off, and the tooltip holds the full text. Only column 0 stores the message
// index.
void TformMensagensClientes::acrescentarLinha(std::size_t i) {
    const Mensagem& m = m_mensagens[i];
    const int l = grade->rowCount();
    grade->insertRow(l);
    m_linhaDoIndice[i] = l;
    QString tipo = nomeDoTipo(m.tipo);
    if (m.tipo == Tipo::Confirmacao) {
        const QString status = agenda::nomeDoStatus(m.statusDoAgendamento);
        if (!status.isEmpty()) tipo += QStringLiteral(" - ") + status;
    }
    QString texto = m.texto;
    texto.replace(QLatin1Char('\n'), QStringLiteral(" ⏎ "));
    const QString colunas[] = {m.nomeDoCliente, funcaoFormatarTelefone(m.telefone), tipo, texto,
                               m.descricaoDaSituacao()};
    for (int c = 0; c < 5; ++c) {
        auto* item = new QTableWidgetItem(colunas[c]);
        if (c == 3) item->setToolTip(m.texto);
        if (c == 0) item->setData(Qt::UserRole, int(i));
        grade->setItem(l, c, item);
    }
}

void TformMensagensClientes::mostrarResumo() {
    // Counts unloaded reminders too. For example, 7 messages listed, 4 of them reminders, out of
    // 30 reminders in total: 7 + 30 − 4 = 33. aEnviar counts listed messages only, each sendable
    // one adding 1.
    const int dia = int(m_mensagens.size()) + m_lembretes - lembretesListados(m_mensagens);
    int aEnviar = 0;
    for (const Mensagem& m : m_mensagens) aEnviar += m.podeEnviar();
    const QString palavra = dia == 1 ? QStringLiteral("mensagem") : QStringLiteral("mensagens");
    const QString teclas =
        QStringLiteral("Enter envia a mensagem da linha; F6 marca o agendamento como CONFIRMADO.");
    if (m_mensagens.empty())
        lb_resumo->setText(QStringLiteral("Nenhuma mensagem para o dia."));
    else if (!m_haMaisLembretes)
        lb_resumo->setText(QStringLiteral("%1 %2 no dia, %3 a enviar. %4").arg(dia).arg(palavra).arg(aEnviar).arg(teclas));
    else
        lb_resumo->setText(QStringLiteral("%1 %2 no dia; %3 a enviar entre as %4 listadas (os demais lembretes "
                                          "aparecem ao descer a lista). %5")
                               .arg(dia)
                               .arg(palavra)
                               .arg(aEnviar)
                               .arg(m_mensagens.size())
                               .arg(teclas));
}

// m_mostrando stays true until the function returns, even through the early return. For each kind,
// in the order tipos() gives, it adds a bold header row spanning all five columns, then that
// kind's messages.
void TformMensagensClientes::mostrar(int indiceAtual) {
    const QScopedValueRollback mostrando(m_mostrando, true);
    grade->setRowCount(0);
    m_linhaDoIndice.assign(m_mensagens.size(), -1);
    for (Tipo t : tipos()) {
        int n = 0;
        if (t == Tipo::Lembrete)
            n = m_lembretes;
        else
            for (const Mensagem& m : m_mensagens) n += m.tipo == t;
        const int titulo = grade->rowCount();
        grade->insertRow(titulo);
        auto* cab = new QTableWidgetItem(tituloDoGrupo(t, ed_agendamentos->date(), n));
        QFont negrito = cab->font();
        negrito.setBold(true);
        cab->setFont(negrito);
        // No flags, so header rows cannot be selected and mensagemDaLinha returns null for them.
        cab->setFlags(Qt::NoItemFlags);
        cab->setForeground(palette().color(QPalette::WindowText));
        cab->setBackground(palette().color(QPalette::AlternateBase));
        grade->setItem(titulo, 0, cab);
        grade->setSpan(titulo, 0, 1, 5);
        for (size_t i = 0; i < m_mensagens.size(); ++i)
            if (m_mensagens[i].tipo == t) acrescentarLinha(i);
    }
    mostrarResumo();
    // The remembered index is reused only if it is still in range.
    if (indiceAtual >= 0 && size_t(indiceAtual) < m_mensagens.size()) {
        irParaMensagem(indiceAtual);
        return;
    }
    // The first row to send, else the first message.
    for (size_t i = 0; i < m_mensagens.size(); ++i)
        if (m_mensagens[i].podeEnviar()) return irParaMensagem(int(i));
    if (!m_mensagens.empty()) irParaMensagem(0);
}

// The index must be one whose row acrescentarLinha has set; an entry of -1 has no row.
void TformMensagensClientes::irParaMensagem(int indice) {
    const int linha = m_linhaDoIndice[size_t(indice)];
    grade->setCurrentCell(linha, 0);
    grade->scrollToItem(grade->item(linha, 0));
}

// Returns NaoPode for a header row, or for a message that cannot be sent (after saying why), and
// NaoAbriu when the link will not open. Aberta is returned even when the user answers no or
// recording fails.
TformMensagensClientes::Envio TformMensagensClientes::enviar(int linha) {
    const Mensagem* m = mensagemDaLinha(linha);
    if (!m) return Envio::NaoPode;
    if (!m->podeEnviar()) {
        mensagens().information(kLegenda, porqueNaoEnvia(*m));
        return Envio::NaoPode;
    }
    // A copy, because the pointer into m_mensagens would not survive a push_back by
    // lerMaisLembretes while the dialogs below run.
    const Mensagem copia = *m;
    if (!QDesktopServices::openUrl(enderecoWhatsApp(copia.numero.digitos, copia.texto))) {
        mensagens().warning(kLegenda, QStringLiteral("Não foi possível abrir o WhatsApp."));
        return Envio::NaoAbriu;
    }
    const bool enviada = mensagens().question(kLegenda, QStringLiteral("Mensagem enviada?"));
    try {
        // The user's yes or no is recorded together with the employee and the time. A false result
        // means another workstation already recorded the message as sent.
        if (!registrarEnvio(conexao(), copia, enviada, globais().funcionarioCodigo, QDateTime::currentDateTime()))
            mensagens().information(kLegenda, QStringLiteral("Esta mensagem já tinha sido registrada como enviada "
                                                             "em outra estação."));
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Não foi possível registrar a mensagem."), e);
    }
    return Envio::Aberta;
}

bool TformMensagensClientes::enviarAtual() {
    // The index is taken before carregar rebuilds the grid. Reaching the loop below means enviar
    // returned Aberta, so the index is at least 0.
    const int indice = indiceAtual();
    const Envio r = enviar(grade->currentRow());
    if (r != Envio::Aberta) return false;
    carregar();
    // On to the next row still to send, after this one.
    for (size_t i = size_t(indice) + 1; i < m_mensagens.size(); ++i)
        if (m_mensagens[i].podeEnviar()) {
            irParaMensagem(int(i));
            break;
        }
    grade->setFocus();
    return true;
}

void TformMensagensClientes::enviarTodas() {
    // Each message to send, in the list's order, the reminders' further pages read as the
    // walk reaches them; the next opens only after the answer about the last one, on the
    // list as it stands then (another workstation may have sent one).
    const auto mesma = [](const Mensagem& a, const Mensagem& b) {
        // Identifies a message across reloads by kind, client, booking and year, since indices can
        // shift.
        return a.tipo == b.tipo && a.cliente == b.cliente && a.agendamento == b.agendamento && a.ano == b.ano;
    };
    std::size_t desde = 0;
    bool algumaAEnviar = false;
    for (;;) {
        std::size_t proxima = m_mensagens.size();
        for (;;) {
            // Scans from desde for the first message that can be sent. When none is loaded, it
            // fetches the next page of reminders and scans again until a page yields one or none
            // are left.
            for (std::size_t i = desde; i < m_mensagens.size() && proxima == m_mensagens.size(); ++i)
                if (m_mensagens[i].podeEnviar()) proxima = i;
            if (proxima < m_mensagens.size() || !lerMaisLembretes()) break;
        }
        if (proxima == m_mensagens.size()) break;
        algumaAEnviar = true;
        const Mensagem enviada = m_mensagens[proxima];
        grade->setCurrentCell(m_linhaDoIndice[proxima], 0);
        // Only a link that will not open stops the walk. A "no" answer moves on to the next
        // message.
        if (enviar(m_linhaDoIndice[proxima]) == Envio::NaoAbriu) break;
        if (!carregar()) break;
        // On after that message, wherever the list read again has it (where it was, when it
        // left the list: a reminder sent on another day than the one shown).
        desde = proxima;
        for (std::size_t i = 0; i < m_mensagens.size(); ++i)
            if (mesma(m_mensagens[i], enviada)) {
                desde = i + 1;
                break;
            }
    }
    // Shown only when not a single message could be sent from the start.
    if (!algumaAEnviar) mensagens().information(kLegenda, QStringLiteral("Não há mensagens a enviar."));
    grade->setFocus();
}

// Works only on confirmation rows. When the booking is no longer MARCADO, the status shown is the
// one read at the last load. The list reloads after either outcome.
void TformMensagensClientes::confirmarAgendamento() {
    const Mensagem* m = mensagemDaLinha(grade->currentRow());
    if (!m || m->tipo != Tipo::Confirmacao) {
        mensagens().information(kLegenda, QStringLiteral("Escolha a linha de um agendamento."));
        return;
    }
    try {
        if (!agenda::marcarComoConfirmado(conexao(), m->agendamento))
            mensagens().information(kLegenda, QStringLiteral("Este agendamento não está mais MARCADO (está %1).")
                                                  .arg(agenda::nomeDoStatus(m->statusDoAgendamento)));
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Não foi possível confirmar o agendamento."), e);
    }
    carregar();
    grade->setFocus();
}

void TformMensagensClientes::editarModelos() {
    const Mensagem* m = mensagemDaLinha(grade->currentRow());
    // The current row's kind opens first, and confirmations open when no message row is current.
    // The loaded messages feed the preview.
    TformModelosMensagens janela(m_mensagens, m ? m->tipo : Tipo::Confirmacao, this);
    janela.exec();
    // Reloads because edited templates change the message texts.
    carregar();
    grade->setFocus();
}

void TformMensagensClientes::abrirFicha() {
    const Mensagem* m = mensagemDaLinha(grade->currentRow());
    if (!m) return;
    abrirFichaDoCliente(m->cliente, this);
    grade->setFocus();
}

// ---- Templates -------------------------------------------------------------------------------

TformModelosMensagens::TformModelosMensagens(const std::vector<Mensagem>& exemplos, Tipo tipo, QWidget* parent)
    : QDialog(parent), m_exemplos(exemplos) {
    setObjectName(QStringLiteral("TformModelosMensagens"));
    setWindowTitle(QStringLiteral(".:: Modelos das Mensagens ::."));
    try {
        // On failure every kind gets its default text, so the editor still works.
        m_textos = modelos(conexao());
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Não foi possível ler os modelos das mensagens."), e);
        for (Tipo t : tipos()) m_textos[t] = modeloPadrao(t);
    }
    auto* principal = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cb_tipo = new QComboBox;
    cb_tipo->setObjectName(QStringLiteral("cb_tipo"));
    // Each item stores its kind as an int, which tipoAtual converts back.
    for (Tipo t : tipos()) cb_tipo->addItem(nomeDoTipo(t), int(t));
    ed_texto = new QPlainTextEdit;
    ed_texto->setObjectName(QStringLiteral("ed_texto"));
    ed_texto->setTabChangesFocus(true);
    ed_previa = new QPlainTextEdit;
    ed_previa->setObjectName(QStringLiteral("ed_previa"));
    ed_previa->setReadOnly(true);
    ed_previa->setFocusPolicy(Qt::ClickFocus);
    lb_campos = new QLabel(QStringLiteral("Campos: {nome} {data} {hora} {profissional} {servicos} {valor} "
                                          "{vencimento} {salao} {telefone_salao}"));
    lb_campos->setWordWrap(true);
    form->addRow(QStringLiteral("&Tipo:"), cb_tipo);
    form->addRow(QStringLiteral("Te&xto:"), ed_texto);
    form->addRow(QString(), lb_campos);
    form->addRow(QStringLiteral("Prévia:"), ed_previa);
    principal->addLayout(form, 1);
    auto* rodape = new QHBoxLayout;
    bntGravar = botao(QStringLiteral("&Gravar"), "bntGravar");
    bntPadrao = botao(QStringLiteral("Texto &padrão"), "bntPadrao");
    bntFechar = botao(QStringLiteral("&Fechar"), "bntFechar");
    rodape->addWidget(bntGravar);
    rodape->addWidget(bntPadrao);
    rodape->addStretch(1);
    rodape->addWidget(bntFechar);
    principal->addLayout(rodape);
    // The kind is set before its signal is connected, so mostrarTipo is called explicitly below.
    cb_tipo->setCurrentIndex(cb_tipo->findData(int(tipo)));
    // Another kind keeps the changes of the one left until they are saved or the window closes.
    connect(cb_tipo, &QComboBox::currentIndexChanged, this, &TformModelosMensagens::mostrarTipo);
    connect(ed_texto, &QPlainTextEdit::textChanged, this, [this] {
        // Every edit is stored under the current kind and the preview refreshed, but nothing
        // reaches the database until gravar.
        m_textos[tipoAtual()] = ed_texto->toPlainText();
        atualizarPrevia();
    });
    connect(bntGravar, &QPushButton::clicked, this, &TformModelosMensagens::gravar);
    // The default text arrives through textChanged like any edit, so it is unsaved until Gravar.
    connect(bntPadrao, &QPushButton::clicked, this, [this] { ed_texto->setPlainText(modeloPadrao(tipoAtual())); });
    connect(bntFechar, &QPushButton::clicked, this, &TformModelosMensagens::reject);
    mostrarTipo();
    // Enter on the kind goes on to its text (in the text, Enter is a line break).
    cb_tipo->installEventFilter(this);
    resize(720, 480);
    ed_texto->setFocus();
}

bool TformModelosMensagens::eventFilter(QObject* o, QEvent* e) {
    if (o == cb_tipo && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ed_texto->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

Tipo TformModelosMensagens::tipoAtual() const { return Tipo(cb_tipo->currentData().toInt()); }

void TformModelosMensagens::mostrarTipo() {
    // Blocks textChanged, so loading a kind's text is not handled as an edit.
    QSignalBlocker b(ed_texto);
    ed_texto->setPlainText(m_textos[tipoAtual()]);
    atualizarPrevia();
}

// Fills the template with the fields of the first listed message of the same kind.
void TformModelosMensagens::atualizarPrevia() {
    const Tipo t = tipoAtual();
    for (const Mensagem& m : m_exemplos)
        if (m.tipo == t) {
            ed_previa->setPlainText(preencher(ed_texto->toPlainText(), m.campos));
            return;
        }
    ed_previa->setPlainText(QStringLiteral("(Não há mensagem deste tipo no dia para a prévia.)"));
}

// Tries every kind even after one fails, and returns true only when all of them were saved.
bool TformModelosMensagens::gravar() {
    bool tudo = true;
    for (Tipo t : tipos()) {
        try {
            gravarModelo(conexao(), t, m_textos[t]);
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(kLegenda, QStringLiteral("Não foi possível gravar o modelo."), e);
            tudo = false;
        }
    }
    return tudo;
}

// Also runs on Escape. Texts are compared trimmed, and an emptied text counts as unchanged when
// the stored text is the default. A failed save keeps the window open. A failed reread asks
// nothing and closes.
void TformModelosMensagens::reject() {
    bool mudou = false;
    try {
        const auto gravados = modelos(conexao());
        for (Tipo t : tipos())
            if (m_textos[t].trimmed() != gravados.at(t).trimmed() &&
                !(m_textos[t].trimmed().isEmpty() && gravados.at(t) == modeloPadrao(t)))
                mudou = true;
    } catch (const plataforma::DbError&) {
    }
    if (mudou && mensagens().question(kLegenda, QStringLiteral("Gravar as alterações dos modelos?")) && !gravar()) return;
    QDialog::reject();
}

void abrirMensagensClientes(QWidget* pai) {
    TformMensagensClientes janela(pai);
    // The window opens only after a successful load; carregar has already shown any error.
    if (!janela.carregar()) return;
    janela.exec();
}

}  // namespace atendimento_janelas

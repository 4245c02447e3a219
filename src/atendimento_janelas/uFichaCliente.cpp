/*
 * Builds the client card dialog and the record sets for its printed form, with the same text
 * helpers feeding both the screen labels and the report columns. `carregar` reads the whole card
 * through `atendimento::lerFicha` into `m_ficha`, then `mostrar` fills the labels and the first
 * page of visits, and `mostrarMensagens` reads the sent-messages history on its own.
 * `bntMostrarMaisClick` reads the next page from where the loaded one ends and appends it both to
 * `m_ficha` and to the table, so the printed card lists every visit shown. `carregar` must succeed
 * before the dialog is shown; `abrirFichaDoCliente` keeps that order, and `botaoDaFicha` wires it
 * to a code box.
 */
#include "uFichaCliente.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "DbError.h"
#include "MensagensAosClientes.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "PrepararGrade.h"
#include "Textos.h"
#include "Visualizador.h"
#include "funcaoFormatarTelefone.h"
#include "uBanco.h"

using plataforma::mensagens;

namespace atendimento_janelas {

namespace {

const QString kLegenda = QStringLiteral("Ficha do Cliente");
const QString kModelo = QStringLiteral("relatorios/FichaCliente.fr3");
const QString kPermissaoReceber = QStringLiteral("ConsultarContasReceber");
QString conexao() { return TformBanco::CONEXAO_BANCO; }

QString dia(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Each non-empty field becomes "Label: value", with phones passed through `funcaoFormatarTelefone`
// and the e-mail kept as typed. The parts are joined by a spaced middle dot, so a client with only
// a phone and an e-mail gets two parts. With every field empty the fixed "no phone nor e-mail"
// sentence is returned instead of an empty string.
QString contato(const atendimento::ContatoDoCliente& c) {
    QStringList partes;
    const struct {
        const char* rotulo;
        QString valor;
        bool telefone;
    } campos[] = {{"Telefone", c.telefone, true}, {"Celular", c.celular, true}, {"Fax", c.fax, true},
                  {"E-mail", c.email, false}};
    for (const auto& f : campos)
        if (!f.valor.isEmpty())
            partes << QStringLiteral("%1: %2").arg(QLatin1String(f.rotulo), f.telefone ? funcaoFormatarTelefone(f.valor) : f.valor);
    return partes.isEmpty() ? QStringLiteral("Sem telefone nem e-mail cadastrados") : partes.join(QStringLiteral("   ·   "));
}

// The age is the difference in years, less one while today's (month, day) still comes before the
// birth's. Born 20/05/1990 and today 10/03/2024 gives 34, then (3,10) < (5,20) makes it 33. On the
// birthday itself the pairs are equal, so there is no decrement and the "hoje" note is added.
QString aniversario(const QDate& nascimento, const QDate& hoje) {
    if (!nascimento.isValid()) return QStringLiteral("Aniversário: não cadastrado");
    int idade = hoje.year() - nascimento.year();
    if (std::pair(hoje.month(), hoje.day()) < std::pair(nascimento.month(), nascimento.day())) --idade;
    QString t = QStringLiteral("Aniversário: %1 (nascimento em %2").arg(nascimento.toString(QStringLiteral("dd/MM")), dia(nascimento));
    // A birth date after `hoje` gives a negative age, and the age part is then left out.
    if (idade >= 0) t += QStringLiteral(", %1 %2").arg(idade).arg(idade == 1 ? QStringLiteral("ano") : QStringLiteral("anos"));
    t += QLatin1Char(')');
    if (nascimento.month() == hoje.month() && nascimento.day() == hoje.day()) t += QStringLiteral(" - aniversário hoje!");
    return t;
}

QString periodo(const atendimento::ResumoDoCliente& r) {
    return QStringLiteral("Últimos 12 meses (%1 a %2)").arg(dia(r.periodo.de), dia(r.periodo.ate));
}

// `arg` fills the lowest-numbered marker left, so the chain fills %1, then %2, then the
// two-argument call fills %3 and %4 together. The singular text is chosen only when `visitas` is
// exactly 1.
QString gasto(const atendimento::ResumoDoCliente& r) {
    return QStringLiteral("Total gasto: %1 em %2 %3   ·   Ticket médio: %4")
        .arg(r.gasto.exibicao())
        .arg(r.visitas)
        .arg(r.visitas == 1 ? QStringLiteral("atendimento finalizado") : QStringLiteral("atendimentos finalizados"),
             r.ticketMedio.exibicao());
}

QString ultima(const atendimento::ResumoDoCliente& r) {
    return QStringLiteral("Última visita: %1")
        .arg(r.ultimaVisita.isValid() ? dia(r.ultimaVisita.date()) : QStringLiteral("nenhuma finalizada"));
}

QString agendaDoPeriodo(const atendimento::ResumoDoCliente& r) {
    return QStringLiteral("Agendamentos: %1   ·   Não compareceu: %2   ·   Cancelados: %3")
        .arg(r.agendamentos)
        .arg(r.faltas)
        .arg(r.cancelamentos);
}

QString receber(const atendimento::ReceberDoCliente& r) {
    // Singular only for exactly one account; zero reads "0 contas".
    const auto contas = [](int n) { return n == 1 ? QStringLiteral("1 conta") : QStringLiteral("%1 contas").arg(n); };
    return QStringLiteral("Em aberto: %1 (%2)   ·   Vencido: %3 (%4)")
        .arg(r.emAberto.exibicao(), contas(r.contas), r.vencido.exibicao(), contas(r.contasVencidas));
}

// An invalid date gives an empty string, so the cell or column stays blank instead of showing a
// malformed date.
QString quando(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString(); }

QLabel* rotulo(const char* nome) {
    auto* l = new QLabel;
    l->setObjectName(QLatin1String(nome));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// `autoDefault` off keeps Enter inside the dialog from clicking whichever button last had focus.
QPushButton* botao(const QString& texto, const char* nome) {
    auto* b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

relatorios::Fontes fontesDaFicha(const atendimento::FichaDoCliente& f) {
    // Today is taken from the end of the summary period, as `mostrar` does, so the printed age and
    // birthday note match the screen for the same reading.
    const QDate hoje = f.resumo.periodo.ate;
    auto cliente = std::make_shared<relatorios::Tabela>();
    cliente->colunas = {QStringLiteral("NOME"),  QStringLiteral("CONTATO"), QStringLiteral("ANIVERSARIO"),
                        QStringLiteral("PERIODO"), QStringLiteral("GASTO"), QStringLiteral("ULTIMA"),
                        QStringLiteral("AGENDA"), QStringLiteral("RECEBER"), QStringLiteral("OBS")};
    // `info` is sized to one entry per column, kept the same length as `colunas`.
    cliente->info.resize(size_t(cliente->colunas.size()));
    const auto& r = f.resumo;
    // One row whose cells are the same texts the labels show. The receivables cell is empty when
    // they were not read, and the notes cell is empty when the notes are blank after trimming.
    cliente->linhas << QVariantList{QStringLiteral("%1 (código %2)").arg(f.contato.nome).arg(f.contato.codigo),
                                    contato(f.contato),
                                    aniversario(f.contato.nascimento, hoje),
                                    periodo(r),
                                    gasto(r),
                                    ultima(r),
                                    agendaDoPeriodo(r),
                                    f.receber ? QStringLiteral("Contas a receber - ") + receber(*f.receber) : QString(),
                                    f.contato.observacoes.trimmed().isEmpty()
                                        ? QString()
                                        : QStringLiteral("Observações: ") + f.contato.observacoes.trimmed()};
    auto visitas = std::make_shared<relatorios::Tabela>();
    visitas->colunas = {QStringLiteral("DATA"),     QStringLiteral("PROFISSIONAL"), QStringLiteral("SERVICOS"),
                        QStringLiteral("PRODUTOS"), QStringLiteral("VALOR"),        QStringLiteral("SITUACAO")};
    visitas->info.resize(size_t(visitas->colunas.size()));
    // These are every visit held in `m_ficha`, including pages appended by "Mostrar mais", not
    // only the first page.
    for (const auto& v : f.visitas.visitas)
        visitas->linhas << QVariantList{quando(v.inicio), v.profissional, v.servicos, v.produtos, v.total.exibicao(),
                                        atendimento::situacaoDaVisita(v.status)};
    relatorios::Fontes fontes;
    fontes.insert(QStringLiteral("Cliente"), relatorios::Fonte{{}, {}, {}, {}, cliente});
    fontes.insert(QStringLiteral("Visitas"), relatorios::Fonte{{}, {}, {}, {}, visitas});
    fontes.insert(QStringLiteral("Empresa"), relatorios::fonteDaEmpresa());
    return fontes;
}

TformFichaCliente::TformFichaCliente(int cliente, QWidget* parent)
    : QDialog(parent), m_cliente(cliente), m_veReceber(verificarPermissao(kPermissaoReceber)) {
    setObjectName(QStringLiteral("TformFichaCliente"));
    setWindowTitle(QStringLiteral(".:: Ficha do Cliente ::."));
    auto* principal = new QVBoxLayout(this);

    auto* grupoCliente = new QGroupBox(QStringLiteral("Cliente"));
    auto* gc = new QVBoxLayout(grupoCliente);
    lb_nome = rotulo("lb_nome");
    QFont grande = lb_nome->font();
    // The name is drawn 1.3 times the default point size, in bold.
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    grande.setBold(true);
    lb_nome->setFont(grande);
    lb_contato = rotulo("lb_contato");
    lb_aniversario = rotulo("lb_aniversario");
    for (QLabel* l : {lb_nome, lb_contato, lb_aniversario}) gc->addWidget(l);
    principal->addWidget(grupoCliente);

    auto* grupoResumo = new QGroupBox(QStringLiteral("Resumo"));
    auto* gr = new QVBoxLayout(grupoResumo);
    lb_periodo = rotulo("lb_periodo");
    QFont negrito = lb_periodo->font();
    negrito.setBold(true);
    lb_periodo->setFont(negrito);
    lb_gasto = rotulo("lb_gasto");
    lb_ultima = rotulo("lb_ultima");
    lb_agenda = rotulo("lb_agenda");
    for (QLabel* l : {lb_periodo, lb_gasto, lb_agenda, lb_ultima}) gr->addWidget(l);
    principal->addWidget(grupoResumo);

    grupoReceber = new QGroupBox(QStringLiteral("Contas a Receber"));
    grupoReceber->setObjectName(QStringLiteral("grupoReceber"));
    auto* gm = new QVBoxLayout(grupoReceber);
    lb_receber = rotulo("lb_receber");
    gm->addWidget(lb_receber);
    principal->addWidget(grupoReceber);
    // Without the permission the money section is not there at all (and never read).
    grupoReceber->setVisible(m_veReceber);

    auto* grupoObs = new QGroupBox(QStringLiteral("Observações"));
    auto* go = new QVBoxLayout(grupoObs);
    ed_obs = new QPlainTextEdit;
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setReadOnly(true);
    ed_obs->setFocusPolicy(Qt::ClickFocus);
    // The notes box is capped at four text lines; longer notes scroll.
    ed_obs->setMaximumHeight(ed_obs->fontMetrics().lineSpacing() * 4);
    go->addWidget(ed_obs);
    principal->addWidget(grupoObs);

    lb_visitas = rotulo("lb_visitas");
    lb_visitas->setFont(negrito);
    principal->addWidget(lb_visitas);
    grade = new QTableWidget(0, 6);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Profissional"), QStringLiteral("Serviços"),
                                      QStringLiteral("Produtos"), QStringLiteral("Valor"), QStringLiteral("Situação")});
    plataforma::prepararGrade(grade, {.esticar = 2});
    // Date, value and status fit their contents, the professional and products columns get fixed
    // widths, and the services column is the one handed to `prepararGrade` as `esticar`.
    for (int c : {0, 4, 5}) grade->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    grade->setColumnWidth(1, 160);
    grade->setColumnWidth(3, 180);
    principal->addWidget(grade, 1);

    lb_mensagens = rotulo("lb_mensagens");
    lb_mensagens->setFont(negrito);
    principal->addWidget(lb_mensagens);
    gradeMensagens = new QTableWidget(0, 5);
    gradeMensagens->setObjectName(QStringLiteral("gradeMensagens"));
    gradeMensagens->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("Enviada"),
                                               QStringLiteral("Funcionário"), QStringLiteral("Mensagem")});
    plataforma::prepararGrade(gradeMensagens, {.esticar = 4});
    for (int c : {0, 1, 2}) gradeMensagens->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    gradeMensagens->setColumnWidth(3, 160);
    // Four rows plus the header plus a 4-pixel margin, so about four messages are visible before
    // the table scrolls.
    gradeMensagens->setMaximumHeight(gradeMensagens->verticalHeader()->defaultSectionSize() * 4 +
                                     gradeMensagens->horizontalHeader()->sizeHint().height() + 4);
    principal->addWidget(gradeMensagens);

    auto* rodape = new QHBoxLayout;
    bntMostrarMais = botao(QStringLiteral("&Mostrar mais"), "bntMostrarMais");
    bntMostrarMais->setToolTip(QStringLiteral("Os %1 atendimentos anteriores").arg(atendimento::kVisitasPorPagina));
    bntImprimir = botao(QStringLiteral("&Imprimir"), "bntImprimir");
    bntImprimir->setIcon(QIcon::fromTheme(QStringLiteral("document-print-preview")));
    bntFechar = botao(QStringLiteral("&Fechar"), "bntFechar");
    rodape->addWidget(bntMostrarMais);
    rodape->addWidget(bntImprimir);
    rodape->addStretch(1);
    rodape->addWidget(bntFechar);
    principal->addLayout(rodape);

    // Tab goes from the visits table to the messages table and then along the footer buttons in
    // their left-to-right order.
    setTabOrder(grade, gradeMensagens);
    setTabOrder(gradeMensagens, bntMostrarMais);
    setTabOrder(bntMostrarMais, bntImprimir);
    setTabOrder(bntImprimir, bntFechar);
    connect(bntMostrarMais, &QPushButton::clicked, this, &TformFichaCliente::bntMostrarMaisClick);
    connect(bntImprimir, &QPushButton::clicked, this, &TformFichaCliente::bntImprimirClick);
    // "Fechar" only rejects the dialog; it reads and writes nothing.
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 780);
}

void TformFichaCliente::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Opened from a menu, the window the menu belonged to may take the activation back as
    // the menu closes: the card keeps it (and the keyboard stays on its list).
    QTimer::singleShot(0, this, [this] {
        // The visibility check matters because the dialog may already be closed when the
        // zero-delay timer fires.
        if (isVisible() && !isActiveWindow()) activateWindow();
    });
}

// A database error and an unknown code are each reported to the user and return false, leaving
// `m_ficha` untouched. The message history is read afterwards and separately, so its failure never
// makes `carregar` fail.
bool TformFichaCliente::carregar(const QDate& hoje) {
    std::optional<atendimento::FichaDoCliente> f;
    try {
        f = atendimento::lerFicha(conexao(), m_cliente, hoje, m_veReceber);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Não foi possível ler a ficha do cliente."), e);
        return false;
    }
    if (!f) {
        mensagens().information(kLegenda, QStringLiteral("Não foi localizado nenhum cliente com o código %1.").arg(m_cliente));
        return false;
    }
    m_ficha = std::move(*f);
    mostrar();
    mostrarMensagens();
    return true;
}

void TformFichaCliente::mostrar() {
    const auto& c = m_ficha.contato;
    const auto& r = m_ficha.resumo;
    // The nickname is shown only when it is set and differs from the name.
    lb_nome->setText(c.apelido.isEmpty() || c.apelido == c.nome
                         ? QStringLiteral("%1 (código %2)").arg(c.nome).arg(c.codigo)
                         : QStringLiteral("%1 - %2 (código %3)").arg(c.nome, c.apelido).arg(c.codigo));
    lb_contato->setText(contato(c));
    lb_aniversario->setText(aniversario(c.nascimento, r.periodo.ate));
    lb_periodo->setText(periodo(r));
    lb_gasto->setText(gasto(r));
    lb_ultima->setText(ultima(r));
    lb_agenda->setText(agendaDoPeriodo(r));
    // Without the permission `receber` is empty, the label is left unset, and its group is already
    // hidden.
    if (m_ficha.receber) lb_receber->setText(receber(*m_ficha.receber));
    // Blank-looking notes (spaces only) show the placeholder, but real notes are shown untrimmed.
    ed_obs->setPlainText(c.observacoes.trimmed().isEmpty() ? QStringLiteral("Nenhuma observação.") : c.observacoes);
    // The table is cleared first because `acrescentarVisitas` only appends rows.
    grade->setRowCount(0);
    acrescentarVisitas(m_ficha.visitas.visitas);
    if (grade->rowCount() > 0) grade->setCurrentCell(0, 0);
    grade->setFocus();
}

// Appends rows without clearing them. The caption counts the rows in the table rather than the
// vector passed in, and reads `haMais` from `m_ficha`, so callers must update `m_ficha.visitas`
// before calling this.
void TformFichaCliente::acrescentarVisitas(const std::vector<atendimento::VisitaDoCliente>& visitas) {
    for (const auto& v : visitas) {
        const int l = grade->rowCount();
        grade->insertRow(l);
        const QString textos[] = {quando(v.inicio), v.profissional, v.servicos, v.produtos, v.total.exibicao(),
                                  atendimento::situacaoDaVisita(v.status)};
        for (int col = 0; col < 6; ++col) {
            auto* item = new QTableWidgetItem(textos[col]);
            // Only the value column is right-aligned. Services and products carry tooltips because
            // their text may be cut off by the column width.
            if (col == 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (col == 2 || col == 3) item->setToolTip(textos[col]);
            grade->setItem(l, col, item);
        }
    }
    const int n = grade->rowCount();
    const bool haMais = m_ficha.visitas.haMais;
    lb_visitas->setText(n == 0 ? QStringLiteral("Atendimentos: nenhum")
                               : QStringLiteral("Atendimentos: %1 %2, do mais recente%3")
                                     .arg(n)
                                     .arg(n == 1 ? QStringLiteral("mostrado") : QStringLiteral("mostrados"),
                                          haMais ? QStringLiteral(" (há mais: \"Mostrar mais\")") : QString()));
    bntMostrarMais->setEnabled(haMais);
}

void TformFichaCliente::mostrarMensagens() {
    std::vector<mensageria::MensagemEnviada> h;
    // On a read error the user is told and `h` stays empty, so the table is cleared and the
    // caption reads "nenhuma enviada".
    try {
        h = mensageria::historicoDoCliente(conexao(), m_cliente);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Não foi possível ler as mensagens enviadas ao cliente."), e);
    }
    gradeMensagens->setRowCount(0);
    for (const auto& m : h) {
        const int l = gradeMensagens->rowCount();
        gradeMensagens->insertRow(l);
        QString texto = m.texto;
        // Line breaks are flattened to spaces so each message fits one row, while the tooltip
        // keeps the original text.
        texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QString textos[] = {quando(m.quando), mensageria::nomeDoTipo(m.tipo),
                                  m.enviada ? QStringLiteral("Sim") : QStringLiteral("Não"), m.funcionario, texto};
        for (int col = 0; col < 5; ++col) {
            auto* item = new QTableWidgetItem(textos[col]);
            if (col == 4) item->setToolTip(m.texto);
            gradeMensagens->setItem(l, col, item);
        }
    }
    lb_mensagens->setText(h.empty() ? QStringLiteral("Mensagens: nenhuma enviada")
                                    : QStringLiteral("Mensagens: %1, da mais recente").arg(h.size()));
}

void TformFichaCliente::bntMostrarMaisClick() {
    auto& pagina = m_ficha.visitas;
    // Nothing is read when there is no further page, or when no visit is loaded to continue from.
    if (!pagina.haMais || pagina.visitas.empty()) return;
    atendimento::PaginaDeVisitas mais;
    try {
        // The next page starts at `fim()` of the pages already loaded, so repeated clicks walk
        // further back through the visits, older each time.
        mais = atendimento::visitasDoCliente(conexao(), m_cliente, pagina.fim());
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(kLegenda, QStringLiteral("Não foi possível ler os atendimentos anteriores."), e);
        // On error neither `m_ficha` nor the table changes, and the button stays enabled for
        // another try.
        return;
    }
    const int primeira = grade->rowCount();
    // The page is merged into `m_ficha` and `haMais` updated before the rows are added, because
    // `acrescentarVisitas` reads `haMais` from `m_ficha` for the caption and the button state.
    pagina.visitas.insert(pagina.visitas.end(), mais.visitas.begin(), mais.visitas.end());
    pagina.haMais = mais.haMais;
    acrescentarVisitas(mais.visitas);
    // The cursor moves to the first new row only when the page actually brought rows.
    if (grade->rowCount() > primeira) {
        grade->setCurrentCell(primeira, 0);
        grade->scrollToItem(grade->item(primeira, 0));
    }
    // The keyboard goes to the rows just read (the button may have gone grey with the oldest page).
    grade->setFocus();
}

void TformFichaCliente::bntImprimirClick() {
    // The report is built from `m_ficha`, so it includes every page read so far.
    relatorios::mostrarRelatorio(kModelo, fontesDaFicha(m_ficha), this);
}

void abrirFichaDoCliente(std::optional<int> cliente, QWidget* pai) {
    // Codes of zero or below, and a missing code, open nothing and say nothing.
    if (!cliente || *cliente <= 0) return;
    TformFichaCliente janela(*cliente, pai);
    // Loading happens before `exec`, so a failed read never shows an empty card; its reasons were
    // already told inside `carregar`.
    if (!janela.carregar()) return;
    janela.exec();
}

QPushButton* botaoDaFicha(QLineEdit* codigo, QWidget* pai) {
    auto* b = botao(QStringLiteral("Fic&ha do Cliente"), "btnFichaCliente");
    // Parented to `pai`, which then owns the button.
    b->setParent(pai);
    b->setToolTip(QStringLiteral("Atendimentos, gastos, agendamentos e observações do cliente"));
    // `toInt` gives 0 for text that is not a number, so the button is enabled only for a positive
    // integer code.
    const auto atualizar = [b, codigo] { b->setEnabled(codigo->text().trimmed().toInt() > 0); };
    // With `b` as the connection's context, the update stops when the button is destroyed.
    QObject::connect(codigo, &QLineEdit::textChanged, b, atualizar);
    atualizar();
    QObject::connect(b, &QPushButton::clicked, pai, [codigo, pai] {
        bool ok = false;
        // The code is parsed again at click time; a failed parse passes `nullopt`, which opens
        // nothing.
        const int c = codigo->text().trimmed().toInt(&ok);
        abrirFichaDoCliente(ok ? std::optional<int>(c) : std::nullopt, pai);
    });
    return b;
}

}  // namespace atendimento_janelas

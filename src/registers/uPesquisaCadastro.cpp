/*
 * Provides the register search window shared by all registers, driven by the configuration
 * configPesquisa picks for a Cadastro: its combos, grid columns, SQL, permissions and messages.
 * Register windows and the list printer are plugged in from outside through two process-wide
 * slots. abrirPesquisa (browse and edit) and escolherNaPesquisa (pick a record) build the window
 * and must run FormShow before exec, since FormShow checks the permission, reopens the dataset
 * with the opening SQL, fills the categories and applies the stored defaults. Every listing goes
 * through listar, which remembers its SQL and values for printing.
 */
#include "uPesquisaCadastro.h"

#include <QCursor>
#include <QDate>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "Textos.h"
#include "Consultas.h"
#include "Dataset.h"
#include "GradeDados.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "funcaoPegaConfig.h"
#include "uBanco.h"
#include "ui_uPesquisaCadastro.h"

using plataforma::Dataset;
using plataforma::mensagens;
using Kind = plataforma::MessageBoxes::Kind;

namespace cadastros {

namespace {

// Maps a Cadastro, as an int, to the function that opens its register window; empty until
// definirJanelaDeCadastro fills it, and a function-local static so it exists on first use.
QHash<int, AbridorCadastro>& janelasDeCadastro() {
    static QHash<int, AbridorCadastro> j;
    return j;
}

// The list printer; while it is empty the list action stays disabled and its handler does nothing.
ImpressaoDeLista& impressaoDeLista() {
    static ImpressaoDeLista f;
    return f;
}

// Always the first entry of the category box; grupoEscolhido reads index 0 as no group filter.
const QString kTodasCategorias = QStringLiteral("TODAS AS CATEGORIAS");

using textos::semResultado;

// Tells which key presses the search-text filter must let through untouched: anything with Ctrl or
// Alt, cursor and editing keys, and keys that produce no text, such as Shift alone.
bool teclaDeNavegacao(const QKeyEvent* k) {
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return true;
    switch (k->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down: return true;
        default: return k->text().isEmpty();
    }
}

}  // namespace

void definirJanelaDeCadastro(Cadastro cadastro, AbridorCadastro abridor) {
    // QHash::insert replaces an opener set earlier for the same register.
    janelasDeCadastro().insert(int(cadastro), std::move(abridor));
}

void definirImpressaoDeLista(ImpressaoDeLista imprimir) {
    // Replaces any printer set before; windows read it when built, to enable the list action, and
    // again when that action fires.
    impressaoDeLista() = std::move(imprimir);
}

TformPesquisaCadastro::TformPesquisaCadastro(Cadastro cadastro, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TformPesquisaCadastro>()),
      m_config(configPesquisa(cadastro)) {
    // setupUi must come first; everything below works on the widgets it creates.
    ui->setupUi(this);
    setObjectName(m_config.nomeJanela);
    setWindowTitle(m_config.legenda);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // Without a configured name the category box and its label are hidden, and grupoEscolhido then
    // always gives 0.
    if (!m_config.nomeCaixaCategoria.isEmpty())
        ui->caixaCategoria->setObjectName(m_config.nomeCaixaCategoria);
    const bool temCategoria = !m_config.nomeCaixaCategoria.isEmpty();
    ui->caixaCategoria->setVisible(temCategoria);
    ui->lb_categoria->setVisible(temCategoria);

    // Both combos list the fields in configuration order, so a combo index is also an index into
    // m_config.campos, which aplicarPadroes relies on.
    for (const CampoPesquisa& c : m_config.campos) {
        ui->ComboCampo->addItem(c.item);
        ui->ComboOrdenar->addItem(c.item);
    }
    ui->ComboCampo->setCurrentIndex(m_config.indiceCampo(m_config.campoPadrao));
    ui->ComboOrdenar->setCurrentIndex(m_config.indiceCampo(m_config.ordenarPadrao));
    ui->TextoPesquisa->lineEdit()->setPlaceholderText(
        QStringLiteral("Digite os critérios da sua busca..."));
    // With focus-on-Enter turned off, Enter in these boxes reaches eventFilter, which searches
    // instead of moving on.
    plataforma::setEnterMovesFocus(ui->TextoPesquisa, false);
    plataforma::setEnterMovesFocus(ui->PesquisaData, false);
    // Keys reach the editable list itself (it has the focus and hands them to its line
    // edit); both are watched, so the rules hold however a key arrives.
    ui->TextoPesquisa->installEventFilter(this);
    ui->TextoPesquisa->lineEdit()->installEventFilter(this);
    // Pastes follow the current field's key rule: digit fields keep only the digits, amount fields
    // take a paste only when the text after inserting it at the cursor is still an amount, and
    // other fields take it as it is; nullopt refuses the paste.
    plataforma::filterPastes(ui->TextoPesquisa, [this](const QString& colado, const QString& atual,
                                                       int posicao) -> std::optional<QString> {
        const CampoPesquisa* c = campoAtual();
        switch (c ? c->teclas : Teclas::Qualquer) {
            case Teclas::Digitos: return plataforma::pastedDigits(colado);
            case Teclas::Valor: {
                // The search compares amounts typed with a decimal point.
                const auto valor = plataforma::pastedAmount(colado, QLatin1Char('.'));
                if (!valor || !plataforma::isAmountText(QString(atual).insert(posicao, *valor), QLatin1Char('.')))
                    return std::nullopt;
                return valor;
            }
            default: return colado;
        }
    });
    // The calendar and the grid are filtered too, for their Enter handling.
    ui->PesquisaData->installEventFilter(this);
    ui->ExibeDados->installEventFilter(this);
    // Rows are the font height plus 8 pixels.
    ui->ExibeDados->verticalHeader()->setDefaultSectionSize(ui->ExibeDados->fontMetrics().height() + 8);
    ui->ExibeDados->verticalHeader()->hide();
    ui->ExibeDados->horizontalHeader()->setHighlightSections(false);

    // The context menu that Enter on the grid pops up; both menus are children of the dialog, so
    // they go with it.
    PopMenu = new QMenu(this);
    PopMenu->setObjectName(QStringLiteral("PopMenu"));
    QAction* fechar = PopMenu->addAction(QStringLiteral("Fechar e Continuar..."));
    fechar->setObjectName(QStringLiteral("FechareContinuar1"));
    PopMenu->addSeparator();
    QAction* cadastrar = PopMenu->addAction(QStringLiteral("Cadastrar..."));
    PopMenu->addSeparator();
    QAction* editarItem = PopMenu->addAction(QStringLiteral("Editar..."));
    QAction* apagar = PopMenu->addAction(QStringLiteral("Apagar..."));
    PopMenu->addSeparator();
    QAction* todos = PopMenu->addAction(QStringLiteral("Exibir Todos..."));
    QAction* relatorios = PopMenu->addAction(QStringLiteral("Relatórios..."));
    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    QAction* lista = PopRelatorios->addAction(QStringLiteral("Lista Simplificada..."));
    lista->setObjectName(QStringLiteral("ListaSimplificada1"));
    // Two more report entries exist in the menu but stay hidden and disabled.
    for (const char* oculto : {"Lista Detalhada...", "Ficha Completa.."}) {
        QAction* a = PopRelatorios->addAction(QString::fromUtf8(oculto));
        a->setVisible(false);
        a->setEnabled(false);
    }

    // Registering and editing need the register window; printing needs the report engine.
    const bool temCadastro = janelasDeCadastro().contains(int(cadastro));
    ui->bntCadastrar->setEnabled(temCadastro);
    ui->bntEditar->setEnabled(temCadastro);
    cadastrar->setEnabled(temCadastro);
    editarItem->setEnabled(temCadastro);
    lista->setEnabled(bool(impressaoDeLista()));

    connect(fechar, &QAction::triggered, this, &QDialog::accept);
    connect(cadastrar, &QAction::triggered, this, &TformPesquisaCadastro::bntCadastrarClick);
    connect(editarItem, &QAction::triggered, this, &TformPesquisaCadastro::bntEditarClick);
    connect(apagar, &QAction::triggered, this, &TformPesquisaCadastro::bntApagarClick);
    connect(todos, &QAction::triggered, this, &TformPesquisaCadastro::bntTodosClick);
    // The reports menu opens at the mouse pointer, from both the menu action and the button.
    connect(relatorios, &QAction::triggered, this, [this] { PopRelatorios->popup(QCursor::pos()); });
    connect(lista, &QAction::triggered, this, [this] {
        // The printer gets the SQL and values of the last listing, so it prints what the grid
        // lists.
        if (impressaoDeLista()) impressaoDeLista()(m_config.relatorio, m_sqlAtual, m_valoresAtuais, this);
    });
    connect(ui->bntPesquisar, &QPushButton::clicked, this, &TformPesquisaCadastro::bntPesquisarClick);
    connect(ui->bntTodos, &QPushButton::clicked, this, &TformPesquisaCadastro::bntTodosClick);
    connect(ui->bntCadastrar, &QPushButton::clicked, this, &TformPesquisaCadastro::bntCadastrarClick);
    connect(ui->bntEditar, &QPushButton::clicked, this, &TformPesquisaCadastro::bntEditarClick);
    connect(ui->bntApagar, &QPushButton::clicked, this, &TformPesquisaCadastro::bntApagarClick);
    connect(ui->bntRelatorios, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
    connect(ui->bntAjustaDBGrid, &QPushButton::clicked, this, &TformPesquisaCadastro::bntAjustaDBGridClick);
    connect(ui->ComboCampo, &QComboBox::currentIndexChanged, this, &TformPesquisaCadastro::ComboCampoChange);
    // The chosen date is written into the search text as yyyy-MM-dd, so the search works on the
    // date the calendar shows.
    connect(ui->PesquisaData, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        ui->TextoPesquisa->setEditText(d.toString(QStringLiteral("yyyy-MM-dd")));
    });
    connect(ui->ExibeDados, &QTableView::clicked, this, &TformPesquisaCadastro::ExibeDadosCellClick);

    // The grid shows the register's own columns in the register's order.
    Dataset* d = dados();
    // The model shows m_config.colunasGrade over the configuration's dataset; each model reset
    // sets the default widths again.
    m_grade = new plataforma::GradeDados(d, m_config.colunasGrade, this);
    m_grade->ligar(ui->ExibeDados);
    connect(m_grade, &QAbstractItemModel::modelReset, this, &TformPesquisaCadastro::largurasPadrao);
}

TformPesquisaCadastro::~TformPesquisaCadastro() = default;

// The dataset comes from the configuration; this window never deletes it.
Dataset* TformPesquisaCadastro::dados() const { return m_config.dataset(); }

const CampoPesquisa* TformPesquisaCadastro::campoAtual() const {
    // Looked up by the combo's text, so the result is null when no field matches it.
    return m_config.campo(ui->ComboCampo->currentText());
}

void TformPesquisaCadastro::mostrar(const QString& texto, Kind icone) {
    mensagens().show(icone, m_config.legendaMensagens(), texto);
}

void TformPesquisaCadastro::focarTexto() {
    // The calendar stands in for the search text while a date field is chosen.
    if (!ui->PesquisaData->isHidden())
        ui->PesquisaData->setFocus();
    else if (!ui->TextoPesquisa->isHidden())
        ui->TextoPesquisa->setFocus();
}

void TformPesquisaCadastro::largurasPadrao() {
    // Without fitting, each column is as wide as its catalogue size asks (the title at least),
    // so a list opens readable; fitting to the rows comes on top where the window does it.
    Dataset* d = dados();
    const QFontMetrics cabecalho(ui->ExibeDados->horizontalHeader()->font());
    const QFontMetrics celulas(ui->ExibeDados->font());
    using K = plataforma::FieldInfo::Kind;
    for (int c = 0; c < m_grade->columnCount(); ++c) {
        const plataforma::FieldInfo info = d->info(m_grade->nomeDaColuna(c));
        QString modelo;
        switch (info.kind) {
            case K::Text:
            // Worked example: a text column of size 50 is sized by 35 'A's, size 0 by 30, size 2
            // by 4.
            case K::FixedText: modelo.fill(QLatin1Char('A'), qBound(4, info.size > 0 ? info.size : 30, 35)); break;
            case K::TextBlob: modelo.fill(QLatin1Char('A'), 30); break;
            // As many zeros as the display format has characters, with at least 6.
            case K::Integer: modelo.fill(QLatin1Char('0'), qMax(int(info.displayFormat.size()), 6)); break;
            case K::Money: modelo = QStringLiteral("R$ 00.000,00"); break;
            case K::Number: modelo = QStringLiteral("0.000,00"); break;
            case K::Date: modelo = QStringLiteral("00/00/0000"); break;
            case K::Time: modelo = QStringLiteral("00:00:00"); break;
            case K::DateTime: modelo = QStringLiteral("00/00/0000 00:00:00"); break;
            case K::Blob: break;
        }
        const int titulo = cabecalho.horizontalAdvance(m_grade->headerData(c, Qt::Horizontal).toString()) + 16;
        // The larger of title + 16 and sample + 10, capped at 480 pixels.
        ui->ExibeDados->setColumnWidth(c, qMin(qMax(titulo, celulas.horizontalAdvance(modelo) + 10), 480));
    }
}

// Returns false, with nothing reopened, when the user lacks the search permission; the callers
// then skip exec.
bool TformPesquisaCadastro::FormShow() {
    focarTexto();
    if (!verificarPermissao(m_config.acaoPesquisar)) {
        mensagens().warning(m_config.legendaMensagens(), QString::fromUtf8(TEXTO_SEM_PERMISSAO));
        return false;
    }
    Dataset* g = m_config.grupos ? m_config.grupos() : nullptr;
    Dataset* d = dados();
    // The grid drops its remembered row before both datasets close and the opening SQL replaces
    // the last search.
    m_grade->esquecerLinha();
    if (g) g->close();
    d->close();
    d->clearBindings();
    d->setSql(m_config.sqlAbertura);
    m_sqlAtual = m_config.sqlAbertura;
    m_valoresAtuais.clear();
    if (g) {
        g->setSql(m_config.sqlGrupos);
        g->open();
    }
    if (m_config.prepararAbertura) m_config.prepararAbertura();
    d->open();

    ui->caixaCategoria->clear();
    ui->caixaCategoria->addItem(kTodasCategorias);
    if (g) {
        // Every group row is fetched so the box lists them all as "id - name", the form
        // grupoEscolhido parses back; the group dataset is then left on its first row.
        g->fetchAll();
        for (int i = 0; i < g->fetchedCount(); ++i)
            ui->caixaCategoria->addItem(g->value(i, m_config.colunaGrupoId).toString() +
                                        QStringLiteral(" - ") +
                                        g->value(i, m_config.colunaGrupoNome).toString());
        g->first();
    }
    ui->caixaCategoria->setCurrentIndex(0);
    aplicarPadroes();
    // Fitting runs after the defaults, over the rows the opening query fetched.
    if (m_config.ajustarAoAbrir) bntAjustaDBGridClick();
    // Focus is set again because aplicarPadroes may have shown the calendar.
    focarTexto();
    return true;
}

void TformPesquisaCadastro::aplicarPadroes() {
    // Each default on its own; a setting that cannot be read leaves the box as designed.
    const QSignalBlocker bloqueio(ui->ComboCampo);
    auto indicePorValor = [this](const QString& valor) {
        for (size_t i = 0; i < m_config.campos.size(); ++i) {
            const CampoPesquisa& c = m_config.campos[i];
            // A field matches on its valorConfig, or on its item text when it has none; -1 leaves
            // the combo as it was.
            if (valor == (c.valorConfig.isEmpty() ? c.item : c.valorConfig)) return int(i);
        }
        return -1;
    };
    const QString campo = pegaConfigFacilitaPesquisa(m_config.prefixoConfig + QStringLiteral("_CAMPO"));
    if (const int i = indicePorValor(campo); i >= 0) ui->ComboCampo->setCurrentIndex(i);
    const QString ordenar = pegaConfigFacilitaPesquisa(m_config.prefixoConfig + QStringLiteral("_ORDENAR"));
    if (const int i = indicePorValor(ordenar); i >= 0) ui->ComboOrdenar->setCurrentIndex(i);
    const QString forma = pegaConfigFacilitaPesquisa(m_config.prefixoConfig + QStringLiteral("_FORMA"));
    // Any value but "DESC", an unreadable setting included, selects index 0.
    ui->ComboFOdernacao->setCurrentIndex(forma == QLatin1String("DESC") ? 1 : 0);
    const CampoPesquisa* c = campoAtual();
    plataforma::setLetterCase(ui->TextoPesquisa, c && c->minusculas ? plataforma::LetterCase::Lower
                                                                     : plataforma::LetterCase::Upper);
    // A stored date field opens as if the user had picked it: the calendar shown, on today,
    // so the search compares the date the user sees.
    if (c && c->teclas == Teclas::Data) ComboCampoChange();
}

void TformPesquisaCadastro::bntAjustaDBGridClick() {
    Dataset* d = dados();
    if (!d->isOpen()) return;
    // Fitted to the rows fetched so far: a listing of a hundred thousand clients is not
    // read whole just to measure its columns.
    QHeaderView* h = ui->ExibeDados->horizontalHeader();
    const QFontMetrics cabecalho(h->font());
    const QFontMetrics celulas(ui->ExibeDados->font());
    // Worked example: a title 60 pixels wide and a widest cell of 200 give 200 + 10 = 210 pixels;
    // with 100000 rows listed, only the first 512 rows the model has are measured.
    const int linhas = qMin(m_grade->rowCount(), 512);
    for (int c = 0; c < m_grade->columnCount(); ++c) {
        int largura = cabecalho.horizontalAdvance(m_grade->headerData(c, Qt::Horizontal).toString()) + 16;
        for (int r = 0; r < linhas; ++r)
            largura = qMax(largura, celulas.horizontalAdvance(m_grade->index(r, c).data().toString()));
        ui->ExibeDados->setColumnWidth(c, qMin(largura + 10, 480));
    }
    // The dataset goes back to its first row only while browsing.
    if (d->state() == Dataset::State::Browse) d->first();
}

int TformPesquisaCadastro::grupoEscolhido() const {
    // Index 0 (all categories) and -1 (empty box) both give 0; "12 - Tools" gives 12, and an id
    // that is not a number gives 0 through toInt.
    if (ui->caixaCategoria->currentIndex() <= 0) return 0;
    return ui->caixaCategoria->currentText().section(QStringLiteral(" - "), 0, 0).toInt();
}

void TformPesquisaCadastro::listar(const QString& sql, const QVariantMap& valores) {
    // Every listing passes here, so the printer always gets the SQL and values of what is on
    // screen.
    m_sqlAtual = sql;
    m_valoresAtuais = valores;
    dados()->openSql(sql, valores);
}

void TformPesquisaCadastro::bntPesquisarClick() {
    const QString texto = ui->TextoPesquisa->currentText();
    // An empty search only warns and refits the grid over the rows already listed.
    if (texto.isEmpty()) {
        mostrar(QStringLiteral("Você tem que digitar algo no campo de pesquisa!"));
        ui->TextoPesquisa->setFocus();
        bntAjustaDBGridClick();
        return;
    }
    const ConsultaPesquisa c =
        montarPesquisa(m_config, ui->ComboCampo->currentText(), texto, grupoEscolhido(),
                       ui->ComboOrdenar->currentText(), ui->ComboFOdernacao->currentText());
    if (!c.erro.isEmpty()) {
        mostrar(c.erro, Kind::Warning);
        ui->TextoPesquisa->setFocus();
        return;
    }
    // A search that cannot match lists an always-empty query on the table, so the grid keeps its
    // columns with no rows.
    if (c.semResultado)
        listar(QStringLiteral("SELECT * FROM ") + m_config.tabela + QStringLiteral(" WHERE 1 = 0"), {});
    else
        listar(c.sql, c.valores);
    if (dados()->isEmpty()) {
        ui->TextoPesquisa->setFocus();
        mostrar(semResultado());
    }
    bntAjustaDBGridClick();
}

void TformPesquisaCadastro::bntTodosClick() {
    // The groups are reopened first only when the configuration asks for it and has a group
    // dataset.
    if (m_config.todosReabreGrupos && m_config.grupos) {
        Dataset* g = m_config.grupos();
        g->close();
        g->setSql(m_config.sqlGrupos);
        g->open();
    }
    listar(montarListarTodos(m_config, ui->ComboOrdenar->currentText(),
                             ui->ComboFOdernacao->currentText()),
           {});
    bntAjustaDBGridClick();
    if (m_config.todosLimpaTexto) ui->TextoPesquisa->setEditText(QString());
}

// Switching field clears the text and any listed values, sets the letter case, shows the calendar
// on today for a date field, and offers a field's fixed values without preselecting one.
void TformPesquisaCadastro::ComboCampoChange() {
    QComboBox* t = ui->TextoPesquisa;
    t->clear();
    t->setEditText(QString());
    const CampoPesquisa* c = campoAtual();
    plataforma::setLetterCase(t, c && c->minusculas ? plataforma::LetterCase::Lower
                                                    : plataforma::LetterCase::Upper);
    if (c && c->teclas == Teclas::Data) {
        ui->PesquisaData->setDate(QDate::currentDate());
        ui->PesquisaData->setVisible(true);
        ui->PesquisaData->raise();
        t->setEditText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        ui->PesquisaData->setVisible(false);
    }
    if (c && !c->valores.isEmpty()) {
        t->addItems(c->valores);
        t->setCurrentIndex(-1);
        t->setEditText(QString());
    }
}

bool TformPesquisaCadastro::eventFilter(QObject* o, QEvent* e) {
    // Only key presses are handled here; every other event goes to the default filter.
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Enter on the grid opens the context menu at the mouse pointer.
    if (o == ui->ExibeDados && enter) {
        PopMenu->popup(QCursor::pos());
        return true;
    }
    // Enter in the calendar is always swallowed and searches only where the configuration allows
    // it.
    if (o == ui->PesquisaData && enter) {
        if (m_config.enterNaDataPesquisa) bntPesquisarClick();
        return true;
    }
    // Below this point only the search text and its line edit are handled; true swallows a key,
    // false lets it through.
    if (o != ui->TextoPesquisa && o != ui->TextoPesquisa->lineEdit()) return QDialog::eventFilter(o, e);
    if (enter) {
        bntPesquisarClick();
        return true;
    }
    if (teclaDeNavegacao(k) || k->key() == Qt::Key_Backspace) return false;
    const CampoPesquisa* c = campoAtual();
    const QString ch = k->text();
    const QString atual = ui->TextoPesquisa->currentText();
    const int cursor = ui->TextoPesquisa->lineEdit()->cursorPosition();
    switch (c ? c->teclas : Teclas::Qualquer) {
        case Teclas::Digitos:
            // Only ASCII digits get through; for example an Arabic-Indic digit is a digit to QChar
            // but is swallowed.
            return !(ch.size() == 1 && ch.at(0).isDigit() && ch.at(0).unicode() < 128);
        // Worked example: with "12.5" typed, a second '.' is swallowed; '+' or '-' gets through
        // only at cursor 0; any other character is swallowed.
        case Teclas::Valor: {
            if (ch.size() != 1) return true;
            const QChar x = ch.at(0);
            if (x.isDigit() && x.unicode() < 128) return false;
            if (x == QLatin1Char('.'))
                return atual.contains(QLatin1Char(',')) || atual.contains(QLatin1Char('.'));
            if (x == QLatin1Char('+') || x == QLatin1Char('-')) return cursor != 0;
            return true;
        }
        default: return false;
    }
}

// Puts the dataset in insert or edit state, stamps today's date in the configured columns (and
// status 1 on a new row), then hands over to the register window; nothing happens when no register
// window is set for this register.
void TformPesquisaCadastro::abrirCadastro(bool novo) {
    const auto it = janelasDeCadastro().constFind(int(m_config.cadastro));
    if (it == janelasDeCadastro().constEnd()) return;
    Dataset* d = dados();
    const QDate hoje = QDate::currentDate();
    if (novo) {
        d->append();
        for (const QString& c : m_config.colunasDataNovo) d->setValue(c, hoje);
        if (!m_config.colunaStatusNovo.isEmpty()) d->setValue(m_config.colunaStatusNovo, 1);
    } else {
        d->edit();
        for (const QString& c : m_config.colunasDataEdicao) d->setValue(c, hoje);
    }
    it.value()(this, novo);
    // The register window posts or cancels; whatever it left pending is cancelled.
    if (d->state() != Dataset::State::Browse) d->cancel();
    // A new record is shown by refreshing the list and, when configured, moving to the last row.
    if (novo) {
        d->refresh();
        if (m_config.novoVaiParaUltima) d->last();
    } else if (m_config.refrescarAposEditar) {
        d->refresh();
    }
}

void TformPesquisaCadastro::bntCadastrarClick() {
    if (!verificarPermissao(m_config.acaoCadastrar)) {
        mostrar(QString::fromUtf8(TEXTO_SEM_PERMISSAO), Kind::Warning);
        return;
    }
    abrirCadastro(true);
}

void TformPesquisaCadastro::bntEditarClick() {
    if (!verificarPermissao(m_config.acaoCadastrar)) {
        mostrar(QString::fromUtf8(TEXTO_SEM_PERMISSAO), Kind::Warning);
        return;
    }
    // The record edited is the one whose row the user left current, found by its key.
    if (m_grade->semLinhas() || !m_grade->irParaChaveAtual()) {
        mostrar(semResultado());
        return;
    }
    abrirCadastro(false);
}

void TformPesquisaCadastro::bntApagarClick() {
    if (!verificarPermissao(m_config.acaoExcluir)) {
        mostrar(QString::fromUtf8(TEXTO_SEM_PERMISSAO), Kind::Warning);
        return;
    }
    Dataset* d = dados();
    if (m_grade->semLinhas() || !m_grade->irParaChaveAtual()) {
        mostrar(semResultado());
        return;
    }
    const QVariant codigo = d->value(m_config.colunaChave);
    // The record with key 1 is protected only when the configuration gives a message for it.
    if (!m_config.mensagemCodigoUm.isEmpty() && codigo.toInt() == 1) {
        mostrar(m_config.mensagemCodigoUm, Kind::Warning);
        return;
    }
    // Each relation query gets the key as :codigo; the first one that returns a valid value blocks
    // the deletion with its own message and icon.
    for (const Relacao& r : m_config.relacoes) {
        if (sql::valor(TformBanco::CONEXAO_BANCO, r.sql, {{QStringLiteral("codigo"), codigo}})
                .isValid()) {
            mostrar(r.mensagem, r.icone);
            return;
        }
    }
    const QString legenda = m_config.legendaPerguntaExcluir.isEmpty() ? m_config.legendaMensagens()
                                                                      : m_config.legendaPerguntaExcluir;
    if (!mensagens().question(legenda, m_config.perguntaExcluir)) return;
    // A database error on removal shows the error box and skips the success message.
    try {
        d->remove();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(m_config.legendaMensagens(), m_config.erroExcluir, e,
                                !m_config.erroExcluirSemAspasAbrindo);
        return;
    }
    mostrar(m_config.sucessoExcluir);
}

void TformPesquisaCadastro::ExibeDadosCellClick(const QModelIndex& indice) {
    Dataset* d = dados();
    try {
        // An empty list only tells the user and puts the focus back in the search text.
        if (d->isEmpty()) {
            mostrar(m_config.semLinhaSelecionar);
            ui->TextoPesquisa->setFocus();
            return;
        }
        if (indice.isValid()) d->setCurrentRow(indice.row());
        // In the browser, choosing a row opens it in the register window; while there is
        // none to open, a click only makes the row current.
        if (editar && !janelasDeCadastro().contains(int(m_config.cadastro))) return;
        const QString legenda = m_config.legendaSelecionar.isEmpty() ? m_config.legendaMensagens()
                                                                     : m_config.legendaSelecionar;
        if (!mensagens().question(legenda, m_config.perguntaSelecionar +
                                               d->text(m_config.colunaNome) + QStringLiteral("?")))
            return;
        // In browse mode the chosen row goes through bntEditarClick and its permission check; in
        // picking mode the dialog closes accepted and the caller reads the current row.
        if (editar)
            bntEditarClick();
        else
            accept();
    } catch (const plataforma::DbError&) {
        mostrar(m_config.erroSelecionar);
    }
}

// Browse mode, on a window that lives on the stack; exec runs only when FormShow succeeds.
void abrirPesquisa(Cadastro cadastro, QWidget* pai) {
    TformPesquisaCadastro janela(cadastro, pai);
    janela.editar = true;
    if (!janela.FormShow()) return;
    janela.exec();
}

std::optional<QVariantMap> escolherNaPesquisa(Cadastro cadastro, QWidget* pai) {
    TformPesquisaCadastro janela(cadastro, pai);
    janela.editar = false;
    // When FormShow fails, exec is skipped, but the current row is still read and returned.
    if (janela.FormShow()) janela.exec();
    return janela.registroEscolhido();
}

std::optional<QVariantMap> TformPesquisaCadastro::registroEscolhido() {
    // The record whose row was current when the window closed, by its key.
    const QVariantMap r = m_grade->registroAtual();
    // nullopt when registroAtual gives an empty map.
    if (r.isEmpty()) return std::nullopt;
    return r;
}

}  // namespace cadastros

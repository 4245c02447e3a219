/*
 * Implements the shared search window for the registers. A per-register configuration drives the
 * search fields, category box, menus, messages and permissions, and a windowed grid model reads
 * the listing by windows. Registers plug in through three process-wide tables filled by the
 * definir functions: the window that opens a record, the list printer, and one extra action on a
 * record. The free functions at the end construct a window, call FormShow before exec, and read
 * the chosen row back by its key. Records saved through the register window come back through
 * abrirCadastro or the subscription, both ending in atualizarLista.
 */
#include "uPesquisaCadastro.h"

#include <QCursor>
#include <QDate>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <tuple>

#include "AjusteDeColunas.h"
#include "Assinatura.h"
#include "ExportarPlanilha.h"
#include "PrepararGrade.h"
#include "GradeJanelada.h"
#include "InputHelpers.h"
#include "MessageBoxes.h"
#include "Planilha.h"
#include "Permissoes.h"
#include "Plataforma.h"
#include "PesquisaNomes.h"
#include "Registros.h"
#include "RegrasCadastro.h"
#include "funcaoPegaConfig.h"
#include "Textos.h"
#include "uBanco.h"
#include "ui_uPesquisaCadastro.h"

using plataforma::mensagens;
using Kind = plataforma::MessageBoxes::Kind;

namespace cadastros {

namespace {

// Function-local statics are created on first use, so registrations made before a window is built
// are seen by it. The constructor reads the tables once, so a window already open keeps its
// buttons and menu as they were.
QHash<int, AbridorCadastro>& janelasDeCadastro() {
    static QHash<int, AbridorCadastro> j;
    return j;
}

ImpressaoDeLista& impressaoDeLista() {
    static ImpressaoDeLista f;
    return f;
}

QHash<int, AcaoDoRegistro>& acoesDoRegistro() {
    static QHash<int, AcaoDoRegistro> a;
    return a;
}

// The first item of the category box. grupoEscolhido reads its index 0 as no category.
const QString kTodasCategorias = QStringLiteral("TODAS AS CATEGORIAS");

using textos::semResultado;

// Tells the key filter to let a key through untouched: any Ctrl or Alt combination, the listed
// movement and editing keys, and any key that produces no text, such as a function key or Shift
// alone.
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

// An empty opener removes the entry, so windows built afterwards disable Cadastrar and Editar, and
// abrirCadastro does nothing.
void definirJanelaDeCadastro(Cadastro cadastro, AbridorCadastro abridor) {
    if (abridor)
        janelasDeCadastro().insert(int(cadastro), std::move(abridor));
    else
        janelasDeCadastro().remove(int(cadastro));  // none again: the buttons are disabled
}

// One printer for all registers; an empty one leaves Lista Simplificada disabled in windows built
// afterwards.
void definirImpressaoDeLista(ImpressaoDeLista imprimir) {
    impressaoDeLista() = std::move(imprimir);
}

// An action with no executar counts as none and is removed; the menu item exists only while an
// entry is registered.
void definirAcaoDoRegistro(Cadastro cadastro, AcaoDoRegistro acao) {
    if (acao.executar)
        acoesDoRegistro().insert(int(cadastro), std::move(acao));
    else
        acoesDoRegistro().remove(int(cadastro));
}

TformPesquisaCadastro::TformPesquisaCadastro(Cadastro cadastro, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TformPesquisaCadastro>()),
      m_config(configPesquisa(cadastro)) {
    ui->setupUi(this);
    // aplicarPadroes picks index 1 for a stored "DESC" and 0 otherwise, so the order returned by
    // formasDeOrdenar matters.
    ui->ComboFOdernacao->addItems(formasDeOrdenar());
    setObjectName(m_config.nomeJanela);
    setWindowTitle(m_config.legenda);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    if (!m_config.nomeCaixaCategoria.isEmpty())
        ui->caixaCategoria->setObjectName(m_config.nomeCaixaCategoria);
    const bool temCategoria = !m_config.nomeCaixaCategoria.isEmpty();
    ui->caixaCategoria->setVisible(temCategoria);
    ui->lb_categoria->setVisible(temCategoria);
    if (!temCategoria) {
        // Without a category the other options move into its column, so no empty space is
        // left before them.
        QGridLayout* grade = ui->layoutOpcoes;
        grade->removeWidget(ui->caixaCategoria);
        grade->removeWidget(ui->lb_categoria);
        // Each widget keeps its row and spans and moves one column to the left. For example, a
        // combo at row 0, column 2 goes to column 1.
        for (QWidget* w : {static_cast<QWidget*>(ui->lb_campo), static_cast<QWidget*>(ui->ComboCampo),
                           static_cast<QWidget*>(ui->lb_ordenar), static_cast<QWidget*>(ui->ComboOrdenar),
                           static_cast<QWidget*>(ui->lb_forma), static_cast<QWidget*>(ui->ComboFOdernacao)}) {
            int linha = 0, coluna = 0, linhas = 0, colunas = 0;
            grade->getItemPosition(grade->indexOf(w), &linha, &coluna, &linhas, &colunas);
            grade->removeWidget(w);
            grade->addWidget(w, linha, coluna - 1, linhas, colunas);
        }
    }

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
    // Enter stays with these boxes, because eventFilter turns it into a search.
    plataforma::setEnterMovesFocus(ui->TextoPesquisa, false);
    plataforma::setEnterMovesFocus(ui->PesquisaData, false);
    // Keys reach the editable list itself (it has the focus and hands them to its line
    // edit); both are watched, so the rules hold however a key arrives.
    ui->TextoPesquisa->installEventFilter(this);
    ui->TextoPesquisa->lineEdit()->installEventFilter(this);
    // Pastes follow the same rules as typed keys. Digits fields keep only the pasted digits.
    // Amount fields take a paste only if the text, with it inserted at the cursor, still reads as
    // an amount with a point. Returning nullopt refuses the paste.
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
    ui->PesquisaData->installEventFilter(this);
    ui->ExibeDados->installEventFilter(this);
    ui->ExibeDados->horizontalHeader()->setHighlightSections(false);

    // The context menu, opened by Enter on the grid. Its entries reuse the button handlers, so
    // both routes make the same permission and row checks.
    PopMenu = new QMenu(this);
    PopMenu->setObjectName(QStringLiteral("PopMenu"));
    QAction* fechar = PopMenu->addAction(QStringLiteral("&Fechar e Continuar..."));
    fechar->setObjectName(QStringLiteral("FechareContinuar1"));
    PopMenu->addSeparator();
    QAction* cadastrar = PopMenu->addAction(QStringLiteral("&Cadastrar..."));
    PopMenu->addSeparator();
    QAction* editarItem = PopMenu->addAction(QStringLiteral("&Editar..."));
    QAction* apagar = PopMenu->addAction(QStringLiteral("&Apagar..."));
    // The extra action is added only if one was registered before this window was built.
    if (const auto it = acoesDoRegistro().constFind(int(cadastro)); it != acoesDoRegistro().constEnd()) {
        QAction* acao = PopMenu->addAction(it->texto);
        acao->setObjectName(QStringLiteral("AcaoDoRegistro1"));
        // executar is copied into the lambda, so later changes to the table leave this window's
        // action as it was; it runs only when a row key exists.
        const auto executar = it->executar;
        // Once the menu has closed (and given the keyboard back), so the window opened is
        // the active one.
        connect(
            acao, &QAction::triggered, this,
            [this, executar] {
                const QVariant chave = chaveAtual();
                if (!chave.isNull()) executar(this, chave);
            },
            Qt::QueuedConnection);
    }
    PopMenu->addSeparator();
    QAction* todos = PopMenu->addAction(QStringLiteral("E&xibir Todos..."));
    QAction* relatorios = PopMenu->addAction(QStringLiteral("&Relatórios..."));
    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    QAction* lista = PopRelatorios->addAction(QStringLiteral("Lista &Simplificada..."));
    lista->setObjectName(QStringLiteral("ListaSimplificada1"));
    for (const char* oculto : {"Lista &Detalhada...", "&Ficha Completa.."}) {
        QAction* a = PopRelatorios->addAction(QString::fromUtf8(oculto));
        a->setVisible(false);
        a->setEnabled(false);
    }
    QAction* exportar = PopRelatorios->addAction(plataforma::textoExportarPlanilha());
    exportar->setObjectName(QStringLiteral("ExportarPlanilha1"));
    // Exports what the grid model holds, named after the register's table in lower case.
    connect(exportar, &QAction::triggered, this, [this] {
        plataforma::exportarGradeParaPlanilha(this, m_config.legendaMensagens(), *m_grade,
                                              m_config.tabela.toLower());
    });

    // Registering and editing need the register window; printing needs the report engine.
    const bool temCadastro = janelasDeCadastro().contains(int(cadastro));
    ui->bntCadastrar->setEnabled(temCadastro);
    ui->bntEditar->setEnabled(temCadastro);
    cadastrar->setEnabled(temCadastro);
    editarItem->setEnabled(temCadastro);
    // Lista Simplificada needs a printer registered before the window is built.
    lista->setEnabled(bool(impressaoDeLista()));

    connect(fechar, &QAction::triggered, this, &QDialog::accept);
    connect(cadastrar, &QAction::triggered, this, &TformPesquisaCadastro::bntCadastrarClick);
    connect(editarItem, &QAction::triggered, this, &TformPesquisaCadastro::bntEditarClick);
    connect(apagar, &QAction::triggered, this, &TformPesquisaCadastro::bntApagarClick);
    connect(todos, &QAction::triggered, this, &TformPesquisaCadastro::bntTodosClick);
    connect(relatorios, &QAction::triggered, this, [this] { PopRelatorios->popup(QCursor::pos()); });
    connect(lista, &QAction::triggered, this, [this] {
        // Prints with the query and values built from the grid's current order, so the report
        // follows the listing on screen. Nothing is printed before a listing has opened.
        if (!impressaoDeLista() || !m_grade->aberta()) return;
        const auto [sql, valores] = plataforma::consultaDaGrade(m_grade->ordem());
        impressaoDeLista()(m_config.relatorio, sql, valores, this);
    });
    connect(ui->bntPesquisar, &QPushButton::clicked, this, &TformPesquisaCadastro::bntPesquisarClick);
    connect(ui->bntTodos, &QPushButton::clicked, this, &TformPesquisaCadastro::bntTodosClick);
    connect(ui->bntCadastrar, &QPushButton::clicked, this, &TformPesquisaCadastro::bntCadastrarClick);
    connect(ui->bntEditar, &QPushButton::clicked, this, &TformPesquisaCadastro::bntEditarClick);
    connect(ui->bntApagar, &QPushButton::clicked, this, &TformPesquisaCadastro::bntApagarClick);
    connect(ui->bntRelatorios, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
    connect(ui->bntAjustaDBGrid, &QPushButton::clicked, this, &TformPesquisaCadastro::bntAjustaDBGridClick);
    connect(ui->ComboCampo, &QComboBox::currentIndexChanged, this, &TformPesquisaCadastro::ComboCampoChange);
    // A picked date goes into the search text as yyyy-MM-dd, which is what the search reads; for
    // example, day 5 of month 3 ends in -03-05.
    connect(ui->PesquisaData, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        ui->TextoPesquisa->setEditText(d.toString(QStringLiteral("yyyy-MM-dd")));
    });
    connect(ui->ExibeDados, &QTableView::clicked, this, &TformPesquisaCadastro::ExibeDadosCellClick);

    // The grid shows the register's own columns in the register's order, read by windows
    // on an attachment of its own: a listing of a hundred thousand clients opens at once.
    m_grade = new plataforma::GradeJanelada(formBanco->alvo(), this);
    ui->ExibeDados->setModel(m_grade);
    plataforma::OpcoesGrade grade;
    grade.folgaDaLinha = 8;
    grade.desenhoSimples = true;
    plataforma::prepararGrade(ui->ExibeDados, grade);
    // Each reset of the model, as a new listing brings, restores the catalogue widths before any
    // fitting.
    connect(m_grade, &QAbstractItemModel::modelReset, this, &TformPesquisaCadastro::largurasPadrao);
    // Failures the model reports by this signal, rather than by an exception from abrir or
    // atualizar, are shown here.
    connect(m_grade, &plataforma::GradeJanelada::falhou, this, [this](const QString& erro) {
        plataforma::erroDeBanco(m_config.legendaMensagens(),
                                QStringLiteral("Erro ao ler a lista."), plataforma::DbError(erro));
    });
    // What this program writes to the register (or to the groups whose names it shows)
    // shows at once, on the same current row.
    new plataforma::Assinatura(this, {regras::entidadeDaTabela(m_config.tabela), plataforma::Entidade::Grupos},
                               [this](const auto&) { atualizarLista(); });
}

TformPesquisaCadastro::~TformPesquisaCadastro() = default;

// Falls back to the first row when the view's current index is invalid or past the model's end,
// and gives -1 on an empty list.
int TformPesquisaCadastro::linhaAtual() const {
    const int r = ui->ExibeDados->currentIndex().row();
    if (r >= 0 && r < m_grade->rowCount()) return r;
    // No row made current yet: the first, as after every listing.
    return m_grade->rowCount() > 0 ? 0 : -1;
}

// A null QVariant means there is no row, and callers test isNull before acting.
QVariant TformPesquisaCadastro::chaveAtual() const {
    const int r = linhaAtual();
    return r >= 0 ? m_grade->chaveDaLinha(r) : QVariant();
}

// Keeps the user's column, or column 0 when none is current.
void TformPesquisaCadastro::irParaPrimeira() {
    if (m_grade->rowCount() == 0) return;
    const int coluna = qMax(0, ui->ExibeDados->currentIndex().column());
    ui->ExibeDados->setCurrentIndex(m_grade->index(0, coluna));
    ui->ExibeDados->scrollToTop();
}

// Failures are reported here and become false, so callers only have to stop. After each successful
// listing the first row becomes current.
bool TformPesquisaCadastro::listar(const plataforma::OrdemGrade& ordem) {
    try {
        m_grade->abrir(ordem);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(m_config.legendaMensagens(), QStringLiteral("Erro ao ler a lista."), e);
        return false;
    }
    irParaPrimeira();
    return true;
}

// Found by the combo's visible text, which matches the configured item names. Null when nothing
// matches, which the key and paste filters treat as free typing.
const CampoPesquisa* TformPesquisaCadastro::campoAtual() const {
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
    plataforma::largurasDoCatalogo(ui->ExibeDados, [this](int c) { return m_grade->infoDaColuna(c); });
}

// Must run before exec. It checks the search permission, and false means the caller should not
// show the window. It then fills the categories, lists in the opening order, applies the stored
// defaults and fits the columns.
bool TformPesquisaCadastro::FormShow() {
    focarTexto();
    if (!verificarPermissao(m_config.acaoPesquisar)) {
        mensagens().warning(m_config.legendaMensagens(), QString::fromUtf8(TEXTO_SEM_PERMISSAO));
        return false;
    }
    ui->caixaCategoria->clear();
    ui->caixaCategoria->addItem(kTodasCategorias);
    // A failure reading the categories is reported, but the window still opens with only the
    // all-categories item.
    if (!m_config.sqlGrupos.isEmpty()) {
        try {
            for (const Opcao& g : categorias(m_config.cadastro))
                ui->caixaCategoria->addItem(g.chave.toString() + QStringLiteral(" - ") + g.nome);
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(m_config.legendaMensagens(),
                                    QStringLiteral("Erro ao ler as categorias."), e);
        }
    }
    ui->caixaCategoria->setCurrentIndex(0);
    // Every register opens listed by name.
    plataforma::OrdemGrade abertura = ordemDeAbertura(m_config);
    // A fixed filter replaces the opening filter and adds its description to the title. A failure
    // turning its condition into positional markers stops the opening.
    if (filtroInicial) {
        try {
            std::tie(abertura.filtro, abertura.valoresFiltro) =
                plataforma::marcasPosicionais(filtroInicial->condicao, filtroInicial->valores);
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(m_config.legendaMensagens(), QStringLiteral("Erro ao ler a lista."), e);
            return false;
        }
        setWindowTitle(m_config.legenda + QStringLiteral(" - ") + filtroInicial->descricao);
    }
    // A failed listing was already reported; the window still opens, and ajustarColunas skips the
    // grid that is not open.
    listar(abertura);
    aplicarPadroes();
    // Registers opened without fitting keep their catalogue widths, widened where a value in
    // sight would be cut.
    ajustarColunas(!m_config.ajustarAoAbrir);
    focarTexto();
    return true;
}

void TformPesquisaCadastro::aplicarPadroes() {
    // Each default on its own; a setting that cannot be read leaves the box as designed.
    const QSignalBlocker bloqueio(ui->ComboCampo);
    auto indicePorValor = [this](const QString& valor) {
        for (size_t i = 0; i < m_config.campos.size(); ++i) {
            const CampoPesquisa& c = m_config.campos[i];
            // A stored value matches a field's valorConfig, or its visible item when it has none.
            // For example, a field with item "Nome" and no valorConfig matches a stored "Nome".
            if (valor == (c.valorConfig.isEmpty() ? c.item : c.valorConfig)) return int(i);
        }
        return -1;
    };
    const QString campo = pegaConfigFacilitaPesquisa(m_config.prefixoConfig + QStringLiteral("_CAMPO"));
    if (const int i = indicePorValor(campo); i >= 0) ui->ComboCampo->setCurrentIndex(i);
    const QString ordenar = pegaConfigFacilitaPesquisa(m_config.prefixoConfig + QStringLiteral("_ORDENAR"));
    if (const int i = indicePorValor(ordenar); i >= 0) ui->ComboOrdenar->setCurrentIndex(i);
    const QString forma = pegaConfigFacilitaPesquisa(m_config.prefixoConfig + QStringLiteral("_FORMA"));
    // Anything but "DESC", an unreadable setting included, selects index 0.
    ui->ComboFOdernacao->setCurrentIndex(forma == QLatin1String("DESC") ? 1 : 0);
    const CampoPesquisa* c = campoAtual();
    plataforma::setLetterCase(ui->TextoPesquisa, c && c->minusculas ? plataforma::LetterCase::Lower
                                                                     : plataforma::LetterCase::Upper);
    // A stored date field opens as if the user had picked it: the calendar shown, on today,
    // so the search compares the date the user sees.
    if (c && c->teclas == Teclas::Data) ComboCampoChange();
    dicaDoTexto();
}

void TformPesquisaCadastro::bntAjustaDBGridClick() { ajustarColunas(false); }

void TformPesquisaCadastro::ajustarColunas(bool soAlargar) {
    // Nothing to measure before a listing has opened the model.
    if (!m_grade->aberta()) return;
    // Fitted to the first screenful: a listing of a hundred thousand clients is not read
    // whole just to measure its columns.
    irParaPrimeira();
    plataforma::ajustarColunasATela(ui->ExibeDados, plataforma::larguraDeCaracteres(ui->ExibeDados, 40),
                                    soAlargar);
}

void TformPesquisaCadastro::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs once per window; later shows keep the widths the user has.
    if (m_mostrada) return;
    m_mostrada = true;
    // Before the window is first shown its grid has no height of its own, so the rows in
    // sight are known only now: fitted again over them (rows already read, none more).
    ajustarColunas(!m_config.ajustarAoAbrir);
}

// Reads the key from the item text "<key> - <name>" built in FormShow. For example, "12 - ATACADO"
// gives 12, and index 0 or no item gives 0.
int TformPesquisaCadastro::grupoEscolhido() const {
    if (ui->caixaCategoria->currentIndex() <= 0) return 0;
    return ui->caixaCategoria->currentText().section(QStringLiteral(" - "), 0, 0).toInt();
}

// An empty text is refused with a message, but the columns are still refitted.
void TformPesquisaCadastro::bntPesquisarClick() {
    const QString texto = ui->TextoPesquisa->currentText();
    if (texto.isEmpty()) {
        mostrar(QStringLiteral("Você tem que digitar algo no campo de pesquisa!"));
        ui->TextoPesquisa->setFocus();
        bntAjustaDBGridClick();
        return;
    }
    const QString campo = ui->ComboCampo->currentText();
    const QString ordenar = ui->ComboOrdenar->currentText();
    const QString direcao = ui->ComboFOdernacao->currentText();
    // A client's name is searched by the beginnings of its words; "*" before the text, or a
    // text no word begins with, searches it anywhere in the name.
    QString textoContem = texto;
    bool porPalavras = false;
    // For example, "FONSECA XAV" is searched by the beginnings of words, while "*XAV" goes
    // straight to the search anywhere in the name.
    if (pesquisaPorPalavras(m_config, campo)) {
        porPalavras = !texto.startsWith(QLatin1Char('*'));
        if (!porPalavras) textoContem = textoEmQualquerParte(texto);
    }
    auto listarConsulta = [&](const ConsultaPesquisa& c) {
        return listar(ordemDaPesquisa(m_config, c, ordenar, direcao));
    };
    if (porPalavras) {
        ConsultaPesquisa c;
        try {
            c = pesquisarPorPalavras(m_config, texto, grupoEscolhido(), ordenar, direcao);
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(m_config.legendaMensagens(), QStringLiteral("Erro ao ler a lista."), e);
            return;
        }
        if (!listarConsulta(c)) return;
        // A word search that finds nothing falls through to the search anywhere below, with the
        // text as typed.
        porPalavras = !m_grade->vazia();
    }
    if (!porPalavras) {
        const ConsultaPesquisa c = montarPesquisa(m_config, campo, textoContem, grupoEscolhido(), ordenar, direcao);
        // A non-empty erro from montarPesquisa means the text does not fit the field, and nothing
        // is listed.
        if (!c.erro.isEmpty()) {
            mostrar(c.erro, Kind::Warning);
            ui->TextoPesquisa->setFocus();
            return;
        }
        if (textoContem.isEmpty()) {  // only "*": every name holds nothing
            mostrar(QStringLiteral("Você tem que digitar algo no campo de pesquisa!"));
            ui->TextoPesquisa->setFocus();
            return;
        }
        if (!listarConsulta(c)) return;
    }
    // The columns are refitted whatever the result.
    if (m_grade->vazia()) {
        ui->TextoPesquisa->setFocus();
        mostrar(semResultado());
    }
    bntAjustaDBGridClick();
}

// Puts back the plain title, which drops the fixed filter's description from FormShow.
void TformPesquisaCadastro::bntTodosClick() {
    setWindowTitle(m_config.legenda);
    // Every record, whatever the category box shows.
    listar(ordemDaGrade(m_config, ui->ComboOrdenar->currentText(), ui->ComboFOdernacao->currentText()));
    bntAjustaDBGridClick();
    if (m_config.todosLimpaTexto) ui->TextoPesquisa->setEditText(QString());
}

void TformPesquisaCadastro::dicaDoTexto() {
    ui->TextoPesquisa->setToolTip(
        pesquisaPorPalavras(m_config, ui->ComboCampo->currentText())
            ? QStringLiteral("Digite o começo de uma ou mais palavras seguidas do nome (por exemplo, "
                             "FONSECA XAV). Comece com * para procurar em qualquer parte do nome.")
            : QString());
}

// Each change of field starts the text afresh. Items and text are cleared and the letter case
// comes from the field. The calendar shows on today only for date fields. Fixed values become a
// drop-down with none chosen.
void TformPesquisaCadastro::ComboCampoChange() {
    dicaDoTexto();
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
        // The text is set by hand too, since setDate to the date already shown emits no
        // dateChanged.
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

// Returning true swallows the key. Enter opens the context menu on the grid, searches from the
// calendar when configured, and searches from the text. Other keys in the text are checked against
// the field's Teclas.
bool TformPesquisaCadastro::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == ui->ExibeDados && enter) {
        PopMenu->popup(QCursor::pos());
        return true;
    }
    if (o == ui->PesquisaData && enter) {
        if (m_config.enterNaDataPesquisa) bntPesquisarClick();
        return true;
    }
    if (o != ui->TextoPesquisa && o != ui->TextoPesquisa->lineEdit()) return QDialog::eventFilter(o, e);
    if (enter) {
        bntPesquisarClick();
        return true;
    }
    // Navigation and Backspace always pass, so what was already typed can be edited.
    if (teclaDeNavegacao(k) || k->key() == Qt::Key_Backspace) return false;
    const CampoPesquisa* c = campoAtual();
    const QString ch = k->text();
    const QString atual = ui->TextoPesquisa->currentText();
    const int cursor = ui->TextoPesquisa->lineEdit()->cursorPosition();
    switch (c ? c->teclas : Teclas::Qualquer) {
        case Teclas::Digitos:
            // Digits fields take one ASCII digit per key; for example "5" passes, while "a" or a
            // non-ASCII digit is swallowed.
            return !(ch.size() == 1 && ch.at(0).isDigit() && ch.at(0).unicode() < 128);
        case Teclas::Valor: {
            if (ch.size() != 1) return true;
            const QChar x = ch.at(0);
            if (x.isDigit() && x.unicode() < 128) return false;
            // A typed point is refused once the text holds a point or a comma; for example, "."
            // typed into "12.5" is swallowed.
            if (x == QLatin1Char('.'))
                return atual.contains(QLatin1Char(',')) || atual.contains(QLatin1Char('.'));
            // A sign is accepted only with the cursor at the start of the text.
            if (x == QLatin1Char('+') || x == QLatin1Char('-')) return cursor != 0;
            return true;
        }
        default: return false;
    }
}

// The opener returns the saved record's key, or nullopt when nothing was saved. A new record
// either refreshes the list in place or is listed and made current, as novoVaiParaUltima says.
void TformPesquisaCadastro::abrirCadastro(bool novo) {
    const auto it = janelasDeCadastro().constFind(int(m_config.cadastro));
    if (it == janelasDeCadastro().constEnd()) return;
    // The register window reads and saves its own record by key; the list only shows it after.
    const QVariant chave = novo ? QVariant() : chaveAtual();
    const std::optional<QVariant> salvo = it.value()(this, chave);
    if (!salvo) return;
    if (novo && !m_config.novoVaiParaUltima)
        atualizarLista();  // the list stays on the row it was on
    else
        mostrarRegistro(*salvo);
}

// Returns false when no listing is open or the reread failed (already reported); mostrarRegistro
// stops on that.
bool TformPesquisaCadastro::atualizarLista() {
    if (!m_grade->aberta()) return false;
    try {
        m_grade->atualizar();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(m_config.legendaMensagens(), QStringLiteral("Erro ao ler a lista."), e);
        return false;
    }
    plataforma::Assinatura::janelaAtualizada(this);  // what this window just saved is read
    return true;
}

void TformPesquisaCadastro::mostrarRegistro(const QVariant& chave) {
    if (!atualizarLista()) return;
    const int linha = m_grade->linhaDaChave(chave);
    if (linha < 0) return;  // outside the current filter: the list stays as it is
    const int coluna = qMax(0, ui->ExibeDados->currentIndex().column());
    ui->ExibeDados->setCurrentIndex(m_grade->index(linha, coluna));
    ui->ExibeDados->scrollTo(m_grade->index(linha, coluna));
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
    if (m_grade->vazia() || chaveAtual().isNull()) {
        mostrar(semResultado());
        return;
    }
    abrirCadastro(false);
}

// The checks come in order: permission, a current row, record 1 where the register protects it, a
// relation still using the record, the confirmation, then the delete.
void TformPesquisaCadastro::bntApagarClick() {
    if (!verificarPermissao(m_config.acaoExcluir)) {
        mostrar(QString::fromUtf8(TEXTO_SEM_PERMISSAO), Kind::Warning);
        return;
    }
    const QVariant codigo = chaveAtual();
    if (m_grade->vazia() || codigo.isNull()) {
        mostrar(semResultado());
        return;
    }
    // Only registers with a mensagemCodigoUm protect record 1 from deletion.
    if (!m_config.mensagemCodigoUm.isEmpty() && codigo.toInt() == 1) {
        mostrar(m_config.mensagemCodigoUm, Kind::Warning);
        return;
    }
    // A first check before asking, so the user is told without being asked a question first.
    if (const Relacao* r = relacaoQueUsa(m_config.cadastro, codigo)) {
        mostrar(r->mensagem, r->icone);
        return;
    }
    const QString legenda = m_config.legendaPerguntaExcluir.isEmpty() ? m_config.legendaMensagens()
                                                                      : m_config.legendaPerguntaExcluir;
    if (!mensagens().question(legenda, m_config.perguntaExcluir)) return;
    // The checks run again with the delete, in one transaction: a row that started using
    // the record while the question was open stops the delete.
    Exclusao exclusao;
    try {
        exclusao = excluirRegistro(m_config.cadastro, codigo);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(m_config.legendaMensagens(), m_config.erroExcluir, e,
                                !m_config.erroExcluirSemAspasAbrindo);
        return;
    }
    if (exclusao.emUso) {
        mostrar(exclusao.emUso->mensagem, exclusao.emUso->icone);
        return;
    }
    // The row that took the deleted one's place becomes current.
    atualizarLista();
    // With nothing in use and nothing deleted, another station removed the row first; the list has
    // already been reread.
    if (!exclusao.excluido) {
        mostrar(QStringLiteral("Este registro já havia sido excluído em outra estação."), Kind::Warning);
        return;
    }
    mostrar(m_config.sucessoExcluir);
}

// In edit mode a click opens the row for editing, and in choose mode it closes the window
// accepted. Both happen only after a yes to a question naming the row's colunaNome value.
void TformPesquisaCadastro::ExibeDadosCellClick(const QModelIndex& indice) {
    try {
        if (m_grade->vazia()) {
            mostrar(m_config.semLinhaSelecionar);
            ui->TextoPesquisa->setFocus();
            return;
        }
        // The clicked row becomes current first, so the question and the action use it.
        if (indice.isValid() && indice.row() != ui->ExibeDados->currentIndex().row())
            ui->ExibeDados->setCurrentIndex(m_grade->index(indice.row(), qMax(0, indice.column())));
        // In the browser, choosing a row opens it in the register window; while there is
        // none to open, a click only makes the row current.
        if (editar && !janelasDeCadastro().contains(int(m_config.cadastro))) return;
        const QString legenda = m_config.legendaSelecionar.isEmpty() ? m_config.legendaMensagens()
                                                                     : m_config.legendaSelecionar;
        const int linha = linhaAtual();
        if (linha < 0 || m_grade->chaveDaLinha(linha).isNull()) {  // the row could not be read
            mostrar(m_config.erroSelecionar);
            return;
        }
        if (!mensagens().question(legenda, m_config.perguntaSelecionar +
                                               m_grade->valor(linha, m_config.colunaNome).toString() +
                                               QStringLiteral("?")))
            return;
        if (editar)
            bntEditarClick();
        else
            accept();
    } catch (const plataforma::DbError&) {
        mostrar(m_config.erroSelecionar);
    }
}

// Both plain openers run in edit mode: clicks edit records and nothing is returned.
void abrirPesquisa(Cadastro cadastro, QWidget* pai) {
    TformPesquisaCadastro janela(cadastro, pai);
    janela.editar = true;
    if (!janela.FormShow()) return;
    janela.exec();
}

void abrirPesquisaFiltrada(Cadastro cadastro, const FiltroFixo& filtro, QWidget* pai) {
    TformPesquisaCadastro janela(cadastro, pai);
    janela.editar = true;
    janela.filtroInicial = filtro;
    if (!janela.FormShow()) return;
    janela.exec();
}

// Returns the record of the row current when the window closed, whether or not it was accepted.
std::optional<QVariantMap> escolherNaPesquisa(Cadastro cadastro, QWidget* pai) {
    TformPesquisaCadastro janela(cadastro, pai);
    janela.editar = false;
    if (janela.FormShow()) janela.exec();
    return janela.registroEscolhido();
}

// Returns a record only when the window was accepted, by Fechar e Continuar or a confirmed click.
std::optional<QVariantMap> escolherNaPesquisaConfirmada(Cadastro cadastro, QWidget* pai) {
    TformPesquisaCadastro janela(cadastro, pai);
    janela.editar = false;
    if (!janela.FormShow() || janela.exec() != QDialog::Accepted) return std::nullopt;
    return janela.registroEscolhido();
}

std::optional<QVariantMap> TformPesquisaCadastro::registroEscolhido() {
    // The record whose row was current when the window closed, read again by its key.
    const QVariant chave = chaveAtual();
    if (chave.isNull()) return std::nullopt;
    try {
        const std::optional<Registro> registro = lerRegistro(m_config.cadastro, chave);
        if (!registro) return std::nullopt;  // deleted meanwhile elsewhere
        return registro->valores;
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(m_config.legendaMensagens(), m_config.erroSelecionar, e);
        return std::nullopt;
    }
}

}  // namespace cadastros

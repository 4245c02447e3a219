/*
 * Runs one group register window: it lists groups in a grid bound to the group's dataset, searches
 * them by code or by name, and adds, renames and deletes them in place. The constructor takes a
 * static Config and a table description chosen by Grupo, binds the grid and the name box to the
 * dataset, and redraws the code and name from the current row on every reset or row change.
 * FormShow has to run before exec, since it checks the search permission and loads the first rows.
 * The m_editando flag separates browsing from adding or editing; navegando and editando switch the
 * buttons between the two, and escolherGrupo reads the row current at close as the chosen group.
 */
#include "uGruposCadastro.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QValidator>

#include "CamposLigados.h"
#include "ConfigPesquisa.h"
#include "Dataset.h"
#include "GradeDados.h"
#include "InputHelpers.h"
#include "Permissoes.h"
#include "Recusa.h"
#include "Textos.h"
#include "funcaoPegaConfig.h"
#include "funcaoVersaoExe.h"
#include "ui_uGruposCadastro.h"

using plataforma::Dataset;
using plataforma::mensagens;
using Kind = plataforma::MessageBoxes::Kind;

namespace cadastros {

// Texts and permission action names of one group register. configuracao builds one instance per
// Grupo by aggregate initialization, so the fields' order here is the order of the values there.
struct TformGruposCadastro::Config {
    Grupo grupo;
    QString nomeJanela;
    QString legenda;
    QString rotuloNome;
    std::function<QString()> legendaMensagens;
    QString legendaPerguntaExcluir;  // empty: the messages' caption
    QString acaoPesquisar, acaoCadastrar, acaoExcluir;
    QString chaveOrdenar;
    QString mensagemUso;
};

namespace {

// Declared ahead so the constructor's initializer list can use it; its two instances are at the
// end of the file.
const TformGruposCadastro::Config& configuracao(Grupo g);

}  // namespace

TformGruposCadastro::TformGruposCadastro(Grupo grupo, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TformGruposCadastro>()),
      m_config(configuracao(grupo)),
      m_tabela(tabelaDoGrupo(grupo)) {
    ui->setupUi(this);
    setObjectName(m_config.nomeJanela);
    setWindowTitle(m_config.legenda);
    ui->lb_nome->setText(m_config.rotuloNome);
    ui->ComboCampo->addItems(cadastros::camposOrdenarGrupos());
    // Index 0 is the search by code, which the key filter, the paste filter and bntPesquisarClick
    // all test for.
    ui->ComboCampo->setCurrentIndex(1);  // "NOME"
    // Enter is left to the event filter, which turns it into a search.
    plataforma::setEnterMovesFocus(ui->TextoPesquisa, false);
    ui->TextoPesquisa->installEventFilter(this);
    // While searching by code a paste keeps only its digits.
    plataforma::filterPastes(ui->TextoPesquisa,
                             [this](const QString& colado, const QString&, int) -> std::optional<QString> {
                                 // Code search: only the pasted digits go in. Any other field
                                 // takes the paste as it is.
                                 if (ui->ComboCampo->currentIndex() == 0) return plataforma::pastedDigits(colado);
                                 return colado;
                             });
    gradeGrupos()->verticalHeader()->hide();
    gradeGrupos()->horizontalHeader()->setStretchLastSection(true);

    connect(ui->bntPesquisar, &QPushButton::clicked, this, &TformGruposCadastro::bntPesquisarClick);
    connect(ui->bntAdicionar, &QPushButton::clicked, this, &TformGruposCadastro::bntAdicionarClick);
    connect(ui->bntEditar, &QPushButton::clicked, this, &TformGruposCadastro::bntEditarClick);
    connect(ui->bntSalvar, &QPushButton::clicked, this, &TformGruposCadastro::bntSalvarClick);
    connect(ui->bntExcluir, &QPushButton::clicked, this, &TformGruposCadastro::bntExcluirClick);
    connect(ui->bntCancelar, &QPushButton::clicked, this, &TformGruposCadastro::bntCancelarClick);
    connect(gradeGrupos(), &QTableView::clicked, this, &TformGruposCadastro::gradeGruposCellClick);
    // Changing the field empties the box, so text typed for a name is never searched as a code.
    connect(ui->ComboCampo, &QComboBox::currentIndexChanged, this, [this] {
        ui->TextoPesquisa->clear();
        ui->TextoPesquisa->setFocus();
    });
    // A change of the name while adding or editing is what can be saved.
    connect(ui->nome, &QLineEdit::textEdited, this, [this] {
        // Outside adding or editing an edit cannot enable the save; editando disables Salvar until
        // the first change.
        if (m_editando) ui->bntSalvar->setEnabled(true);
    });

    Dataset* d = dados();
    // The grid shows the group's code and name; the name box is bound to the name column
    // (the same window serves both group registers, so the column is the register's).
    m_grade = new plataforma::GradeDados(d, {m_tabela.codigo, m_tabela.nome}, this);
    m_grade->ligar(gradeGrupos());
    // This property names the column that CamposLigados moves between this box and the current
    // row.
    ui->nome->setProperty(plataforma::CamposLigados::kPropriedade, m_tabela.nome);
    m_campos = std::make_unique<plataforma::CamposLigados>(d, this);
    // A full reload (openSql, refresh) and a plain row move both redraw the code box and the bound
    // name box.
    connect(d, &QAbstractItemModel::modelReset, this, &TformGruposCadastro::mostrarLinha);
    connect(d, &Dataset::currentRowChanged, this, &TformGruposCadastro::mostrarLinha);
}

TformGruposCadastro::~TformGruposCadastro() = default;

QTableView* TformGruposCadastro::gradeGrupos() const { return ui->DBGrid1; }

Dataset* TformGruposCadastro::dados() const { return listaDeGrupos(m_config.grupo); }

void TformGruposCadastro::mostrar(Kind icone, const QString& texto) {
    mensagens().show(icone, m_config.legendaMensagens(), texto);
}

bool TformGruposCadastro::permitido(const QString& acao) {
    if (verificarPermissao(acao)) return true;
    mostrar(Kind::Warning, QString::fromUtf8(TEXTO_SEM_PERMISSAO));
    return false;
}

void TformGruposCadastro::mostrarLinha() {
    if (m_editando) return;  // the name being typed stays
    Dataset* d = dados();
    // With no rows, or with the code column missing from the grid, the code box is cleared.
    const bool temLinha = !m_grade->semLinhas();
    const int codigo = m_grade->colunaDe(m_tabela.codigo);
    ui->codigo->setText(temLinha && codigo >= 0 ? m_grade->index(d->currentRow(), codigo).data().toString()
                                               : QString());
    m_campos->lerDoRegistro();
}

void TformGruposCadastro::recarregar(const ConsultaDeGrupos& consulta) {
    // Replaces the dataset's rows; the model reset that follows redraws the boxes through
    // mostrarLinha.
    dados()->openSql(consulta.sql, consulta.valores);
}

// The focus is set before the permission check, so the search box has it even when the window will
// not open. A false result tells the callers to skip exec.
bool TformGruposCadastro::FormShow() {
    ui->TextoPesquisa->setFocus();
    if (!permitido(m_config.acaoPesquisar)) return false;
    m_grade->esquecerLinha();
    try {
        recarregar(gruposAoAbrir(m_config.grupo));
        dados()->first();
    } catch (const plataforma::DbError&) {
    }
    ui->bntSalvar->setEnabled(false);
    bool existia = false;
    const QString ordenar = pegaConfigFacilitaPesquisa(m_config.chaveOrdenar, &existia);
    // The stored sort setting only counts when it exists: "NOME" picks the name field and any
    // other stored value picks the code. The index change also fires the combo's handler, which
    // clears the search box.
    if (existia) ui->ComboCampo->setCurrentIndex(ordenar == QLatin1String("NOME") ? 1 : 0);
    ui->TextoPesquisa->clear();
    gradeGrupos()->resizeColumnsToContents();
    mostrarLinha();
    return true;
}

bool TformGruposCadastro::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->TextoPesquisa && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter or Return runs the search and is consumed, so the dialog's default button never
        // sees it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            bntPesquisarClick();
            return true;
        }
        // While searching by code only digits are typed.
        if (ui->ComboCampo->currentIndex() == 0 && !k->text().isEmpty() &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Escape) {
            const QChar c = k->text().at(0);
            // The filter only tests printable keys without Ctrl or Alt (so Ctrl+V still reaches
            // the paste filter), and it lets Backspace, Tab and Esc through. Of those keys only
            // ASCII 0 to 9 pass: '5' goes in, while 'a' or a non-ASCII digit is swallowed.
            if (!(c.isDigit() && c.unicode() < 128)) return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformGruposCadastro::bntPesquisarClick() {
    const QString texto = ui->TextoPesquisa->text();
    // An empty search is refused before any query runs.
    if (texto.isEmpty()) {
        mostrar(Kind::Information, QStringLiteral("Você tem que digitar algo no campo de pesquisa!"));
        ui->TextoPesquisa->setFocus();
        return;
    }
    recarregar(ui->ComboCampo->currentIndex() == 0 ? gruposPorCodigo(m_config.grupo, texto)
                                                   : gruposPorNome(m_config.grupo, texto));
}

// The flag is cleared first so that the closing mostrarLinha redraws the current row over the name
// box, which drops a name typed but not saved.
void TformGruposCadastro::navegando() {
    m_editando = false;
    ui->nome->setEnabled(false);
    ui->TextoPesquisa->setFocus();
    ui->bntEditar->setEnabled(true);
    ui->bntExcluir->setEnabled(true);
    ui->bntAdicionar->setEnabled(true);
    ui->bntCancelar->setEnabled(false);
    ui->bntSalvar->setEnabled(false);
    mostrarLinha();
}

void TformGruposCadastro::bntAdicionarClick() {
    if (!permitido(m_config.acaoCadastrar)) return;
    // A null code marks the save that follows as a new group rather than a rename.
    m_codigoEditado = QVariant();
    ui->codigo->clear();
    // Only the box is emptied; the dataset's current row stays as it was.
    m_campos->mostrarValor(m_tabela.nome, QVariant());
    editando(true);
}

bool TformGruposCadastro::temLinha() {
    // Editing and deleting act on the group whose row the user left current, found by its code.
    if (!m_grade->semLinhas() && m_grade->irParaChaveAtual()) return true;
    ui->TextoPesquisa->setFocus();
    mostrar(Kind::Information, textos::semResultado());
    return false;
}

void TformGruposCadastro::bntEditarClick() {
    if (!permitido(m_config.acaoCadastrar)) return;
    if (!temLinha()) return;
    // The code is kept now, so the save renames this group even if the rows are reloaded
    // meanwhile.
    m_codigoEditado = m_grade->chaveAtual();
    // This must come before editando: once m_editando is set, mostrarLinha leaves the boxes alone.
    mostrarLinha();
    editando(false);
}

void TformGruposCadastro::editando(bool adicionando) {
    // "Salvar" waits for a change of the name; "Editar" stays while editing.
    m_editando = true;
    ui->nome->setEnabled(true);
    ui->nome->setFocus();
    ui->bntSalvar->setEnabled(false);
    ui->bntExcluir->setEnabled(false);
    ui->bntAdicionar->setEnabled(false);
    if (adicionando) ui->bntEditar->setEnabled(false);
    ui->bntCancelar->setEnabled(true);
}

void TformGruposCadastro::bntSalvarClick() {
    if (!permitido(m_config.acaoCadastrar)) return;
    const QString erro = QStringLiteral(
        "Descuple o transtorno, mas houve um erro ao tentar salvar!\r\r"
        "**** Verifique se os campos estão preenchidos corretamene\r\r"
        "**** Verifique se realmente algum dado foi modificado\r\r"
        "**** Verifique também a sua conexão com o Banco de Dados");
    // A save outside adding or editing only shows the generic error.
    if (!m_editando) {
        mostrar(Kind::Information, erro);
        return;
    }
    // The trimmed text goes back into the box before valorDaCaixa reads it, so "  Atacado " is
    // saved as "Atacado".
    ui->nome->setText(ui->nome->text().trimmed());
    try {
        // gravarGrupo returns the saved group's code. On a refusal or a database error the window
        // stays in editing mode, so the user can correct the name and try again.
        const int codigo = gravarGrupo(m_config.grupo, m_codigoEditado,
                                       m_campos->valorDaCaixa(m_tabela.nome).toString());
        // The group saved becomes the current row, wherever its name sorts.
        dados()->refresh();
        dados()->locate(m_tabela.codigo, codigo);
    } catch (const plataforma::Recusa&) {
        mostrar(Kind::Information, erro);
        return;
    } catch (const plataforma::DbError&) {
        mostrar(Kind::Information, erro);
        return;
    }
    // navegando comes after the locate, so the boxes show the saved row.
    navegando();
    mostrar(Kind::Information, QStringLiteral("Dados salvos com sucesso!"));
}

void TformGruposCadastro::bntExcluirClick() {
    if (!permitido(m_config.acaoExcluir)) return;
    Dataset* d = dados();
    if (!temLinha()) return;
    // The steps run in order: permission, current row, a usage check, the question, then the
    // delete, which checks the usage again.
    const QVariant codigo = m_grade->chaveAtual();
    bool usado = false;
    try {
        // A failed usage check stops the delete.
        usado = grupoEmUso(m_config.grupo, codigo);
    } catch (const plataforma::DbError&) {
        mostrar(Kind::Error, QStringLiteral("Não foi possível excluir este registro!"));
        return;
    }
    if (usado) {
        mostrar(Kind::Error, m_config.mensagemUso);
        return;
    }
    // Clients have a caption of their own; services leave it empty and use the messages' caption.
    const QString legenda = m_config.legendaPerguntaExcluir.isEmpty()
                                ? m_config.legendaMensagens()
                                : m_config.legendaPerguntaExcluir;
    if (!mensagens().question(legenda, QStringLiteral("Tem certeza que deseja excluir este registro?")))
        return;
    // A record that started using the group while the question was open stops the delete.
    const int linha = d->currentRow();
    try {
        if (!excluirGrupo(m_config.grupo, codigo)) {
            mostrar(Kind::Error, m_config.mensagemUso);
            return;
        }
        // The row that took the deleted one's place becomes current.
        d->refresh();
        // The row index kept before the delete is clamped to the rows left. Deleting row 4 of rows
        // 0..4 leaves 0..3, so row 3 becomes current; deleting row 2 makes the old row 3, now row
        // 2, current. qMax covers a current row of -1.
        if (d->fetchedCount() > 0) d->setCurrentRow(qMin(qMax(linha, 0), d->fetchedCount() - 1));
    } catch (const plataforma::DbError&) {
        mostrar(Kind::Error, QStringLiteral("Não foi possível excluir este registro!"));
        return;
    }
    navegando();
}

// Cancel only returns to browsing; navegando redraws the current row over the typed name.
void TformGruposCadastro::bntCancelarClick() { navegando(); }

// A click while editing is ignored. Otherwise the clicked row becomes current, and a yes closes
// the window with it current, which is what registroEscolhido returns.
void TformGruposCadastro::gradeGruposCellClick(const QModelIndex& indice) {
    Dataset* d = dados();
    if (m_editando) return;
    try {
        // An empty list asks for a new search instead of offering a choice.
        if (d->isEmpty()) {
            mostrar(Kind::Information,
                    QStringLiteral("Nenhum grupo/categoria foi encontrado, realize uma nova pesquisa!"));
            ui->TextoPesquisa->setFocus();
            return;
        }
        if (indice.isValid()) d->setCurrentRow(indice.row());
        if (mensagens().question(m_config.legendaMensagens(),
                                 QStringLiteral("Deseja selecionar o grupo/categoria ") +
                                     d->text(m_tabela.nome) + QStringLiteral("?")))
            accept();
    } catch (const plataforma::DbError&) {
        mostrar(Kind::Information, QStringLiteral("Certifique se realmente há um grupo/categoria selecionado!"));
    }
}

void TformGruposCadastro::closeEvent(QCloseEvent* e) {
    // An unfinished add or edit is dropped without a question.
    m_editando = false;
    QDialog::closeEvent(e);
}

void TformGruposCadastro::reject() {
    // Like closeEvent, a cancel by Esc drops any unfinished add or edit.
    m_editando = false;
    QDialog::reject();
}

namespace {

// The function-local statics are built once, on the first call. Any Grupo other than Clientes gets
// the services configuration.
const TformGruposCadastro::Config& configuracao(Grupo g) {
    static const TformGruposCadastro::Config clientes{
        Grupo::Clientes,
        QStringLiteral("formModuloClientesGrupos"),
        QStringLiteral(".:: Grupos de Clientes ::."),
        QStringLiteral("Nome do Grupo de Clientes"),
        legendaSimples,
        QStringLiteral("Confirmar exclusão de dados"),
        QStringLiteral("PesquisarGruposDeClientes"),
        QStringLiteral("CadastrarGruposDeClientes"),
        QStringLiteral("ExcluirGruposDeClientes"),
        QStringLiteral("formClientesGrupos_ORDENAR"),
        QStringLiteral("Não é possível excluir. Pois existem clientes cadastrados com este grupo."),
    };
    static const TformGruposCadastro::Config servicos{
        Grupo::Servicos,
        QStringLiteral("formServicosGrupos"),
        QStringLiteral(".:: Tarvenco :: Grupos de Serviços ::."),
        QStringLiteral("Nome do Grupo ou Categoria dos produtos"),
        legendaComTitulo,
        QString(),
        QStringLiteral("PesquisarGruposDeServicos"),
        QStringLiteral("CadastrarGruposDeServicos"),
        QStringLiteral("ExcluirGruposDeServicos"),
        QStringLiteral("formServicosGrupos_ORDENAR"),
        QStringLiteral("Não é possível excluir. Pois existem serviços cadastrados com este grupo."),
    };
    return g == Grupo::Clientes ? clientes : servicos;
}

}  // namespace

void abrirGrupos(Grupo grupo, QWidget* pai) {
    TformGruposCadastro janela(grupo, pai);
    // When the search permission is refused, the window is never shown.
    if (janela.FormShow()) janela.exec();
}

std::optional<QVariantMap> escolherGrupo(Grupo grupo, QWidget* pai) {
    TformGruposCadastro janela(grupo, pai);
    if (janela.FormShow()) janela.exec();
    // The result does not depend on how the window closed: closing with Esc still returns the row
    // then current.
    return janela.registroEscolhido();
}

std::optional<QVariantMap> TformGruposCadastro::registroEscolhido() {
    // The group whose row was current when the window closed, by its code.
    const QVariantMap r = m_grade->registroAtual();
    // An empty map (no current row) becomes no result.
    if (r.isEmpty()) return std::nullopt;
    return r;
}

}  // namespace cadastros

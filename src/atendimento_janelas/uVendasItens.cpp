/*
 * A dialog with three modes: the services of an attendance, the products of an attendance, and a
 * stock entry. The constructor sets labels, validators and grid columns by mode, then loads the
 * list. A code typed in the code box (looked up on Enter or on leaving it), or one picked in the
 * search, goes through escolher, which fills the name, a quantity of 1, the unit price and the
 * line total. bntAdicionarClick checks the line and stores it at once: attendance lines through
 * conexao(), stock lines in the scratch ListaEntrada on the temporary connection. recarregar then
 * rebuilds the whole grid from storage. Column 0 of each row keeps the line's key in Qt::UserRole,
 * which removal and the change of professional read back. Stock lines stay pending until
 * bntSalvarCadastroClick applies them and empties the list.
 */
#include "uVendasItens.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QRegularExpressionValidator>

#include "Atendimentos.h"
#include "DbError.h"
#include "Estoque.h"
#include "InputHelpers.h"
#include "LeituraAtendimento.h"
#include "MessageBoxes.h"
#include "PrepararGrade.h"
#include "Salvamento.h"
#include "Quantidade.h"
#include "Textos.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uPesquisaCadastro.h"
#include "ui_uVendasItens.h"

using plataforma::mensagens;

namespace atendimento_janelas {

namespace {

// Builds a new cell; setItem hands it to the grid, which then owns it. Amounts, quantities and
// codes are right-aligned.
QTableWidgetItem* celula(const QString& texto, bool direita = false) {
    auto* i = new QTableWidgetItem(texto);
    if (direita) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

}  // namespace

TformVendasItens::TformVendasItens(ModoItens modo, int atendimento, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TformVendasItens>()), m_modo(modo), m_atendimento(atendimento) {
    // Must come first: every later line reaches widgets through ui.
    ui->setupUi(this);
    const bool servicos = modo == ModoItens::Servicos;
    switch (modo) {
        case ModoItens::Servicos:
            setObjectName(QStringLiteral("formServicosVendas"));
            setWindowTitle(QStringLiteral(".:: Vorn Parvella :: Venda de Servicos ::."));
            ui->lbCodigo->setText(QStringLiteral("Código"));
            ui->lbNome->setText(QStringLiteral("Nome do Servico"));
            ui->ed_produto_nome->setObjectName(QStringLiteral("ed_servico_nome"));
            ui->lbTotalCompra->setText(QStringLiteral("Total de Servicos Vendidos:"));
            ui->acRemover->setText(QStringLiteral("&Cancelar Venda de Serviço (Excluir da Lista)"));
            // The service code is a number: only digits are typed.
            ui->ed_codigo_barras->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
            // Nine digits at most keep the professional's code below the int limit (999,999,999 <
            // 2,147,483,647), so the toInt in bntAdicionarClick cannot overflow.
            ui->ed_profissional->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
            break;
        case ModoItens::Produtos:
            setObjectName(QStringLiteral("formProdutosVendas"));
            setWindowTitle(QStringLiteral(".:: Vorn Parvella :: Venda de Produtos ::."));
            break;
        case ModoItens::Estoque:
            setObjectName(QStringLiteral("formEstoqueEntrada"));
            setWindowTitle(QStringLiteral(".:: Entrada de Estoque ::."));
            ui->lbTotalCompra->setText(QStringLiteral("Total da Compra:"));
            ui->acRemover->setText(QStringLiteral("&Cancelar Entrada (Excluir da Lista)"));
            break;
    }
    // Only a stock entry has pending lines to apply; the other modes store each line as it is
    // added.
    ui->bntSalvarCadastro->setVisible(modo == ModoItens::Estoque);
    ui->Image1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Who performs each service: only the services have it.
    for (QWidget* w : {static_cast<QWidget*>(ui->lbProfissional), static_cast<QWidget*>(ui->ed_profissional),
                       static_cast<QWidget*>(ui->ed_profissional_nome), static_cast<QWidget*>(ui->PesquisarProfissional)})
        w->setVisible(servicos);
    ui->PesquisarProfissional->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The action to change a line's professional is added to the grid only for services;
    // trocarProfissionalClick also checks the mode.
    if (servicos) gradeItens()->addAction(ui->acProfissional);
    gradeItens()->addAction(ui->acRemover);
    // Services get six columns (the professional last), the other modes five; recarregar writes
    // column 5 only for services, so the two must agree.
    QStringList titulos = {servicos ? QStringLiteral("Serviço") : QStringLiteral("Produto"),
                           modo == ModoItens::Estoque ? QStringLiteral("Nome do Produto") : QStringLiteral("Nome"),
                           QStringLiteral("Quantidade"), QStringLiteral("Vr. Unitário"), QStringLiteral("Vr. Total")};
    if (servicos) titulos << QStringLiteral("Profissional");
    gradeItens()->setColumnCount(titulos.size());
    gradeItens()->setHorizontalHeaderLabels(titulos);
    plataforma::prepararGrade(gradeItens(), {.esticar = 1});

    // Quantities to the thousandth; the unit price as an amount.
    ui->ed_quantidade->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[+-]?\\d{0,9}(,\\d{0,3})?")), this));
    plataforma::applyMoneyKeys(ui->ed_valor_unitario, plataforma::MoneyKeys::Amount);
    for (QLineEdit* e : {ui->ed_quantidade, ui->ed_valor_unitario, ui->ed_valor_total, ui->edTotalCompra})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Enter in the code box looks the item up and adds it.
    plataforma::setEnterMovesFocus(ui->ed_codigo_barras, false);
    ui->ed_codigo_barras->installEventFilter(this);
    ui->ed_produto_nome->installEventFilter(this);
    ui->ed_quantidade->installEventFilter(this);
    ui->ed_valor_unitario->installEventFilter(this);
    ui->ed_profissional->installEventFilter(this);

    connect(ui->Image1, &QToolButton::clicked, this, &TformVendasItens::Image1Click);
    connect(ui->bntAdicionar, &QPushButton::clicked, this, &TformVendasItens::bntAdicionarClick);
    connect(ui->acRemover, &QAction::triggered, this, &TformVendasItens::removerClick);
    connect(ui->PesquisarProfissional, &QToolButton::clicked, this, &TformVendasItens::PesquisarProfissionalClick);
    connect(ui->acProfissional, &QAction::triggered, this, &TformVendasItens::trocarProfissionalClick);
    connect(ui->bntSalvarCadastro, &QPushButton::clicked, this, &TformVendasItens::bntSalvarCadastroClick);
    // "Cancelar" closes at once, whatever the list holds.
    connect(ui->bntCancelarEdicao, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // Each stock-entry window starts from an empty scratch list. If emptying fails, the error is
    // shown and the window opens anyway.
    if (modo == ModoItens::Estoque) {
        try {
            atendimento::ListaEntrada(TformBanco::CONEXAO_TEMP).esvaziar();
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível preparar a lista de entrada."), e);
        }
    }
    if (servicos) {
        try {
            // Reads the attendance's professional once, to fill the professional box of each new
            // service line.
            const atendimento::Atendimento a = atendimento::ler(conexao(), atendimento);
            m_profissionalDoAtendimento = a.profissional;
            m_nomeDoProfissionalDoAtendimento = a.profissionalNome;
        } catch (const atendimento::Recusa&) {
            // Gone meanwhile: adding tells it.
        } catch (const plataforma::DbError& e) {
            plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível ler o atendimento."), e);
        }
        profissionalPadrao();
    }
    // Loads the lines already stored (none for a fresh stock entry) and the total.
    recarregar();
    ui->ed_codigo_barras->setFocus();
}

TformVendasItens::~TformVendasItens() = default;

// With no professional stored for the attendance, both boxes are left empty.
void TformVendasItens::profissionalPadrao() {
    ui->ed_profissional->setText(m_profissionalDoAtendimento ? QString::number(*m_profissionalDoAtendimento) : QString());
    ui->ed_profissional_nome->setText(m_nomeDoProfissionalDoAtendimento);
}

// An empty box, non-numeric text or a code of zero or below clears the name. bntAdicionarClick
// reads an empty name as "no such professional".
void TformVendasItens::profissionalExit() {
    const QString texto = ui->ed_profissional->text().trimmed();
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    if (texto.isEmpty() || !ok || codigo <= 0) {
        ui->ed_profissional_nome->clear();
        return;
    }
    try {
        // A code no employee has leaves no name: "Adicionar" then asks for one.
        ui->ed_profissional_nome->setText(atendimento::nomeDoFuncionario(conexao(), codigo).value_or(QString()));
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível ler o profissional."), e);
    }
}

// The search closed without a choice changes nothing.
void TformVendasItens::PesquisarProfissionalClick() {
    // The confirmed search returns the chosen employee's row; its FUN_CODIGO is written to the
    // box, and the name is then read the same way as when typed.
    const auto r = cadastros::escolherNaPesquisaConfirmada(cadastros::Cadastro::Funcionarios, this);
    if (!r) return;
    ui->ed_profissional->setText(QString::number(r->value(QStringLiteral("FUN_CODIGO")).toInt()));
    profissionalExit();
    ui->ed_profissional->setFocus();
}

// Changes the professional of the selected service line. The key is read from column 0 before the
// modal search opens, because recarregar later rebuilds every row.
void TformVendasItens::trocarProfissionalClick() {
    if (m_modo != ModoItens::Servicos) return;
    const int linha = gradeItens()->currentRow();
    if (linha < 0) return;
    const int chave = gradeItens()->item(linha, 0)->data(Qt::UserRole).toInt();
    const auto r = cadastros::escolherNaPesquisaConfirmada(cadastros::Cadastro::Funcionarios, this);
    if (!r) return;
    const int profissional = r->value(QStringLiteral("FUN_CODIGO")).toInt();
    // salvar reports a failure with the given caption and text. A false answer means no line had
    // that key any longer.
    plataforma::salvar({legenda(), QStringLiteral("Não foi possível trocar o profissional do serviço.")}, [&] {
        if (!atendimento::mudarProfissionalDoServico(conexao(), m_atendimento, chave, profissional))
            mensagens().information(legenda(), QStringLiteral("Este item já tinha sido excluído em outro terminal."));
    });
    // Rows are rebuilt, so the line is found again by its key. If another terminal removed it, no
    // row is selected.
    recarregar();
    // Back on the same line.
    for (int i = 0; i < gradeItens()->rowCount(); ++i)
        if (gradeItens()->item(i, 0)->data(Qt::UserRole).toInt() == chave) gradeItens()->selectRow(i);
    gradeItens()->setFocus();
}

QTableWidget* TformVendasItens::gradeItens() const { return ui->DBGrid1; }

QString TformVendasItens::legenda() const { return legendaComTitulo(); }
QString TformVendasItens::conexao() const { return TformBanco::CONEXAO_BANCO; }

// Enter first moves the focus to "Adicionar". The focus-out then looks the code up, and
// bntAdicionarClick's own lookup returns early because the code is already chosen. Returning true
// consumes Enter, so the dialog's default button does not fire.
bool TformVendasItens::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->ed_codigo_barras) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                ui->bntAdicionar->setFocus();  // leaving the box looks the code up
                bntAdicionarClick();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            ed_codigo_barrasExit();
        }
    } else if (o == ui->ed_produto_nome && e->type() == QEvent::MouseButtonDblClick) {
        Image1Click();
        return true;
    } else if ((o == ui->ed_quantidade || o == ui->ed_valor_unitario) && e->type() == QEvent::FocusOut) {
        calcularLinha();
    } else if (o == ui->ed_profissional && e->type() == QEvent::FocusOut) {
        profissionalExit();
    }
    // The event still goes to the base class, so the widgets handle the keys and focus changes not
    // consumed above.
    return QDialog::eventFilter(o, e);
}

// Stores the item's internal code and the text that chose it. The text lets ed_codigo_barrasExit
// skip a repeated lookup, which would otherwise reset a quantity or price already edited.
bool TformVendasItens::escolher(const std::optional<atendimento::ItemAVenda>& item) {
    if (!item) return false;
    m_codigo = item->codigo;
    m_codigoMostrado = item->mostrado;
    ui->ed_codigo_barras->setText(m_codigoMostrado);
    ui->ed_produto_nome->setText(item->nome);
    ui->ed_quantidade->setText(QStringLiteral("1"));
    ui->ed_valor_unitario->setText(item->preco.entrada());
    calcularLinha();
    return true;
}

// A stock entry prices items at their purchase price; sales of an attendance use the retail price.
atendimento::PrecoDoProduto TformVendasItens::preco() const {
    return m_modo == ModoItens::Estoque ? atendimento::PrecoDoProduto::Compra : atendimento::PrecoDoProduto::Varejo;
}

void TformVendasItens::ed_codigo_barrasExit() {
    const QString texto = ui->ed_codigo_barras->text().trimmed();
    // Nothing happens on an empty box, or when the box still shows the code already chosen.
    if (texto.isEmpty() || (m_codigo && texto == m_codigoMostrado)) return;
    try {
        bool ok = true;
        const qlonglong n = texto.toLongLong(&ok);
        const bool servicos = m_modo == ModoItens::Servicos;
        // A service code must be a positive int. "12345678901" exceeds the int limit, so ok
        // becomes false and the fields below are cleared without a query.
        if (servicos && (!ok || n <= 0 || n > std::numeric_limits<int>::max())) ok = false;
        // Services are looked up by their numeric code, products by the bar-code text, at the
        // price preco() picks.
        if (ok && escolher(servicos ? atendimento::servicoAVenda(conexao(), int(n))
                                    : atendimento::produtoPorBarras(conexao(), texto, preco())))
            return;
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível procurar o item."), e);
    }
    // Nothing answers this code: nothing stays chosen from before.
    m_codigo.reset();
    m_codigoMostrado.clear();
    ui->ed_produto_nome->clear();
    ui->ed_valor_unitario->clear();
    ui->ed_valor_total->clear();
}

// Picks an item from the full search. Products are read by their internal key here, not by bar
// code; the focus goes to the quantity only when the item was found.
void TformVendasItens::Image1Click() {
    const bool servicos = m_modo == ModoItens::Servicos;
    const auto r = cadastros::escolherNaPesquisa(servicos ? cadastros::Cadastro::Servicos : cadastros::Cadastro::Produtos, this);
    if (!r) return;
    const int chave = r->value(servicos ? QStringLiteral("SER_CODIGO") : QStringLiteral("PRO_CODIGO")).toInt();
    try {
        if (escolher(servicos ? atendimento::servicoAVenda(conexao(), chave)
                              : atendimento::produtoPorCodigo(conexao(), chave, preco())))
            ui->ed_quantidade->setFocus();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível ler o item escolhido."), e);
    }
}

// A total is shown only when both texts parse, the quantity is above zero and the price is zero or
// more; in every other case the box is cleared.
void TformVendasItens::calcularLinha() {
    const auto q = atendimento::quantidadeDeTexto(ui->ed_quantidade->text());
    const auto u = atendimento::valorDeTexto(ui->ed_valor_unitario->text());
    if (q && u && *q > 0 && u->centavos() >= 0)
        ui->ed_valor_total->setText(atendimento::totalDaLinha(*q, *u).entrada());
    else
        ui->ed_valor_total->clear();
}

// The professional boxes are left alone: after a service, bntAdicionarClick puts back the
// attendance's professional.
void TformVendasItens::limparLinha() {
    m_codigo.reset();
    m_codigoMostrado.clear();
    for (QLineEdit* e : {ui->ed_codigo_barras, ui->ed_produto_nome, ui->ed_quantidade, ui->ed_valor_unitario,
                         ui->ed_valor_total})
        e->clear();
}

void TformVendasItens::bntAdicionarClick() {
    // Runs the lookup and the total again, so a code or quantity typed without leaving its box
    // still counts.
    ed_codigo_barrasExit();
    calcularLinha();
    const bool servicos = m_modo == ModoItens::Servicos;
    if (!m_codigo) {
        mensagens().warning(legenda(), servicos ? QStringLiteral("Informe o servico.") : QStringLiteral("Informe o produto."));
        ui->ed_codigo_barras->setFocus();
        return;
    }
    const auto q = atendimento::quantidadeDeTexto(ui->ed_quantidade->text());
    if (!q || *q <= 0) {
        mensagens().warning(legenda(), atendimento::mensagens::informeQuantidade());
        ui->ed_quantidade->setFocus();
        return;
    }
    const auto u = atendimento::valorDeTexto(ui->ed_valor_unitario->text());
    if (!u || u->centavos() < 0) {
        const bool digitado = !ui->ed_valor_unitario->text().trimmed().isEmpty();
        // A price typed but not parsed shows the parser's own error; an empty or negative price
        // shows the generic prompt.
        mensagens().warning(legenda(), !u && digitado ? u.erro : atendimento::mensagens::informeValorUnitario());
        ui->ed_valor_unitario->setFocus();
        return;
    }
    // Who performs the service: the box empty is the attendance's professional.
    std::optional<int> profissional;
    // An empty professional box sends no professional, which per the comment above means the
    // attendance's professional.
    if (servicos && !ui->ed_profissional->text().trimmed().isEmpty()) {
        profissionalExit();
        // The name is cleared when no employee has the code, and the line is refused.
        if (ui->ed_profissional_nome->text().isEmpty()) {
            mensagens().warning(legenda(), QStringLiteral("Informe o profissional."));
            ui->ed_profissional->setFocus();
            ui->ed_profissional->selectAll();
            return;
        }
        profissional = ui->ed_profissional->text().trimmed().toInt();
    }
    const QString nome = ui->ed_produto_nome->text();
    // Stock is checked only for product sales, and before anything is stored; declining keeps the
    // line as typed.
    if (m_modo == ModoItens::Produtos && !estoqueBastaOuContinuar(*q)) return;
    // When saving fails, the line is kept in the boxes so it can be tried again.
    if (!plataforma::salvar({legenda(), QStringLiteral("Não foi possível adicionar o item.")}, [&] {
            switch (m_modo) {
                case ModoItens::Servicos:
                    atendimento::adicionarServico(conexao(), m_atendimento, {*m_codigo, nome, *q, *u, profissional});
                    break;
                case ModoItens::Produtos:
                    atendimento::adicionarProduto(conexao(), m_atendimento, {*m_codigo, nome, *q, *u});
                    break;
                case ModoItens::Estoque:
                    atendimento::ListaEntrada(TformBanco::CONEXAO_TEMP).adicionar(*m_codigo, nome, *q, *u);
                    break;
            }
        }))
        return;
    limparLinha();
    // Refills the professional boxes for the next service line.
    if (servicos) profissionalPadrao();
    recarregar();
    ui->ed_codigo_barras->setFocus();
}

// Assumes m_codigo is set; the caller checks it. No stock figure means no warning. A read failure
// stops the addition, and a warning goes on only when the question is answered yes.
bool TformVendasItens::estoqueBastaOuContinuar(qint64 quantidade) {
    QString aviso;
    try {
        if (const auto estoque = atendimento::estoqueDoProduto(conexao(), *m_codigo))
            aviso = atendimento::avisoDeEstoque(*estoque, quantidade);
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível ler o estoque do produto."), e);
        return false;
    }
    if (aviso.isEmpty() || mensagens().question(legenda(), aviso)) return true;
    ui->ed_quantidade->setFocus();
    return false;
}

void TformVendasItens::removerClick() {
    const int linha = gradeItens()->currentRow();
    if (linha < 0) return;
    // Keys are read as 64-bit numbers for the stock list; attendance line keys are narrowed to
    // int.
    const qint64 chave = gradeItens()->item(linha, 0)->data(Qt::UserRole).toLongLong();
    plataforma::salvar({legenda(), QStringLiteral("Não foi possível excluir o item.")}, [&] {
        bool removido = true;
        switch (m_modo) {
            case ModoItens::Servicos: removido = atendimento::removerServico(conexao(), m_atendimento, int(chave)); break;
            case ModoItens::Produtos: removido = atendimento::removerProduto(conexao(), m_atendimento, int(chave)); break;
            // The stock list's remove reports nothing, so removido stays true there.
            case ModoItens::Estoque: atendimento::ListaEntrada(TformBanco::CONEXAO_TEMP).remover(chave); break;
        }
        if (!removido)
            mensagens().information(legenda(), QStringLiteral("Este item já tinha sido excluído em outro terminal."));
    });
    recarregar();
}

// Applies every pending stock line in one call, empties the scratch list and closes. An empty list
// only warns; when applying throws, the list is kept.
void TformVendasItens::bntSalvarCadastroClick() {
    try {
        const atendimento::ListaEntrada lista(TformBanco::CONEXAO_TEMP);
        const auto linhas = lista.linhas();
        if (linhas.empty()) {
            mensagens().warning(legenda(), QStringLiteral("Primeiro adicione os produtos na lista."));
            ui->ed_codigo_barras->setFocus();
            return;
        }
        atendimento::confirmarEntradaEstoque(conexao(), linhas);
        // Applied: the list is not offered again.
        lista.esvaziar();
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível lançar a entrada no estoque."), e);
        return;
    }
    mensagens().information(legenda(), QStringLiteral("Entrada de Produtos no Estoque Concluída com Sucesso!"));
    accept();
}

void TformVendasItens::reject() {
    // Services and products of an attendance are stored as they are added; a stock entry's
    // lines wait in the list until "Confirmar Entrada no Estoque".
    if (m_modo == ModoItens::Estoque) {
        bool pendentes = false;
        try {
            // When the list cannot be read, it counts as having no pending lines, and the window
            // closes without asking.
            pendentes = !atendimento::ListaEntrada(TformBanco::CONEXAO_TEMP).linhas().empty();
        } catch (const plataforma::DbError&) {
        }
        if (pendentes && !mensagens().question(legenda(), QStringLiteral("Descartar as alterações?"))) return;
    }
    QDialog::reject();
}

// Gathers the rows before touching the grid. If a read throws before any row is gathered, the grid
// ends up empty and the total zero. An item code of 0 is shown blank.
void TformVendasItens::recarregar() {
    struct L { qint64 chave; QString codigo, nome; qint64 q; qint64 u, t; QString profissional = {}; };
    std::vector<L> linhas;
    try {
        if (m_modo == ModoItens::Estoque) {
            for (const auto& e : atendimento::ListaEntrada(TformBanco::CONEXAO_TEMP).linhas())
                linhas.push_back({e.codigo, QString::number(e.produto), e.nome, e.quantidade, e.preco.centavos(), e.total.centavos()});
        } else {
            const auto itens = m_modo == ModoItens::Servicos
                                   ? atendimento::servicosDoAtendimento(conexao(), m_atendimento)
                                   : atendimento::produtosDoAtendimento(conexao(), m_atendimento);
            for (const atendimento::ItemAtendimento& i : itens)
                linhas.push_back({i.codigo, i.item ? QString::number(i.item) : QString(), i.nome, i.quantidade, i.unitario.centavos(),
                                  i.total.centavos(), i.profissionalNome});
        }
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(legenda(), QStringLiteral("Não foi possível ler os itens."), e);
    }
    // Setting the row count first lets the setItem calls below replace cells of the previous
    // contents.
    gradeItens()->setRowCount(int(linhas.size()));
    Dinheiro total;
    for (int i = 0; i < int(linhas.size()); ++i) {
        const L& l = linhas[size_t(i)];
        auto* c0 = celula(l.codigo, true);
        c0->setData(Qt::UserRole, l.chave);
        gradeItens()->setItem(i, 0, c0);
        gradeItens()->setItem(i, 1, celula(l.nome));
        gradeItens()->setItem(i, 2, celula(atendimento::textoDaQuantidade(l.q), true));
        gradeItens()->setItem(i, 3, celula(Dinheiro::deCentavos(l.u).exibicao(), true));
        gradeItens()->setItem(i, 4, celula(Dinheiro::deCentavos(l.t).exibicao(), true));
        if (m_modo == ModoItens::Servicos) gradeItens()->setItem(i, 5, celula(l.profissional));
        // The footer total is the sum of the line totals, kept in cents through Dinheiro.
        total += Dinheiro::deCentavos(l.t);
    }
    gradeItens()->resizeColumnToContents(0);
    if (m_modo == ModoItens::Servicos) gradeItens()->resizeColumnToContents(5);  // the professional's name whole
    ui->edTotalCompra->setText(total.exibicao());
}

// Each opener runs the window modally; it is destroyed on return.
void abrirServicosVendas(QWidget* pai, int atendimento) {
    TformVendasItens j(ModoItens::Servicos, atendimento, pai);
    j.exec();
}
void abrirProdutosVendas(QWidget* pai, int atendimento) {
    TformVendasItens j(ModoItens::Produtos, atendimento, pai);
    j.exec();
}
void abrirEstoqueEntrada(QWidget* pai) {
    // The stock entry takes no attendance, so 0 is passed.
    TformVendasItens j(ModoItens::Estoque, 0, pai);
    j.exec();
}

}  // namespace atendimento_janelas

/*
 * Adapts the shared register window to products. The stock box is read-only unless a setting
 * allows typing. The stock-control combo maps to a stored value of 1 or 2 and is written only when
 * it changed. Entering the retail price box can suggest a price from the purchase price plus a
 * configured markup. The supplier button opens the supplier search as a picker. The base class
 * calls the overridden hooks; this class only adds product rules to them.
 */
#include "uProdutosCadastro.h"

#include <QLocale>
#include <QMouseEvent>

#include "CamposLigados.h"
#include "Dinheiro.h"
#include "RegrasCadastro.h"
#include "funcaoPegaConfig.h"
#include "funcaoVersaoExe.h"
#include "uPesquisaCadastro.h"
#include "ui_uProdutosCadastro.h"

using Kind = plataforma::MessageBoxes::Kind;

namespace cadastros {

namespace {

const QString kControle = QStringLiteral("PRO_CON_ESTOQUE");
const QString kFornecedor = QStringLiteral("PRO_FORNECEDOR");

// Built once on first use and shared by every product window. The supplier field is tied to the
// ed_fornecedor box and its list of suppliers.
const ConfigCadastro& configuracao() {
    static const ConfigCadastro c = [] {
        ConfigCadastro c;
        c.cadastro = Cadastro::Produtos;
        c.nomeJanela = QStringLiteral("formProdutosCadastro");
        c.legenda = QStringLiteral(".:: Vorn Parvella :: Cadastro de Produtos ::.");
        c.legendaMensagens = legendaComTitulo;
        c.caixaPrimeira = QStringLiteral("ed_barras");
        c.mensagemNomeVazio = QStringLiteral("Informe o nome do produto.");
        c.sucesso = QStringLiteral("Produto salvo com sucesso!");
        c.colunaFoto = QStringLiteral("PRO_FOTO");
        c.escolhas = {{kFornecedor, QStringLiteral("ed_fornecedor"), Lista::Fornecedores}};
        return c;
    }();
    return c;
}

}  // namespace

TformProdutosCadastro::TformProdutosCadastro(QWidget* parent)
    : TformCadastroBase(configuracao(), parent), ui(std::make_unique<Ui::TformProdutosCadastro>()) {
    ui->setupUi(this);
    iniciar();
    // The stock comes from stock entries unless the setting lets it be typed here; decided
    // once, as the window opens. A box that cannot be typed into is never written.
    m_estoqueEditavel =
        funcaoPegaConfig(QStringLiteral("formCadastroProdutoEstoqueSemEntrada")) == QLatin1String("-1");
    ui->ed_qtd_estoque->setReadOnly(!m_estoqueEditavel);
    ui->ed_qtd_estoque->setFocusPolicy(m_estoqueEditavel ? Qt::StrongFocus : Qt::NoFocus);
    // The filter lets a click on the read-only box explain where stock is entered.
    ui->ed_qtd_estoque->installEventFilter(this);
    connect(ui->Image1, &QToolButton::clicked, this, &TformProdutosCadastro::Image1Click);
    connect(ui->ChecaAtivo, &QCheckBox::clicked, this, [this](bool marcado) {
        if (!marcado)
            mostrar(QStringLiteral("ATENÇÃO: Quando desativado, o produto não será exibido nos aviso de produtos em falta!"),
                    Kind::Information);
    });
}

TformProdutosCadastro::~TformProdutosCadastro() = default;

bool TformProdutosCadastro::eventFilter(QObject* o, QEvent* e) {
    // A mouse release on the stock box goes to ed_qtd_estoqueClick. The event is still passed on,
    // so the box keeps its normal handling.
    if (o == ui->ed_qtd_estoque && e->type() == QEvent::MouseButtonRelease) ed_qtd_estoqueClick();
    return TformCadastroBase::eventFilter(o, e);
}

void TformProdutosCadastro::ed_qtd_estoqueClick() {
    if (m_estoqueEditavel) return;
    mostrar(QStringLiteral("O estoque deve ser registrado pelo menu \"Entrada de Estoque\""), Kind::Information);
}

void TformProdutosCadastro::mostrarRegistro() {
    const QVariant controle = registro().valor(kControle);
    // A null stored value becomes -1, which matches neither 1 nor 2, so antesDeGravar always
    // writes the control for such a record. A stored 1 selects index 0; any other value selects
    // index 1.
    m_controleLido = controle.isNull() ? -1 : controle.toInt();
    ui->ed_controlar_estoque->setCurrentIndex(m_controleLido == 1 ? 0 : 1);
}

void TformProdutosCadastro::novoRegistro() {
    // The configured default supplier is applied only when no supplier is filled in yet.
    if (vazia(kFornecedor))
        aplicarPadrao({kFornecedor, QStringLiteral("formProdutosCadastro_FORNECEDOR"), Padrao::Tipo::Escolha});
}

bool TformProdutosCadastro::validar(bool) {
    // Index -1 means the combo has no choice at all.
    if (ui->ed_controlar_estoque->currentIndex() >= 0) return true;
    mostrar(QStringLiteral("Informe se deseja ou não controlar o estoque."), Kind::Warning);
    ui->ed_controlar_estoque->setFocus();
    return false;
}

void TformProdutosCadastro::antesDeGravar(Registro& depois) {
    // What the box shows is what is stored: "NÃO" of a new product is 2, not an empty value.
    const int controle = ui->ed_controlar_estoque->currentIndex() == 0 ? 1 : 2;
    // Example: a record read with 2 and left on index 1 yields 2, which is equal, so nothing is
    // written. Switching to index 0 writes 1.
    if (controle != m_controleLido) depois.definir(kControle, controle);
}

void TformProdutosCadastro::caixaEntrou(QWidget* caixa) {
    if (caixa != ui->ed_preco_varejo) return;
    const ValorDigitado varejo = lerValorDigitado(ui->ed_preco_varejo->text());
    // Returns when the retail text cannot be read or already holds a positive value, so a typed
    // price is never replaced.
    if (!varejo || varejo->positivo()) return;
    // No suggestion from a purchase price the save would refuse.
    const ValorDigitado compra = lerValorDigitado(ui->ed_preco_compra->text());
    if (!compra) return;
    const qint64 sugerido = regras::precoComAcrescimo(
        compra->centavos(), funcaoPegaConfig(QStringLiteral("formProdutosCadastro_PRECO_VAREJO")),
        QLocale());
    // The markup setting is applied to the purchase price in cents, and the result is shown in the
    // retail box.
    campos()->mostrarValor(QStringLiteral("PRO_P_VAREJO"), plataforma::fromCents(sugerido));
    // The suggestion is selected, so typing replaces it.
    ui->ed_preco_varejo->selectAll();
}

void TformProdutosCadastro::Image1Click() {
    const auto fornecedor = escolherNaPesquisa(Cadastro::Fornecedores, this);
    // The supplier list is reloaded whatever the search returned, so it reflects any change made
    // in the search window.
    recarregarEscolha(kFornecedor);
    // Closed without a supplier to choose: the product's supplier stays as it was.
    if (fornecedor) escolher(kFornecedor, fornecedor->value(QStringLiteral("FOR_CODIGO")));
}

}  // namespace cadastros

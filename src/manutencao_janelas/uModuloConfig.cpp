/*
 * Builds the general settings dialog as three tabbed pages, fills it from the shared settings and
 * from this workstation's ini, and saves the shared settings only on confirm. The page builders
 * register each keyed field in m_campos and its caption in m_rotulos, so ler, alterado and
 * bntOKClick can walk configuracoes::chavesDeTexto() and reach each field through campo().
 * Workstation options (sounds, the closing backup question, auto-login) are written to the ini as
 * soon as they change. A write that fails waits in m_iniPendente until confirm. m_lidos keeps the
 * values as first shown, and alterado() compares against it to decide whether closing asks before
 * discarding. m_carregando stays true while ler() runs, so the boxes it fills write nothing back.
 */
#include "uModuloConfig.h"

#include "Estados.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ConfigLocal.h"
#include "ConfigPesquisa.h"
#include "Comissoes.h"
#include "Configuracoes.h"
#include "DiaDaEquipe.h"
#include "DbError.h"
#include "DescricaoContas.h"
#include "Esquema.h"
#include "FiltroReceber.h"
#include "InputHelpers.h"
#include "Login.h"
#include "MensagensAosClientes.h"
#include "MessageBoxes.h"
#include "Senhas.h"
#include "funcaoPegaConfig.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"

namespace {

// Sections of the local ini: general workstation options and the automatic login.
const QString OUTRAS = QStringLiteral("Outras_Config");
const QString AUTO = QStringLiteral("Auto_Login");

// The state codes with a blank first entry, so "no default state" can be chosen.
QStringList estadosOuNenhum() { return QStringList{QString()} + estados::siglas(); }

// The cash book's default search: nothing reads it yet; these are the ways it searches.
QStringList pesquisasDoCaixa() {
    return {QStringLiteral("DATA"), QStringLiteral("DOCUMENTO"), QStringLiteral("OBSERVAÇÕES")};
}

// Maximum length of a column as the schema describes it. Falls back to padrao when the schema has
// no such column or reports a size of zero or less. For example, if CONFIGURACOES.VALOR is absent,
// every settings field is capped at 100 characters.
int tamanhoColuna(const char* tabela, const char* coluna, int padrao) {
    const auto* c = esquema::coluna(QLatin1String(tabela), QLatin1String(coluna));
    return c && c->tamanho > 0 ? c->tamanho : padrao;
}

}  // namespace

// The pages are built first and ler() runs last, because ler writes into widgets the page builders
// create and relies on m_carregando to keep their signals from writing to the ini.
TformModuloConfig::TformModuloConfig(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formModuloConfig"));
    setWindowTitle(QStringLiteral(".:: Configurações Gerais do Sistema ::."));

    auto* externas = new QTabWidget(this);
    externas->setObjectName(QStringLiteral("abasConfig"));
    auto* geral = new QWidget;
    externas->addTab(geral, QStringLiteral("Configurações &Gerais"));
    auto* padroes = new QGroupBox(QStringLiteral(
        "Padrões [Define os dados padrões: ao realizar cadastros, ao realizar pesquisas, "
        "preferências do programa, dentre outros.]"));
    padroes->setObjectName(QStringLiteral("grupoPadroes"));
    auto* layoutGeral = new QVBoxLayout(geral);
    layoutGeral->addWidget(padroes);
    // paginaPrincipal is added first, so index 0 is the page with the background picture; both
    // currentChanged and showEvent rely on that.
    paginas = new QTabWidget;
    paginas->setObjectName(QStringLiteral("paginasPadroes"));
    auto* layoutPadroes = new QVBoxLayout(padroes);
    layoutPadroes->addWidget(paginas);
    paginas->addTab(paginaPrincipal(), QStringLiteral("&Principais Configurações"));
    paginas->addTab(paginaPesquisas(), QStringLiteral("Pe&squisas"));
    paginas->addTab(paginaCadastros(), QStringLiteral("Ca&dastros (Clientes, Fornecedores, Funcionarios)"));

    bntOK = new QPushButton(QStringLiteral("&Confirmar Configurações"));
    bntOK->setObjectName(QStringLiteral("bntOK"));
    bntCancelar = new QPushButton(QStringLiteral("Ca&ncelar"));
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    // Not auto-default, so pressing Enter inside a field neither confirms nor cancels the dialog.
    for (QPushButton* b : {bntOK, bntCancelar}) b->setAutoDefault(false);
    connect(bntOK, &QPushButton::clicked, this, [this] { bntOKClick(); });
    connect(bntCancelar, &QPushButton::clicked, this, &TformModuloConfig::bntCancelarClick);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntOK);
    botoes->addWidget(bntCancelar);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(externas);
    raiz->addLayout(botoes);

    // Coming back to the first page redraws the picture at the size the view has now.
    connect(paginas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0) mostrarImagem();
    });
    resize(900, 650);
    ler();
}

TformModuloConfig::~TformModuloConfig() = default;

// Creates an editable combo for one shared setting. NoInsert keeps typed text out of the list, and
// being editable lets a stored value outside the list still be shown and saved. The text is capped
// at the length of CONFIGURACOES.VALOR. The combo is registered under chave with its caption,
// which bntOKClick uses to name a key that failed to save.
QComboBox* TformModuloConfig::novaLista(const QString& chave, const QString& rotulo, const QStringList& valores) {
    auto* c = new QComboBox;
    c->setObjectName(chave);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(valores);
    c->setMaxVisibleItems(15);
    // Sized by the layout, not by the longest caption, so the window fits a normal screen.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    c->lineEdit()->setMaxLength(tamanhoColuna("CONFIGURACOES", "VALOR", 100));
    m_campos.insert(chave, c);
    m_rotulos.insert(chave, rotulo);
    return c;
}

// Same registration as novaLista, for a plain text setting capped at the same column length.
QLineEdit* TformModuloConfig::novoTexto(const QString& chave, const QString& rotulo) {
    auto* e = new QLineEdit;
    e->setObjectName(chave);
    e->setMaxLength(tamanhoColuna("CONFIGURACOES", "VALOR", 100));
    m_campos.insert(chave, e);
    m_rotulos.insert(chave, rotulo);
    return e;
}

// The text of the field registered under chave: the combo's current text or the line edit's text.
// Any other widget, or a key with no field, gives an empty string.
QString TformModuloConfig::textoDoCampo(const QString& chave) const {
    QWidget* w = campo(chave);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

// The page of display options, commission base, workstation options, auto-login, background
// picture and the team book's column list.
QWidget* TformModuloConfig::paginaPrincipal() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaPrincipal"));
    auto* grade = new QGridLayout(pagina);

    auto* exibicao = new QGroupBox(QStringLiteral("Exibição da Tela Principal"));
    auto* lExibicao = new QVBoxLayout(exibicao);
    formPrincipal_MENU_BOTOES = new QCheckBox(QStringLiteral("Exibir &menu rápido (Botões na Tela Principal)"));
    formPrincipal_MENU_BOTOES->setObjectName(QStringLiteral("formPrincipal_MENU_BOTOES"));
    formPrincipal_AVISOS = new QCheckBox(QStringLiteral("Exibir &Avisos Úteis na Tela Principal"));
    formPrincipal_AVISOS->setObjectName(QStringLiteral("formPrincipal_AVISOS"));
    lExibicao->addWidget(formPrincipal_MENU_BOTOES);
    lExibicao->addWidget(formPrincipal_AVISOS);
    // These two check boxes are not in m_campos; only their captions are registered, so a failed
    // save can still be named.
    m_rotulos.insert(formPrincipal_MENU_BOTOES->objectName(), QStringLiteral("Tela principal: menu rápido"));
    m_rotulos.insert(formPrincipal_AVISOS->objectName(), QStringLiteral("Tela principal: avisos úteis"));

    auto* comissoes = new QGroupBox(QStringLiteral("Comissões dos Serviços"));
    auto* lComissoes = new QGridLayout(comissoes);
    ComissaoSobre = new QComboBox;
    ComissaoSobre->setObjectName(QStringLiteral("ComissaoSobre"));
    ComissaoSobre->addItems(atendimento::textosDaBase());
    ComissaoSobre->setToolTip(QStringLiteral(
        "\"valor cobrado\": a comissão de cada serviço é calculada sobre a parte dele no valor cobrado do "
        "atendimento (com o desconto ou acréscimo repartido entre os itens). \"preço do serviço\": sobre o "
        "valor do serviço, antes do desconto ou acréscimo."));
    lComissoes->addWidget(plataforma::newBoxLabel(QStringLiteral("Comissão sobre"), ComissaoSobre), 0, 0);
    lComissoes->addWidget(ComissaoSobre, 0, 1);
    lComissoes->setColumnStretch(1, 1);
    // The caption is keyed by the setting's key, as bntOKClick looks it up by the key that failed.
    m_rotulos.insert(atendimento::chaveBaseComissao(), QStringLiteral("Comissão sobre"));

    auto* outras = new QGroupBox(QStringLiteral("Outras Configurações:"));
    auto* lOutras = new QVBoxLayout(outras);
    ChecaSomBemVindo = new QCheckBox(QStringLiteral("Tocar Som de \"Bem &Vindo\"?"));
    ChecaSomBemVindo->setObjectName(QStringLiteral("ChecaSomBemVindo"));
    ChecaSomConexao = new QCheckBox(QStringLiteral("Tocar Som de \"C&onexão\"?"));
    ChecaSomConexao->setObjectName(QStringLiteral("ChecaSomConexao"));
    ChecaPeguntarBackup = new QCheckBox(QStringLiteral("Perguntar se deseja fazer &backup ao fechar?"));
    ChecaPeguntarBackup->setObjectName(QStringLiteral("ChecaPeguntarBackup"));
    // Each box writes "sim" or "nao" to the ini as soon as it is clicked. ler treats any value
    // other than "nao", including a missing one, as checked.
    for (QCheckBox* c : {ChecaSomBemVindo, ChecaSomConexao, ChecaPeguntarBackup}) {
        lOutras->addWidget(c);
        const QString chave = c->objectName();
        connect(c, &QCheckBox::clicked, this, [this, chave](bool marcado) {
            // m_carregando is checked even though ler sets the boxes with setChecked, which does
            // not emit clicked.
            if (!m_carregando) gravarIni(OUTRAS, chave, marcado ? QStringLiteral("sim") : QStringLiteral("nao"));
        });
    }

    auto* auto_ = new QGroupBox(QStringLiteral("AutoLogin (Não pedirá senha para entrar)"));
    auto* lAuto = new QGridLayout(auto_);
    ChecaAutoLogin = new QCheckBox(QStringLiteral("&Habilitar o AutoLogin para Funcionário:"));
    ChecaAutoLogin->setObjectName(QStringLiteral("ChecaAutoLogin"));
    ed_funcionario_nome = new QComboBox;
    ed_funcionario_nome->setObjectName(QStringLiteral("ed_funcionario_nome"));
    ed_funcionario_nome->setEditable(true);
    ed_funcionario_nome->setInsertPolicy(QComboBox::NoInsert);
    ed_funcionario_nome->lineEdit()->setMaxLength(tamanhoColuna("FUNCIONARIOS", "FUN_NOME", 100));
    ed_funcionario_nome->setMinimumWidth(260);
    ed_funcionario_senha = new QLineEdit;
    ed_funcionario_senha->setObjectName(QStringLiteral("ed_funcionario_senha"));
    ed_funcionario_senha->setEchoMode(QLineEdit::Password);
    ed_funcionario_senha->setMaxLength(senhas::TAMANHO_MAXIMO);  // the column holds a digest
    plataforma::setLetterCase(ed_funcionario_nome, plataforma::LetterCase::Upper);
    plataforma::setLetterCase(ed_funcionario_senha, plataforma::LetterCase::Upper);
    lAuto->addWidget(ChecaAutoLogin, 0, 0, 1, 2);
    lAuto->addWidget(plataforma::newBoxLabel(QStringLiteral("Funcionário:"), ed_funcionario_nome), 1, 0);
    lAuto->addWidget(ed_funcionario_nome, 1, 1);
    lAuto->addWidget(plataforma::newBoxLabel(QStringLiteral("Senha deste Funcionário:"), ed_funcionario_senha), 2, 0);
    lAuto->addWidget(ed_funcionario_senha, 2, 1);
    lAuto->setColumnStretch(1, 1);
    connect(ChecaAutoLogin, &QCheckBox::clicked, this, &TformModuloConfig::ChecaAutoLoginClick);
    // The name and the password are stored as they are typed (in upper case).
    connect(ed_funcionario_nome, &QComboBox::editTextChanged, this, [this](const QString& t) {
        // Skipped while ler fills the box, so loading never writes the name back to the ini.
        if (!m_carregando) gravarIni(AUTO, QStringLiteral("Funcionario"), t.toUpper());
    });
    connect(ed_funcionario_senha, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_carregando) gravarIni(AUTO, QStringLiteral("Senha"), t.toUpper());
    });

    auto* fundo = new QGroupBox(QStringLiteral("Imagen de Fundo:"));
    auto* lFundo = new QVBoxLayout(fundo);
    ImagemFundoWeb = new QLabel;
    ImagemFundoWeb->setObjectName(QStringLiteral("ImagemFundoWeb"));
    ImagemFundoWeb->setMinimumSize(320, 220);
    ImagemFundoWeb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ImagemFundoWeb->setAlignment(Qt::AlignCenter);
    ImagemFundoWeb->setFrameShape(QFrame::StyledPanel);
    bntTrocarImagem = new QPushButton(QStringLiteral("A&lterar a Imagem de Fundo?"));
    bntTrocarImagem->setObjectName(QStringLiteral("bntTrocarImagem"));
    bntTrocarImagem->setAutoDefault(false);
    connect(bntTrocarImagem, &QPushButton::clicked, this, &TformModuloConfig::bntTrocarImagemClick);
    lFundo->addWidget(ImagemFundoWeb, 1);
    lFundo->addWidget(bntTrocarImagem, 0, Qt::AlignHCenter);

    // The ordered employee codes shown as the team book's columns; an empty list leaves the choice
    // to the book.
    auto* agenda_ = new QGroupBox(QStringLiteral("Profissionais da agenda (vazia: todos os ativos)"));
    agenda_->setToolTip(QStringLiteral("As colunas da agenda da equipe, nesta ordem. Lista vazia: todos os "
                                       "funcionários ativos, em ordem de nome."));
    agenda_->setObjectName(QStringLiteral("grupoProfissionaisAgenda"));
    auto* lAgenda = new QGridLayout(agenda_);
    ed_profissional_agenda = new QComboBox;
    ed_profissional_agenda->setObjectName(QStringLiteral("ed_profissional_agenda"));
    // Not editable: only employees read from the database can be chosen, each carrying its code as
    // item data.
    ed_profissional_agenda->setEditable(false);
    lista_profissionais_agenda = new QListWidget;
    lista_profissionais_agenda->setObjectName(QStringLiteral("lista_profissionais_agenda"));
    // Between four and six text lines tall; with a font height of 16 the list stays between 72 and
    // 104 pixels.
    lista_profissionais_agenda->setMinimumHeight(lista_profissionais_agenda->fontMetrics().height() * 4 + 8);
    lista_profissionais_agenda->setMaximumHeight(lista_profissionais_agenda->fontMetrics().height() * 6 + 8);
    // Builds one list button, kept from being the default for the same reason as the dialog's own
    // buttons.
    auto botaoAgenda = [this](const QString& t, const char* nome) {
        auto* b = new QPushButton(t);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        return b;
    };
    bntIncluirProfissional = botaoAgenda(QStringLiteral("&Incluir"), "bntIncluirProfissional");
    bntRemoverProfissional = botaoAgenda(QStringLiteral("R&emover"), "bntRemoverProfissional");
    bntSubirProfissional = botaoAgenda(QStringLiteral("S&ubir"), "bntSubirProfissional");
    bntDescerProfissional = botaoAgenda(QStringLiteral("Desce&r"), "bntDescerProfissional");
    lAgenda->addWidget(plataforma::newBoxLabel(QStringLiteral("Pro&fissional"), ed_profissional_agenda), 0, 0);
    lAgenda->addWidget(ed_profissional_agenda, 0, 1);
    lAgenda->addWidget(bntIncluirProfissional, 0, 2);
    lAgenda->addWidget(lista_profissionais_agenda, 1, 0, 3, 2);
    lAgenda->addWidget(bntRemoverProfissional, 1, 2);
    lAgenda->addWidget(bntSubirProfissional, 2, 2);
    lAgenda->addWidget(bntDescerProfissional, 3, 2);
    lAgenda->setColumnStretch(1, 1);
    connect(bntIncluirProfissional, &QPushButton::clicked, this, &TformModuloConfig::incluirProfissional);
    connect(bntRemoverProfissional, &QPushButton::clicked, this, &TformModuloConfig::removerProfissional);
    // The step is the change of row: -1 moves the selected employee up one place, +1 moves it
    // down.
    connect(bntSubirProfissional, &QPushButton::clicked, this, [this] { moverProfissional(-1); });
    connect(bntDescerProfissional, &QPushButton::clicked, this, [this] { moverProfissional(1); });
    m_rotulos.insert(agenda::chaveProfissionaisDaAgenda(), QStringLiteral("Profissionais da agenda"));

    // The left column stacks four groups on rows 0 to 3. The picture spans rows 0 to 2 of the
    // right column and the book list rows 3 to 4. Row 4 takes any extra height.
    grade->addWidget(exibicao, 0, 0);
    grade->addWidget(comissoes, 1, 0);
    grade->addWidget(outras, 2, 0);
    grade->addWidget(auto_, 3, 0);
    grade->addWidget(fundo, 0, 1, 3, 1);
    grade->addWidget(agenda_, 3, 1, 2, 1);
    grade->setRowStretch(4, 1);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(1, 1);
    return pagina;
}

// The default search field, sort field and sort direction of each register, plus the initial
// searches of groups and finances.
QWidget* TformModuloConfig::paginaPesquisas() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaPesquisas"));
    auto* raiz = new QVBoxLayout(pagina);

    auto* registros = new QGroupBox(QStringLiteral("Cadastros"));
    auto* grade = new QGridLayout(registros);
    // One register's row of the page: its kind, its key prefix, its two captions and its name in
    // the labels.
    struct Linha {
        cadastros::Cadastro cadastro;
        const char* prefixo;
        const char* campo;
        const char* ordenar;
        const char* nome;
    };
    const Linha linhas[] = {
        {cadastros::Cadastro::Clientes, "formClientesPesquisa", "Clientes - Campo Padrão:",
         "Clientes - Ordenar por:", "Clientes"},
        {cadastros::Cadastro::Fornecedores, "formFornecedoresPesquisa", "Fornecedores - Campo Padrão",
         "Fornecedores - Ordenar por:", "Fornecedores"},
        {cadastros::Cadastro::Funcionarios, "formFuncionariosPesquisa", "Funcionarios - Campo Padrão:",
         "Funcionarios - Ordenar por:", "Funcionarios"},
    };
    int linha = 0;
    for (const Linha& l : linhas) {
        const QString prefixo = QLatin1String(l.prefixo);
        const QString nome = QString::fromUtf8(l.nome);
        // The same list of fields feeds both the search field and the sort field of a register.
        const QStringList campos = cadastros::valoresConfigCampos(cadastros::configPesquisa(l.cadastro));
        // Keys are the prefix plus a suffix, for example "formClientesPesquisa_CAMPO" and
        // "formClientesPesquisa_ORDENAR".
        QComboBox* campo = novaLista(prefixo + QStringLiteral("_CAMPO"),
                                     QStringLiteral("Pesquisa de %1: campo padrão").arg(nome), campos);
        QComboBox* ordenar = novaLista(prefixo + QStringLiteral("_ORDENAR"),
                                       QStringLiteral("Pesquisa de %1: ordenar por").arg(nome), campos);
        QComboBox* forma = novaLista(prefixo + QStringLiteral("_FORMA"),
                                     QStringLiteral("Pesquisa de %1: forma de ordenar").arg(nome),
                                     cadastros::formasDeOrdenar());
        forma->setMinimumContentsLength(6);
        // The field on one line, the order and its direction on the next.
        if (linha > 0) grade->setRowMinimumHeight(linha++, 8);
        grade->addWidget(plataforma::newBoxLabel(QString::fromUtf8(l.campo), campo), linha, 0);
        grade->addWidget(campo, linha, 1);
        ++linha;
        grade->addWidget(plataforma::newBoxLabel(QString::fromUtf8(l.ordenar), ordenar), linha, 0);
        grade->addWidget(ordenar, linha, 1);
        grade->addWidget(plataforma::newBoxLabel(QStringLiteral("de Forma:"), forma), linha, 2);
        grade->addWidget(forma, linha, 3);
        ++linha;
    }
    grade->setColumnStretch(1, 1);
    raiz->addWidget(registros);

    auto* baixo = new QHBoxLayout;
    auto* grupos = new QGroupBox(QStringLiteral("Grupos/Categorias"));
    auto* lGrupos = new QGridLayout(grupos);
    // A single setting: the field the groups search sorts by.
    QComboBox* ordenarGrupos = novaLista(QStringLiteral("formClientesGrupos_ORDENAR"),
                                         QStringLiteral("Grupos/Categorias: campo de pesquisa"),
                                         cadastros::camposOrdenarGrupos());
    lGrupos->addWidget(plataforma::newBoxLabel(QStringLiteral("Pesquisar por:"), ordenarGrupos), 0, 0);
    lGrupos->addWidget(ordenarGrupos, 0, 1);
    lGrupos->setColumnStretch(1, 1);
    lGrupos->setRowStretch(1, 1);
    baixo->addWidget(grupos, 1);

    auto* financas = new QGroupBox(QStringLiteral("Financeiro"));
    auto* lFin = new QGridLayout(financas);
    // The initial situation each payables and receivables search starts with, from the same lists
    // those searches use.
    QComboBox* pagar = novaLista(QStringLiteral("formPagar_SELECT_INICIAL"), QStringLiteral("Contas À Pagar"),
                                 financas::valoresSituacaoInicial(financas::contasAPagar()));
    QComboBox* receber = novaLista(QStringLiteral("formReceber_SELECT_INICIAL"), QStringLiteral("Contas À Receber"),
                                   financas::valoresSituacaoInicial(financas::contasAReceber()));
    QComboBox* caixa = novaLista(QStringLiteral("formCaixaLivro_PESQUISA_PADRAO"), QStringLiteral("Livro do Caixa"),
                                 pesquisasDoCaixa());
    lFin->addWidget(plataforma::newBoxLabel(QStringLiteral("Contas À Pagar:"), pagar), 0, 0);
    lFin->addWidget(pagar, 0, 1);
    lFin->addWidget(plataforma::newBoxLabel(QStringLiteral("Contas À Receber:"), receber), 1, 0);
    lFin->addWidget(receber, 1, 1);
    lFin->addWidget(plataforma::newBoxLabel(QStringLiteral("Livro do Caixa"), caixa), 2, 0);
    lFin->addWidget(caixa, 2, 1);
    lFin->setColumnStretch(1, 1);
    baixo->addWidget(financas, 1);
    raiz->addLayout(baixo);
    raiz->addStretch();
    return pagina;
}

// The default values filled into new customers, suppliers and employees, plus the outbox's days
// and reminder delay.
QWidget* TformModuloConfig::paginaCadastros() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaCadastros"));
    auto* raiz = new QVBoxLayout(pagina);

    // Three label/box pairs a row.
    auto colocar = [](QGridLayout* g, int& n, const QString& rotulo, QWidget* caixa, int span = 1) {
        // Slot n maps to row n / 3 and column pair (n % 3) * 2. For example, n = 4 puts the label
        // at row 1, column 2 and the box at column 3. A span of 2 widens the box to three columns
        // and uses two slots.
        const int linha = n / 3, coluna = (n % 3) * 2;
        g->addWidget(plataforma::newBoxLabel(rotulo, caixa), linha, coluna);
        g->addWidget(caixa, linha, coluna + 1, 1, span * 2 - 1);
        n += span;
    };
    auto esticar = [](QGridLayout* g) {
        for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    };

    auto* clientes = new QGroupBox(QStringLiteral("Cadastro de Clientes"));
    auto* gCli = new QGridLayout(clientes);
    int n = 0;
    QLineEdit* grupo = novoTexto(QStringLiteral("formClientesCadastro_GRUPO"),
                                 QStringLiteral("Cadastro de Clientes: grupo/categoria"));
    grupo->setMaximumWidth(90);
    formClientesCadastro_GRUPO_TEXTO = new QLabel;
    formClientesCadastro_GRUPO_TEXTO->setObjectName(QStringLiteral("formClientesCadastro_GRUPO_TEXTO"));
    formClientesCadastro_GRUPO_TEXTO->setFrameShape(QFrame::StyledPanel);
    formClientesCadastro_GRUPO_TEXTO->setMinimumWidth(200);
    auto* grupoLinha = new QWidget;
    auto* lGrupo = new QHBoxLayout(grupoLinha);
    lGrupo->setContentsMargins(0, 0, 0, 0);
    lGrupo->addWidget(grupo);
    lGrupo->addWidget(formClientesCadastro_GRUPO_TEXTO, 1);
    gCli->addWidget(plataforma::newBoxLabel(QStringLiteral("Grupo/Categoria"), grupo), 0, 0);
    // The group's code and its name take columns 1 to 3 of row 0. Starting n at 2 puts the next
    // pair in the third slot, at column 4.
    gCli->addWidget(grupoLinha, 0, 1, 1, 3);
    n = 2;
    // The label always shows the group name for the code as typed; configuracoes::nomeGrupoCliente
    // decides the text for an unknown code.
    connect(grupo, &QLineEdit::textChanged, this, [this](const QString& codigo) {
        formClientesCadastro_GRUPO_TEXTO->setText(configuracoes::nomeGrupoCliente(codigo));
    });
    colocar(gCli, n, QStringLiteral("Tipo de Casa"),
            novaLista(QStringLiteral("formClientesCadastro_CASA"), QStringLiteral("Cadastro de Clientes: tipo de casa"),
                      QStringList{QString()} + cadastros::tiposDeCasa()));
    colocar(gCli, n, QStringLiteral("Salário"),
            novoTexto(QStringLiteral("formClientesCadastro_SALARIO"), QStringLiteral("Cadastro de Clientes: salário")));
    colocar(gCli, n, QStringLiteral("Limite de Crédito (%)"),
            novoTexto(QStringLiteral("formClientesCadastro_LIMITE"),
                      QStringLiteral("Cadastro de Clientes: limite de crédito")));
    colocar(gCli, n, QStringLiteral("País"),
            novoTexto(QStringLiteral("formClientesCadastro_PAIS"), QStringLiteral("Cadastro de Clientes: país")));
    colocar(gCli, n, QStringLiteral("Estado"),
            novaLista(QStringLiteral("formClientesCadastro_ESTADO"), QStringLiteral("Cadastro de Clientes: estado"),
                      estadosOuNenhum()));
    colocar(gCli, n, QStringLiteral("Cidade"),
            novoTexto(QStringLiteral("formClientesCadastro_CIDADE"), QStringLiteral("Cadastro de Clientes: cidade")));
    colocar(gCli, n, QStringLiteral("CEP"),
            novoTexto(QStringLiteral("formClientesCadastro_CEP"), QStringLiteral("Cadastro de Clientes: CEP")));
    colocar(gCli, n, QStringLiteral("Bairro"),
            novoTexto(QStringLiteral("formClientesCadastro_BAIRRO"), QStringLiteral("Cadastro de Clientes: bairro")));
    esticar(gCli);
    raiz->addWidget(clientes);

    // The address defaults of suppliers and employees are alike.
    auto endereco = [&](QGridLayout* g, int& m, const QString& prefixo, const QString& nome) {
        // Shared caption prefix, for example "Cadastro de Fornecedores: ", completed by each
        // field's own name.
        const QString r = QStringLiteral("Cadastro de %1: ").arg(nome);
        colocar(g, m, QStringLiteral("Bairro"), novoTexto(prefixo + QStringLiteral("_BAIRRO"), r + QStringLiteral("bairro")));
        colocar(g, m, QStringLiteral("CEP"), novoTexto(prefixo + QStringLiteral("_CEP"), r + QStringLiteral("CEP")));
        colocar(g, m, QStringLiteral("Cidade"), novoTexto(prefixo + QStringLiteral("_CIDADE"), r + QStringLiteral("cidade")));
        colocar(g, m, QStringLiteral("Estado"),
                novaLista(prefixo + QStringLiteral("_ESTADO"), r + QStringLiteral("estado"), estadosOuNenhum()));
        colocar(g, m, QStringLiteral("País"), novoTexto(prefixo + QStringLiteral("_PAIS"), r + QStringLiteral("país")));
    };

    auto* fornecedores = new QGroupBox(QStringLiteral("Cadastro de Fornecedores"));
    auto* gFor = new QGridLayout(fornecedores);
    // Each group has its own grid, so the slot count starts again at zero.
    n = 0;
    endereco(gFor, n, QStringLiteral("formFornecedoresCadastro"), QStringLiteral("Fornecedores"));
    esticar(gFor);
    raiz->addWidget(fornecedores);

    auto* funcionarios = new QGroupBox(QStringLiteral("Cadastro de Funcionarios"));
    auto* gFun = new QGridLayout(funcionarios);
    n = 0;
    // The five address pairs fill slots 0 to 4, so the function goes to slot 5 (row 1, column 4)
    // and the salary to slot 6 (row 2, column 0).
    endereco(gFun, n, QStringLiteral("formFuncionariosCadastro"), QStringLiteral("Funcionarios"));
    colocar(gFun, n, QStringLiteral("Função (na loja)"),
            novoTexto(QStringLiteral("formFuncionariosCadastro_FUNCAO"),
                      QStringLiteral("Cadastro de Funcionarios: função")));
    colocar(gFun, n, QStringLiteral("Salário"),
            novoTexto(QStringLiteral("formFuncionariosCadastro_SALARIO"),
                      QStringLiteral("Cadastro de Funcionarios: salário")));
    esticar(gFun);
    raiz->addWidget(funcionarios);

    auto* mensagensGrupo = new QGroupBox(QStringLiteral("Mensagens aos Clientes"));
    auto* lMensagens = new QGridLayout(mensagensGrupo);
    ed_dias_sem_expediente = new QLineEdit;
    ed_dias_sem_expediente->setObjectName(QStringLiteral("ed_dias_sem_expediente"));
    ed_dias_sem_expediente->setToolTip(QStringLiteral(
        "Os dias da semana em que o salão não abre, separados por vírgula (por exemplo: DOMINGO, SEGUNDA). "
        "As confirmações vão para os agendamentos do primeiro dia seguinte que não esteja aqui."));
    plataforma::setLetterCase(ed_dias_sem_expediente, plataforma::LetterCase::Upper);
    ed_dias_atraso_lembrete = new QSpinBox;
    ed_dias_atraso_lembrete->setObjectName(QStringLiteral("ed_dias_atraso_lembrete"));
    // Zero to 365 days of delay; the value is saved as its decimal text.
    ed_dias_atraso_lembrete->setRange(0, 365);
    ed_dias_atraso_lembrete->setToolTip(QStringLiteral("Quantos dias uma conta fica vencida antes do lembrete."));
    lMensagens->addWidget(plataforma::newBoxLabel(QStringLiteral("Dias sem e&xpediente"), ed_dias_sem_expediente), 0, 0);
    lMensagens->addWidget(ed_dias_sem_expediente, 0, 1);
    lMensagens->addWidget(plataforma::newBoxLabel(QStringLiteral("Lembrete após (dias de a&traso)"), ed_dias_atraso_lembrete), 0, 2);
    lMensagens->addWidget(ed_dias_atraso_lembrete, 0, 3);
    lMensagens->setColumnStretch(1, 1);
    // These captions are keyed by the settings' keys, for the failure list of bntOKClick.
    m_rotulos.insert(mensageria::chaveDiasSemExpediente(), QStringLiteral("Dias sem expediente"));
    m_rotulos.insert(mensageria::chaveDiasDeAtraso(), QStringLiteral("Lembrete após (dias de atraso)"));
    raiz->addWidget(mensagensGrupo);
    raiz->addStretch();
    return pagina;
}

// Fills every field and snapshots what it shows. Runs once, from the constructor, with
// m_carregando set for its whole length.
void TformModuloConfig::ler() {
    m_carregando = true;
    // Runs before any funcaoPegaConfig call below, which then reads what lerDeNovo leaves.
    configuracoes::lerDeNovo();
    plataforma::IniFile ini = configLocal();
    // Only an explicit "nao" unchecks a box; a missing key reads as checked.
    ChecaSomBemVindo->setChecked(ini.readString(OUTRAS, QStringLiteral("ChecaSomBemVindo")) != QLatin1String("nao"));
    ChecaSomConexao->setChecked(ini.readString(OUTRAS, QStringLiteral("ChecaSomConexao")) != QLatin1String("nao"));
    ChecaPeguntarBackup->setChecked(ini.readString(OUTRAS, QStringLiteral("ChecaPeguntarBackup")) !=
                                    QLatin1String("nao"));

    // The employees offered for the automatic login.
    try {
        // A database error leaves the list empty without stopping the rest of the loading.
        ed_funcionario_nome->addItems(
            acesso::nomesDosFuncionarios(acesso::funcionariosDoLogin(TformBanco::CONEXAO_BANCO)));
    } catch (const plataforma::DbError&) {
        // the name can still be typed
    }
    // Auto-login counts as on only when the value is exactly "sim". Otherwise the name and
    // password boxes are shown empty, and the ini keeps what it had because m_carregando blocks
    // their writes.
    const bool habilitado = ini.readString(AUTO, QStringLiteral("Habilitado")) == QLatin1String("sim");
    ChecaAutoLogin->setChecked(habilitado);
    ed_funcionario_nome->setEditText(habilitado ? ini.readString(AUTO, QStringLiteral("Funcionario")) : QString());
    ed_funcionario_senha->setText(habilitado ? ini.readString(AUTO, QStringLiteral("Senha")) : QString());

    // Each text setting goes into its combo or line edit. A key without a registered field is
    // skipped.
    for (const QString& chave : configuracoes::chavesDeTexto()) {
        const QString valor = funcaoPegaConfig(chave);
        QWidget* w = campo(chave);
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->setEditText(valor);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(valor);
    }
    // Shows the name of the group code just loaded into the customers' group field.
    formClientesCadastro_GRUPO_TEXTO->setText(
        configuracoes::nomeGrupoCliente(textoDoCampo(QStringLiteral("formClientesCadastro_GRUPO"))));
    // Only the exact text "true" checks these boxes.
    formPrincipal_MENU_BOTOES->setChecked(funcaoPegaConfig(QStringLiteral("formPrincipal_MENU_BOTOES")) ==
                                          QLatin1String("true"));
    formPrincipal_AVISOS->setChecked(funcaoPegaConfig(QStringLiteral("formPrincipal_AVISOS")) == QLatin1String("true"));
    // A database without the setting (or with another value) uses the default.
    m_comissaoSobreLida = funcaoPegaConfig(atendimento::chaveBaseComissao());
    ComissaoSobre->setCurrentText(atendimento::textoDaBase(atendimento::baseDoTexto(m_comissaoSobreLida)));
    // Without the settings, the defaults the outbox uses.
    {
        // A blank stored value shows DOMINGO.
        const QString dias = funcaoPegaConfig(mensageria::chaveDiasSemExpediente()).trimmed();
        ed_dias_sem_expediente->setText(dias.isEmpty() ? QStringLiteral("DOMINGO") : dias);
        try {
            // A database error shows 3 days instead of stopping the loading.
            ed_dias_atraso_lembrete->setValue(mensageria::diasDeAtraso(TformBanco::CONEXAO_BANCO));
        } catch (const plataforma::DbError&) {
            ed_dias_atraso_lembrete->setValue(3);
        }
    }
    // The team's book: every employee offered; the list as stored, employees no longer
    // registered left out.
    ed_profissional_agenda->clear();
    lista_profissionais_agenda->clear();
    try {
        // Every employee the book offers goes into the choice box with its code as item data.
        const auto todos = agenda::profissionaisDaAgenda(TformBanco::CONEXAO_BANCO);
        for (const agenda::Profissional& p : todos) ed_profissional_agenda->addItem(p.nome, p.codigo);
        // The stored order of codes is kept. A code with no matching employee adds nothing: a
        // stored "5;2;9" with no employee 9 lists 5 and then 2.
        for (int codigo : agenda::codigosDaLista(funcaoPegaConfig(agenda::chaveProfissionaisDaAgenda())))
            for (const agenda::Profissional& p : todos)
                if (p.codigo == codigo) {
                    auto* item = new QListWidgetItem(p.nome, lista_profissionais_agenda);
                    item->setData(Qt::UserRole, p.codigo);
                }
    } catch (const plataforma::DbError&) {
        // the list stays empty: the book shows every active employee
    }
    // Something is selected, so Remove, Up and Down have a row to act on.
    if (lista_profissionais_agenda->count() > 0) lista_profissionais_agenda->setCurrentRow(0);
    mostrarImagem();
    // The snapshot holds what the fields show after the defaults were applied. A shown default
    // such as DOMINGO or 3 therefore counts as unchanged and is not saved unless it is edited.
    m_lidos.clear();
    m_lidos.insert(agenda::chaveProfissionaisDaAgenda(), profissionaisDaAgendaTexto());
    m_lidos.insert(mensageria::chaveDiasSemExpediente(), ed_dias_sem_expediente->text());
    m_lidos.insert(mensageria::chaveDiasDeAtraso(), QString::number(ed_dias_atraso_lembrete->value()));
    for (const QString& chave : configuracoes::chavesDeTexto()) m_lidos.insert(chave, textoDoCampo(chave));
    for (QCheckBox* c : {formPrincipal_MENU_BOTOES, formPrincipal_AVISOS})
        m_lidos.insert(c->objectName(), c->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    m_carregando = false;
}

// True as soon as any field differs from what ler showed. Only decides whether closing asks before
// discarding.
bool TformModuloConfig::alterado() const {
    for (const QString& chave : configuracoes::chavesDeTexto())
        if (textoDoCampo(chave) != m_lidos.value(chave)) return true;
    for (QCheckBox* c : {formPrincipal_MENU_BOTOES, formPrincipal_AVISOS})
        if ((c->isChecked() ? QStringLiteral("true") : QStringLiteral("false")) != m_lidos.value(c->objectName()))
            return true;
    if (profissionaisDaAgendaTexto() != m_lidos.value(agenda::chaveProfissionaisDaAgenda())) return true;
    if (ed_dias_sem_expediente->text() != m_lidos.value(mensageria::chaveDiasSemExpediente())) return true;
    if (QString::number(ed_dias_atraso_lembrete->value()) != m_lidos.value(mensageria::chaveDiasDeAtraso())) return true;
    // Compares meanings: a stored value that maps to the same base as the chosen text is not a
    // change.
    return atendimento::baseDoTexto(m_comissaoSobreLida) !=
           atendimento::baseDoTexto(ComissaoSobre->currentText());
}

// The listed codes in display order, joined by ';', for example "5;2;12". Empty when the list is
// empty.
QString TformModuloConfig::profissionaisDaAgendaTexto() const {
    QStringList codigos;
    for (int i = 0; i < lista_profissionais_agenda->count(); ++i)
        codigos << QString::number(lista_profissionais_agenda->item(i)->data(Qt::UserRole).toInt());
    return codigos.join(QLatin1Char(';'));
}

// Adds the employee chosen in the combo to the end of the book list.
void TformModuloConfig::incluirProfissional() {
    const int codigo = ed_profissional_agenda->currentData().toInt();
    // Code 0 is what an empty combo or an item without a numeric code gives, so nothing is added.
    if (codigo == 0) return;
    for (int i = 0; i < lista_profissionais_agenda->count(); ++i)
        if (lista_profissionais_agenda->item(i)->data(Qt::UserRole).toInt() == codigo) {
            // A duplicate is selected and reported instead of being added twice.
            lista_profissionais_agenda->setCurrentRow(i);
            plataforma::mensagens().warning(legendaComTitulo(),
                                            QStringLiteral("Este profissional já está na agenda."));
            return;
        }
    // The codes are stored in one setting, of limited length.
    const QString texto = profissionaisDaAgendaTexto();
    const int limite = tamanhoColuna("CONFIGURACOES", "VALOR", 100);
    // The new text would be the current one, a ';' and the new code. With a limit of 100 and a
    // current text of 98 characters, code 7 fits (98 + 1 + 1 = 100) but code 17 is refused (101).
    if ((texto.isEmpty() ? 0 : texto.size() + 1) + QString::number(codigo).size() > limite) {
        plataforma::mensagens().warning(
            legendaComTitulo(), QStringLiteral("A lista de profissionais da agenda está cheia. Remova um profissional antes."));
        return;
    }
    auto* item = new QListWidgetItem(ed_profissional_agenda->currentText(), lista_profissionais_agenda);
    item->setData(Qt::UserRole, codigo);
    lista_profissionais_agenda->setCurrentItem(item);
}

// Removes the selected row and keeps a selection at the same place, or on the new last row when
// the last one was removed.
void TformModuloConfig::removerProfissional() {
    const int linha = lista_profissionais_agenda->currentRow();
    if (linha < 0) return;
    delete lista_profissionais_agenda->takeItem(linha);
    if (lista_profissionais_agenda->count() > 0)
        lista_profissionais_agenda->setCurrentRow(std::min(linha, lista_profissionais_agenda->count() - 1));
}

// Moves the selected row one place. Nothing happens with no selection or at either end of the
// list.
void TformModuloConfig::moverProfissional(int passo) {
    const int linha = lista_profissionais_agenda->currentRow();
    const int destino = linha + passo;
    if (linha < 0 || destino < 0 || destino >= lista_profissionais_agenda->count()) return;
    // Taking the item out and inserting it back keeps its code data with it.
    QListWidgetItem* item = lista_profissionais_agenda->takeItem(linha);
    lista_profissionais_agenda->insertItem(destino, item);
    lista_profissionais_agenda->setCurrentRow(destino);
}

// Reached through Escape, the close button and Cancel. Cancel sets m_descartar, so it closes
// without asking. After the dialog was accepted it never asks. Otherwise it asks only when
// alterado() is true, and a No keeps the dialog open.
void TformModuloConfig::reject() {
    // This workstation's options were written as they were marked; only the settings stored
    // on confirm can be lost here.
    if (!m_descartar && result() != QDialog::Accepted && alterado() &&
        !plataforma::mensagens().question(legendaComTitulo(),
                                          QStringLiteral("Descartar as alterações? (As opções marcadas já foram gravadas.)")))
        return;
    QDialog::reject();
}

// Only the first showing selects the first page, redraws the picture and moves the focus.
void TformModuloConfig::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_mostrado) return;
    m_mostrado = true;
    paginas->setCurrentIndex(0);
    mostrarImagem();  // now at the size the view got
    formPrincipal_MENU_BOTOES->setFocus(Qt::OtherFocusReason);
}

// Shows the current background picture in the view. Missing or unreadable files leave the view
// empty.
void TformModuloConfig::mostrarImagem() {
    const QString arquivo = configuracoes::imagemDeFundoAtual();
    if (arquivo.isEmpty()) {  // no picture: the view stays empty
        ImagemFundoWeb->clear();
        return;
    }
    QImageReader leitor(arquivo);
    leitor.setAutoTransform(true);
    // At least 320 by 220 even when the view has not been laid out yet and its rectangle is still
    // small.
    const QSize caixa = ImagemFundoWeb->contentsRect().size().expandedTo(QSize(320, 220));
    // Scaled while being read, keeping its proportions. A 1600 by 1200 picture in a 400 by 250 box
    // is read as 333 by 250. When the size cannot be read in advance, the picture is read at full
    // size.
    if (leitor.size().isValid()) leitor.setScaledSize(leitor.size().scaled(caixa, Qt::KeepAspectRatio));
    const QImage imagem = leitor.read();
    // An unreadable picture leaves the view empty.
    if (imagem.isNull())
        ImagemFundoWeb->clear();
    else
        ImagemFundoWeb->setPixmap(QPixmap::fromImage(imagem));
}

// Writes one workstation option at once and returns whether the write succeeded. A failed value is
// kept under "secao/chave" so bntOKClick can write it again; a later successful write of the same
// key drops it.
bool TformModuloConfig::gravarIni(const QString& secao, const QString& chave, const QString& valor) {
    plataforma::IniFile ini = configLocal();
    const QString id = secao + QLatin1Char('/') + chave;
    if (ini.writeString(secao, chave, valor)) {
        m_iniPendente.remove(id);
        return true;
    }
    // A newer failed value of the same key replaces the older one, so only the last one is written
    // again.
    m_iniPendente.insert(id, valor);
    // Said once: a box at every keystroke would be of no help.
    if (!m_avisouIni) {
        m_avisouIni = true;
        plataforma::mensagens().error(
            legendaComTitulo(),
            QStringLiteral("Não foi possível gravar a configuração desta estação.\r\n\r\n") + ini.lastError() +
                QStringLiteral("\r\n\r\nA gravação será tentada de novo ao confirmar as configurações."));
    }
    return false;
}

// Checking the box only writes "sim"; the name and the password are written by their own boxes as
// they are typed. Unchecking writes "nao" and "**" over both the stored name and the stored
// password.
void TformModuloConfig::ChecaAutoLoginClick(bool marcado) {
    if (m_carregando) return;
    if (marcado) {
        gravarIni(AUTO, QStringLiteral("Habilitado"), QStringLiteral("sim"));
        return;
    }
    gravarIni(AUTO, QStringLiteral("Habilitado"), QStringLiteral("nao"));
    gravarIni(AUTO, QStringLiteral("Funcionario"), QStringLiteral("**"));
    gravarIni(AUTO, QStringLiteral("Senha"), QStringLiteral("**"));
}

// Checks the days without opening hours, writes again the ini options still waiting, saves the
// shared settings and closes only when everything succeeded. Returns false, with the dialog open,
// on a bad day name or any failure.
bool TformModuloConfig::bntOKClick() {
    QStringList desconhecidos;
    // Unrecognised words are collected in desconhecidos; only the first one is shown to the user.
    mensageria::diasSemExpediente(ed_dias_sem_expediente->text(), &desconhecidos);
    if (!desconhecidos.isEmpty()) {
        plataforma::mensagens().warning(
            legendaComTitulo(),
            QStringLiteral("Dias sem expediente: \"%1\" não é um dia da semana. Use os nomes dos dias separados "
                           "por vírgula, por exemplo: DOMINGO, SEGUNDA.")
                .arg(desconhecidos.first()));
        // Switches to the page that holds the days field, so the focus lands on something visible.
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->widget(i)->isAncestorOf(ed_dias_sem_expediente)) paginas->setCurrentIndex(i);
        ed_dias_sem_expediente->setFocus();
        return false;
    }
    QStringList falhas;
    // This workstation's options that could not be written when they were changed.
    for (auto it = m_iniPendente.cbegin(); it != m_iniPendente.cend(); ++it) {
        // The key is split at its first '/': "Auto_Login/Senha" gives section "Auto_Login" and key
        // "Senha".
        const QString secao = it.key().section(QLatin1Char('/'), 0, 0);
        const QString chave = it.key().section(QLatin1Char('/'), 1);
        plataforma::IniFile ini = configLocal();
        if (!ini.writeString(secao, chave, it.value()))
            falhas << QStringLiteral("config-local.ini [%1] %2 (%3)").arg(secao, chave, ini.lastError());
    }
    // The pending list is cleared only when every write succeeded. After any failure all entries
    // stay, including those just written, and the next confirm tries them all again.
    if (falhas.isEmpty()) m_iniPendente.clear();

    QList<QPair<QString, QString>> valores;
    // Text settings and both display boxes are always sent; the book list, commission base and
    // outbox values are sent only when they differ from what was read.
    for (const QString& chave : configuracoes::chavesDeTexto()) valores.append({chave, textoDoCampo(chave)});
    valores.append({QStringLiteral("formPrincipal_MENU_BOTOES"),
                    formPrincipal_MENU_BOTOES->isChecked() ? QStringLiteral("true") : QStringLiteral("false")});
    valores.append({QStringLiteral("formPrincipal_AVISOS"),
                    formPrincipal_AVISOS->isChecked() ? QStringLiteral("true") : QStringLiteral("false")});
    if (profissionaisDaAgendaTexto() != m_lidos.value(agenda::chaveProfissionaisDaAgenda()))
        valores.append({agenda::chaveProfissionaisDaAgenda(), profissionaisDaAgendaTexto()});
    // Written only when the choice is not what the stored value already means.
    if (atendimento::baseDoTexto(m_comissaoSobreLida) != atendimento::baseDoTexto(ComissaoSobre->currentText()))
        valores.append({atendimento::chaveBaseComissao(), ComissaoSobre->currentText()});
    if (ed_dias_sem_expediente->text() != m_lidos.value(mensageria::chaveDiasSemExpediente()))
        valores.append({mensageria::chaveDiasSemExpediente(), ed_dias_sem_expediente->text().trimmed()});
    if (QString::number(ed_dias_atraso_lembrete->value()) != m_lidos.value(mensageria::chaveDiasDeAtraso()))
        valores.append({mensageria::chaveDiasDeAtraso(), QString::number(ed_dias_atraso_lembrete->value())});
    // configuracoes::gravar gives back the keys it could not save, each named here by its caption
    // and its key.
    for (const QString& chave : configuracoes::gravar(valores)) {
        falhas << QStringLiteral("%1 (%2)").arg(m_rotulos.value(chave), chave);
    }
    if (!falhas.isEmpty()) {
        plataforma::mensagens().error(
            legendaComTitulo(),
            QStringLiteral("Não foi possível salvar estas configurações:\r\n\r\n- ") +
                falhas.join(QStringLiteral("\r\n- ")) +
                QStringLiteral("\r\n\r\nAs demais foram salvas. Verifique a conexão com o banco de dados e "
                               "tente confirmar novamente."));
        return false;
    }
    plataforma::mensagens().information(legendaComTitulo(),
                                        QStringLiteral("Suas preferências foram salvas com sucesso!"));
    accept();
    return true;
}

// Marks the close as a deliberate discard, so reject() does not ask.
void TformModuloConfig::bntCancelarClick() {
    m_descartar = true;
    reject();
}

void TformModuloConfig::bntTrocarImagemClick() {
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Escolha a nova imagem de fundo"), QString(),
        QStringLiteral("Imagens JPEG ou PNG (*.jpg *.jpeg *.png);;Todos os arquivos (*)"));
    // An empty path means the dialog was cancelled.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return;
    trocarImagem(arquivo);
}

// Replaces the stored background picture with arquivo. A non-empty error text from configuracoes
// means nothing changed. On success it redraws the view, tells the user and then calls the hook,
// if one was set.
bool TformModuloConfig::trocarImagem(const QString& arquivo) {
    const QString erro = configuracoes::trocarImagemDeFundo(arquivo, configuracoes::caminhoImagemDeFundo());
    if (!erro.isEmpty()) {
        plataforma::mensagens().error(legendaComTitulo(),
                                      QStringLiteral("Falha ao selecionar imagem! Tente novamente!\r\n\r\n") + erro);
        return false;
    }
    mostrarImagem();
    plataforma::mensagens().information(legendaComTitulo(), QStringLiteral("Imagem alterada com sucesso!"));
    if (aoTrocarImagemDeFundo()) aoTrocarImagemDeFundo()();
    return true;
}

// Modal and on the stack, so the dialog is destroyed when exec returns.
void abrirModuloConfig(QWidget* pai) {
    TformModuloConfig w(pai);
    w.exec();
}

// One shared hook, empty until someone assigns it, called after each successful picture change.
// The function-local static is created on first use.
std::function<void()>& aoTrocarImagemDeFundo() {
    static std::function<void()> f;
    return f;
}

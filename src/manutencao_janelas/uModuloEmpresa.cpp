/*
 * Edits the single company record. The constructor builds the Principal tab, with line edits keyed
 * by column name in m_campos plus a state combo and a logo, and the PIX tab, with key, recipient
 * name, city and a live QR preview. It then calls ler, which fills the widgets and keeps two
 * snapshots of the values. Saving recomputes the values, checks required columns and the PIX data,
 * and hands only the changed columns to empresa::gravar; a conflicting write arrives as
 * ConflitoDeGravacao and is handled by conflito. The flag fechar lets the window close only
 * through its two buttons.
 */
#include "uModuloEmpresa.h"

#include "Estados.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "BrCode.h"
#include "Chave.h"
#include "Conflito.h"
#include "DadosEmpresa.h"
#include "DbError.h"
#include "Esquema.h"
#include "InputHelpers.h"
#include "Log.h"
#include "MessageBoxes.h"
#include "Permissoes.h"
#include "Qr.h"
#include "Recusa.h"
#include "funcaoCNPJCPF.h"
#include "funcaoResizeBitmap.h"
#include "funcaoSoNumeros.h"
#include "funcaoVersaoExe.h"
#include "uBanco.h"
#include "uModuloVariaveisGlobais.h"

namespace {

const QString MENSAGEM = QStringLiteral("Mensagem");
const QString ACESSO_TOTAL = QStringLiteral("AcessoTotalAoSistema");

// Empty text becomes a null QVariant of string type, which the required-field check and the change
// comparison treat as no value.
QVariant textoOuNulo(const QString& texto) {
    return texto.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(texto);
}

// Columns kept as digits only: the entry masks show the punctuation.
bool somenteDigitos(const QString& coluna) {
    return coluna == QLatin1String("EMP_TELEFONE") || coluna == QLatin1String("EMP_FAX") ||
           coluna == QLatin1String("EMP_CELULAR") || coluna == QLatin1String("EMP_CEP") ||
           coluna == QLatin1String("EMP_DOC_FIN");
}

}  // namespace

TformModuloEmpresa::TformModuloEmpresa(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formModuloEmpresa"));
    setWindowTitle(QStringLiteral(".:: ") + globais().titulo + QLatin1Char(' ') + funcaoVersaoExe() +
                   QStringLiteral(" - Dados da Empresa ::."));
    abas = new QTabWidget(this);
    auto* pagina = new QWidget;
    abas->addTab(pagina, QStringLiteral("&Principal"));
    auto* grade = new QGridLayout(pagina);

    // Tags each box with its column, caps its length at the EMPRESA schema size when one is
    // declared, and registers it in m_campos, so that ler and valoresDosCampos reach it by column
    // name.
    auto novoCampo = [&](const char* nome, const QString& coluna) {
        auto* ed = new QLineEdit;
        ed->setObjectName(QLatin1String(nome));
        ed->setProperty("coluna", coluna);
        if (const auto* t = esquema::tabela(QStringLiteral("EMPRESA")))
            if (const auto* c = t->coluna(coluna); c && c->tamanho > 0) ed->setMaxLength(c->tamanho);
        m_campos.insert(coluna, ed);
        return ed;
    };
    // label above its box, placed at (linha, coluna) spanning span columns
    auto colocar = [&](QWidget* rotulo, QWidget* caixa, int linha, int coluna, int span = 1) {
        // Each logical row takes two grid rows, labels in 2n and boxes in 2n+1; for example, linha
        // 3 lands in grid rows 6 and 7.
        grade->addWidget(rotulo, linha * 2, coluna, 1, span);
        grade->addWidget(caixa, linha * 2 + 1, coluna, 1, span);
    };
    auto rotulo = [](const QString& texto) { return new QLabel(texto); };

    colocar(rotulo(QStringLiteral("Razão Social / Nome")),
            novoCampo("ed_razao_social", QStringLiteral("EMP_NOME")), 0, 0, 3);
    colocar(rotulo(QStringLiteral("Nome Fantasia / Apelido")),
            novoCampo("ed_nome_fantasia", QStringLiteral("EMP_APELIDO")), 0, 3, 2);
    lb_doc_fin = rotulo(QStringLiteral("CNPJ/CPF"));
    lb_doc_fin->setObjectName(QStringLiteral("lb_doc_fin"));
    QLineEdit* docFin = novoCampo("ed_doc_fin", QStringLiteral("EMP_DOC_FIN"));
    colocar(lb_doc_fin, docFin, 1, 0, 2);
    colocar(rotulo(QStringLiteral("IE/ID")), novoCampo("ed_doc_id", QStringLiteral("EMP_DOC_ID")), 1, 2);
    QLineEdit* tel = novoCampo("ed_telefone", QStringLiteral("EMP_TELEFONE"));
    QLineEdit* fax = novoCampo("ed_fax", QStringLiteral("EMP_FAX"));
    QLineEdit* cel = novoCampo("ed_celular", QStringLiteral("EMP_CELULAR"));
    for (QLineEdit* f : {tel, fax, cel}) {
        // Lifts the schema cap that novoCampo set, because the masked text carries parentheses and
        // a space that are not stored; the mask alone bounds what is typed.
        f->setMaxLength(32767);
        f->setInputMask(QStringLiteral("(99) 999999999;_"));
    }
    colocar(rotulo(QStringLiteral("Telefone")), tel, 1, 3);
    colocar(rotulo(QStringLiteral("Celular")), cel, 1, 4);
    colocar(rotulo(QStringLiteral("Fax")), fax, 2, 0);
    QLineEdit* email = novoCampo("ed_email", QStringLiteral("EMP_EMAIL"));
    email->setProperty("caixa", QStringLiteral("minusculas"));
    colocar(rotulo(QStringLiteral("E-mail")), email, 2, 1, 4);
    colocar(rotulo(QStringLiteral("Logradouro")),
            novoCampo("ed_logadouro", QStringLiteral("EMP_LOGADOURO")), 3, 0, 4);
    colocar(rotulo(QStringLiteral("Número")), novoCampo("ed_numero", QStringLiteral("EMP_NUMERO")), 3, 4);
    colocar(rotulo(QStringLiteral("Complemento")),
            novoCampo("ed_complemento", QStringLiteral("EMP_COMPLEMENTO")), 4, 0, 2);
    colocar(rotulo(QStringLiteral("Bairro")), novoCampo("ed_bairro", QStringLiteral("EMP_BAIRRO")), 4, 2, 2);
    QLineEdit* cep = novoCampo("ed_cep", QStringLiteral("EMP_CEP"));
    cep->setMaxLength(32767);
    cep->setInputMask(QStringLiteral("99999-999;_"));
    colocar(rotulo(QStringLiteral("CEP")), cep, 4, 4);
    colocar(rotulo(QStringLiteral("Cidade")), novoCampo("ed_cidade", QStringLiteral("EMP_CIDADE")), 5, 0, 3);
    ed_estado = new QComboBox;
    ed_estado->setObjectName(QStringLiteral("ed_estado"));
    // The blank first item stands for no state and reads back as null in valoresDosCampos.
    ed_estado->addItem(QString());
    ed_estado->addItems(estados::siglas());
    colocar(rotulo(QStringLiteral("Estado")), ed_estado, 5, 3);
    colocar(rotulo(QStringLiteral("País")), novoCampo("ed_pais", QStringLiteral("EMP_PAIS")), 5, 4);
    auto* lbSlogan = rotulo(QStringLiteral(
        "Slogan da Empresa (Essa frase irá aparecer nos relatórios, recibos e demais documentos)"));
    colocar(lbSlogan, novoCampo("ed_slogan", QStringLiteral("EMP_SLOGAN")), 6, 0, 5);

    // The logo, beside the fields.
    auto* lbLogo = rotulo(QStringLiteral("Logo - Clique para Alterar"));
    lbLogo->setObjectName(QStringLiteral("lb_logo"));
    lbLogo->setCursor(Qt::PointingHandCursor);
    lbLogo->installEventFilter(this);
    foto = new QLabel;
    foto->setObjectName(QStringLiteral("foto"));
    foto->setFixedSize(LARGURA_IMAGEM_ARMAZENADA + 4, 150);
    foto->setAlignment(Qt::AlignCenter);
    foto->setFrameShape(QFrame::Box);
    foto->setText(QStringLiteral("(sem logo)"));
    foto->setCursor(Qt::PointingHandCursor);
    foto->installEventFilter(this);
    grade->addWidget(lbLogo, 0, 5);
    // The logo spans grid rows 1 to 8 in column 5. Logical rows 0 to 6 use grid rows 0 to 13, so
    // row 14 absorbs the extra height and keeps the fields at the top.
    grade->addWidget(foto, 1, 5, 8, 1, Qt::AlignTop);
    grade->setRowStretch(14, 1);
    for (int c = 0; c < 5; ++c) grade->setColumnStretch(c, 1);

    montarPaginaPix();

    bntSalvarCadastro = new QPushButton(QStringLiteral("&Salvar Cadastro"));
    bntSalvarCadastro->setObjectName(QStringLiteral("bntSalvarCadastro"));
    bntCancelarEdicao = new QPushButton(QStringLiteral("&Cancelar"));
    bntCancelarEdicao->setObjectName(QStringLiteral("bntCancelarEdicao"));
    // With auto-default off, Enter in a field does not press Save or Cancel.
    for (QPushButton* b : {bntSalvarCadastro, bntCancelarEdicao}) b->setAutoDefault(false);
    connect(bntSalvarCadastro, &QPushButton::clicked, this, [this] { bntSalvarCadastroClick(); });
    connect(bntCancelarEdicao, &QPushButton::clicked, this, &TformModuloEmpresa::bntCancelarEdicaoClick);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntSalvarCadastro);
    botoes->addWidget(bntCancelarEdicao);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(abas);
    raiz->addLayout(botoes);

    // The box takes its number with or without punctuation: it is reduced to its digits
    // before the test, so leaving it again after it was formatted keeps it accepted.
    m_docFin = funcaoCNPJCPF::instalarCaixaCNPJCPF(docFin, lb_doc_fin, funcaoCNPJCPF::Variante::Documento);

    resize(900, 440);
    // ler runs last because it needs every widget, m_docFin included, and the PIX connections that
    // refresh the preview.
    ler();
}

TformModuloEmpresa::~TformModuloEmpresa() = default;

// Every edit on this tab, and on the trade name and city, ends in atualizarPix, which keeps the
// type label and the preview current.
void TformModuloEmpresa::montarPaginaPix() {
    paginaPix = new QWidget;
    paginaPix->setObjectName(QStringLiteral("paginaPix"));
    abas->addTab(paginaPix, QStringLiteral("P&IX"));
    auto* grade = new QGridLayout(paginaPix);

    auto* explicacao = new QLabel(QStringLiteral(
        "Com uma chave PIX, o programa mostra no atendimento e imprime nos carnês e recibos o código PIX "
        "(QR e \"copia e cola\") com o valor já preenchido. Sem chave, o PIX não aparece. Alterar a chave "
        "pede a senha de um funcionário com acesso total ao sistema."));
    explicacao->setWordWrap(true);
    grade->addWidget(explicacao, 0, 0, 1, 3);

    ed_pix_chave = new QLineEdit;
    ed_pix_chave->setObjectName(QStringLiteral("ed_pix_chave"));
    ed_pix_chave->setMaxLength(pix::kTamanhoMaximoChave + 20);  // room for the punctuation typed
    ed_pix_chave->setPlaceholderText(QStringLiteral("CPF, CNPJ, e-mail, celular (+55...) ou chave aleatória"));
    // E-mail and random keys are lower case; CPF, CNPJ and telephone are read without regard to it.
    plataforma::setLetterCase(ed_pix_chave, plataforma::LetterCase::Lower);
    auto* lbChave = new QLabel(QStringLiteral("Chave PIX"));
    lbChave->setBuddy(ed_pix_chave);
    lb_pix_tipo = new QLabel;
    lb_pix_tipo->setObjectName(QStringLiteral("lb_pix_tipo"));
    // The minimum width is sized to the longest status text, so the layout does not shift as the
    // label changes.
    lb_pix_tipo->setMinimumWidth(lb_pix_tipo->fontMetrics().horizontalAdvance(QStringLiteral("Tipo: chave incompleta ou inválida")));

    ed_pix_nome = new QLineEdit;
    ed_pix_nome->setObjectName(QStringLiteral("ed_pix_nome"));
    ed_pix_nome->setMaxLength(pix::kTamanhoNome);
    auto* lbNome = new QLabel(QStringLiteral("Nome do recebedor (até %1 letras, sem acentos)").arg(pix::kTamanhoNome));
    lbNome->setBuddy(ed_pix_nome);
    ed_pix_cidade = new QLineEdit;
    ed_pix_cidade->setObjectName(QStringLiteral("ed_pix_cidade"));
    ed_pix_cidade->setMaxLength(pix::kTamanhoCidade);
    auto* lbCidade = new QLabel(QStringLiteral("Cidade do recebedor (até %1 letras)").arg(pix::kTamanhoCidade));
    lbCidade->setBuddy(ed_pix_cidade);

    grade->addWidget(lbChave, 1, 0, 1, 2);
    grade->addWidget(ed_pix_chave, 2, 0);
    grade->addWidget(lb_pix_tipo, 2, 1);
    grade->addWidget(lbNome, 3, 0);
    grade->addWidget(lbCidade, 3, 1);
    grade->addWidget(ed_pix_nome, 4, 0);
    grade->addWidget(ed_pix_cidade, 4, 1);

    qr_pix = new QLabel;
    qr_pix->setObjectName(QStringLiteral("qr_pix"));
    qr_pix->setFixedSize(180, 180);
    qr_pix->setAlignment(Qt::AlignCenter);
    qr_pix->setWordWrap(true);
    auto* lbQr = new QLabel(QStringLiteral("Código sem valor (prévia)"));
    grade->addWidget(lbQr, 1, 2, Qt::AlignHCenter);
    grade->addWidget(qr_pix, 2, 2, 5, 1, Qt::AlignTop | Qt::AlignHCenter);
    grade->setColumnStretch(0, 3);
    grade->setColumnStretch(1, 2);
    grade->setRowStretch(5, 1);

    // The name and city are shown as the codes will carry them once typed; left empty, the
    // company's trade name and city are used.
    for (QLineEdit* ed : {ed_pix_nome, ed_pix_cidade}) {
        plataforma::setLetterCase(ed, plataforma::LetterCase::Upper);
        connect(ed, &QLineEdit::editingFinished, this, [this, ed] {
            // On leaving the box, the text is rewritten the way the codes carry it; setText is
            // called only on a difference, to avoid an extra textChanged.
            const QString t = ed == ed_pix_nome ? pix::nomeDoRecebedor(ed->text()) : pix::cidadeDoRecebedor(ed->text());
            if (t != ed->text()) ed->setText(t);
        });
        connect(ed, &QLineEdit::textChanged, this, &TformModuloEmpresa::atualizarPix);
    }
    connect(ed_pix_chave, &QLineEdit::textChanged, this, &TformModuloEmpresa::atualizarPix);
    // A valid key is shown as it is stored once the box is left.
    connect(ed_pix_chave, &QLineEdit::editingFinished, this, [this] {
        const QString chave = chavePixDigitada();
        if (!chave.isEmpty() && chave != ed_pix_chave->text()) ed_pix_chave->setText(chave);
    });
    // A blank name or city takes the trade name or city as its fallback, so edits there must also
    // refresh the preview.
    connect(campo(QStringLiteral("EMP_APELIDO")), &QLineEdit::textChanged, this, &TformModuloEmpresa::atualizarPix);
    connect(campo(QStringLiteral("EMP_CIDADE")), &QLineEdit::textChanged, this, &TformModuloEmpresa::atualizarPix);
    // Opening the page puts the focus on the key.
    connect(abas, &QTabWidget::currentChanged, this, [this](int) {
        if (abas->currentWidget() == paginaPix) ed_pix_chave->setFocus(Qt::TabFocusReason);
    });
}

// Returns the key as conferirChave normalizes it, or the trimmed text when the key is refused, so
// callers still compare and store what was typed.
QString TformModuloEmpresa::chavePixDigitada() const {
    const QString t = ed_pix_chave->text().trimmed();
    try {
        return pix::conferirChave(t).chave;
    } catch (const plataforma::Recusa&) {
        return t;
    }
}

void TformModuloEmpresa::atualizarPix() {
    ed_pix_nome->setPlaceholderText(pix::nomeDoRecebedor(campo(QStringLiteral("EMP_APELIDO"))->text()));
    ed_pix_cidade->setPlaceholderText(pix::cidadeDoRecebedor(campo(QStringLiteral("EMP_CIDADE"))->text()));
    const QString t = ed_pix_chave->text().trimmed();
    // A refused key leaves chave empty, which selects the incomplete-or-invalid label and clears
    // the preview.
    std::optional<pix::ChaveConferida> chave;
    try {
        if (!t.isEmpty()) chave = pix::conferirChave(t);
    } catch (const plataforma::Recusa&) {
    }
    lb_pix_tipo->setText(t.isEmpty() ? QStringLiteral("Sem chave: o PIX não aparece no programa.")
                         : chave ? QStringLiteral("Tipo: ") + pix::nomeDoTipo(chave->tipo)
                                 : QStringLiteral("Tipo: chave incompleta ou inválida"));
    QString codigo;
    if (chave) {
        const QString nome = ed_pix_nome->text().trimmed().isEmpty() ? ed_pix_nome->placeholderText() : ed_pix_nome->text();
        const QString cidade =
            ed_pix_cidade->text().trimmed().isEmpty() ? ed_pix_cidade->placeholderText() : ed_pix_cidade->text();
        try {
            // The empty second argument leaves the amount out, matching the label above the
            // preview; a refused payload leaves codigo empty.
            codigo = pix::payload({chave->chave, nome, cidade}, {});
        } catch (const plataforma::Recusa&) {
        }
    }
    if (codigo.isEmpty()) {
        qr_pix->setPixmap({});
        qr_pix->setText(QStringLiteral("(informe a chave, o nome e a cidade)"));
        return;
    }
    const pix::ModulosQr modulos = pix::codificarQr(codigo);
    // Scale is 176 divided by the side in modules, at least 1. A 33-module side gives 5 pixels per
    // module, 165 px in the 180 px label; a side over 176 gets 1 px.
    qr_pix->setPixmap(QPixmap::fromImage(pix::imagemQr(modulos, qMax(1, 176 / modulos.ladoComMargem()))));
    qr_pix->setToolTip(codigo);
}

// Run after faltaObrigatorio on the values from valoresDosCampos. Returns false after a warning or
// a refused authorization, and moves the focus to the PIX box involved.
bool TformModuloEmpresa::conferirPix(const QVariantMap& valores) {
    auto focar = [this](QWidget* caixa) {
        abas->setCurrentWidget(paginaPix);
        caixa->setFocus(Qt::OtherFocusReason);
    };
    const QString digitada = ed_pix_chave->text().trimmed();
    if (!digitada.isEmpty()) {
        try {
            pix::conferirChave(digitada);
        } catch (const plataforma::Recusa& r) {
            plataforma::mensagens().warning(MENSAGEM, r.texto());
            focar(ed_pix_chave);
            return false;
        }
        // valoresDosCampos already substitutes the company's trade name and city for blanks, so
        // null here means both the PIX box and the company field are empty.
        if (valores.value(QStringLiteral("EMP_PIX_NOME")).isNull()) {
            plataforma::mensagens().warning(MENSAGEM, QStringLiteral("Informe o nome do recebedor do PIX."));
            focar(ed_pix_nome);
            return false;
        }
        if (valores.value(QStringLiteral("EMP_PIX_CIDADE")).isNull()) {
            plataforma::mensagens().warning(MENSAGEM, QStringLiteral("Informe a cidade do recebedor do PIX."));
            focar(ed_pix_cidade);
            return false;
        }
    }
    // Clearing a stored key also differs from m_chavePixLida and needs authorization; an unchanged
    // key, even retyped with other punctuation, does not.
    if (chavePixDigitada() == m_chavePixLida) return true;
    // A changed key is how payments would be diverted: only someone with full access changes it.
    if (!exigirPermissao(ACESSO_TOTAL, MENSAGEM) || !confirmarSenha(this)) {
        focar(ed_pix_chave);
        return false;
    }
    return true;
}

void TformModuloEmpresa::ler() {
    // The row comes through empresa::ler; EMP_DOC_FIN is handed to m_docFin so that the CNPJ/CPF
    // box formats it.
    const QVariantMap linha = empresa::ler(TformBanco::CONEXAO_BANCO);
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it) {
        const QString v = linha.value(it.key()).toString();
        if (it.key() == QLatin1String("EMP_DOC_FIN"))
            m_docFin->mostrarValor(v);
        else
            it.value()->setText(v);
    }
    const QString uf = linha.value(QStringLiteral("EMP_ESTADO")).toString().toUpper();
    int i = ed_estado->findText(uf);
    if (i < 0 && !uf.isEmpty()) {  // a code typed elsewhere is kept as it is
        ed_estado->addItem(uf);
        i = ed_estado->count() - 1;
    }
    ed_estado->setCurrentIndex(qMax(0, i));
    // The trimmed key read is the baseline for the authorization check in conferirPix and for the
    // change log after saving.
    m_chavePixLida = linha.value(QStringLiteral("EMP_PIX_CHAVE")).toString().trimmed();
    ed_pix_chave->setText(m_chavePixLida);
    ed_pix_nome->setText(linha.value(QStringLiteral("EMP_PIX_NOME")).toString().trimmed());
    ed_pix_cidade->setText(linha.value(QStringLiteral("EMP_PIX_CIDADE")).toString().trimmed());
    // Called explicitly so the labels and preview match the loaded row even when setText changed
    // no text.
    atualizarPix();
    m_imagem = linha.value(QStringLiteral("EMP_IMAGEM")).toByteArray();
    // A stored logo that cannot be read leaves the placeholder, and is kept as it is.
    if (m_imagem.isEmpty()) {
        foto->setPixmap({});
        foto->setText(QStringLiteral("(sem logo)"));
    } else {
        funcaoExibirImagem(m_imagem, foto);
    }
    // m_lidos is the read data in the form's own normalization, so untouched fields never compare
    // as changed at save. m_lidosNoBanco holds the raw database values of the same columns, which
    // gravar receives as what the row must still hold.
    m_lidos = valoresDosCampos();
    m_lidosNoBanco.clear();
    for (auto it = m_lidos.cbegin(); it != m_lidos.cend(); ++it)
        m_lidosNoBanco.insert(it.key(), linha.value(it.key()));
}

void TformModuloEmpresa::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show moves the focus to the company name; later shows keep the user's focus.
    if (m_mostrado) return;
    m_mostrado = true;
    campo(QStringLiteral("EMP_NOME"))->setFocus(Qt::OtherFocusReason);
}

// Builds the column-to-value map for saving. Masked columns keep digits only, for example "(11)
// 987654321" becomes "11987654321". Other text is trimmed, and empty text becomes null.
QVariantMap TformModuloEmpresa::valoresDosCampos() const {
    QVariantMap v;
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it) {
        QString texto = it.value()->text();
        texto = somenteDigitos(it.key()) ? funcaoSoNumeros(texto) : texto.trimmed();
        v.insert(it.key(), texto.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(texto));
    }
    const QString uf = ed_estado->currentText().trimmed().toUpper();
    v.insert(QStringLiteral("EMP_ESTADO"), uf.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(uf));
    // The logo bytes are those read unless carregarLogo replaced them; a stored logo that could
    // not be displayed is written back unchanged.
    v.insert(QStringLiteral("EMP_IMAGEM"),
             m_imagem.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(m_imagem));
    // The PIX data as the codes carry it; with a key, an empty name or city is the company's.
    const QString chave = chavePixDigitada();
    QString nome = pix::nomeDoRecebedor(ed_pix_nome->text());
    QString cidade = pix::cidadeDoRecebedor(ed_pix_cidade->text());
    QString tipo;
    // The company fallbacks apply only with a key; without one, name and city are stored as typed,
    // possibly null. A refused key stores no type.
    if (!chave.isEmpty()) {
        if (nome.isEmpty()) nome = pix::nomeDoRecebedor(campo(QStringLiteral("EMP_APELIDO"))->text());
        if (cidade.isEmpty()) cidade = pix::cidadeDoRecebedor(campo(QStringLiteral("EMP_CIDADE"))->text());
        try {
            tipo = pix::codigoDoTipo(pix::conferirChave(chave).tipo);
        } catch (const plataforma::Recusa&) {
        }
    }
    v.insert(QStringLiteral("EMP_PIX_CHAVE"), textoOuNulo(chave));
    v.insert(QStringLiteral("EMP_PIX_TIPO"), textoOuNulo(tipo));
    v.insert(QStringLiteral("EMP_PIX_NOME"), textoOuNulo(nome));
    v.insert(QStringLiteral("EMP_PIX_CIDADE"), textoOuNulo(cidade));
    return v;
}

// Walks the schema columns in order and stops at the first required one that is null: it warns
// with the column's label and focuses its box. Without a schema, nothing is required.
bool TformModuloEmpresa::faltaObrigatorio(const QVariantMap& valores) {
    const auto* t = esquema::tabela(QStringLiteral("EMPRESA"));
    if (!t) return false;
    for (const auto& c : t->colunas) {
        const QString nome = QLatin1String(c.nome);
        if (!c.obrigatorio || !valores.value(nome).isNull()) continue;
        plataforma::mensagens().warning(
            MENSAGEM, QStringLiteral("O campo \"%1\" é obrigatório. Favor preenchê-lo antes de salvar.")
                          .arg(QString::fromUtf8(c.rotulo)));
        // The state is not in m_campos, so it maps to the combo; a column with no box gets only
        // the message.
        QWidget* caixa = nome == QLatin1String("EMP_ESTADO") ? static_cast<QWidget*>(ed_estado) : campo(nome);
        if (caixa) caixa->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool TformModuloEmpresa::bntSalvarCadastroClick() {
    const QVariantMap valores = valoresDosCampos();
    if (faltaObrigatorio(valores)) return false;
    if (!conferirPix(valores)) return false;
    // Only what the user changed is written, and only while it still holds what was read.
    QStringList mudados;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        const QVariant& novo = it.value();
        const QVariant lido = m_lidos.value(it.key());
        // A column counts as changed when its nullness differs, or when both hold values that
        // differ. For example, null read and blank now is unchanged, while "A" against "B" is
        // changed.
        if (!(lido.isNull() == novo.isNull() && (novo.isNull() || lido == novo))) mudados << it.key();
    }
    try {
        empresa::gravar(TformBanco::CONEXAO_BANCO, valores, mudados, m_lidosNoBanco, [](const QString& c) {
            return c == QLatin1String("EMP_IMAGEM") ? QStringLiteral("Logo") : QStringLiteral("Slogan");
        });
    } catch (const plataforma::ConflitoDeGravacao& c) {
        conflito(c);
        return false;
    } catch (const plataforma::DbError& erro) {
        plataforma::mensagens().error(
            MENSAGEM, QStringLiteral("Erro ao salvar cadastro.\r\n\r\nDados técnicos do erro: \" ") +
                          erro.message() + QLatin1Char('"'));
        return false;
    }
    // The change is logged only after a successful write, with both keys masked by chaveMascarada.
    const QString chaveNova = valores.value(QStringLiteral("EMP_PIX_CHAVE")).toString();
    if (chaveNova != m_chavePixLida)
        registrarLog(QStringLiteral("Chave PIX da empresa alterada pelo funcionário %1 (%2): de %3 para %4")
                         .arg(globais().funcionarioCodigo)
                         .arg(globais().funcionarioNome, pix::chaveMascarada(m_chavePixLida),
                              pix::chaveMascarada(chaveNova)));
    if (formBanco && formBanco->qEmpresa && formBanco->qEmpresa->isOpen()) {
        try {
            // The shared company query is refreshed to show the new data; a refresh error is
            // ignored because the save already succeeded.
            formBanco->qEmpresa->refresh();
        } catch (const plataforma::DbError&) {
        }
    }
    // fechar must be set before accept, or done would refuse to close.
    fechar = true;
    plataforma::mensagens().information(MENSAGEM,
                                        QStringLiteral("Parabéns! Seus dados foram atualizado com sucesso!"));
    accept();
    return true;
}

// Asks which of the conflicting columns were changed at another station; if that read fails, the
// error is shown and the edits stay. Declining the reload focuses the first conflicting box found.
// Accepting runs ler, which replaces the user's edits and both snapshots, so the next save
// compares against the fresh row.
void TformModuloEmpresa::conflito(const plataforma::ConflitoDeGravacao& c) {
    std::optional<QList<plataforma::CampoEmConflito>> mudados;
    try {
        mudados = empresa::mudadosEmOutraEstacao(TformBanco::CONEXAO_BANCO, c.campos());
    } catch (const plataforma::DbError& erro) {
        plataforma::mensagens().error(
            MENSAGEM, QStringLiteral("Erro ao salvar cadastro.\r\n\r\nDados técnicos do erro: \" ") +
                          erro.message() + QLatin1Char('"'));
        return;
    }
    if (!plataforma::oferecerRecarregar(MENSAGEM, mudados.value_or(QList<plataforma::CampoEmConflito>{}))) {
        for (const auto& m : mudados.value_or(QList<plataforma::CampoEmConflito>{}))
            if (QWidget* caixa = m.campo.coluna == QLatin1String("EMP_ESTADO") ? static_cast<QWidget*>(ed_estado) : campo(m.campo.coluna)) {
                caixa->setFocus(Qt::OtherFocusReason);
                break;
            }
        return;
    }
    ler();
    campo(QStringLiteral("EMP_NOME"))->setFocus(Qt::OtherFocusReason);
}

void TformModuloEmpresa::bntCancelarEdicaoClick() {
    // Sets the flag that lets done and closeEvent pass, the only way besides a successful save.
    fechar = true;
    reject();
}

bool TformModuloEmpresa::carregarLogo(const QString& arquivo) {
    try {
        // The assignment happens only when jpegDeArquivo returns, so a failure keeps the previous
        // logo bytes.
        m_imagem = jpegDeArquivo(arquivo);
    } catch (const std::runtime_error& erro) {
        plataforma::mensagens().warning(MENSAGEM, QString::fromUtf8(erro.what()));
        return false;
    }
    funcaoExibirImagem(m_imagem, foto);
    return true;
}

void TformModuloEmpresa::fotoClick() {
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Abrir imagem"), QString(),
        QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif);;Todos os arquivos (*)"));
    // A cancelled dialog yields an empty path; a path that no longer exists is also ignored.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return;
    carregarLogo(arquivo);
}

bool TformModuloEmpresa::eventFilter(QObject* o, QEvent* e) {
    // A click on the logo label or the picture opens the file dialog; the event is consumed.
    if (e->type() == QEvent::MouseButtonRelease &&
        (o == foto || o->objectName() == QLatin1String("lb_logo"))) {
        fotoClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloEmpresa::keyPressEvent(QKeyEvent* e) {
    // Escape is not a way around "Cancelar".
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        campo(QStringLiteral("EMP_NOME"))->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::keyPressEvent(e);
}

// Any close not started by the two buttons is refused, and the focus returns to the company name.
void TformModuloEmpresa::done(int r) {
    if (!fechar) {
        campo(QStringLiteral("EMP_NOME"))->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::done(r);
}

void TformModuloEmpresa::closeEvent(QCloseEvent* e) {
    // The title-bar close is ignored the same way until fechar is set.
    if (!fechar) {
        e->ignore();
        campo(QStringLiteral("EMP_NOME"))->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::closeEvent(e);
}

void abrirModuloEmpresa(QWidget* pai) {
    // The window lives on the stack for the modal run and is destroyed on return.
    TformModuloEmpresa w(pai);
    w.exec();
}

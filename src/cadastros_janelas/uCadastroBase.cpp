/*
 * Holds the shared behaviour of the register dialogs: binding table columns to the child boxes,
 * loading a record or a new one, suggesting defaults as boxes are entered, checking boxes as they
 * are left, and saving only what changed. iniciar must run before abrir, since it creates the
 * dataset and column bindings that every later step uses. mostrarTudo snapshots what each box
 * shows, each choice's key and the block box. registroDigitado compares the boxes against that
 * snapshot, so a save writes only the columns the user changed. A save that meets a concurrent
 * change is handed to conflito, which offers to reload the record. The per-register hooks
 * (novoRegistro, mostrarRegistro, validar, caixaEntrou, antesDeGravar) are called at fixed points
 * of this path.
 */
#include "InputHelpers.h"
#include "uCadastroBase.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <stdexcept>

#include "CamposLigados.h"
#include "Conflito.h"
#include "Dataset.h"
#include "Dinheiro.h"
#include "RegrasCadastro.h"
#include "Textos.h"
#include "funcaoPegaConfig.h"
#include "funcaoResizeBitmap.h"
#include "funcaoSoNumeros.h"
#include "uBanco.h"

using plataforma::Dataset;
using plataforma::mensagens;
using Kind = plataforma::MessageBoxes::Kind;
using K = plataforma::FieldInfo::Kind;

namespace cadastros {

namespace {

// Only these kinds of widget count as a destination that triggers a leave check in focoMudou. A
// line edit inside an editable combo is mapped to the combo before this test.
bool caixaDeEntrada(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

}  // namespace

// Only stores the configuration and the table description for the register. All widget work waits
// for iniciar, which finds the child widgets by name and so needs them already built.
TformCadastroBase::TformCadastroBase(const ConfigCadastro& config, QWidget* parent)
    : QDialog(parent), m_c(config), m_t(tabelaDoCadastro(config.cadastro)) {}

TformCadastroBase::~TformCadastroBase() = default;

void TformCadastroBase::iniciar() {
    setObjectName(m_c.nomeJanela);
    setWindowTitle(m_c.legenda);
    if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);  // not resizable

    // Parented to the dialog, so it is destroyed with it. The update table lets the bindings look
    // up column metadata for this register's table.
    m_catalogo = new Dataset(TformBanco::CONEXAO_BANCO, this);
    m_catalogo->setUpdateTable(m_t.tabela);
    m_campos = std::make_unique<plataforma::CamposLigados>(m_catalogo, this);
    for (const QString& coluna : m_campos->colunas()) {
        QWidget* caixa = m_campos->caixa(coluna);
        // The filter is what runs defaults and the trading-name suggestion when a box gains focus
        // (see eventFilter).
        caixa->installEventFilter(this);
        // Money columns get the finance key rule, so they take amounts the way the money boxes
        // elsewhere do.
        if (const auto info = plataforma::fieldInfo(m_t.tabela, coluna); info && info->kind == K::Money)
            m_campos->regraDeDinheiro(coluna, plataforma::MoneyKeys::Finance);
    }
    // Combos for choices are not bound columns, so they need the filter installed separately.
    for (const Escolha& e : m_c.escolhas)
        if (QComboBox* c = caixaEscolha(e)) c->installEventFilter(this);

    if (auto* b = findChild<QPushButton*>(QStringLiteral("bntSalvarCadastro")))
        connect(b, &QPushButton::clicked, this, &TformCadastroBase::bntSalvarCadastroClick);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("bntSalvarNovo")))
        connect(b, &QPushButton::clicked, this, &TformCadastroBase::bntSalvarNovoClick);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("bntCancelarEdicao")))
        connect(b, &QPushButton::clicked, this, &TformCadastroBase::bntCancelarEdicaoClick);

    if (!m_c.colunaDocumento.isEmpty()) {
        if (auto* caixa = qobject_cast<QLineEdit*>(m_campos->caixa(m_c.colunaDocumento))) {
            // The document box gets CNPJ/CPF formatting, with its label used for the result.
            // instalarCaixaCNPJCPF returns the object that does the formatting and checking.
            m_documento = funcaoCNPJCPF::instalarCaixaCNPJCPF(
                caixa, filho<QLabel>(m_c.rotuloDocumento), m_c.varianteDocumento);
            // Entering and leaving are this window's to decide (see checarAoSair).
            caixa->removeEventFilter(m_documento);
            // sair formats and checks the number; a false result sends the focus back to the box.
            // entrar is called from eventFilter on focus-in.
            checarAoSair(caixa, [this] { return m_documento->sair(); });
        }
    }
    if (m_c.checarNomeRepetido) {
        // Only a new record is checked, so editing an existing one keeps its own name without a
        // warning.
        checarAoSair(m_campos->caixa(m_t.nome), [this] {
            if (!novo() || !nomeRepetido()) return true;
            mostrar(QStringLiteral("AVISO: Já existe um outro cadastro com este mesmo nome."), Kind::Warning);
            return false;
        });
    }
    if (!m_c.colunaFoto.isEmpty()) {
        // Both the picture and its caption open the file dialog on click (see eventFilter).
        for (const char* nome : {"foto", "lb_foto"})
            if (QWidget* w = findChild<QWidget*>(QLatin1String(nome))) w->installEventFilter(this);
    }
    // focusChanged fires for every widget of the application; focoMudou discards moves that do not
    // end inside this dialog.
    connect(qApp, &QApplication::focusChanged, this, &TformCadastroBase::focoMudou);
}

void TformCadastroBase::mostrar(const QString& texto, Kind icone) {
    mensagens().show(icone, m_c.legendaMensagens(), texto);
}

QComboBox* TformCadastroBase::caixaEscolha(const Escolha& e) const {
    return filho<QComboBox>(e.caixa);
}

// A null key opens a new record, and any other key reads that record. It returns false when the
// record was deleted elsewhere or the database failed, with the message already shown.
bool TformCadastroBase::abrir(const QVariant& chave) {
    try {
        // The choice lists are rebuilt first, so mostrarTudo can select the stored keys in fresh
        // lists.
        for (const Escolha& e : m_c.escolhas) recarregarEscolha(e.coluna);
        if (chave.isNull()) {
            novaLinha();
        } else {
            const std::optional<Registro> lido = lerRegistro(m_c.cadastro, chave);
            if (!lido) {
                mostrar(QStringLiteral("Este cadastro não existe mais: ele foi excluído em outra estação."),
                        Kind::Warning);
                return false;
            }
            // m_lido keeps the record as read for the conflict check on save, while m_registro is
            // the working copy that photos and hooks change.
            m_lido = *lido;
            m_registro = m_lido;
            mostrarTudo();
        }
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(m_c.legendaMensagens(), QStringLiteral("Erro ao abrir o cadastro."), e,
                                m_c.aspaDeAbertura);
        return false;
    }
    if (QWidget* primeira = filho<QWidget>(m_c.caixaPrimeira)) primeira->setFocus();
    // A stored number is shown in its form (and an invalid one said) as the window opens.
    if (m_documento && m_c.formatarDocumentoAoAbrir && !textoDe(m_c.colunaDocumento).isEmpty()) {
        // The flag keeps focoMudou and eventFilter from reacting to focus moves caused by sair's
        // own messages.
        m_checando = true;
        m_documento->sair();
        m_checando = false;
    }
    return true;
}

// Both copies start from the register's new record, so every box the user fills differs from the
// snapshot and gets written.
void TformCadastroBase::novaLinha() {
    m_lido = registroNovo(m_c.cadastro);
    m_registro = m_lido;
    mostrarTudo();
    novoRegistro();
}

// Fills every box from m_registro, then stores what each box reports back rather than the raw
// value. registroDigitado compares box against box, so a value that the box shows in another form
// is not taken as a change.
void TformCadastroBase::mostrarTudo() {
    m_mostrados.clear();
    for (const QString& coluna : m_campos->colunas()) {
        m_campos->mostrarValor(coluna, m_registro.valor(coluna));
        m_mostrados.insert(coluna, m_campos->valorDaCaixa(coluna));
    }
    if (auto* codigo = findChild<QLineEdit*>(QStringLiteral("ed_codigo"))) {
        const QVariant v = m_registro.valor(m_t.chave);
        const auto info = plataforma::fieldInfo(m_t.tabela, m_t.chave);
        // The code box is read-only display, formatted by the key column's metadata, and blank for
        // a new record.
        codigo->setText(v.isNull() || !info ? QString() : plataforma::formatValue(v, *info));
    }
    for (const Escolha& e : m_c.escolhas) {
        const QVariant v = m_registro.valor(e.coluna);
        escolher(e.coluna, v);
        m_escolhasLidas.insert(e.coluna, v);
    }
    if (!m_c.caixaBloqueio.isEmpty()) {
        if (auto* c = filho<QCheckBox>(m_c.caixaBloqueio)) {
            // The blocker keeps toggled handlers from firing while the stored status is shown.
            const QSignalBlocker b(c);
            const QVariant status = m_registro.valor(m_t.status);
            // Status 0 means blocked, so the box is ticked only for a stored 0. A null status, as
            // on a new record, leaves it unticked.
            c->setChecked(!status.isNull() && status.toInt() == 0);
            m_bloqueioLido = c->isChecked();
        }
    }
    if (!m_c.colunaFoto.isEmpty()) {
        if (auto* f = findChild<QLabel*>(QStringLiteral("foto"))) {
            // Cleared before the new image is tried, so a record without a photo never shows the
            // previous record's picture.
            f->setPixmap({});
            f->setText(QStringLiteral("Sem foto"));
            // A stored picture that cannot be read leaves the placeholder.
            const QImage imagem = QImage::fromData(m_registro.valor(m_c.colunaFoto).toByteArray());
            if (!imagem.isNull())
                f->setPixmap(QPixmap::fromImage(imagem).scaled(f->size(), Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation));
        }
    }
    // The document label is reset for each record, so no previous check result stays on it.
    if (auto* r = filho<QLabel>(m_c.rotuloDocumento)) r->setText(QStringLiteral("."));
    mostrarRegistro();
}

// Rebuilds one choice combo from its list. Index 0 is always a blank item with null data. The
// previous selection is restored by key; if that key is no longer listed, the combo stays on the
// blank item the rebuild left current.
void TformCadastroBase::recarregarEscolha(const QString& coluna) {
    for (const Escolha& e : m_c.escolhas) {
        if (e.coluna != coluna) continue;
        QComboBox* c = caixaEscolha(e);
        if (!c) return;
        const QVariant atual = c->currentData();
        const QSignalBlocker b(c);
        c->clear();
        c->addItem(QString(), QVariant());
        for (const Opcao& o : opcoes(e.lista)) c->addItem(o.nome, o.chave);
        escolher(coluna, atual);
    }
}

// Selects by key among items from index 1, comparing as 64-bit integers, so a stored int and a
// listed qlonglong match. A null or invalid key selects the blank and counts as found. It returns
// false when the column is not a choice, its combo is missing or the key is not listed, and then
// the selection is left unchanged.
bool TformCadastroBase::escolher(const QString& coluna, const QVariant& chave) {
    for (const Escolha& e : m_c.escolhas) {
        if (e.coluna != coluna) continue;
        QComboBox* c = caixaEscolha(e);
        if (!c) return false;
        if (chave.isNull() || !chave.isValid()) {
            c->setCurrentIndex(0);
            return true;
        }
        for (int i = 1; i < c->count(); ++i) {
            if (c->itemData(i).toLongLong() == chave.toLongLong()) {
                c->setCurrentIndex(i);
                return true;
            }
        }
    }
    return false;
}

QString TformCadastroBase::textoDe(const QString& coluna) const {
    return m_campos->valorDaCaixa(coluna).toString();
}

// Decides whether a default or suggestion may fill a box. A choice is empty on the blank item. A
// money box is empty when its text does not read as an amount or reads as zero, so "0,00" gets a
// default. Any other box that holds an invalid value is not empty, so a default never overwrites
// what was typed.
bool TformCadastroBase::vazia(const QString& coluna) const {
    for (const Escolha& e : m_c.escolhas)
        if (e.coluna == coluna) {
            QComboBox* c = caixaEscolha(e);
            return !c || c->currentData().isNull() || !c->currentData().isValid();
        }
    QWidget* caixa = m_campos->caixa(coluna);
    if (auto* e = qobject_cast<QLineEdit*>(caixa)) {
        const auto info = plataforma::fieldInfo(m_t.tabela, coluna);
        if (info && info->kind == K::Money) {
            const ValorDigitado d = lerValorDigitado(e->text());
            return !d || d->zero();
        }
    }
    bool valido = true;
    const QVariant v = m_campos->valorDaCaixa(coluna, &valido);
    if (!valido) return false;
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Reads the setting and shows it in the box. A Pais setting left blank falls back to BRASIL. Money
// goes through cents, so a setting the column cannot hold is dropped. A choice is selected by key
// and returns early, because it has no box value to show.
void TformCadastroBase::aplicarPadrao(const Padrao& p) {
    // Any failure to read a default leaves the box as it was.
    const QString texto = p.facilitaPesquisa ? pegaConfigFacilitaPesquisa(p.chave) : funcaoPegaConfig(p.chave);
    QVariant valor;
    switch (p.tipo) {
        case Padrao::Tipo::Texto:
            if (!texto.isEmpty()) valor = texto;
            break;
        case Padrao::Tipo::Pais: valor = texto.isEmpty() ? QStringLiteral("BRASIL") : texto; break;
        case Padrao::Tipo::Dinheiro:
            if (const auto c = regras::dinheiroDaConfig(texto, QLocale())) valor = plataforma::fromCents(*c);
            break;
        case Padrao::Tipo::Numero:
            if (const auto n = regras::numeroDaConfig(texto, QLocale())) valor = *n;
            break;
        case Padrao::Tipo::Hoje: valor = QDate::currentDate(); break;
        case Padrao::Tipo::Escolha: {
            bool ok = false;
            const qlonglong chave = texto.trimmed().toLongLong(&ok);
            if (ok) escolher(p.coluna, chave);
            return;
        }
    }
    if (valor.isNull()) return;
    m_campos->mostrarValor(p.coluna, valor);
    // Selecting all on entry lets typing replace the default at once.
    if (auto* e = qobject_cast<QLineEdit*>(m_campos->caixa(p.coluna))) plataforma::selectAllOnEntry(e);
}

// A missing box, such as a register without that column, simply gets no check.
void TformCadastroBase::checarAoSair(QWidget* caixa, std::function<bool()> checagem) {
    if (caixa) m_checagens.emplace_back(caixa, std::move(checagem));
}

// Runs at most one leave check per focus move: the first registered box that the focus left, when
// the new focus is outside that box. A failed check puts the focus back on the box. m_checando
// blocks re-entry while the check shows messages or moves the focus.
void TformCadastroBase::focoMudou(QWidget* antes, QWidget* agora) {
    if (m_checando || !antes || !agora || !isAncestorOf(agora) || !isVisible()) return;
    // Only a move to another input box runs the check: a button (Cancelar), the close box or
    // another window never do, so the user can always give up.
    QWidget* destino = agora;
    // The line edit inside an editable combo is treated as the combo itself, so caixaDeEntrada
    // recognises it.
    if (auto* le = qobject_cast<QLineEdit*>(agora); le && qobject_cast<QComboBox*>(le->parentWidget()))
        destino = le->parentWidget();
    if (!caixaDeEntrada(destino)) return;
    for (auto& [caixa, checagem] : m_checagens) {
        // A check applies when the previous focus was the box or one of its children, and the new
        // focus is not inside that same box.
        if (!caixa || (antes != caixa && !caixa->isAncestorOf(antes)) || caixa->isAncestorOf(agora)) continue;
        m_checando = true;
        const bool ok = checagem();
        if (!ok && caixa) caixa->setFocus(Qt::OtherFocusReason);
        m_checando = false;
        return;
    }
}

// Asks the register whether the name typed in the name column is already used by another record.
bool TformCadastroBase::nomeRepetido() {
    try {
        return nomeJaUsado(m_c.cadastro, textoDe(m_t.nome));
    } catch (const plataforma::DbError&) {
        return false;  // the save itself will tell about a database that cannot be read
    }
}

// A click on the photo or its caption is consumed here and opens the file dialog. A focus-in event
// fills suggestions and defaults, then calls the caixaEntrou hook. All other events pass through
// to QDialog.
bool TformCadastroBase::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease && !m_c.colunaFoto.isEmpty() &&
        (o->objectName() == QLatin1String("foto") || o->objectName() == QLatin1String("lb_foto"))) {
        fotoClick();
        return true;
    }
    if (e->type() != QEvent::FocusIn || m_checando) return QDialog::eventFilter(o, e);
    const auto motivo = static_cast<QFocusEvent*>(e)->reason();
    // Focus coming back from another window or a closed popup is not a real entry, so defaults are
    // not applied again after a message box or a combo's list.
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
        return QDialog::eventFilter(o, e);
    auto* caixa = qobject_cast<QWidget*>(o);
    if (!caixa) return QDialog::eventFilter(o, e);
    if (m_documento && caixa == m_documento->caixa()) m_documento->entrar();
    // value(-1) is out of range, so coluna starts empty and stays so for a box bound to no column.
    QString coluna = m_campos->colunas().value(-1);
    for (const QString& c : m_campos->colunas())
        if (m_campos->caixa(c) == caixa) coluna = c;
    for (const Escolha& esc : m_c.escolhas)
        if (caixaEscolha(esc) == caixa) coluna = esc.coluna;
    if (!coluna.isEmpty()) {
        // The trading name is suggested from the name only while the trading name box is empty, so
        // a name typed by the user stays.
        if (coluna == m_c.colunaFantasia && vazia(coluna)) {
            m_campos->mostrarValor(coluna, regras::sugerirFantasia(textoDe(m_t.nome)));
            if (auto* le = qobject_cast<QLineEdit*>(caixa)) plataforma::selectAllOnEntry(le);
        }
        for (const Padrao& p : m_c.padroes)
            if (p.coluna == coluna && vazia(coluna)) aplicarPadrao(p);
    }
    caixaEntrou(caixa);
    return QDialog::eventFilter(o, e);
}

void TformCadastroBase::fotoClick() {
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Escolher foto"), QString(),
        QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp);;Todos os arquivos (*)"));
    // A cancelled dialog gives an empty name; a path that no longer exists is also ignored.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return;
    QByteArray jpeg;
    try {
        // jpegDeArquivo reports failures as runtime_error, and its text is shown as the warning.
        jpeg = jpegDeArquivo(arquivo);
    } catch (const std::runtime_error& e) {
        mostrar(QString::fromStdString(e.what()), Kind::Warning);
        return;
    }
    definirFoto(jpeg);
}

void TformCadastroBase::definirFoto(const QByteArray& jpeg) {
    // The photo goes straight into m_registro, not into a box. registroDigitado starts from
    // m_registro, so the next save carries it.
    m_registro.definir(m_c.colunaFoto, jpeg);
    if (auto* f = findChild<QLabel*>(QStringLiteral("foto")))
        f->setPixmap(QPixmap::fromImage(QImage::fromData(jpeg, "JPG"))
                         .scaled(f->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Checks, in order: a non-blank name, the register's own validar, then each bound column's value
// and required state, then a repeated name on new records. Only then does it write. On any refusal
// the focus goes to the offending box and false is returned. On success the window's snapshots
// become the stored record.
bool TformCadastroBase::gravar(bool novoDepois) {
    QWidget* nome = m_campos->caixa(m_t.nome);
    if (textoDe(m_t.nome).trimmed().isEmpty()) {
        mostrar(m_c.mensagemNomeVazio, Kind::Warning);
        if (nome) nome->setFocus();
        return false;
    }
    if (!validar(novoDepois)) return false;
    // What a column cannot hold is refused before anything is written.
    for (const QString& coluna : m_campos->colunas()) {
        const auto info = plataforma::fieldInfo(m_t.tabela, coluna);
        if (!info) continue;
        bool valido = true;
        const QVariant v = m_campos->valorDaCaixa(coluna, &valido);
        QString recusa;
        auto* linha = qobject_cast<QLineEdit*>(m_campos->caixa(coluna));
        // A money box gets lerValorDigitado's own message, which names the column label; other
        // invalid boxes get the generic wording.
        if (!valido && info->kind == K::Money && linha)
            recusa = lerValorDigitado(linha->text(), info->label).erro;
        else if (!valido)
            recusa = QStringLiteral("O valor informado em \"%1\" não é válido. Corrija-o ou deixe o campo em branco.")
                         .arg(info->label);
        else if (info->required && coluna != m_t.nome && !m_campos->vazias({coluna}).isEmpty())
            recusa = QStringLiteral("Informe o campo \"%1\".").arg(info->label);
        if (!recusa.isEmpty()) {
            mostrar(recusa, Kind::Warning);
            if (QWidget* c = m_campos->caixa(coluna)) c->setFocus();
            return false;
        }
    }
    if (m_c.checarNomeRepetido && novo() && nomeRepetido()) {
        mostrar(QStringLiteral("AVISO: Já existe um outro cadastro com este mesmo nome."), Kind::Warning);
        if (nome) nome->setFocus();
        return false;
    }

    try {
        // Both the record as read and the one built from the boxes are passed. A concurrent change
        // comes back as ConflitoDeGravacao and is handled below.
        const Registro gravado = gravarRegistro(m_c.cadastro, m_lido, registroDigitado());
        // The record as stored is what the window holds from now on.
        m_lido = gravado;
        m_registro = gravado;
        // The snapshots are refreshed from the stored record, so a later Salvar e novo or second
        // save writes only newer changes.
        m_mostrados.clear();
        for (const QString& coluna : m_campos->colunas()) m_mostrados.insert(coluna, m_campos->valorDaCaixa(coluna));
        m_escolhasLidas.clear();
        for (const Escolha& e : m_c.escolhas) m_escolhasLidas.insert(e.coluna, gravado.valor(e.coluna));
        if (auto* c = filho<QCheckBox>(m_c.caixaBloqueio)) m_bloqueioLido = c->isChecked();
    } catch (const plataforma::ConflitoDeGravacao& c) {
        conflito(c);
        return false;
    } catch (const plataforma::DbError& e) {
        // Nothing was saved: the boxes stay as typed, for another try or a cancel.
        plataforma::erroDeBanco(m_c.legendaMensagens(),
                                novoDepois ? QStringLiteral("Erro ao salvar cadastro")
                                           : QStringLiteral("Erro ao salvar cadastro."),
                                e, m_c.aspaDeAbertura);
        return false;
    }
    // The key of the stored record, which also gives a new record its key once it is saved.
    m_chaveSalva = m_lido.chave;
    mostrar(m_c.sucesso, Kind::Information);
    return true;
}

// Starts from m_registro, so the photo and any hook changes are kept. A box is written only when
// it holds a valid value that differs from what mostrarTudo showed: a box left showing the same
// value is skipped, and a null compares equal only to a null. Choices compare as 64-bit keys, and
// the block box maps ticked to status 0 and unticked to 1. antesDeGravar runs last and sees the
// final record.
Registro TformCadastroBase::registroDigitado() {
    Registro depois = m_registro;
    for (const QString& coluna : m_campos->colunas()) {
        bool valido = true;
        const QVariant v = m_campos->valorDaCaixa(coluna, &valido);
        const QVariant mostrado = m_mostrados.value(coluna);
        const bool igual = v.isNull() == mostrado.isNull() && (v.isNull() || v == mostrado);
        if (valido && !igual) depois.definir(coluna, v);
    }
    for (const Escolha& e : m_c.escolhas) {
        const QVariant v = valorDaEscolha(e);
        const QVariant lido = m_escolhasLidas.value(e.coluna);
        if (v.isNull() != lido.isNull() || (!v.isNull() && v.toLongLong() != lido.toLongLong()))
            depois.definir(e.coluna, v);
    }
    if (auto* c = filho<QCheckBox>(m_c.caixaBloqueio); c && QVariant(c->isChecked()) != m_bloqueioLido)
        depois.definir(m_t.status, c->isChecked() ? 0 : 1);
    if (!m_c.colunaDocumento.isEmpty()) {
        // The number is kept as its digits alone.
        const QString digitos = funcaoSoNumeros(depois.valor(m_c.colunaDocumento).toString());
        // Text with no digits left, such as a box holding only punctuation, is stored as null
        // rather than an empty string.
        depois.definir(m_c.colunaDocumento, digitos.isEmpty() ? QVariant() : QVariant(digitos));
    }
    antesDeGravar(depois);
    return depois;
}

QVariant TformCadastroBase::valorDaEscolha(const Escolha& e) const {
    QComboBox* c = caixaEscolha(e);
    const QVariant v = c ? c->currentData() : QVariant();
    // The blank item's data is null, so an unset choice is written as null.
    return v.isNull() || !v.isValid() ? QVariant() : v;
}

// Reads which of the conflicting columns really changed in the stored row. An empty result means
// the row is gone. Otherwise the user is offered a reload. Accepting reopens the record through
// abrir, which replaces everything typed; declining keeps the boxes for another try.
void TformCadastroBase::conflito(const plataforma::ConflitoDeGravacao& c) {
    const QVariant chave = m_lido.chave;
    std::optional<QList<plataforma::CampoEmConflito>> mudados;
    try {
        mudados = camposMudados(m_c.cadastro, chave, c.campos());
    } catch (const plataforma::DbError& e) {
        plataforma::erroDeBanco(m_c.legendaMensagens(), QStringLiteral("Erro ao salvar cadastro."), e,
                                m_c.aspaDeAbertura);
        return;
    }
    if (!mudados) {
        mostrar(QStringLiteral("Este cadastro não existe mais: ele foi excluído em outra estação; nada foi gravado."),
                Kind::Warning);
        return;
    }
    if (!plataforma::oferecerRecarregar(m_c.legendaMensagens(), *mudados)) {
        // The typed values stay; the first box that changed meanwhile gets the focus.
        for (const auto& m : *mudados)
            if (QWidget* caixa = m_campos->caixa(m.campo.coluna)) {
                caixa->setFocus();
                break;
            }
        return;
    }
    abrir(chave);
}

// m_fechar is set before accept, so a close after a save never asks the cancel question.
void TformCadastroBase::bntSalvarCadastroClick() {
    if (!gravar(false)) return;
    m_fechar = true;
    accept();
}

// After a successful save the window starts a fresh record; gravar already refreshed m_chaveSalva
// and the snapshots.
void TformCadastroBase::bntSalvarNovoClick() {
    if (!gravar(true)) return;
    novaLinha();
    if (QWidget* primeira = filho<QWidget>(m_c.caixaPrimeira)) primeira->setFocus();
}

// It goes through reject, so Cancelar asks the same question as the Esc key and the close box.
void TformCadastroBase::bntCancelarEdicaoClick() { reject(); }

// Once the user has confirmed or the record has been saved, further close requests pass without
// asking.
bool TformCadastroBase::podeFechar() {
    if (m_fechar) return true;
    if (!mensagens().question(m_c.legendaMensagens(), m_c.perguntaCancelar)) return false;
    m_fechar = true;
    return true;
}

// QDialog calls reject for Esc and the close box too, so every way out except a save asks
// podeFechar first.
void TformCadastroBase::reject() {
    if (!podeFechar()) return;
    QDialog::reject();
}

}  // namespace cadastros

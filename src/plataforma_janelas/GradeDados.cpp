/*
 * Proxy model that gives a QTableView a Dataset's rows one for one, with a chosen and ordered set
 * of its columns. It also keeps the view's current row and the dataset's cursor in step. m_mapa
 * maps each view column to a dataset column. Each structural signal of the dataset is relayed as
 * the matching begin/end pair; in between, m_reiniciando blocks fetchMore and the row colour cache
 * m_cores is dropped. While browsing, the key of the current row is kept in m_chave, so after a
 * reopen or a layout change the same record becomes current again. ligar attaches the view that
 * the cursor is mirrored into.
 */
#include "GradeDados.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "Dataset.h"

namespace plataforma {

GradeDados::GradeDados(Dataset* dados, const QStringList& colunas, QObject* parent)
    : QAbstractProxyModel(parent), m_dados(dados), m_nomes(colunas) {
    QAbstractProxyModel::setSourceModel(dados);
    mapearColunas();
    // Rows are the dataset's rows, one for one; only the columns are chosen and ordered.
    connect(dados, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int a, int b) {
                m_reiniciando = true;
                // Proxy rows carry the dataset's row numbers, so the range a..b is passed on
                // unchanged.
                beginInsertRows({}, a, b);
            });
    connect(dados, &QAbstractItemModel::rowsInserted, this, [this] {
        // m_cores is keyed by row number and an insert shifts the rows after it, so the cache is
        // dropped before the insert is finished.
        m_cores.clear();
        endInsertRows();
        m_reiniciando = false;
    });
    connect(dados, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int a, int b) {
                m_reiniciando = true;
                beginRemoveRows({}, a, b);
            });
    connect(dados, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_cores.clear();
        endRemoveRows();
        m_reiniciando = false;
    });
    connect(dados, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // A reopening closes first: the key is the one the open listing had.
        if (m_dados->isOpen() && m_dados->state() == Dataset::State::Browse) m_chaveAntes = m_chave;
        m_reiniciando = true;
        beginResetModel();
    });
    connect(dados, &QAbstractItemModel::modelReset, this, [this] {
        m_cores.clear();
        // The reset may bring a different set of columns, so the names are mapped again before the
        // view asks for them.
        mapearColunas();
        endResetModel();
        m_reiniciando = false;
        if (!m_dados->isOpen()) mostrarLinhaAtual();
    });
    // The dataset puts its cursor on the first row once a listing is open; then the row that
    // was current before goes back to being current.
    connect(dados, &Dataset::reopened, this, &GradeDados::aposReabrir);
    connect(dados, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        // A layout change keeps the records but moves them. The current key is saved here and
        // looked up again in aposReabrir, and the change is relayed as a full reset so no
        // persistent index needs remapping.
        m_chaveAntes = m_chave;
        m_reiniciando = true;
        beginResetModel();
    });
    connect(dados, &QAbstractItemModel::layoutChanged, this, [this] {
        m_cores.clear();
        endResetModel();
        m_reiniciando = false;
        aposReabrir();
    });
    connect(dados, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
                // A changed row may change colour: every colour is asked again.
                m_cores.clear();
                if (m_mapa.isEmpty() || !a.isValid() || !b.isValid()) return;
                // The whole width of rows a..b is announced, because a change in a column the grid
                // does not show can still change the row's colour.
                emit dataChanged(index(a.row(), 0), index(b.row(), columnCount() - 1));
            });
    connect(dados, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation o, int, int) {
                if (o == Qt::Horizontal && !m_mapa.isEmpty())
                    emit headerDataChanged(o, 0, columnCount() - 1);
            });
    connect(dados, &Dataset::currentRowChanged, this, &GradeDados::cursorMudou);
    // Takes the key of the row that is already current when the grid is built.
    cursorMudou();
}

GradeDados::~GradeDados() = default;

void GradeDados::definirColunas(const QStringList& colunas) {
    // The reset drops the view's current index, so mostrarLinhaAtual puts it back on the cursor's
    // row afterwards.
    beginResetModel();
    m_nomes = colunas;
    m_cores.clear();
    mapearColunas();
    endResetModel();
    mostrarLinhaAtual();
}

void GradeDados::mapearColunas() {
    m_mapa.clear();
    if (!m_dados || m_dados->columnCount() == 0) return;
    if (m_nomes.isEmpty()) {
        // An empty list of names shows every dataset column in the dataset's own order.
        for (int c = 0; c < m_dados->columnCount(); ++c) m_mapa.append(c);
        return;
    }
    // A name the statement does not return is left out rather than shown empty.
    for (const QString& n : m_nomes)
        if (const int c = m_dados->fieldIndex(n); c >= 0) m_mapa.append(c);
}

QStringList GradeDados::colunas() const {
    QStringList r;
    const QStringList todos = m_dados ? m_dados->fieldNames() : QStringList();
    for (int c : m_mapa) r.append(todos.value(c));
    return r;
}

int GradeDados::colunaDe(const QString& nome) const {
    if (!m_dados) return -1;
    // A name the dataset lacks gives fieldIndex -1, which m_mapa never holds. A column that exists
    // but is not shown gives -1 too.
    return m_mapa.indexOf(m_dados->fieldIndex(nome));
}

QString GradeDados::nomeDaColuna(int coluna) const {
    if (!m_dados || coluna < 0 || coluna >= m_mapa.size()) return {};
    return m_dados->fieldNames().value(m_mapa[coluna]);
}

void GradeDados::definirCorDaLinha(RegraDeCor regra) {
    m_regraDeCor = std::move(regra);
    m_cores.clear();
    // Only BackgroundRole is announced, for every cell, so the view asks the new rule again.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

// --- model ---------------------------------------------------------------------------

QModelIndex GradeDados::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GradeDados::parent(const QModelIndex&) const { return {}; }

int GradeDados::rowCount(const QModelIndex& parent) const {
    // With no mapped columns the grid has no rows either, so a view never gets rows without
    // columns.
    if (parent.isValid() || !m_dados || m_mapa.isEmpty()) return 0;
    return m_dados->rowCount();
}

int GradeDados::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return int(m_mapa.size());
}

bool GradeDados::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && rowCount() > 0;
}

QModelIndex GradeDados::mapToSource(const QModelIndex& i) const {
    if (!i.isValid() || !m_dados || i.column() >= m_mapa.size()) return {};
    return m_dados->index(i.row(), m_mapa[i.column()]);
}

QModelIndex GradeDados::mapFromSource(const QModelIndex& s) const {
    if (!s.isValid()) return {};
    // A source column the grid does not show has no proxy index.
    const int c = m_mapa.indexOf(s.column());
    if (c < 0) return {};
    return index(s.row(), c);
}

QVariant GradeDados::data(const QModelIndex& i, int role) const {
    if (!i.isValid() || !m_dados) return {};
    // The rule runs once per row and the result is cached in m_cores until the rows or their data
    // change. Every column of a row gets the same colour.
    if (role == Qt::BackgroundRole && m_regraDeCor) {
        const auto it = m_cores.constFind(i.row());
        if (it != m_cores.constEnd()) return *it;
        const QVariant cor = m_regraDeCor(*m_dados, i.row());
        m_cores.insert(i.row(), cor);
        return cor;
    }
    return m_dados->data(mapToSource(i), role);
}

QVariant GradeDados::headerData(int section, Qt::Orientation o, int role) const {
    if (!m_dados) return {};
    if (o == Qt::Horizontal) {
        if (section < 0 || section >= m_mapa.size()) return {};
        return m_dados->headerData(m_mapa[section], o, role);
    }
    if (section < 0 || section >= rowCount()) return {};
    return m_dados->headerData(section, o, role);
}

Qt::ItemFlags GradeDados::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    // Cells can be selected but never edited through this model.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool GradeDados::canFetchMore(const QModelIndex& parent) const {
    // Not while a change is being announced: rows read then would arrive inside it.
    return !parent.isValid() && !m_reiniciando && m_dados && !m_mapa.isEmpty() && m_dados->canFetchMore();
}

void GradeDados::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent)) m_dados->fetchMore();
}

// --- the current row -------------------------------------------------------------------

bool GradeDados::semLinhas() const {
    // Also true when the cursor is past the rows read so far.
    return !m_dados || !m_dados->isOpen() || m_dados->isEmpty() || m_dados->currentRow() < 0 ||
           m_dados->currentRow() >= m_dados->rowCount();
}

void GradeDados::cursorMudou() {
    if (!m_dados) return;
    // While a row is typed (new or edited) the grid's key stays the one being browsed.
    if (m_dados->state() == Dataset::State::Browse) {
        const QString chave = m_dados->keyField();
        // With no key field or no row the key is null, and aposReabrir and irParaChaveAtual then
        // do nothing.
        m_chave = semLinhas() || chave.isEmpty() ? QVariant() : m_dados->value(chave);
    }
    mostrarLinhaAtual();
}

// Linear scan comparing each row's key with ==. With lerAdiante it fetches further batches until
// the key is found or all rows are read, and the check after fetchMore ends the loop when a fetch
// brings nothing.
int GradeDados::linhaDaChave(const QVariant& chave, bool lerAdiante) const {
    if (!m_dados || chave.isNull() || !m_dados->isOpen()) return -1;
    const QString campo = m_dados->keyField();
    if (campo.isEmpty()) return -1;
    for (int i = 0;; ++i) {
        if (i >= m_dados->fetchedCount()) {
            if (!lerAdiante || m_dados->allFetched()) return -1;
            m_dados->fetchMore();
            if (i >= m_dados->fetchedCount()) return -1;
        }
        if (m_dados->value(i, campo) == chave) return i;
    }
}

void GradeDados::aposReabrir() {
    // The row that was current stays current when the new listing holds it (among the rows
    // read so far: a listing is not read to the end to look for it).
    if (!m_dados) return;
    const QVariant antes = m_chaveAntes;
    // The saved key is cleared before use, so a later reset that saves no key cannot bring back an
    // old row.
    m_chaveAntes = QVariant();
    if (m_dados->state() == Dataset::State::Browse && !antes.isNull()) {
        const int linha = linhaDaChave(antes, false);
        if (linha >= 0 && linha != m_dados->currentRow()) {
            m_dados->setCurrentRow(linha);
            return;  // cursorMudou follows
        }
    }
    // When the key is missing or already on the current row, the key is taken from whatever row is
    // current now.
    cursorMudou();
}

bool GradeDados::irParaChaveAtual() {
    if (!m_dados || m_dados->state() != Dataset::State::Browse || m_chave.isNull()) return false;
    // Nothing is searched when the cursor already sits on the key. Otherwise the listing may be
    // read to its end to find it.
    if (!semLinhas() && m_dados->value(m_dados->keyField()) == m_chave) return true;
    const int linha = linhaDaChave(m_chave, true);
    if (linha < 0) return false;
    m_dados->setCurrentRow(linha);
    return true;
}

void GradeDados::esquecerLinha() {
    // With both keys cleared, the next reopen leaves the dataset on the first row it puts its
    // cursor on.
    m_chave = QVariant();
    m_chaveAntes = QVariant();
}

QVariantMap GradeDados::registroAtual() {
    // The cursor goes back to the remembered row first; an empty map means that row is no longer
    // in the listing.
    if (!irParaChaveAtual()) return {};
    return m_dados->currentRecord();
}

// --- the view --------------------------------------------------------------------------

void GradeDados::ligar(QTableView* view) {
    m_view = view;
    // setModel creates the selection model, so the connection can only be made after it.
    view->setModel(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &GradeDados::selecaoMudou);
    mostrarLinhaAtual();
}

void GradeDados::selecaoMudou(const QModelIndex& atual) {
    // m_sincronizando stops the view change made by mostrarLinhaAtual from coming back here. While
    // a row is typed, a click in the grid does not move the cursor.
    if (m_sincronizando || !m_dados || !atual.isValid()) return;
    if (m_dados->state() != Dataset::State::Browse || m_dados->currentRow() == atual.row()) return;
    m_dados->setCurrentRow(atual.row());
}

void GradeDados::mostrarLinhaAtual() {
    if (!m_view || !m_dados || columnCount() == 0) return;
    const int linha = m_dados->currentRow();
    if (linha < 0 || linha >= rowCount()) return;
    const QModelIndex atual = m_view->currentIndex();
    // When the view is already on that row, the column the user is in is kept.
    if (atual.isValid() && atual.row() == linha) return;
    // logicalIndex(0) is the column shown leftmost, even after the user has moved the columns; it
    // is -1 when there is none.
    int coluna = m_view->horizontalHeader()->logicalIndex(0);
    if (coluna < 0) coluna = 0;
    m_sincronizando = true;
    m_view->setCurrentIndex(index(linha, coluna));
    m_sincronizando = false;
}

}  // namespace plataforma

#include "GradeJanelada.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "LeituraFirebird.h"
#include "Vivos.h"

namespace plataforma {

namespace {

constexpr int N = GradeJanelada::linhasPorJanela;
constexpr qint64 limiteDaEstimativa = 2'000'000;

// Every grid alive, so a reconnection can give each a fresh attachment.
Vivos<GradeJanelada>& gradesVivas() {
    static Vivos<GradeJanelada> g;
    return g;
}

QString identificador(const QString& nome) {
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!valido.match(nome).hasMatch())
        throw DbError(QStringLiteral("Nome inválido para a grade: \"%1\".").arg(nome));
    return QLatin1Char('"') + nome.toUpper() + QLatin1Char('"');
}

bool ehNumerico(FieldInfo::Kind k) {
    return k == FieldInfo::Kind::Integer || k == FieldInfo::Kind::Money ||
           k == FieldInfo::Kind::Number;
}

// What Dataset keeps of a value the driver read: NULL as an invalid value, money rounded to
// the cent, CHAR padded to its characters, text blobs as text.
QVariant comoDataset(const QVariant& v, const FieldInfo& info) {
    if (v.isNull()) return {};
    switch (info.kind) {
        case FieldInfo::Kind::Money: return fromCents(toCents(v));
        case FieldInfo::Kind::FixedText: {
            const QString s = v.toString();
            return info.size > 0 ? s.leftJustified(info.size, QLatin1Char(' ')) : s;
        }
        case FieldInfo::Kind::TextBlob:
            if (v.metaType().id() == QMetaType::QByteArray)
                return QString::fromUtf8(v.toByteArray());
            return v;
        default: return v;
    }
}

QStringView semBrancosAoFim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    return QStringView(s).left(n);
}

// Compares as the engine does for the grid's orders: texts ignore trailing blanks (a CHAR
// column comes padded).
int compararValores(const QVariant& a, const QVariant& b) {
    if (a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString) {
        const QString sa = a.toString(), sb = b.toString();
        return semBrancosAoFim(sa).compare(semBrancosAoFim(sb));
    }
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less) return -1;
    if (o == QPartialOrdering::Greater) return 1;
    if (o == QPartialOrdering::Equivalent) return 0;
    return QString::compare(a.toString(), b.toString());
}

// Adds the time of a read to the grid's account while it lives.
class Cronometro {
public:
    explicit Cronometro(double& conta) : m_conta(conta) { m_t.start(); }
    ~Cronometro() { m_conta += double(m_t.nsecsElapsed()) / 1e6; }

private:
    double& m_conta;
    QElapsedTimer m_t;
};

QString textoDaChave(const QVariant& v) {
    return QString::number(v.metaType().id()) + QLatin1Char(':') + v.toString();
}

}  // namespace

GradeJanelada::GradeJanelada(const FirebirdTarget& alvo, QObject* parent)
    : QAbstractTableModel(parent), m_alvo(alvo) {
    gradesVivas().entrou(this);
}

GradeJanelada::~GradeJanelada() {
    gradesVivas().saiu(this);
    pararAncoras(true);
    m_comandos.clear();
    // The next grid reads on it without the cost of a new attachment.
    devolverConexaoLeitura(std::move(m_conexao));
}

// --- statements -------------------------------------------------------------------------

ComandoLeitura& GradeJanelada::executar(const QString& sql, const QVariantList& valores) const {
    auto it = m_comandos.find(sql);
    const bool preparar = it == m_comandos.end();
    if (preparar) it = m_comandos.insert(sql, std::make_shared<ComandoLeitura>(conexao(), sql));
    (*it)->executar(valores);
    if (m_registro) m_registro({sql, valores, preparar, true});
    return **it;
}

ConexaoLeitura& GradeJanelada::conexao() const {
    if (!m_conexao) m_conexao = tomarConexaoLeitura(m_alvo);
    return *m_conexao;
}

void GradeJanelada::largarConexaoPerdida(const DbError& e) const {
    if (!e.isConnectionLost()) return;
    // No read is tried again (each would fail the same way, or wait on a server that is
    // gone) until the grid is read again or the program reconnects; that read attaches anew.
    m_semConexao = true;
    m_comandos.clear();
    m_conexao.reset();
}

void GradeJanelada::falhaDeLeitura(const DbError& e) const {
    if (e.isConnectionLost()) {
        if (m_semConexao) return;  // told once
        largarConexaoPerdida(e);
    }
    relatarErro(e);
}

void GradeJanelada::renovarConexao() {
    pararAncoras(true);
    m_comandos.clear();
    m_conexao.reset();
    m_semConexao = false;
    if (!m_aberta) return;
    try {
        atualizar();
    } catch (const DbError& e) {
        falhaDeLeitura(e);
    }
}

void renovarConexoesDeLeitura() {
    liberarConexoesDeLeitura();
    for (const auto& g : gradesVivas().destaLinha([](const GradeJanelada&) { return true; }))
        if (g) g->renovarConexao();
}

QString GradeJanelada::sqlBase() const {
    QStringList lista;
    for (const QString& c : m_selecao) {
        const auto e = m_expressoes.constFind(c);
        lista << (e == m_expressoes.constEnd()
                      ? identificador(c)
                      : QStringLiteral("(%1) AS %2").arg(*e, identificador(c)));
    }
    return QStringLiteral("SELECT %1 FROM %2").arg(lista.join(QStringLiteral(", ")),
                                                    identificador(m_ordem.tabela));
}

GradeJanelada::Posicao GradeJanelada::posicaoDe(const Linha& l) const {
    return {m_idxOrdem >= 0 ? l[size_t(m_idxOrdem)] : QVariant(), l[size_t(m_idxChave)]};
}

int GradeJanelada::comparar(const Posicao& a, const Posicao& b) const {
    int r = 0;
    if (m_idxOrdem >= 0) {
        const bool an = a.coluna.isNull(), bn = b.coluna.isNull();
        // NULLs come first in ascending order, and so last in descending.
        if (an != bn)
            r = an ? -1 : 1;
        else if (!an)
            r = compararValores(a.coluna, b.coluna);
    }
    if (r == 0) r = compararValores(a.chave, b.chave);
    return m_ordem.descendente ? -r : r;
}

// Segments of a composite order, in ascending SQL order: the rows whose leading column is
// NULL, then the others. Each is read with conditions its index can start from.
enum Segmento { Tudo, Nulos, Valores };

std::vector<GradeJanelada::Linha> GradeJanelada::buscar(bool reverso, const Posicao* de,
                                                        bool inclusivo, int n) const {
    const bool crescente = m_ordem.descendente == reverso;
    std::vector<int> segmentos;
    if (m_idxOrdem < 0) {
        segmentos = {Tudo};
    } else {
        if (m_ordemAnulavel) segmentos.push_back(Nulos);
        segmentos.push_back(Valores);
        if (!crescente) std::reverse(segmentos.begin(), segmentos.end());
    }
    size_t inicio = 0;
    if (de && m_idxOrdem >= 0) {
        const int s = de->coluna.isNull() ? Nulos : Valores;
        inicio = size_t(std::find(segmentos.begin(), segmentos.end(), s) - segmentos.begin());
    }
    std::vector<Linha> linhas;
    for (size_t i = inicio; i < segmentos.size() && int(linhas.size()) < n; ++i) {
        auto mais = buscarSegmento(reverso, segmentos[i], i == inicio ? de : nullptr, inclusivo,
                                   n - int(linhas.size()));
        for (Linha& l : mais) linhas.push_back(std::move(l));
    }
    return linhas;
}

std::vector<GradeJanelada::Linha> GradeJanelada::buscarSegmento(bool reverso, int segmento,
                                                                const Posicao* de, bool inclusivo,
                                                                int n) const {
    Cronometro cronometro(m_msLeitura);
    const bool crescente = m_ordem.descendente == reverso;
    const QString& k = m_qChave;
    const QString& c = m_qOrdem;
    const QString op = crescente ? QStringLiteral(">") : QStringLiteral("<");
    const QString opChave = op + (inclusivo ? QStringLiteral("=") : QString());
    QStringList condicoes;
    QVariantList valores;
    if (!m_ordem.filtro.isEmpty()) {
        condicoes << QLatin1Char('(') + m_ordem.filtro + QLatin1Char(')');
        valores = m_ordem.valoresFiltro;
    }
    switch (segmento) {
        case Tudo:
            if (de) {
                condicoes << QStringLiteral("%1 %2 ?").arg(k, opChave);
                valores << de->chave;
            }
            break;
        case Nulos:
            condicoes << QStringLiteral("%1 IS NULL").arg(c);
            if (de) {
                condicoes << QStringLiteral("%1 %2 ?").arg(k, opChave);
                valores << de->chave;
            }
            break;
        case Valores:
            if (de) {
                // The first condition bounds the index walk; the second leaves out the rows of
                // the same value on the wrong side of the key, row by row: written on the bare
                // columns the engine would first gather every row on its side from two other
                // indexes (half the table, some milliseconds per window at 100,000 rows).
                condicoes << QStringLiteral("%1 %2= ? AND (%5 %2 ? OR %3 %4 ?)")
                                 .arg(c, op, m_qChaveSemIndice, opChave, m_qOrdemSemIndice);
                valores << de->coluna << de->coluna << de->chave;
            } else {
                condicoes << QStringLiteral("%1 IS NOT NULL").arg(c);
            }
            break;
    }
    const QString sentido = crescente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QString sql = m_sqlBase;
    if (!condicoes.isEmpty()) sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ");
    // Every row in one statement: the empty values where the segments put them.
    if (m_idxOrdem >= 0)
        sql += c + sentido +
               (segmento != Tudo ? QString()
                : crescente      ? QStringLiteral(" NULLS FIRST")
                                 : QStringLiteral(" NULLS LAST")) +
               QStringLiteral(", ");
    sql += k + sentido + QStringLiteral(" ROWS ?");
    valores << n;

    ComandoLeitura& cmd = executar(sql, valores);
    ++m_leituras;
    std::vector<Linha> linhas;
    linhas.reserve(size_t(n));
    const int largura = int(m_selecao.size());
    const int mostradas = int(m_colunas.size());
    // Which columns Dataset would change beyond NULL: money not read as cents already,
    // CHAR, text blobs.
    std::vector<char> normalizar(size_t(largura), 0);
    for (int i = 0; i < mostradas; ++i) {
        const ColunaLida& c = cmd.colunas()[size_t(i)];
        const bool centavos = (c.tipoSql == SQL_INT64 || c.tipoSql == SQL_LONG) && c.escala == -2;
        const FieldInfo::Kind k = m_colunas[size_t(i)].info.kind;
        normalizar[size_t(i)] = (k == FieldInfo::Kind::Money && !centavos) ||
                                k == FieldInfo::Kind::FixedText || k == FieldInfo::Kind::TextBlob;
    }
    while (cmd.proxima()) {
        Linha l(static_cast<size_t>(largura));
        for (int i = 0; i < largura; ++i) {
            if (cmd.nulo(i)) continue;  // NULL stays an invalid value, as in Dataset
            l[size_t(i)] = normalizar[size_t(i)]
                               ? comoDataset(cmd.valor(i), m_colunas[size_t(i)].info)
                               : cmd.valor(i);
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// --- opening ------------------------------------------------------------------------------

void GradeJanelada::abrir(const OrdemGrade& ordem) {
    limpar();
    beginResetModel();
    try {
        m_ordem = ordem;
        m_semConexao = false;
        const QString tabela = identificador(ordem.tabela);
        // The columns as the statement describes them, never one catalogue query each.
        m_expressoes.clear();
        QHash<QString, QString> rotulos;
        for (const ColunaCalculada& c : ordem.calculadas) {
            identificador(c.nome);
            m_expressoes.insert(c.nome.toUpper(), c.expressao);
            rotulos.insert(c.nome.toUpper(), c.rotulo);
        }
        const auto item = [&](const QString& nome) {
            const auto e = m_expressoes.constFind(nome.toUpper());
            return e == m_expressoes.constEnd()
                       ? identificador(nome)
                       : QStringLiteral("(%1) AS %2").arg(*e, identificador(nome));
        };
        QStringList pedidas;
        for (const QString& c : ordem.colunas) pedidas << item(c);
        const bool todas = pedidas.isEmpty();
        if (todas && !m_expressoes.isEmpty()) pedidas << tabela + QStringLiteral(".*");
        for (const ColunaCalculada& c : ordem.calculadas)
            if (!ordem.colunas.contains(c.nome, Qt::CaseInsensitive)) pedidas << item(c.nome);
        QElapsedTimer cronometro;  // the description is a read too (estimar counts its own)
        cronometro.start();
        ComandoLeitura descricao(
            conexao(), QStringLiteral("SELECT %1 FROM %2")
                            .arg(todas && m_expressoes.isEmpty()
                                     ? QStringLiteral("*")
                                     : pedidas.join(QStringLiteral(", ")),
                                 tabela));
        if (m_registro) m_registro({descricao.sql(), {}, true, false});
        m_colunas.clear();
        m_selecao.clear();
        bool chaveInteira = false, ordemAnulavel = true;
        for (const ColunaLida& c : descricao.colunas()) {
            const QString nome = c.nome.toUpper();
            if (nome == ordem.chave.toUpper())
                chaveInteira = (c.tipoSql == SQL_SHORT || c.tipoSql == SQL_LONG ||
                                c.tipoSql == SQL_INT64) && c.escala == 0;
            if (nome == ordem.colunaOrdem.toUpper()) ordemAnulavel = c.anulavel;
            // A grid does not read blobs it was not asked for: they are most of the bytes.
            const bool calculada = m_expressoes.contains(nome);
            if (todas && !calculada && c.tipoSql == SQL_BLOB) continue;
            Coluna col;
            col.nome = nome;
            col.info = calculada ? infoDoTipo(c)
                                 : fieldInfo(c.tabela.isEmpty() ? ordem.tabela.toUpper() : c.tabela,
                                             nome)
                                       .value_or(infoDoTipo(c));
            if (calculada) col.info.label = rotulos.value(nome);
            m_colunas.push_back(col);
            m_selecao << nome;
        }
        m_msLeitura += double(cronometro.nsecsElapsed()) / 1e6;
        // A key the grid does not show is described by the catalogue: an integer key lets
        // the row count be estimated from the codes at both ends, as for a shown one.
        if (!m_selecao.contains(ordem.chave.toUpper()))
            if (const auto info = fieldInfo(ordem.tabela.toUpper(), ordem.chave.toUpper()))
                chaveInteira = info->kind == FieldInfo::Kind::Integer;
        auto acrescentar = [&](const QString& nome) -> int {
            const int i = int(m_selecao.indexOf(nome.toUpper()));
            if (i >= 0) return i;
            identificador(nome);
            m_selecao << nome.toUpper();
            return int(m_selecao.size()) - 1;
        };
        if (ordem.chave.isEmpty())
            throw DbError(QStringLiteral("A grade de %1 não tem coluna-chave.").arg(ordem.tabela));
        m_idxChave = acrescentar(ordem.chave);
        m_idxOrdem = ordem.colunaOrdem.isEmpty() ? -1 : acrescentar(ordem.colunaOrdem);
        // The statements' fixed parts, written once (the names checked once).
        m_sqlBase = sqlBase();
        m_qChave = identificador(ordem.chave);
        m_qOrdem = m_idxOrdem >= 0 ? identificador(ordem.colunaOrdem) : QString();
        m_chaveInteira = chaveInteira;
        m_ordemAnulavel = ordemAnulavel;
        // The same values in expressions no index serves (see buscarSegmento).
        m_qChaveSemIndice = chaveInteira ? QStringLiteral("(%1 + 0)").arg(m_qChave) : m_qChave;
        m_qOrdemSemIndice = m_qOrdem;
        if (m_idxOrdem >= 0) {
            std::optional<FieldInfo> info;
            for (const Coluna& col : m_colunas)
                if (col.nome == ordem.colunaOrdem.toUpper()) info = col.info;
            if (!info) info = fieldInfo(ordem.tabela.toUpper(), ordem.colunaOrdem.toUpper());
            switch (info ? info->kind : FieldInfo::Kind::Blob) {
                case FieldInfo::Kind::Text:
                case FieldInfo::Kind::FixedText:
                    m_qOrdemSemIndice = QStringLiteral("(%1 || '')").arg(m_qOrdem);
                    break;
                case FieldInfo::Kind::Integer:
                case FieldInfo::Kind::Money:
                case FieldInfo::Kind::Number:
                case FieldInfo::Kind::Date:
                case FieldInfo::Kind::Time:
                case FieldInfo::Kind::DateTime:
                    m_qOrdemSemIndice = QStringLiteral("(%1 + 0)").arg(m_qOrdem);
                    break;
                default: break;
            }
        }
        m_aberta = true;
        m_janelas.clear();
        m_ancoras.clear();
        m_exata = false;
        m_leituras = 0;
        estimar();
        m_linhas = m_contagem;
    } catch (...) {
        m_aberta = false;
        m_linhas = m_contagem = 0;
        m_colunas.clear();
        m_janelas.clear();
        endResetModel();
        try {
            throw;
        } catch (const DbError& e) {
            largarConexaoPerdida(e);
            throw;
        }
    }
    endResetModel();
    if (!m_exata && m_ancorasAutomaticas && !contarQuandoPreciso()) iniciarAncoras();
}

void GradeJanelada::fechar() {
    limpar();
    pararAncoras(true);  // no attachment of the grid's is left behind
    m_comandos.clear();
    m_conexao.reset();  // a closed grid holds no attachment (a restore may replace the file)
}

void GradeJanelada::limpar() {
    pararAncoras();
    if (!m_aberta && m_colunas.empty()) return;
    beginResetModel();
    m_aberta = false;
    m_linhas = m_contagem = 0;
    m_exata = false;
    m_colunas.clear();
    m_selecao.clear();
    m_janelas.clear();
    m_ancoras.clear();
    m_ancorasAnteriores.clear();
    endResetModel();
}

// Reads the first window and the last row; from their keys the row count is estimated, or
// known when they meet.
void GradeJanelada::estimar() {
    m_primeiraChave = m_ultimaChave = QVariant();
    m_primeira = m_ultima = Posicao();
    if (m_ordem.lerTodasAte > 0) {
        // Few rows expected: all of them at once, each window kept (all fit in memory).
        const int limite = std::min(m_ordem.lerTodasAte, N * janelasGuardadas);
        std::vector<Linha> todas = buscarSegmento(false, Tudo, nullptr, false, limite + 1);
        if (int(todas.size()) <= limite) {
            m_contagem = int(todas.size());
            m_exata = true;
            m_ancoras.clear();
            for (size_t i = 0; i < todas.size(); i += size_t(N)) {
                m_ancoras.push_back(posicaoDe(todas[i]));
                Janela j;
                j.inicio = int(i);
                const size_t fim = std::min(todas.size(), i + size_t(N));
                j.linhas.assign(std::make_move_iterator(todas.begin() + qsizetype(i)),
                                std::make_move_iterator(todas.begin() + qsizetype(fim)));
                guardarJanela(int(i) / N, std::move(j));
            }
            if (m_janelas.isEmpty()) guardarJanela(0, Janela());
            return;
        }
    }
    std::vector<Linha> topo = buscar(false, nullptr, false, N);
    if (int(topo.size()) < N) {
        m_contagem = int(topo.size());
        m_exata = true;
        if (!topo.empty()) m_ancoras = {posicaoDe(topo.front())};
        Janela j;
        j.linhas = std::move(topo);
        guardarJanela(0, std::move(j));
        return;
    }
    // The last row, read from the other end of the index: its key closes the estimate.
    const std::vector<Linha> fim = buscar(true, nullptr, false, 1);
    if (fim.empty() || topo.back()[size_t(m_idxChave)] == fim.front()[size_t(m_idxChave)]) {
        m_contagem = int(topo.size());  // exactly one window
        m_exata = true;
        m_ancoras = {posicaoDe(topo.front())};
        Janela j;
        j.linhas = std::move(topo);
        guardarJanela(0, std::move(j));
        return;
    }
    m_primeira = posicaoDe(topo.front());
    m_ultima = posicaoDe(fim.front());
    qint64 estimativa = 2 * N;
    QVariant menor, maior;
    if (m_chaveInteira && m_idxOrdem < 0) {
        m_primeiraChave = topo.front()[size_t(m_idxChave)];
        m_ultimaChave = fim.back()[size_t(m_idxChave)];
        menor = m_primeiraChave;
        maior = m_ultimaChave;
    } else if (m_chaveInteira) {
        QString filtro = m_ordem.filtro.isEmpty()
                             ? QString()
                             : QStringLiteral(" WHERE (") + m_ordem.filtro + QLatin1Char(')');
        Cronometro cronometro(m_msLeitura);
        for (QVariant* v : {&menor, &maior}) {
            ComandoLeitura& c = executar(QStringLiteral("SELECT %1(%2) FROM %3%4")
                                             .arg(v == &menor ? QStringLiteral("MIN")
                                                              : QStringLiteral("MAX"),
                                                  identificador(m_ordem.chave),
                                                  identificador(m_ordem.tabela), filtro),
                                         m_ordem.valoresFiltro);
            if (c.proxima()) *v = c.valor(0);
            c.fechar();
        }
    }
    if (!menor.isNull() && !maior.isNull())
        estimativa = std::max<qint64>(estimativa, std::llabs(maior.toLongLong() - menor.toLongLong()) + 1);
    // Keys far apart (a generator that jumped) must not make a grid of billions of rows
    // while the anchors are on their way: the view keeps a record per row.
    m_contagem = int(std::min<qint64>(estimativa, limiteDaEstimativa));
    Janela primeira;
    primeira.linhas = std::move(topo);
    guardarJanela(0, std::move(primeira));
}

// --- windows ------------------------------------------------------------------------------

void GradeJanelada::guardarJanela(int indice, Janela j) const {
    j.uso = ++m_relogio;
    m_janelas.insert(indice, std::move(j));
    while (m_janelas.size() > janelasGuardadas) {
        auto velha = m_janelas.begin();
        for (auto it = m_janelas.begin(); it != m_janelas.end(); ++it)
            if (it->uso < velha->uso) velha = it;
        m_janelas.erase(velha);
    }
}

const GradeJanelada::Janela* GradeJanelada::janela(int indice) const {
    auto it = m_janelas.find(indice);
    if (it == m_janelas.end()) {
        guardarJanela(indice, carregar(indice));
        it = m_janelas.find(indice);
    }
    it->uso = ++m_relogio;
    return &*it;
}

GradeJanelada::Janela GradeJanelada::carregar(int w) const {
    Janela j;
    j.inicio = w * N;
    const int quantas = std::min(N, m_contagem - w * N);
    if (quantas <= 0 || !m_aberta || m_semConexao) return j;
    try {
        // Past the first and the last screenfuls the rows are placed by estimate: the count
        // that places them exactly starts now.
        if (!m_exata && w > 0 && (w + 2) * N < m_contagem) pedirContagem();
        if (m_exata) {
            if (size_t(w) < m_ancoras.size())
                j.linhas = buscar(false, &m_ancoras[size_t(w)], true, quantas);
            return j;
        }
        // A neighbour continues into this window when it reaches its edge.
        auto acabaAntes = [&]() -> const Janela* {
            auto it = m_janelas.constFind(w - 1);
            return it != m_janelas.cend() && !it->linhas.empty() &&
                           it->inicio + int(it->linhas.size()) == w * N
                       ? &*it
                       : nullptr;
        };
        auto comecaDepois = [&]() -> const Janela* {
            auto it = m_janelas.constFind(w + 1);
            return it != m_janelas.cend() && !it->linhas.empty() && it->inicio == (w + 1) * N
                       ? &*it
                       : nullptr;
        };
        auto dePeloFim = [&](const Posicao* de) {
            std::vector<Linha> l = buscar(true, de, false, quantas);
            std::reverse(l.begin(), l.end());
            j.inicio = w * N + quantas - int(l.size());
            j.linhas = std::move(l);
        };
        if (w == 0) {
            j.linhas = buscar(false, nullptr, false, quantas);
        } else if ((w + 1) * N >= m_contagem) {
            dePeloFim(nullptr);  // the end, read from the other end of the index
        } else if (const Janela* antes = acabaAntes()) {
            const Posicao p = posicaoDe(antes->linhas.back());
            j.linhas = buscar(false, &p, false, quantas);
        } else if (const Janela* depois = comecaDepois()) {
            const Posicao p = posicaoDe(depois->linhas.front());
            dePeloFim(&p);
        } else if (m_primeiraChave.isValid() && m_contagem > 1) {
            // Keys spread evenly between both ends until the anchors tell where rows are.
            const double a = m_primeiraChave.toDouble(), b = m_ultimaChave.toDouble();
            const double k = a + (b - a) * double(w * N) / double(m_contagem - 1);
            const Posicao p{QVariant(), QVariant(qlonglong(std::llround(k)))};
            j.linhas = buscar(false, &p, true, quantas);
        }
        // Otherwise the rows stay blank until the anchors arrive.
    } catch (const DbError& e) {
        falhaDeLeitura(e);
    }
    return j;
}

const GradeJanelada::Linha* GradeJanelada::linha(int row) const {
    if (!m_aberta || row < 0 || row >= m_contagem) return nullptr;
    const Janela* j = janela(row / N);
    const int i = row - j->inicio;
    return i >= 0 && i < int(j->linhas.size()) ? &j->linhas[size_t(i)] : nullptr;
}

void GradeJanelada::relatarErro(const DbError& e) const {
    const QString mensagem = e.message();
    QMetaObject::invokeMethod(
        const_cast<GradeJanelada*>(this), [this, mensagem] { emit const_cast<GradeJanelada*>(this)->falhou(mensagem); },
        Qt::QueuedConnection);
}

// --- anchors ------------------------------------------------------------------------------

void GradeJanelada::iniciarAncoras() {
    pararAncoras();
    const quint64 geracao = ++m_geracao;
    auto cancelar = std::make_shared<Interrupcao>();
    m_cancelar = cancelar;
    const QString k = identificador(m_ordem.chave);
    const QString c = m_idxOrdem >= 0 ? identificador(m_ordem.colunaOrdem) : QString();
    const QString t = identificador(m_ordem.tabela);
    const bool deOutraFonte = !m_ordem.tabelaTodas.isEmpty();
    const QString fonte = deOutraFonte ? identificador(m_ordem.tabelaTodas) : t;
    const QString& filtroFonte = deOutraFonte ? m_ordem.filtroTodas : m_ordem.filtro;
    const QVariantList& valoresFonte = deOutraFonte ? m_ordem.valoresTodas : m_ordem.valoresFiltro;
    const QString sentido = m_ordem.descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString ordem = QStringLiteral(" ORDER BY ") +
                          (c.isEmpty() ? QString() : c + sentido + QStringLiteral(", ")) + k +
                          sentido;
    const QString selecao = k + (c.isEmpty() ? QString() : QStringLiteral(", ") + c);
    // Every row read by the client: the fallback when the engine refuses the block below.
    QString simples = QStringLiteral("SELECT %1 FROM %2").arg(selecao, fonte);
    if (!filtroFonte.isEmpty()) simples += QStringLiteral(" WHERE (") + filtroFonte + QLatin1Char(')');
    simples += ordem;
    // The engine walks the order and hands over every 64th position and, last, the count:
    // 15,625 rows for a million instead of a million.
    QStringList entradas;
    QString filtro;
    {
        bool aspas = false;
        int n = 0;
        for (const QChar ch : filtroFonte) {
            if (ch == QLatin1Char('\'')) aspas = !aspas;
            if (ch == QLatin1Char('?') && !aspas) {
                const QVariant& v = valoresFonte.value(n);
                QString tipo;
                switch (v.metaType().id()) {
                    case QMetaType::Double:
                    case QMetaType::Float: tipo = QStringLiteral("DOUBLE PRECISION"); break;
                    case QMetaType::QDate: tipo = QStringLiteral("DATE"); break;
                    case QMetaType::QTime: tipo = QStringLiteral("TIME"); break;
                    case QMetaType::QDateTime: tipo = QStringLiteral("TIMESTAMP"); break;
                    case QMetaType::Bool: tipo = QStringLiteral("BOOLEAN"); break;
                    case QMetaType::QString:
                    case QMetaType::QByteArray:
                        tipo = QStringLiteral("VARCHAR(8000) CHARACTER SET UTF8");
                        break;
                    default: tipo = QStringLiteral("BIGINT"); break;
                }
                entradas << QStringLiteral("P%1 %2 = ?").arg(n).arg(tipo);
                filtro += QStringLiteral(":P%1").arg(n++);
            } else {
                filtro += ch;
            }
        }
    }
    QString bloco = QStringLiteral("EXECUTE BLOCK");
    if (!entradas.isEmpty()) bloco += QStringLiteral(" (") + entradas.join(QStringLiteral(", ")) + QLatin1Char(')');
    bloco += QStringLiteral(" RETURNS (K TYPE OF COLUMN %1.%2%3, N BIGINT, FIM SMALLINT) AS\n"
                            "BEGIN\n  N = 0;\n  FIM = 0;\n  FOR SELECT %4 FROM %9%5%6 INTO :K%7 DO\n"
                            "  BEGIN\n    IF (MOD(N, %8) = 0) THEN SUSPEND;\n    N = N + 1;\n  END\n"
                            "  FIM = 1;\n  SUSPEND;\nEND")
                 .arg(t, k,
                      c.isEmpty() ? QString() : QStringLiteral(", C TYPE OF COLUMN %1.%2").arg(t, c),
                      selecao,
                      filtro.isEmpty() ? QString() : QStringLiteral(" WHERE (") + filtro + QLatin1Char(')'),
                      ordem, c.isEmpty() ? QString() : QStringLiteral(", :C"))
                 .arg(N)
                 .arg(fonte);
    const FirebirdTarget alvo = m_alvo;
    const QVariantList valores = valoresFonte;
    const bool composta = m_idxOrdem >= 0;
    m_trabalhador = QThread::create([this, geracao, cancelar, bloco, simples, alvo, valores,
                                     composta] {
        try {
            // Its own attachment: the grid's stays free for the windows meanwhile. A stale
            // count is ended on the server too, not only no longer waited for.
            ConexaoLeitura conexao(alvo);
            struct Associada {
                Interrupcao& i;
                Associada(Interrupcao& i, ConexaoLeitura& c) : i(i) { i.associar(&c); }
                ~Associada() { i.associar(nullptr); }  // before the attachment goes
            } associada(*cancelar, conexao);
            if (cancelar->interrompida()) return;
            std::vector<Posicao> ancoras;
            int total = 0;
            std::unique_ptr<ComandoLeitura> c;
            try {
                c = std::make_unique<ComandoLeitura>(conexao, bloco);
            } catch (const DbError&) {
                c.reset();  // an engine without the block: the rows come one by one
            }
            if (c) {
                c->executar(valores);
                const int fim = composta ? 3 : 2;
                while (c->proxima()) {
                    if (cancelar->interrompida()) return;
                    if (c->valor(fim).toInt() == 1) {
                        total = c->valor(fim - 1).toInt();
                        break;
                    }
                    ancoras.push_back({composta ? c->valor(1) : QVariant(), c->valor(0)});
                }
                c->fechar();
            } else {
                c = std::make_unique<ComandoLeitura>(conexao, simples);
                c->executar(valores);
                while (c->proxima()) {
                    if (cancelar->interrompida()) return;
                    if (total % N == 0)
                        ancoras.push_back({composta ? c->valor(1) : QVariant(), c->valor(0)});
                    ++total;
                }
            }
            QMetaObject::invokeMethod(
                this,
                [this, geracao, ancoras = std::move(ancoras), total]() mutable {
                    aplicarAncoras(geracao, std::move(ancoras), total);
                },
                Qt::QueuedConnection);
        } catch (const DbError& e) {
            if (!cancelar->interrompida()) relatarErro(e);
        }
    });
    m_trabalhador->start(QThread::LowPriority);
}

void GradeJanelada::pararAncoras(bool esperar) {
    if (m_trabalhador) {
        if (m_cancelar) m_cancelar->interromper();
        m_aposentados.push_back(m_trabalhador);
        m_trabalhador = nullptr;
        ++m_geracao;  // whatever it posts is stale now
    }
    // A cancelled worker ends at once (its statement ended by the engine); nobody waits for
    // it but a closing grid.
    for (auto it = m_aposentados.begin(); it != m_aposentados.end();) {
        if (esperar) (*it)->wait();
        if ((*it)->isFinished()) {
            delete *it;
            it = m_aposentados.erase(it);
        } else {
            ++it;
        }
    }
}

void GradeJanelada::aplicarAncoras(quint64 geracao, std::vector<Posicao> ancoras, int total) {
    if (geracao != m_geracao || !m_aberta) return;
    m_ancorasAnteriores.clear();
    if (m_trabalhador) {
        m_trabalhador->wait();
        delete m_trabalhador;
        m_trabalhador = nullptr;
    }
    // Nothing moves when the estimate was right: every window read starts at its anchor.
    bool iguais = total == m_contagem;
    for (auto it = m_janelas.cbegin(); iguais && it != m_janelas.cend(); ++it) {
        const int w = it.key();
        const int esperadas = std::min(N, total - w * N);
        iguais = size_t(w) < ancoras.size() && it->inicio == w * N &&
                 int(it->linhas.size()) == esperadas &&
                 comparar(posicaoDe(it->linhas.front()), ancoras[size_t(w)]) == 0;
    }
    if (iguais) {
        m_ancoras = std::move(ancoras);
        m_exata = true;
    } else {
        reorganizar([&] {
            m_ancoras = std::move(ancoras);
            m_exata = true;
            m_contagem = total;
            m_janelas.clear();
            return total;
        });
    }
    emit contagemConcluida(m_linhas);
}

void GradeJanelada::calcularAncoras() {
    if (m_aberta && !m_exata) iniciarAncoras();
}

bool GradeJanelada::contarQuandoPreciso() const {
    return m_idxOrdem < 0 && m_chaveInteira && m_ordem.filtro.isEmpty();
}

void GradeJanelada::pedirContagem() const {
    // Starting the worker changes no row the view holds: it only reports back later.
    if (m_aberta && !m_exata && !m_trabalhador && m_ancorasAutomaticas)
        const_cast<GradeJanelada*>(this)->iniciarAncoras();
}

bool GradeJanelada::esperarContagem(int milissegundos) {
    QElapsedTimer t;
    t.start();
    if (m_aberta && !m_exata && !m_trabalhador) iniciarAncoras();
    while (m_aberta && !m_exata && t.elapsed() < milissegundos) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!m_exata) QThread::msleep(2);
    }
    return m_exata;
}

// --- keys and rows ------------------------------------------------------------------------

QVariant GradeJanelada::chaveDaLinha(int row) const {
    const Linha* l = linha(row);
    return l ? (*l)[size_t(m_idxChave)] : QVariant();
}

std::optional<GradeJanelada::Posicao> GradeJanelada::posicaoDaChave(const QVariant& chave) const {
    Cronometro cronometro(m_msLeitura);
    QString sql = QStringLiteral("SELECT %1%2 FROM %3 WHERE %1 = ?")
                      .arg(identificador(m_ordem.chave),
                           m_idxOrdem >= 0 ? QStringLiteral(", ") + identificador(m_ordem.colunaOrdem)
                                           : QString(),
                           identificador(m_ordem.tabela));
    QVariantList valores{chave};
    if (!m_ordem.filtro.isEmpty()) {
        sql += QStringLiteral(" AND (") + m_ordem.filtro + QLatin1Char(')');
        valores += m_ordem.valoresFiltro;
    }
    ComandoLeitura& c = executar(sql, valores);
    if (!c.proxima()) return std::nullopt;
    Posicao p{m_idxOrdem >= 0 ? c.valor(1) : QVariant(), c.valor(0)};
    c.fechar();
    return p;
}

namespace {

// Where a value lies between two others, from 0 to 1, for the kinds a grid orders by; NaN when
// it cannot tell. Texts compare by their first characters after the prefix both ends share.
double fracaoEntre(const QVariant& a, const QVariant& b, const QVariant& x) {
    if (a.isNull() || b.isNull() || x.isNull()) return std::nan("");
    const auto numero = [](const QVariant& v, const QString& prefixo) -> double {
        switch (v.metaType().id()) {
            case QMetaType::QDate: return double(v.toDate().toJulianDay());
            case QMetaType::QDateTime: return double(v.toDateTime().toMSecsSinceEpoch());
            case QMetaType::QTime: return double(v.toTime().msecsSinceStartOfDay());
            case QMetaType::QString: {
                const QString t = v.toString();
                double r = 0, peso = 1;
                for (qsizetype i = prefixo.size(); i < prefixo.size() + 4; ++i) {
                    peso /= 65536.0;
                    r += peso * (i < t.size() ? double(t.at(i).unicode()) : 0.0);
                }
                return r;
            }
            default: {
                bool ok = false;
                const double d = v.toDouble(&ok);
                return ok ? d : std::nan("");
            }
        }
    };
    QString prefixo;
    if (a.metaType().id() == QMetaType::QString) {
        const QString sa = a.toString(), sb = b.toString();
        qsizetype n = 0;
        while (n < sa.size() && n < sb.size() && sa.at(n) == sb.at(n)) ++n;
        prefixo = sa.left(n);
    }
    const double va = numero(a, prefixo), vb = numero(b, prefixo), vx = numero(x, prefixo);
    if (std::isnan(va) || std::isnan(vb) || std::isnan(vx) || va == vb) return std::nan("");
    return std::clamp((vx - va) / (vb - va), 0.0, 1.0);
}

}  // namespace

int GradeJanelada::linhaEstimada(const Posicao& p, const std::vector<Linha>& antes,
                                 const std::vector<Linha>& desde) const {
    // Where the rows were before the grid was read again: a saved row moves by the few rows
    // written meanwhile at most.
    if (!m_ancorasAnteriores.empty()) {
        const auto depois = std::upper_bound(
            m_ancorasAnteriores.begin(), m_ancorasAnteriores.end(), p,
            [this](const Posicao& a, const Posicao& b) { return comparar(a, b) < 0; });
        if (depois != m_ancorasAnteriores.begin()) {
            const int w = int(depois - m_ancorasAnteriores.begin()) - 1;
            const Posicao& ancora = m_ancorasAnteriores[size_t(w)];
            if (comparar(ancora, p) == 0) return w * N;
            for (size_t i = 0; i < antes.size(); ++i)  // the nearest first
                if (comparar(posicaoDe(antes[i]), ancora) == 0) return w * N + int(i) + 1;
            // Rows were written before it: the next anchor may be among the rows after it.
            if (size_t(w + 1) < m_ancorasAnteriores.size())
                for (size_t i = 0; i < desde.size(); ++i)
                    if (comparar(posicaoDe(desde[i]), m_ancorasAnteriores[size_t(w + 1)]) == 0)
                        return (w + 1) * N - int(i);
            return w * N + N / 2;
        }
    }
    // Spread evenly between the first and the last row, by the leading column (or the key).
    const double f = m_idxOrdem >= 0 ? fracaoEntre(m_primeira.coluna, m_ultima.coluna, p.coluna)
                                     : fracaoEntre(m_primeira.chave, m_ultima.chave, p.chave);
    if (std::isnan(f)) return m_contagem / 2;
    return int(std::llround(f * double(m_contagem - 1)));
}

int GradeJanelada::linhaDaChave(const QVariant& chave) {
    if (!m_aberta || chave.isNull() || m_semConexao) return -1;
    // The rows already read first: where the user sees the key now.
    for (auto it = m_janelas.cbegin(); it != m_janelas.cend(); ++it)
        for (size_t i = 0; i < it->linhas.size(); ++i)
            if (compararValores(it->linhas[i][size_t(m_idxChave)], chave) == 0 &&
                it->inicio + int(i) < m_contagem)
                return it->inicio + int(i);
    try {
        const std::optional<Posicao> p = posicaoDaChave(chave);
        if (!p) return -1;
        if (m_exata && !m_ancoras.empty()) {
            // The last anchor not after the key opens the window that holds it.
            auto depois = std::upper_bound(
                m_ancoras.begin(), m_ancoras.end(), *p,
                [this](const Posicao& a, const Posicao& b) { return comparar(a, b) < 0; });
            if (depois != m_ancoras.begin()) {
                const int w = int(depois - m_ancoras.begin()) - 1;
                const Janela* j = janela(w);
                for (size_t i = 0; i < j->linhas.size(); ++i)
                    if (compararValores(j->linhas[i][size_t(m_idxChave)], chave) == 0)
                        return j->inicio + int(i);
            }
        }
        // Not counted: counting the rows before a key reads every one of them. The rows on
        // both sides of it tell when it is among the first or the last ones; elsewhere its row
        // is estimated, and the anchors, on their way, place it exactly (the view's current
        // row staying on its key). Its window is read around it so the row shows the key.
        std::vector<Linha> antes = buscar(true, &*p, false, N);  // the nearest first
        std::vector<Linha> desde = buscar(false, &*p, true, N);
        if (desde.empty() || m_contagem <= 0) return -1;  // deleted meanwhile
        int r;
        bool estimada = false;
        if (int(antes.size()) < N) {
            r = int(antes.size());
        } else if (int(desde.size()) < N) {
            r = m_contagem - int(desde.size());  // as the end is read: from the other end
        } else {
            r = std::clamp(linhaEstimada(*p, antes, desde), N, std::max(N, m_contagem - N));
            estimada = true;
            pedirContagem();
        }
        r = std::clamp(r, 0, m_contagem - 1);
        int w = r / N;
        if (estimada && m_janelas.contains(w)) {
            // Rows the views hold were placed in that window (a refresh places each of them):
            // they keep their places, this one goes to the nearest window not read yet.
            const int ultima = (m_contagem - 1) / N;
            for (int d = 1; d < ultima; ++d) {
                const int livre = w + d < ultima && !m_janelas.contains(w + d)   ? w + d
                                  : w - d > 0 && !m_janelas.contains(w - d) ? w - d
                                                                              : -1;
                if (livre < 0) continue;
                r += (livre - w) * N;
                w = livre;
                break;
            }
        }
        const int deAntes = std::min(int(antes.size()), r - w * N);
        Janela j;
        j.inicio = r - deAntes;
        for (int i = deAntes - 1; i >= 0; --i) j.linhas.push_back(std::move(antes[size_t(i)]));
        const int deDesde = std::min(int(desde.size()), std::min(N, m_contagem - w * N) - deAntes);
        for (int i = 0; i < deDesde; ++i) j.linhas.push_back(std::move(desde[size_t(i)]));
        guardarJanela(w, std::move(j));
        return r;
    } catch (const DbError& e) {
        falhaDeLeitura(e);
        return -1;
    }
}

void GradeJanelada::reorganizar(const std::function<int()>& trocarEstado) {
    QHash<int, QVariant> chavePorLinha;
    for (auto it = m_janelas.cbegin(); it != m_janelas.cend(); ++it)
        for (size_t i = 0; i < it->linhas.size(); ++i)
            chavePorLinha.insert(it->inicio + int(i), it->linhas[i][size_t(m_idxChave)]);
    const int novoTotal = trocarEstado();
    if (novoTotal > m_linhas) {
        beginInsertRows({}, m_linhas, novoTotal - 1);
        m_linhas = novoTotal;
        endInsertRows();
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList antigos = persistentIndexList();
    QModelIndexList novos;
    QHash<QString, int> novaLinha;
    for (const QModelIndex& i : antigos) {
        int r = std::min(i.row(), novoTotal - 1);
        const auto k = chavePorLinha.constFind(i.row());
        if (k != chavePorLinha.cend()) {
            const QString t = textoDaChave(*k);
            auto achada = novaLinha.constFind(t);
            if (achada == novaLinha.cend()) achada = novaLinha.insert(t, linhaDaChave(*k));
            if (*achada >= 0 && *achada < novoTotal) r = *achada;
        }
        novos << (r >= 0 ? createIndex(r, i.column()) : QModelIndex());
    }
    changePersistentIndexList(antigos, novos);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    if (novoTotal < m_linhas) {
        beginRemoveRows({}, novoTotal, m_linhas - 1);
        m_linhas = novoTotal;
        endRemoveRows();
    }
}

void GradeJanelada::atualizar() {
    if (!m_aberta) return;
    m_semConexao = false;  // the user asked: the read is tried again
    pararAncoras();
    try {
        reorganizar([this] {
            m_janelas.clear();
            // Where rows were until now: where a row is looked for until the new anchors come.
            if (m_exata && m_ancoras.size() > 1) m_ancorasAnteriores = std::move(m_ancoras);
            m_ancoras.clear();
            m_exata = false;
            m_primeiraChave = m_ultimaChave = QVariant();
            estimar();
            return m_contagem;
        });
    } catch (const DbError& e) {
        largarConexaoPerdida(e);
        throw;
    }
    if (m_exata) m_ancorasAnteriores.clear();
    if (!m_exata && m_ancorasAutomaticas && !contarQuandoPreciso()) iniciarAncoras();
}

// --- columns and the model ------------------------------------------------------------------

int GradeJanelada::indiceDaColuna(const QString& coluna) const {
    return int(m_selecao.indexOf(coluna.toUpper()));
}

QString GradeJanelada::nomeDaColuna(int coluna) const {
    return coluna >= 0 && coluna < int(m_colunas.size()) ? m_colunas[size_t(coluna)].nome
                                                         : QString();
}

FieldInfo GradeJanelada::infoDaColuna(int coluna) const {
    return coluna >= 0 && coluna < int(m_colunas.size()) ? m_colunas[size_t(coluna)].info
                                                         : FieldInfo{};
}

QVariant GradeJanelada::valor(int row, const QString& coluna) const {
    const int i = indiceDaColuna(coluna);
    const Linha* l = linha(row);
    return l && i >= 0 ? (*l)[size_t(i)] : QVariant();
}

int GradeJanelada::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_linhas;
}

int GradeJanelada::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant GradeJanelada::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_linhas || index.column() >= int(m_colunas.size()))
        return {};
    const FieldInfo& info = m_colunas[size_t(index.column())].info;
    switch (role) {
        case Qt::DisplayRole: {
            const Linha* l = linha(index.row());
            return l ? formatValue((*l)[size_t(index.column())], info) : QString();
        }
        case Qt::EditRole: {
            const Linha* l = linha(index.row());
            return l ? (*l)[size_t(index.column())] : QVariant();
        }
        case Qt::BackgroundRole: return m_corDaLinha ? m_corDaLinha(index.row()) : QVariant();
        case Qt::TextAlignmentRole:
            return ehNumerico(info.kind) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                         : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        default: return {};
    }
}

QVariant GradeJanelada::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
    if (o == Qt::Horizontal) {
        if (section < 0 || section >= int(m_colunas.size())) return {};
        const Coluna& c = m_colunas[size_t(section)];
        if (const auto t = m_ordem.titulos.constFind(c.nome); t != m_ordem.titulos.cend()) return *t;
        return c.info.label.isEmpty() ? c.nome : c.info.label;
    }
    return section + 1;
}

ConsultaPlanilha GradeJanelada::consultaPlanilha() const {
    ConsultaPlanilha c;
    QStringList lista;
    for (int i = 0; i < int(m_colunas.size()); ++i) {
        const Coluna& col = m_colunas[size_t(i)];
        const auto e = m_expressoes.constFind(col.nome);
        lista << (e == m_expressoes.constEnd()
                      ? identificador(col.nome)
                      : QStringLiteral("(%1) AS %2").arg(*e, identificador(col.nome)));
        c.colunas.push_back({col.nome, headerData(i, Qt::Horizontal).toString(), col.info});
    }
    auto [sql, valores] = consultaDaGrade(m_ordem);
    const QString todas = QStringLiteral("SELECT * FROM ");
    Q_ASSERT(sql.startsWith(todas));
    c.sql = QStringLiteral("SELECT %1 FROM ").arg(lista.join(QStringLiteral(", "))) + sql.mid(todas.size());
    c.valores = valores;
    return c;
}

std::pair<QString, QVariantMap> consultaDaGrade(const OrdemGrade& o) {
    QString filtro;
    QVariantMap valores;
    for (const QChar ch : o.filtro) {
        if (ch != QLatin1Char('?')) {
            filtro += ch;
            continue;
        }
        const QString nome = QStringLiteral("f%1").arg(valores.size() + 1);
        valores.insert(nome, o.valoresFiltro.value(int(valores.size())));
        filtro += QLatin1Char(':') + nome;
    }
    const QString direcao = o.descendente ? QStringLiteral(" DESC") : QString();
    QString ordem = o.chave + direcao;
    if (!o.colunaOrdem.isEmpty()) ordem.prepend(o.colunaOrdem + direcao + QStringLiteral(", "));
    QString sql = QStringLiteral("SELECT * FROM ") + o.tabela;
    if (!filtro.isEmpty()) sql += QStringLiteral(" WHERE ") + filtro;
    return {sql + QStringLiteral(" ORDER BY ") + ordem, valores};
}

}  // namespace plataforma

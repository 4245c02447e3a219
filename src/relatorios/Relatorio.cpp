/*
 * Lays out and prints a report from a template over named record sets. preparar reads the
 * template, opens the listed query or takes the rows handed over, resolves every column the
 * template reads, prepares the sub-band statements and the other sets' first rows, and sizes the
 * detail's columns. Each row is read from the query once and appended to a temporary spool file.
 * paginar walks forward page by page and keeps an Estado snapshot every kPaginasPorMarca pages,
 * and desenharPagina replays from the nearest snapshot. encher turns rows into a queue of units
 * (group headers and footers, detail, sub-rows, empty notice, summary) that pagina fits between
 * header and footer; PDF, printing and CSV first finish the pagination.
 */
#include "Relatorio.h"

#include "Planilha.h"

#include <QBuffer>
#include <QDataStream>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QTextLayout>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "Dataset.h"
#include "DbError.h"
#include "CodigoPix.h"
#include "Dinheiro.h"
#include "LeituraFirebird.h"
#include "Modelo.h"
#include "Qr.h"
#include "funcaoMoedaExtenso.h"

namespace relatorios {

namespace {

// The connection used when a record set names none.
const QString kConexaoPadrao = QStringLiteral("Banco");

// A read that failed (perhaps a lost connection: the failure is looked at), told plainly.
QString falhaDeLeitura(const QString& tecnico) {
    // The platform is told of the failure before the message is built; the driver's own text goes
    // inside the quotes.
    plataforma::noteDatabaseFailure();
    return QStringLiteral("Não foi possível ler os dados do relatório.\r\rDados técnicos do erro: \"%1\"").arg(tecnico);
}
// Every length in this file is in tenths of a millimetre, like the template positions after
// reading.
constexpr double kPadding = 8;   // 0.8 mm around a cell's text
// A4 in tenths of a millimetre; landscape swaps the two.
constexpr double kA4Largura = 2100, kA4Altura = 2970;
// Page 40 is drawn from the mark taken at page 32, after laying out pages 32 to 39 without drawing
// them.
constexpr int kPaginasPorMarca = 16;
// Rows read ahead, before the first page, to size the columns from what they print. A
// longer list sizes them from its first rows; a later value that does not fit its column
// prints in a smaller font instead of being cut.
constexpr qint64 kLinhasMedidas = 25000;

// Two decimals with a decimal comma and dot thousands, for example 1234.5 gives "1.234,50".
QLocale brasil() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

QFont fonte(double pontos, bool negrito = false, bool italico = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Converts points to the device's unit: one point is 25.4/72 mm, so 9 pt is 9 × 254 / 72 =
    // 31.75, rounded to 32 tenths. The size is never below 1.
    f.setPixelSize(qMax(1, int(std::lround(pontos * 254.0 / 72.0))));
    f.setBold(negrito);
    f.setItalic(italico);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Letters drawn one by one, without ligatures ("fi", "fl"), so a PDF reader finds the
    // words as they are spelled.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Values that are read as a whole (amounts, numbers, dates, and the values typed into an entry
// mask: telephones, postal codes, taxpayer numbers) are never wrapped.
bool numaLinha(const plataforma::FieldInfo& i) {
    using K = plataforma::FieldInfo::Kind;
    const K k = i.kind;
    // A field with an input mask counts as whole whatever its kind.
    return k == K::Money || k == K::Integer || k == K::Number || k == K::Date || k == K::Time || k == K::DateTime ||
           !i.mask.isEmpty();
}

// The font that puts a line in a width: the given one, or a smaller size of it when the
// line does not fit, so nothing is cut.
QFont cabendo(const QString& s, const QFont& f, double largura) {
    // Measured before the checks below; an empty text, a text that fits, or a non-positive width
    // keeps the font as it is.
    const double w = QFontMetricsF(f).horizontalAdvance(s);
    if (s.isEmpty() || w <= largura || largura <= 0) return f;
    QFont menor = f;
    // First guess in proportion: a 40-pixel font that measures 300 in a width of 240 starts at
    // floor(40 × 240 / 300) = 32 pixels.
    int px = int(std::floor(f.pixelSize() * largura / w));
    menor.setPixelSize(qMax(1, px));
    while (px > 1 && QFontMetricsF(menor).horizontalAdvance(s) > largura) menor.setPixelSize(--px);
    return menor;
}

// One line in its box, in a smaller font when it does not fit.
void desenharLinhaInteira(QPainter& p, const QRectF& r, const QString& s, const QFont& f, Qt::Alignment a) {
    // An empty value draws nothing, not even an empty font change.
    if (s.isEmpty()) return;
    const QFont g = cabendo(s, f, r.width());
    p.setFont(g);
    // TextDontClip: a line still too wide at 1 pixel overflows its box instead of vanishing.
    p.drawText(QRectF(r.left(), r.top(), r.width(), r.height()), a | Qt::AlignVCenter | Qt::TextDontClip, s);
}

// Esquerda and any value not listed map to left alignment.
Qt::Alignment alinhamento(Alinhar a) {
    switch (a) {
        case Alinhar::Direita: return Qt::AlignRight;
        case Alinhar::Centro: return Qt::AlignHCenter;
        default: return Qt::AlignLeft;
    }
}

// Wrapped text: at word boundaries, inside a word only when the word alone is too wide, so a
// long text grows downwards and is never cut.
struct Texto {
    // One line only when there is no explicit newline and the whole text fits the width.
    static bool umaLinha(const QString& s, const QFont& f, double largura) {
        return !s.contains(QLatin1Char('\n')) && QFontMetricsF(f).horizontalAdvance(s) <= largura;
    }
    // An empty text still takes one font line, so an empty cell keeps the row's height.
    static double altura(const QString& s, const QFont& f, double largura) {
        if (s.isEmpty() || umaLinha(s, f, largura)) return QFontMetricsF(f).height();
        QTextLayout l;
        return dispor(l, s, f, largura, Qt::AlignLeft);
    }
    // Newlines become QChar::LineSeparator so the layout breaks there inside one paragraph. Each
    // line gets at least a width of 1, so a zero width still lays out; the result is the total
    // height of the lines.
    static double dispor(QTextLayout& l, const QString& s, const QFont& f, double largura, Qt::Alignment a) {
        QString t = s;
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        l.setText(t);
        l.setFont(f);
        QTextOption o;
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        o.setAlignment(a);
        l.setTextOption(o);
        l.beginLayout();
        double y = 0;
        for (QTextLine linha = l.createLine(); linha.isValid(); linha = l.createLine()) {
            linha.setLineWidth(qMax(1.0, largura));
            linha.setPosition(QPointF(0, y));
            y += linha.height();
        }
        l.endLayout();
        return y;
    }
    // A text that fits takes a one-line box drawn from its top. Otherwise the wrapped layout is
    // drawn from the top-left corner and may run below r; the box's height is not used.
    static void desenhar(QPainter& p, const QRectF& r, const QString& s, const QFont& f, Qt::Alignment a) {
        if (s.isEmpty()) return;
        p.setFont(f);
        if (umaLinha(s, f, r.width())) {
            p.drawText(QRectF(r.left(), r.top(), r.width(), QFontMetricsF(f).height() + 1), a | Qt::AlignTop, s);
            return;
        }
        QTextLayout l;
        dispor(l, s, f, r.width(), a);
        l.draw(&p, r.topLeft());
    }
};

// Running sums per column of the row layout: cents for Money columns, plain numbers for Integer
// and Number. Both vectors stay empty until the first row.
struct Acumulador {
    std::vector<qint64> centavos;
    std::vector<double> numeros;
    qint64 contagem = 0;
};

// One piece of the band stream. indice is the group or sub-band index; linha is the master row and
// sublinha a sub-band's row. acum is a copy of the accumulator for a footer or the summary, and
// numero is the detail's 1-based ordinal, used for striping.
struct Unidade {
    enum class Tipo { CabGrupo, Detalhe, SubTitulo, SubLinha, RodGrupo, Vazio, Resumo };
    Tipo tipo = Tipo::Detalhe;
    int indice = 0;
    QVariantList linha;
    QVariantList sublinha;
    Acumulador acum;
    qint64 numero = 0;
    double cortado = 0;  // height already drawn on earlier pages (a unit taller than a page)
};

// Everything needed to resume the layout at a page's start. Copying it, queue included, is what a
// page mark stores.
struct Estado {
    // A byte offset into the spool file, not a row count.
    qint64 posicao = 0;  // next row in the spool
    qint64 lidas = 0;
    bool comecou = false;
    bool terminou = false;
    // chaves holds the group keys of the last row read, and ultima that row itself, for the footer
    // expressions of the group it closes.
    QVariantList chaves;
    QVariantList ultima;
    std::vector<Acumulador> grupos;
    Acumulador total;
    std::deque<Unidade> fila;
};

// The value of an expression inside [ ].
struct Contexto {
    // Without a row, column expressions print empty; paginas is -1 while the page count is not yet
    // known.
    const QVariantList* linha = nullptr;
    const Acumulador* acum = nullptr;
    int pagina = 0;
    int paginas = -1;
};

}  // namespace

// The whole state of one report, owned by Relatorio through d.
struct Relatorio::Dados {
    Modelo modelo;
    // The listed record set: its query, its columns (only those the template uses are kept).
    std::unique_ptr<QSqlQuery> consulta;
    std::shared_ptr<const Tabela> tabela;  // or the rows the caller handed over
    // The next handed-over row to read, when tabela is used instead of a query.
    int proximaDaTabela = 0;
    // colunas, indice, posNaConsulta and info run in parallel. Position c of every row holds
    // column colunas[c], and posNaConsulta[c] is -1 when that column is not read from the record
    // set.
    QStringList colunas;
    QHash<QString, int> indice;
    std::vector<int> posNaConsulta;
    std::vector<plataforma::FieldInfo> info;
    bool consultaAcabou = false;
    // Worked-out columns: where each goes in a row, and where the columns it reads are.
    struct ColunaCalculada {
        // The position in the row the worked-out value is written to; le lists the positions of
        // its inputs.
        int coluna = 0;
        std::vector<int> le;
        Calculada calculada;
    };
    std::vector<ColunaCalculada> calculadas;

    // Sub-bands' record sets: one statement each, prepared once and run for every master
    // row on a reading attachment of its own (one read-only transaction for the whole list).
    // Through the Qt driver each run started and committed a transaction of its own and asked
    // the catalogue about every column again: the count of a list of 200,000 attendances
    // slowed down as it went and never ended.
    std::vector<std::unique_ptr<plataforma::ConexaoLeitura>> leituras;
    struct Sub {
        std::unique_ptr<plataforma::ComandoLeitura> comando;
        // Each '?' of the statement, in order: the master row's column it takes (>= 0), or
        // -1 for the fixed value beside it.
        std::vector<int> daLinha;
        // The same length as daLinha: the holes for master columns are filled anew for every row.
        QVariantList fixos;
        QStringList colunas;
        // Found by name, in any case, among the statement's result columns.
        std::vector<int> posicoes;  // where each printed column is in the statement's result
        std::vector<plataforma::FieldInfo> info;
    };
    std::vector<Sub> subs;

    // The pending commands also run on these attachments, so they are released before the
    // attachments go back.
    ~Dados() {
        subs.clear();  // the statements go before their attachments
        pendentes.clear();
        for (auto& c : leituras) plataforma::devolverConexaoLeitura(std::move(c));
    }

    // Other record sets: their first row (company data and the like).
    QHash<QString, QHash<QString, QVariant>> outros;
    // Those only the summary prints (the figures of the whole list, an aggregate over every
    // row): prepared with the report, read when the pages reach the summary, so page 1
    // does not wait for them.
    struct Pendente {
        std::unique_ptr<plataforma::ComandoLeitura> comando;
        QVariantList valores;
    };
    // Keyed by set name. Emptied once read, so the summary's sets are queried only once.
    std::map<QString, Pendente> pendentes;
    QHash<QString, QSet<QString>> colunasOutros;
    // Keyed "Conjunto.COLUNA", as image items and the company block name them.
    QHash<QString, QImage> imagens;

    // Filled only when there are sub-bands, since rows without sub-bands go straight to the spool
    // while measuring.
    std::deque<QVariantList> adiantadas;  // read to measure the columns, not yet in the spool
    QTemporaryFile spool;
    // A second read-only handle on the same file, so replaying never moves the position the spool
    // writes at.
    QFile leitor;
    // The end of the last complete record; lerLinha treats any position at or past it as needing a
    // new row.
    qint64 escritos = 0;
    // Set after each write; the reader flushes the spool before seeking so it sees the buffered
    // bytes.
    bool sujo = false;

    // The detail's columns as laid out from what they print (x and width of each).
    std::vector<std::pair<double, double>> colunasMedidas;
    // Kept apart from the pages' own error so the read-ahead rows still print before the failure
    // is told.
    QString erroAdiante;  // a failure while reading ahead, told when the pages reach it

    // Where paginar stopped; inicios[k] is the state at the start of page k × kPaginasPorMarca.
    Estado corrente;
    std::vector<Estado> inicios;
    // Taken once, so [DATA] and [HORA] are the same on every page however long the layout takes.
    QDateTime impressoEm = QDateTime::currentDateTime();

    double largura() const { return modelo.paisagem ? kA4Altura : kA4Largura; }
    double altura() const { return modelo.paisagem ? kA4Largura : kA4Altura; }
    // Portrait A4 with the default 10 mm margins: 2100 − 2 × 100 = 1900.
    double util() const { return largura() - 2 * modelo.margem; }

    // x and width of each column of the tabular detail.
    std::vector<std::pair<double, double>> posicoes(const std::vector<Coluna>& cs, double recuo) const {
        // The measured layout serves only the main detail without indent; sub-bands (indented) and
        // unmeasured lists are laid out from the template widths.
        if (&cs == &modelo.colunas && recuo == 0 && !colunasMedidas.empty()) return colunasMedidas;
        std::vector<std::pair<double, double>> r;
        double fixo = 0;
        int livres = 0;
        // Fixed widths are summed and the columns without a width are counted.
        for (const Coluna& c : cs) c.largura > 0 ? fixo += c.largura : ++livres;
        const double total = util() - recuo;
        // With a usable width of 1900, fixed columns of 600 and 600 and one free column, the free
        // one gets 700. If the fixed ones add to 2400, each shrinks by 1900/2400 and the free ones
        // get 0.
        const double sobra = livres ? qMax(0.0, (total - fixo) / livres) : 0;
        const double fator = fixo > total ? total / fixo : 1.0;
        double x = modelo.margem + recuo;
        for (const Coluna& c : cs) {
            const double w = c.largura > 0 ? c.largura * fator : sobra;
            r.emplace_back(x, w);
            x += w;
        }
        return r;
    }

    // Null and invalid values print empty, and text blobs stored as bytes are read as UTF-8.
    QString formatar(const QVariant& v, const plataforma::FieldInfo& i) const {
        if (v.isNull() || !v.isValid()) return {};
        if (i.kind == plataforma::FieldInfo::Kind::TextBlob)
            return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        // A double in a column the catalogue does not describe (a Text kind without a label) gets
        // two decimals: 1234.5 prints "1.234,50".
        if (v.typeId() == QMetaType::Double && i.kind == plataforma::FieldInfo::Kind::Text && i.label.isEmpty())
            return brasil().toString(v.toDouble(), 'f', 2);
        return plataforma::formatValue(v, i);
    }

    // An unknown name, or a row shorter than the index, prints empty.
    QString campo(const QVariantList& linha, const QString& nome) const {
        const int c = indice.value(nome, -1);
        return c >= 0 && c < linha.size() ? formatar(linha.at(c), info[c]) : QString();
    }

    // The vectors are sized on first use. A null value adds nothing but the row still counts in
    // contagem, and text columns are only counted.
    void acumular(Acumulador& a, const QVariantList& linha) const {
        if (a.centavos.empty()) {
            a.centavos.assign(colunas.size(), 0);
            a.numeros.assign(colunas.size(), 0);
        }
        ++a.contagem;
        for (int c = 0; c < colunas.size(); ++c) {
            const QVariant& v = linha.at(c);
            if (v.isNull()) continue;
            if (info[c].kind == plataforma::FieldInfo::Kind::Money)
                a.centavos[c] += plataforma::toCents(v);
            else if (info[c].kind == plataforma::FieldInfo::Kind::Integer ||
                     info[c].kind == plataforma::FieldInfo::Kind::Number)
                a.numeros[c] += v.toDouble();
        }
    }

    // An unknown column prints empty, and a missing or still empty accumulator prints zero. Money
    // goes through Dinheiro's display, integers are rounded, and other kinds get two decimals.
    QString soma(const Acumulador* a, const QString& nome) const {
        const int c = indice.value(nome, -1);
        if (c < 0) return {};
        const qint64 cent = a && !a->centavos.empty() ? a->centavos[c] : 0;
        const double num = a && !a->numeros.empty() ? a->numeros[c] : 0;
        switch (info[c].kind) {
            case plataforma::FieldInfo::Kind::Money: return Dinheiro::deCentavos(cent).exibicao();
            case plataforma::FieldInfo::Kind::Integer: return QString::number(qint64(std::llround(num)));
            default: return brasil().toString(num, 'f', 2);
        }
    }

    // For EXTENSO(SOMA(...)): money as summed, numbers times 100 rounded, so 12.345 gives 1235
    // cents.
    qint64 somaCentavos(const Acumulador* a, const QString& nome) const {
        const int c = indice.value(nome, -1);
        if (c < 0 || !a || a->centavos.empty()) return 0;
        if (info[c].kind == plataforma::FieldInfo::Kind::Money) return a->centavos[c];
        return std::llround(a->numeros[c] * 100);
    }

    // Names are matched in upper case, in this order: fixed names, SOMA and EXTENSO,
    // "Conjunto.COLUNA", then a column of the current row.
    QString avaliar(const QString& e, const Contexto& x) const {
        const QString t = e.trimmed();
        const QString u = t.toUpper();
        if (u == QLatin1String("PAGINA")) return QString::number(x.pagina + 1);
        if (u == QLatin1String("PAGINAS")) return x.paginas > 0 ? QString::number(x.paginas) : QStringLiteral("…");
        if (u == QLatin1String("DATA")) return impressoEm.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (u == QLatin1String("HORA")) return impressoEm.time().toString(QStringLiteral("HH:mm"));
        if (u == QLatin1String("TITULO")) return modelo.titulo;
        if (u == QLatin1String("CONTAGEM")) return QString::number(x.acum ? x.acum->contagem : 0);
        static const QRegularExpression funcao(QStringLiteral("^(SOMA|EXTENSO)\\((.*)\\)$"));
        // EXTENSO(SOMA(X)) gives the summed cents in words, and EXTENSO(X) the current row's value
        // in words. Money goes through cents, other kinds through a double.
        if (const auto m = funcao.match(u); m.hasMatch()) {
            const QString arg = m.captured(2).trimmed();
            if (m.captured(1) == QLatin1String("SOMA")) return soma(x.acum, arg);
            if (const auto s = funcao.match(arg); s.hasMatch() && s.captured(1) == QLatin1String("SOMA"))
                return funcaoMoedaExtensoCentavos(somaCentavos(x.acum, s.captured(2).trimmed()));
            const int c = indice.value(arg, -1);
            if (c < 0 || !x.linha) return {};
            const QVariant v = x.linha->at(c);
            if (v.isNull()) return {};
            return info[c].kind == plataforma::FieldInfo::Kind::Money
                       ? funcaoMoedaExtensoCentavos(plataforma::toCents(v))
                       : funcaoMoedaExtenso(v.toDouble());
        }
        // The set name is taken as written, so it must match the name the caller offers; the
        // column is upper-cased and formatted by the catalogue's description of that column name.
        if (t.contains(QLatin1Char('.'))) {
            const QString conjunto = t.section(QLatin1Char('.'), 0, 0);
            const QString coluna = t.section(QLatin1Char('.'), 1).toUpper();
            const QVariant v = outros.value(conjunto).value(coluna);
            return formatar(v, plataforma::fieldInfo(QString(), coluna).value_or(plataforma::FieldInfo{}));
        }
        return x.linha ? campo(*x.linha, u) : QString();
    }

    // Brackets do not nest: in "[A[B]" the expression is "A[B". A '[' without a closing ']' is
    // copied with everything after it.
    QString expandir(const QString& s, const Contexto& x) const {
        if (!s.contains(QLatin1Char('['))) return s;
        QString r;
        int i = 0;
        while (i < s.size()) {
            const int a = s.indexOf(QLatin1Char('['), i);
            const int f = a < 0 ? -1 : s.indexOf(QLatin1Char(']'), a);
            if (a < 0 || f < 0) {
                r += s.mid(i);
                break;
            }
            r += s.mid(i, a - i);
            r += avaliar(s.mid(a + 1, f - a - 1), x);
            i = f + 1;
        }
        return r;
    }

    // The names an expression reads from the listed record set, or from another one.
    void nomesUsados(const QString& s, QSet<QString>& principal, QHash<QString, QSet<QString>>& de) const {
        // Non-greedy up to the first ']', the same split expandir uses.
        static const QRegularExpression expr(QStringLiteral("\\[([^\\]]*)\\]"));
        for (auto it = expr.globalMatch(s); it.hasNext();) {
            // The expression's text as written, trimmed; the copy u is upper-cased.
            QString e = it.next().captured(1).trimmed();
            QString u = e.toUpper();
            static const QStringList fixos = {QStringLiteral("PAGINA"), QStringLiteral("PAGINAS"), QStringLiteral("DATA"),
                                              QStringLiteral("HORA"), QStringLiteral("TITULO"), QStringLiteral("CONTAGEM")};
            if (fixos.contains(u)) continue;
            static const QRegularExpression funcao(QStringLiteral("^(SOMA|EXTENSO)\\((.*)\\)$"));
            // Functions are unwrapped until none is left, so EXTENSO(SOMA(VALOR)) records VALOR.
            while (true) {
                const auto m = funcao.match(u);
                if (!m.hasMatch()) break;
                u = m.captured(2).trimmed();
                e = u;
            }
            if (e.contains(QLatin1Char('.')))
                de[e.section(QLatin1Char('.'), 0, 0)].insert(e.section(QLatin1Char('.'), 1).toUpper());
            else
                principal.insert(u);
        }
    }


    // ---- the columns, sized from what they print --------------------------------------------
    // Reads rows ahead into the spool (they are read once either way) and lays the detail's
    // columns out: each fixed column as wide as its widest value, its totals (in bold) and
    // the longest word of its title; the columns without a width share what is left. Texts
    // that do not fit the page wrap in the width the template gave them.
    void medirColunas() {
        // Nothing to measure without tabular columns, or in documents mode, where records sit at
        // fixed places.
        const size_t n = modelo.colunas.size();
        if (n == 0 || modelo.porPagina > 0) return;
        const QFont normal = fonte(modelo.fonte), negrito = fonte(modelo.fonte, true);
        // Every digit has the same width: "R$ 1.234,50" measures as "R$ 0.000,00".
        QHash<QString, double> medidas[2];
        // Digits are replaced by '0' in the cache key, so 25,000 amounts of a few shapes take a
        // handful of real measurements; bold and normal keep separate caches.
        auto medir = [&](const QString& s, bool b) {
            QString chave = s;
            for (QChar& ch : chave)
                if (ch.isDigit()) ch = QLatin1Char('0');
            auto& m = medidas[b ? 1 : 0];
            if (const auto it = m.constFind(chave); it != m.constEnd()) return *it;
            const double w = QFontMetricsF(b ? negrito : normal).horizontalAdvance(s);
            m.insert(chave, w);
            return w;
        };
        std::vector<int> idx(n);
        // A title on one line when there is room, else wrapped between its words.
        std::vector<double> titulo(n, 0), palavra(n, 0), valor(n, 0);
        // Each title is measured whole and word by word in bold; the longest word is the narrowest
        // the column may get.
        for (size_t c = 0; c < n; ++c) {
            idx[c] = indice.value(modelo.colunas[c].campo, -1);
            titulo[c] = medir(modelo.colunas[c].titulo, true);
            for (const QString& p : modelo.colunas[c].titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                palavra[c] = qMax(palavra[c], medir(p, true));
        }
        // Totals are measured only when some group footer or the summary prints them.
        const int ng = int(modelo.grupos.size());
        bool totais = modelo.resumo.totais;
        for (const Grupo& g : modelo.grupos) totais = totais || g.rodape.totais;
        std::vector<Acumulador> doGrupo(static_cast<size_t>(ng));
        Acumulador geral;
        QVariantList chaves;
        auto medirTotais = [&](const Acumulador& a) {
            for (size_t c = 0; c < n; ++c) {
                const Coluna& col = modelo.colunas[c];
                if (col.total.isEmpty()) continue;
                valor[c] = qMax(valor[c], medir(col.total == QLatin1String("CONTAGEM") ? QString::number(a.contagem)
                                                                                     : soma(&a, col.campo), true));
            }
        };
        QVariantList linha;
        std::vector<QList<QVariantList>> sublinhas;
        qint64 lidas = 0;
        bool fim = false;
        while (lidas < kLinhasMedidas) {
            // With sub-bands, the rows measured wait for their sub-rows until the pages reach
            // them: page 1 does not wait for thousands of sub-band statements.
            const bool lida = subs.empty() ? lerDaConsulta(linha, sublinhas, erroAdiante) : lerMestre(linha, erroAdiante);
            if (lida && !subs.empty()) adiantadas.push_back(linha);
            if (!lida) {
                // fim is true only when the list ended cleanly; after a read error the final
                // totals are not measured, and the error waits in erroAdiante.
                fim = erroAdiante.isEmpty();
                break;
            }
            // Only fixed-width columns are measured by their values; free columns are sized from
            // what is left and their titles.
            for (size_t c = 0; c < n; ++c)
                if (idx[c] >= 0 && modelo.colunas[c].largura > 0)
                    valor[c] = qMax(valor[c], medir(formatar(linha.at(idx[c]), info[size_t(idx[c])]), false));
            if (totais) {
                // mudou is the first group level whose key changed, ng when none did. With groups
                // [CIDADE, BAIRRO] and only BAIRRO changing, mudou is 1.
                int mudou = ng;
                if (lidas == 0) mudou = 0;
                else
                    for (int g = 0; g < ng; ++g)
                        if (linha.at(indice.value(modelo.grupos[g].coluna)) != chaves.at(g)) {
                            mudou = g;
                            break;
                        }
                // The closing groups' totals are measured before their sums restart.
                for (int g = mudou; g < ng; ++g) {
                    if (lidas > 0) medirTotais(doGrupo[size_t(g)]);
                    doGrupo[size_t(g)] = Acumulador();
                }
                chaves.clear();
                for (int g = 0; g < ng; ++g) {
                    chaves << linha.at(indice.value(modelo.grupos[g].coluna));
                    acumular(doGrupo[size_t(g)], linha);
                }
                acumular(geral, linha);
            }
            ++lidas;
        }
        if (fim && totais) {
            // The groups still open at the end, and the grand total, are measured only when every
            // row was read.
            if (lidas > 0)
                for (const Acumulador& a : doGrupo) medirTotais(a);
            medirTotais(geral);
        }

        const double total = util();
        // A column that wraps: its value kind is not one kept whole, or it is not among the row's
        // columns.
        auto texto = [&](size_t c) { return idx[c] < 0 || !numaLinha(info[size_t(idx[c])]); };
        std::vector<double> w(n, 0);
        double doModelo = 0;
        int livres = 0;
        for (size_t c = 0; c < n; ++c) modelo.colunas[c].largura > 0 ? doModelo += modelo.colunas[c].largura : ++livres;
        auto somaFixas = [&] {
            double t = 0;
            for (size_t c = 0; c < n; ++c)
                if (modelo.colunas[c].largura > 0) t += w[c];
            return t;
        };
        // A fixed column's natural width is its widest title or value plus the padding on both
        // sides.
        for (size_t c = 0; c < n; ++c)
            if (modelo.colunas[c].largura > 0) w[c] = qMax(titulo[c], valor[c]) + 2 * kPadding;
        // The columns without a width keep what the template left them, up to 5 cm: texts of
        // fixed columns that would take it give back what they need beyond their template
        // width (and wrap there), in proportion.
        const double piso = livres ? qMin(qMax(0.0, total - doModelo) / livres, 500.0) : 0;
        if (const double falta = piso * livres - (total - somaFixas()); falta > 0) {
            // The shortfall is shared only among wrapping fixed columns wider than their template
            // width.
            double excesso = 0;
            for (size_t c = 0; c < n; ++c)
                if (modelo.colunas[c].largura > 0 && texto(c)) excesso += qMax(0.0, w[c] - modelo.colunas[c].largura);
            // parte is the share of that excess each one gives back, at most all of it. No column
            // gets narrower than its longest title word.
            const double parte = excesso > 0 ? qMin(1.0, falta / excesso) : 0;
            for (size_t c = 0; c < n; ++c)
                if (modelo.colunas[c].largura > 0 && texto(c) && w[c] > modelo.colunas[c].largura)
                    w[c] = qMax(palavra[c] + 2 * kPadding, w[c] - (w[c] - modelo.colunas[c].largura) * parte);
        }
        const double resto = total - somaFixas();
        if (livres) {
            // Free columns share what is left, but never go below their longest title word or
            // below min(piso, 150).
            for (size_t c = 0; c < n; ++c)
                if (modelo.colunas[c].largura <= 0)
                    w[c] = std::max({resto / livres, palavra[c] + 2 * kPadding, qMin(piso, 150.0)});
        } else if (resto > 0) {
            // Without free columns, the room left over goes to the fixed columns in proportion to
            // their template widths.
            for (size_t c = 0; c < n; ++c) w[c] += resto * modelo.colunas[c].largura / doModelo;
        }
        double soma = 0;
        for (double x : w) soma += x;
        // Wider than the page even so: every column in proportion; what still does not fit
        // its column prints smaller.
        const double fator = soma > total ? total / soma : 1.0;
        double x = modelo.margem;
        colunasMedidas.clear();
        for (size_t c = 0; c < n; ++c) {
            colunasMedidas.emplace_back(x, w[c] * fator);
            x += w[c] * fator;
        }
    }

    // Runs each pending statement once and keeps its first row under upper-cased column names. A
    // statement without rows leaves an empty row, so its expressions print empty. The list is
    // emptied only after all of them succeed.
    bool lerPendentes(QString& erro) {
        try {
            for (auto& [conjunto, p] : pendentes) {
                QHash<QString, QVariant> linha;
                p.comando->executar(p.valores);
                if (p.comando->proxima()) {
                    const auto& cs = p.comando->colunas();
                    for (int i = 0; i < int(cs.size()); ++i) {
                        QVariant v = p.comando->valor(i);
                        // Byte values are read as UTF-8 text.
                        if (v.typeId() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
                        linha.insert(cs[size_t(i)].nome.toUpper(), v);
                    }
                    p.comando->fechar();
                }
                outros.insert(conjunto, linha);
            }
        } catch (const plataforma::DbError& e) {
            erro = falhaDeLeitura(QString::fromStdString(e.what()));
            return false;
        }
        pendentes.clear();
        return true;
    }

    // ---- the spool --------------------------------------------------------------------
    // The next row of the listed record set, without its sub-rows.
    bool lerMestre(QVariantList& linha, QString& erro) {
        // After the end or a failure has been seen, every later call returns false.
        if (consultaAcabou) return false;
        if (tabela) {
            if (proximaDaTabela >= tabela->linhas.size()) {
                consultaAcabou = true;
                return false;
            }
            const QVariantList& daTabela = tabela->linhas.at(proximaDaTabela++);
            linha.clear();
            // Handed-over rows are rearranged into the report's column order; a row shorter than a
            // position gives an invalid value there.
            for (int c = 0; c < colunas.size(); ++c)
                linha << (posNaConsulta[c] < 0 ? QVariant() : daTabela.value(posNaConsulta[c]));
        } else if (!consulta->next()) {
            consultaAcabou = true;
            // next() returns false both at the end and on a failure; only lastError tells them
            // apart, and the query is released either way.
            if (consulta->lastError().isValid()) erro = falhaDeLeitura(consulta->lastError().text());
            consulta.reset();
            return false;
        } else {
            linha.clear();
            for (int c = 0; c < colunas.size(); ++c) {
                if (posNaConsulta[c] < 0) {
                    linha << QVariant();
                    continue;
                }
                QVariant v = consulta->value(posNaConsulta[c]);
                // Text blobs come as bytes and are decoded; fixed-width text is trimmed of its
                // padding.
                if (info[c].kind == plataforma::FieldInfo::Kind::TextBlob && v.typeId() == QMetaType::QByteArray)
                    v = QString::fromUtf8(v.toByteArray());
                else if (info[c].kind == plataforma::FieldInfo::Kind::FixedText)
                    v = v.toString().trimmed();
                linha << v;
            }
        }
        // Worked-out values are filled after every read column, from the positions their inputs
        // resolved to in preparar.
        for (const ColunaCalculada& cc : calculadas) {
            QVariantList valores;
            for (const int i : cc.le) valores << linha.at(i);
            linha[cc.coluna] = cc.calculada.valor(valores);
        }
        return true;
    }

    // The next row with its sub-rows, written to the spool.
    bool lerDaConsulta(QVariantList& linha, std::vector<QList<QVariantList>>& sublinhas, QString& erro) {
        // The rows read ahead for measuring are used first, so none is read twice or lost.
        if (!adiantadas.empty()) {
            linha = std::move(adiantadas.front());
            adiantadas.pop_front();
        } else if (!lerMestre(linha, erro)) {
            return false;
        }
        sublinhas.assign(subs.size(), {});
        try {
            for (size_t s = 0; s < subs.size(); ++s) {
                Sub& sub = subs[s];
                QVariantList valores = sub.fixos;
                // Each master marker is replaced by this row's value; the fixed values stay as
                // they were bound.
                for (size_t i = 0; i < sub.daLinha.size(); ++i)
                    if (sub.daLinha[i] >= 0) valores[qsizetype(i)] = linha.at(sub.daLinha[i]);
                sub.comando->executar(valores);
                while (sub.comando->proxima()) {
                    QVariantList l;
                    for (const int c : sub.posicoes) {
                        QVariant v = sub.comando->valor(c);
                        if (v.typeId() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
                        l << v;
                    }
                    sublinhas[s] << l;
                }
            }
        } catch (const plataforma::DbError& e) {
            erro = falhaDeLeitura(QString::fromStdString(e.what()));
            // A sub-band failure ends the whole list, like a failure of the master query.
            consultaAcabou = true;
            return false;
        }
        // A record is the row, the number of sub-bands, then each sub-band's rows. It is appended
        // at the spool's write position, which is always its end.
        QDataStream out(&spool);
        out << linha << quint32(sublinhas.size());
        for (const auto& s : sublinhas) out << s;
        // escritos moves only after the whole record is written, so a reader never stops halfway
        // into one.
        escritos = spool.pos();
        sujo = true;
        return true;
    }

    // A position at or past the written end reads a new row, which appends it to the spool and
    // moves this state to the new end. A position inside the spool replays the stored record.
    bool lerLinha(Estado& e, QVariantList& linha, std::vector<QList<QVariantList>>& sublinhas, QString& erro) {
        if (e.posicao >= escritos) {
            // The read-ahead failure surfaces only once the rows read before it have been used.
            if (!erroAdiante.isEmpty() && adiantadas.empty()) {
                erro = erroAdiante;
                return false;
            }
            if (!lerDaConsulta(linha, sublinhas, erro)) return false;
            e.posicao = escritos;
            return true;
        }
        if (sujo) {
            // Buffered writes are flushed only when a replay needs them.
            spool.flush();
            sujo = false;
        }
        leitor.seek(e.posicao);
        QDataStream in(&leitor);
        quint32 n = 0;
        in >> linha >> n;
        // A short or damaged record gives false through the stream's status.
        sublinhas.assign(n, {});
        for (quint32 i = 0; i < n; ++i) in >> sublinhas[i];
        e.posicao = leitor.pos();
        return in.status() == QDataStream::Ok;
    }

    // ---- the stream of bands --------------------------------------------------------------
    bool encher(Estado& e, QString& erro) {
        // The queue is refilled one row at a time, and only when it is empty, so a page never
        // holds more than one row's units in reserve.
        if (!e.fila.empty()) return true;
        if (e.terminou) return false;
        e.comecou = true;
        const int ng = int(modelo.grupos.size());
        QVariantList linha;
        std::vector<QList<QVariantList>> sublinhas;
        if (lerLinha(e, linha, sublinhas, erro)) {
            // Group change detection as in medirColunas: the first level whose key differs, ng
            // when none does; the first row opens every group.
            int mudou = ng;
            if (e.lidas == 0) {
                mudou = 0;
            } else {
                for (int g = 0; g < ng; ++g)
                    if (linha.at(indice.value(modelo.grupos[g].coluna)) != e.chaves.at(g)) {
                        mudou = g;
                        break;
                    }
                // Footers close from the innermost group out, each with the last row of the group
                // and its own accumulator; numero is the count of rows read so far.
                for (int g = ng - 1; g >= mudou; --g) {
                    if (modelo.grupos[g].rodape.existe)
                        e.fila.push_back({Unidade::Tipo::RodGrupo, g, e.ultima, {}, e.grupos[g], e.lidas, 0});
                }
            }
            e.grupos.resize(ng);
            e.chaves = QVariantList();
            for (int g = 0; g < ng; ++g) e.chaves << linha.at(indice.value(modelo.grupos[g].coluna));
            // Headers open from the outermost changed level in, and those levels' sums restart.
            for (int g = mudou; g < ng; ++g) {
                e.grupos[g] = Acumulador();
                if (modelo.grupos[g].cabecalho.existe)
                    e.fila.push_back({Unidade::Tipo::CabGrupo, g, linha, {}, {}, e.lidas, 0});
            }
            // The row is added after the restart, so the new groups' sums include it.
            for (int g = 0; g < ng; ++g) acumular(e.grupos[g], linha);
            acumular(e.total, linha);
            ++e.lidas;
            // numero is 1-based, so the 2nd, 4th and later even rows are the striped ones.
            e.fila.push_back({Unidade::Tipo::Detalhe, 0, linha, {}, {}, e.lidas, 0});
            for (size_t s = 0; s < sublinhas.size(); ++s) {
                if (sublinhas[s].isEmpty()) continue;
                // A sub-band's title is queued only when it has rows, and its rows are numbered
                // from 1.
                e.fila.push_back({Unidade::Tipo::SubTitulo, int(s), linha, {}, {}, 0, 0});
                qint64 n = 0;
                // Sub-rows carry no master row, so their expressions see none.
                for (const QVariantList& sl : sublinhas[s])
                    e.fila.push_back({Unidade::Tipo::SubLinha, int(s), {}, sl, {}, ++n, 0});
            }
            e.ultima = linha;
            return true;
        }
        // A failure stops here; only a clean end closes the groups.
        if (!erro.isEmpty()) return false;
        e.terminou = true;
        // An empty list queues the empty notice instead of group footers.
        if (e.lidas == 0) {
            e.fila.push_back({Unidade::Tipo::Vazio, 0, {}, {}, {}, 0, 0});
        } else {
            for (int g = ng - 1; g >= 0; --g)
                if (modelo.grupos[g].rodape.existe)
                    e.fila.push_back({Unidade::Tipo::RodGrupo, g, e.ultima, {}, e.grupos[g], e.lidas, 0});
        }
        if (modelo.resumo.existe) {
            // The summary-only sets are read just before the summary is queued, at the end of the
            // list.
            if (!lerPendentes(erro)) return false;
            e.fila.push_back({Unidade::Tipo::Resumo, 0, e.ultima, {}, e.total, 0, 0});
        }
        // False only when nothing is left to print, for example rows without group footers and
        // without a summary.
        return !e.fila.empty();
    }

    // ---- measuring and drawing -------------------------------------------------------------
    double alturaItem(const Item& it, const Contexto& x) const {
        // Returns the item's bottom inside its band. Non-text items use their template area,
        // one-line texts at least one font line, wrapped texts at least their laid-out height.
        if (it.tipo != Item::Tipo::Texto) return it.area.bottom();
        if (it.umaLinha) return it.area.top() + qMax(it.area.height(), QFontMetricsF(fonte(it.fonte, it.negrito, it.italico)).height());
        const QString s = expandir(it.texto, x);
        return it.area.top() + qMax(it.area.height(), Texto::altura(s, fonte(it.fonte, it.negrito, it.italico), it.area.width()));
    }

    // Both conditions are expanded in the same context as the item's text; whitespace alone counts
    // as empty.
    bool visivel(const Item& it, const Contexto& x) const {
        return (it.se.isEmpty() || !expandir(it.se, x).trimmed().isEmpty()) &&
               (it.seNao.isEmpty() || expandir(it.seNao, x).trimmed().isEmpty());
    }

    // The template's height is the minimum; visible items below it, or a totals line, make the
    // band taller.
    double alturaBanda(const Banda& b, const Contexto& x) const {
        double h = b.altura;
        for (const Item& it : b.itens)
            if (visivel(it, x)) h = qMax(h, alturaItem(it, x));
        // A totals band is at least one bold line plus padding above and below.
        if (b.totais && !modelo.colunas.empty()) h = qMax(h, QFontMetricsF(fonte(modelo.fonte, true)).height() + 2 * kPadding);
        return h;
    }

    // Drawn from the first row of the set named "Empresa": logo, name, slogan, address and contact
    // lines, each growing down from the top of r.
    void desenharEmpresa(QPainter& p, const QRectF& r) const {
        const auto emp = outros.value(QStringLiteral("Empresa"));
        auto v = [&](const char* c) {
            const QString col = QLatin1String(c);
            return formatar(emp.value(col), plataforma::fieldInfo(QStringLiteral("EMPRESA"), col).value_or(plataforma::FieldInfo{}));
        };
        double x = r.left();
        const QImage logo = imagens.value(QStringLiteral("Empresa.EMP_IMAGEM"));
        if (!logo.isNull()) {
            // The logo may be up to 1.6 times the block's height wide, keeping its proportions.
            QSizeF s = logo.size().scaled(QSizeF(r.height() * 1.6, r.height()).toSize(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(x, r.top(), s.width(), s.height()), logo);
            // The text starts 3 mm to the right of the logo.
            x += s.width() + 30;
        }
        const double w = r.right() - x;
        double y = r.top();
        auto linha = [&](const QString& s, double pts, bool negrito) {
            if (s.trimmed().isEmpty()) return;
            const QFont f = fonte(pts, negrito);
            Texto::desenhar(p, QRectF(x, y, w, 0), s, f, Qt::AlignLeft);
            y += Texto::altura(s, f, w);
        };
        linha(v("EMP_NOME"), 12, true);
        linha(v("EMP_SLOGAN"), 8, false);
        QStringList end;
        QString rua = v("EMP_LOGADOURO");
        if (!v("EMP_NUMERO").isEmpty()) rua += QStringLiteral(", ") + v("EMP_NUMERO");
        for (const QString& s : {rua, v("EMP_COMPLEMENTO"), v("EMP_BAIRRO")})
            if (!s.trimmed().isEmpty()) end << s.trimmed();
        QString cidade = v("EMP_CIDADE");
        if (!v("EMP_ESTADO").isEmpty()) cidade += QStringLiteral("/") + v("EMP_ESTADO");
        if (!cidade.trimmed().isEmpty()) end << cidade;
        QString cep = v("EMP_CEP");
        // An 8-character postal code is printed grouped: "01310100" becomes "01.310-100".
        if (cep.size() == 8) cep = cep.left(2) + QLatin1Char('.') + cep.mid(2, 3) + QLatin1Char('-') + cep.mid(5);
        if (!cep.isEmpty()) end << QStringLiteral("CEP ") + cep;
        linha(end.join(QStringLiteral(" - ")), 8, false);
        QStringList contato;
        if (!v("EMP_TELEFONE").isEmpty()) contato << QStringLiteral("Telefone: ") + v("EMP_TELEFONE");
        if (!v("EMP_CELULAR").isEmpty()) contato << QStringLiteral("Celular: ") + v("EMP_CELULAR");
        if (!v("EMP_DOC_FIN").isEmpty()) contato << QStringLiteral("CNPJ/CPF: ") + v("EMP_DOC_FIN");
        if (!v("EMP_EMAIL").isEmpty()) contato << v("EMP_EMAIL");
        // Each piece whole (a telephone is never split): the line breaks between pieces, and a
        // piece wider than the room prints smaller.
        const QFont f = fonte(8, false);
        const QFontMetricsF m(f);
        const QString entre = QStringLiteral("   ");
        QString atual;
        auto fechar = [&] {
            if (atual.isEmpty()) return;
            desenharLinhaInteira(p, QRectF(x, y, w, m.height()), atual, f, Qt::AlignLeft);
            y += m.height();
            atual.clear();
        };
        for (const QString& peca : contato) {
            // Pieces are packed greedily: a piece that would pass the width starts a new line.
            if (!atual.isEmpty() && m.horizontalAdvance(atual + entre + peca) > w) fechar();
            atual = atual.isEmpty() ? peca : atual + entre + peca;
        }
        fechar();
    }

    // The QR code of a text, centred in its area. On paper each module is a whole number of
    // the device's dots, as many as fit the area and never under 0.4 mm, so a printed code
    // scans; on a screen (under 150 dots an inch) the code just fills its area.
    static void desenharCodigoQr(QPainter& p, const QRectF& r, const QString& s) {
        if (s.isEmpty()) return;
        pix::ModulosQr m;
        try {
            m = pix::codificarQr(s);
        } catch (const std::exception&) {
            return;  // too long for a QR code: the slip prints without it
        }
        const QTransform t = p.worldTransform();
        // At 600 dpi the scale is 600 / 254, about 2.36 dots per tenth of a millimetre; multiplied
        // by 254 it gives the dots per inch again.
        const double escala = std::hypot(t.m11(), t.m12());  // device dots per tenth of a millimetre
        const int n = m.ladoComMargem();
        const double ladoArea = qMin(r.width(), r.height());
        // A screen, an unknown scale or a rotated painter gets a code that just fills the square
        // inside the area.
        if (escala <= 0 || escala * 254.0 < 150 || t.isRotating()) {
            pix::desenharQr(p, QRectF(r.center().x() - ladoArea / 2, r.center().y() - ladoArea / 2, ladoArea, ladoArea), m);
            return;
        }
        // The whole number of dots per module that fits the area; the tiny term keeps an exact fit
        // from being floored one short.
        const int cabem = int(std::floor(ladoArea * escala / n + 1e-9));
        // The minimum pix::pontosPorModulo gives for this resolution wins over what fits, so the
        // code may come out larger than its area, still centred on it.
        const int pontos = qMax(pix::pontosPorModulo(escala * 254.0), cabem);
        const double lado = n * pontos / escala;
        // The corner is rounded to whole device dots, so every module edge falls on a dot
        // boundary.
        QPointF canto = t.map(QPointF(r.center().x() - lado / 2, r.center().y() - lado / 2));
        canto = QPointF(std::round(canto.x()), std::round(canto.y()));
        pix::desenharQr(p, QRectF(t.inverted().map(canto), QSizeF(lado, lado)), m);
    }

    // Item positions are relative to the band: shifted right by the margin and down to the band's
    // top y.
    void desenharBanda(QPainter& p, const Banda& b, double y, const Contexto& x) const {
        for (const Item& it : b.itens) {
            if (!visivel(it, x)) continue;
            const QRectF r = it.area.translated(modelo.margem, y);
            switch (it.tipo) {
                case Item::Tipo::Texto: {
                    const QFont f = fonte(it.fonte, it.negrito, it.italico);
                    const QString s = expandir(it.texto, x);
                    if (it.umaLinha) {
                        desenharLinhaInteira(p, QRectF(r.left(), r.top(), r.width(), QFontMetricsF(f).height()), s, f,
                                             alinhamento(it.alinhar));
                        // A one-line item's border covers its template area, whatever the text's
                        // height.
                        if (it.borda) p.drawRect(r);
                        break;
                    }
                    Texto::desenhar(p, r, s, f, alinhamento(it.alinhar));
                    // A wrapped item's border grows with its text.
                    if (it.borda)
                        p.drawRect(QRectF(r.topLeft(), QSizeF(r.width(), qMax(r.height(), Texto::altura(s, f, r.width())))));
                    break;
                }
                case Item::Tipo::Linha:
                    p.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
                    break;
                case Item::Tipo::Imagem: {
                    const QImage im = imagens.value(it.imagem);
                    if (!im.isNull()) {
                        const QSizeF s = QSizeF(im.size()).scaled(r.size(), Qt::KeepAspectRatio);
                        p.drawImage(QRectF(r.topLeft(), s), im);
                    }
                    break;
                }
                case Item::Tipo::Empresa:
                    // A company block without a width takes the whole usable width.
                    desenharEmpresa(p, QRectF(r.left(), r.top(), r.width() > 0 ? r.width() : util(), r.height()));
                    break;
                case Item::Tipo::Qr:
                    desenharCodigoQr(p, r, expandir(it.texto, x));
                    break;
            }
        }
        // A totals band draws a rule and the totals in the detail's columns, using the accumulator
        // of the context (the group's for a footer, the whole list's for the summary).
        if (b.totais && !modelo.colunas.empty()) {
            const auto pos = posicoes(modelo.colunas, 0);
            const QFont f = fonte(modelo.fonte, true);
            p.setFont(f);
            const double h = QFontMetricsF(f).height();
            // The totals strip sits at the bottom of the band's template height, or at its top
            // when the band is shorter than the strip.
            const double topo = y + qMax(0.0, b.altura - h - 2 * kPadding);
            p.drawLine(QPointF(modelo.margem, topo), QPointF(modelo.margem + util(), topo));
            int primeiroTotal = int(modelo.colunas.size());
            for (size_t c = 0; c < modelo.colunas.size(); ++c)
                if (!modelo.colunas[c].total.isEmpty()) {
                    primeiroTotal = int(c);
                    break;
                }
            const QString rotulo = expandir(b.rotulo, x);
            // The label takes the space left of the first column with a total, or the whole width
            // when no column has one.
            const double wRotulo = primeiroTotal < int(pos.size()) ? pos[primeiroTotal].first - modelo.margem
                                                                   : util();
            desenharLinhaInteira(p, QRectF(modelo.margem + kPadding, topo + kPadding, qMax(0.0, wRotulo - 2 * kPadding), h),
                                 rotulo, f, Qt::AlignLeft);
            for (size_t c = 0; c < modelo.colunas.size(); ++c) {
                const Coluna& col = modelo.colunas[c];
                if (col.total.isEmpty()) continue;
                const QString s = col.total == QLatin1String("CONTAGEM") ? QString::number(x.acum ? x.acum->contagem : 0)
                                                                         : soma(x.acum, col.campo);
                desenharLinhaInteira(p, QRectF(pos[c].first + kPadding, topo + kPadding, pos[c].second - 2 * kPadding, h), s,
                                     f, alinhamento(col.alinhar));
            }
        }
    }

    // The tallest wrapped cell sets the row's height; values kept whole take one line. Padding is
    // added above and below.
    double alturaLinha(const std::vector<Coluna>& cs, const std::vector<std::pair<double, double>>& pos,
                       const QVariantList& linha, const std::vector<plataforma::FieldInfo>& inf,
                       const QStringList& nomes) const {
        const QFont f = fonte(modelo.fonte);
        double h = QFontMetricsF(f).height();
        for (size_t c = 0; c < cs.size(); ++c) {
            // The row's position of each printed column comes from its name in nomes; a column not
            // found is skipped.
            const int i = nomes.indexOf(cs[c].campo);
            if (i < 0 || numaLinha(inf[i])) continue;
            h = qMax(h, Texto::altura(formatar(linha.at(i), inf[i]), f, pos[c].second - 2 * kPadding));
        }
        return h + 2 * kPadding;
    }

    void desenharLinha(QPainter& p, const std::vector<Coluna>& cs, const std::vector<std::pair<double, double>>& pos,
                       const QVariantList& linha, const std::vector<plataforma::FieldInfo>& inf,
                       const QStringList& nomes, double y, double h, bool listrada) const {
        // The stripe spans from the first column's left edge to the last column's right edge.
        if (listrada && modelo.zebra)
            p.fillRect(QRectF(pos.front().first, y, pos.back().first + pos.back().second - pos.front().first, h),
                       QColor(238, 241, 245));
        const QFont f = fonte(modelo.fonte);
        for (size_t c = 0; c < cs.size(); ++c) {
            const int i = nomes.indexOf(cs[c].campo);
            if (i < 0) continue;
            const QRectF r(pos[c].first + kPadding, y + kPadding, pos[c].second - 2 * kPadding, h);
            if (numaLinha(inf[i]))
                desenharLinhaInteira(p, QRectF(r.topLeft(), QSizeF(r.width(), QFontMetricsF(f).height())),
                                     formatar(linha.at(i), inf[i]), f, alinhamento(cs[c].alinhar));
            else
                Texto::desenhar(p, r, formatar(linha.at(i), inf[i]), f, alinhamento(cs[c].alinhar));
        }
    }

    // Titles may wrap between words, so the header row can be several lines tall.
    double alturaTitulos(const std::vector<Coluna>& cs, const std::vector<std::pair<double, double>>& pos) const {
        const QFont f = fonte(modelo.fonte, true);
        double h = QFontMetricsF(f).height();
        for (size_t c = 0; c < cs.size(); ++c) h = qMax(h, Texto::altura(cs[c].titulo, f, pos[c].second - 2 * kPadding));
        return h + 2 * kPadding;
    }

    void desenharTitulos(QPainter& p, const std::vector<Coluna>& cs, const std::vector<std::pair<double, double>>& pos,
                         double y, double h) const {
        // The header strip gets a darker fill than the stripes and a rule along its bottom.
        const QRectF faixa(pos.front().first, y, pos.back().first + pos.back().second - pos.front().first, h);
        p.fillRect(faixa, QColor(214, 222, 232));
        const QFont f = fonte(modelo.fonte, true);
        for (size_t c = 0; c < cs.size(); ++c)
            Texto::desenhar(p, QRectF(pos[c].first + kPadding, y + kPadding, pos[c].second - 2 * kPadding, h),
                            cs[c].titulo, f, alinhamento(cs[c].alinhar));
        p.drawLine(faixa.bottomLeft(), faixa.bottomRight());
    }

    // Each unit's height for the page in hand. Sub-bands are indented 100 (1 cm) and laid out from
    // their template widths; a tabular detail is at least the detail band's height.
    double alturaUnidade(const Unidade& u, const Contexto& x) const {
        switch (u.tipo) {
            case Unidade::Tipo::CabGrupo: return alturaBanda(modelo.grupos[u.indice].cabecalho, x);
            case Unidade::Tipo::RodGrupo: return alturaBanda(modelo.grupos[u.indice].rodape, x);
            case Unidade::Tipo::Resumo: return alturaBanda(modelo.resumo, x);
            // The empty notice: one bold 10-point line plus 6 mm.
            case Unidade::Tipo::Vazio: return QFontMetricsF(fonte(10, true)).height() + 60;
            case Unidade::Tipo::Detalhe:
                if (!modelo.colunas.empty())
                    return qMax(modelo.detalhe.altura, alturaLinha(modelo.colunas, posicoes(modelo.colunas, 0), u.linha, info, colunas));
                return alturaBanda(modelo.detalhe, x);
            case Unidade::Tipo::SubTitulo: {
                const SubDetalhe& s = modelo.subDetalhes[u.indice];
                // The sub-band's title line, when it has one, adds a bold line and padding above
                // the column titles.
                return alturaTitulos(s.colunas, posicoes(s.colunas, 100)) +
                       (s.titulo.isEmpty() ? 0 : QFontMetricsF(fonte(modelo.fonte, true)).height() + kPadding);
            }
            case Unidade::Tipo::SubLinha: {
                const SubDetalhe& s = modelo.subDetalhes[u.indice];
                return alturaLinha(s.colunas, posicoes(s.colunas, 100), u.sublinha, subs[u.indice].info, subs[u.indice].colunas);
            }
        }
        return 0;
    }

    void desenharUnidade(QPainter& p, const Unidade& u, double y, double h, const Contexto& x) const {
        switch (u.tipo) {
            case Unidade::Tipo::CabGrupo: desenharBanda(p, modelo.grupos[u.indice].cabecalho, y, x); break;
            case Unidade::Tipo::RodGrupo: desenharBanda(p, modelo.grupos[u.indice].rodape, y, x); break;
            case Unidade::Tipo::Resumo: desenharBanda(p, modelo.resumo, y, x); break;
            case Unidade::Tipo::Vazio:
                // The empty notice is centred, 3 mm below the unit's top.
                Texto::desenhar(p, QRectF(modelo.margem, y + 30, util(), h), modelo.textoVazio, fonte(10, true), Qt::AlignHCenter);
                break;
            case Unidade::Tipo::Detalhe:
                if (!modelo.colunas.empty())
                    desenharLinha(p, modelo.colunas, posicoes(modelo.colunas, 0), u.linha, info, colunas, y, h, u.numero % 2 == 0);
                else
                    desenharBanda(p, modelo.detalhe, y, x);
                break;
            case Unidade::Tipo::SubTitulo: {
                const SubDetalhe& s = modelo.subDetalhes[u.indice];
                const auto pos = posicoes(s.colunas, 100);
                double yy = y;
                if (!s.titulo.isEmpty()) {
                    const QFont f = fonte(modelo.fonte, true);
                    // The sub-band's title starts at the indented first column, not at the margin.
                    Texto::desenhar(p, QRectF(pos.front().first, yy + kPadding / 2, util(), 0), s.titulo, f, Qt::AlignLeft);
                    yy += QFontMetricsF(f).height() + kPadding;
                }
                desenharTitulos(p, s.colunas, pos, yy, alturaTitulos(s.colunas, pos));
                break;
            }
            case Unidade::Tipo::SubLinha: {
                const SubDetalhe& s = modelo.subDetalhes[u.indice];
                desenharLinha(p, s.colunas, posicoes(s.colunas, 100), u.sublinha, subs[u.indice].info, subs[u.indice].colunas,
                              y, h, false);
                break;
            }
        }
    }

    // Lays one page out from the state at its start, drawing it when a painter is given;
    // false when the report ends on this page.
    bool pagina(Estado& e, int n, int total, QPainter* p, QString& erro) {
        // The same routine counts pages (no painter) and draws them, so both make the same
        // decisions from the same starting state.
        const double topo = modelo.margem;
        const double base = altura() - modelo.margem;
        Contexto cx;
        cx.pagina = n;
        cx.paginas = total;
        cx.acum = &e.total;
        double y = topo;
        // The report's title band prints only on the first page.
        if (n == 0 && modelo.tituloRelatorio.existe) {
            const double h = alturaBanda(modelo.tituloRelatorio, cx);
            if (p) desenharBanda(*p, modelo.tituloRelatorio, y, cx);
            y += h;
        }
        // The page header, and then the tabular titles below, repeat on every page.
        if (modelo.cabecalhoPagina.existe) {
            const double h = alturaBanda(modelo.cabecalhoPagina, cx);
            if (p) desenharBanda(*p, modelo.cabecalhoPagina, y, cx);
            y += h;
        }
        // Tabular titles are not printed in documents mode, where records sit at fixed places.
        if (!modelo.colunas.empty() && modelo.porPagina == 0) {
            const auto pos = posicoes(modelo.colunas, 0);
            const double h = alturaTitulos(modelo.colunas, pos);
            if (p) desenharTitulos(*p, modelo.colunas, pos, y, h);
            y += h;
        }
        const double corpo = y;
        // The page footer's height is kept free at the bottom, even on a page that ends early.
        const double hRodape = modelo.rodapePagina.existe ? alturaBanda(modelo.rodapePagina, cx) : 0;
        const double limite = base - hRodape;
        int detalhes = 0;
        bool continua = true;
        while (true) {
            // The queue is empty and the list is over, so the report ends on this page.
            if (!encher(e, erro)) {
                continua = false;
                break;
            }
            // A reference into the queue: a unit cut across pages keeps its cortado there. A group
            // header asking for a new page breaks only on a non-empty page, and only before any
            // slice of it was drawn.
            Unidade& u = e.fila.front();
            // A group that asks for its own page starts one, unless this one is still empty.
            if (u.tipo == Unidade::Tipo::CabGrupo && u.cortado == 0 && modelo.grupos[u.indice].cabecalho.novaPagina &&
                y > corpo + 0.5)
                break;
            if (modelo.porPagina > 0 && u.tipo == Unidade::Tipo::Detalhe) {
                // Documents mode: after porPagina records the page is full. Otherwise the record
                // is placed in its slot; with 3 per page and a body 2000 tall, the slots start at
                // 0, 666.7 and 1333.3 below the body's top.
                if (detalhes == modelo.porPagina) break;
                // Documents: every record in its own slot of the page.
                y = corpo + detalhes * ((limite - corpo) / modelo.porPagina);
            }
            Contexto ux = cx;
            ux.linha = &u.linha;
            // Footers and the summary total their own copied accumulator; every other unit sees
            // the running total of the list.
            if (u.tipo == Unidade::Tipo::RodGrupo || u.tipo == Unidade::Tipo::Resumo) ux.acum = &u.acum;
            const double cheia = alturaUnidade(u, ux);
            // For a unit already cut, only the part not yet drawn is left to place.
            const double h = cheia - u.cortado;
            const double livre = limite - y;
            // A unit that does not fit the room left either moves whole to the next page or is cut
            // here.
            if (h > livre) {
                // Kept whole on the next page when it fits one; a band taller than a page is
                // drawn in slices, page after page, and never cut off.
                if (y > corpo + 0.5 && h <= limite - corpo) break;
                // Less than 4 mm left on a page that already holds something is not worth a slice.
                if (livre < 40 && y > corpo + 0.5) break;
                // The slice is clipped to the free room and drawn shifted up by what earlier pages
                // showed; the page is then full.
                if (p) {
                    p->save();
                    p->setClipRect(QRectF(0, y, largura(), livre));
                    desenharUnidade(*p, u, y - u.cortado, cheia, ux);
                    p->restore();
                }
                u.cortado += livre;
                y = limite;
                break;
            }
            if (p) {
                // The last part of a cut unit is drawn clipped, shifted up by what earlier pages
                // already showed.
                if (u.cortado > 0) {
                    p->save();
                    p->setClipRect(QRectF(0, y, largura(), h));
                    desenharUnidade(*p, u, y - u.cortado, cheia, ux);
                    p->restore();
                } else {
                    desenharUnidade(*p, u, y, cheia, ux);
                }
            }
            if (u.tipo == Unidade::Tipo::Detalhe) ++detalhes;
            y += h;
            e.fila.pop_front();
        }
        // A read failure stops the layout, and the report is treated as ending here.
        if (!erro.isEmpty()) return false;
        // After a full page, looks ahead, possibly reading the next row, so a list that ends
        // exactly at a page's bottom is not given an empty last page.
        if (continua) continua = encher(e, erro);
        // The footer is drawn at the top of its reserved room, whether the body filled the page or
        // not.
        if (modelo.rodapePagina.existe && p) desenharBanda(*p, modelo.rodapePagina, limite, cx);
        return continua;
    }
};

Relatorio::Relatorio() : d(std::make_unique<Dados>()) {}
Relatorio::~Relatorio() = default;

QString Relatorio::titulo() const { return d->modelo.titulo; }

// In tenths of a millimetre: 2100 × 2970 portrait, swapped for landscape.
QSizeF Relatorio::tamanhoPagina() const { return QSizeF(d->largura(), d->altura()); }

// Order matters. The template is read first, then the names it uses are collected, the listed
// query is run and its columns are resolved, sub-bands and other sets are prepared, and the spool
// is opened. Measuring the columns comes last because it reads rows.
bool Relatorio::preparar(const QString& arquivoModelo, const Fontes& fontes, QString& erro) {
    Modelo& m = d->modelo;
    if (!Modelo::ler(arquivoModelo, m, erro)) return false;
    auto falta = [&](const QString& conjunto) {
        erro = QStringLiteral("O modelo de relatório \"%1\" usa o conjunto de dados \"%2\", que este relatório não "
                              "oferece.")
                   .arg(arquivoModelo, conjunto);
        return false;
    };
    auto semColuna = [&](const QString& conjunto, const QString& coluna) {
        erro = QStringLiteral("O modelo de relatório \"%1\" usa a coluna \"%2\", que não existe no conjunto de dados "
                              "\"%3\".")
                   .arg(arquivoModelo, coluna, conjunto);
        return false;
    };
    auto falhaBanco = [&](const QSqlQuery& q) {
        erro = falhaDeLeitura(q.lastError().text());
        return false;
    };
    // Every set the template names must be offered by the caller.
    for (const QString& c : m.conjuntos)
        if (!fontes.contains(c)) return falta(c);

    // Every name the template reads.
    QSet<QString> usados;
    // Sets other than the listed one, each with the upper-cased columns expressions read from it.
    QHash<QString, QSet<QString>> deOutros;
    auto daBanda = [&](const Banda& b) {
        for (const Item& it : b.itens) {
            d->nomesUsados(it.texto, usados, deOutros);
            d->nomesUsados(it.se, usados, deOutros);
            d->nomesUsados(it.seNao, usados, deOutros);
            // An image item names "Conjunto.COLUNA"; the set's name is kept as written and the
            // column upper-cased.
            if (it.tipo == Item::Tipo::Imagem)
                deOutros[it.imagem.section(QLatin1Char('.'), 0, 0)].insert(it.imagem.section(QLatin1Char('.'), 1).toUpper());
            // operator[] adds "Empresa" with no columns, so its first row is still read for the
            // company block.
            if (it.tipo == Item::Tipo::Empresa) deOutros[QStringLiteral("Empresa")];
        }
        d->nomesUsados(b.rotulo, usados, deOutros);
    };
    for (const Banda* b : {&m.tituloRelatorio, &m.cabecalhoPagina, &m.rodapePagina, &m.detalhe}) daBanda(*b);
    for (const Grupo& g : m.grupos) {
        usados.insert(g.coluna);
        daBanda(g.cabecalho);
        daBanda(g.rodape);
    }
    // The sets named before the summary is scanned are read right away. Sets only the summary
    // names become pending and are read when the pages reach it.
    const QList<QString> foraDoResumo = deOutros.keys();
    daBanda(m.resumo);
    QStringList ordem;  // the listed columns first, in the order of the detail
    for (const Coluna& c : m.colunas) {
        if (!ordem.contains(c.campo)) ordem << c.campo;
        usados.insert(c.campo);
    }

    // The listed record set.
    const Fonte& fp = fontes.value(m.principal);
    // Stays empty when rows are handed over; otherwise it gives the query's column names and
    // types.
    QSqlRecord rec;
    if (fp.tabela) {
        d->tabela = fp.tabela;
    } else {
        QSqlDatabase db = QSqlDatabase::database(fp.conexao.isEmpty() ? kConexaoPadrao : fp.conexao);
        d->consulta = std::make_unique<QSqlQuery>(db);
        d->consulta->setForwardOnly(true);
        if (!d->consulta->prepare(fp.sql)) return falhaBanco(*d->consulta);
        // Names are bound with a leading colon, added when missing: "ID" is bound as ":ID".
        for (auto it = fp.valores.cbegin(); it != fp.valores.cend(); ++it)
            d->consulta->bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
        if (!d->consulta->exec()) return falhaBanco(*d->consulta);
        rec = d->consulta->record();
    }
    // The master columns that sub-bands link to must be in the row even if nothing prints them.
    for (const SubDetalhe& s : m.subDetalhes)
        for (const QString& col : fontes.value(s.conjunto).mestre) usados.insert(col.toUpper());
    // The inputs of every used worked-out column are read too.
    for (auto it = fp.calculadas.cbegin(); it != fp.calculadas.cend(); ++it)
        if (usados.contains(it.key()))
            for (const QString& l : it->le) usados.insert(l.toUpper());
    // The order is the detail's columns first, then the other used names in the set's own order.
    for (const QString& u : usados)
        if (!ordem.contains(u)) ordem << u;
    // A column not read from the record set: worked out per row, or left empty.
    auto semConsulta = [&](const QString& c) {
        // The column has a place in the row but no position in the record set, and a default
        // description.
        d->indice.insert(c, int(d->colunas.size()));
        d->colunas << c;
        d->posNaConsulta.push_back(-1);
        d->info.push_back(plataforma::FieldInfo{});
    };
    for (const QString& c : ordem) {
        // A worked-out column wins over a record-set column of the same name.
        if (fp.calculadas.contains(c)) {
            d->calculadas.push_back({int(d->colunas.size()), {}, fp.calculadas.value(c)});
            semConsulta(c);
            continue;
        }
        const int i = d->tabela ? int(d->tabela->colunas.indexOf(c)) : rec.indexOf(c);
        // A record set without PIX_QR gets an empty column instead of a failure.
        if (i < 0 && c == QLatin1String(COLUNA_PIX)) {
            semConsulta(c);  // a record set that offers no PIX code prints its documents without one
            continue;
        }
        if (i < 0) return semColuna(m.principal, c);
        d->indice.insert(c, int(d->colunas.size()));
        d->colunas << c;
        d->posNaConsulta.push_back(i);
        if (d->tabela) {
            // Handed-over rows may bring their own descriptions; a column beyond them gets the
            // default.
            d->info.push_back(size_t(i) < d->tabela->info.size() ? d->tabela->info[size_t(i)] : plataforma::FieldInfo{});
            continue;
        }
        // The catalogue's description by column name is used first; a name it lacks is typed from
        // the driver's field type, and any other type stays Text.
        plataforma::FieldInfo inf = plataforma::fieldInfo(QString(), c).value_or(plataforma::FieldInfo{});
        if (!plataforma::fieldInfo(QString(), c)) {
            switch (rec.field(i).metaType().id()) {
                case QMetaType::Int: case QMetaType::LongLong: inf.kind = plataforma::FieldInfo::Kind::Integer; break;
                case QMetaType::Double: inf.kind = plataforma::FieldInfo::Kind::Number; break;
                case QMetaType::QDate: inf.kind = plataforma::FieldInfo::Kind::Date; break;
                case QMetaType::QTime: inf.kind = plataforma::FieldInfo::Kind::Time; break;
                case QMetaType::QDateTime: inf.kind = plataforma::FieldInfo::Kind::DateTime; break;
                default: break;
            }
        }
        d->info.push_back(inf);
    }

    // Each input name of a worked-out column is resolved to its position in the row.
    for (Dados::ColunaCalculada& cc : d->calculadas)
        for (const QString& l : cc.calculada.le) cc.le.push_back(d->indice.value(l.toUpper()));

    // Sub-bands, each on a reading attachment to its connection's database.
    QHash<QString, plataforma::ConexaoLeitura*> leituraDe;
    // One reading attachment per connection name, shared by every sub-band and pending set on it.
    // It is built from the Qt connection's database, host, port and credentials.
    const auto leituraPara = [&](const Fonte& f) -> plataforma::ConexaoLeitura& {
        const QString nomeConexao = f.conexao.isEmpty() ? kConexaoPadrao : f.conexao;
        plataforma::ConexaoLeitura*& leitura = leituraDe[nomeConexao];
        if (!leitura) {
            // Looked up without being opened; only its settings are used.
            const QSqlDatabase db = QSqlDatabase::database(nomeConexao, false);
            plataforma::FirebirdTarget alvo;
            alvo.database = db.databaseName();
            alvo.host = db.hostName();
            // Qt reports an unset port as -1, which becomes 0 here.
            alvo.port = qMax(0, db.port());
            alvo.user = db.userName();
            alvo.password = db.password();
            d->leituras.push_back(plataforma::tomarConexaoLeitura(alvo));
            leitura = d->leituras.back().get();
        }
        return *leitura;
    };
    try {
        for (const SubDetalhe& s : m.subDetalhes) {
            const Fonte& f = fontes.value(s.conjunto);
            plataforma::ConexaoLeitura& leitura = leituraPara(f);
            // The master row's columns travel as markers, the fixed values as they are: the
            // marks' order tells which is which.
            QVariantMap valores = f.valores;
            // Each master link is bound as a marker string, so the positional conversion shows
            // which '?' takes which master column.
            for (auto it = f.mestre.cbegin(); it != f.mestre.cend(); ++it) {
                const QString coluna = it.value().toUpper();
                if (!d->indice.contains(coluna)) return semColuna(m.principal, coluna);
                valores.insert(it.key(), QStringLiteral("\x01mestre:") + coluna);
            }
            // Named values become positional ones; marcas lists the value of each '?' in order.
            const auto [instrucao, marcas] = plataforma::marcasPosicionais(f.sql, valores);
            Dados::Sub sub;
            // A marker is "\x01mestre:" followed by the column, so mid(8) gives the column: one
            // control byte plus the seven characters of "mestre:".
            for (const QVariant& v : marcas) {
                const QString t = v.typeId() == QMetaType::QString ? v.toString() : QString();
                const bool doMestre = t.startsWith(QStringLiteral("\x01mestre:"));
                sub.daLinha.push_back(doMestre ? d->indice.value(t.mid(8)) : -1);
                sub.fixos << (doMestre ? QVariant() : v);
            }
            // The statement is prepared once here, and its result's columns can be checked before
            // any row is read.
            sub.comando = std::make_unique<plataforma::ComandoLeitura>(leitura, instrucao);
            const auto& lidas = sub.comando->colunas();
            // Each printed column must be among the statement's result columns, in any case.
            for (const Coluna& c : s.colunas) {
                int i = 0;
                while (i < int(lidas.size()) && lidas[size_t(i)].nome.compare(c.campo, Qt::CaseInsensitive) != 0) ++i;
                // Also the failure when a column of the statement's result is missing.
                if (i == int(lidas.size())) return semColuna(s.conjunto, c.campo);
                sub.colunas << c.campo;
                sub.posicoes.push_back(i);
                sub.info.push_back(plataforma::fieldInfo(QString(), c.campo).value_or(plataforma::FieldInfo{}));
            }
            d->subs.push_back(std::move(sub));
        }
    } catch (const plataforma::DbError& e) {
        erro = falhaDeLeitura(QString::fromStdString(e.what()));
        return false;
    }

    // Other record sets: their first row, read whole now (the company's data and the like).
    for (auto it = deOutros.cbegin(); it != deOutros.cend(); ++it) {
        // A set named only inside expressions must still be offered.
        if (!fontes.contains(it.key())) return falta(it.key());
        const Fonte& f = fontes.value(it.key());
        if (f.tabela) {
            // Handed-over rows: the named columns must exist, and only the first row is kept.
            // Images go to imagens under "Conjunto.COLUNA", everything else to the set's row.
            for (const QString& c : it.value())
                if (!f.tabela->colunas.contains(c)) return semColuna(it.key(), c);
            QHash<QString, QVariant> linha;
            if (!f.tabela->linhas.isEmpty()) {
                const QVariantList& primeira = f.tabela->linhas.first();
                for (int i = 0; i < f.tabela->colunas.size() && i < primeira.size(); ++i) {
                    const QVariant& v = primeira.at(i);
                    // Picture columns are kept apart from the row, so expressions never see them.
                    if (v.typeId() == QMetaType::QImage)
                        d->imagens.insert(it.key() + QLatin1Char('.') + f.tabela->colunas.at(i), v.value<QImage>());
                    else
                        linha.insert(f.tabela->colunas.at(i), v);
                }
            }
            d->outros.insert(it.key(), linha);
            continue;
        }
        if (!foraDoResumo.contains(it.key())) {
            try {
                const auto [instrucao, valores] = plataforma::marcasPosicionais(f.sql, f.valores);
                Dados::Pendente p{std::make_unique<plataforma::ComandoLeitura>(leituraPara(f), instrucao), valores};
                for (const QString& c : it.value()) {
                    const auto& cs = p.comando->colunas();
                    // Pending sets are prepared, not run; their columns are checked against the
                    // statement's description.
                    if (std::none_of(cs.begin(), cs.end(), [&](const plataforma::ColunaLida& l) {
                            return l.nome.compare(c, Qt::CaseInsensitive) == 0;
                        }))
                        return semColuna(it.key(), c);
                }
                d->pendentes[it.key()] = std::move(p);
            } catch (const plataforma::DbError& e) {
                erro = falhaDeLeitura(QString::fromStdString(e.what()));
                return false;
            }
            continue;
        }
        // The remaining sets are run now through Qt, and only their first row is read.
        QSqlQuery q(QSqlDatabase::database(f.conexao.isEmpty() ? kConexaoPadrao : f.conexao));
        q.setForwardOnly(true);
        if (!q.prepare(f.sql)) return falhaBanco(q);
        for (auto v = f.valores.cbegin(); v != f.valores.cend(); ++v)
            q.bindValue(v.key().startsWith(QLatin1Char(':')) ? v.key() : QLatin1Char(':') + v.key(), v.value());
        if (!q.exec()) return falhaBanco(q);
        const QSqlRecord r = q.record();
        // Every column the template reads from the set must be in its result.
        for (const QString& c : it.value())
            if (r.indexOf(c) < 0) return semColuna(it.key(), c);
        QHash<QString, QVariant> linha;
        if (q.next()) {
            for (int i = 0; i < r.count(); ++i) {
                QVariant v = q.value(i);
                const auto inf = plataforma::fieldInfo(QString(), r.fieldName(i));
                // Columns the catalogue calls blobs are decoded as pictures. One that does not
                // decode is dropped, and blobs never go into the row.
                if (inf && inf->kind == plataforma::FieldInfo::Kind::Blob) {
                    // A picture that cannot be read prints blank.
                    const QImage im = QImage::fromData(v.toByteArray());
                    if (!im.isNull()) d->imagens.insert(it.key() + QLatin1Char('.') + r.fieldName(i).toUpper(), im);
                    continue;
                }
                if (v.typeId() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
                linha.insert(r.fieldName(i).toUpper(), v);
            }
        } else if (q.lastError().isValid()) {
            return falhaBanco(q);
        }
        d->outros.insert(it.key(), linha);
    }

    // The temporary file is removed with Dados.
    if (!d->spool.open()) {
        erro = QStringLiteral("Não foi possível criar o arquivo temporário do relatório: %1.").arg(d->spool.errorString());
        return false;
    }
    // The second handle opens the same file by name, read-only.
    d->leitor.setFileName(d->spool.fileName());
    if (!d->leitor.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Não foi possível ler o arquivo temporário do relatório: %1.").arg(d->leitor.errorString());
        return false;
    }
    // Measuring comes last: it reads rows into the spool, which needs the query and the sub-bands
    // ready.
    d->medirColunas();
    return true;
}

// Lays pages out without drawing for up to ms milliseconds, at least one page a call, and returns
// true once the whole report is laid out. A read failure is left in m_erro and also ends the
// layout.
bool Relatorio::paginar(int ms) {
    if (m_completa) return true;
    QElapsedTimer t;
    t.start();
    // The mark is taken before the page is laid out, so inicios[k] is the state at the start of
    // page k × kPaginasPorMarca.
    do {
        // A page's start is kept for one page in kPaginasPorMarca: memory stays small over
        // a list of any length, and a page is reached from the nearest mark before it.
        if (m_prontas % kPaginasPorMarca == 0) d->inicios.push_back(d->corrente);
        // The page count is passed as -1 while counting, so [PAGINAS] prints "…".
        const bool continua = d->pagina(d->corrente, m_prontas, -1, nullptr, m_erro);
        ++m_prontas;
        // The rows read so far, for progress messages.
        m_lidas = d->corrente.lidas;
        if (!continua) {
            m_completa = true;
            break;
        }
    } while (t.elapsed() < ms);
    return m_completa;
}

// Only pages already laid out can be drawn. The mark is copied so replaying leaves it as it was;
// the pages between the mark and the one asked for are laid out again from the spool without
// drawing.
void Relatorio::desenharPagina(int pagina, QPainter& p) {
    if (pagina < 0 || pagina >= m_prontas) return;
    Estado e = d->inicios[size_t(pagina / kPaginasPorMarca)];
    QString erro;
    for (int i = pagina - pagina % kPaginasPorMarca; i < pagina; ++i) d->pagina(e, i, totalPaginas(), nullptr, erro);
    p.save();
    // A white page in template units, before anything else is drawn.
    p.fillRect(QRectF(0, 0, d->largura(), d->altura()), Qt::white);
    // A 2-tenth pen: lines and borders are 0.2 mm wide.
    p.setPen(QPen(Qt::black, 2));
    d->pagina(e, pagina, totalPaginas(), &p, erro);
    p.restore();
}

// escala is pixels per tenth of a millimetre: 0.5 gives a 1050 × 1485 image for portrait A4.
QImage Relatorio::imagemDaPagina(int pagina, double escala) {
    QImage im(QSizeF(d->largura() * escala, d->altura() * escala).toSize(), QImage::Format_RGB32);
    im.fill(Qt::white);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(escala, escala);
    desenharPagina(pagina, p);
    return im;
}

// Lays the report out in 100 ms steps. Progress gets the pages so far with -1 as the unknown
// total, and returning false cancels; a read failure found while laying out is returned.
bool Relatorio::completar(const Progresso& progresso, QString& erro) {
    while (!paginar(100)) {
        if (progresso && !progresso(m_prontas, -1)) {
            erro = QStringLiteral("Cancelado.");
            return false;
        }
    }
    if (!m_erro.isEmpty()) {
        erro = m_erro;
        return false;
    }
    return true;
}

// The device's own margins are zero because the template's margin is part of every page's drawing.
// Scaling by dpi / 254 turns tenths of a millimetre into dots, about 2.36 at 600 dpi.
bool Relatorio::desenharTodas(QPagedPaintDevice& dev, int dpi, const Progresso& progresso, QString& erro) {
    if (!completar(progresso, erro)) return false;
    dev.setPageSize(QPageSize(QPageSize::A4));
    dev.setPageOrientation(d->modelo.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    dev.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&dev)) {
        erro = QStringLiteral("Não foi possível iniciar a impressão.");
        return false;
    }
    p.scale(dpi / 254.0, dpi / 254.0);
    // Page after page from the first start: each page's layout is done once.
    Estado e = d->inicios.front();
    // A copy of the first mark walks through every page in turn, so each page is laid out once,
    // now with the final page count.
    for (int i = 0; i < m_prontas; ++i) {
        if (i > 0) dev.newPage();
        p.save();
        p.setPen(QPen(Qt::black, 2));
        d->pagina(e, i, m_prontas, &p, erro);
        p.restore();
        if (!erro.isEmpty()) {
            p.end();
            return false;
        }
        // Progress now knows the total: pages drawn out of pages laid out.
        if (progresso && !progresso(i + 1, m_prontas)) {
            p.end();
            erro = QStringLiteral("Cancelado.");
            return false;
        }
    }
    return p.end();
}

// QSaveFile replaces the target only on commit, so a failure or a cancel leaves an existing file
// as it was.
bool Relatorio::gravarPdf(const QString& caminho, QString& erro, const Progresso& progresso) {
    if (!completar(progresso, erro)) return false;
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) {
        erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\":\r%2.").arg(caminho, f.errorString());
        return false;
    }
    {
        // The writer lives in this block, so the PDF is finished before the file is committed.
        QPdfWriter w(&f);
        w.setTitle(d->modelo.titulo);
        w.setCreator(QStringLiteral("Vorn Salão de Beleza"));
        // The same 600 dpi as the scale desenharTodas applies.
        w.setResolution(600);
        if (!desenharTodas(w, 600, progresso, erro)) {
            f.cancelWriting();
            return false;
        }
    }
    if (!f.commit()) {
        erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\":\r%2.").arg(caminho, f.errorString());
        return false;
    }
    return true;
}

bool Relatorio::imprimir(QPagedPaintDevice& dispositivo, int dpi, QString& erro, const Progresso& progresso) {
    return desenharTodas(dispositivo, dpi, progresso, erro);
}

// The layout is finished first so the spool holds every row; the rows are then replayed from the
// start with a fresh state.
bool Relatorio::gravarCsv(const QString& caminho, QString& erro, const Progresso& progresso) {
    if (!completar(progresso, erro)) return false;
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) {
        erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\":\r%2.").arg(caminho, f.errorString());
        return false;
    }
    // Quoted as every spreadsheet file of the program; text a spreadsheet would run as a
    // formula ("=...", "@...") is disarmed, numbers and dates are written as shown.
    auto campo = [](const QString& s) { return plataforma::csv::campo(s); };
    // Only text columns are disarmed; a name not among the row's columns counts as text.
    auto celula = [this](const QVariantList& linha, const QString& nome) {
        const int c = d->indice.value(nome, -1);
        const auto tipo = c >= 0 ? d->info[c].kind : plataforma::FieldInfo::Kind::Text;
        const bool texto = tipo == plataforma::FieldInfo::Kind::Text ||
                           tipo == plataforma::FieldInfo::Kind::FixedText ||
                           tipo == plataforma::FieldInfo::Kind::TextBlob;
        const QString s = d->campo(linha, nome);
        return plataforma::csv::campo(texto ? plataforma::csv::protegerFormula(s) : s);
    };
    // The detail's columns when it has them; otherwise every column the template reads.
    QStringList nomes, titulos;
    for (const Coluna& c : d->modelo.colunas) {
        nomes << c.campo;
        titulos << (c.titulo.isEmpty() ? c.campo : c.titulo);
    }
    // Without tabular columns, every column in the row is written, titled by its catalogue label
    // or its name.
    if (nomes.isEmpty())
        for (int i = 0; i < d->colunas.size(); ++i) {
            nomes << d->colunas.at(i);
            titulos << (d->info[i].label.isEmpty() ? d->colunas.at(i) : d->info[i].label);
        }
    QStringList cab;
    for (const QString& t : titulos) cab << campo(plataforma::csv::protegerFormula(t));
    // A UTF-8 byte-order mark, so spreadsheets read the accents correctly.
    f.write("\xEF\xBB\xBF");
    f.write((cab.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8());
    Estado e;
    QVariantList linha;
    std::vector<QList<QVariantList>> subs;
    qint64 n = 0;
    // Stops at the end of the spool; after completar no new row needs reading.
    while (e.posicao < d->escritos && d->lerLinha(e, linha, subs, erro)) {
        QStringList l;
        for (const QString& c : nomes) l << celula(linha, c);
        f.write((l.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8());
        // Progress every 5,000 rows, out of the rows read while laying out; returning false
        // cancels and discards the file.
        if (progresso && ++n % 5000 == 0 && !progresso(int(n), int(m_lidas))) {
            f.cancelWriting();
            erro = QStringLiteral("Cancelado.");
            return false;
        }
    }
    // The file is committed only when no read failed.
    if (!erro.isEmpty() || !f.commit()) {
        if (erro.isEmpty()) erro = QStringLiteral("Não foi possível gravar o arquivo \"%1\":\r%2.").arg(caminho, f.errorString());
        return false;
    }
    return true;
}

// The company's record set: the first row of EMPRESA on the default connection, with no bound
// values.
Fonte fonteDaEmpresa() { return Fonte{QStringLiteral("SELECT FIRST 1 * FROM EMPRESA"), {}, {}, {}}; }

}  // namespace relatorios

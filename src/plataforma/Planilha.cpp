/*
 * Exports a statement's rows to a semicolon-separated file. exportarPlanilha first turns the named
 * values into positional marks and opens the target through QSaveFile. It then takes a reading
 * connection, decides which result columns are written and how, and streams each row through
 * textoDaCelula and campo into a byte buffer that is flushed in blocks. The csv helpers format one
 * value each: money from cents, numbers with the Brazilian locale, and dates and times with fixed
 * patterns. Text cells also get the formula guard. A DbError, a short write or a cancel from the
 * progress callback discards the temporary file; only a complete run commits it.
 */
#include "Planilha.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSaveFile>
#include <QTime>

#include "DbError.h"
#include "Dinheiro.h"
#include "LeituraFirebird.h"

namespace plataforma {

namespace csv {

namespace {

// Built once, on first use, and shared by every Number cell; its decimal comma turns 1234.5 into
// "1234,5".
const QLocale& numeros() {
    static const QLocale l = [] {
        QLocale b(QLocale::Portuguese, QLocale::Brazil);
        // Spreadsheets read "1234,5" as a number everywhere; thousands dots are left out.
        b.setNumberOptions(QLocale::OmitGroupSeparator);
        return b;
    }();
    return l;
}

// Formats cents without going through a double, so -12345 becomes "-123,45" and 7 becomes "0,07".
QString centavosComoTexto(qint64 centavos) {
    const bool negativo = centavos < 0;
    // The magnitude is computed as -(centavos+1)+1 in unsigned arithmetic, so the most negative
    // qint64 is never negated in signed form.
    const quint64 c = negativo ? quint64(-(centavos + 1)) + 1 : quint64(centavos);
    return (negativo ? QStringLiteral("-") : QString()) + QString::number(c / 100) +
           QLatin1Char(',') + QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
}

// Byte-array values are decoded as UTF-8; every other type uses QVariant's own conversion to text.
QString texto(const QVariant& v) {
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

}  // namespace

// Only the first character matters: "-5 reais" becomes "'-5 reais", while "5-" and an empty string
// come back unchanged.
QString protegerFormula(const QString& t) {
    if (t.isEmpty()) return t;
    switch (t.at(0).unicode()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r': return QLatin1Char('\'') + t;
        default: return t;
    }
}

// A null or invalid value gives an empty cell whatever the kind. Only the text kinds pass through
// the formula guard, so a negative money value keeps its leading minus, as in "-10,00". Number
// cells use the shortest exact decimals: 2.5 is written as "2,5".
QString textoDaCelula(const QVariant& v, const FieldInfo& info) {
    if (!v.isValid() || v.isNull()) return {};
    switch (info.kind) {
        case FieldInfo::Kind::Money: return centavosComoTexto(toCents(v));
        case FieldInfo::Kind::Integer: return QString::number(v.toLongLong());
        case FieldInfo::Kind::Number:
            return numeros().toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
        case FieldInfo::Kind::Date: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case FieldInfo::Kind::Time: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        case FieldInfo::Kind::DateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        case FieldInfo::Kind::Blob: return {};
        case FieldInfo::Kind::TextBlob: return protegerFormula(texto(v));
        case FieldInfo::Kind::Text:
        case FieldInfo::Kind::FixedText: {
            // Shown as the grid shows it (telephones and CPFs in their masks).
            FieldInfo comoTexto = info;
            return protegerFormula(formatValue(QVariant(texto(v)), comoTexto));
        }
    }
    // Reached only for a kind the switch does not name; such a value is written as guarded text.
    return protegerFormula(texto(v));
}

// Quotes a cell only when it must. Inner double quotes are doubled, so a;"b" becomes "a;""b""".
// Commas and apostrophes alone need no quoting.
QString campo(const QString& t) {
    if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) &&
        !t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r')))
        return t;
    QString r = t;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

}  // namespace csv

// Scans the statement one character at a time. A ':' followed by a letter or underscore starts a
// name that runs over letters, digits and underscores. Each occurrence adds its own value, so "a =
// :x OR b = :x" gives "a = ? OR b = ?" and two copies of x.
std::pair<QString, QVariantList> marcasPosicionais(const QString& sql, const QVariantMap& valores) {
    QString saida;
    QVariantList lista;
    QChar aspas;  // inside a literal ('...') or a quoted name ("...")
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        // Inside quotes, everything is copied verbatim until the same quote character appears. A
        // doubled '' closes the literal and reopens it at once, so the text stays untouched.
        if (!aspas.isNull()) {
            if (ch == aspas) aspas = QChar();
            saida += ch;
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            aspas = ch;
            saida += ch;
            continue;
        }
        // A ':' not followed by a name character, as in ":1" or a trailing colon, is copied as it
        // stands.
        const bool inicioDeNome = i + 1 < sql.size() &&
                                  (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'));
        if (ch != QLatin1Char(':') || !inicioDeNome) {
            saida += ch;
            continue;
        }
        qsizetype fim = i + 1;
        while (fim < sql.size() && (sql.at(fim).isLetterOrNumber() || sql.at(fim) == QLatin1Char('_'))) ++fim;
        const QString nome = sql.mid(i + 1, fim - i - 1);
        auto it = valores.constFind(nome);
        // The name is looked up first without its colon, then with it, so callers may key the map
        // either way.
        if (it == valores.cend()) it = valores.constFind(QLatin1Char(':') + nome);
        if (it == valores.cend())
            throw DbError(QStringLiteral("Falta o valor de \"%1\" na consulta.").arg(nome), sql);
        lista << *it;
        saida += QLatin1Char('?');
        // Moves i to the name's last character, so the loop's ++i resumes right after it.
        i = fim - 1;
    }
    return {saida, lista};
}

namespace {

QString falhaDeArquivo(const QString& arquivo, const QString& motivo) {
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\":\r%2.").arg(arquivo, motivo);
}

}  // namespace

ResultadoPlanilha exportarPlanilha(const FirebirdTarget& alvo, const ConsultaPlanilha& consulta,
                                   const QString& arquivo, const ProgressoPlanilha& progresso) {
    ResultadoPlanilha r;
    // The file is opened before any database work, so an unwritable target fails without taking a
    // connection.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) {
        r.erro = falhaDeArquivo(arquivo, f.errorString());
        return r;
    }
    // Declared outside the try block so that the connection is returned on every path. It stays
    // null when taking a connection throws.
    std::unique_ptr<ConexaoLeitura> conexao;
    try {
        // A missing value throws here, before any connection is taken.
        const auto [sql, valores] = marcasPosicionais(consulta.sql, consulta.valores);
        conexao = tomarConexaoLeitura(alvo);
        {
            // The command sits in its own block so that it is destroyed before the connection is
            // returned below.
            ComandoLeitura cmd(*conexao, sql);
            // Which result column each written column reads, and how it is written.
            std::vector<int> indices;
            std::vector<FieldInfo> infos;
            QStringList titulos;
            const auto& lidas = cmd.colunas();
            // Prefers the catalogue's description of the column's table and name, and falls back
            // to one built from the result column's type.
            auto infoDe = [&](int i) {
                const ColunaLida& c = lidas[size_t(i)];
                return fieldInfo(c.tabela, c.nome).value_or(infoDoTipo(c));
            };
            // With no explicit list, every Blob-kind column is skipped, and the header uses the
            // catalogue label or else the column name.
            if (consulta.colunas.empty()) {
                for (int i = 0; i < int(lidas.size()); ++i) {
                    const FieldInfo info = infoDe(i);
                    if (info.kind == FieldInfo::Kind::Blob) continue;
                    indices.push_back(i);
                    infos.push_back(info);
                    titulos << (info.label.isEmpty() ? lidas[size_t(i)].nome : info.label);
                }
            } else {
                // Each requested column is found by a case-insensitive name match, and the first
                // match wins; an absent name throws DbError. For the title, an explicit one beats
                // the label, which beats the name.
                for (const ColunaPlanilha& c : consulta.colunas) {
                    int i = 0;
                    while (i < int(lidas.size()) &&
                           lidas[size_t(i)].nome.compare(c.coluna, Qt::CaseInsensitive) != 0)
                        ++i;
                    if (i == int(lidas.size()))
                        throw DbError(QStringLiteral("A consulta não tem a coluna \"%1\".").arg(c.coluna),
                                      sql);
                    const FieldInfo info = c.info.value_or(infoDe(i));
                    indices.push_back(i);
                    infos.push_back(info);
                    titulos << (!c.titulo.isEmpty() ? c.titulo
                                : info.label.isEmpty() ? lidas[size_t(i)].nome
                                                       : info.label);
                }
            }

            // The buffer starts with the UTF-8 byte-order mark and the header row, whose cells are
            // guarded first and quoted afterwards.
            QByteArray bloco("\xEF\xBB\xBF");
            QStringList cab;
            for (const QString& t : titulos) cab << csv::campo(csv::protegerFormula(t));
            bloco += cab.join(QLatin1Char(';')).toUtf8() + "\r\n";
            // A short write throws runtime_error, which the handler below turns into the user's
            // message. The file is then discarded.
            auto gravar = [&] {
                if (f.write(bloco) != bloco.size())
                    throw std::runtime_error(falhaDeArquivo(arquivo, f.errorString()).toStdString());
                bloco.clear();
            };

            cmd.executar(valores);
            QString linha;
            while (cmd.proxima()) {
                linha.clear();
                for (size_t k = 0; k < indices.size(); ++k) {
                    if (k) linha += QLatin1Char(';');
                    linha += csv::campo(csv::textoDaCelula(cmd.valor(indices[k]), infos[k]));
                }
                linha += QStringLiteral("\r\n");
                bloco += linha.toUtf8();
                ++r.linhas;
                // The buffer is flushed once it holds 256 KiB, so memory stays near that size plus
                // one row.
                if (bloco.size() >= 256 * 1024) gravar();
                // Called after every 2000th row is counted. A false answer stops the loop at once,
                // and the rows still in the buffer are dropped with the file.
                if (progresso && r.linhas % 2000 == 0 && !progresso(r.linhas)) {
                    r.cancelado = true;
                    break;
                }
            }
            // Also writes the header when the statement returned no rows.
            if (!r.cancelado) gravar();
        }
    } catch (const DbError& e) {
        r.erro = e.message();
    } catch (const std::runtime_error& e) {
        r.erro = QString::fromStdString(e.what());
    }
    if (conexao) devolverConexaoLeitura(std::move(conexao));
    // On a cancel, linhas keeps the count reached; on an error it is reset to 0. cancelWriting
    // followed by commit removes the temporary file.
    if (r.cancelado || !r.erro.isEmpty()) {
        f.cancelWriting();
        f.commit();  // drops the temporary file; the target is left as it was
        r.linhas = r.cancelado ? r.linhas : 0;
        return r;
    }
    // A failed commit is reported as a write failure, and the row count is zeroed.
    if (!f.commit()) {
        r.erro = falhaDeArquivo(arquivo, f.errorString());
        r.linhas = 0;
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace plataforma

/*
 * Reads and rewrites an INI file by parsing it anew on every call into a Document. A Document is a
 * leading headerless Section, then one Section per bracketed header, and each Section holds its
 * Lines with the raw text kept beside the parsed key and value. readString, sections, keys and
 * readError parse the file and search names case-insensitively, taking the first match.
 * writeString parses, stops if an existing file cannot be read, edits or inserts one Line, then
 * rebuilds the text from the raw headers and lines and replaces the file through QSaveFile. decode
 * keeps valid UTF-8 runs and maps each other byte through Windows-1252.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>
#include <vector>

namespace plataforma {

namespace {

// One line as read. raw is what gets written back, so comments, blank lines and lines that are not
// key=value pass through a rewrite untouched.
struct Line {
    QString raw;
    QString key;  // empty for comments and blank lines
    QString value;
};

// An empty header marks the unnamed leading section. findSection and sections() skip it, and the
// writer emits its lines without a header line.
struct Section {
    QString name;  // empty for the lines before the first header
    QString header;
    std::vector<Line> lines;
};

// eol starts as CRLF. parse changes it to LF only for a file that has LF but no CRLF, and
// writeString ends every line with it.
struct Document {
    std::vector<Section> sections;
    QString eol = QStringLiteral("\r\n");
};

// Strips blanks, then one pair of enclosing double quotes: the text  "a b"  becomes a b. A lone
// quote stays because the size must be at least 2, and quotes inside the value are kept.
QString trimValue(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    return v;
}

// The file as it is now. A missing file reads as empty; one that exists but cannot be read
// is reported in *error and also reads as empty.
Document parse(const QString& path, QString* error = nullptr) {
    Document doc;
    // The unnamed first section takes the lines before any header, and it guarantees that
    // doc.sections.back() exists in the loop below.
    doc.sections.push_back({});
    QFile f(path);
    if (!f.exists()) return doc;
    QByteArray bytes;
    // A folder or any other path that is not a regular file counts as unreadable. For a folder,
    // the reason is given as fixed text instead of the QFile error.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (error) *error = IniFile::unreadableText(path, QFileInfo(path).isDir() ? QStringLiteral("é uma pasta") : f.errorString());
        return doc;
    }
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error) *error = IniFile::unreadableText(path, f.errorString());
        return doc;
    }
    const QString text = IniFile::decode(bytes);
    // A file that mixes CRLF and LF keeps CRLF. A file with only CR line ends also keeps the CRLF
    // default.
    if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n')))
        doc.eol = QStringLiteral("\n");
    QString t = text;
    // The byte order mark is dropped so it does not become part of the first header or key.
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    // CRLF is replaced before lone CR, otherwise each CRLF would become two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece ("a=1\n" splits into "a=1" and ""). Dropping
    // it keeps each rewrite from adding a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& raw : lines) {
        const QString s = raw.trimmed();
        // A header is any trimmed line that starts with '[' and contains ']'. The name is the text
        // up to the first ']', trimmed, and anything after it is ignored: "[ Geral ] x" gives
        // Geral.
        if (s.startsWith(QLatin1Char('[')) && s.contains(QLatin1Char(']'))) {
            Section sec;
            sec.name = s.mid(1, s.indexOf(QLatin1Char(']')) - 1).trimmed();
            sec.header = raw;
            doc.sections.push_back(sec);
            continue;
        }
        Line l{raw, {}, {}};
        // The split is at the first '=', so a=b=c has key a and value b=c. A line whose raw text
        // starts with '=' or whose trimmed text starts with ';' or '#' gets no key.
        const int eq = raw.indexOf(QLatin1Char('='));
        if (eq > 0 && !s.startsWith(QLatin1Char(';')) && !s.startsWith(QLatin1Char('#'))) {
            l.key = raw.left(eq).trimmed();
            l.value = trimValue(raw.mid(eq + 1));
        }
        doc.sections.back().lines.push_back(l);
    }
    return doc;
}

// Returns the first section with that name, ignoring case. A later section with the same name is
// never seen by reads or writes. The pointer is valid only until doc.sections changes.
Section* findSection(Document& doc, const QString& name) {
    for (Section& s : doc.sections)
        if (!s.header.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

// Returns the first key with that name, ignoring case. Comment and blank lines have empty keys and
// never match.
Line* findKey(Section& sec, const QString& key) {
    for (Line& l : sec.lines)
        if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

namespace {

// Length of the well-formed UTF-8 sequence at p (shortest form, no surrogates, at most
// U+10FFFF), 0 when there is none.
int utf8SequenceAt(const uchar* p, const uchar* end) {
    // An ASCII byte is a complete one-byte sequence.
    const uchar b = p[0];
    if (b < 0x80) return 1;
    int n;
    uint cp;
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 fall to the final else: they can only begin
    // overlong or out-of-range sequences.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer is not valid.
    if (end - p < n) return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong three- and four-byte forms, UTF-16 surrogates and values above U+10FFFF.
    // Overlong two-byte forms were already excluded by requiring a lead byte of at least 0xC2.
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return n;
}

}  // namespace

QString IniFile::decode(const QByteArray& bytes) {
    // UTF-8 wherever the bytes are UTF-8; a byte that is not (a value an older installation
    // or a hand edit wrote in Windows-1252) is read as Windows-1252, without spoiling the rest.
    QString text;
    text.reserve(bytes.size());
    const uchar* p = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* end = p + bytes.size();
    // Each pass takes the longest run of valid sequences, converts the run in one call, then takes
    // one offending byte on its own. For the bytes 'a', 0xE9, 'b': 0xE9 starts a three-byte form,
    // but 'b' is not a continuation byte, so "a" is converted, 0xE9 becomes U+00E9, and "b" starts
    // the next run.
    while (p < end) {
        const uchar* run = p;
        while (p < end) {
            const int n = utf8SequenceAt(p, end);
            if (n == 0) break;
            p += n;
        }
        if (p > run) text += QString::fromUtf8(reinterpret_cast<const char*>(run), p - run);
        if (p < end) {
            const uchar u = *p++;
            // Bytes 0x80 to 0x9F go through the table. Every other byte becomes the code point of
            // the same value.
            text.append(u >= 0x80 && u <= 0x9F ? QChar(kCp1252High[u - 0x80]) : QChar(u));
        }
    }
    return text;
}

QString IniFile::unreadableText(const QString& path, const QString& reason) {
    return QStringLiteral("O arquivo de configurações \"%1\" existe, mas não pode ser lido (%2).")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Parses the whole file only to capture the error text; the parsed content is discarded.
QString IniFile::readError() const {
    QString error;
    parse(m_path, &error);
    return error;
}

// The default comes back when the section or key is absent, which includes a file that does not
// exist or cannot be read. A key present with an empty value returns empty, not the default.
QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    Document doc = parse(m_path);
    Section* sec = findSection(doc, section);
    if (!sec) return defaultValue;
    Line* l = findKey(*sec, key);
    return l ? l->value : defaultValue;
}

// Names are returned in file order, repeats included. A header "[]" contributes an empty name,
// since only the empty header text is skipped.
QStringList IniFile::sections() const {
    QStringList out;
    Document doc = parse(m_path);
    for (const Section& s : doc.sections)
        if (!s.header.isEmpty()) out << s.name;
    return out;
}

// Lists the keys of the first matching section only, in file order, leaving out comments and blank
// lines.
QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    Document doc = parse(m_path);
    if (Section* sec = findSection(doc, section))
        for (const Line& l : sec->lines)
            if (!l.key.isEmpty()) out << l.key;
    return out;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    m_error.clear();
    QString unreadable;
    Document doc = parse(m_path, &unreadable);
    if (!unreadable.isEmpty()) {
        // Rewriting it from what could be read would keep only this key.
        m_error = unreadable + QStringLiteral(" Nada foi gravado nele.");
        return false;
    }
    Section* sec = findSection(doc, section);
    // An absent section is appended at the end of the file, with its name spelled as passed.
    if (!sec) {
        Section s;
        s.name = section;
        s.header = QLatin1Char('[') + section + QLatin1Char(']');
        doc.sections.push_back(s);
        sec = &doc.sections.back();
    }
    // A value keeps no line break: it would become another line of the file.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // An existing line is rebuilt as key=value with the key's spelling from the file. Spacing
    // around '=' and any enclosing quotes of the old line are not kept.
    if (Line* l = findKey(*sec, key)) {
        l->raw = l->key + QLatin1Char('=') + v;
        l->value = v;
    } else {
        // New keys go after the section's last key, before trailing blank lines.
        auto pos = sec->lines.end();
        while (pos != sec->lines.begin() && std::prev(pos)->raw.trimmed().isEmpty()) --pos;
        sec->lines.insert(pos, Line{key + QLatin1Char('=') + v, key, v});
    }
    // Every line, the last one included, ends with eol, so the rewritten file ends with a line
    // break.
    QString out;
    for (const Section& s : doc.sections) {
        if (!s.header.isEmpty()) out += s.header + doc.eol;
        for (const Line& l : s.lines) out += l.raw + doc.eol;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. The text is
    // encoded as UTF-8, so Windows-1252 bytes decoded on reading come back as UTF-8.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit()) {
        m_error = QStringLiteral("Não foi possível gravar o arquivo de configurações \"%1\" (%2).")
                      .arg(QDir::toNativeSeparators(m_path), f.errorString());
        return false;
    }
    return true;
}

}  // namespace plataforma

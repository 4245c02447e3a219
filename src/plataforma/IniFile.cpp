#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>
#include <vector>

namespace plataforma {

namespace {

struct Line {
    QString raw;
    QString key;  // empty for comments and blank lines
    QString value;
};

struct Section {
    QString name;  // empty for the lines before the first header
    QString header;
    std::vector<Line> lines;
};

struct Document {
    std::vector<Section> sections;
    QString eol = QStringLiteral("\r\n");
};

QString trimValue(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    return v;
}

Document parse(const QString& path) {
    Document doc;
    doc.sections.push_back({});
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return doc;
    const QString text = IniFile::decode(f.readAll());
    if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n')))
        doc.eol = QStringLiteral("\n");
    QString t = text;
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& raw : lines) {
        const QString s = raw.trimmed();
        if (s.startsWith(QLatin1Char('[')) && s.contains(QLatin1Char(']'))) {
            Section sec;
            sec.name = s.mid(1, s.indexOf(QLatin1Char(']')) - 1).trimmed();
            sec.header = raw;
            doc.sections.push_back(sec);
            continue;
        }
        Line l{raw, {}, {}};
        const int eq = raw.indexOf(QLatin1Char('='));
        if (eq > 0 && !s.startsWith(QLatin1Char(';')) && !s.startsWith(QLatin1Char('#'))) {
            l.key = raw.left(eq).trimmed();
            l.value = trimValue(raw.mid(eq + 1));
        }
        doc.sections.back().lines.push_back(l);
    }
    return doc;
}

Section* findSection(Document& doc, const QString& name) {
    for (Section& s : doc.sections)
        if (!s.header.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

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

QString IniFile::decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    text.clear();
    text.reserve(bytes.size());
    for (char c : bytes) {
        const uchar u = uchar(c);
        text.append(u >= 0x80 && u <= 0x9F ? QChar(kCp1252High[u - 0x80]) : QChar(u));
    }
    return text;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    Document doc = parse(m_path);
    Section* sec = findSection(doc, section);
    if (!sec) return defaultValue;
    Line* l = findKey(*sec, key);
    return l ? l->value : defaultValue;
}

QStringList IniFile::sections() const {
    QStringList out;
    Document doc = parse(m_path);
    for (const Section& s : doc.sections)
        if (!s.header.isEmpty()) out << s.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    Document doc = parse(m_path);
    if (Section* sec = findSection(doc, section))
        for (const Line& l : sec->lines)
            if (!l.key.isEmpty()) out << l.key;
    return out;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    Document doc = parse(m_path);
    Section* sec = findSection(doc, section);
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
    if (Line* l = findKey(*sec, key)) {
        l->raw = l->key + QLatin1Char('=') + v;
        l->value = v;
    } else {
        // New keys go after the section's last key, before trailing blank lines.
        auto pos = sec->lines.end();
        while (pos != sec->lines.begin() && std::prev(pos)->raw.trimmed().isEmpty()) --pos;
        sec->lines.insert(pos, Line{key + QLatin1Char('=') + v, key, v});
    }
    QString out;
    for (const Section& s : doc.sections) {
        if (!s.header.isEmpty()) out += s.header + doc.eol;
        for (const Line& l : s.lines) out += l.raw + doc.eol;
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(out.toUtf8());
    return f.commit();
}

}  // namespace plataforma

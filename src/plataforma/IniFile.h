#pragma once
// A plain INI file as older installations wrote it: section headers in square brackets and
// key=value lines, values taken verbatim (commas, blanks and backslashes included), names
// matched without regard to letter case, UTF-8 or Windows-1252 text, CRLF or LF line ends.
// Every read looks at the file as it is now; every write replaces the whole file at once
// and keeps the sections, keys and comments it does not know.

#include <QString>
#include <QStringList>

namespace plataforma {

class IniFile {
public:
    explicit IniFile(const QString& path) : m_path(path) {}

    const QString& path() const { return m_path; }
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // False when the file could not be written (the old file is then left as it was), and
    // when it exists but cannot be read: lastError() says why.
    bool writeString(const QString& section, const QString& key, const QString& value);
    const QString& lastError() const { return m_error; }
    // Why the file, which exists, cannot be read; empty when it can (or does not exist).
    // Readers see such a file as empty.
    QString readError() const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Text of the file's bytes: UTF-8 where they are valid UTF-8, Windows-1252 where not.
    static QString decode(const QByteArray& bytes);
    static QString unreadableText(const QString& path, const QString& reason);

private:
    QString m_path;
    QString m_error;
};

}  // namespace plataforma

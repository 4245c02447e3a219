#pragma once
// The user's input is refused: the operation changed nothing, and the text says why, as it
// stands, in Portuguese. campo names the box the user should correct (its column name, as
// the windows bind their boxes), or is empty when no box is to blame. Every subsystem throws
// (or returns) this one type for it; DbError means only that the database failed.

#include <QString>
#include <stdexcept>

namespace plataforma {

class Recusa : public std::runtime_error {
public:
    explicit Recusa(const QString& texto, const QString& campo = {})
        : std::runtime_error(texto.toStdString()), m_texto(texto), m_campo(campo) {}
    const QString& texto() const { return m_texto; }
    const QString& campo() const { return m_campo; }

private:
    QString m_texto;
    QString m_campo;
};

}  // namespace plataforma

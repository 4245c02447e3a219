#pragma once
// The main window's invisible trace log: lines appended by every part of the program,
// never shown or saved.

#include <QObject>
#include <QStringList>

class Log : public QObject {
    Q_OBJECT
public:
    static Log& instancia();
    void adicionar(const QString& linha);
    const QStringList& linhas() const { return m_linhas; }
    void limpar() { m_linhas.clear(); }
signals:
    void linhaAdicionada(const QString& linha);

private:
    QStringList m_linhas;
};

inline void registrarLog(const QString& linha) { Log::instancia().adicionar(linha); }

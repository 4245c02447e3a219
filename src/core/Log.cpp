#include "Log.h"

Log& Log::instancia() {
    static Log l;
    return l;
}

void Log::adicionar(const QString& linha) {
    // Bounded, so a long day's trace never grows without end.
    if (m_linhas.size() >= 5000) m_linhas.erase(m_linhas.begin(), m_linhas.begin() + 1000);
    m_linhas.append(linha);
    emit linhaAdicionada(linha);
}

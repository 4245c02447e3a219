#pragma once
// The small pieces of the load simulator that are easy to get wrong: percentiles of the
// latencies, and the seeded draw of the next operation from the mix.

#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

namespace carga {

// The p-th percentile (0 < p <= 100) by nearest rank: the smallest latency that at least p%
// of the operations did not exceed. 0 for no operations.
inline double percentil(std::vector<double> ms, double p) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    const double posicao = std::ceil(p / 100.0 * double(ms.size()));
    const std::size_t i = std::size_t(std::clamp(posicao, 1.0, double(ms.size()))) - 1;
    return ms[i];
}

// One kind of operation and how often a workstation draws it (relative weight).
struct Peso {
    QString tipo;
    int peso = 0;
};

// Draws kinds from the weights with its own generator: the same seed gives the same
// sequence on every machine.
class Mistura {
public:
    Mistura(std::vector<Peso> pesos, quint64 semente) : m_pesos(std::move(pesos)), m_gerador(semente) {
        for (const Peso& p : m_pesos) m_total += std::max(p.peso, 0);
    }
    QString sortear() {
        if (m_total <= 0) return {};
        int r = int(m_gerador.bounded(quint32(m_total)));
        for (const Peso& p : m_pesos) {
            if (p.peso <= 0) continue;
            if (r < p.peso) return p.tipo;
            r -= p.peso;
        }
        return m_pesos.back().tipo;
    }
    QRandomGenerator& gerador() { return m_gerador; }

private:
    std::vector<Peso> m_pesos;
    QRandomGenerator m_gerador;
    int m_total = 0;
};

}  // namespace carga

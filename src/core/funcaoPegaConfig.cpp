/*
 * Reads and writes shared settings through the single dataset formBanco->qConfiguracoes. localizar
 * opens it on demand and positions it on a key, ignoring letter case. pegar either returns the
 * found value or appends the setting through criar. GravarConfiguracao edits or creates the row
 * and then announces the change. Each public function first needs formBanco to exist, and any
 * unfinished append or edit is cancelled before the dataset is searched.
 */
#include "funcaoPegaConfig.h"

#include "Notifier.h"
#include "Textos.h"
#include "Dataset.h"
#include "Log.h"
#include "uBanco.h"

using plataforma::Dataset;

namespace {

// Case-insensitive matching means "Cor" and "COR" reach the same row.
bool localizar(Dataset* q, const QString& nome) {
    if (!q->isOpen()) q->open();
    return q->locate(QStringLiteral("CHAVE"), nome, Dataset::CaseInsensitive);
}

// Appends the setting; when another workstation created it at the same moment, its row is
// read instead of failing.
QString criar(Dataset* q, const QString& nome, const QString& valor, const QString& descricao) {
    try {
        q->append();
        q->setValue(QStringLiteral("CHAVE"), nome);
        // A setting created without a value holds an empty text, never NULL.
        q->setValue(QStringLiteral("VALOR"), valor.isNull() ? QString(QLatin1String("")) : valor);
        q->setValue(QStringLiteral("DESCRICAO"), descricao);
        q->post();
        // Returns the value written, which GravarConfiguracao compares to learn whether this row
        // or another workstation's was kept.
        return valor;
    } catch (const plataforma::DbError&) {
        // The failed append is dropped and the dataset reopened so rows posted by other
        // workstations become visible; when the key is now there, its value is returned, otherwise
        // the original error is rethrown.
        q->cancel();
        q->open();
        if (localizar(q, nome)) return q->text(QStringLiteral("VALOR"));
        throw;
    }
}

QString pegar(const QString& nome, const QString& descricao, bool* existia = nullptr) {
    // Cleared first so every failure path leaves false behind.
    if (existia) *existia = false;
    try {
        Dataset* q = formBanco->qConfiguracoes;
        // Leaves the dataset in browse state, so the locate or append below does not carry a
        // pending edit.
        if (q->state() != Dataset::State::Browse && q->isOpen()) q->cancel();
        if (localizar(q, nome)) {
            if (existia) *existia = true;
            return q->text(QStringLiteral("VALOR"));
        }
        // A null QString goes in, so the new row stores an empty text and this call returns empty.
        return criar(q, nome, QString(), descricao);
    } catch (const plataforma::DbError& e) {
        registrarLog(QStringLiteral("ATENÇÃO: Não foi possível checar esta configurações!\r\r") +
                     textos::dadosTecnicos(e.message()));
        // On failure the caller gets the same empty text as a setting stored empty.
        return {};
    }
}

}  // namespace

QString funcaoPegaConfig(const QString& nome) {
    if (!formBanco) return {};
    return pegar(nome, QStringLiteral("Configuracoes da Chave: ") + nome);
}

QString pegaConfigFacilitaPesquisa(const QString& nome, bool* existia) {
    if (existia) *existia = false;
    if (!formBanco) return {};
    return pegar(nome, QStringLiteral("DESCRICAO-FACILITA-PESQUISA"), existia);
}

// The value comes before the name in the parameter order.
bool GravarConfiguracao(const QString& valor, const QString& nome) {
    if (!formBanco) return false;
    try {
        Dataset* q = formBanco->qConfiguracoes;
        if (q->state() != Dataset::State::Browse && q->isOpen()) q->cancel();
        if (localizar(q, nome)) {
            // An unchanged value writes nothing and sends no announcement.
            if (q->text(QStringLiteral("VALOR")) != valor) {
                q->edit();
                q->setValue(QStringLiteral("VALOR"), valor);
                q->post();
                plataforma::Notifier::announce(q->connectionName(), plataforma::Entidade::Config);
            }
            return true;
        }
        // Another workstation may have created the row a moment ago: the value goes into it.
        if (criar(q, nome, valor, QStringLiteral("Configuracoes da Chave: ") + nome) != valor) {
            q->edit();
            q->setValue(QStringLiteral("VALOR"), valor);
            q->post();
        }
        plataforma::Notifier::announce(q->connectionName(), plataforma::Entidade::Config);
        return true;
    } catch (const plataforma::DbError&) {
        // Restores browse state so the next call starts from a settled dataset.
        if (formBanco->qConfiguracoes->state() != Dataset::State::Browse)
            formBanco->qConfiguracoes->cancel();
        return false;
    }
}

#pragma once
// Tells the open windows of this program that rows changed, once the change is committed.
// An operation announces what it wrote (announce); the notice goes out after the outermost
// transaction on its connection commits, once per entity and code however often it was
// announced, and never when the transaction rolled back. It is delivered through the event
// loop, so no window reloads inside the transaction that made the change. Other
// workstations are not told: they see the change when they read again.

#include <QObject>
#include <QString>

namespace plataforma {

// What changed. A list or a notice subscribes to the ones it shows.
enum class Entidade {
    Caixa,                   // cash book rows
    Receber,                 // receivable accounts
    Pagar,                   // payable accounts
    PagamentosFuncionarios,  // employee payments
    Clientes,
    Fornecedores,
    Funcionarios,
    Produtos,                // products and their stock
    Servicos,
    Grupos,                  // client and service groups
    Agenda,                  // the appointment book
    Atendimentos,
    Empresa,                 // the company data
    Config,                  // the general settings
    Permissoes,
    Documentos,              // the documents generator's receipts, booklets and payers (its own file)
};
// The last entity above (a change to everything announces each in turn): a new entity goes
// before it or becomes it.
inline constexpr Entidade kUltimaEntidade = Entidade::Documentos;

class Notifier : public QObject {
    Q_OBJECT
public:
    static Notifier& instance();

    // codigo: the key of the row that changed; 0 when the listing is to be read again whole.
    // Inside a transaction on the connection the notice waits for the outermost commit;
    // outside one it goes out at once (through the event loop as well).
    static void announce(const QString& connectionName, Entidade entidade, qint64 codigo = 0);

    // Each commit's notices go out as one numbered batch. The number of the last batch sent
    // out, and of the batch being delivered now (0 outside a delivery): a list that read
    // everything again after a commit knows that the notices of that commit, still on their
    // way, tell it nothing new.
    static quint64 ultimoEnviado();
    static quint64 emEntrega();

signals:
    void changed(plataforma::Entidade entidade, qint64 codigo);

private:
    Notifier() = default;
};

}  // namespace plataforma

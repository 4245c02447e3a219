// The read transaction of the program's grids, for the benchmark alone: kept apart so that
// the data generator (whose binary keys the cache of generated data) does not change.
#include <ibase.h>

#include "FbCliente.h"

namespace fbc {

Transacao::Transacao(Banco& banco, LeituraConfirmada) : m_banco(banco) {
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_nowait};
    ISC_STATUS_ARRAY s;
    isc_start_transaction(s, &m_handle, 1, banco.handle(), short(sizeof tpb), tpb);
    if (s[0] == 1 && s[1] != 0) throw Erro("início de transação de leitura");
}

}  // namespace fbc

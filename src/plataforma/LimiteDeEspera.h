#pragma once
// A time limit for one statement of a connection: when the statement is still running when
// the limit passes (waiting for a row another workstation holds locked, typically), the
// engine is asked to cancel it and the statement fails with "operation was cancelled".
//
// The program's transactions always wait for locks (the driver starts them with the
// engine's defaults), so a workstation that stalls while holding a lock would freeze every
// other one that needs it. Wrapping the statement that takes a contended lock in a limit
// turns that freeze into an error the operation can report and roll back:
//
//   plataforma::LimiteDeEspera limite(conexao, std::chrono::seconds(15));
//   q.exec();                        // the insert whose trigger locks the control row
//   limite.encerrar();
//   if (limite.estourou()) throw DbError("... ocupado ...");   // also when exec() failed
//
// One watcher thread serves every limit of the process; a limit costs no thread of its own.

#include <QString>
#include <chrono>
#include <cstdint>

namespace plataforma {

class LimiteDeEspera {
public:
    // Starts counting for the connection's attachment. A connection that is not a Firebird
    // one (or not open) gets no limit.
    LimiteDeEspera(const QString& conexao, std::chrono::milliseconds limite);
    // Stops counting. When the limit was hit, any cancel request the engine had not
    // consumed yet is cleared, so it cannot hit a later statement of the connection.
    ~LimiteDeEspera();
    LimiteDeEspera(const LimiteDeEspera&) = delete;
    LimiteDeEspera& operator=(const LimiteDeEspera&) = delete;

    // Ends the count now (the destructor's work); estourou() still answers afterwards.
    void encerrar();
    // After encerrar(): true when the limit passed and the cancel was asked for.
    bool estourou() const;

private:
    std::uint64_t m_id = 0;
    unsigned int m_handle = 0;
    bool m_encerrado = false;
    bool m_estourou = false;
};

}  // namespace plataforma

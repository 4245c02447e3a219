#pragma once
// A thin layer over the Firebird client library (libfbclient's ISC API), without Qt: the
// data generator writes through it, and the benchmarks run the program's statements through
// it alone to learn the engine's own time.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fbc {

class Erro : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Data {
    int ano = 0, mes = 0, dia = 0;
};
struct Hora {
    int hora = 0, minuto = 0, segundo = 0;
};

class Transacao;

// One attachment. Local paths go to the embedded engine (FIREBIRD_LOCK decides where its
// lock files live); the text travels as UTF-8.
class Banco {
public:
    explicit Banco(const std::string& caminho, int paginasCache = 0);
    ~Banco();
    Banco(const Banco&) = delete;
    Banco& operator=(const Banco&) = delete;
    unsigned int* handle() { return &m_handle; }
    // Runs one statement in its own transaction (DDL, SET STATISTICS...).
    void executar(const std::string& sql);

private:
    unsigned int m_handle = 0;
};

// SNAPSHOT, read-write, waiting on conflicts: what the program's own connection uses; or
// read-only read committed, what its grids browse in (FbLeituraConfirmada.cpp).
struct LeituraConfirmada {};
class Transacao {
public:
    explicit Transacao(Banco& banco);
    Transacao(Banco& banco, LeituraConfirmada);
    ~Transacao();  // rolls back unless committed
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;
    void commit();
    // Runs one statement without preparing it for reuse (DDL, SET STATISTICS...).
    void executar(const std::string& sql);
    unsigned int* handle() { return &m_handle; }
    Banco& banco() { return m_banco; }

private:
    Banco& m_banco;
    unsigned int m_handle = 0;
};

// A prepared statement. Parameters are bound by position (0-based) and always travel as
// values, never inside the statement text.
class Comando {
public:
    Comando(Transacao& t, const std::string& sql);
    ~Comando();
    // Runs the statement in another transaction of the same attachment from now on (a
    // statement stays prepared across commits).
    void usar(Transacao& t);
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;

    int parametros() const;
    void nulo(int i);
    void inteiro(int i, int64_t v);
    void texto(int i, std::string_view utf8);  // also for text blobs
    void centavos(int i, int64_t v);           // DECIMAL(15,2) from whole cents
    void real(int i, double v);
    void data(int i, const Data& d);
    void hora(int i, const Hora& h);
    void dataHora(int i, const Data& d, const Hora& h);

    // Runs the statement. A SELECT opens its cursor; rows come with proxima().
    void executar();
    // The next row; false at the end (and the cursor is closed).
    bool proxima();
    // Reads every column of the current row the way a client must to show it: blob contents
    // are read whole. Returns the number of bytes received (to keep the work observable).
    size_t lerLinhaInteira();

    // The engine's plan for the prepared statement ("PLAN (A INDEX (IX_...))"), as isql's
    // SET PLAN shows it.
    std::string plano() const;

    int colunas() const;
    bool ehNulo(int c) const;
    int64_t lerInteiro(int c) const;   // integer columns; DECIMAL gives its scaled integer
    int64_t lerCentavos(int c) const;  // DECIMAL(15,2) as whole cents
    double lerReal(int c) const;
    std::string lerTexto(int c);  // text and text blobs, trailing blanks of CHAR kept
    Data lerData(int c) const;

private:
    struct Estado;
    std::unique_ptr<Estado> m;
    Transacao* m_t;
};

}  // namespace fbc

#pragma once
// Fills a program folder's database with a made-up salon of a chosen size: registers,
// years of attendances, the cash book with its running balance, receivables and payables.
// The same seed and final date always give the same rows.

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace gerador {

enum class Escala { Minima, Pequena, Grande };

struct Quantidades {
    int clientes;
    int funcionarios;  // besides the default employee
    int fornecedores;
    int servicos;
    int produtos;
    int atendimentos;
    int receber;
    int pagar;
    int caixa;
    int anos;  // length of the salon's history
};

// "minima" (a few hundred rows, for the generator's own test), "pequena" (a real salon:
// 2,000 clients, 20,000 cash rows) and "grande" (100,000 clients, 1,000,000 cash rows).
std::optional<Escala> escalaPorNome(const QString& nome);
QString nomeDaEscala(Escala e);
Quantidades quantidades(Escala e);
struct Opcoes;
Quantidades quantidadesDe(const Opcoes& o);

struct Opcoes {
    QString pasta;       // program folder; receives SALAO_DADOS.FDB
    QString bancoVazio;  // the empty backup the database starts from
    Escala escala = Escala::Pequena;
    uint64_t semente = 1;
    QDate dataFinal = QDate(2026, 11, 30);  // the last day of the history
    bool substituir = false;                // replace an existing SALAO_DADOS.FDB
    int clientes = 0;  // clients to make in place of the scale's count (0: the scale's)
    std::function<void(const QString&)> progresso;
};

struct Resultado {
    bool ok = false;
    QString erro;  // in Portuguese, when ok is false
    QString banco;
};

// Restores the empty backup into a new file beside SALAO_DADOS.FDB, fills it, and only
// then gives it the database's name: a failure leaves no half-filled database behind.
Resultado gerar(const Opcoes& opcoes);

// --- pieces the test checks on their own ---------------------------------------------

// The deterministic source of every choice.
class Aleatorio {
public:
    explicit Aleatorio(uint64_t semente);
    uint64_t bruto();
    int64_t entre(int64_t de, int64_t ate);  // both ends included
    double unitario();                       // [0, 1)
    bool chance(double p);

private:
    std::mt19937_64 m_motor;
};

// Check digits appended to nine (CPF) or twelve (CNPJ) digits.
std::string completarCPF(const std::string& noveDigitos);
std::string completarCNPJ(const std::string& dozeDigitos);

}  // namespace gerador

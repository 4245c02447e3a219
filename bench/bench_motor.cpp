// bench_motor: the statements of the program's start-up run alone through the Firebird
// client, without Qt, in a process of their own: the engine's share of starting the program.
//
//   bench_motor inicio ARQUIVO.FDB AAAA-MM-DD   attach, run the start-up statements, detach
//   bench_motor versao                          the Firebird client's version

#include <ibase.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FbCliente.h"

namespace {

// Reads every row the way the program reads them (blobs included).
size_t lerTudo(fbc::Comando& c) {
    c.executar();
    size_t bytes = 0;
    while (c.proxima()) bytes += c.lerLinhaInteira();
    return bytes;
}

int inicio(const std::string& banco, const std::string& hoje) {
    const int ano = std::stoi(hoje.substr(0, 4)), mes = std::stoi(hoje.substr(5, 2)),
              dia = std::stoi(hoje.substr(8, 2));
    const fbc::Data d{ano, mes, dia};
    const fbc::Data inicioMes{ano, mes, 1};
    static const int diasNoMes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    const fbc::Data fimMes{ano, mes, diasNoMes[mes - 1] + (mes == 2 && bissexto ? 1 : 0)};

    fbc::Banco b(banco);
    fbc::Transacao t(b);
    size_t bytes = 0;
    // Status bar, settings, the login's employee list and default-employee check.
    for (const char* sql : {"SELECT * FROM EMPRESA", "SELECT * FROM CONFIGURACOES ORDER BY CHAVE",
                            "SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"}) {
        fbc::Comando c(t, sql);
        bytes += lerTudo(c);
    }
    {
        // The program reads the default employee's stored digest and checks it itself.
        fbc::Comando c(t,
                       "SELECT FIRST 1 \"FUN_SENHA\" FROM \"FUNCIONARIOS\" WHERE \"FUN_NOME\" = ? "
                       "ORDER BY \"FUN_CODIGO\"");
        c.texto(0, "FUNCIONARIO PADRAO");
        bytes += lerTudo(c);
    }
    // The notices panel: birthdays of the day and the month, amounts due today and this month.
    {
        fbc::Comando c(t,
                       "SELECT COUNT(*) AS RESULTADO FROM CLIENTES WHERE EXTRACT(MONTH FROM "
                       "CLI_NASCIMENTO) = ? "
                       "AND EXTRACT(DAY FROM CLI_NASCIMENTO) = ?");
        c.inteiro(0, mes);
        c.inteiro(1, dia);
        bytes += lerTudo(c);
    }
    {
        fbc::Comando c(t,
                       "SELECT COUNT(*) AS RESULTADO FROM CLIENTES WHERE EXTRACT(MONTH FROM "
                       "CLI_NASCIMENTO) = ?");
        c.inteiro(0, mes);
        bytes += lerTudo(c);
    }
    for (const char* sql : {"SELECT SUM(REC_VR_TOTAL) AS RESULTADO FROM RECEBER WHERE "
                            "COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL "
                            "AND REC_DT_VENCIMENTO BETWEEN ? AND ?",
                            "SELECT SUM(PAG_VR_TOTAL) AS RESULTADO FROM PAGAR WHERE "
                            "COALESCE(PAG_VR_PAGO, 0) < PAG_VR_TOTAL "
                            "AND PAG_DT_VENCIMENTO BETWEEN ? AND ?"}) {
        for (int periodo = 0; periodo < 2; ++periodo) {
            fbc::Comando c(t, sql);
            c.data(0, periodo ? inicioMes : d);
            c.data(1, periodo ? fimMes : d);
            bytes += lerTudo(c);
        }
    }
    t.commit();
    std::printf("BYTES\t%zu\n", bytes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::strcmp(argv[1], "inicio") == 0) return inicio(argv[2], argv[3]);
        if (argc == 2 && std::strcmp(argv[1], "versao") == 0) {
            char v[128] = {};
            isc_get_client_version(v);
            std::printf("%s\n", v);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "uso: bench_motor inicio ARQUIVO.FDB AAAA-MM-DD | bench_motor versao\n");
    return 2;
}

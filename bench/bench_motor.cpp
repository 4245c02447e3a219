// bench_motor: the statements the program's start-up ran (as bench_salao captured them) run
// alone through the Firebird client, without Qt, in a process of their own: the engine's
// share of starting the program.
//
//   bench_motor comandos ARQUIVO.FDB LISTA   attach, run the listed statements, detach
//   bench_motor versao                       the Firebird client's version

#include <ibase.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>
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

// Escaped line breaks, tabs and backslashes back to what they stand for.
std::string desescapar(const std::string& t) {
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\\' || i + 1 == t.size()) {
            r += t[i];
            continue;
        }
        const char c = t[++i];
        r += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    return r;
}

struct Instrucao {
    std::string sql;
    std::vector<std::pair<char, std::string>> valores;  // type letter, value as written
};

// The statements as bench_salao writes them (see gravarComandosDoInicio there).
std::vector<Instrucao> lerLista(const std::string& arquivo) {
    std::ifstream f(arquivo);
    if (!f) throw std::runtime_error("não abriu " + arquivo);
    std::vector<Instrucao> r;
    std::string linha;
    while (std::getline(f, linha)) {
        if (linha.rfind("S\t", 0) == 0) {
            r.push_back({desescapar(linha.substr(2)), {}});
        } else if (linha.rfind("V\t", 0) == 0 && linha.size() >= 4 && !r.empty()) {
            r.back().valores.emplace_back(linha[2], desescapar(linha.size() > 4 ? linha.substr(4) : std::string()));
        }
    }
    return r;
}

void vincular(fbc::Comando& c, int i, char tipo, const std::string& v) {
    const auto data = [&](size_t de) { return fbc::Data{std::stoi(v.substr(de, 4)), std::stoi(v.substr(de + 5, 2)), std::stoi(v.substr(de + 8, 2))}; };
    const auto hora = [&](size_t de) { return fbc::Hora{std::stoi(v.substr(de, 2)), std::stoi(v.substr(de + 3, 2)), std::stoi(v.substr(de + 6, 2))}; };
    switch (tipo) {
        case 'N': return c.nulo(i);
        case 'I': return c.inteiro(i, std::stoll(v));
        case 'R': return c.real(i, std::stod(v));
        case 'D': return c.data(i, data(0));
        case 'H': return c.hora(i, hora(0));
        case 'T': return c.dataHora(i, data(0), hora(11));
        default: return c.texto(i, v);
    }
}

// Attach, run each statement in a transaction of its own (as the program's helpers run
// them: prepared, run, read whole), detach.
int comandos(const std::string& banco, const std::string& arquivo) {
    const std::vector<Instrucao> lista = lerLista(arquivo);
    fbc::Banco b(banco);
    size_t bytes = 0;
    for (const Instrucao& ins : lista) {
        fbc::Transacao t(b);
        fbc::Comando c(t, ins.sql);
        for (size_t i = 0; i < ins.valores.size(); ++i) vincular(c, int(i), ins.valores[i].first, ins.valores[i].second);
        bytes += lerTudo(c);
        t.commit();
    }
    std::printf("BYTES\t%zu\t%zu\n", bytes, lista.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::strcmp(argv[1], "comandos") == 0) return comandos(argv[2], argv[3]);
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
    std::fprintf(stderr, "uso: bench_motor comandos ARQUIVO.FDB LISTA | bench_motor versao\n");
    return 2;
}

#!/usr/bin/env bash
# Measures the program over salon-sized data and prints one table (Markdown): builds the
# benchmarks into build-bench/, generates the two scales of data (kept in
# build-bench/dados/, so a second run skips the generation), runs every measurement and
# prints each figure beside the engine's own time and the goal. Not part of the tests.
#
#   ./scripts/medir.sh [--semente N] [--saida ARQUIVO.md]
set -euo pipefail
cd "$(dirname "$0")/.."

SEMENTE=1
SAIDA=build-bench/desempenho.md
while [ $# -gt 0 ]; do
  case "$1" in
    --semente) SEMENTE="$2"; shift 2 ;;
    --saida) SAIDA="$2"; shift 2 ;;
    *) echo "Opção desconhecida: $1 (use --semente N ou --saida ARQUIVO.md)" >&2; exit 2 ;;
  esac
done
case "$SEMENTE" in ''|*[!0-9]*) echo "A semente deve ser um número inteiro." >&2; exit 2 ;; esac

inicio=$(date +%s)
scripts/dependencias.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
alvos=(gerador_dados_salao bench_salao bench_motor banco_vazio carga_salao)
# The program's background picture and sounds, when the build makes them.
if cmake --build build-bench --target help | grep ' recursos$' >/dev/null; then alvos+=(recursos); fi
cmake --build build-bench -j"$(nproc)" --target "${alvos[@]}" >&2

# A generated database stays valid while the sources of the generator and of the schema it
# starts from are the same: they make the key of the cache. (Not the binaries: the empty
# backup carries its creation time, and both are rebuilt whenever the platform changes.)
chave=$(cat bench/GeradorDados.cpp bench/GeradorDados.h bench/gerador_dados_salao.cpp \
            bench/FbCliente.cpp src/core/Esquema.h src/core/Esquema.cpp \
            src/core/EsquemaTabelas.cpp tools/gerar_banco_vazio.cpp \
            src/acesso/funcaoVerificarPermissao.cpp | sha1sum | cut -c1-10)
dados=()
for escala in pequena grande; do
  pasta="build-bench/dados/${escala}-semente${SEMENTE}-${chave}"
  if [ ! -f "$pasta/SALAO_DADOS.FDB" ]; then
    rm -rf build-bench/dados/"${escala}-semente${SEMENTE}-"*
    echo "Gerando a escala $escala (semente $SEMENTE)..." >&2
    build-bench/bench/gerador_dados_salao --pasta "$pasta" --escala "$escala" --semente "$SEMENTE" >&2
  else
    echo "Escala $escala já gerada em $pasta" >&2
  fi
  dados+=(--dados "$escala=$pasta")
  grande="$pasta"
done

build-bench/bench/bench_salao "${dados[@]}" --trabalho build-bench/medicao --saida "$SAIDA"

# A busy Saturday on one server over the large salon: 1, 4, 8 and 16 workstations at once (a
# minute each), then 8 with faults (one workstation killed and restarted, the server killed
# and restarted). The load rows and the invariant lines join the table; a broken invariant is
# printed, and the rest of the table is kept.
for rodada in "1,4,8,16:" "8:--falhas"; do
  rm -rf build-bench/carga
  build-bench/bench/carga/carga_salao --dados "$grande" --escala grande --estacoes "${rodada%%:*}" \
      --duracao 60 --semente "$SEMENTE" --trabalho build-bench/carga --saida "$SAIDA" ${rodada#*:} \
    || echo "A carga de ${rodada%%:*} estações ${rodada#*:} terminou com falha (veja as invariantes acima)." >&2
done
rm -rf build-bench/carga
echo "Tabela salva em $SAIDA ($(( $(date +%s) - inicio )) s no total)." >&2

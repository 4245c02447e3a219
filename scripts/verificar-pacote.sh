#!/usr/bin/env bash
# Checks the Debian package made from an existing build: makes it, reads its fields, unpacks
# it into a scratch root (the marker included) and starts the unpacked program offscreen, as
# a user with a fresh data folder, until it has created and opened its database; then asks
# apt, when it can, whether the package installs on a machine that has none of what it needs.
#
#   scripts/verificar-pacote.sh [build folder]      (the tests run it with the build folder)
set -euo pipefail
raiz_fonte="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$raiz_fonte/build}" && pwd)"
nome=vorn-salao-de-beleza
trabalho="$(mktemp -d "${TMPDIR:-/tmp}/verificar-pacote.XXXXXX")"
pid=""
limpar() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$trabalho"
}
trap limpar EXIT
falha() { echo "FALHA: $*" >&2; exit 1; }

echo "== Criando o pacote"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$trabalho/saida" >"$trabalho/cpack.log" 2>&1 ||
  { cat "$trabalho/cpack.log" >&2; falha "o cpack não criou o pacote"; }
deb="$(ls "$trabalho"/saida/${nome}_*.deb)"
echo "$(basename "$deb")"

echo "== Campos do pacote"
depende="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depende"
for p in libqt6sql6-ibase libqt6sql6-sqlite qt6-translations-l10n firebird3.0-server-core \
         firebird3.0-utils libarchive13 libfbclient2 libqt6widgets6 libqt6charts6 libqrencode4; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depende" || falha "o pacote não depende de $p"
done
if grep -Eq "(^|, )firebird3.0-server( |,|$)" <<<"$depende"; then
  falha "o pacote não deve depender do servidor firebird3.0-server"
fi
[ "$(dpkg-deb -f "$deb" Package)" = "$nome" ] || falha "nome do pacote"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx "/etc/$nome/dados.ini" ||
  falha "o ajuste do computador não é um conffile"

echo "== Arquivos instalados"
raiz="$trabalho/raiz"
dpkg-deb -x "$deb" "$raiz"
inst="$raiz/opt/$nome"
for f in Vorn_Salao_de_Beleza vorn_copia_seguranca instalacao.ini SALAO_DADOS_VAZIO.fbk logo.jpg conectado.wav \
         bemvindo.wav relatorios ajuda.html ajuda; do
  [ -e "$inst/$f" ] || falha "falta /opt/$nome/$f"
done
[ -x "$inst/Vorn_Salao_de_Beleza" ] || falha "o programa não é executável"
ls "$inst"/relatorios/modulo/*.vrel >/dev/null 2>&1 || falha "faltam os modelos de relatório"
ls "$inst"/relatorios/gerador/Recibo01.vrel "$inst"/relatorios/gerador/Carne01.vrel >/dev/null 2>&1 || falha "faltam os modelos do gerador financeiro"
ls "$inst"/graficos/*.vrel >/dev/null 2>&1 || falha "faltam os modelos dos gráficos"
[ -s "$inst/ajuda.html" ] || falha "falta a ajuda /opt/$nome/ajuda.html"
# Every picture the help page shows is shipped beside it.
for img in $(grep -o 'src="ajuda/[^"]*"' "$inst/ajuda.html" | sed 's/^src="//; s/"$//'); do
  [ -f "$inst/$img" ] || falha "a ajuda mostra $img, que não está no pacote"
done
[ "$(readlink "$raiz/usr/bin/$nome")" = "/opt/$nome/Vorn_Salao_de_Beleza" ] || falha "o comando /usr/bin/$nome"
desktop="$raiz/usr/share/applications/$nome.desktop"
[ -f "$desktop" ] || falha "falta a entrada do menu"
grep -qx "Name=Vorn Salão de Beleza" "$desktop" || falha "nome da entrada do menu"
grep -qx "Categories=Office;Finance;" "$desktop" || falha "categorias da entrada do menu"
for lado in 16 32 48 64 128 256; do
  png="$raiz/usr/share/icons/hicolor/${lado}x${lado}/apps/$nome.png"
  [ -f "$png" ] || falha "falta o ícone ${lado}x${lado}"
  file "$png" 2>/dev/null | grep -q "$lado x $lado" || [ ! -x "$(command -v file)" ] || falha "tamanho do ícone $lado"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || falha "entrada do menu inválida"
else
  echo "(desktop-file-validate ausente: a entrada do menu não foi validada)"
fi
# Nothing of a salon is part of the package.
if dpkg-deb -c "$deb" | grep -Eq 'SALAO_DADOS\.FDB|config-local\.ini|/home/|/root/'; then
  falha "o pacote contém dados de um salão"
fi

echo "== Primeira execução do programa desempacotado"
casa="$trabalho/casa"
mkdir -p "$casa"
antes="$(cd "$raiz" && find . | sort)"
(
  export HOME="$casa" XDG_DATA_HOME="$casa/.local/share" XDG_CONFIG_HOME="$casa/.config"
  export XDG_CACHE_HOME="$casa/.cache" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
  unset FIREBIRD_LOCK
  exec "$inst/Vorn_Salao_de_Beleza"
) >"$trabalho/programa.log" 2>&1 &
pid=$!
dados="$casa/.local/share/$nome"
conectou=""
for _ in $(seq 1 900); do
  if grep -qs "Criar_Banco=nao" "$dados/config-local.ini"; then conectou=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$conectou" ] || { cat "$trabalho/programa.log" >&2; falha "o programa não criou nem abriu o banco em $dados"; }
sleep 2
kill -0 "$pid" 2>/dev/null || { cat "$trabalho/programa.log" >&2; falha "o programa terminou sozinho"; }
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
pid=""
[ "$rc" -eq 0 ] || { cat "$trabalho/programa.log" >&2; falha "o programa terminou com o código $rc"; }
[ -s "$dados/SALAO_DADOS.FDB" ] || falha "o banco não está na pasta de dados"
[ -d "$dados/backups" ] || falha "falta a pasta de backups na pasta de dados"
for copia in SALAO_DADOS_VAZIO.fbk relatorios logo.jpg; do
  [ ! -e "$dados/$copia" ] || falha "$copia foi copiado para a pasta de dados"
done
depois="$(cd "$raiz" && find . | sort)"
[ "$antes" = "$depois" ] || { diff <(echo "$antes") <(echo "$depois") >&2; falha "o programa gravou na pasta da instalação"; }
echo "banco criado em $dados; nada gravado na instalação"

echo "== Instalação simulada (apt-get install -s) numa máquina sem nenhum pacote"
vazio="$trabalho/status-vazio"
: >"$vazio"
if ! command -v apt-get >/dev/null; then
  echo "PULADO: apt-get ausente"
elif [ -z "$(apt-cache policy firebird3.0-server-core 2>/dev/null | grep 'Candidate:' | grep -v '(none)')" ]; then
  echo "PULADO: as listas do apt não conhecem os pacotes do Debian (rode apt-get update)"
elif ! apt-get install -s -o Dir::State::status="$vazio" "$deb" >"$trabalho/apt.log" 2>&1; then
  if grep -qiE "permission denied|could not open lock|are you root" "$trabalho/apt.log"; then
    echo "PULADO: o apt não pôde ser usado: $(tail -n1 "$trabalho/apt.log")"
  else
    cat "$trabalho/apt.log" >&2
    falha "o apt não consegue instalar o pacote"
  fi
else
  grep -q "^Inst $nome " "$trabalho/apt.log" || { cat "$trabalho/apt.log" >&2; falha "o apt não instalaria o pacote"; }
  ! grep -q "^Inst firebird3.0-server " "$trabalho/apt.log" || falha "o apt instalaria o servidor firebird3.0-server"
  echo "o apt instalaria $(grep -c '^Inst ' "$trabalho/apt.log") pacotes, entre eles $nome"
fi
echo "OK"

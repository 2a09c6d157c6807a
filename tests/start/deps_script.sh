#!/usr/bin/env bash
# scripts/deps.sh as the start and test commands run it, with dpkg and apt-get stood in
# for by small programs of its own: a package installed is installed whatever its
# selection (on hold, marked for removal) and with its triggers still to run, and then
# nothing is installed; a package missing, or only unpacked or half configured, is
# named and installed.
set -euo pipefail
top="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FALHOU: $*" >&2; exit 1; }

mkdir -p "$work/bin"
# dpkg-query -W -f='${Package}=${Status}\n' PACKAGE...: each package's status as the file
# "status" gives it ("package=want flag status" lines); a package it lacks is unknown.
cat >"$work/bin/dpkg-query" <<'EOF2'
#!/usr/bin/env bash
shift 2
rc=0
for p in "$@"; do
  line="$(grep -m1 "^$p=" "$WORK/status" || true)"
  if [ -n "$line" ]; then echo "$line"; else echo "dpkg-query: no packages found matching $p" >&2; rc=1; fi
done
exit $rc
EOF2
cat >"$work/bin/apt-get" <<'EOF2'
#!/usr/bin/env bash
echo "$*" >>"$WORK/apt-get"
EOF2
chmod +x "$work/bin/dpkg-query" "$work/bin/apt-get"
export WORK="$work" PATH="$work/bin:$PATH"
packages=($(sed -n '/^PACKAGES=(/,/^)/p' "$top/scripts/deps.sh" | sed '1d;$d'))
[ ${#packages[@]} -gt 10 ] || fail "a lista de pacotes não foi lida do deps.sh"
run() { rm -f "$work/apt-get"; out="$(bash "$top/scripts/deps.sh" 2>&1)" || fail "deps.sh terminou com erro: $out"; }

# Every package installed, in each way dpkg can say it.
states=("install ok installed" "hold ok installed" "deinstall ok installed" "install ok triggers-pending"
        "install ok triggers-awaited" "hold ok triggers-pending")
: >"$work/status"
for i in "${!packages[@]}"; do
  echo "${packages[$i]}=${states[$((i % ${#states[@]}))]}" >>"$work/status"
done
run
[ -z "$out" ] || { echo "$out"; fail "com tudo instalado, deps.sh disse algo"; }
[ ! -e "$work/apt-get" ] || fail "com tudo instalado, o apt-get foi chamado: $(cat "$work/apt-get")"

# One missing, one only unpacked, one half configured: named, and installed.
sed -i -e "/^${packages[0]}=/d" \
  -e "s/^${packages[1]}=.*/${packages[1]}=install ok unpacked/" \
  -e "s/^${packages[2]}=.*/${packages[2]}=hold ok half-configured/" "$work/status"
run
grep -q "Instalando os pacotes que faltam (${packages[0]} ${packages[1]} ${packages[2]})" <<<"$out" \
  || { echo "$out"; fail "os pacotes que faltam não foram nomeados"; }
grep -q "install .* ${packages[0]} ${packages[1]} ${packages[2]}$" "$work/apt-get" \
  || fail "o apt-get não instalou os que faltam: $(cat "$work/apt-get" 2>/dev/null)"
echo "OK"

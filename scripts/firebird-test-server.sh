#!/usr/bin/env bash
# Starts a Firebird server on 127.0.0.1:3050 for the tests that need one, with the
# program's database password, and prints the folder where the tests may create
# databases. Usage: firebird-test-server.sh start|stop|kill|answers
# (kill takes the server away at once and keeps its databases, for a test that
# starts it again)
#
# The server runs under its guard, as Debian's own service runs it (fbguard -forever):
# a Firebird 3 server may abort on its own when databases are opened and closed at a
# high rate ("MONITOR: mutex mutexLock error, status = 22" in its log), and the guard
# starts it again at once, as it does on a restaurant's server (its log,
# /var/log/firebird/firebird3.0.log, says "terminated abnormally" and "guardian
# starting"). What the server writes on its own output goes to /tmp/sabrel22-firebird.log.
#
# It keeps its lock and shared-memory files in a folder of its own, not in Firebird's
# default /tmp/firebird, which every other engine of the machine uses (a system's own
# Firebird service, isql-fb or gbak run on a local file, another test run): a kill
# cleans that folder only.
set -uo pipefail
export FIREBIRD_LOCK=/tmp/sabrel22-firebird-lock
PIDFILE=/tmp/sabrel22-firebird.pid          # the guard's
SERVERPID=/tmp/sabrel22-firebird-server.pid # the server's, written by the guard at each start
# The databases go where a file's number is not given again to the next file made: a
# Firebird 3 server knows a database by its file's device and inode and names its lock
# and monitoring memory after them, so a database made a moment after another one was
# dropped takes that one's identity while the server may still be letting it go. The
# tests make and drop many databases at once; ext4 gives a dropped file's number to the
# next one at once, tmpfs numbers each file anew. /dev/shm when it has room enough.
room_kb=$(df -Pk /dev/shm 2>/dev/null | awk 'NR==2 {print $4}')
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ "${room_kb:-0}" -ge $((4 * 1024 * 1024)) ]; then
  DIR=/dev/shm/sabrel22-server-db
else
  DIR=/tmp/sabrel22-server-db
fi
case "${1:-start}" in
start)
  if ss -ltn 2>/dev/null | grep -q '127.0.0.1:3050\|\*:3050\|0.0.0.0:3050'; then
    echo "firebird: a server already listens on 3050" >&2
  else
    [ "$(id -u)" -eq 0 ] || { echo "firebird: needs root to set the server's password" >&2; exit 1; }
    mkdir -p "$FIREBIRD_LOCK" && chmod 770 "$FIREBIRD_LOCK"
    printf "CREATE OR ALTER USER SYSDBA PASSWORD 'plumbgate' USING PLUGIN Srp;\nCOMMIT;\n" \
      | isql-fb -q -user SYSDBA /var/lib/firebird/3.0/system/security3.fdb >/dev/null 2>&1 \
      || { echo "firebird: could not set the SYSDBA password" >&2; exit 1; }
    rm -f "$SERVERPID"
    # The guard tells its parent the server is up with SIGUSR1, which would end this
    # script before it printed the folder (a handler, unlike an ignored signal, is
    # not handed on to the guard).
    trap ':' USR1
    # Room for every file the tests beside each other open on it: its open-file limit as
    # high as this machine lets it be (a shell's soft limit is often 1024, and a Firebird 3
    # server whose accept meets its limit may answer nothing more). The tests that bring
    # the limit about lower it themselves, for a moment.
    ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
    # In a session of its own: a signal a test sends to its own process group (or ctest
    # to its tests) never reaches the server the other tests share.
    setsid /usr/sbin/fbguard -forever -pidfile "$SERVERPID" >>/tmp/sabrel22-firebird.log 2>&1 &
    echo $! > "$PIDFILE"
    for _ in $(seq 1 100); do
      ss -ltn 2>/dev/null | grep -q ':3050' && break
      sleep 0.1
    done
    ss -ltn 2>/dev/null | grep -q ':3050' || { echo "firebird: server did not start" >&2; exit 1; }
  fi
  mkdir -p "$DIR" && chmod 777 "$DIR"
  echo "$DIR"
  ;;
kill)
  # The server going away at once, as a power cut does (a graceful stop waits for the
  # attachments still open). Its shared memory goes with it, as a power cut's boot
  # empties /tmp on Debian: the files of its own lock folder hold mutexes the killed
  # server may have held, which a server started over them reports
  # ("pthread_mutex_destroy failed"). No other engine's files are there.
  [ -f "$PIDFILE" ] || { echo "firebird: no server of ours to stop" >&2; exit 1; }
  server=$(cat "$SERVERPID" 2>/dev/null)
  kill -9 "$(cat "$PIDFILE")" 2>/dev/null              # the guard first: it would start it again
  [ -n "$server" ] && kill -9 "$server" 2>/dev/null
  for _ in $(seq 1 100); do
    { [ -n "$server" ] && kill -0 "$server" 2>/dev/null; } || ss -ltn 2>/dev/null | grep -q ':3050' || break
    sleep 0.1
  done
  rm -f "$PIDFILE" "$SERVERPID"
  if ! { [ -n "$server" ] && kill -0 "$server" 2>/dev/null; }; then
    rm -f "$FIREBIRD_LOCK"/fb*
  fi
  ! ss -ltn 2>/dev/null | grep -q ':3050'
  ;;
answers)
  # Whether the server answers a station within a minute (exit 0): asked for a file that
  # is not there, a server that answers says so at once. A Firebird 3 server whose accept
  # met its open-file limit may close its port, or keep it and answer nothing more.
  said=$(echo 'SELECT 1 FROM RDB$DATABASE;' | timeout -k 5 60 isql-fb -q -user SYSDBA -password plumbgate \
    127.0.0.1:/nenhuma-pasta/ouvindo.fdb 2>&1)
  case "$said" in
    *"I/O error"*|*"No such file"*) exit 0 ;;
    *) # what it got instead, and the server's state, for whoever asked
       s=$(cat "$SERVERPID" 2>/dev/null)
       state=$([ -n "$s" ] && awk '{print $3}' "/proc/$s/stat" 2>/dev/null)
       echo "${said:-(nada, em 60 s)}" | head -n 3 | paste -sd' ' - >&2
       echo "servidor: ${s:-sem pid} ${state:-não está rodando}; porta 3050: $(ss -ltn 2>/dev/null | grep -q ':3050' && echo ouvindo || echo fechada)" >&2
       exit 1 ;;
  esac
  ;;
stop)
  if [ -f "$PIDFILE" ]; then
    pid=$(cat "$PIDFILE")
    server=$(cat "$SERVERPID" 2>/dev/null)
    kill "$pid" 2>/dev/null      # the guard stops the server and ends
    for _ in $(seq 1 30); do
      kill -0 "$pid" 2>/dev/null || { [ -n "$server" ] && kill -0 "$server" 2>/dev/null; } || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null   # still waiting on attachments: they go all the same
    [ -n "$server" ] && kill -9 "$server" 2>/dev/null
    rm -f "$PIDFILE" "$SERVERPID"
    rm -rf "$FIREBIRD_LOCK"
  fi
  rm -rf /dev/shm/sabrel22-server-db /tmp/sabrel22-server-db
  exit 0
  ;;
esac

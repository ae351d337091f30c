# Sourced, after common.sh, by the scripts that start the example's server. Gives them a folder `work`, and sees to it
# that neither the folder nor a background job outlives the script, also after Ctrl-C.

bin=build/release/bin
# VORTELLA_SERVER, an absolute path, runs another build's server under this tree's tools: two builds side by side.
server_program=${VORTELLA_SERVER:-$bin/vortella-server}
work=$(mktemp -d)

clean_up() {
  local running
  trap '' INT TERM HUP
  mapfile -t running < <(jobs -p)
  ((${#running[@]} == 0)) || kill "${running[@]}" 2>/dev/null || true
  wait
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 130' INT TERM HUP

# start_server OPTION...: returns once it listens. Its process is `server`, and its output "$work/server.log".
start_server() {
  touch "$work/server.log"
  VORTELLA_DATA=$work/server "$server_program" --port 0 "$@" >"$work/server.log" &
  server=$!
  until grep -q '^listening on port' "$work/server.log"; do
    kill -0 "$server" 2>/dev/null || exit 1
    sleep 0.05
  done
}

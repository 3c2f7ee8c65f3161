# serve_page DIR LOG: serves DIR on a free port of localhost in the background, its log in LOG;
# sets SERVER_PID and SERVER_PORT, or says why on standard error and returns 1.
serve_page() {
  /usr/bin/python3 -u -m http.server --bind 127.0.0.1 --directory "$1" 0 >"$2" 2>&1 &
  SERVER_PID=$!
  SERVER_PORT=
  for _ in $(seq 100); do
    SERVER_PORT=$(sed -nE 's/.*port ([0-9]+).*/\1/p' "$2" | head -n 1)
    [ -n "$SERVER_PORT" ] && return 0
    sleep 0.1
  done
  echo "the web server did not start:" >&2
  cat "$2" >&2
  return 1
}

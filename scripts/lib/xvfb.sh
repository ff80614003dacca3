# Sourced by the scripts that need an X server of their own.

# start_xvfb FOLDER: starts Xvfb (1024x768, no TCP) on a display it picks
# itself, once it takes connections; sets xvfb_pid and exports DISPLAY. Its
# log and display number go into FOLDER. Fails, showing the log, when it does
# not come up.
start_xvfb() {
    local folder=$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" \
        >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 300); do
        [ -s "$folder/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$folder/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$folder/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(cat "$folder/display")"
}

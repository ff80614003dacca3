"""A private desktop for the tests that read Vandrel as a screen reader does:
an X server (or a headless Weston), a D-Bus session bus, the accessibility
bus on it, and the program, each in a process group of its own, with logs,
so that stop() ends everything it started."""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

# A single wait for the program, or a process started here, to answer.
WAIT = 20.0


class Desktop:
    """Xvfb, a session bus, the accessibility bus and the program, each in a
    process group of its own so that stop() ends it with everything it
    started."""

    def __init__(self, binary, wayland=False):
        self.binary = binary
        self.wayland = wayland
        self.processes = []
        self.logs = []
        self.app = None
        self.home = tempfile.mkdtemp(prefix="vandrel-atspi-")
        self.runtime = os.path.join(self.home, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "LANG": "C.UTF-8",
        }
        # The sanitizer build's settings reach the program under test.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]

    def _log(self, name):
        log = open(os.path.join(self.home, name + ".log"), "w+b")
        self.logs.append((name, log))
        return log

    def _start(self, name, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **kwargs)
        self.processes.append((name, process))
        return process

    def log_tail(self, name, size=3000):
        for logged, log in self.logs:
            if logged == name:
                log.flush()
                log.seek(0)
                return log.read().decode(errors="replace")[-size:]
        return ""

    def start_x(self):
        read_end, write_end = os.pipe()
        self._start("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1280x1024x24", "-nolisten", "tcp"],
                    pass_fds=[write_end], stdout=self._log("Xvfb"),
                    stderr=subprocess.STDOUT)
        os.close(write_end)
        number = read_line(read_end, "Xvfb's display number")
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number

    def start_window_manager(self):
        """Openbox with its packaged settings (HOME is the desktop's, so no
        user's own) and no session manager; it manages windows once it names
        its check window on the root window."""
        self._start("openbox", ["openbox", "--sm-disable"], stdout=self._log("openbox"),
                    stderr=subprocess.STDOUT)
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            if self.processes[-1][1].poll() is not None:
                raise RuntimeError("openbox ended: " + self.log_tail("openbox"))
            reply = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                   capture_output=True, text=True, timeout=WAIT)
            if "#" in reply.stdout:
                return
            time.sleep(0.05)
        raise RuntimeError("openbox did not take the windows: " + self.log_tail("openbox"))

    def start_display(self):
        if self.wayland:
            self.start_wayland()
        else:
            self.start_x()

    def start_wayland(self):
        """A headless Weston drawing with pixman, its socket in the private
        runtime folder. Weston 10 names its backends by module file, later
        versions by a short name and the renderer by an option of its own."""
        usage = subprocess.run(["weston", "--help"], capture_output=True, text=True,
                               timeout=WAIT)
        usage = usage.stdout + usage.stderr
        backend = "headless-backend.so" if "headless-backend.so" in usage else "headless"
        renderer = "--renderer=pixman" if "--renderer" in usage else "--use-pixman"
        socket = "vandrel-wayland"
        self._start("weston", ["weston", "--backend=" + backend, renderer,
                               "--socket=" + socket, "--idle-time=0", "--no-config",
                               "--width=1280", "--height=1024"],
                    stdout=self._log("weston"), stderr=subprocess.STDOUT)
        path = os.path.join(self.runtime, socket)
        deadline = time.monotonic() + WAIT
        while not os.path.exists(path):
            if self.processes[-1][1].poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("weston did not start: " + self.log_tail("weston"))
            time.sleep(0.05)
        self.env["WAYLAND_DISPLAY"] = socket

    def start_session_bus(self):
        read_end, write_end = os.pipe()
        self._start("dbus-daemon", ["dbus-daemon", "--session", "--nofork",
                                    "--print-address=%d" % write_end],
                    pass_fds=[write_end], stdout=self._log("dbus-daemon"),
                    stderr=subprocess.STDOUT)
        os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(read_end, "the session bus address")
        os.close(read_end)

    def start_accessibility_bus(self):
        # The launcher owns org.a11y.Bus on the session bus and starts the
        # accessibility bus; that bus starts the registry daemon on first use.
        self._start("at-spi-bus-launcher",
                    ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"],
                    stdout=self._log("at-spi"), stderr=subprocess.STDOUT)
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            reply = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                env=self.env, capture_output=True, text=True, timeout=WAIT)
            if reply.returncode == 0 and "unix:" in reply.stdout:
                address = reply.stdout.split('"')[1]
                self.env["AT_SPI_BUS_ADDRESS"] = address
                return
            time.sleep(0.1)
        raise RuntimeError("the accessibility bus did not start: " + self.log_tail("at-spi"))

    def start_program(self):
        env = dict(self.env)
        # Qt 6.4 connects through org.a11y.Bus but, given the bus address
        # directly, never registers the program with it.
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="wayland" if self.wayland else "xcb",
                   QT_ACCESSIBILITY="1")
        self.app = subprocess.Popen([self.binary], env=env, stdin=subprocess.DEVNULL,
                                    stdout=self._log("vandrel"), stderr=subprocess.STDOUT,
                                    start_new_session=True)
        self.processes.append(("vandrel", self.app))

    def stop(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for name, process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait(timeout=5)
            # What the group started and left behind (the registry daemon,
            # the accessibility bus) goes too.
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        for _, log in self.logs:
            log.close()
        shutil.rmtree(self.home, ignore_errors=True)


def read_line(fd, what):
    deadline = time.monotonic() + WAIT
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise RuntimeError("no %s within %.0f s" % (what, WAIT))
        chunk = os.read(fd, 256)
        if not chunk:
            raise RuntimeError("no %s: the process ended" % what)
        data += chunk
    return data.decode().strip()

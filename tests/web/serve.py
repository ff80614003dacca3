#!/usr/bin/env python3
"""serve.py FOLDER [PORT]: serves the site in FOLDER on localhost only, with
the types a browser needs (application/wasm for the program, which browsers
compile while it downloads only when so typed), as a static host serves it:
where the site holds a compressed copy of a file (FILE.br, FILE.gz) and the
browser accepts that encoding, the copy is sent, with the file's own type.
Port 0 takes a free port; the first line printed is the address served.

For the browser pass in an engine whose driver cannot run a script before a
page's own (WebKit's, through classic WebDriver): with VANDREL_TEST_PRELOADS
naming a folder, a request for the page that carries the cookie
vandrel-preload=NAME gets the page with NAME.js from that folder, served as
/.preload/NAME.js, as the first script of its head."""
import functools
import http.cookies
import http.server
import os
import re
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
    ".css": "text/css",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}


# The compressed copies a site may hold, the best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The encodings an Accept-Encoding header allows (a q of 0 refuses one)."""
    accepted = set()
    for part in header.split(","):
        name, _, parameters = part.strip().partition(";")
        quality = parameters.strip()
        if quality.startswith("q="):
            try:
                if float(quality[2:]) == 0:
                    continue
            except ValueError:
                continue
        accepted.add(name.strip().lower())
    return accepted


PRELOADS = os.environ.get("VANDREL_TEST_PRELOADS")
PRELOAD_NAME = re.compile(r"[a-z0-9-]{1,64}")


def preload_file(name):
    """The file of the preload called name, or None where there is none."""
    if not PRELOADS or not PRELOAD_NAME.fullmatch(name):
        return None
    file = os.path.join(PRELOADS, name + ".js")
    return file if os.path.isfile(file) else None


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    encoding = None

    def preload(self):
        """The preload asked for by the request's cookie, if it is there."""
        cookies = http.cookies.SimpleCookie(self.headers.get("Cookie", ""))
        name = cookies["vandrel-preload"].value if "vandrel-preload" in cookies else ""
        return name if preload_file(name) else None

    def send_bytes(self, body, kind):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        where = self.path.split("?", 1)[0]
        if where.startswith("/.preload/"):
            file = preload_file(where[len("/.preload/"):].removesuffix(".js"))
            if file:
                with open(file, "rb") as script:
                    return self.send_bytes(script.read(), TYPES[".js"])
        name = self.preload() if where in ("/", "/index.html") else None
        if name:
            with open(os.path.join(self.directory, "index.html"), "rb") as page:
                body = page.read()
            tag = f'<script src="/.preload/{name}.js"></script>'.encode()
            return self.send_bytes(body.replace(b"<head>", b"<head>" + tag, 1), TYPES[".html"])
        return super().do_GET()

    def send_head(self):
        self.encoding = None
        plain = super().translate_path(self.path)
        if os.path.isfile(plain):
            accepted = accepted_encodings(self.headers.get("Accept-Encoding", ""))
            self.encoding = next((choice for choice in ENCODINGS
                                  if choice[0] in accepted and os.path.isfile(plain + choice[1])),
                                 None)
        return super().send_head()

    def translate_path(self, path):
        plain = super().translate_path(path)
        return plain + self.encoding[1] if self.encoding else plain

    def guess_type(self, path):
        return super().guess_type(path[:-len(self.encoding[1])] if self.encoding else path)

    def end_headers(self):
        if self.encoding:
            self.send_header("Content-Encoding", self.encoding[0])
        self.send_header("Vary", "Accept-Encoding")
        # Every visit asks again, so a rebuilt site is never served stale;
        # the service worker, not the HTTP cache, keeps the site for offline.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8083
    handler = functools.partial(SiteHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://localhost:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


main()

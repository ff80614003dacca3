#!/usr/bin/env python3
"""serve.py FOLDER [PORT]: serves the site in FOLDER on localhost only, with
the types a browser needs (application/wasm for the program, which browsers
compile while it downloads only when so typed), as a static host serves it:
where the site holds a compressed copy of a file (FILE.br, FILE.gz) and the
browser accepts that encoding, the copy is sent, with the file's own type.
Port 0 takes a free port; the first line printed is the address served."""
import functools
import http.server
import os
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


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    encoding = None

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

#!/usr/bin/env python3
"""Serves the web version's page (scripts/web.sh runs it) with the usual security headers.

    scripts/web-serve.py [--bind ADDRESS] [--port N] [--scripts DIR] FOLDER

Only the page's own files at the top of FOLDER are served (the build folder also holds the
build's own files); port 0 takes a free one. The line "Serving FOLDER on http://ADDRESS:PORT/"
says where, once the server listens. --scripts DIR serves the game scripts (NAME.script) of
DIR beside the page too, for benchmarks and tests that drive the game.

A file that the build also compressed (NAME.br, NAME.gz beside it) is sent compressed to a
browser that takes it, with Content-Encoding and Vary: Accept-Encoding. Files named by their
digest (NAME.0123456789abcdef.ogg) never change: a browser keeps them for a year without asking.
Every other file is checked with the server at each load (no-cache), so an update shows at once.
"""
import argparse
import email.utils
import http.server
import os
import re
import shutil
import sys
import urllib.parse

# The page's files by their endings, with the types the browser must see: with nosniff, a
# script or WebAssembly of any other type is refused.
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".ogg": "audio/ogg",
}

# The compressed copies the build makes, best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
DIGEST_NAMED = re.compile(r"\.[0-9a-f]{16}\.[a-z]+$")


def accepted(header):
    """The encodings an Accept-Encoding header takes (q=0 refuses one)."""
    taken = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            taken.add(name.strip().lower())
    return taken

# The page's Content-Security-Policy is its own meta tag (any static host serves it as it is);
# a header adds what a meta tag cannot say: no other site may frame the game.
HEADERS = {
    "X-Content-Type-Options": "nosniff",
    "Referrer-Policy": "no-referrer",
    "X-Frame-Options": "DENY",
    "Content-Security-Policy": "frame-ancestors 'none'",
    "Cross-Origin-Opener-Policy": "same-origin",
    "Permissions-Policy": "camera=(), microphone=(), geolocation=(), payment=(), usb=()",
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = TYPES
    scripts = None

    def send_head(self):
        path = urllib.parse.unquote(self.path.split("?", 1)[0].split("#", 1)[0])
        name = path.lstrip("/") or "index.html"
        scripted = self.scripts is not None and name.endswith(".script")
        if "/" in name or (os.path.splitext(name)[1] not in TYPES and not scripted):
            self.send_error(404)
            return None
        full = os.path.join(self.scripts if scripted else self.directory, name)
        if not os.path.isfile(full):
            self.send_error(404)
            return None
        sent, encoding = full, None
        taken = accepted(self.headers.get("Accept-Encoding"))
        for name_of, suffix in ENCODINGS:
            if name_of in taken and os.path.isfile(full + suffix):
                sent, encoding = full + suffix, name_of
                break
        try:
            body = open(sent, "rb")
        except OSError:
            self.send_error(404)
            return None
        stat = os.fstat(body.fileno())
        tag = f'"{stat.st_size:x}-{stat.st_mtime_ns:x}-{encoding or "identity"}"'
        if tag in (self.headers.get("If-None-Match") or ""):
            body.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("ETag", tag)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "text/plain; charset=utf-8"))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if any(os.path.isfile(full + suffix) for _, suffix in ENCODINGS):
            self.send_header("Vary", "Accept-Encoding")
        if DIGEST_NAMED.search(name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return body

    def copyfile(self, source, outputfile):
        shutil.copyfileobj(source, outputfile)

    def end_headers(self):
        for header, value in HEADERS.items():
            self.send_header(header, value)
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description="Serves the web version's page.")
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8000, help="port (default 8000; 0 takes a free one)")
    parser.add_argument("--scripts", help="folder whose game scripts (NAME.script) are served too")
    parser.add_argument("folder", help="the built page (build/web)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        print(f"web-serve: no page in {args.folder}: build it with scripts/web.sh build", file=sys.stderr)
        return 2
    folder = os.path.abspath(args.folder)
    if args.scripts is not None:
        if not os.path.isdir(args.scripts):
            print(f"web-serve: no folder {args.scripts}", file=sys.stderr)
            return 2
        PageHandler.scripts = os.path.abspath(args.scripts)

    def handler(*rest, **named):
        return PageHandler(*rest, directory=folder, **named)

    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    except OSError as error:
        print(f"web-serve: cannot listen on {args.bind}:{args.port}: {error.strerror}", file=sys.stderr)
        return 1
    host, port = server.server_address[:2]
    print(f"Serving {folder} on http://{host}:{port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

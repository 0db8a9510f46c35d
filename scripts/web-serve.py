#!/usr/bin/env python3
"""Serves the web version's page (scripts/web.sh runs it) with the usual security headers.

    scripts/web-serve.py [--bind ADDRESS] [--port N] FOLDER

Only the page's own files at the top of FOLDER are served (the build folder also holds the
build's own files); port 0 takes a free one. The line "Serving FOLDER on http://ADDRESS:PORT/"
says where, once the server listens.
"""
import argparse
import http.server
import os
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
}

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

    def send_head(self):
        path = urllib.parse.unquote(self.path.split("?", 1)[0].split("#", 1)[0])
        name = path.lstrip("/") or "index.html"
        if "/" in name or os.path.splitext(name)[1] not in TYPES:
            self.send_error(404)
            return None
        return super().send_head()

    def end_headers(self):
        for header, value in HEADERS.items():
            self.send_header(header, value)
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description="Serves the web version's page.")
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8000, help="port (default 8000; 0 takes a free one)")
    parser.add_argument("folder", help="the built page (build/web)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        print(f"web-serve: no page in {args.folder}: build it with scripts/web.sh build", file=sys.stderr)
        return 2
    folder = os.path.abspath(args.folder)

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

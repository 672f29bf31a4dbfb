#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for tests: answers every GET with the
text of a reply file (200, or 404 when the file is missing) and every POST
with "ok", and appends each request as one JSON line (method, path, body) to
a log. It writes the port it listens on to a file and stops by itself after
a time limit.

    http_recorder.py <port file> <log file> <reply file> [seconds]
"""
import http.server
import json
import sys
import threading


def main():
    port_file, log_file, reply_file = sys.argv[1:4]
    limit = float(sys.argv[4]) if len(sys.argv) > 4 else 60.0

    class Handler(http.server.BaseHTTPRequestHandler):
        def record(self, body):
            with open(log_file, "a", encoding="utf-8") as log:
                log.write(json.dumps({"method": self.command, "path": self.path,
                                      "body": body.decode("utf-8", "replace")}) + "\n")

        def answer(self, code, body):
            self.send_response(code)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            self.record(b"")
            try:
                with open(reply_file, "rb") as reply:
                    self.answer(200, reply.read())
            except OSError:
                self.answer(404, b"")

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            self.record(self.rfile.read(length))
            self.answer(200, b"ok")

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(port_file + ".tmp", "w") as out:
        out.write(str(server.server_address[1]))
    import os
    os.replace(port_file + ".tmp", port_file)
    threading.Timer(limit, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A small HTTP (or HTTPS) server on 127.0.0.1 for tests. It records every
request as one JSON line (method, path, headers in order, body) and answers
with what the test scripted:

    http_recorder.py <folder> [seconds] [--tls] [--port N]

The folder holds:
  port           written once the server listens
  requests.log   the recorded requests, oldest first
  answers.json   read at each request: {"<path>": answer, ...}; the path with
                 its query is looked up first, then without it, then "*"
  reply.txt      without a scripted answer, a GET gets this file's text (404
                 when it is missing) and any other method "ok"
  gates/<name>   created by the test to let a gated chunk go

An answer: {"status": 200, "headers": [["Name", "value"], ...], and one of
"body": text, "body_file": path, or "chunks": [{"data": text, "gate": name},
...]}, or {"sequence": [answer, answer, ...]}: the n-th request of that path
gets the n-th answer (the last one repeats), its turn taken before the
request shows in the log, so that a request a test sees logged has its
answer chosen. Chunked answers announce the
whole length first, then send each chunk once its gate (if any) is open, so
a test decides when the body moves on.
With --tls the server speaks HTTPS with a fresh self-signed certificate;
with --port it listens on that port (a server started again where an
earlier one stopped).
The server stops by itself once the process that started it has ended (a
test that crashed leaves no server behind), or after the time limit when one
is given: a test's own pace on a loaded machine never ends it.
"""
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time

BLOCK = 1 << 20


def main():
    folder = sys.argv[1]
    rest = sys.argv[2:]
    tls = "--tls" in rest
    rest = [a for a in rest if a != "--tls"]
    port = 0
    if "--port" in rest:
        at = rest.index("--port")
        port = int(rest[at + 1])
        del rest[at:at + 2]
    limit = float(rest[0]) if rest else None
    parent = os.getppid()
    log_file = os.path.join(folder, "requests.log")
    answers_file = os.path.join(folder, "answers.json")
    reply_file = os.path.join(folder, "reply.txt")
    gates = os.path.join(folder, "gates")
    os.makedirs(gates, exist_ok=True)
    log_lock = threading.Lock()
    served = {}

    def scripted(path):
        try:
            with open(answers_file, encoding="utf-8") as f:
                answers = json.load(f)
        except (OSError, ValueError):
            return None
        for key in (path, path.split("?", 1)[0], "*"):
            if key in answers:
                answer = answers[key]
                if "sequence" in answer:
                    with log_lock:
                        turn = served.get(key, 0)
                        served[key] = turn + 1
                    answer = answer["sequence"][min(turn, len(answer["sequence"]) - 1)]
                return answer
        return None

    started = time.monotonic()

    def over():
        return os.getppid() != parent or (limit is not None and time.monotonic() - started > limit)

    def wait_for_gate(name):
        while not os.path.exists(os.path.join(gates, name)):
            if over():
                raise TimeoutError(name)
            time.sleep(0.005)

    class Handler(http.server.BaseHTTPRequestHandler):
        def record(self, body):
            entry = {"method": self.command, "path": self.path,
                     "headers": [[k, v] for k, v in self.headers.items()],
                     "body": body.decode("utf-8", "replace")}
            with log_lock, open(log_file, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")

        def head(self, code, length, headers=()):
            self.send_response(code)
            for name, value in headers:
                self.send_header(name, value)
            if length is not None:
                self.send_header("Content-Length", str(length))
            self.end_headers()

        def play(self, answer):
            code = answer.get("status", 200)
            headers = answer.get("headers", [])
            if "chunks" in answer:
                chunks = [c.get("data", "").encode("utf-8") for c in answer["chunks"]]
                self.head(code, sum(len(c) for c in chunks), headers)
                self.wfile.flush()
                for chunk, step in zip(chunks, answer["chunks"]):
                    if "gate" in step:
                        wait_for_gate(step["gate"])
                    self.wfile.write(chunk)
                    self.wfile.flush()
            elif "body_file" in answer:
                path = answer["body_file"]
                self.head(code, os.path.getsize(path), headers)
                with open(path, "rb") as f:
                    while True:
                        block = f.read(BLOCK)
                        if not block:
                            break
                        self.wfile.write(block)
            else:
                body = answer.get("body", "").encode("utf-8")
                self.head(code, len(body), headers)
                self.wfile.write(body)

        def handle_any(self):
            length = int(self.headers.get("Content-Length", "0") or "0")
            body = self.rfile.read(length) if length > 0 else b""
            answer = scripted(self.path)
            self.record(body)
            if answer is not None:
                self.play(answer)
            elif self.command == "GET":
                if os.path.exists(reply_file):
                    self.play({"body_file": reply_file})
                else:
                    self.head(404, 0)
            else:
                self.head(200, 2)
                self.wfile.write(b"ok")

        do_GET = do_POST = do_PUT = do_DELETE = handle_any

        def handle(self):
            try:
                super().handle()
            except (ConnectionError, TimeoutError, ssl.SSLError):
                pass

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    if tls:
        key = os.path.join(folder, "key.pem")
        cert = os.path.join(folder, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", cert],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    port_file = os.path.join(folder, "port")
    with open(port_file + ".tmp", "w") as out:
        out.write(str(server.server_address[1]))
    os.replace(port_file + ".tmp", port_file)
    def watch():
        while not over():
            time.sleep(0.2)
        server.shutdown()

    threading.Thread(target=watch, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A small SMTP server for the mail tests, started by the test itself.

Listens on 127.0.0.1 on a free port, prints "PORT <n>" on its first line and
serves connections one after another until it is stopped or --max-seconds
pass. Every line received and sent goes to --record ("C: ..." / "S: ...");
each message received with DATA is written, dot-stuffing undone, into
--messages/<n>.eml.

Options: --starttls CERT KEY (offer STARTTLS), --implicit-tls CERT KEY (TLS
from the first byte), --user USER --password PASSWORD (offer AUTH PLAIN,
LOGIN and CRAM-MD5 and check them), --mechanisms "PLAIN LOGIN" (what EHLO
offers), --refuse-rcpt ADDRESS, --silent (accept, never answer),
--refuse-ehlo (answer EHLO with 502), --refuse VERB (answer that command,
such as MAIL or DATA, with 554).
"""

import argparse
import base64
import hashlib
import hmac
import os
import socket
import ssl
import sys
import threading
import time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--record", required=True)
    ap.add_argument("--messages", required=True)
    ap.add_argument("--starttls", nargs=2)
    ap.add_argument("--implicit-tls", nargs=2)
    ap.add_argument("--user")
    ap.add_argument("--password")
    ap.add_argument("--mechanisms", default="PLAIN LOGIN CRAM-MD5")
    ap.add_argument("--refuse-rcpt", action="append", default=[])
    ap.add_argument("--silent", action="store_true")
    ap.add_argument("--refuse-ehlo", action="store_true")
    ap.add_argument("--refuse", action="append", default=[])
    ap.add_argument("--max-seconds", type=float, default=60)
    a = ap.parse_args()

    lock = threading.Lock()
    counter = [0]

    def record(line):
        with lock, open(a.record, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    def context(pair):
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(pair[0], pair[1])
        return ctx

    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(8)
    srv.settimeout(0.2)
    print("PORT %d" % srv.getsockname()[1], flush=True)

    def serve(conn):
        conn.settimeout(a.max_seconds)
        tls = False
        if a.implicit_tls:
            conn = context(a.implicit_tls).wrap_socket(conn, server_side=True)
            tls = True
        record("C: <connect>")
        if a.silent:
            try:
                while conn.recv(4096):
                    pass
            except OSError:
                pass
            record("C: <closed>")
            return
        rf = conn.makefile("rb")

        def send(text):
            record("S: " + text)
            conn.sendall(text.encode() + b"\r\n")

        def readline():
            raw = rf.readline(100000)
            if not raw:
                raise EOFError
            return raw.rstrip(b"\r\n").decode("utf-8", "replace")

        authed = False
        send("220 sink ESMTP ready")
        try:
            while True:
                line = readline()
                record("C: " + line)
                verb = line.split(" ", 1)[0].upper()
                if verb in a.refuse:
                    send("554 5.7.1 %s refused" % verb)
                    continue
                if verb == "EHLO":
                    if a.refuse_ehlo:
                        send("502 5.5.2 EHLO not implemented")
                        continue
                    caps = ["sink"]
                    if a.starttls and not tls:
                        caps.append("STARTTLS")
                    if a.user and (tls or not a.starttls) and a.mechanisms:
                        caps.append("AUTH " + a.mechanisms)
                    caps.append("SIZE 10000000")
                    for c in caps[:-1]:
                        send("250-" + c)
                    send("250 " + caps[-1])
                elif verb == "HELO":
                    send("250 sink")
                elif verb == "STARTTLS" and a.starttls and not tls:
                    send("220 2.0.0 Ready to start TLS")
                    conn = context(a.starttls).wrap_socket(conn, server_side=True)
                    rf = conn.makefile("rb")
                    tls = True
                elif verb == "AUTH" and a.user:
                    parts = line.split(" ")
                    mech = parts[1].upper() if len(parts) > 1 else ""
                    ok = False
                    if mech == "PLAIN":
                        resp = parts[2] if len(parts) > 2 else None
                        if resp is None:
                            send("334 ")
                            resp = readline()
                            record("C: " + resp)
                        fields = base64.b64decode(resp).split(b"\0")
                        ok = fields[1:] == [a.user.encode(), a.password.encode()]
                    elif mech == "LOGIN":
                        send("334 VXNlcm5hbWU6")
                        user = readline()
                        record("C: " + user)
                        send("334 UGFzc3dvcmQ6")
                        pw = readline()
                        record("C: " + pw)
                        ok = (base64.b64decode(user) == a.user.encode()
                              and base64.b64decode(pw) == a.password.encode())
                    elif mech == "CRAM-MD5":
                        challenge = b"<1896.697170952@sink>"
                        send("334 " + base64.b64encode(challenge).decode())
                        resp = readline()
                        record("C: " + resp)
                        user, _, digest = base64.b64decode(resp).decode().rpartition(" ")
                        want = hmac.new(a.password.encode(), challenge, hashlib.md5).hexdigest()
                        ok = user == a.user and digest == want
                    else:
                        send("504 5.5.4 Unrecognized authentication type")
                        continue
                    if ok:
                        authed = True
                        send("235 2.7.0 Authentication successful")
                    else:
                        send("535 5.7.8 Authentication credentials invalid")
                elif verb == "MAIL":
                    if a.user and a.mechanisms and not authed:
                        send("530 5.7.0 Authentication required")
                    else:
                        send("250 2.1.0 Ok")
                elif verb == "RCPT":
                    if any(r in line for r in a.refuse_rcpt):
                        send("550 5.1.1 No such user here")
                    else:
                        send("250 2.1.5 Ok")
                elif verb == "DATA":
                    send("354 End data with <CR><LF>.<CR><LF>")
                    data = bytearray()
                    while True:
                        raw = rf.readline(10000000)
                        if not raw:
                            raise EOFError
                        if raw in (b".\r\n", b".\n"):
                            break
                        if raw.startswith(b"."):
                            raw = raw[1:]
                        data += raw
                    with lock:
                        counter[0] += 1
                        n = counter[0]
                    with open(os.path.join(a.messages, "%d.eml" % n), "wb") as f:
                        f.write(bytes(data))
                    record("C: <message %d bytes>" % len(data))
                    send("250 2.0.0 Ok: queued as %d" % n)
                elif verb == "QUIT":
                    send("221 2.0.0 Bye")
                    break
                elif verb == "RSET" or verb == "NOOP":
                    send("250 2.0.0 Ok")
                else:
                    send("502 5.5.2 Command not recognized")
        except (EOFError, OSError, ssl.SSLError) as e:
            record("C: <dropped %s>" % type(e).__name__)
        finally:
            try:
                conn.close()
            except OSError:
                pass

    end = time.monotonic() + a.max_seconds
    while time.monotonic() < end:
        try:
            conn, _ = srv.accept()
        except socket.timeout:
            continue
        threading.Thread(target=serve, args=(conn,), daemon=True).start()
    return 0


if __name__ == "__main__":
    sys.exit(main())

# Loopback SMTP server of the mail tests (Debian's aiosmtpd). Modes: "smtps" (TLS from the start),
# "starttls" (STARTTLS required) and "plain" (no TLS offered). Every accepted message is decoded with
# Python's own e-mail parser and stored as one JSON file in the output folder; the line
# "GOTOWY <port>" on stdout says the server listens on 127.0.0.1 (on the port asked for, else on one
# the system gives). It can refuse for good one recipient (550 to RCPT) and every message whose subject
# holds a text (554 after the data), and refuse one recipient for now (450 to RCPT). With a control
# folder it refuses for now while a file there says so: "mail" every sender (451 to MAIL FROM),
# "rcpt-<address>" that recipient (450 to RCPT), "szara-<address>" that recipient as a greylisting
# relay does (451 to RCPT), "dane-<address>" that recipient's message after its data (451), "temat-<text>" a message whose subject holds the text, after its data (451); and while
# "wstrzymaj" is there it keeps every final answer after the data (the message stored only with it),
# each message so kept marked by a file "wstrzymana-<n>" in the output folder until it goes. It may
# also hold its final answer after the data a fixed while. Every refusal is a line of "odmowy.log" in
# the output folder: the code, the command and the address.
import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import time

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

p = argparse.ArgumentParser()
p.add_argument("--tryb", required=True)
p.add_argument("--cert")
p.add_argument("--key")
p.add_argument("--katalog", required=True)
p.add_argument("--uzytkownik", default="")
p.add_argument("--haslo", default="")
p.add_argument("--port", type=int, default=0)
p.add_argument("--odrzuc-adresata", default="")
p.add_argument("--odrzuc-temat", default="")
p.add_argument("--odrzuc-chwilowo", default="")
p.add_argument("--sterowanie", default="")
p.add_argument("--zwloka-konca", type=float, default=0)
a = p.parse_args()


def wlaczone(nazwa):
    return bool(a.sterowanie) and os.path.exists(os.path.join(a.sterowanie, nazwa))


def wlaczone_tematy():
    return [n for n in os.listdir(a.sterowanie) if n.startswith("temat-")] if a.sterowanie else []


def odmowa(odpowiedz, komenda, adres):
    with open(os.path.join(a.katalog, "odmowy.log"), "a", encoding="utf-8") as f:
        f.write("%s %s %s\n" % (odpowiedz.split(" ")[0], komenda, adres))
    return odpowiedz


class Odbior:
    def __init__(self):
        self.n = 0
        self.wstrzymane = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if wlaczone("mail"):
            return odmowa("451 4.3.2 Chwilowo nie przyjmujemy poczty", "MAIL", address)
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if a.odrzuc_adresata and address == a.odrzuc_adresata:
            return odmowa("550 5.1.1 Nie ma takiego adresata", "RCPT", address)
        if (a.odrzuc_chwilowo and address == a.odrzuc_chwilowo) or wlaczone("rcpt-" + address):
            return odmowa("450 4.2.1 Skrzynka chwilowo niedostepna", "RCPT", address)
        if wlaczone("szara-" + address):
            return odmowa("451 4.7.1 Szara lista, sprobuj pozniej", "RCPT", address)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        surowa = envelope.original_content or envelope.content
        m = email.message_from_bytes(surowa, policy=email.policy.default)
        if a.zwloka_konca > 0:
            await asyncio.sleep(a.zwloka_konca)
        adresat = envelope.rcpt_tos[0] if envelope.rcpt_tos else ""
        if a.odrzuc_temat and a.odrzuc_temat in str(m["subject"]):
            return odmowa("554 5.6.0 Wiadomosc odrzucona", "DATA", adresat)
        if wlaczone("dane-" + adresat) or any(t[6:] in str(m["subject"]) for t in wlaczone_tematy()):
            return odmowa("451 4.7.1 Wiadomosc chwilowo nie przyjeta", "DATA", adresat)
        if wlaczone("wstrzymaj"):
            self.wstrzymane += 1
            znak = os.path.join(a.katalog, "wstrzymana-%d" % self.wstrzymane)
            open(znak, "w").close()
            while wlaczone("wstrzymaj"):
                await asyncio.sleep(0.02)
            os.remove(znak)
        # The header lines as they came over the line, for checks of their length and folding.
        linie = surowa.split(b"\r\n\r\n", 1)[0].decode("latin-1").split("\r\n")
        czesci = []
        tresc = ""
        for cz in m.walk():
            if cz.is_multipart():
                continue
            if cz.get_filename():
                czesci.append({"nazwa": cz.get_filename(), "dane": cz.get_payload(decode=True).decode("latin-1")})
            elif cz.get_content_type() == "text/plain":
                tresc = cz.get_content().replace("\r\n", "\n")
        login = session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else ""
        wpis = {"od": envelope.mail_from, "do": envelope.rcpt_tos, "login": login,
                "temat": str(m["subject"]), "nadawca": str(m["from"]), "tresc": tresc, "zalaczniki": czesci,
                "linie_naglowka": linie,
                "tls": server.transport.get_extra_info("ssl_object") is not None}
        self.n += 1
        tymczasowy = os.path.join(a.katalog, ".%d-%d.tmp" % (os.getpid(), self.n))
        with open(tymczasowy, "w", encoding="utf-8") as f:
            json.dump(wpis, f)
        # Named by the moment: a server started again into the same folder keeps the order.
        os.rename(tymczasowy, os.path.join(a.katalog, "%020d-%03d.json" % (time.time_ns(), self.n)))
        return "250 OK"


def sprawdz(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == a.uzytkownik
          and auth_data.password.decode() == a.haslo)
    return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)


async def main():
    ctx = None
    if a.tryb != "plain":
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.cert, a.key)
    odbior = Odbior()
    wymagane = bool(a.uzytkownik)

    def fabryka():
        if a.tryb == "smtps":
            return SMTP(odbior, hostname="localhost", authenticator=sprawdz, auth_required=wymagane,
                        auth_require_tls=False)
        if a.tryb == "starttls":
            return SMTP(odbior, hostname="localhost", tls_context=ctx, require_starttls=True,
                        authenticator=sprawdz, auth_required=wymagane)
        return SMTP(odbior, hostname="localhost", authenticator=sprawdz, auth_required=wymagane,
                    auth_require_tls=False)

    loop = asyncio.get_running_loop()
    serwer = await loop.create_server(fabryka, "127.0.0.1", a.port, reuse_address=True, ssl=ctx if a.tryb == "smtps" else None)
    print("GOTOWY", serwer.sockets[0].getsockname()[1], flush=True)
    await serwer.serve_forever()


asyncio.run(main())

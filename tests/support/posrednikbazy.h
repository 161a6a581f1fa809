#pragma once
// The network path between the programs and a Firebird server on loopback (serwerfirebird.h), which a
// test can hold as a partition holds it: clients connect to the path's own port on 127.0.0.1 and every
// connection is carried to the server. Held, nothing passes either way, on the connections open and
// on new ones (their connect is taken by the system and goes no further); let go, everything held
// passes in order, as TCP delivers what a healed partition let through late.
//
// The hold can start at an attach: once a client's connect and the server's accept have passed, the
// client's next request, its attach (op_attach; encrypted after the wire encryption's op_crypt, so
// known by its place), and all that follows wait. The client side of a connection is read a chunk at
// a time: a request of the handshake is told by the first word of a chunk, as the client writes each
// of them whole and waits for its answer before the next.
//
// One thread of its own; the calls may come from any thread.

#include <QDateTime>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct PosrednikBazyStan;

class PosrednikBazy {
public:
    PosrednikBazy() = default;
    ~PosrednikBazy() { zatrzymaj(); }
    PosrednikBazy(const PosrednikBazy&) = delete;
    PosrednikBazy& operator=(const PosrednikBazy&) = delete;

    // Listens on a free port of 127.0.0.1 and carries each connection to 127.0.0.1:`portSerwera`; an
    // empty text, or why not. A server that does not take the connection (stopped) closes the client's.
    QString uruchom(quint16 portSerwera);
    // Closes every connection and the port.
    void zatrzymaj();

    quint16 port() const { return port_; }
    // The connection string of a database file through this path.
    QString nazwaBazy(const QString& plik) const { return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(plik); }

    // Holds the path from now on.
    void wstrzymaj();
    // Holds the path from the next attach request of any client: that request waits, and so does
    // everything after it, on every connection.
    void wstrzymajOdDolaczenia();
    // Lets the path go.
    void pusc();

    bool wstrzymany() const { return wstrzymany_.load(); }
    // The wall-clock moment the path was last held; invalid before the first hold.
    QDateTime poczatekWstrzymania() const;
    // Attach requests the clients have sent through the path.
    int zadaniaDolaczenia() const { return zadania_.load(); }
    // Connections the path carries now (a client's detach closes its connection). While the path is
    // held, the count of its start: new connections wait to be taken, ended ones to be seen.
    int polaczenia() const { return polaczenia_.load(); }

private:
    void petla();
    void obudz();
    void zacznijWstrzymanie();

    quint16 port_ = 0;
    // The connections, the loop's own.
    PosrednikBazyStan* stan_ = nullptr;
    int nasluch_ = -1;
    int budzik_ = -1;  // an eventfd that wakes the loop for a change
    std::thread watek_;
    std::atomic<bool> koniec_{false};
    std::atomic<bool> wstrzymany_{false};
    std::atomic<bool> odDolaczenia_{false};
    std::atomic<int> zadania_{0};
    std::atomic<int> polaczenia_{0};
    mutable std::mutex blokada_;
    QDateTime poczatek_;
};

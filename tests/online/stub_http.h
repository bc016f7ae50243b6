/*
 * Reads HTTP requests from loopback sockets, keeps each complete one in a list and answers it with
 * what a handler returns at that moment. Bytes go from readyRead into a buffer per socket until
 * headers and body are whole; then the request is recorded, the handler is asked, and the reply is
 * written at once, after a delay or not at all. An answer closes its connection. Everything runs
 * in the event loop, so a test that blocks without spinning it gets no answers.
 */
#pragma once
// A small HTTP listener on a free loopback port, answering each request as
// the test says: any status and body (garbled ones too), or never (a stall).
// It also stands in for an app store's verification API behind the real
// game server. Runs on the test's event loop.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

struct StubRequest
{
    QByteArray method;
    QByteArray path; // with the query
    QByteArray body;
    QByteArray content_type;
};

struct StubAnswer
{
    int status = 200;
    QByteArray body = "{}";
    bool stall = false; // read the request, never answer
    int delay_ms = 0;   // answer this much later
};

class StubHttp : public QObject
{
public:
    using Handler = std::function<StubAnswer(const StubRequest &)>;

    explicit StubHttp(Handler handler = {}) : _handler(std::move(handler))
    {
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so the loop takes
            // them until none is left.
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port; port() and url() read the chosen one back.
        _server.listen(QHostAddress::LocalHost, 0);
    }

    void set_handler(Handler handler) { _handler = std::move(handler); }
    // Always the same answer.
    void answer(int status, const QByteArray &body)
    {
        _handler = [status, body](const StubRequest &) { return StubAnswer{status, body}; };
    }
    void stall()
    {
        _handler = [](const StubRequest &) { StubAnswer a; a.stall = true; return a; };
    }

    quint16 port() const { return _server.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    const QList<StubRequest> &requests() const { return _requests; }
    // The requests whose path starts with `prefix`.
    QList<StubRequest> requests_to(const QByteArray &prefix) const
    {
        QList<StubRequest> out;
        for (const StubRequest &r : _requests) {
            if (r.path.startsWith(prefix))
                out.append(r);
        }
        return out;
    }

    // A loopback address where nothing listens.
    static QString closed_url()
    {
        // Binding once finds a port that is free right now; after close() a connection to it is
        // refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(port);
    }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = _buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        // The blank line that ends the headers has not come yet; the bytes stay buffered for the
        // next readyRead.
        if (end < 0)
            return;
        StubRequest request;
        qsizetype length = 0;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            if (name == "content-length")
                length = value.toLongLong();
            else if (name == "content-type")
                request.content_type = value;
        }
        // The 4 is the blank line itself: with the headers ending at 100 and a length of 20, the
        // body is whole at 124 bytes.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        // This ends the life of the buffer reference, so the body is copied out before it.
        _buffers.remove(socket);
        // Recorded before the answer is chosen, so stalled and delayed requests are listed too.
        _requests.append(request);
        const StubAnswer a = _handler ? _handler(request) : StubAnswer{};
        if (a.stall)
            return;
        if (a.delay_ms > 0) {
            // The client may hang up during the delay and the socket is then deleted; the QPointer
            // turns null and no reply is written.
            QPointer<QTcpSocket> later(socket);
            QTimer::singleShot(a.delay_ms, this, [this, later, a] {
                if (later)
                    reply(later, a);
            });
            return;
        }
        reply(socket, a);
    }

    void reply(QTcpSocket *socket, const StubAnswer &a)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + " Stub\r\n"
                         "Content-Type: application/json\r\n"
                         "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n"
                         "Connection: close\r\n\r\n" + a.body;
        socket->write(out);
        // Closes only after the written bytes have gone out.
        socket->disconnectFromHost();
    }

    QTcpServer _server;
    Handler _handler;
    QHash<QTcpSocket *, QByteArray> _buffers;
    QList<StubRequest> _requests;
};

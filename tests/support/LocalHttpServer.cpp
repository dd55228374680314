/*
 * Serves scripted HTTP replies on a loopback port. The constructor lets the update rules accept
 * the local server, listens on a port the system picks, and sends each new connection to take().
 * take() collects a socket's request head and parses the target from its first line. answer() then
 * records the target, calls onRequest, and writes the reply for that path (or a 404) in the shape
 * its kind asks for.
 */
#include "tests/support/LocalHttpServer.h"

#include "update/UpdateUrls.h"

#include <QTcpSocket>
#include <memory>

namespace {
// Gives the reason phrase for the status line; any status not listed gets the generic word
// "Status".
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
} // namespace

LocalHttpServer::LocalHttpServer()
{
    UpdateUrls::allowLocalTestServer(true);
    // Port 0 lets the system choose a free port, which root() reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &LocalHttpServer::take);
}

QString LocalHttpServer::root() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

void LocalHttpServer::serve(const QString& path, const Reply& reply) { replies_.insert(path, reply); }

void LocalHttpServer::take()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // One request per connection: answer once its head is complete.
        auto head = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            // After answering, head is left ending in a blank line, so any later data on the same
            // connection is ignored.
            if (head->endsWith("\r\n\r\n"))
                return; // answered already
            *head += socket->readAll();
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Cutting head at the blank line drops any body bytes read with it, which keeps the
            // guard above true.
            head->truncate(end + 4);
            // "GET /path HTTP/1.1"
            const QList<QByteArray> request = head->left(head->indexOf("\r\n")).split(' ');
            // A request line that does not split into three parts gives an empty target, which
            // falls to the 404 reply unless "" was served.
            answer(socket, request.size() == 3 ? request[1] : QByteArray());
        });
    }
}

void LocalHttpServer::answer(QTcpSocket* socket, const QByteArray& target)
{
    const QString path = QString::fromUtf8(target);
    requests << path;
    if (onRequest)
        onRequest(path);
    const Reply reply = replies_.value(path, Reply{404, "<html><body>Not here</body></html>"});
    if (reply.kind == Reply::Kind::Silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    head += "Connection: close\r\n";
    // ResetMidBody always announces the full length, so the client sees a short body: a 100-byte
    // body sends 50 bytes, then the line drops.
    if (reply.sendLength || reply.kind == Reply::Kind::ResetMidBody)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location + "\r\n";
    head += "\r\n";
    if (reply.kind == Reply::Kind::ResetMidBody) {
        socket->write(head + reply.body.left(reply.body.size() / 2));
        // Drop the line once the half body has left, before the rest could follow.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
            // abort() resets the connection at once rather than closing it in order.
            if (socket->bytesToWrite() == 0)
                socket->abort();
        });
        return;
    }
    socket->write(head + reply.body);
    socket->disconnectFromHost();
}

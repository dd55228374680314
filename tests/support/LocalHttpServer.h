#pragma once
// A small HTTP/1.1 responder on 127.0.0.1 inside the test process, for the update check and
// the package download. Each path gets a scripted reply; unknown paths get 404. It answers
// on the event-loop thread, so the code under test must let the event loop run (it does
// while it waits for its replies). Every connection is closed after one reply. While one
// exists, the update rules let plain HTTP reach it.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <functional>
#include <utility>

class QTcpSocket;

class LocalHttpServer : public QObject {
public:
    struct Reply {
        enum class Kind {
            Whole,        // status, headers and the whole body, then close
            Silent,       // reads the request and never answers
            ResetMidBody, // announces the whole length, sends half the body, then drops the line
        };
        Reply(int status = 200, QByteArray body = {}, bool sendLength = true, Kind kind = Kind::Whole,
              QByteArray location = {})
            : status(status)
            , body(std::move(body))
            , sendLength(sendLength)
            , kind(kind)
            , location(std::move(location))
        {
        }
        int status;
        QByteArray body;
        bool sendLength; // without it the body ends when the connection closes
        Kind kind;
        QByteArray location; // a Location header, for redirects
    };

    LocalHttpServer();

    // "http://127.0.0.1:<port>", the server root.
    QString root() const;
    QString url(const QString& path) const { return root() + path; }
    void serve(const QString& path, const Reply& reply);

    // The request targets asked for, in order.
    QStringList requests;
    // Called with each target as it is read, before it is answered.
    std::function<void(const QString& target)> onRequest;

private:
    void take();
    void answer(QTcpSocket* socket, const QByteArray& target);

    QTcpServer server_;
    QHash<QString, Reply> replies_;
};

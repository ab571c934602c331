#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// How a second start of the program reaches the copy that runs: a local
// socket in a folder only the user may enter, named for the installation and
// the display, so that a copy on another display or of another installation
// is never asked. Either end makes sure the other runs as the same user.
namespace InstanceChannel {

// What the second start asks of the copy that runs.
struct Request {
    // The patient file to open (as DecodeFileName gives it), or empty: then
    // the copy that runs only comes to the front.
    QString file;
};

// The folder the socket is made in: $XDG_RUNTIME_DIR when it is the user's
// own and only the user's, or else a folder of the user's own in the
// temporary folder, made when missing and only used when it belongs to the
// user and nobody else may enter it. Empty when neither can be had.
QString SocketFolder();

// The socket's path for the installation the key names, on the display the
// program shows its windows on (empty when there is no usable folder).
QString SocketPath(const QString& installationKey);

// True when the process at the other end of the connected local socket fd
// runs as this process's user.
bool PeerIsThisUser(qintptr fd);

// The bytes a request travels as, and back; nullopt for bytes that are not a
// whole request.
QByteArray Encode(const Request& request);
std::optional<Request> Decode(const QByteArray& bytes);

// Hands the request to the copy listening at socketPath; false when no copy
// of the same user listens there or the request could not be sent whole.
bool Send(const QString& socketPath, const Request& request, int timeoutMs = 3000);

// The running copy's end: listens at a path and passes each whole request of
// the same user to onRequest, from the event loop.
class Server : public QObject {
public:
    explicit Server(std::function<void(const Request&)> onRequest, QObject* parent = nullptr);
    ~Server() override;
    // Starts listening; a socket left at the path by a copy that ended
    // without removing it is replaced (the caller holds the instance lock).
    bool listen(const QString& socketPath);
    QString errorString() const;

private:
    void accept();
    void read(QLocalSocket* socket);
    QLocalServer* server_;
    std::function<void(const Request&)> onRequest_;
};

} // namespace InstanceChannel

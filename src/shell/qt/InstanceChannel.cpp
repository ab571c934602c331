#include "shell/qt/InstanceChannel.h"

#include "kit/FileName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace InstanceChannel {
namespace {

constexpr char kMagic[] = "QVX-INSTANCE-1\n";
constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;
constexpr qsizetype kHeaderSize = kMagicSize + 4;
// A path, with room to spare; nothing longer is read.
constexpr quint32 kMaxPayload = 64 * 1024;
constexpr char kTaken = 'k';
constexpr int kReadTimeoutMs = 5000;

// True when native names a folder (not a link to one) of this user that
// nobody else may enter.
bool IsPrivateFolder(const QByteArray& native) {
    struct stat st {};
    return ::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// The longest path a local socket may have, its terminating zero aside.
constexpr qsizetype kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

QString SocketName(const QString& installationKey) {
    // The display the windows are on: another display's copy is not this one.
    const QByteArray display = QGuiApplication::platformName().toUtf8() + '\n' + qgetenv("DISPLAY") + '\n' +
                               qgetenv("WAYLAND_DISPLAY");
    const QByteArray hash =
        QCryptographicHash::hash(installationKey.toUtf8() + '\n' + display, QCryptographicHash::Sha1);
    return QStringLiteral("quorvatex-%1.socket").arg(QLatin1String(hash.toHex().left(16)));
}

// The user's runtime folder, when it is the user's own and only the user's.
QString RuntimeFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && IsPrivateFolder(runtime) ? DecodeFileName(runtime) : QString();
}

// A folder of the user's own in a temporary folder, made when missing;
// empty when what is there is not the user's alone.
QString OwnFolderIn(const QString& temp) {
    const QString folder = QDir(temp).filePath(QStringLiteral("quorvatex-%1").arg(::geteuid()));
    const QByteArray native = EncodeFileName(folder);
    ::mkdir(native.constData(), 0700); // fails harmlessly when it is there
    return IsPrivateFolder(native) ? folder : QString();
}

// The first of the folders a socket may be made in, in order of preference,
// for which accept holds; the temporary folders are only made when needed.
template <class F> QString FirstFolder(F accept) {
    if (const QString runtime = RuntimeFolder(); !runtime.isEmpty() && accept(runtime))
        return runtime;
    for (const QString& temp : {QDir::tempPath(), QStringLiteral("/tmp")})
        if (const QString own = OwnFolderIn(temp); !own.isEmpty() && accept(own))
            return own;
    return {};
}

} // namespace

QString SocketFolder() {
    return FirstFolder([](const QString&) { return true; });
}

QString SocketPath(const QString& installationKey) {
    const QString name = SocketName(installationKey);
    const QString folder = FirstFolder([&](const QString& candidate) {
        return EncodeFileName(QDir(candidate).filePath(name)).size() <= kMaxSocketPath;
    });
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

bool PeerIsThisUser(qintptr fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

QByteArray Encode(const Request& request) {
    const QByteArray payload = EncodeFileName(request.file);
    QByteArray out(kMagic, kMagicSize);
    char length[4];
    qToBigEndian(quint32(payload.size()), length);
    out.append(length, 4);
    out += payload;
    return out;
}

std::optional<Request> Decode(const QByteArray& bytes) {
    if (bytes.size() < kHeaderSize || !bytes.startsWith(QByteArray(kMagic, kMagicSize)))
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData() + kMagicSize);
    if (length > kMaxPayload || bytes.size() != kHeaderSize + qsizetype(length))
        return std::nullopt;
    const QByteArray file = bytes.mid(kHeaderSize);
    // A name never holds a zero byte.
    if (file.contains('\0'))
        return std::nullopt;
    return Request{DecodeFileName(file)};
}

bool Send(const QString& socketPath, const Request& request, int timeoutMs) {
    if (socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs) || !PeerIsThisUser(socket.socketDescriptor()))
        return false;
    socket.write(Encode(request));
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    // The copy that runs says when it took the request.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

Server::Server(std::function<void(const Request&)> onRequest, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), onRequest_(std::move(onRequest)) {
    // Only the user may connect; the folder already keeps others out.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &Server::accept);
}

Server::~Server() = default;

bool Server::listen(const QString& socketPath) {
    if (socketPath.isEmpty())
        return false;
    QLocalServer::removeServer(socketPath);
    return server_->listen(socketPath);
}

QString Server::errorString() const {
    return server_->errorString();
}

void Server::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A client that never finishes its request is dropped.
        QTimer::singleShot(kReadTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void Server::read(QLocalSocket* socket) {
    const QByteArray seen = socket->peek(kHeaderSize + kMaxPayload + 1);
    // Anything that does not begin as a request is dropped at once.
    if (!QByteArray(kMagic, kMagicSize).startsWith(seen.left(kMagicSize))) {
        socket->abort();
        return;
    }
    if (seen.size() < kHeaderSize)
        return;
    const quint32 length = qFromBigEndian<quint32>(seen.constData() + kMagicSize);
    if (!seen.startsWith(QByteArray(kMagic, kMagicSize)) || length > kMaxPayload) {
        socket->abort();
        return;
    }
    if (seen.size() < kHeaderSize + qsizetype(length))
        return;
    const std::optional<Request> request = Decode(socket->read(kHeaderSize + length));
    if (!request) {
        socket->abort();
        return;
    }
    socket->putChar(kTaken);
    socket->flush();
    socket->disconnectFromServer();
    // Handled once the client has its answer: the request may ask questions.
    QTimer::singleShot(0, this, [this, r = *request] { onRequest_(r); });
}

} // namespace InstanceChannel

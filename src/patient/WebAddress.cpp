/*
 * Turns a host name into an http address, or into an empty text when it fails the pattern or
 * length check.
 */
#include "patient/WebAddress.h"

#include <QRegularExpression>

QString WebAddress(const QString& host) {
    static const QRegularExpression plainHost(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,62})(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,62}))*$"));
    const QString h = host.trimmed();
    if (h.isEmpty() || h.size() > 253 || !plainHost.match(h).hasMatch())
        return {};
    return QStringLiteral("http://") + h;
}

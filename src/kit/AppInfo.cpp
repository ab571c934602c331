/*
 * Builds the version text from the three build-time numbers and reads the vendor notice from the
 * settings store, with a built-in text as fallback.
 */
#include "kit/AppInfo.h"

#include "platform/Services.h"

namespace AppInfo {

QString VersionText() { return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Revision); }

QString VendorNotice() {
    return platform::settings().value(QStringLiteral("Settings"), QStringLiteral("VendorNotice"),
                                      QStringLiteral("Quorvatex Professional is made by Quorvatex Laboratories. "
                                                     "All rights reserved."));
}

} // namespace AppInfo

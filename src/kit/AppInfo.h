#pragma once

#include <QString>

// The program's title, version and the vendor notice shown in the splash
// window, the About box and printed footers.
namespace AppInfo {

// The one title text: captions, message box titles, the settings store.
inline const QString Title = QStringLiteral("Quorvatex Professional");
// The version, set by the build (the project's version).
inline constexpr int Major = QVX_VERSION_MAJOR;
inline constexpr int Minor = QVX_VERSION_MINOR;
inline constexpr int Revision = QVX_VERSION_REVISION;

// "3.0.0"
QString VersionText();
// The vendor notice: the "VendorNotice" value of the settings store, or the
// built-in one.
QString VendorNotice();

} // namespace AppInfo

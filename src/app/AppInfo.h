#pragma once

#include <QString>

// The program's title, version and the vendor notice shown in the splash
// window, the About box and printed footers.
namespace AppInfo {

inline const QString Title = QStringLiteral("Quorvatex Professional");
inline constexpr int Major = 3;
inline constexpr int Minor = 0;
inline constexpr int Revision = 0;

// "3.0.0"
QString VersionText();
// The vendor notice: the "VendorNotice" value of the settings store, or the
// built-in one.
QString VendorNotice();

} // namespace AppInfo

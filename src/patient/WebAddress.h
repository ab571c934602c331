#pragma once

#include <QString>

// The vendor's home page, used when the settings store names none.
inline constexpr const char* DefaultWebHost = "www.quorvatex.com";

// The web address the Web Browser command opens for a bare host name taken
// from the settings store: "http://" + host. Anything that is not a plain
// host name (letters, digits, dots and hyphens) gives an empty text, so a
// setting can never make the desktop open a local file or run a program.
QString WebAddress(const QString& host);

#pragma once

#include <QString>

// A patient file cannot hold a double quote inside a text item, so text typed
// by the user is stored with each double quote turned into an apostrophe.
inline QString StorableText(QString text) {
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    return text;
}

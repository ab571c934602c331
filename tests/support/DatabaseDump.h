#pragma once

#include <QLocale>
#include <QString>

#include <sqlite3.h>

#include <string>
#include <vector>

// What a database written by the export holds, as text for comparing.
namespace testdb {

// A double as the shortest text that reads back as it (Qt's C-locale form).
inline QString Exact(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// Every row of every table of a database, each value with its type; a row
// whose first value is the text except (such as export_info's time) is left
// out.
inline QString Values(const QString& path, const char* except = nullptr) {
    sqlite3* db = nullptr;
    QString out;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("<cannot open>");
    }
    std::vector<std::string> tables;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    for (const std::string& table : tables) {
        out += QString::fromStdString(table) + QLatin1Char('\n');
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            if (except && sqlite3_column_type(s, 0) == SQLITE_TEXT &&
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == except)
                continue;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER: out += QString::number(sqlite3_column_int64(s, c)); break;
                case SQLITE_FLOAT: out += QStringLiteral("real:") + Exact(sqlite3_column_double(s, c)); break;
                case SQLITE_NULL: out += QStringLiteral("NULL"); break;
                default: out += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
                }
                out += QLatin1Char('|');
            }
            out += QLatin1Char('\n');
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

} // namespace testdb

#pragma once

#include "support/Waits.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

// Reading PDF files back with poppler's tools, as a person checks a print.
namespace pdf_text {

// The output of a poppler tool run on path; empty when it failed.
inline QString Run(const QString& tool, QStringList args, const QString& path) {
    QProcess p;
    args << path << QStringLiteral("-");
    p.start(tool, args);
    if (!p.waitForFinished(waits::kLongMs) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF as pdftotext -layout lays it out, one entry per page.
inline QStringList Pages(const QString& path) {
    QStringList pages = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout")}, path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The number of pages pdfinfo reports, 0 when it cannot read the file.
inline int PageCount(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(waits::kLongMs) || p.exitCode() != 0)
        return 0;
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

inline QStringList Tokens(const QString& line) { return line.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// How near the words of a page come to the paper's edges, in points.
struct PageMargins {
    double width = 0, height = 0;              // the paper
    double left = 1e9, top = 1e9, right = 1e9, bottom = 1e9;
    int words = 0;
};

// The margins of every page, from the word boxes of pdftotext -bbox.
inline std::vector<PageMargins> Margins(const QString& path) {
    std::vector<PageMargins> pages;
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox")}, path);
    static const QRegularExpression tag(
        QStringLiteral("<(page) width=\"([\\d.]+)\" height=\"([\\d.]+)\"|<(word) xMin=\"([\\d.]+)\" "
                       "yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(2).toDouble(), m.captured(3).toDouble()});
        } else if (!pages.empty()) {
            PageMargins& p = pages.back();
            p.left = std::min(p.left, m.captured(5).toDouble());
            p.top = std::min(p.top, m.captured(6).toDouble());
            p.right = std::min(p.right, p.width - m.captured(7).toDouble());
            p.bottom = std::min(p.bottom, p.height - m.captured(8).toDouble());
            ++p.words;
        }
    }
    return pages;
}

// One word of a page as pdftotext -bbox places it, in points.
struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of every page, in reading order.
inline std::vector<std::vector<Word>> Words(const QString& path) {
    std::vector<std::vector<Word>> pages;
    const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox")}, path);
    static const QRegularExpression tag(
        QStringLiteral("<(page) |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            pages.emplace_back();
        else if (!pages.empty())
            pages.back().push_back({m.captured(6), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                    m.captured(4).toDouble(), m.captured(5).toDouble()});
    }
    return pages;
}

} // namespace pdf_text

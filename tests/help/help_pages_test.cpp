#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <gtest/gtest.h>

// The help pages ship from resources/Help in the source tree; the build copies
// that folder beside the program. These checks read the source copy.
namespace {

// Every page a window opens, as named by the help buttons and the Contents item.
const QStringList kPages = {
    QStringLiteral("000.htm"), QStringLiteral("010.htm"), QStringLiteral("011.htm"),
    QStringLiteral("012.htm"), QStringLiteral("015.htm"), QStringLiteral("016.htm"),
    QStringLiteral("017.htm"), QStringLiteral("018.htm"), QStringLiteral("021.htm"),
    QStringLiteral("023.htm"), QStringLiteral("024.htm"), QStringLiteral("025.htm"),
    QStringLiteral("026.htm"), QStringLiteral("027.htm"), QStringLiteral("028.htm"),
    QStringLiteral("029.htm"), QStringLiteral("030.htm"), QStringLiteral("031.htm"),
};

const QString kContents = QStringLiteral("000.htm");

QDir helpDir() {
    return QDir(QStringLiteral(QVX_SOURCE_DIR "/resources/Help"));
}

QByteArray readPage(const QString& page) {
    QFile file(helpDir().filePath(page));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Every href and src target of a page, as written.
QStringList linkTargets(const QString& html) {
    static const QRegularExpression re(QStringLiteral(R"((?:href|src)\s*=\s*["']([^"']*)["'])"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList targets;
    for (auto it = re.globalMatch(html); it.hasNext();)
        targets << it.next().captured(1);
    return targets;
}

// A link with a scheme (http:, file:, mailto:, javascript:) leaves the help folder.
bool hasScheme(const QString& target) {
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9+.-]*:)"));
    return re.match(target).hasMatch();
}

// The file a relative link names, without its fragment; empty for a link
// within the same page.
QString linkedFile(const QString& target) {
    return target.section(QLatin1Char('#'), 0, 0);
}

} // namespace

TEST(HelpPages, EveryPageExistsWithATitle) {
    ASSERT_TRUE(helpDir().exists()) << helpDir().absolutePath().toStdString();
    for (const QString& page : kPages) {
        SCOPED_TRACE(page.toStdString());
        const QByteArray bytes = readPage(page);
        ASSERT_FALSE(bytes.isEmpty());
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(bytes));
        EXPECT_FALSE(doc.metaInformation(QTextDocument::DocumentTitle).trimmed().isEmpty());
        EXPECT_FALSE(doc.toPlainText().trimmed().isEmpty());
    }
}

TEST(HelpPages, ContentsLinksToEveryOtherPageAndEveryPageLinksBack) {
    QSet<QString> fromContents;
    for (const QString& target : linkTargets(QString::fromUtf8(readPage(kContents))))
        fromContents << linkedFile(target);
    for (const QString& page : kPages) {
        if (page == kContents)
            continue;
        SCOPED_TRACE(page.toStdString());
        EXPECT_TRUE(fromContents.contains(page));
        const QStringList targets = linkTargets(QString::fromUtf8(readPage(page)));
        EXPECT_TRUE(std::any_of(targets.begin(), targets.end(),
                                [](const QString& t) { return linkedFile(t) == kContents; }));
    }
}

// Pages are shown offline by the program's own browser: every link must land
// on a file of the help folder, and nothing may reach outside it or run code.
TEST(HelpPages, EveryLinkStaysInsideTheHelpFolderAndFindsItsFile) {
    for (const QString& page : kPages) {
        SCOPED_TRACE(page.toStdString());
        const QByteArray bytes = readPage(page);
        const QString html = QString::fromUtf8(bytes);
        for (const QString& target : linkTargets(html)) {
            SCOPED_TRACE(target.toStdString());
            EXPECT_FALSE(hasScheme(target));
            EXPECT_FALSE(target.startsWith(QLatin1Char('/')) || target.startsWith(QLatin1Char('\\')));
            const QString file = linkedFile(target);
            if (file.isEmpty())
                continue;
            EXPECT_TRUE(QFileInfo::exists(helpDir().filePath(file)));
        }
        EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        // Plain ASCII (other characters as entities) reads the same whatever
        // encoding the browser assumes.
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }));
    }
}

// The link finder itself, on the forms the pages may use.
TEST(HelpPages, LinkFinderReadsQuotedTargetsAndFragments) {
    const QStringList targets = linkTargets(
        QStringLiteral(R"(<a href="015.htm">x</a><A HREF='016.htm#top'>y</A><img src="exit.bmp">)"));
    EXPECT_EQ(targets, (QStringList{QStringLiteral("015.htm"), QStringLiteral("016.htm#top"),
                                    QStringLiteral("exit.bmp")}));
    EXPECT_EQ(linkedFile(targets[1]), QStringLiteral("016.htm"));
    EXPECT_TRUE(hasScheme(QStringLiteral("http://example.org/")));
    EXPECT_TRUE(hasScheme(QStringLiteral("javascript:void(0)")));
    EXPECT_FALSE(hasScheme(QStringLiteral("018.htm")));
}

// The contents page tells where the copies of unsaved readings are and how
// to open a kept one.
TEST(HelpPages, ContentsSaysWhereUnsavedReadingsAreKept) {
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(readPage(kContents)));
    const QString text = doc.toPlainText().simplified();
    for (const char* words : {"If the program ends unexpectedly", "~/.local/state/Quorvatex Professional/Recovery/",
                              "Recovery/Kept/", "File, Open..."}) {
        SCOPED_TRACE(words);
        EXPECT_TRUE(text.contains(QLatin1String(words)));
    }
}

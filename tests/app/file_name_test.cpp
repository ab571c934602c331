#include "kit/FileName.h"
#include "kit/SafeFile.h"
#include "patient/PatientFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <dirent.h>
#include <unistd.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {
// A name as the program holds it, written with %XX for each byte kept as it
// was (UTF-8 otherwise).
QString Held(const char* text) {
    const QString in = QString::fromUtf8(text);
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == QLatin1Char('%')) {
            out += QChar(char16_t(0xDC00 + in.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

// The names in a folder as the system lists them (Qt's own listing skips a
// name that is not valid UTF-8); each is removed when remove is set.
std::vector<QByteArray> Names(const QByteArray& folder, bool remove = false) {
    std::vector<QByteArray> names;
    if (DIR* d = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(d)) {
            const QByteArray name(e->d_name);
            if (name == "." || name == "..")
                continue;
            names.push_back(name);
            if (remove)
                ::unlink((folder + '/' + name).constData());
        }
        ::closedir(d);
    }
    return names;
}
} // namespace

// Names as the system's bytes: whatever bytes a name has, the program's text
// of it gives the same bytes back.
TEST(FileName, EveryNameGivesItsOwnBytesBack) {
    const struct {
        const char* what;
        QByteArray native;
        QString decoded; // as the program holds it
        QString readable;
    } rows[] = {
        {"plain", "/data/Doe John.pdf", QStringLiteral("/data/Doe John.pdf"),
         QStringLiteral("/data/Doe John.pdf")},
        {"UTF-8", "/data/M\xc3\xbcller.pdf", QStringLiteral("/data/M\u00fcller.pdf"),
         QStringLiteral("/data/M\u00fcller.pdf")},
        {"four-byte UTF-8", "\xf0\x9f\x98\x80.pdf", QStringLiteral("\U0001F600.pdf"),
         QStringLiteral("\U0001F600.pdf")},
        {"Latin-1 byte", "M\xfcller.pdf", Held("M%FCller.pdf"), QStringLiteral("M\ufffdller.pdf")},
        {"Latin-1 folder and name", "/alt/\xe9t\xe9/M\xfc.pdf", Held("/alt/%E9t%E9/M%FC.pdf"),
         QStringLiteral("/alt/\ufffdt\ufffd/M\ufffd.pdf")},
        {"cut sequence", "a\xc3", Held("a%C3"), QStringLiteral("a\ufffd")},
        {"stray continuation byte", "a\x80z", Held("a%80z"), QStringLiteral("a\ufffdz")},
        {"overlong slash", "a\xc0\xafz", Held("a%C0%AFz"), QStringLiteral("a\ufffd\ufffdz")},
        {"encoded surrogate", "\xed\xb3\xbc", Held("%ED%B3%BC"), QStringLiteral("\ufffd\ufffd\ufffd")},
        {"past U+10FFFF", "\xf4\x90\x80\x80", Held("%F4%90%80%80"),
         QStringLiteral("\ufffd\ufffd\ufffd\ufffd")},
        {"valid and invalid side by side", "\xc3\xbc\xfc", Held("\u00fc%FC"), QStringLiteral("\u00fc\ufffd")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString name = DecodeFileName(row.native);
        EXPECT_EQ(name, row.decoded);
        EXPECT_EQ(EncodeFileName(name), row.native);
        EXPECT_EQ(HasUndecodedBytes(name), row.decoded != row.readable);
        EXPECT_EQ(ReadableFileName(name), row.readable);
    }
    // A character whose second half lies among the kept bytes is a character.
    const QString pair = QStringLiteral("\U00010080");
    EXPECT_FALSE(HasUndecodedBytes(pair));
    EXPECT_EQ(EncodeFileName(pair), QByteArray("\xf0\x90\x82\x80"));
}

// A patient file whose name is not valid UTF-8 is read and written in
// place, atomically, keeping its permissions.
TEST(FileName, APatientFileWithAnUndecodableNameIsReadAndSavedInPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray native = QFile::encodeName(dir.path()) + "/M\xfcller.pdf";
    const QString name = DecodeFileName(native);
    PatientRecord record;
    record.FirstName = QStringLiteral("Hans");
    record.LastName = QStringLiteral("M\u00fcller");
    const QByteArray bytes = WritePatientBytes(record);

    QString error;
    ASSERT_TRUE(WritePatientFile(name, record, error)) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0) << "the file has the name's own bytes";
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const QByteArray folder = QFile::encodeName(dir.path());
    EXPECT_EQ(Names(folder), std::vector<QByteArray>{"M\xfcller.pdf"}) << "no temporary file is left";

    PatientRecord read;
    ASSERT_TRUE(ReadPatientFile(name, read, error)) << error.toStdString();
    EXPECT_EQ(WritePatientBytes(read), bytes);

    // Replaced, the file keeps the mode it was given.
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    record.FirstName = QStringLiteral("Jens");
    ASSERT_TRUE(WritePatientFile(name, record, error)) << error.toStdString();
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_TRUE(ReadPatientFile(name, read, error));
    EXPECT_EQ(read.FirstName, QStringLiteral("Jens"));

    // Nowhere to write: the reason, and nothing left behind.
    const QString missing = DecodeFileName(QFile::encodeName(dir.path()) + "/gone\xff/M\xfcller.pdf");
    EXPECT_FALSE(WritePatientFile(missing, record, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Names(folder, true), std::vector<QByteArray>{"M\xfcller.pdf"});
}

/*
 * Copies the current calibration file into a folder of kept copies before a new one replaces it,
 * and lists those copies with an assessment of each. Replacing runs in a strict order: the new
 * file is written only once the old one is kept. The copies' names carry all the ordering
 * information, so the writing and the listing side must agree on prefix, time stamp and number
 * suffix.
 */
#include "calibration/CalibrationCopies.h"

#include "base/TextNumber.h"
#include "calibration/CalibrationFile.h"
#include "calibration/CalibrationTexts.h"
#include "kit/SafeFile.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Names tried for one minute's copy before giving up.
constexpr int MaxCopiesPerName = 99;

// A calibration file is a few hundred bytes; anything much larger is none.
constexpr qint64 MaxCalibrationBytes = 64 * 1024;

bool readWhole(const QString& path, QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // readAll() cannot report a failure through its result, which may just be short or empty, so
    // the file's error state decides. After a failure bytes may hold part of the file.
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// The trailing "/" is part of the contract: KeepPreviousCalibration appends file names directly
// and chops one character to test the folder itself.
QString CalibrationCopyFolder(const AppState& state) {
    // Both papers' files lie in the same folder.
    return QFileInfo(CalibrationFilePath(state, Paper::Perio)).absolutePath() + QStringLiteral("/Calibrations/");
}

// Year first and fixed-width fields make text order equal time order, which the sorting of
// KeptCalibrations depends on. The time has no colon, since Windows does not allow one in a file
// name.
QString CalibrationCopyName(Paper paper, const QDateTime& when) {
    return (paper == Paper::Perio ? QStringLiteral("PerioCal ") : QStringLiteral("SialoCal ")) +
           when.toString(QStringLiteral("yyyy-MM-dd HHmm")) + QStringLiteral(".ini");
}

bool KeepPreviousCalibration(const AppState& state, Paper paper, const QDateTime& when, QString* keptPath,
                             QString* error, const CopyWriter& writer) {
    // Cleared first, so a true result with an empty keptPath means there was no earlier
    // calibration to keep.
    if (keptPath)
        keptPath->clear();
    const QString source = CalibrationFilePath(state, paper);
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return true; // the first calibration: nothing to keep
    QByteArray bytes;
    if (!sourceInfo.isFile()) {
        if (error)
            *error = QStringLiteral("The calibration file is not an ordinary file.");
        return false;
    }
    if (!readWhole(source, bytes, error))
        return false;

    const QString folder = CalibrationCopyFolder(state);
    const QFileInfo folderInfo(folder.chopped(1)); // a file is no folder with a "/" after it
    if (folderInfo.exists() && !folderInfo.isDir()) {
        if (error)
            *error = QStringLiteral("A file named Calibrations is in the way of the folder.");
        return false;
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The folder cannot be made.");
        return false;
    }

    const QString name = CalibrationCopyName(paper, when);
    const QString base = name.chopped(4); // without ".ini"
    // The first copy of a minute has the plain name, the next ones " (2)" to " (99)". A name
    // already taken is never overwritten: equal bytes end the search as success, and different
    // bytes, an unreadable file or a folder of that name move it on.
    for (int k = 1; k <= MaxCopiesPerName; ++k) {
        const QString target = folder + (k == 1 ? name : base + QStringLiteral(" (%1).ini").arg(k));
        const QFileInfo targetInfo(target);
        if (targetInfo.exists()) {
            // The same calibration kept a moment ago needs no second copy.
            QByteArray kept;
            if (targetInfo.isFile() && readWhole(target, kept, nullptr) && kept == bytes) {
                if (keptPath)
                    *keptPath = target;
                return true;
            }
            continue;
        }
        // A failed write ends the whole attempt instead of trying the next number.
        const bool written = writer ? writer(target, bytes, error)
                                    : WriteFileAtomically(target, bytes, error, NewFileAccess::ReadableByAll);
        if (!written)
            return false;
        if (keptPath)
            *keptPath = target;
        return true;
    }
    if (error)
        *error = QStringLiteral("Too many calibrations were kept in the same minute.");
    return false;
}

// On failure, path names the place that caused it: the folder of copies for NotKept, the
// calibration file for NotWritten. On success path is left untouched. NotKept returns before the
// calibration file is written, so the previous calibration stays in force.
CalibrationSave ReplaceCalibrationFile(const AppState& state, Paper paper, const QStringList& scoreTexts,
                                       const QDateTime& when, QString* path, QString* error,
                                       const CopyWriter& writer) {
    if (!KeepPreviousCalibration(state, paper, when, nullptr, error, writer)) {
        if (path)
            *path = CalibrationCopyFolder(state);
        return CalibrationSave::NotKept;
    }
    if (!WriteCalibrationFile(state, paper, scoreTexts, error)) {
        if (path)
            *path = CalibrationFilePath(state, paper);
        return CalibrationSave::NotWritten;
    }
    return CalibrationSave::Saved;
}

platform::Message CalibrationNotKeptMessage(const QString& folder, const QString& reason) {
    // The folder is named without its trailing separator, which would read
    // as part of the sentence ("Calibrations/!").
    return platform::Message{QStringLiteral("Cannot Keep the Previous Calibration in ") +
                                 QDir::toNativeSeparators(QDir::cleanPath(folder)) + QStringLiteral("!\r\n") + reason +
                                 QStringLiteral("\r\nThe New Calibration Was Not Saved."),
                             QStringLiteral("Quorvatex Professional Calibration!"), platform::Icon::Exclamation};
}

namespace {

// The order of kept copies: by the time in the name, and the copies of
// one minute by their number ("... 0930.ini" is the first, "... 0930
// (2).ini" the second).
struct CopyOrder {
    // The name without its number suffix, prefix included; within one paper's list the prefix is
    // the same, so comparing stamps compares times.
    QString stamp;
    int number = 1;
};

// Splits a name without ".ini". For a name ending in "0930 (2)", the text between " (" and ")" is
// "2", giving the stamp up to "0930" and number 2. A suffix that is no number from 2 to 99 stays
// in the stamp, with number 1, because the first copy is never written with one.
CopyOrder OrderOf(const QString& base) {
    CopyOrder o{base, 1};
    if (base.endsWith(QLatin1Char(')'))) {
        const qsizetype open = base.lastIndexOf(QStringLiteral(" ("));
        bool overflow = false, whole = false;
        const QString digits = open > 0 ? base.mid(open + 2, base.size() - open - 3) : QString();
        const double n = TextNumber::Val(digits, &overflow, &whole);
        if (!digits.isEmpty() && whole && !overflow && n > 1 && n <= MaxCopiesPerName) {
            o.stamp = base.left(open);
            o.number = int(n);
        }
    }
    return o;
}

} // namespace

// Each matching file gets an entry, even one that cannot be parsed, so the user still sees that it
// exists. A folder not made yet gives an empty list.
std::vector<KeptCalibration> KeptCalibrations(const AppState& state, Paper paper) {
    std::vector<KeptCalibration> kept;
    const QDir folder(CalibrationCopyFolder(state));
    const QString prefix = paper == Paper::Perio ? QStringLiteral("PerioCal ") : QStringLiteral("SialoCal ");
    for (const QFileInfo& info : folder.entryInfoList({prefix + QStringLiteral("*.ini")}, QDir::Files)) {
        KeptCalibration k;
        k.path = info.filePath();
        k.name = info.fileName().chopped(4);
        QByteArray bytes;
        CalibrationValues values;
        // The size is tested first, so an oversized file is never loaded into memory.
        if (info.size() <= MaxCalibrationBytes && readWhole(k.path, bytes, nullptr) &&
            ParseCalibrationFile(bytes, paper, values)) {
            k.readable = true;
            // Only the points this paper uses go into the assessment; the array may have room for
            // more.
            std::vector<double> scores(values.scores.begin(),
                                       values.scores.begin() + CalibrationPointCount(paper));
            k.recovery = AssessRecovery(paper, values.coefficients, scores);
        }
        kept.push_back(std::move(k));
    }
    // Newest first, and within one minute the highest number first. Comparing the plain names
    // would put "(9)" before "(10)", as "9" sorts above "1"; comparing the numbers puts 10 first.
    std::sort(kept.begin(), kept.end(), [](const KeptCalibration& a, const KeptCalibration& b) {
        const CopyOrder x = OrderOf(a.name), y = OrderOf(b.name);
        return x.stamp != y.stamp ? x.stamp > y.stamp : x.number > y.number;
    });
    return kept;
}

QString KeptCalibrationLine(const KeptCalibration& kept) {
    // Tested first because recovery is filled in only for a readable copy.
    if (!kept.readable)
        return kept.name + QStringLiteral(": cannot be read");
    return kept.name + QStringLiteral(": ") + WorstRecoveryText(kept.recovery) +
           (kept.recovery.meetsRule ? QStringLiteral(", meets the rule") : QStringLiteral(", does not meet the rule"));
}

// quorvatex-export: the readings of patient files as one CSV table or one
// SQLite database, without a display. See kUsage below.
#include "base/TextNumber.h"
#include "calibration/CalibrationFile.h"
#include "entry/SampleEntry.h"
#include "export/CsvExport.h"
#include "export/SqliteExport.h"
#include "export/tool/Output.h"
#include "kit/AnsiCodec.h"
#include "kit/AppFolders.h"
#include "kit/AppInfo.h"
#include "kit/SafeFile.h"
#include "patient/PatientFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

namespace {

// Parse prints this for -h and --help. It states option names, defaults, columns and exit statuses
// that the code below and the export classes implement, so a change to any of these has to be
// repeated here.
const char* const kUsage = R"(Usage: quorvatex-export [OPTION]... PATIENT_FILE...

Writes the readings of Quorvatex Professional patient files (*.pdf) as one
CSV table (RFC 4180, UTF-8, CR LF line ends) with a header row, to standard
output or to FILE; or, with --format sqlite, as one SQLite database.

Each row is one stored reading: a site with a non-zero score in a visit in
use, perio readings before sialo readings, in visit, tooth and site order.
Columns:
  file            the patient file's path as given on the command line
  patient_number, first_name, last_name
                  (with --no-names these four are left out and the column
                  patient stands for them: the file's number in this export
                  from 1, valid within this one export only; with
                  --key-file the patient's keyed hash, the same in every
                  export with the same key; a file without a patient
                  number and names gets no key: unkeyed-N, N its number in
                  this export)
  kind            perio or sialo
  visit           the visit number, 1..25
  visit_date      the visit date as stored (without its padding blanks)
  visit_date_iso  the visit date as YYYY-MM-DD, read in the order of the
                  short date form (see --date-order), a two-digit year as
                  1950..2049; empty when the stored text does not read as a
                  date
  tooth           perio: the tooth number, 1..32
  quadrant        perio: the quadrant, I..IV
  position        perio: the tooth's position in its quadrant, 1..8
  site            1..6 for a tooth, 1..18 for sialo
  site_name       Facial, Facial Mesial, ... or the sialo site, left and
                  right as the sites stand in the sialo site view
  score           the whole number read from the site's field, rounded half
                  to even (" 9.5" gives 10, "12" gives 12)
  score_band      1-40, 41-80, 81-120 or 121-200 (empty outside 1..200)
  volume_ul       the volume in microlitres
  thickness_um    the thickness in micrometres (25 per microlitre)
  beyond_curve    yes when the score lies beyond the standard curve (volume
                  and thickness are then empty), otherwise no
The last three columns are filled only for a paper whose calibration file
(PerioCal.ini, SialoCal.ini) is found in the calibration folder.

A text column (file, patient_number, the names, visit_date, site_name) whose
text begins with =, +, -, @, a tab or a carriage return, which a spreadsheet
would run as a formula, is written with an apostrophe before it and quoted
("'=1+1"); the number columns are written as they are. The SQLite database
keeps the texts as stored. In both, a NUL character in a text (which many
readers take for the text's end) is written as U+FFFD, the replacement
character.

The SQLite database holds the same rows: patients (one row per file: id,
path, patient_number, first_name, last_name, perio_visits, sialo_visits,
patient_key), visits (patient, kind, visit, visit_date, visit_date_iso) and
readings (id, patient, kind, visit and the reading columns above, in the
CSV's order by id); what the CSV leaves empty is NULL (a visit without a
date too). readings is a view: the readings are stored six places to a row
in reading_scores (patient, kind, visit, place, s1..s6: the scores of places
place to place + 5, a tooth's six sites or six sialo sites, NULL for a place
without a reading; keyed and ordered by the first four), and what they
share with others once, in sites (kind, place, tooth,
quadrant, position, site, site_name) and score_values (kind, score,
score_band, volume_ul, thickness_um, beyond_curve). A table export_info
(key, value) says what the export was made with:
tool_version, exported_at (UTC), date_order, no_names, patient_key,
key_fingerprint (with --key-file: a keyed hash of a fixed text under the
key, the same for exports made with the same key, never the key itself),
and for each paper its calibration file (its path, with --no-names only its
name), the SHA-256 of its bytes and its coefficients
(perio_calibration_file, perio_calibration_sha256, perio_a0..perio_a4, and
the same with sialo_ and b0..b4; NULL without one). A regular output file
is built beside its target and renamed into its place when complete; a
journal, write-ahead log or shared-memory file an earlier database left
beside that name (FILE-journal, FILE-wal, FILE-shm) is removed first, and
said, as the database library would apply it to the new file. With
--key-file, patients.patient_key holds the keyed hash (NULL for a file
without a patient number and names).

Options:
  --calibration-dir DIR  the folder of the calibration files (default: the
                         folder of this program, or for an installed program
                         the user's own calibrations); a paper whose file is
                         not found, cannot be read or does not read as a
                         calibration file (empty, without its coefficient
                         lines, or with every coefficient 0) is named on
                         standard error, with where the tool looked: its
                         volumes are left empty (exit status 1 when a file
                         was there)
  -o FILE                write to FILE: a regular file is replaced only once
                         the whole export was written; a named pipe or a
                         device is written as it is
  --format csv|sqlite    the CSV table (the default) or a SQLite database
                         (needs -o)
  --no-names             leave out file paths, patient numbers and names;
                         the file's number in the export keys its rows
  --key-file FILE        key the rows of --no-names by a keyed hash
                         (HMAC-SHA-256, 32 hex digits) of the patient's
                         number and names (blanks trimmed, case folded)
                         under the bytes of FILE (at least 16; make one with
                         head -c 32 /dev/urandom > FILE and keep it
                         private; one that others can read is used with
                         a warning): stable across runs and batches, and
                         not to be traced back without FILE. Files whose
                         patients get the same key in one export are named
                         together with that key, and a file without a
                         patient number and names is named and keyed by
                         its number (exit status 1)
  --files-from FILE      export the files listed in FILE (- for standard
                         input) too, one a line (LF or CR LF) or
                         NUL-separated (find -print0), after those named
                         as arguments: any number of files in one run
  --date-order MDY|DMY|YMD
                         the order in which stored dates are read (default:
                         that of the short date form of the current locale;
                         then a file whose dates read in another order too,
                         which its separators or the order of its visits
                         favour, is named with both orders, exit status 1)
  -h, --help             show this text
  --version              show the version of this program

A file given twice (by any spelling) is exported once. A patient file that
cannot be read, is not a regular file, is larger than 16 MiB or is damaged is
named on standard error with the reason and adds no rows; the other files
are still exported and the exit status is 1. A file with a stored visit date
that does not read as a date in the date order (a cut year, a text, a date
written in another order) is named on standard error once, with the count
and the orders its dates read in instead; its rows are exported, and the
exit status is 1. In messages, control characters of a file name (line
breaks, a terminal's escape sequences) are shown escaped: \n, \r, \t, \e,
\xHH, and a backslash as \\. Exit status 2: wrong arguments,
a calibration folder that does not exist, an output FILE that is one of the
patient files or, whatever its name, an existing file that reads as a patient
file or a calibration file, a folder, a read-only file or a file in a folder
that does not exist (nothing is written then), or FILE could not be written
(a replaced file is then left as it was). Otherwise 0. Interrupted (Ctrl-C,
SIGTERM, SIGHUP), the tool removes the file it was building and leaves FILE
as it was.

Example:
  quorvatex-export --calibration-dir /srv/cal -o readings.csv clinicA/*.pdf
)";

// A message as shown on a terminal: control characters (which a file name
// may hold, and which could drive the terminal or forge a line) escaped as
// \n, \r, \t, \e or \xHH / \uHHHH, and the backslash as \\.
QString Escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '\\':
            out += QLatin1String("\\\\");
            continue;
        case '\n':
            out += QLatin1String("\\n");
            continue;
        case '\r':
            out += QLatin1String("\\r");
            continue;
        case '\t':
            out += QLatin1String("\\t");
            continue;
        case 0x1B:
            out += QLatin1String("\\e");
            continue;
        default:
            break;
        }
        if (u < 0x20 || u == 0x7F)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if ((u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) ||
                 (u >= 0x2066 && u <= 0x2069))
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void Error(const QString& text) {
    std::fprintf(stderr, "quorvatex-export: %s\n", Escaped(text).toLocal8Bit().constData());
}

// Returns the exit status for wrong arguments, so that a check can report and stop in one return
// statement.
int UsageError(const QString& text) {
    Error(text);
    std::fputs("Try 'quorvatex-export --help'.\n", stderr);
    return 2;
}

// A command-line argument as text: UTF-8 where it is valid, otherwise the
// 8-bit file-name encoding of the data files (Windows-1252), so that a name
// such as "caf\xe9.pdf" reads "café.pdf" in messages and in the table.
QString Shown(const QByteArray& arg) {
    // Stateless makes a sequence cut off at the end an error. The last byte of "caf\xe9" could
    // begin a three-byte character; otherwise it would be held back for a next call and not
    // reported.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a proxy that does its work when it is turned into a QString. The type must
    // therefore be spelled out, not auto, for hasError() to have a result to report.
    const QString text = utf8.decode(arg);
    return utf8.hasError() ? AnsiCodec::decode(arg) : text;
}

// A patient file as given: the name's own bytes, which open it whatever
// they encode, and the text shown for it.
struct Input {
    QByteArray native;
    QString shown;
    // Filled in by CheckIdentities; stays empty for a file that IdentityOf cannot identify.
    std::optional<FileIdentity> identity;
};

struct Arguments {
    QString calibrationDir;
    QByteArray output;
    bool sqlite = false;
    bool names = true;
    std::optional<DateOrder> dateOrder;
    std::vector<Input> inputs;
    QByteArray pseudonymKey; // the bytes of the key file
};

// Reads a list of files whole: a file, a pipe (<(find ...)) or, for "-",
// standard input.
bool ReadList(const QByteArray& native, QByteArray& bytes, QString& error) {
    QFile file;
    bool opened = false;
    if (native == "-") {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(QFile::decodeName(native));
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

// The arguments' bytes as texts for QCommandLineParser, one character per
// byte, so that every name comes back as the bytes it was given in.
QString ArgumentText(const QByteArray& arg) {
    return QString::fromLatin1(arg);
}
QByteArray ArgumentBytes(const QString& text) {
    return text.toLatin1();
}

// Parses the arguments; returns an exit status when the program is to stop.
std::optional<int> Parse(const std::vector<QByteArray>& args, Arguments& a) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption calibrationDir(QStringLiteral("calibration-dir"), QString(),
                                            QStringLiteral("DIR"));
    const QCommandLineOption output(QStringLiteral("o"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("csv|sqlite"));
    const QCommandLineOption noNames(QStringLiteral("no-names"));
    const QCommandLineOption dateOrder(QStringLiteral("date-order"), QString(), QStringLiteral("ORDER"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption filesFrom(QStringLiteral("files-from"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption keyFile(QStringLiteral("key-file"), QString(), QStringLiteral("FILE"));
    for (const QCommandLineOption& option :
         {calibrationDir, output, format, noNames, dateOrder, help, version, filesFrom, keyFile})
        parser.addOption(option);
    QStringList texts{QStringLiteral("quorvatex-export")};
    for (const QByteArray& arg : args)
        texts << ArgumentText(arg);
    if (!parser.parse(texts))
        return UsageError(Shown(ArgumentBytes(parser.errorText())));
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("quorvatex-export (Quorvatex Professional) %s\n",
                    AppInfo::VersionText().toUtf8().constData());
        return 0;
    }
    a.names = !parser.isSet(noNames);
    a.output = ArgumentBytes(parser.value(output));
    if (parser.isSet(output) && a.output.isEmpty())
        return UsageError(QStringLiteral("-o needs a file name"));
    a.calibrationDir = Shown(ArgumentBytes(parser.value(calibrationDir)));
    if (parser.isSet(format)) {
        const QByteArray v = ArgumentBytes(parser.value(format));
        if (v != "csv" && v != "sqlite")
            return UsageError(QStringLiteral("--format is csv or sqlite, not ") + Shown(v));
        a.sqlite = v == "sqlite";
    }
    if (parser.isSet(dateOrder)) {
        const QByteArray v = ArgumentBytes(parser.value(dateOrder));
        const QByteArray order = v.toUpper();
        if (order == "MDY")
            a.dateOrder = DateOrder::MDY;
        else if (order == "DMY")
            a.dateOrder = DateOrder::DMY;
        else if (order == "YMD")
            a.dateOrder = DateOrder::YMD;
        else
            return UsageError(QStringLiteral("--date-order is MDY, DMY or YMD, not ") + Shown(v));
    }
    for (const QString& input : parser.positionalArguments()) {
        const QByteArray native = ArgumentBytes(input);
        a.inputs.push_back({native, Shown(native), {}});
    }
    // Lists of files, after those named as arguments.
    for (const QString& list : parser.values(filesFrom)) {
        const QByteArray native = ArgumentBytes(list);
        QByteArray bytes;
        QString error;
        if (!ReadList(native, bytes, error))
            return UsageError(QStringLiteral("the list of files ") + Shown(native) +
                              QStringLiteral(" cannot be read: ") + error);
        // NUL-separated (find -print0) when it holds a NUL, else one name a line.
        // A list written on Windows ends its lines with CR LF: the CR is not
        // part of the name.
        const char divider = bytes.contains('\0') ? '\0' : '\n';
        for (QByteArray name : bytes.split(divider)) {
            if (divider == '\n' && name.endsWith('\r'))
                name.chop(1);
            if (!name.isEmpty())
                a.inputs.push_back({name, Shown(name), {}});
        }
    }
    if (parser.isSet(keyFile)) {
        const QByteArray native = ArgumentBytes(parser.value(keyFile));
        QString error;
        if (!ReadRegularFile(native, 64 * 1024, a.pseudonymKey, error))
            return UsageError(QStringLiteral("the key file ") + Shown(native) +
                              QStringLiteral(" cannot be read: ") + error);
        if (a.pseudonymKey.size() < 16)
            return UsageError(
                QStringLiteral("the key file ") + Shown(native) +
                QStringLiteral(" holds fewer than 16 bytes; a key of 32 random bytes is made by: "
                               "head -c 32 /dev/urandom > FILE"));
        // Whoever can read the key can tell whose rows a pseudonym keys.
        struct stat st {};
        if (::stat(native.constData(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0)
            Error(QStringLiteral("warning: the key file ") + Shown(native) +
                  QStringLiteral(" can be read by others (mode %1); it is used, but anyone who can read it "
                                 "can find whose rows a key stands for: chmod 600 ")
                      .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')) +
                  Shown(native) + QStringLiteral(" keeps it private"));
    }
    if (a.inputs.empty())
        return UsageError(QStringLiteral("no patient file given"));
    if (a.sqlite && a.output.isEmpty())
        return UsageError(QStringLiteral("--format sqlite needs -o FILE"));
    // The output is written through Qt's file names, which must spell it.
    if (!a.output.isEmpty() && QFile::encodeName(QFile::decodeName(a.output)) != a.output)
        return UsageError(QStringLiteral("the output file name ") + Shown(a.output) +
                          QStringLiteral(" is not valid in the local encoding"));
    if (!a.calibrationDir.isEmpty() && !QFileInfo(a.calibrationDir).isDir())
        return UsageError(QStringLiteral("the calibration folder ") + a.calibrationDir +
                          QStringLiteral(" does not exist"));
    return std::nullopt;
}

// Drops a file given again under another spelling, with a note; refuses an
// output that is one of the patient files.
std::optional<int> CheckIdentities(Arguments& a) {
    std::vector<Input> once;
    // Each identity seen, with the place of its first file in once.
    const auto hash = [](const FileIdentity& id) {
        return std::hash<quint64>()(id.device * 0x9E3779B97F4A7C15ull ^ id.inode);
    };
    std::unordered_map<FileIdentity, std::size_t, decltype(hash)> seen(a.inputs.size(), hash);
    for (Input& in : a.inputs) {
        in.identity = IdentityOf(in.native);
        if (in.identity) {
            const auto [at, added] = seen.try_emplace(*in.identity, once.size());
            if (!added) {
                Error(in.shown + QStringLiteral(": the same file as ") + once[at->second].shown +
                      QStringLiteral(", exported once"));
                continue;
            }
        }
        once.push_back(std::move(in));
    }
    a.inputs = std::move(once);
    if (a.output.isEmpty())
        return std::nullopt;
    const std::optional<FileIdentity> out = IdentityOf(a.output);
    for (const Input& in : a.inputs)
        if (out && in.identity == out)
            return UsageError(QStringLiteral("the output file ") + Shown(a.output) +
                              QStringLiteral(" is the patient file ") + in.shown);
    // A patient or calibration file that is not among the inputs (a
    // forgotten output name before "*.pdf", a mistyped "-o PerioCal.ini")
    // is never replaced, whatever its name, however long its fields.
    const QByteArray head = HeadOfRegularFile(a.output, 64 * 1024);
    if (LooksLikePatientFile(PatientFileHead(a.output)))
        return UsageError(QStringLiteral("the output file ") + Shown(a.output) +
                          QStringLiteral(" is a patient file; it is not replaced"));
    if (LooksLikeCalibrationFile(head))
        return UsageError(QStringLiteral("the output file ") + Shown(a.output) +
                          QStringLiteral(" is a calibration file; it is not replaced"));
    // A target that cannot take the export, said before anything is done.
    if (!WrittenInPlace(a.output))
        if (const QString problem = TargetProblem(a.output); !problem.isEmpty()) {
            Error(Shown(a.output) + QStringLiteral(" could not be written: ") + problem);
            return 2;
        }
    return std::nullopt;
}

// The calibrations the export converts with, the file each paper's came
// from (empty for a paper without one) and the SHA-256 of its bytes.
struct Calibration {
    AppState state;
    QString file[2];
    QByteArray digest[2];
    bool unusable = false; // a file was there but did not read as a calibration
};

// Why the bytes of a paper's calibration file are not a calibration the
// export can convert with, or empty when they are: the program's reader
// takes lines by position and reads what is missing as 0, so an empty file,
// another file or one of the other paper would otherwise be a flat curve.
QString CalibrationProblem(const QByteArray& bytes, Paper paper) {
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("it is empty");
    const QStringList lines = CalibrationFileLines(bytes);
    const char key = paper == Paper::Perio ? 'a' : 'b';
    for (int k = 0; k < 5; ++k) {
        // Lines 2 to 6 hold "a0 = " .. "a4 = " ("b" for sialo) and a number.
        const QString want = QStringLiteral("%1%2 =").arg(QLatin1Char(key)).arg(k);
        const QString line = lines.value(k + 1);
        if (!line.startsWith(want, Qt::CaseInsensitive))
            return QStringLiteral("line %1 is not \"%2 ...\"").arg(k + 2).arg(want);
    }
    CalibrationValues values;
    if (!ParseCalibrationFile(bytes, paper, values))
        return QStringLiteral("its numbers cannot be read");
    if (std::all_of(values.coefficients.begin(), values.coefficients.end(), [](float c) { return c == 0; }))
        return QStringLiteral("its coefficients are all 0");
    return {};
}

// Reads both calibrations; says on standard error, once per paper, which
// paper's volumes stay empty and where the tool looked for its file.
Calibration Calibrations(const QString& dir) {
    Calibration found;
    AppState& calibration = found.state;
    if (dir.isEmpty())
        SetFoldersForSystem(calibration, QCoreApplication::applicationDirPath());
    else
        calibration.AppDir = QDir(dir).absolutePath() + QLatin1Char('/');
    for (const Paper paper : {Paper::Perio, Paper::Sialo}) {
        ReadCalibrationFile(calibration, paper);
        BuildLookupTable(calibration, paper);
        const bool calibrated = paper == Paper::Perio ? calibration.Calibration.PerioCalibrated
                                                      : calibration.Calibration.SialoCalibrated;
        const QStringList places = CalibrationFilePlaces(calibration, paper);
        const int at = paper == Paper::Perio ? 0 : 1;
        QString problem;
        if (calibrated) {
            QFile used(places.last());
            const QByteArray bytes = used.open(QIODevice::ReadOnly) ? used.readAll() : QByteArray();
            problem = CalibrationProblem(bytes, paper);
            if (problem.isEmpty()) {
                found.file[at] = QFileInfo(places.last()).absoluteFilePath();
                found.digest[at] = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
                continue;
            }
            // Not a calibration: its volumes are left empty, as for a
            // missing file, never read off a flat curve.
            (paper == Paper::Perio ? calibration.Calibration.PerioCalibrated
                                   : calibration.Calibration.SialoCalibrated) = false;
            found.unusable = true;
        }
        const QString file = CalibrationFileName(paper);
        const QString kind = paper == Paper::Perio ? QStringLiteral("perio") : QStringLiteral("sialo");
        const QString unreadable = problem.isEmpty()
                                       ? QStringLiteral(" cannot be read")
                                       : QStringLiteral(" does not read as a calibration file (") + problem +
                                             QLatin1Char(')');
        if (!problem.isEmpty() || QFileInfo::exists(places.last()))
            found.unusable = true;
        QString where, hint;
        if (!dir.isEmpty()) {
            where = QFileInfo::exists(places.last())
                        ? file + QStringLiteral(" in ") + dir + unreadable
                        : QStringLiteral("no ") + file + QStringLiteral(" in ") + dir;
        } else {
            QStringList folders;
            for (const QString& place : places)
                folders << QFileInfo(place).absolutePath();
            where = QFileInfo::exists(places.last())
                        ? QDir::toNativeSeparators(places.last()) + unreadable
                        : QStringLiteral("no ") + file + QStringLiteral(" in ") +
                              folders.join(QStringLiteral(" or "));
            hint = QStringLiteral(" (--calibration-dir names another folder)");
        }
        Error(where + QStringLiteral(": ") + kind + QStringLiteral(" volumes left empty") + hint);
    }
    return found;
}

QString OrderName(DateOrder order) {
    switch (order) {
    case DateOrder::DMY:
        return QStringLiteral("DMY");
    case DateOrder::YMD:
        return QStringLiteral("YMD");
    case DateOrder::MDY:
        break;
    }
    return QStringLiteral("MDY");
}

// Names a file whose stored dates do not all read in order, once, with the
// count and the orders they read in instead. Returns false when it did.
bool CheckDates(const Input& in, const PatientRecord& record, DateOrder order) {
    const CsvExport::DateCheck check = CsvExport::CheckDates(record, order);
    if (check.unread == 0)
        return true;
    QString text = in.shown + QStringLiteral(": %1 of %2 visit dates %3 in %4 order")
                                  .arg(check.unread)
                                  .arg(check.dates)
                                  .arg(check.unread == 1 ? QStringLiteral("does not read as a date")
                                                         : QStringLiteral("do not read as dates"))
                                  .arg(OrderName(order));
    QStringList others;
    const int elsewhere = check.otherwise;
    for (const DateOrder other : {DateOrder::MDY, DateOrder::DMY, DateOrder::YMD})
        if (const int n = check.otherOrder[size_t(other)]; n > 0)
            others << QStringLiteral("%1 in %2 order").arg(n).arg(OrderName(other));
    if (elsewhere > 0)
        text += QStringLiteral("; %1 %2 only in another order (%3): the file may be written in another "
                               "order, and its other dates read wrongly (see --date-order)")
                    .arg(elsewhere)
                    .arg(elsewhere == 1 ? QStringLiteral("reads as a date") : QStringLiteral("read as dates"))
                    .arg(others.join(QStringLiteral(", ")));
    Error(text + QStringLiteral("; their visit_date_iso is left empty"));
    return false;
}

// Names a file whose dates, read in the order of the locale, read in another
// order too that its visits or its separators favour. Returns false when it
// did.
bool CheckLikelyOrder(const Input& in, const PatientRecord& record, DateOrder order) {
    const CsvExport::OtherOrder other = CsvExport::FavouredOrder(record, order);
    if (!other.found)
        return true;
    QStringList why;
    if (other.bySeparators)
        why << QStringLiteral("its separators");
    if (other.bySequence)
        why << QStringLiteral("the order of its visits");
    Error(in.shown + QStringLiteral(": its %1 read in %2 order, the locale's, which was used, and in %3 order "
                                    "too, which %4 favour%5; --date-order %3 reads them in that order, "
                                    "--date-order %2 keeps this one")
                         .arg(other.dates == 1 ? QStringLiteral("visit date")
                                               : QStringLiteral("%1 visit dates").arg(other.dates))
                         .arg(OrderName(order), OrderName(other.order), why.join(QStringLiteral(" and ")),
                              why.size() == 1 ? QStringLiteral("s") : QString()));
    return false;
}

// The pseudonyms of one export: files whose identities give the same key,
// and files without an identity to key.
class KeyCheck {
public:
    explicit KeyCheck(const QByteArray& key) : key_(key) {}
    // Notes the key of a file read; false when it has no identity (said at
    // once).
    bool add(const Input& in, int number, const PatientRecord& record) {
        if (key_.isEmpty())
            return true;
        if (!CsvExport::HasIdentity(record)) {
            Error(in.shown + QStringLiteral(": no patient number and no name to key; it is given no key, and "
                                            "its rows say ") +
                  QString::fromStdString(CsvExport::Unkeyed(number)) +
                  QStringLiteral(" where the key would be (and patients.patient_key is NULL)"));
            return false;
        }
        const std::string key = CsvExport::PatientKey(record, key_);
        auto [at, added] = files_.try_emplace(key);
        if (added)
            order_.push_back(key);
        at->second << in.shown;
        return true;
    }
    // Names the files that share a key, each group once; false when there
    // were any.
    bool report() const {
        bool none = true;
        for (const std::string& key : order_) {
            const QStringList& files = files_.at(key);
            if (files.size() < 2)
                continue;
            none = false;
            Error(files.join(QStringLiteral(", ")) + QStringLiteral(": %1 files share the patient key ")
                                                         .arg(files.size()) +
                  QString::fromStdString(key) +
                  QStringLiteral(": their patient numbers and names are the same with blanks trimmed and case "
                                 "folded, so their rows are keyed as one patient's"));
        }
        return none;
    }

private:
    QByteArray key_;
    std::unordered_map<std::string, QStringList> files_;
    std::vector<std::string> order_;
};

// Reads each patient file and hands it to add(file, key, record); names the
// files that cannot be read, those whose dates do not read in order (or,
// when the order was not chosen, read in another more likely), and those
// whose pseudonyms say nothing or say the same. Returns false when one did.
template <class Add>
bool ReadAll(const std::vector<Input>& inputs, DateOrder order, bool orderChosen, const QByteArray& pseudonymKey,
             Add&& add) {
    bool all = true;
    KeyCheck keys(pseudonymKey);
    // Every file is read through the one working record.
    PatientRecord record, working;
    int key = 0;
    for (const Input& in : inputs) {
        ++key;
        QString error;
        if (ReadPatientFile(in.native, record, error, nullptr, &working)) {
            const bool datesRead = CheckDates(in, record, order);
            all = datesRead && all;
            if (datesRead && !orderChosen)
                all = CheckLikelyOrder(in, record, order) && all;
            all = keys.add(in, key, record) && all;
            if (!add(in.shown, key, record))
                return all;
            continue;
        }
        Error(in.shown + QStringLiteral(": ") + error);
        all = false;
    }
    return keys.report() && all;
}

// Copies the file at path to out.
bool CopyTo(const QString& path, Output& out, QString& error) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    // Copies in pieces of 1 << 20 = 1048576 bytes, so memory use does not grow with the database.
    // A file of 3000000 bytes takes two full pieces and one of 902848.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(chunk.data(), chunk.size());
        if (n < 0) {
            error = in.errorString();
            return false;
        }
        if (n == 0)
            return true;
        // error stays empty here, which makes main take the reason from out instead.
        if (!out.write(chunk.constData(), n))
            return false;
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // The arguments' own bytes: a file name need not be valid text.
    std::vector<QByteArray> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    QCoreApplication app(argc, argv);

    // An interrupted export leaves no temporary file behind.
    InstallSignalCleanUp();
    Arguments a;
    if (const std::optional<int> stop = Parse(args, a))
        return *stop;
    if (const std::optional<int> stop = CheckIdentities(a))
        return *stop;

    // Without a folder named, the calibrations are found where the program
    // itself finds them: beside it, or in the user's data folder when it is
    // installed.
    const Calibration calibrations = Calibrations(a.calibrationDir);
    const bool calibrationsUsable = !calibrations.unusable;
    const AppState& calibration = calibrations.state;
    CsvExport::Options options;
    options.names = a.names;
    options.pseudonymKey = a.pseudonymKey;
    options.dateOrder = a.dateOrder.value_or(DateOrderOf(ShortDateFormat(QLocale::system())));
    const CsvExport csv(calibration.Calibration, options);

    // What the database was made with.
    QList<QPair<QString, QVariant>> info{
        {QStringLiteral("tool_version"), AppInfo::VersionText()},
        {QStringLiteral("exported_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {QStringLiteral("date_order"), OrderName(options.dateOrder)},
        {QStringLiteral("no_names"), a.names ? QStringLiteral("no") : QStringLiteral("yes")},
        {QStringLiteral("patient_key"), a.names ? QStringLiteral("none")
                                        : a.pseudonymKey.isEmpty()
                                            ? QStringLiteral("file number in this export")
                                            : QStringLiteral("HMAC-SHA-256 under a key file")},
        // Tells exports made with the same key from others, never the key.
        {QStringLiteral("key_fingerprint"), a.pseudonymKey.isEmpty()
                                                ? QVariant()
                                                : QVariant(QString::fromStdString(
                                                      CsvExport::KeyFingerprint(a.pseudonymKey)))},
    };
    for (const Paper paper : {Paper::Perio, Paper::Sialo}) {
        const bool perio = paper == Paper::Perio;
        const QString kind = perio ? QStringLiteral("perio") : QStringLiteral("sialo");
        const QString file = calibrations.file[perio ? 0 : 1];
        // Without names no path either: a folder's name can be a person's.
        // The file's name and a digest of its bytes still tell which
        // calibration made the volumes.
        const QString shown = a.names ? file : QFileInfo(file).fileName();
        info.append(
            {kind + QStringLiteral("_calibration_file"), file.isEmpty() ? QVariant() : QVariant(shown)});
        info.append({kind + QStringLiteral("_calibration_sha256"),
                     file.isEmpty() ? QVariant() : QVariant(QString::fromLatin1(calibrations.digest[perio ? 0 : 1]))});
        const std::array<float, 5>& c =
            perio ? calibration.Calibration.PerioCoefficients : calibration.Calibration.SialoCoefficients;
        for (int k = 0; k < 5; ++k)
            // The coefficient as the file writes it, not its binary value's
            // long decimal expansion.
            info.append(
                {kind + (perio ? QStringLiteral("_a%1") : QStringLiteral("_b%1")).arg(k),
                 file.isEmpty() ? QVariant() : QVariant(TextNumber::Val(TextNumber::SingleText(c[size_t(k)])))});
    }

    const QString outputPath = QFile::decodeName(a.output);
    bool written = true;
    bool all = true;
    QString error;
    const auto fillDatabase = [&](const QString& path, SqliteExport& sqlite) {
        if (!sqlite.open(path) || !sqlite.describe(info)) {
            error = sqlite.error();
            return false;
        }
        all = ReadAll(a.inputs, options.dateOrder, a.dateOrder.has_value(), a.pseudonymKey,
                      [&](const QString& file, int key, const PatientRecord& record) {
                          return sqlite.add(file, key, record);
                      });
        if (!sqlite.finish()) {
            error = sqlite.error();
            return false;
        }
        return true;
    };
    if (a.sqlite && !WrittenInPlace(a.output)) {
        // A regular target: the database is built beside it and renamed
        // into its place when complete.
        FileBeside db(a.output);
        db.removeDatabaseCompanions([](const QByteArray& name) {
            Error(Shown(name) + QStringLiteral(", left beside an earlier database, was removed: the database "
                                               "library would have applied it to the new one"));
        });
        SqliteExport sqlite(csv);
        written = db.open() ? fillDatabase(db.path(), sqlite) : (error = db.error(), false);
        if (written && !db.commit()) {
            written = false;
            error = db.error();
        }
        if (!written) {
            Error(outputPath + QStringLiteral(" could not be written: ") + error);
            return 2;
        }
        return all && calibrationsUsable ? 0 : 1;
    }
    Output out(outputPath, a.output);
    if (a.sqlite) {
        // A pipe or a device: the database is built in a private temporary
        // file and then copied to it as a whole.
        QTemporaryFile db(QDir::tempPath() + QStringLiteral("/.quorvatex-export-XXXXXX"));
        SqliteExport sqlite(csv);
        if (!db.open()) {
            written = false;
            error = db.errorString();
        } else {
            RemoveOnSignal(QFile::encodeName(db.fileName()));
            written = fillDatabase(db.fileName(), sqlite) && CopyTo(db.fileName(), out, error);
            db.remove();
            KeepOnSignal(QFile::encodeName(db.fileName()));
        }
    } else {
        const std::string header = csv.header();
        written = out.write(header.data(), qint64(header.size()));
        CsvRows rows;
        all = ReadAll(a.inputs, options.dateOrder, a.dateOrder.has_value(), a.pseudonymKey,
                      [&](const QString& file, int key, const PatientRecord& record) {
                          rows.clear();
                          csv.AppendRows(rows, file, key, record);
                          written = written && out.write(rows.data(), qint64(rows.size()));
                          return true;
                      });
    }
    if (!(written && out.finish())) {
        if (error.isEmpty())
            error = out.error();
        Error((outputPath.isEmpty() ? QStringLiteral("standard output") : outputPath) +
              QStringLiteral(" could not be written: ") + error);
        return 2;
    }
    return all && calibrationsUsable ? 0 : 1;
}

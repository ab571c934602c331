// quorvatex-export: the readings of patient files as one CSV table, without
// a display. See Usage() below.
#include "app/AppFolders.h"
#include "app/SafeFile.h"
#include "calibration/CalibrationFile.h"
#include "export/CsvExport.h"
#include "patient/PatientFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

const char* const kUsage = R"(Usage: quorvatex-export [--calibration-dir DIR] [-o FILE] PATIENT_FILE...

Writes the readings of Quorvatex Professional patient files (*.pdf) as one
CSV table (RFC 4180, UTF-8, CR LF line ends) with a header row, to standard
output or to FILE.

Each row is one stored reading: a site with a non-zero score in a visit in
use, perio readings before sialo readings, in visit, tooth and site order.
Columns:
  file            the patient file's name
  patient_number, first_name, last_name
  kind            perio or sialo
  visit           the visit number, 1..25
  visit_date      the visit date as stored (without its padding blanks)
  tooth           perio: the tooth number, 1..32
  quadrant        perio: the quadrant, I..IV
  position        perio: the tooth's position in its quadrant, 1..8
  site            1..6 for a tooth, 1..18 for sialo
  site_name       Facial, Facial Mesial, ... or the sialo site, left and
                  right as the sites stand in the sialo site view
  score           the score as stored
  score_band      1-40, 41-80, 81-120 or 121-200 (empty outside 1..200)
  volume_ul       the volume in microlitres
  thickness_um    the thickness in micrometres (25 per microlitre)
  beyond_curve    yes when the score lies beyond the standard curve (volume
                  and thickness are then empty), otherwise no
The last three columns are filled only for a paper whose calibration file
(PerioCal.ini, SialoCal.ini) is found in the calibration folder.

Options:
  --calibration-dir DIR  the folder of the calibration files (default: the
                         folder of this program, or for an installed program
                         the user's own calibrations)
  -o FILE                write the table to FILE; the file is replaced only
                         once the whole table was written
  -h, --help             show this text

A patient file that cannot be read or is damaged is named on standard error
with the reason and adds no rows; the other files are still exported and the
exit status is 1. Exit status 2: wrong arguments, or FILE could not be
written (it is then left as it was). Otherwise 0.
)";

void Error(const QString& text) {
    std::fprintf(stderr, "quorvatex-export: %s\n", text.toLocal8Bit().constData());
}

int UsageError(const QString& text) {
    Error(text);
    std::fputs("Try 'quorvatex-export --help'.\n", stderr);
    return 2;
}

// Where the table goes: standard output, or a file replaced atomically.
class Output {
public:
    explicit Output(const QString& path) {
        if (path.isEmpty()) {
            stdout_.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
        } else {
            file_ = std::make_unique<AtomicFileWriter>(path);
            file_->open();
        }
    }
    bool write(const char* bytes, qint64 size) {
        if (file_)
            return file_->write(bytes, size);
        for (qint64 done = 0; done < size;) {
            const qint64 n = stdout_.write(bytes + done, size - done);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }
    bool finish() { return file_ ? file_->commit() : stdout_.flush(); }
    QString error() const { return file_ ? file_->error() : stdout_.errorString(); }

private:
    QFile stdout_;
    std::unique_ptr<AtomicFileWriter> file_;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QString calibrationDir;
    QString outputPath;
    QStringList files;
    const QStringList args = QCoreApplication::arguments().mid(1);
    bool optionsDone = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (optionsDone || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            files << a;
        } else if (a == QLatin1String("--")) {
            optionsDone = true;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == QLatin1String("--calibration-dir") || a == QLatin1String("-o")) {
            if (i + 1 >= args.size())
                return UsageError(a + QStringLiteral(" needs a value"));
            (a == QLatin1String("-o") ? outputPath : calibrationDir) = args[++i];
        } else if (a.startsWith(QLatin1String("--calibration-dir="))) {
            calibrationDir = a.section(QLatin1Char('='), 1);
        } else {
            return UsageError(QStringLiteral("unknown option ") + a);
        }
    }
    if (files.isEmpty())
        return UsageError(QStringLiteral("no patient file given"));
    if (!outputPath.isEmpty() && files.contains(outputPath))
        return UsageError(QStringLiteral("the output file ") + outputPath + QStringLiteral(" is also a patient file"));

    // Without a folder named, the calibrations are found where the program
    // itself finds them: beside it, or in the user's data folder when it is
    // installed.
    AppState calibration;
    if (calibrationDir.isEmpty())
        SetFoldersForSystem(calibration, QCoreApplication::applicationDirPath());
    else
        calibration.AppDir = QDir(calibrationDir).absolutePath() + QLatin1Char('/');
    ReadCalibrationFile(calibration, Paper::Perio);
    ReadCalibrationFile(calibration, Paper::Sialo);
    BuildLookupTable(calibration, Paper::Perio);
    BuildLookupTable(calibration, Paper::Sialo);
    const CsvExport csv(calibration.Calibration);

    Output out(outputPath);
    const std::string header = CsvExport::Header();
    bool written = out.write(header.data(), qint64(header.size()));
    int status = 0;
    PatientRecord record;
    CsvRows rows;
    for (const QString& path : files) {
        QString error;
        if (QFileInfo(path).isDir()) {
            error = QStringLiteral("is a folder, not a patient file");
        } else if (ReadPatientFile(path, record, error)) {
            rows.clear();
            csv.AppendRows(rows, QFileInfo(path).fileName(), record);
            written = written && out.write(rows.data(), qint64(rows.size()));
            continue;
        }
        Error(path + QStringLiteral(": ") + error);
        status = 1;
    }
    if (!(written && out.finish())) {
        Error((outputPath.isEmpty() ? QStringLiteral("standard output") : outputPath) +
              QStringLiteral(" could not be written: ") + out.error());
        return 2;
    }
    return status;
}

/*
 * Builds the requests that tell the printer service what a document is called and where it goes as
 * a PDF. Both kinds of request carry a ReportPdfDestination, whose proposed name is fixed when the
 * request is made, while its folder and its refusal are worked out from State() when they are
 * asked for. Patient names and titles pass through FileNamePart before they become part of a file
 * name.
 */
#include "reports/PrintRequests.h"

#include "kit/AppFolders.h"
#include "kit/SafeFile.h"
#include "patient/PatientFile.h"
#include "platform/Services.h"
#include "reports/ReportKit.h"

#include <QDir>
#include <QFileInfo>

namespace reports {

namespace {

// A text that can stand in a file name on any of the usual file systems.
QString FileNamePart(const QString& text) {
    // Characters are replaced one for one, so "A/B" becomes "A-B". Trimming comes last and turns a
    // text of blanks into an empty one, which ProposedPdfName relies on.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) ? QLatin1Char('-') : c;
    return out.trimmed();
}

// The same file for two paths: equal once made absolute and cleaned, or the
// same file through links.
bool SameFile(const QString& a, const QString& b) {
    // The first test also works for files that do not exist yet. The canonical path is empty for a
    // missing file, so the check for empty keeps two missing files from counting as the same.
    const QFileInfo fa(a), fb(b);
    if (QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath()))
        return true;
    const QString ca = fa.canonicalFilePath();
    return !ca.isEmpty() && ca == fb.canonicalFilePath();
}

class ReportPdfDestination : public platform::PdfDestination {
public:
    explicit ReportPdfDestination(const QString& proposed) : proposed_(proposed) {}

    QString folder() override {
        PrepareReportDir(State());
        return State().ReportDir;
    }
    QString proposedName() const override { return proposed_; }
    QString refusal(const QString& path) const override { return PdfRefusal(State(), path); }
    bool save(const QString& path, const QByteArray& pdf, QString& error) override {
        return WriteFileAtomically(path, pdf, &error, NewFileAccess::OwnerOnly);
    }

private:
    QString proposed_;
};

} // namespace

QString ProposedPdfName(const AppState& state, const QString& title, const QDate& date) {
    // PatientName gives a single blank when both names are empty; FileNamePart trims it away, and
    // the file name then starts with the title instead of " - ".
    const QString name = FileNamePart(PatientName(state));
    const QString what = FileNamePart(title) + QLatin1Char(' ') + date.toString(QStringLiteral("yyyy-MM-dd"));
    return (name.isEmpty() ? what : name + QStringLiteral(" - ") + what) + QStringLiteral(".pdf");
}

QString PdfRefusal(const AppState& state, const QString& path) {
    const QString file = QFileInfo(path).fileName();
    const QString advice = QStringLiteral("\r\nA PDF file is never saved over a patient file: choose another name or folder.");
    // The open patient's file is recognised by its path, whatever it contains, and is tested first
    // so that the message can say whose file it is. Other patient files are left to IsPatientFile.
    if (!state.PatientFilePath.trimmed().isEmpty() && SameFile(path, state.PatientFilePath.trimmed()))
        return file + QStringLiteral(" is the open patient's file.") + advice;
    if (IsPatientFile(path))
        return file + QStringLiteral(" is a patient file.") + advice;
    return {};
}

std::shared_ptr<platform::PdfDestination> PatientPdf(const QString& title) {
    return std::make_shared<ReportPdfDestination>(ProposedPdfName(State(), title, platform::clock().now().date()));
}

QString ProposedCalibrationPdfName(Paper paper, const QDate& date) {
    return (paper == Paper::Perio ? QStringLiteral("PerioCal") : QStringLiteral("SialoCal")) +
           QStringLiteral(" - Calibration Record ") + date.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".pdf");
}

platform::DocumentRequest CalibrationDocument(Paper paper) {
    platform::DocumentRequest request;
    request.name = QStringLiteral("Calibration Record");
    request.noun = QStringLiteral("calibration record");
    request.pdf = std::make_shared<ReportPdfDestination>(
        ProposedCalibrationPdfName(paper, platform::clock().now().date()));
    return request;
}

platform::DocumentRequest PatientDocument(const QString& documentName, const QString& title, const QString& noun,
                                          std::optional<platform::PrinterChoice> printer) {
    platform::DocumentRequest request;
    request.name = documentName;
    request.noun = noun;
    request.printer = std::move(printer);
    request.pdf = PatientPdf(title);
    return request;
}

} // namespace reports

#include "platform/Ui.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtPrintDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

namespace {

// "report" -> "Report".
QString Capitalised(const QString& noun) { return noun.left(1).toUpper() + noun.mid(1); }

} // namespace

QFont ReportFont(double points, bool bold) {
    // A narrow face keeps the wide report layouts large on the paper.
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

namespace {

// Asks for the PDF file a document goes to where no printer can be had, and
// opens a device that writes it. A file the destination refuses (a patient
// file) is not replaced: the user is told why and the dialog comes back.
std::unique_ptr<PrintDevice> OfferPdf(const DocumentRequest& request) {
    if (!request.pdf)
        return nullptr;
    const Answer a = ui().ask(Message{QStringLiteral("No printer is set up on this computer.\r\n"
                                                     "Do you want to save the ") +
                                          request.noun + QStringLiteral(" as a PDF file instead?"),
                                      kPrintTitle, Icon::Question, Buttons::YesNo, Answer::Yes});
    if (a != Answer::Yes)
        return nullptr;
    const QString proposed = request.pdf->proposedName();
    FileDialog dlg;
    dlg.title = QStringLiteral("Save ") + Capitalised(request.noun) + QStringLiteral(" As PDF");
    dlg.initialDir = request.pdf->folder();
    dlg.filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
    dlg.defaultExt = QStringLiteral("pdf");
    dlg.overwritePrompt = true;
    dlg.fileName = proposed;
    QString path;
    for (;;) {
        const auto chosen = ui().saveFile(dlg);
        if (!chosen)
            return nullptr;
        path = *chosen;
        const QString refusal = request.pdf->refusal(path);
        if (refusal.isEmpty())
            break;
        tell(refusal, dlg.title, Icon::Exclamation);
        // Back in the folder the user chose, with the proposed name.
        dlg.initialDir = QFileInfo(path).absolutePath();
        dlg.fileName = QDir(dlg.initialDir).filePath(proposed);
    }
    PrintOutput output;
    output.noun = request.noun;
    output.pdfPath = path;
    output.destination = request.pdf;
    // The printer writes into a folder of this process's own; the finished
    // file is handed to the destination, so that a failure leaves nothing
    // half-written where the user asked for the file.
    output.work = std::make_unique<QTemporaryDir>();
    if (!output.work->isValid()) {
        tell(QStringLiteral("The ") + request.noun + QStringLiteral(" could not be saved.\r\n") +
                 output.work->errorString(),
             kPrintTitle, Icon::Exclamation);
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(output.workFile());
    printer->setDocName(request.name);
    return std::make_unique<QtPrintDevice>(std::move(printer), std::move(output));
}

} // namespace

bool QtPrinterService::anyPrinter() const { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

std::unique_ptr<PrintDevice> QtPrinterService::open(const DocumentRequest& request) {
    std::optional<PrinterChoice> choice = request.printer;
    if (!choice || choice->printerName.isEmpty()) {
        const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
        if (!standard.isNull()) {
            choice = choice.value_or(PrinterChoice{});
            choice->printerName = standard.printerName();
        } else if (anyPrinter()) {
            // Printers but none of them the default: the user picks one.
            choice = ui().printerDialog();
            if (!choice)
                return nullptr;
        } else {
            return OfferPdf(request);
        }
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(choice->printerName);
    // A stopped printer would keep the job without printing it.
    if (info.isNull() || info.state() == QPrinter::Error) {
        tell(QStringLiteral("The ") + request.noun + QStringLiteral(" could not be printed.\r\nThe printer ") +
                 choice->printerName + QStringLiteral(" is stopped or not available; nothing was printed."),
             kPrintTitle, Icon::Exclamation);
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setCopyCount(std::max(1, choice->copies));
    if (choice->paper.isValid())
        printer->setPageSize(choice->paper);
    printer->setDocName(request.name);
    PrintOutput output;
    output.noun = request.noun;
    output.printerName = info.printerName();
    return std::make_unique<QtPrintDevice>(std::move(printer), std::move(output));
}

} // namespace platform

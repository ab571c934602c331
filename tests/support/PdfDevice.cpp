/*
 * Sets up a high-resolution QPrinter for PDF output and moves it, with a PrintOutput describing
 * the result, into the QtPrintDevice returned to the caller.
 */
#include "support/PdfDevice.h"

#include "platform/qt/QtPrintDevice.h"

namespace platform {

std::unique_ptr<PrintDevice> OpenPdfDevice(const QString& path, const QString& documentName,
                                           QPageSize::PageSizeId paper) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(paper));
    printer->setDocName(documentName);
    // The path is given twice, to the printer above and to the device here.
    PrintOutput output;
    output.noun = QStringLiteral("report");
    output.pdfPath = path;
    return std::make_unique<QtPrintDevice>(std::move(printer), std::move(output));
}

} // namespace platform

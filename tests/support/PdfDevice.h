#pragma once

#include "platform/Printer.h"

#include <QPageSize>
#include <QString>

#include <memory>

namespace platform {

// The program's Qt print device writing a PDF file on the given paper
// straight to path, without the question and the file dialog the program
// goes through where no printer can be had: the tests and benchmarks look at
// the reports on paper with it.
std::unique_ptr<PrintDevice> OpenPdfDevice(const QString& path, const QString& documentName,
                                           QPageSize::PageSizeId paper = QPageSize::Letter);

} // namespace platform

/*
 * Checks that a painting given to Printer reaches the device as one picture over the printable
 * area of the current page. Printer owns the recording device, but the device writes into doc, so
 * doc is declared first and can be read after endDoc.
 */
#include "support/RecordingPrinter.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace platform;

namespace {
void paintCross(QPainter& painter, const QRectF& area) {
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(area.topLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomLeft());
}
} // namespace

TEST(PrintedPainting, IsRecordedOverThePrintableAreaOfThePage) {
    RecordedDocument doc;
    Printer printer(std::make_unique<RecordingDevice>(doc));
    printer.setOrientation(2);
    QRectF given;
    printer.printPainting([&](QPainter& painter, const QRectF& area) {
        given = area;
        paintCross(painter, area);
    });
    EXPECT_TRUE(printer.endDoc());
    // Orientation 2 is the wide page: 720 across and 540 down, from the origin.
    EXPECT_EQ(given, QRectF(0, 0, 720, 540));
    ASSERT_EQ(doc.drawings.size(), 1u);
    EXPECT_EQ(doc.drawings[0].area, given);
    EXPECT_FALSE(doc.drawings[0].picture.isNull());
    EXPECT_EQ(doc.images, 0);
    EXPECT_EQ(doc.pages.size(), 1u);
}

TEST(PrintedPainting, AfterNewPageStartsTheNextPage) {
    RecordedDocument doc;
    Printer printer(std::make_unique<RecordingDevice>(doc));
    printer.print({"Heading"});
    printer.newPage();
    printer.printPainting(paintCross);
    printer.endDoc();
    // The heading holds page 1 and the painting page 2; the painting adds no page of its own.
    EXPECT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.drawings.size(), 1u);
}

#include "platform/qt/QtServices.h"
#include "support/UiFixture.h"

#include <QFile>
#include <QPrinterInfo>

using namespace platform;

// The real printer service on a machine without a printer: it offers a PDF
// file instead, and a failure ends the document with a message.
class QtPrinterTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "a printer is set up on this machine";
    }
    QtPrinterService service;
};

TEST_F(QtPrinterTest, WithoutAPrinterTheReportCanBeSavedAsPdf) {
    const QString path = appPath(QStringLiteral("report.pdf"));
    ui->answer(Answer::Yes).pickFile(path);
    Printer printer(service.open(QStringLiteral("Scores")));
    printer.setOrientation(2);
    printer.setFontSize(12);
    printer.print({Tab(5), "Visit", 3});
    printer.newPage();
    EXPECT_TRUE(printer.endDoc());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].defaultAnswer, Answer::Yes);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
}

TEST_F(QtPrinterTest, DecliningThePdfEndsTheCommandQuietly) {
    ui->answer(Answer::No);
    EXPECT_EQ(service.open(QStringLiteral("Scores")), nullptr);
    ui->answer(Answer::Yes).cancelFile();
    EXPECT_EQ(service.open(QStringLiteral("Scores")), nullptr);
}

TEST_F(QtPrinterTest, AFailedDocumentIsReportedAndTheProgramGoesOn) {
    // A PDF inside a folder that does not exist cannot be written.
    ui->answer(Answer::Yes).pickFile(appPath(QStringLiteral("missing/folder/report.pdf")));
    Printer printer(service.open(QStringLiteral("Scores")));
    printer.print({"text"});
    EXPECT_FALSE(printer.endDoc());
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_TRUE(ui->messages[1].text.startsWith(QStringLiteral("The report could not be printed.")));
    EXPECT_EQ(ui->messages[1].icon, Icon::Exclamation);
}

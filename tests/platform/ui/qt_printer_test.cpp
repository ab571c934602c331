#include "platform/qt/QtServices.h"
#include "support/PdfDevice.h"
#include "support/UiFixture.h"

#include <QFile>
#include <QPrinterInfo>

using namespace platform;

namespace {

// A destination that proposes a folder and a name, refuses one path, and
// keeps what it is handed instead of writing it.
class KeptPdf : public PdfDestination {
public:
    QString folder() override {
        ++folderAsked;
        return QStringLiteral("/reports");
    }
    QString proposedName() const override { return QStringLiteral("Lee Ann - Average Chart 2026-12-15.pdf"); }
    QString refusal(const QString& path) const override {
        return path == refused ? QStringLiteral("Not there.") : QString();
    }
    bool save(const QString& path, const QByteArray& pdf, QString& error) override {
        savedPath = path;
        saved = pdf;
        error = failWith;
        return failWith.isEmpty();
    }
    QString refused;
    QString failWith;
    QString savedPath;
    QByteArray saved;
    int folderAsked = 0;
};

} // namespace

// The real printer service on a machine without a printer (the tests see no
// print server): it offers a PDF file where the caller says, and a failure
// ends the document with a message.
class QtPrinterTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty()) << "the tests are to see no printer";
        request.name = QStringLiteral("Chart");
        request.noun = QStringLiteral("chart");
        request.pdf = pdf;
    }
    QtPrinterService service;
    std::shared_ptr<KeptPdf> pdf = std::make_shared<KeptPdf>();
    DocumentRequest request;
};

TEST_F(QtPrinterTest, WithoutAPrinterTheDocumentIsOfferedAsAPdfFileWhereTheCallerSays) {
    EXPECT_FALSE(service.anyPrinter());
    pdf->refused = QStringLiteral("/patients/Doe John.pdf");
    ui->answer(Answer::Yes).pickFile(pdf->refused).pickFile(QStringLiteral("/elsewhere/chart.pdf"));
    {
        Printer printer(service.open(request));
        printer.setOrientation(2);
        printer.setFontSize(12);
        printer.print({Tab(5), "Visit", 3});
        printer.newPage();
        EXPECT_TRUE(printer.endDoc());
    }
    ASSERT_EQ(ui->messages.size(), 2u);
    const Message& offer = ui->messages[0];
    EXPECT_EQ(offer.text, QStringLiteral("No printer is set up on this computer.\r\n"
                                         "Do you want to save the chart as a PDF file instead?"));
    EXPECT_EQ(offer.icon, Icon::Question);
    EXPECT_EQ(offer.buttons, Buttons::YesNo);
    EXPECT_EQ(offer.defaultAnswer, Answer::Yes);
    // The refused file is not written: the user is told, and the dialog
    // comes back in the folder chosen, with the proposed name.
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("Not there."));
    EXPECT_EQ(ui->messages[1].icon, Icon::Exclamation);
    ASSERT_EQ(ui->saveDialogs.size(), 2u);
    const FileDialog& first = ui->saveDialogs[0];
    EXPECT_EQ(first.title, QStringLiteral("Save Chart As PDF"));
    EXPECT_EQ(first.initialDir, QStringLiteral("/reports"));
    EXPECT_EQ(first.fileName, QStringLiteral("Lee Ann - Average Chart 2026-12-15.pdf"));
    EXPECT_EQ(first.defaultExt, QStringLiteral("pdf"));
    EXPECT_TRUE(first.overwritePrompt);
    EXPECT_EQ(ui->saveDialogs[1].initialDir, QStringLiteral("/patients"));
    EXPECT_EQ(ui->saveDialogs[1].fileName, QStringLiteral("/patients/Lee Ann - Average Chart 2026-12-15.pdf"));
    EXPECT_EQ(pdf->folderAsked, 1);
    // The finished file went to the destination, and only the chosen one.
    EXPECT_EQ(pdf->savedPath, QStringLiteral("/elsewhere/chart.pdf"));
    EXPECT_TRUE(pdf->saved.startsWith("%PDF-"));
}

TEST_F(QtPrinterTest, DecliningThePdfEndsTheCommandQuietly) {
    ui->answer(Answer::No);
    EXPECT_EQ(service.open(request), nullptr);
    ui->answer(Answer::Yes).cancelFile();
    EXPECT_EQ(service.open(request), nullptr);
    EXPECT_TRUE(pdf->savedPath.isEmpty());
    EXPECT_EQ(ui->messages.size(), 2u);
}

TEST_F(QtPrinterTest, AFileThatCannotBeWrittenIsReportedAsSuchAndTheProgramGoesOn) {
    pdf->failWith = QStringLiteral("No space left on device");
    ui->answer(Answer::Yes).pickFile(QStringLiteral("/full/chart.pdf"));
    Printer printer(service.open(request));
    printer.print({"text"});
    EXPECT_FALSE(printer.endDoc());
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("The chart could not be saved.\r\n"
                                                   "The file /full/chart.pdf could not be written: "
                                                   "No space left on device"));
    EXPECT_EQ(ui->messages[1].icon, Icon::Exclamation);
}

TEST_F(QtPrinterTest, APdfWrittenStraightToAPathThatCannotBeWrittenSaysSo) {
    const QString path = appPath(QStringLiteral("missing/folder/report.pdf"));
    Printer printer(OpenPdfDevice(path, QStringLiteral("Scores")));
    printer.print({"text"});
    EXPECT_FALSE(printer.endDoc());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].text.startsWith(QStringLiteral("The report could not be saved.\r\nThe file ")));
    EXPECT_FALSE(QFile::exists(path));
}

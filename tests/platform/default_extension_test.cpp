/*
 * Checks that WithDefaultExtension appends a dot and the extension unless the name already ends in
 * both, whatever the case. Other dots do not count: "notes.txt" becomes "notes.txt.pdf".
 */
#include "platform/Ui.h"

#include <gtest/gtest.h>

TEST(DefaultExtension, AddedUnlessTheNameEndsInItInAnyCase) {
    const std::pair<const char*, const char*> rows[] = {
        {"Doe John", "Doe John.pdf"},
        {"St. Clair Mary", "St. Clair Mary.pdf"},
        {"/p/Doe.Jane", "/p/Doe.Jane.pdf"},
        {"Doe John.pdf", "Doe John.pdf"},
        {"Doe John.PDF", "Doe John.PDF"},
        {"Doe John.Pdf", "Doe John.Pdf"},
        {"Doe Johnpdf", "Doe Johnpdf.pdf"},
        {"notes.txt", "notes.txt.pdf"},
    };
    for (const auto& [name, expected] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::WithDefaultExtension(QString::fromLatin1(name), QStringLiteral("pdf")).toStdString(),
                  expected);
    }
    // An empty extension leaves the name alone, without a trailing dot.
    EXPECT_EQ(platform::WithDefaultExtension(QStringLiteral("a"), QString()).toStdString(), "a");
}

#include "platform/qt/QtServices.h"

#include <gtest/gtest.h>

// The program writes its file filters as "description|pattern" pairs; the
// Qt dialogs take "description (patterns)" entries joined by ";;".
TEST(QtFileFilter, PairsBecomeQtFilterEntries) {
    struct Row {
        const char* filter;
        const char* expected;
    };
    const Row rows[] = {
        // A description that names its patterns is kept as it is.
        {"PDF Data Files (*.pdf)|*.pdf", "PDF Data Files (*.pdf)"},
        // One that does not gets them added.
        {"Text Files|*.txt", "Text Files (*.txt)"},
        // Several pairs become several entries, in order.
        {"Patient Files (*.pdf)|*.pdf|All Files (*.*)|*.*", "Patient Files (*.pdf);;All Files (*.*)"},
        {"Text|*.txt|Data|*.dat", "Text (*.txt);;Data (*.dat)"},
        // Patterns separated by ";" are separated by blanks in Qt's form.
        {"Data Files|*.pdf;*.txt", "Data Files (*.pdf *.txt)"},
        // A description without its pattern is left out.
        {"Text Files|*.txt|Lonely", "Text Files (*.txt)"},
        {"Lonely", ""},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filter);
        EXPECT_EQ(platform::QtFilter(QString::fromLatin1(row.filter)).toStdString(), std::string(row.expected));
    }
}

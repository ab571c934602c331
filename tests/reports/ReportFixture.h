#pragma once

#include "kit/AppState.h"
#include "support/Fixture.h"
#include "support/RecordingPrinter.h"

#include <QString>

#include <functional>
#include <vector>

// A patient with a name, dated visits and calibrated lookup tables, and a
// recording printer for one report at a time.
class ReportFixture : public AppFixture {
protected:
    void SetUp() override;

    using Report = std::function<bool(platform::Printer&, const AppState&)>;
    // Prints a report on a fresh recording device and returns its pages. No
    // report may need a text cut at the right edge to fit the paper. Dashes
    // and blanks are set as narrow as the report face has them.
    const platform::RecordedDocument& print(const Report& report);

    // Sets the visit counts and dates visit v "vv/01/26" (perio) and
    // "vv/02/26" (sialo).
    void visits(int perio, int sialo);
    // Sets site s of tooth t at visit v, with its selection flag.
    void site(int tooth, int visit, int s, const QString& value);
    // Sets a sialo site's score at a visit, with the code "1".
    void sialo(int site, int visit, int score);

    // Texts on one line of a page, left to right.
    std::vector<platform::RecordedText> line(int page, int line) const;
    // The line of the first text equal to text on a page; 0 when none.
    int lineOf(int page, const QString& text) const;
    // Every text of a page equal to text.
    std::vector<platform::RecordedText> all(int page, const QString& text) const;
    // The dashed rules of a page, top to bottom.
    std::vector<platform::RecordedText> rules(int page) const;

    // No text of a page reaches down into a later line.
    void expectNoOverlap() const;

    platform::RecordedDocument doc;
};

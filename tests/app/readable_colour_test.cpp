#include "kit/ReadableColour.h"

#include <gtest/gtest.h>

TEST(ReadableColour, ContrastRatiosAreThoseOfTheLuminances) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::red, Qt::white), 4.0, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(35, 35, 35), Qt::red), 3.93, 0.01);
}

// A colour is kept when it reads and otherwise moved only as far as needed,
// keeping its hue.
TEST(ReadableColour, AColourIsMovedOnlyAsFarAsItMustBeToRead) {
    const QColor light(255, 255, 255), lightAlternate(247, 247, 247), dark(35, 35, 35),
        darkAlternate(66, 66, 66);
    const struct {
        const char* what;
        QColor wanted;
        std::initializer_list<QColor> faces;
    } rows[] = {
        {"red on white", Qt::red, {light, lightAlternate}},
        {"red on a dark face", Qt::red, {dark, darkAlternate}},
        {"grey on white", QColor(190, 190, 190), {light}},
        {"grey on a dark face", QColor(80, 80, 80), {dark}},
        {"black on white, as it is", Qt::black, {light}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QColor got = ReadableOn(row.wanted, row.faces);
        for (const QColor& face : row.faces)
            EXPECT_GE(ContrastRatio(got, face), 4.5) << got.name().toStdString();
        if (ContrastRatio(row.wanted, *row.faces.begin()) >= 4.5 && row.faces.size() == 1) {
            EXPECT_EQ(got, row.wanted);
        }
        // The hue stays where a hue can be seen.
        if (row.wanted.toHsl().hslSaturation() > 0 && got.toHsl().hslSaturation() > 0) {
            EXPECT_EQ(got.toHsl().hslHue(), row.wanted.toHsl().hslHue());
        }
    }
}

// No colour reads on both a white and a near-black face: the one of black
// and white that reads on the first face is taken.
TEST(ReadableColour, FacesNoColourReadsOnGiveBlackOrWhite) {
    EXPECT_EQ(ReadableOn(Qt::red, {Qt::white, QColor(35, 35, 35)}), QColor(Qt::black));
    EXPECT_EQ(ReadableOn(Qt::red, {QColor(35, 35, 35), Qt::white}), QColor(Qt::white));
}

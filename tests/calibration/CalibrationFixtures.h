#pragma once

#include <QByteArray>
#include <QStringList>

#include <array>

// A perio calibration put together by hand, byte for byte: the file the
// program writes for these coefficients and score texts.
inline const std::array<float, 5> PerioFixtureCoefficients{12.5f, -3.25f, 0.0f, 1.5e8f, 1e-5f};
inline const QStringList PerioScoreTexts = {"57", "057", "0", "200", "9"};
inline const QByteArray PerioFixture = "[Coefficients]\r\n"
                                       "a0 =  12.5 \r\n"
                                       "a1 = -3.25 \r\n"
                                       "a2 =  0 \r\n"
                                       "a3 =  1.5E+08 \r\n"
                                       "a4 =  1E-05 \r\n"
                                       "\r\r\n"
                                       "[Scores]\r\n"
                                       "ps0 = 57\r\n"
                                       "ps1 = 057\r\n"
                                       "ps2 = 0\r\n"
                                       "ps3 = 200\r\n"
                                       "ps4 = 9\r\n";

#include "patient/WebAddress.h"

#include <gtest/gtest.h>

TEST(WebAddress, OnlyPlainHostNamesBecomeAddresses) {
    EXPECT_EQ(WebAddress(QStringLiteral("www.quorvatex.com")), QStringLiteral("http://www.quorvatex.com"));
    EXPECT_EQ(WebAddress(QStringLiteral(" example.org ")), QStringLiteral("http://example.org"));
    for (const char* bad : {"", "file:///etc/passwd", "/usr/bin/xterm", "host; rm -rf /", "-x.org", "a..b",
                            "http://x.org", "x.org/path", "user@x.org"})
        EXPECT_TRUE(WebAddress(QString::fromLatin1(bad)).isEmpty()) << bad;
}

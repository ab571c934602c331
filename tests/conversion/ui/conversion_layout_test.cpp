#include "conversion/qt/ConversionKit.h"
#include "kit/qt/ControlKit.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

using ControlKit::Kind;

namespace {

// clang-format off
const ControlKit::Control kHead[] = {
    {.name = "Frame1", .kind = Kind::Own, .at = {240, 960, 7320, 3480}},
    {.name = "title", .kind = Kind::Label, .at = {0, 120, 7800, 300}, .caption = "50% of the sites"},
};
// clang-format on
// A row of site 1: its box shows the number, its cell stands in the frame.
// clang-format off
const ControlKit::Control kRow[] = {
    {.name = "txtooth_%", .kind = Kind::Box, .at = {180, 420, 480, 285}, .caption = "%", .tip = "Click", .in = "Frame1"},
    {.name = "txtscore_%", .kind = Kind::Cell, .at = {840, 420, 780, 285}, .in = "Frame_%"},
};
// clang-format on

struct Expected {
    const char* name;
    const char* caption;
    const char* in;
    ControlKit::Twips at;
};

} // namespace

// The copies of a block follow the rows before them in the order added; '%'
// gives way to the copy's number in names and containers and to the number
// shown in captions; each copy moves by its offset; rows added as they stand
// keep their texts, '%' and all.
TEST(ConversionLayout, RepeatedBlocksNumberTheirNamesAndMove) {
    ConversionKit::Layout layout;
    layout.add(kHead).repeat(kRow, 1).repeat(kRow, 10, 3660, 0).repeat(kRow, 17, 0, 330, 2);
    // The rows point into the layout's own texts, which a move keeps.
    const ConversionKit::Layout moved = std::move(layout);

    const Expected expected[] = {
        {"Frame1", "", "", {240, 960, 7320, 3480}},
        {"title", "50% of the sites", "", {0, 120, 7800, 300}},
        {"txtooth_1", "1", "Frame1", {180, 420, 480, 285}},
        {"txtscore_1", "", "Frame_1", {840, 420, 780, 285}},
        {"txtooth_10", "10", "Frame1", {3840, 420, 480, 285}},
        {"txtscore_10", "", "Frame_10", {4500, 420, 780, 285}},
        {"txtooth_17", "2", "Frame1", {180, 750, 480, 285}},
        {"txtscore_17", "", "Frame_17", {840, 750, 780, 285}},
    };
    const auto rows = moved.rows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlKit::Control& row = rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(std::string(row.name), e.name);
        EXPECT_EQ(std::string(row.caption), e.caption);
        EXPECT_EQ(std::string(row.in), e.in);
        EXPECT_EQ(row.at.left, e.at.left);
        EXPECT_EQ(row.at.top, e.at.top);
        EXPECT_EQ(row.at.width, e.at.width);
        EXPECT_EQ(row.at.height, e.at.height);
        EXPECT_EQ(row.kind, i < 2 ? kHead[i].kind : kRow[i % 2].kind);
    }
    EXPECT_EQ(std::string(rows[2].tip), "Click");
}

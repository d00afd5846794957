// The preview's placement counted in device pixels for a high-density screen: the same area
// of the screen, a device pixel of its own for each picked image pixel.
#include "processing/ViewMapping.h"

#include <gtest/gtest.h>

namespace {

struct DeviceCase {
    const char* name;
    ViewMapping::Params logical;
};

class OnDevicePixels : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(OnDevicePixels, RatioOneChangesNothing) {
    const ViewMapping::Params& p = GetParam().logical;
    EXPECT_EQ(ViewMapping::OnDevicePixels(p, 1), p);
}

TEST_P(OnDevicePixels, DoubleDensityCoversTheSameAreaTwiceAsFinely) {
    const ViewMapping::Params& p = GetParam().logical;
    const ViewMapping::Params d = ViewMapping::OnDevicePixels(p, 2);
    EXPECT_EQ(d.imageWidth, p.imageWidth);
    EXPECT_EQ(d.imageHeight, p.imageHeight);
    EXPECT_EQ(d.clientWidth, 2 * p.clientWidth);
    EXPECT_EQ(d.clientHeight, 2 * p.clientHeight);
    EXPECT_EQ(d.zoom, 2 * p.zoom);
    EXPECT_EQ(d.scrollX, 2 * p.scrollX);
    EXPECT_EQ(d.scrollY, 2 * p.scrollY);
    const ViewMapping::Layout a = ViewMapping::ComputeLayout(p);
    const ViewMapping::Layout b = ViewMapping::ComputeLayout(d);
    // Truncations of the zoomed sizes may differ by a device pixel.
    EXPECT_NEAR(b.targetLeft, 2 * a.targetLeft, 1);
    EXPECT_NEAR(b.targetTop, 2 * a.targetTop, 1);
    EXPECT_NEAR(b.targetWidth, 2 * a.targetWidth, 2);
    EXPECT_NEAR(b.targetHeight, 2 * a.targetHeight, 2);
    // The same part of the image is shown.
    EXPECT_NEAR(b.sourceLeft, a.sourceLeft, 1);
    EXPECT_NEAR(b.sourceRight, a.sourceRight, 1);
    EXPECT_NEAR(b.sourceTop, a.sourceTop, 1);
    EXPECT_NEAR(b.sourceBottom, a.sourceBottom, 1);
    // Every shown image column and row has at least one device pixel of its own.
    const ViewMapping::Samples fine = ViewMapping::Map(d);
    const ViewMapping::Samples plain = ViewMapping::Map(p);
    EXPECT_GE(fine.columns.size(), 2 * plain.columns.size() - 2);
    EXPECT_GE(fine.rows.size(), 2 * plain.rows.size() - 2);
}

INSTANTIATE_TEST_SUITE_P(
    ViewMapping, OnDevicePixels,
    ::testing::Values(DeviceCase{"Centred", {41, 29, 300, 200, 1.5, 0, 0}},
                      DeviceCase{"ActualSize", {640, 480, 1000, 700, 1.0, 0, 0}},
                      DeviceCase{"HalfSize", {640, 480, 1000, 700, 0.5, 0, 0}},
                      DeviceCase{"ZoomedInScrolled", {41, 29, 70, 50, 3.0, 20, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

/*
 * Tests the thumbnail resampler in layers. First come the contributor lists, which give each
 * target pixel its source pixels and integer weights. Then the filter kernels and their default
 * radii, then the weighted sum that turns one list into one pixel, and last the full two-pass
 * stretch. Picture holds a 24-bit image in memory, top-down or bottom-up, and hands out PixelRows
 * views of it, so stretch tests can mix both row-step signs. Whole stretches are checked against
 * hand-worked lines, against a plain two-pass reference, across thread counts, and against
 * RowStretcher fed band by band.
 */
#include "app/thumbnail/Resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace pellix {

// Found by GoogleTest through the types' namespace.
void PrintTo(Pixel24 p, std::ostream* os) {
    *os << "(b" << int(p.Blue) << " g" << int(p.Green) << " r" << int(p.Red) << ")";
}

// Lets failed list comparisons print each contributor as (weight, source index).
void PrintTo(const Contributor& c, std::ostream* os) { *os << "(" << c.Weight << ", " << c.Pixel << ")"; }

namespace {

// A 24-bit picture in memory, stored top-down or bottom-up like a DIB.
class Picture {
public:
    // The stride rounds three bytes per pixel up to a multiple of four: width 5 gives (15 + 3) &
    // ~3 = 16. Every byte, padding included, starts as 0xCD, so a target pixel left unwritten does
    // not read as zero.
    Picture(int32_t width, int32_t height, bool bottomUp = false)
        : width_(width), height_(height), stride_((width * 3 + 3) & ~3), bottomUp_(bottomUp),
          bytes_(static_cast<size_t>(stride_) * height, 0xCD) {}

    PixelRows Rows() {
        if (!bottomUp_) return {bytes_.data(), width_, height_, stride_};
        // For a bottom-up picture the view starts at the last stored row and steps backwards, so
        // row 0 of the view is the top of the picture at the end of bytes_.
        return {bytes_.data() + static_cast<ptrdiff_t>(stride_) * (height_ - 1), width_, height_, -stride_};
    }
    Pixel24 At(int32_t x, int32_t y) {
        // Goes through Rows() so that x and y are picture coordinates whichever way the bytes are
        // stored.
        uint8_t* p = Rows().Row(y) + 3 * x;
        return {p[0], p[1], p[2]};
    }
    void Set(int32_t x, int32_t y, Pixel24 v) {
        uint8_t* p = Rows().Row(y) + 3 * x;
        // Bytes are stored blue, green, red, matching the field order PrintTo prints.
        p[0] = v.Blue;
        p[1] = v.Green;
        p[2] = v.Red;
    }
    void FillRandom(unsigned seed) {
        // A fixed seed makes the picture the same on every run. The braced list is evaluated left
        // to right, so the three draws always go to blue, green and red in that order.
        std::mt19937 rng(seed);
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                Set(x, y, {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())});
    }
    std::vector<Pixel24> All() {
        // Reads top row first, left to right, so a top-down and a bottom-up picture with the same
        // pixels give equal vectors.
        std::vector<Pixel24> out;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) out.push_back(At(x, y));
        return out;
    }

private:
    int32_t width_, height_, stride_;
    bool bottomUp_;
    std::vector<uint8_t> bytes_;
};

std::vector<Contributor> Used(const ContributorList& list) {
    // Only the first Count entries of a list are in use; the vector may hold more.
    return {list.Contributors.begin(), list.Contributors.begin() + list.Count};
}

struct ListCase {
    const char* name;
    int32_t target, source;
    FilterKind kind;
    // Each inner list is compared with the used part of the list at the same index.
    std::vector<std::vector<Contributor>> lists;  // only the indices given are checked, from 0
};

TEST(ContributorLists, MatchWorkedExamples) {
    const std::vector<ListCase> cases = {
        {"same size", 4, 4, FilterKind::fkTriangle, {{{256, 0}}, {{256, 1}}, {{256, 2}}, {{256, 3}}}},
        {"shrink 5 to 3 reflects both edges",
         3,
         5,
         FilterKind::fkTriangle,
         {{{64, 1}, {128, 0}, {64, 1}}, {{64, 1}, {128, 2}, {64, 3}}, {{64, 3}, {128, 4}, {64, 4}}}},
        {"enlarge 2 to 3", 3, 2, FilterKind::fkTriangle, {{{256, 0}}, {{128, 0}, {128, 1}}, {{256, 1}}}},
        {"one pixel wide source", 1, 1, FilterKind::fkTriangle, {{{256, 0}}}},
        {"one pixel wide source, 3 wide target",
         3,
         1,
         FilterKind::fkTriangle,
         {{{256, 0}}, {{171, 0}, {85, 0}}, {{85, 0}, {171, 0}}}},
        // 255.5 and 0.5 round to the even neighbours 256 and 0 (the 0 is
        // then dropped); 254.5 and 1.5 to 254 and 2.
        {"ties round to even", 513, 2, FilterKind::fkTriangle, {{{256, 0}}, {{256, 0}}, {{255, 0}, {1, 1}}, {{254, 0}, {2, 1}}}},
        {"single target pixel sits mid-line",
         1,
         3,
         FilterKind::fkTriangle,
         {{{28, 1}, {57, 0}, {85, 1}, {57, 2}, {28, 2}}}},
        {"box is open at -0.5 and closed at +0.5", 3, 2, FilterKind::fkBox, {{{256, 0}}, {{256, 0}}, {{256, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lists = BuildContributorLists(c.target, c.source, KernelOf(c.kind), FilterDefaultRadius(c.kind));
        // The size is checked first with ASSERT so the loop below never indexes past the built
        // lists.
        ASSERT_EQ(lists.size(), static_cast<size_t>(c.target));
        for (size_t i = 0; i < c.lists.size(); ++i) EXPECT_EQ(Used(lists[i]), c.lists[i]) << "list " << i;
    }
}

TEST(ContributorLists, StrongShrinkRoundsEveryWeightAway) {
    // s = 1/999: s * 256 < 0.5, so no weight survives.
    auto lists = BuildContributorLists(2, 1000, TriangleKernel, 1.0f);
    // An empty list later makes WeightedPixel give black, which the "1000 to 2 is black" stretch
    // case depends on.
    for (const auto& list : lists) EXPECT_EQ(list.Count, 0);
}

TEST(ContributorLists, WideKernelOnShortLineStaysInside) {
    for (int kind = 0; kind < FilterKindCount; ++kind) {
        auto k = static_cast<FilterKind>(kind);
        for (auto [target, source] : std::vector<std::pair<int32_t, int32_t>>{{5, 2}, {1, 2}, {2, 3}, {9, 1}, {3, 4}}) {
            // Three times the default radius reaches well past both ends of these short lines;
            // every used index must still be a real source pixel.
            for (const auto& list : BuildContributorLists(target, source, KernelOf(k), FilterDefaultRadius(k) * 3)) {
                for (const auto& c : Used(list)) {
                    EXPECT_GE(c.Pixel, 0);
                    EXPECT_LT(c.Pixel, source);
                }
            }
        }
    }
}

TEST(ContributorLists, RejectsEmptySides) {
    // A zero-length side on either target or source throws rather than giving an empty result.
    EXPECT_THROW(BuildContributorLists(0, 5, TriangleKernel, 1.0f), EResampleError);
    EXPECT_THROW(BuildContributorLists(5, 0, TriangleKernel, 1.0f), EResampleError);
}

struct KernelValue {
    FilterKernel kernel;
    float x;
    float expected;
};

TEST(Kernels, ValuesAtKnownPoints) {
    const std::vector<KernelValue> exact = {
        {BoxKernel, -0.5f, 0}, {BoxKernel, 0.5f, 1}, {BoxKernel, 0, 1}, {BoxKernel, 0.51f, 0},
        {TriangleKernel, 0, 1}, {TriangleKernel, 0.25f, 0.75f}, {TriangleKernel, -0.75f, 0.25f}, {TriangleKernel, 1, 0},
        {HermiteKernel, 0, 1}, {HermiteKernel, -0.5f, 0.5f}, {HermiteKernel, 1, 0},
        {BellKernel, 0, 0.75f}, {BellKernel, 0.5f, 0.5f}, {BellKernel, -1, 0.125f}, {BellKernel, 1.5f, 0},
        {BSplineKernel, 0, 2.0f / 3.0f}, {BSplineKernel, 0.5f, 23.0f / 48.0f}, {BSplineKernel, -1, 1.0f / 6.0f},
        {BSplineKernel, 2, 0},
        {MitchellKernel, 0, 16.0f / 18.0f}, {MitchellKernel, 1, 1.0f / 18.0f}, {MitchellKernel, -1.5f, -0.0347222f},
        {MitchellKernel, 2, 0},
        {Lanczos3Kernel, 0, 1}, {Lanczos3Kernel, 3, 0}, {Lanczos3Kernel, -3.5f, 0},
    };
    // The 2e-7 bound is close to float rounding, so these values must come out essentially exact.
    // Box is 0 at -0.5 but 1 at +0.5, which pins which end of its interval is closed.
    for (const auto& v : exact) EXPECT_NEAR(v.kernel(v.x), v.expected, 2e-7) << "at " << v.x;
    // sinc(1/2) * sinc(1/6)
    EXPECT_NEAR(Lanczos3Kernel(0.5f), 0.6079271, 1e-6);
    // Lanczos3 crosses zero at whole numbers, but the float sine of π is not exactly zero, hence
    // the looser bound.
    EXPECT_NEAR(Lanczos3Kernel(1), 0, 1e-6);
    EXPECT_EQ(SincFunction(0), 1.0f);
}

TEST(Kernels, DefaultRadii) {
    // The array has seven entries and is indexed by filter kind, so it follows the enum's order
    // and count. Its values are the points where the kernels above reach zero: 0.5 for box, 1 for
    // triangle and Hermite, 1.5 for bell, 2 for B-spline and Mitchell, and 3 for Lanczos3.
    const float radii[] = {0.5f, 1, 1, 1.5f, 2, 3, 2};
    for (int k = 0; k < FilterKindCount; ++k) EXPECT_EQ(FilterDefaultRadius(static_cast<FilterKind>(k)), radii[k]);
}

struct PixelCase {
    const char* name;
    std::vector<Contributor> contributors;
    std::vector<Pixel24> line;
    Pixel24 expected;
};

TEST(WeightedPixel, DividesByTheActualTotalAndClamps) {
    const std::vector<PixelCase> cases = {
        {"even area survives weights that miss 256", {{85, 0}, {85, 1}, {86, 2}}, {{9, 99, 200}, {9, 99, 200}, {9, 99, 200}}, {9, 99, 200}},
        {"division truncates", {{1, 0}, {1, 1}}, {{0, 1, 2}, {1, 2, 255}}, {0, 1, 128}},
        {"negative lobes clamp at both ends", {{300, 0}, {-44, 1}}, {{0, 255, 7}, {255, 0, 7}}, {0, 255, 7}},
        {"zero total falls back to the sum / 256", {{256, 0}, {-256, 1}}, {{30, 10, 5}, {10, 10, 6}}, {20, 0, 255}},
        {"empty list is black", {}, {{30, 40, 50}}, {0, 0, 0}},
        // total wraps to -2^31 and 2 * (2^31 - 1) + 2 wraps to 0
        {"sums wrap at 32 bits", {{std::numeric_limits<int32_t>::max(), 0}, {1, 1}}, {{2, 2, 2}, {2, 2, 2}}, {0, 0, 0}},
        // -2^31 / -1 overflows a 32-bit division
        {"overflowing division wraps", {{std::numeric_limits<int32_t>::min(), 0}, {std::numeric_limits<int32_t>::max(), 1}}, {{1, 1, 1}, {0, 0, 0}}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelBuffers channels;
        // The buffers are sized to the line before splitting.
        channels.Resize(c.line.size());
        // Reads the Pixel24 vector as interleaved bytes three apart, starting at the first pixel's
        // blue byte.
        SplitChannels(channels, static_cast<int32_t>(c.line.size()), 3, &c.line[0].Blue);
        ContributorList list;
        list.Contributors = c.contributors;
        // Count is set to the whole vector, so every given contributor is used.
        list.Count = static_cast<int32_t>(c.contributors.size());
        EXPECT_EQ(WeightedPixel(list, channels), c.expected);
    }
}

struct StretchCase {
    const char* name;
    std::vector<Pixel24> line;
    int32_t target;
    FilterKind kind;
    std::vector<Pixel24> expected;
};

std::vector<Pixel24> Ramp(int count) {
    std::vector<Pixel24> out;
    // The casts wrap, so long ramps such as Ramp(1000) repeat their values.
    for (int i = 0; i < count; ++i)
        out.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i)});
    return out;
}

const std::vector<StretchCase>& StretchCases() {
    // Built once and returned by reference, so every test loop sees the same cases.
    static const std::vector<StretchCase> cases = {
        {"shrink 5 to 3",
         {{0, 0, 255}, {100, 50, 155}, {200, 100, 55}, {100, 50, 155}, {0, 0, 255}},
         3,
         FilterKind::fkTriangle,
         {{50, 25, 205}, {150, 75, 105}, {25, 12, 230}}},
        {"enlarge 2 to 3", {{10, 20, 255}, {30, 41, 0}}, 3, FilterKind::fkTriangle, {{10, 20, 255}, {20, 30, 127}, {30, 41, 0}}},
        {"same size", Ramp(6), 6, FilterKind::fkTriangle, Ramp(6)},
        {"one pixel spreads", {{7, 8, 9}}, 4, FilterKind::fkTriangle, {{7, 8, 9}, {7, 8, 9}, {7, 8, 9}, {7, 8, 9}}},
        {"1000 to 2 is black", Ramp(1000), 2, FilterKind::fkTriangle, {{0, 0, 0}, {0, 0, 0}}},
        {"one target pixel", {{0, 0, 255}, {100, 50, 155}, {200, 100, 55}}, 1, FilterKind::fkTriangle, {{110, 55, 144}}},
    };
    return cases;
}

// Each line runs as a row, as a column, and into a bottom-up target: both
// passes and both row-step signs must give the same pixels.
TEST(ResamplePixels, ExactLinesAlongBothAxes) {
    for (const auto& c : StretchCases()) {
        for (bool vertical : {false, true}) {
            for (bool bottomUp : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (vertical ? " vertical" : " horizontal") +
                             (bottomUp ? " bottom-up" : ""));
                auto n = static_cast<int32_t>(c.line.size());
                // A vertical case stores the line as a one-pixel-wide column, so only the vertical
                // pass changes its size.
                Picture source(vertical ? 1 : n, vertical ? n : 1, bottomUp);
                for (int32_t k = 0; k < n; ++k) source.Set(vertical ? 0 : k, vertical ? k : 0, c.line[k]);
                Picture target(vertical ? 1 : c.target, vertical ? c.target : 1, bottomUp);
                // Radius 0 asks for the filter's default radius, as
                // RadiusZeroMeansTheDefaultOfEachFilter checks.
                StretchPixels(c.kind, 0, source.Rows(), target.Rows());
                EXPECT_EQ(target.All(), c.expected);
            }
        }
    }
}

TEST(ResamplePixels, SameSizeTriangleCopiesEveryPixel) {
    Picture source(37, 23);
    source.FillRandom(1);
    // The target is bottom-up while the source is top-down, so an exact copy also shows that the
    // row-step sign is handled on both sides.
    Picture target(37, 23, true);
    StretchPixels(FilterKind::fkTriangle, 0, source.Rows(), target.Rows());
    EXPECT_EQ(target.All(), source.All());
}

TEST(ResamplePixels, RadiusZeroMeansTheDefaultOfEachFilter) {
    Picture source(29, 17);
    source.FillRandom(2);
    for (int k = 0; k < FilterKindCount; ++k) {
        auto kind = static_cast<FilterKind>(k);
        SCOPED_TRACE(k);
        // Each target is narrower and taller than the source, so both the shrinking and the
        // enlarging direction take part.
        Picture byZero(4, 40), byDefault(4, 40), narrower(4, 40);
        StretchPixels(kind, 0, source.Rows(), byZero.Rows());
        StretchPixels(kind, FilterDefaultRadius(kind), source.Rows(), byDefault.Rows());
        StretchPixels(kind, FilterDefaultRadius(kind) / 2, source.Rows(), narrower.Rows());
        EXPECT_EQ(byZero.All(), byDefault.All());
        // Halving the radius must change some pixel, which shows the radius argument is actually
        // used.
        EXPECT_NE(byZero.All(), narrower.All());
    }
}

TEST(ResamplePixels, EvenAreaKeepsItsColourWithEveryFilter) {
    const Pixel24 colour{12, 130, 250};
    for (int k = 0; k < FilterKindCount; ++k) {
        for (auto [sw, sh, dw, dh] :
             std::vector<std::array<int32_t, 4>>{{2, 3, 5, 1}, {3, 1, 1, 4}, {1, 1, 9, 2}, {40, 30, 7, 5}, {5, 5, 5, 5}}) {
            SCOPED_TRACE(testing::Message() << "filter " << k << ", " << sw << "x" << sh << " to " << dw << "x" << dh);
            Picture source(sw, sh);
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x) source.Set(x, y, colour);
            Picture target(dw, dh);
            StretchPixels(static_cast<FilterKind>(k), 0, source.Rows(), target.Rows());
            // This holds even for kernels with negative lobes, because WeightedPixel divides by
            // the list's own total weight.
            EXPECT_EQ(target.All(), std::vector<Pixel24>(static_cast<size_t>(dw) * dh, colour));
        }
    }
}

TEST(ResamplePixels, ThreadCountDoesNotChangeAPixel) {
    Picture source(301, 203);
    source.FillRandom(3);
    Picture one(97, 61), many(97, 61, true);
    // The last argument is the thread count. The two targets also differ in row order.
    StretchPixels(FilterKind::fkLanczos3, 0, source.Rows(), one.Rows(), 1);
    StretchPixels(FilterKind::fkLanczos3, 0, source.Rows(), many.Rows(), 7);
    EXPECT_EQ(one.All(), many.All());
}

// The two passes written plainly with SplitChannels and WeightedPixel, as
// the reference for the optimised passes.
void PlainResample(FilterKernel kernel, const PixelRows& source, const PixelRows& target, float radius) {
    // The intermediate picture is source.Height rows of target.Width pixels, packed top-down with
    // no row padding.
    std::vector<uint8_t> work(static_cast<size_t>(target.Width) * 3 * source.Height);
    // The intermediate is kept in bytes, so the first pass is rounded to bytes before the second
    // pass. The optimised code must scale across first and then down to match bit for bit.
    PixelRows rows{work.data(), target.Width, source.Height, static_cast<ptrdiff_t>(target.Width) * 3};
    ChannelBuffers channels;
    channels.Resize(source.Width);
    auto across = BuildContributorLists(target.Width, source.Width, kernel, radius);
    for (int32_t y = 0; y < source.Height; ++y) {
        SplitChannels(channels, source.Width, 3, source.Row(y));
        for (int32_t i = 0; i < target.Width; ++i) {
            Pixel24 p = WeightedPixel(across[i], channels);
            std::memcpy(rows.Row(y) + 3 * i, &p, 3);
        }
    }
    // The same buffers are reused for columns, so they are resized to the column length first.
    channels.Resize(source.Height);
    auto down = BuildContributorLists(target.Height, source.Height, kernel, radius);
    for (int32_t i = 0; i < target.Width; ++i) {
        // Passing the row step as the distance between samples makes SplitChannels walk down one
        // column of the intermediate.
        SplitChannels(channels, source.Height, rows.RowStep, rows.Row0 + 3 * i);
        for (int32_t j = 0; j < target.Height; ++j) {
            Pixel24 p = WeightedPixel(down[j], channels);
            std::memcpy(target.Row(j) + 3 * i, &p, 3);
        }
    }
}

TEST(ResamplePixels, MatchesThePlainAlgorithmWithEveryFilter) {
    for (int k = 0; k < FilterKindCount; ++k) {
        auto kind = static_cast<FilterKind>(k);
        // Strong shrinks too, whose small weights the rows take four at a time.
        for (auto [sw, sh, dw, dh] : std::vector<std::array<int32_t, 4>>{
                 {67, 45, 20, 13}, {13, 9, 40, 31}, {50, 1, 7, 3}, {403, 6, 19, 3}, {1001, 3, 47, 2}}) {
            SCOPED_TRACE(testing::Message() << "filter " << k << ", " << sw << "x" << sh << " to " << dw << "x" << dh);
            Picture source(sw, sh, true);
            source.FillRandom(static_cast<unsigned>(k * 100 + sw));
            Picture fast(dw, dh), plain(dw, dh);
            // Three threads and a bottom-up source exercise more of the fast path than the
            // reference does.
            StretchPixels(kind, 0, source.Rows(), fast.Rows(), 3);
            // The reference gets the default radius explicitly, where the fast path is given 0.
            PlainResample(KernelOf(kind), source.Rows(), plain.Rows(), FilterDefaultRadius(kind));
            EXPECT_EQ(fast.All(), plain.All());
        }
    }
}

// Fed band by band, in bands of any height and from a bottom-up source, the
// stretch gives the pixels of the whole-picture stretch.
TEST(RowStretcher, BandsGiveThePixelsOfTheWholePictureStretch) {
    struct Case {
        FilterKind kind;
        int32_t sw, sh, dw, dh;
    };
    const Case cases[] = {{FilterKind::fkTriangle, 401, 303, 200, 151},
                          {FilterKind::fkLanczos3, 67, 45, 20, 13},
                          {FilterKind::fkMitchell, 13, 9, 40, 31},
                          {FilterKind::fkBox, 50, 1, 7, 3}};
    for (const Case& c : cases) {
        Picture source(c.sw, c.sh, true);
        source.FillRandom(static_cast<unsigned>(c.sw * 7 + c.dh));
        Picture whole(c.dw, c.dh);
        // The whole-picture result uses one thread, so any difference comes from banding alone.
        StretchPixels(c.kind, 0, source.Rows(), whole.Rows(), 1);
        // Bands of 1 and of more rows than the picture hold the two extremes; 7 and 16 leave a
        // short last band.
        for (int32_t band : {1, 2, 7, 16, c.sh + 5}) {
            SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << ", bands of "
                                            << band);
            RowStretcher stretcher(c.kind, 0, c.sw, c.sh, c.dw, c.dh);
            for (int32_t first = 0; first < c.sh; first += band) {
                PixelRows rows = source.Rows();
                // Each band is a view into the source that starts at row first and is clipped at
                // the picture's bottom edge.
                rows.Row0 = rows.Row(first);
                rows.Height = std::min(band, c.sh - first);
                // The first argument is the band's starting row in the whole picture.
                stretcher.AddRows(first, rows);
            }
            Picture streamed(c.dw, c.dh, true);
            // The streamed target is bottom-up, while whole is top-down.
            stretcher.Finish(streamed.Rows());
            EXPECT_EQ(streamed.All(), whole.All());
        }
    }
}

TEST(RowStretcher, RejectsRowsOutsideThePictureAndATargetOfAnotherSize) {
    Picture source(20, 10);
    RowStretcher stretcher(FilterKind::fkTriangle, 0, 20, 10, 5, 4);
    PixelRows rows = source.Rows();
    // Ten rows starting at row 1 would run past the picture's ten rows.
    EXPECT_THROW(stretcher.AddRows(1, rows), EResampleError);
    rows.Width = 19;
    // The band is 19 pixels wide, which differs from the 20 given to the constructor.
    EXPECT_THROW(stretcher.AddRows(0, rows), EResampleError);
    Picture other(5, 5);
    // Five rows are offered where the stretcher was built for four.
    EXPECT_THROW(stretcher.Finish(other.Rows()), EResampleError);
}

TEST(ResamplePixels, RejectsEmptyTargets) {
    Picture source(4, 4);
    Picture target(1, 1);
    PixelRows empty = target.Rows();
    // A zero-height view of an otherwise valid picture is enough to be rejected.
    empty.Height = 0;
    EXPECT_THROW(StretchPixels(FilterKind::fkTriangle, 0, source.Rows(), empty), EResampleError);
}

}  // namespace
}  // namespace pellix

/*
 * Exercises the thumbnail class and the stretch routine under it on pictures painted in memory or
 * written by fixtures. A build sets the limits and proportional mode, then calls AssignPicture,
 * then MakeThumbnail, and GetBitmap gives the result. A good build releases the source copy, so a
 * second build from it fails and yields the error image. Tests cover result sizes, pixel-exact
 * small pictures, failed builds, type codes from graphic class names, each readable format and
 * degenerate sizes. They also check a radius-zero shrink and that a JPEG stretched ahead at decode
 * gives the thumbnail of one stretched in place.
 */
#include "app/thumbnail/ClassThumbnail.h"

#include <gtest/gtest.h>

#include "app/thumbnail/StretchPicture.h"
#include "framework/GifImage.h"
#include "framework/Jpeg.h"
#include "framework/PngImage.h"
#include "tests/framework/PictureFixtures.h"

namespace pellix {
namespace {

using namespace fixtures;

// Each channel depends on position, so misplaced pixels show. The casts wrap: x = 100 gives 300,
// stored as 44.
Rgb Pattern(int x, int y) {
    return {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5), static_cast<uint8_t>((x + y) & 0xFF)};
}

// Paints a width by height bitmap with Pattern and sets it as the picture's graphic.
void BitmapPicture(TPicture& picture, int width, int height) {
    TBitmap bitmap;
    Paint(bitmap, width, height, Pattern);
    picture.SetGraphic(&bitmap);
}

// Limits and source as the main window gives them before a build.
void SetUpBuild(TThumbnail& thumbnail, const TPicture& picture, int maxWidth, int maxHeight, bool proportional) {
    thumbnail.SetMaxWidth(maxWidth);
    thumbnail.SetMaxHeight(maxHeight);
    thumbnail.SetProportional(proportional);
    thumbnail.AssignPicture(&picture);
}

// Source size, limits and mode going in, and the size the thumbnail must come out at.
struct SizeCase {
    int sourceWidth, sourceHeight, maxWidth, maxHeight;
    bool proportional;
    int width, height;
};

// 640x480 into 100x100 keeps the ratio: 100 by 480*100/640 = 75. 1000x333 gives 33, and 1000x5
// would give half a row and gets 1. 300x50, not proportional, fills both limits. One thumbnail
// serves every case, so the last one, 1000/5, leaves an aspect ratio of 200.
TEST(Thumbnail, SizeRuleAndSourceFields) {
    const SizeCase cases[] = {
        {640, 480, 100, 100, true, 100, 75},  {480, 640, 100, 100, true, 75, 100},
        {1000, 333, 100, 100, true, 100, 33}, {300, 50, 100, 100, false, 100, 100},
        {640, 480, 160, 120, true, 160, 120}, {1000, 5, 100, 100, true, 100, 1},
    };
    TThumbnail thumbnail;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight);
        TPicture picture;
        BitmapPicture(picture, c.sourceWidth, c.sourceHeight);
        SetUpBuild(thumbnail, picture, c.maxWidth, c.maxHeight, c.proportional);
        ASSERT_TRUE(thumbnail.MakeThumbnail());
        TBitmap* result = thumbnail.GetBitmap();
        EXPECT_EQ(result->Width(), c.width);
        EXPECT_EQ(result->Height(), c.height);
        EXPECT_EQ(result->PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(thumbnail.SourceWidth(), c.sourceWidth);
        EXPECT_EQ(thumbnail.SourceHeight(), c.sourceHeight);
        // After a good build the thumbnail's copy of the source holds no graphic.
        EXPECT_EQ(thumbnail.SourcePicture()->Graphic(), nullptr) << "the source copy is released";
    }
    EXPECT_DOUBLE_EQ(thumbnail.AspectRatio(), 200.0) << "from the last proportional build";
}

// With the limits left as constructed, an 80x60 picture is not scaled in either mode, and every
// pixel matches the source.
TEST(Thumbnail, SmallPictureKeepsEveryPixel) {
    TPicture picture;
    BitmapPicture(picture, 80, 60);
    const auto& source = dynamic_cast<const TBitmap&>(*picture.Graphic());
    for (bool proportional : {true, false}) {
        TThumbnail thumbnail;
        thumbnail.SetProportional(proportional);
        thumbnail.AssignPicture(&picture);
        ASSERT_TRUE(thumbnail.MakeThumbnail());
        const TBitmap& result = *thumbnail.GetBitmap();
        ASSERT_EQ(result.Width(), 80);
        ASSERT_EQ(result.Height(), 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) ASSERT_EQ(PixelOf(result, x, y), PixelOf(source, x, y)) << x << "," << y;
    }
}

// The copy in 24 bits lets PixelOf read RGB whatever format the error image has. For 88x88, pixels
// (i, i) for i from 0 to 87 are red, as are (87, 1) and (1, 87). (87, 0) and (44, 3) stay white,
// and the source size reads 0 by 0.
void ExpectErrorImage(const TThumbnail& thumbnail, int width, int height) {
    const TBitmap& image = *thumbnail.GetBitmap();
    ASSERT_EQ(image.Width(), width);
    ASSERT_EQ(image.Height(), height);
    TBitmap pixels;
    pixels.Assign(&image);
    pixels.SetPixelFormat(TPixelFormat::pf24bit);
    const Rgb red{255, 0, 0}, white{255, 255, 255};
    for (int i = 0; i < std::min(width, height); ++i) EXPECT_EQ(PixelOf(pixels, i, i), red) << i;
    EXPECT_EQ(PixelOf(pixels, width - 1, 1), red) << "second line, from the bottom-left corner";
    EXPECT_EQ(PixelOf(pixels, 1, height - 1), red);
    EXPECT_EQ(PixelOf(pixels, width - 1, 0), white) << "its end point is left out";
    EXPECT_EQ(PixelOf(pixels, width / 2, 3), white);
    EXPECT_EQ(thumbnail.SourceWidth(), 0);
    EXPECT_EQ(thumbnail.SourceHeight(), 0);
}

// Three sources fail the build for different reasons: no graphic at all, a bitmap with no size,
// and a JPEG that loads but is too large to build from. Each gives false and the 88x88 error
// image.
TEST(Thumbnail, FailedBuildGivesTheErrorImage) {
    TempFolder folder;
    std::vector<std::pair<std::string, std::function<void(TPicture&)>>> sources = {
        {"nothing assigned", [](TPicture&) {}},
        {"empty bitmap", [](TPicture& p) { p.Bitmap(); }},
        {"picture too large to hold", [&](TPicture& p) { p.LoadFromFile(folder.Write("huge.jpg", HugeJpeg())); }},
    };
    for (const auto& [name, fill] : sources) {
        SCOPED_TRACE(name);
        TPicture picture;
        fill(picture);
        TThumbnail thumbnail;
        thumbnail.SetMaxWidth(88);
        thumbnail.SetMaxHeight(88);
        thumbnail.AssignPicture(&picture);
        EXPECT_FALSE(thumbnail.MakeThumbnail());
        ExpectErrorImage(thumbnail, 88, 88);
    }
}

// The good build releases the source, so the second build fails. Its error image takes the limits
// as set: -120 reads back as 120 and 0 is kept, giving 120 by 0.
TEST(Thumbnail, LimitsAreMagnitudesAndAReleasedSourceCannotBeBuiltAgain) {
    TThumbnail thumbnail;
    TPicture picture;
    BitmapPicture(picture, 10, 10);
    thumbnail.AssignPicture(&picture);
    ASSERT_TRUE(thumbnail.MakeThumbnail());
    thumbnail.SetMaxWidth(-120);
    thumbnail.SetMaxHeight(0);
    EXPECT_EQ(thumbnail.GetMaxWidth(), 120);
    EXPECT_FALSE(thumbnail.MakeThumbnail()) << "the source was released by the good build";
    EXPECT_EQ(thumbnail.GetBitmap()->Width(), 120);
    EXPECT_EQ(thumbnail.GetBitmap()->Height(), 0);
}

// Reports its own class name and clones as its own type, so a copy of it still carries that name.
class TDerivedBitmap : public TBitmap {
public:
    std::string ClassName() const override { return "TDerivedBitmap"; }
    std::unique_ptr<TGraphic> Clone() const override {
        auto copy = std::make_unique<TDerivedBitmap>();
        copy->Assign(this);
        return copy;
    }
};

// Codes come from the graphic's exact class name: JPEG 0, bitmap 1, GIF and PNG both 2, icon 3,
// metafile 5. The source copy keeps the loaded graphic's class.
TEST(Thumbnail, PictureTypeFollowsTheExactClassName) {
    TempFolder folder;
    const std::vector<std::pair<std::string, int>> kinds = {
        {folder.Write("a.jpg", JpegFile(8, 8)), 0}, {folder.Write("a.bmp", BmpFile(4, 4)), 1},
        {folder.Write("a.gif", GifFile(4, 4)), 2},  {folder.Write("a.ico", IconFile()), 3},
        {folder.Write("a.png", PngFile(4, 4)), 2},  {folder.Write("a.emf", EmfFile(8, 8)), 5},
    };
    TThumbnail thumbnail;
    for (const auto& [file, code] : kinds) {
        TPicture picture;
        picture.LoadFromFile(file);
        thumbnail.AssignPicture(&picture);
        EXPECT_EQ(thumbnail.GetPictureType(), code) << file;
        EXPECT_EQ(thumbnail.SourcePicture()->Graphic()->ClassName(), picture.Graphic()->ClassName());
    }

    TDerivedBitmap derived;
    Paint(derived, 3, 3, Pattern);
    TPicture other;
    other.SetGraphic(&derived);
    thumbnail.AssignPicture(&other);
    EXPECT_EQ(thumbnail.GetPictureType(), 5) << "a derived class matches no name";
    EXPECT_EQ(thumbnail.SourcePicture()->Graphic()->ClassName(), "TDerivedBitmap");

    TPicture empty;
    thumbnail.AssignPicture(&empty);
    EXPECT_EQ(thumbnail.GetPictureType(), 5);
    EXPECT_EQ(thumbnail.SourcePicture()->Graphic()->ClassName(), "TDerivedBitmap") << "kept after the error";
}

// Each format written at 200x100 is built into 50x50, and the ratio of 2 gives 50x25; the icon
// comes out 16x16. The pixel at (2, 2) may differ from the expected colour by a summed 30 across
// channels, leaving room for resampling and JPEG loss.
TEST(Thumbnail, EveryReadablePictureKindGetsARealThumbnail) {
    TempFolder folder;
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"k.jpg", JpegFile(200, 100)}, {"k.gif", GifFile(200, 100)}, {"k.png", PngFile(200, 100)},
        {"k.bmp", BmpFile(200, 100)},  {"k.ico", IconFile()},         {"k.emf", EmfFile(200, 100)},
        {"k.wmf", WmfFile(200, 100)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        TPicture picture;
        picture.LoadFromFile(folder.Write(name, bytes));
        TThumbnail thumbnail;
        thumbnail.SetMaxWidth(50);
        thumbnail.SetMaxHeight(50);
        thumbnail.AssignPicture(&picture);
        ASSERT_TRUE(thumbnail.MakeThumbnail());
        const TBitmap& result = *thumbnail.GetBitmap();
        const bool icon = name == "k.ico";
        EXPECT_EQ(result.Width(), icon ? 16 : 50);
        EXPECT_EQ(result.Height(), icon ? 16 : 25);
        const bool metafile = name == "k.emf" || name == "k.wmf";
        Rgb expected = metafile ? Rgb{0, 0, 255} : Rgb{255, 0, 0};  // top-left quadrant, or all blue
        Rgb got = PixelOf(result, 2, 2);
        EXPECT_LE(std::abs(got.r - expected.r) + std::abs(got.g - expected.g) + std::abs(got.b - expected.b), 30)
            << got;
    }
}

// Sizes at the edge of the rule: a single row or column stays one pixel thick, 50x40 shrinks to
// 1x1, and 3x200 stretches to fill 100x100. A uniform grey source must give the same grey at the
// far corner, where sampling reaches the edge.
TEST(Thumbnail, DegenerateSizesAreResampled) {
    struct Case {
        int sourceWidth, sourceHeight, maxWidth, maxHeight;
        bool proportional;
        int width, height;
    };
    const Case cases[] = {
        {300, 1, 100, 100, true, 100, 1},  // one row in, one row out
        {1, 300, 100, 100, true, 1, 100},
        {50, 40, 1, 1, false, 1, 1},
        {3, 200, 100, 100, false, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceWidth << "x" << c.sourceHeight);
        TPicture picture;
        TBitmap grey;
        Paint(grey, c.sourceWidth, c.sourceHeight, [](int, int) { return Rgb{90, 90, 90}; });
        picture.SetGraphic(&grey);
        TThumbnail thumbnail;
        SetUpBuild(thumbnail, picture, c.maxWidth, c.maxHeight, c.proportional);
        ASSERT_TRUE(thumbnail.MakeThumbnail());
        const TBitmap& result = *thumbnail.GetBitmap();
        EXPECT_EQ(result.Width(), c.width);
        EXPECT_EQ(result.Height(), c.height);
        EXPECT_EQ(PixelOf(result, c.width - 1, c.height - 1), (Rgb{90, 90, 90})) << "an even area stays even";
    }
}

// A grey row of 0, 100, 200, 100, 0 shrunk to three pixels with radius zero must give 50, 150 and
// 25. Only green is read, since grey carries the same value in every channel.
TEST(StretchPicture, RadiusZeroAndBottomUpTargets) {
    TBitmap source;
    Paint(source, 5, 1, [](int x, int) {
        static const uint8_t v[] = {0, 100, 200, 100, 0};
        return Rgb{v[x], v[x], v[x]};
    });
    TBitmap target;
    StretchPicture(3, 1, FilterKind::fkTriangle, 0, source, target);
    EXPECT_EQ(target.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(PixelOf(target, 0, 0).g, 50);
    EXPECT_EQ(PixelOf(target, 1, 0).g, 150);
    EXPECT_EQ(PixelOf(target, 2, 0).g, 25);
}

// The stretch of a JPEG decoded ahead is made there for the batch's limits;
// the thumbnail must not tell, whatever limits it is made with.
TEST(StretchPicture, AStretchMadeAheadGivesTheThumbnailOfOneMadeInPlaceForItsLimitsAndAnyOthers) {
    TempFolder folder;
    const std::string file = folder.Write("photo.jpg", JpegFile(640, 480));
    struct Limits {
        int width, height;
        bool proportional;
    };
    // Compares thumbnails by their saved bytes, so any pixel difference shows.
    auto thumbnailOf = [](const TPicture& picture, const Limits& limits) {
        TThumbnail thumbnail;
        SetUpBuild(thumbnail, picture, limits.width, limits.height, limits.proportional);
        EXPECT_TRUE(thumbnail.MakeThumbnail());
        return Saved(*thumbnail.GetBitmap());
    };
    TPicture plain;
    plain.LoadFromFile(file);
    const Limits cases[] = {{100, 100, true}, {100, 100, false}, {160, 90, true}};
    for (const Limits& made : cases) {
        for (const Limits& asked : cases) {
            SCOPED_TRACE(testing::Message() << "made for " << made.width << "x" << made.height << " "
                                            << made.proportional << ", asked " << asked.width << "x"
                                            << asked.height << " " << asked.proportional);
            // Each pairing decodes the file ahead with a stretch for the made limits, then builds
            // for the asked limits. Every pair, mismatched limits included, must equal the plain
            // build.
            DecodeAheadJpegFile(file, {StretchAhead(made.width, made.height, made.proportional,
                                                    FilterKind::fkTriangle, 0)});
            TPicture ahead;
            ahead.LoadFromFile(file);
            // Confirms the stretch was made ahead; without it the comparison would only match two
            // plain builds.
            ASSERT_FALSE(dynamic_cast<const TJPEGImage&>(*ahead.Graphic()).MadeAhead().empty());
            EXPECT_EQ(thumbnailOf(ahead, asked), thumbnailOf(plain, asked));
        }
    }
}

}  // namespace
}  // namespace pellix

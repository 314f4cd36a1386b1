// What makes the batch fast must not change what it produces: a picture
// decoded ahead on a worker has exactly the pixels of one decoded in place,
// and an image shows a large picture smoothly at its painted size.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "framework/Classes.h"
#include "framework/ExtCtrls.h"
#include "framework/FileSystem.h"
#include "framework/Forms.h"
#include "framework/Jpeg.h"
#include "tests/framework/PictureFixtures.h"
#include "tests/harness/Pump.h"

namespace pellix {
namespace {

using namespace fixtures;

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(a.Width()) * 3) != 0) return false;
    return true;
}

TEST(DecodeAhead, GivesThePixelsOfAnOrdinaryDecodeAndOnlyToTheSameBytes) {
    TempFolder folder;
    const std::string first = folder.Write("first.jpg", JpegFile(320, 200));
    const std::string second = folder.Write("second.jpg", JpegFile(200, 320, 70));

    TPicture plain;
    plain.LoadFromFile(first);
    const TBitmap* expected = plain.Graphic()->Pixels();

    DecodeAheadJpegFile(first);
    TPicture ahead;
    ahead.LoadFromFile(first);
    EXPECT_TRUE(SamePixels(*ahead.Graphic()->Pixels(), *expected));

    // A result for other bytes is not taken: the picture decodes its own.
    DecodeAheadJpegFile(first);
    TPicture other;
    other.LoadFromFile(second);
    EXPECT_EQ(other.Graphic()->Pixels()->Width(), 200);
    EXPECT_EQ(other.Graphic()->Pixels()->Height(), 320);

    // A file that cannot be read ahead changes nothing for the next load.
    DecodeAheadJpegFile(folder.Write("broken.jpg", Bytes{0xFF, 0xD8, 0x00}));
    TPicture after;
    after.LoadFromFile(first);
    EXPECT_TRUE(SamePixels(*after.Graphic()->Pixels(), *expected));
}

// The works see exactly the pixels of an ordinary decode; the picture then
// holds none, knows its data to be good without decoding it again, and
// decodes the same pixels in place when asked for them.
TEST(DecodeAhead, WorksSeeThePixelsOfAnOrdinaryDecodeAndThePictureKeepsNone) {
    TempFolder folder;
    const std::string file = folder.Write("photo.jpg", JpegFile(320, 200));
    TPicture plain;
    plain.LoadFromFile(file);
    const TBitmap& expected = *plain.Graphic()->Pixels();

    const AheadWork copy = WholePictureWork([](const TBitmap& pixels) -> std::any {
        auto copied = std::make_shared<TBitmap>();
        copied->Assign(&pixels);
        return std::shared_ptr<const TBitmap>(std::move(copied));
    });
    DecodeAheadJpegFile(file, {copy});
    TPicture ahead;
    ahead.LoadFromFile(file);
    const auto& jpeg = dynamic_cast<const TJPEGImage&>(*ahead.Graphic());
    const auto* seen = MadeAheadFor<std::shared_ptr<const TBitmap>>(jpeg);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(SamePixels(**seen, expected));
    EXPECT_FALSE(jpeg.HoldsPixels());
    jpeg.CheckPixels();
    EXPECT_FALSE(jpeg.HoldsPixels()) << "good data is not decoded again to check it";
    EXPECT_TRUE(SamePixels(*jpeg.Pixels(), expected));
    EXPECT_TRUE(jpeg.HoldsPixels());
}

// A work that raises is dropped on its own: the other works' results and
// the knowledge that the data decodes still reach the picture.
TEST(DecodeAhead, AWorkThatRaisesLeavesTheOthersAndThePictureWhole) {
    TempFolder folder;
    const std::string file = folder.Write("photo.jpg", JpegFile(64, 40));
    class Raising : public TAheadWork {
    public:
        void AddRows(int32_t, const PixelRows&) override { throw std::bad_alloc(); }
        std::any Finish() override { return 2; }
    };
    const AheadWork raising = [](int32_t, int32_t) -> std::unique_ptr<TAheadWork> {
        return std::make_unique<Raising>();
    };
    const AheadWork mark = WholePictureWork([](const TBitmap&) { return std::any(1); });
    DecodeAheadJpegFile(file, {raising, mark});
    TPicture picture;
    picture.LoadFromFile(file);
    const auto& jpeg = dynamic_cast<const TJPEGImage&>(*picture.Graphic());
    ASSERT_EQ(jpeg.MadeAhead().size(), 2u);
    EXPECT_FALSE(jpeg.MadeAhead()[0].has_value());
    ASSERT_NE(MadeAheadFor<int>(jpeg), nullptr);
    EXPECT_EQ(*MadeAheadFor<int>(jpeg), 1);
    jpeg.CheckPixels();
    EXPECT_FALSE(jpeg.HoldsPixels());
}

Bytes SolidJpeg(Rgb colour) {
    TBitmap bitmap;
    Paint(bitmap, 64, 48, [&](int, int) { return colour; });
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    return Saved(jpeg);
}

// Pictures loaded and let go between decodes ahead each get their own
// pixels; a bitmap that still shows a picture's pixels keeps them.
TEST(DecodeAhead, PicturesLoadedBetweenDecodesAheadGetTheirOwnPixels) {
    TempFolder folder;
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
    const std::string redFile = folder.Write("red.jpg", SolidJpeg(red));
    const std::string blueFile = folder.Write("blue.jpg", SolidJpeg(blue));
    const std::string greenFile = folder.Write("green.jpg", SolidJpeg(green));
    for (bool share : {false, true}) {
        SCOPED_TRACE(share ? "pixels shown elsewhere" : "pixels let go");
        TBitmap kept;
        DecodeAheadJpegFile(redFile);
        DecodeAheadJpegFile(blueFile);
        {
            TPicture first;
            first.LoadFromFile(redFile);
            if (share) kept.Assign(first.Graphic());
        }  // let go while the blue picture is still ahead
        DecodeAheadJpegFile(greenFile);
        TPicture second, third;
        second.LoadFromFile(blueFile);
        third.LoadFromFile(greenFile);
        EXPECT_TRUE(Near(PixelOf(*second.Graphic()->Pixels(), 10, 10), blue, 7));
        EXPECT_TRUE(Near(PixelOf(*third.Graphic()->Pixels(), 10, 10), green, 7));
        if (share) EXPECT_TRUE(Near(PixelOf(kept, 10, 10), red, 7)) << PixelOf(kept, 10, 10);
    }
}

// Requested as the batch does: the first pictures, then one more as each is
// loaded. Bad data decoded ahead fails when its picture is first used, with
// the error of an ordinary decode, and the pictures after it are right.
TEST(DecodeAhead, DataThatDoesNotDecodeFailsAtItsUseAsInPlaceAndLeavesTheOthersRight) {
    TempFolder folder;
    const std::string bad = folder.Write("bad.jpg", WithoutQuantizationTables(JpegFile(64, 48)));
    std::string inPlace;
    {
        TPicture plain;
        plain.LoadFromFile(bad);
        try {
            plain.Graphic()->Pixels();
        } catch (const EJPEGError& e) {
            inPlace = e.Message();
        }
    }
    ASSERT_FALSE(inPlace.empty()) << "the fixture must fail to decode";

    const size_t ahead = kJpegDecodesAhead, count = ahead + 3, badAt = 1;
    std::vector<std::string> files;
    std::vector<Rgb> colours;
    for (size_t i = 0; i < count; ++i) {
        const Rgb colour{static_cast<uint8_t>(40 * i), static_cast<uint8_t>(250 - 30 * i), 128};
        colours.push_back(colour);
        files.push_back(i == badAt ? bad : folder.Write("p" + std::to_string(i) + ".jpg", SolidJpeg(colour)));
    }
    for (size_t i = 0; i < ahead; ++i) DecodeAheadJpegFile(files[i]);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(files[i]);
        TPicture picture;
        picture.LoadFromFile(files[i]);
        if (i + ahead < count) DecodeAheadJpegFile(files[i + ahead]);
        if (i == badAt) {
            try {
                picture.Graphic()->Pixels();
                ADD_FAILURE() << "bad data decoded";
            } catch (const EJPEGError& e) {
                EXPECT_EQ(e.Message(), inPlace);
            }
            continue;
        }
        EXPECT_TRUE(Near(PixelOf(*picture.Graphic()->Pixels(), 10, 10), colours[i], 7))
            << PixelOf(*picture.Graphic()->Pixels(), 10, 10);
    }
}

// A file that changed after it was decoded ahead, even to bytes of the same
// length, is loaded as it is now, without what was made from its old bytes.
TEST(DecodeAhead, AFileChangedSinceItsDecodeAheadLoadsWhatItHoldsNow) {
    TempFolder folder;
    Bytes before = SolidJpeg(Rgb{200, 100, 50}), after = SolidJpeg(Rgb{20, 100, 250});
    // Bytes past the end of the picture are not read by the decoder.
    const size_t length = std::max(before.size(), after.size());
    before.resize(length, 0);
    after.resize(length, 0);
    const std::string file = folder.Write("photo.jpg", before);
    std::promise<void> decoded;
    DecodeAheadJpegFile(file, {WholePictureWork([&](const TBitmap&) {
                            decoded.set_value();
                            return std::any(1);
                        })});
    decoded.get_future().wait();
    folder.Write("photo.jpg", after);
    TPicture taken;
    taken.LoadFromFile(file);
    EXPECT_TRUE(dynamic_cast<const TJPEGImage&>(*taken.Graphic()).MadeAhead().empty());
    EXPECT_TRUE(Near(PixelOf(*taken.Graphic()->Pixels(), 10, 10), (Rgb{20, 100, 250}), 7));
}

// A name relative to the current folder is the file of the folder current
// when the decode was asked for, though the workers get to it later.
TEST(DecodeAhead, ARelativeNameIsTheFileOfTheFolderCurrentWhenAskedFor) {
    TempFolder asked, later;
    asked.Write("photo.jpg", SolidJpeg(Rgb{200, 100, 50}));
    later.Write("photo.jpg", SolidJpeg(Rgb{20, 100, 250}));
    // Every worker held until the current folder has changed.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    const AheadWork held = [released](int32_t, int32_t) -> std::unique_ptr<TAheadWork> {
        released.wait();
        return nullptr;
    };
    for (size_t i = 0; i < kJpegDecodeThreads; ++i)
        DecodeAheadJpegFile(asked.Write("held" + std::to_string(i) + ".jpg", SolidJpeg(Rgb{0, 0, 0})), {held});
    const std::string folder = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDirectoryA(asked.Path().c_str()));
    DecodeAheadJpegFile("photo.jpg", {WholePictureWork([](const TBitmap&) { return std::any(1); })});
    ASSERT_TRUE(SetCurrentDirectoryA(later.Path().c_str()));
    release.set_value();

    TPicture picture;
    picture.LoadFromFile(asked.Path() + "photo.jpg");
    SetCurrentDirectoryA(folder.c_str());
    EXPECT_FALSE(dynamic_cast<const TJPEGImage&>(*picture.Graphic()).MadeAhead().empty());
    EXPECT_TRUE(Near(PixelOf(*picture.Graphic()->Pixels(), 10, 10), (Rgb{200, 100, 50}), 7));
    ForgetJpegDecodesAhead();
}

// A batch that ends early forgets what it decoded ahead: the next load of
// the same file decodes its own pixels, with no work made for the batch.
TEST(DecodeAhead, ForgottenDecodesAreNotTakenByALaterLoad) {
    TempFolder folder;
    const std::string file = folder.Write("photo.jpg", SolidJpeg(Rgb{200, 100, 50}));
    const AheadWork mark = WholePictureWork([](const TBitmap&) { return std::any(1); });
    DecodeAheadJpegFile(file, {mark});
    {
        TPicture taken;
        taken.LoadFromFile(file);
        EXPECT_FALSE(dynamic_cast<const TJPEGImage&>(*taken.Graphic()).MadeAhead().empty());
    }
    DecodeAheadJpegFile(file, {mark});
    DecodeAheadJpegFile(file, {mark});
    ForgetJpegDecodesAhead();
    TPicture later;
    later.LoadFromFile(file);
    EXPECT_TRUE(dynamic_cast<const TJPEGImage&>(*later.Graphic()).MadeAhead().empty());
    EXPECT_TRUE(Near(PixelOf(*later.Graphic()->Pixels(), 10, 10), (Rgb{200, 100, 50}), 7));
}

// A file that cannot be read on the worker (here: held open by another
// without sharing) is left to its own decode, and only its own: the pictures
// requested after it keep what was made for them.
TEST(DecodeAhead, AFileThatCouldNotBeReadAheadCostsOnlyItsOwnDecode) {
    TempFolder folder;
    const std::string locked = folder.Write("locked.jpg", SolidJpeg(Rgb{0, 0, 255}));
    const std::string next = folder.Write("next.jpg", SolidJpeg(Rgb{0, 255, 0}));
    const std::string other = folder.Write("other.jpg", SolidJpeg(Rgb{255, 0, 0}));
    const AheadWork mark = WholePictureWork([](const TBitmap&) { return std::any(1); });
    HANDLE hold = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    DecodeAheadJpegFile(locked, {mark});
    DecodeAheadJpegFile(next, {mark});
    {
        // Waits for the locked file's decode ahead, which gives up.
        TPicture meanwhile;
        meanwhile.LoadFromFile(other);
        EXPECT_TRUE(dynamic_cast<const TJPEGImage&>(*meanwhile.Graphic()).MadeAhead().empty());
    }
    CloseHandle(hold);
    TPicture picture;
    picture.LoadFromFile(next);
    EXPECT_FALSE(dynamic_cast<const TJPEGImage&>(*picture.Graphic()).MadeAhead().empty());
    EXPECT_TRUE(Near(PixelOf(*picture.Graphic()->Pixels(), 10, 10), (Rgb{0, 255, 0}), 7));
    ForgetJpegDecodesAhead();
}

// A stretched image of the given size at the corner of a shown form.
class ImageOnForm {
public:
    ImageOnForm(int width, int height) : form_(new TForm(nullptr)), image_(new TImage(form_.get())) {
        form_->SetBounds(10, 10, 300, 300);
        image_->SetParent(form_.get());  // owned by the form
        image_->SetBounds(0, 0, width, height);
        image_->Stretch = true;
    }
    TImage& Image() { return *image_; }
    // The pixel at x, y once the form is shown and wholly painted.
    Rgb Shown(int x, int y) {
        form_->Show();
        test::PumpMessages();
        RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(form_->Handle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(form_->Handle(), dc);
        return {GetRValue(c), GetGValue(c), GetBValue(c)};
    }

private:
    std::unique_ptr<TForm, ComponentFree> form_;
    TImage* image_;
};

TEST(ImagePreview, ShowsALargePictureAveragedAtItsPaintedSize) {
    ImageOnForm shown(100, 100);
    // Columns alternating black and white: a smooth preview is grey, a
    // picked one black or white.
    TBitmap stripes;
    Paint(stripes, 400, 400, [](int x, int) { return x % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; });
    shown.Image().Picture()->SetGraphic(&stripes);

    const Rgb c = shown.Shown(50, 50);
    EXPECT_NEAR(c.r, 127, 8);
    EXPECT_NEAR(c.g, 127, 8);
    EXPECT_NEAR(c.b, 127, 8);
}

// Rows given in bands, in any order, shrink as the whole picture does.
TEST(ImagePreview, AShrinkFedInBandsInAnyOrderIsTheWholePicturesShrink) {
    TBitmap source;
    Paint(source, 403, 301, [](int x, int y) {
        return Rgb{static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(y * 3)};
    });
    for (auto [width, height] : {std::pair{100, 75}, std::pair{403, 301}, std::pair{37, 290}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const ShrunkPicture whole = ShrinkPicture(source, width, height);
        ASSERT_TRUE(whole.Pixels);
        RowShrinker shrink(source.Width(), source.Height(), width, height);
        const PixelRows rows = RowsOf(std::as_const(source));
        for (int first = (source.Height() - 1) / 7 * 7; first >= 0; first -= 7) {
            PixelRows band = rows;
            band.Row0 = rows.Row(first);
            band.Height = std::min(7, source.Height() - first);
            shrink.AddRows(first, band);
        }
        TBitmap streamed;
        Paint(streamed, width, height, [](int, int) { return Rgb{1, 2, 3}; });
        shrink.Finish(RowsOf(streamed));
        EXPECT_TRUE(SamePixels(streamed, *whole.Pixels));
    }
}

// Each preview pixel is the mean, rounded down, of up to four by four samples
// spread evenly over the part of the picture behind it.
TEST(ImagePreview, AShrinkIsTheMeanOfItsSamples) {
    TBitmap source;
    Paint(source, 403, 301, [](int x, int y) {
        return Rgb{static_cast<uint8_t>(x * 13 + y * 5), static_cast<uint8_t>(x * y), static_cast<uint8_t>(255 - x)};
    });
    auto samples = [](int index, int sourceLength, int targetLength) {
        const int from = index * sourceLength / targetLength;
        const int to = std::max(from + 1, (index + 1) * sourceLength / targetLength);
        const int n = std::min(4, to - from);
        std::vector<int> at;
        for (int k = 0; k < n; ++k) at.push_back(from + (to - from) * k / n);
        return at;
    };
    // Four samples a side, fewer, and one.
    for (auto [width, height] : {std::pair{100, 75}, std::pair{150, 290}, std::pair{403, 301}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const ShrunkPicture shrunk = ShrinkPicture(source, width, height);
        ASSERT_TRUE(shrunk.Pixels);
        TBitmap expected;
        Paint(expected, width, height, [&](int x, int y) {
            unsigned sum[3] = {}, count = 0;
            for (int sy : samples(y, 301, height))
                for (int sx : samples(x, 403, width)) {
                    const Rgb p = PixelOf(source, sx, sy);
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                    ++count;
                }
            return Rgb{static_cast<uint8_t>(sum[0] / count), static_cast<uint8_t>(sum[1] / count),
                       static_cast<uint8_t>(sum[2] / count)};
        });
        EXPECT_TRUE(SamePixels(*shrunk.Pixels, expected));
    }
}

// The shrink a worker made ahead is what the image shows, but only when it is
// of the size the image paints the picture at.
TEST(ImagePreview, TakesTheShrinkMadeAheadOnlyAtItsPaintedSize) {
    TempFolder folder;
    const std::string file = folder.Write("photo.jpg", JpegFile(640, 480));
    const Rgb marker{255, 0, 255};  // in no quadrant of the picture
    struct Case {
        int width, height;
        bool taken;
    };
    for (const Case& made : {Case{160, 120, true}, Case{100, 75, false}}) {
        SCOPED_TRACE(testing::Message() << "made at " << made.width << "x" << made.height);
        ImageOnForm image(160, 120);
        const AheadWork markerShrink = WholePictureWork([&](const TBitmap&) -> std::any {
            auto pixels = std::make_shared<TBitmap>();
            Paint(*pixels, made.width, made.height, [&](int, int) { return marker; });
            return ShrunkPicture{std::move(pixels)};
        });
        DecodeAheadJpegFile(file, {markerShrink});
        image.Image().Picture()->LoadFromFile(file);

        const Rgb shown = image.Shown(40, 30);
        EXPECT_EQ(Near(shown, marker, 8), made.taken) << shown;
        if (!made.taken) EXPECT_TRUE(Near(shown, Quadrant(0, 0, 640, 480), 12)) << shown;
        ForgetJpegDecodesAhead();
    }
}

}  // namespace
}  // namespace pellix

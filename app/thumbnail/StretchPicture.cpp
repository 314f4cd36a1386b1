/*
 * Resamples any picture into a 24-bit target bitmap, and can prepare that result early from rows
 * as a JPEG is decoded. StretchAhead returns a factory that, given the decoded picture's size,
 * computes the thumbnail size and builds a StretchWork. That work passes each decoded band to a
 * RowStretcher, and Finish packs the finished bitmap into a MadeStretch. StretchPicture first
 * looks for a MadeStretch on the source whose size, filter and radius match exactly, and copies
 * its rows if one is found. Otherwise it converts the source to a 24-bit bitmap and resamples it.
 */
#include "app/thumbnail/StretchPicture.h"

#include <cstring>
#include <memory>
#include <utility>

#include "app/thumbnail/ThumbnailSize.h"

namespace pellix {

namespace {

// Only icons and metafiles take the painting path in ToBitmap; every other picture kind is
// assigned directly.
bool PaintedOnly(const TGraphic& graphic) {
    return dynamic_cast<const TIcon*>(&graphic) != nullptr || dynamic_cast<const TMetafile*>(&graphic) != nullptr;
}

void ToBitmap(const TGraphic& source, TBitmap& bitmap) {
    if (PaintedOnly(source)) {
        bitmap.SetPixelFormat(TPixelFormat::pf24bit);
        bitmap.SetSize(source.Width(), source.Height());
        TCanvas* canvas = bitmap.Canvas();
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect({0, 0, source.Width(), source.Height()});
        canvas->Draw(0, 0, source);
    } else {
        bitmap.Assign(&source);
    }
    // Repeated after Assign, since an assigned bitmap keeps whatever pixel format its source had.
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
}

// An empty bitmap is rejected as well as one of another format, so a 0 x 0 target throws here.
void Require24Bit(const TBitmap& bitmap) {
    if (bitmap.PixelFormat() != TPixelFormat::pf24bit || bitmap.Empty())
        throw EInvalidGraphicOperation("Resampling needs a 24-bit bitmap");
}

struct MadeStretch {
    int32_t width, height;
    FilterKind filter;
    float radius;
    std::shared_ptr<const TBitmap> pixels;
};

const TBitmap* StretchMadeAhead(const TGraphic& source, int32_t width, int32_t height, FilterKind filter,
                                float radius) {
    const auto* made = MadeAheadFor<MadeStretch>(source);
    // Radius is compared as given: a stored radius of 0 (the default) does not match a call
    // passing the default's value explicitly, so that call resamples again.
    if (made == nullptr || made->width != width || made->height != height || made->filter != filter ||
        made->radius != radius)
        return nullptr;
    return made->pixels.get();
}

void CopyRows(const TBitmap& from, TBitmap& to) {
    // Copied row by row at 3 bytes a pixel, for example 600 bytes for width 200, so each scan line
    // is filled wherever it sits; both bitmaps must share width, height and 24-bit format.
    const size_t row = static_cast<size_t>(from.Width()) * 3;
    for (int y = 0; y < from.Height(); ++y) std::memcpy(to.ScanLine(y), from.ScanLine(y), row);
}

// The stretch a thumbnail of a picture of this size will ask for, made from
// the rows as they are decoded.
class StretchWork : public TAheadWork {
public:
    StretchWork(const ThumbnailSize& size, int32_t width, int32_t height, FilterKind filter, float radius)
        : stretcher_(filter, radius, width, height, size.Width, size.Height),
          made_{size.Width, size.Height, filter, radius, nullptr} {}

    void AddRows(int32_t firstRow, const PixelRows& band) override { stretcher_.AddRows(firstRow, band); }

    std::any Finish() override {
        auto target = std::make_shared<TBitmap>();
        target->SetPixelFormat(TPixelFormat::pf24bit);
        target->SetSize(made_.width, made_.height);
        Require24Bit(*target);
        // Runs the stretcher's second pass on one thread, after every band has been added.
        stretcher_.Finish(RowsOf(*target), 1);
        made_.pixels = std::move(target);
        return made_;
    }

private:
    RowStretcher stretcher_;
    MadeStretch made_;
};

}  // namespace

AheadWork StretchAhead(int32_t maxWidth, int32_t maxHeight, bool proportional, FilterKind filter, float radius) {
    // The limits are captured by value, so the factory can be called after StretchAhead has
    // returned.
    return [=](int32_t width, int32_t height) -> std::unique_ptr<TAheadWork> {
        const ThumbnailSize size = ComputeThumbnailSize(width, height, maxWidth, maxHeight, proportional);
        return std::make_unique<StretchWork>(size, width, height, filter, radius);
    };
}

void StretchPicture(int32_t newWidth, int32_t newHeight, FilterKind filter, float radius, const TGraphic& source,
                    TBitmap& target) {
    target.FreeImage();
    target.SetPixelFormat(TPixelFormat::pf24bit);
    target.SetSize(newWidth, newHeight);
    Require24Bit(target);
    if (const TBitmap* made = StretchMadeAhead(source, newWidth, newHeight, filter, radius)) {
        CopyRows(*made, target);
        return;
    }
    TBitmap work;
    ToBitmap(source, work);
    Require24Bit(work);
    // Read through the const form: the source's pixels stay shared.
    StretchPixels(filter, radius, RowsOf(std::as_const(work)), RowsOf(target));
}

}  // namespace pellix

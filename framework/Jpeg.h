// JPEG pictures on libjpeg.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Graphics.h"
#include "framework/JpegCodec.h"

namespace pellix {

// Holds the compressed data, the pixels, or both. Loading reads only the
// header; the pixels are decoded when first needed, once, and copies share
// them. Assigning a bitmap holds its pixels until Compress.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;
    std::string ClassName() const override { return "TJPEGImage"; }
    // Takes another JPEG picture (shared) or a bitmap (its pixels).
    void Assign(const TPersistent* source) override;

    int Width() const override;
    int Height() const override;

    // 1..100; used by the next Compress. The framework's default is 90.
    int CompressionQuality() const { return quality_; }
    void SetCompressionQuality(int quality);
    // Encodes the held pixels at CompressionQuality.
    void Compress();

    // The decoded pixels (24-bit); raises what decoding raises, every time.
    const TBitmap& Bitmap() const;
    const TBitmap* Pixels() const override { return &Bitmap(); }
    // Decodes only data that no decode ahead found good.
    void CheckPixels() const override;
    // Whether the decoded pixels are held now; a picture decoded ahead holds
    // none until it is asked for them.
    bool HoldsPixels() const;

    // Invalid data raises EJPEGError, an EInvalidGraphic.
    void LoadFromStream(TStream& stream) override;
    // The same, read straight into the picture's data; bytes a decode ahead
    // read already are compared with the file instead of held twice.
    void LoadFromFile(const std::string& fileName) override;
    // Compresses first when only pixels are held.
    void SaveToStream(TStream& stream) const override;
    void Draw(TCanvas& canvas, const RECT& rect) const override;
    std::unique_ptr<TGraphic> Clone() const override;

    // What the works given with a decode ahead made from these pixels, in
    // their order; empty for pixels decoded in place or assigned.
    const std::vector<std::any>& MadeAhead() const;

private:
    struct Shared;
    static void ReadHeader(Shared& s);
    void Loaded(std::shared_ptr<Shared> s);
    std::vector<uint8_t> Encode() const;
    std::shared_ptr<Shared> shared_;
    int quality_ = 90;
};

// Files decoded ahead at most; a result waiting to be taken holds the file's
// bytes and what its works made.
constexpr size_t kJpegDecodesAhead = 12;
// Threads decoding ahead. None holds a whole picture: each decodes a band of
// rows at a time and hands it to the works.
constexpr size_t kJpegDecodeThreads = 6;

// Work for the worker on one picture it decodes ahead, made for the
// picture's size: it is given the rows band by band, top to bottom, as they
// are decoded, and what Finish gives back goes with the picture that takes
// them. A work that raises is dropped, and its picture does that work itself
// at its turn.
class TAheadWork {
public:
    virtual ~TAheadWork() = default;
    virtual void AddRows(int32_t firstRow, const PixelRows& band) = 0;
    virtual std::any Finish() = 0;
};
using AheadWork = std::function<std::unique_ptr<TAheadWork>(int32_t width, int32_t height)>;
using AheadWorks = std::vector<AheadWork>;

// Starts reading and decoding a JPEG file on a worker thread, its rows going
// to the works as they come, so that the picture that next loads exactly
// these bytes finds what the works made; the pixels are never held whole,
// and are decoded again only if the picture is asked for them. The picture
// still reads the file itself, so every error comes as before, and bad data
// decoded ahead raises its error when the picture is first used. A call
// beyond kJpegDecodesAhead drops the oldest result nobody took.
void DecodeAheadJpegFile(const std::string& fileName, AheadWorks then = {});

// The first thing of type T that a work made ahead from this picture's
// pixels; none for other pictures.
template <class T>
const T* MadeAheadFor(const TGraphic& graphic) {
    const auto* jpeg = dynamic_cast<const TJPEGImage*>(&graphic);
    if (jpeg == nullptr) return nullptr;
    for (const std::any& made : jpeg->MadeAhead())
        if (const T* found = std::any_cast<T>(&made)) return found;
    return nullptr;
}

// Drops, once they are over, the decodes ahead that no picture took: a batch
// that ends early keeps nothing of its pictures.
void ForgetJpegDecodesAhead();

}  // namespace pellix

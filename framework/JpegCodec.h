// JPEG reading and writing over rows of 24-bit blue-green-red pixels, on
// libjpeg. Portable: the picture class and the benchmarks share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/PixelRows.h"
#include "framework/SysUtils.h"

namespace pellix {

// Data libjpeg cannot read, with libjpeg's own message.
PELLIX_EXCEPTION(EJPEGError, EInvalidGraphic);

struct JpegHeader {
    int32_t Width = 0;
    int32_t Height = 0;
};

JpegHeader ReadJpegHeader(const uint8_t* data, size_t size);

// Decodes into rows of exactly the header's size. Damaged data past a valid
// header gives what libjpeg could read, as viewers show it.
void DecodeJpeg(const uint8_t* data, size_t size, const PixelRows& target);

// Decodes a picture a few rows at a time, top to bottom, into the caller's
// rows. Errors as DecodeJpeg.
class JpegBandReader {
public:
    JpegBandReader(const uint8_t* data, size_t size);
    ~JpegBandReader();
    JpegBandReader(const JpegBandReader&) = delete;
    JpegBandReader& operator=(const JpegBandReader&) = delete;

    int32_t Width() const;
    int32_t Height() const;
    // Up to maxRows next rows, of Width pixels each, step bytes apart; how
    // many were read, 0 once every row is.
    int32_t ReadRows(uint8_t* rows, ptrdiff_t step, int32_t maxRows);

private:
    std::unique_ptr<struct Decompressor> d_;
    void* cmykRow_ = nullptr;  // CMYK is read here and converted; null otherwise
    bool finished_ = false;
};

// Decodes in bands of up to bandHeight rows, top to bottom, each handed to
// the sink as soon as it is done, in a buffer of the decode's own that the
// next band overwrites: the whole picture is never held. Errors as DecodeJpeg.
using JpegBandSink = std::function<void(int32_t firstRow, const PixelRows& band)>;
void DecodeJpegBands(const uint8_t* data, size_t size, int32_t bandHeight, const JpegBandSink& sink);

// 3 RGB components with the library's defaults, the given quality (1..100)
// with baseline tables, the floating-point transform, not progressive.
std::vector<uint8_t> EncodeJpeg(const PixelRows& source, int quality);

}  // namespace pellix

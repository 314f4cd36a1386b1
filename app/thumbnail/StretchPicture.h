// The filtered resampler over the framework's pictures.
#pragma once

#include "app/thumbnail/Resample.h"
#include "framework/Jpeg.h"
#include "framework/Graphics.h"

namespace pellix {

// Turns source (any picture kind) into a 24-bit bitmap and resamples it into
// target, which becomes a 24-bit bitmap of newWidth x newHeight. A radius of 0
// asks for the filter's default. Icons and metafiles are first painted at
// their own size on white. Errors go on to the caller.
// A JPEG decoded ahead whose stretch was made ahead for exactly these
// arguments is copied, not resampled again.
void StretchPicture(int32_t newWidth, int32_t newHeight, FilterKind filter, float radius, const TGraphic& source,
                    TBitmap& target);

// Work for a JPEG decoded ahead: the stretch that a thumbnail of these limits
// will ask StretchPicture for, made on the worker from the rows as they are
// decoded. A picture that cannot be stretched gets nothing, and fails at its
// turn as before.
AheadWork StretchAhead(int32_t maxWidth, int32_t maxHeight, bool proportional, FilterKind filter, float radius);

}  // namespace pellix

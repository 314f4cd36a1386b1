#include "framework/Jpeg.h"

#include <any>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "framework/FileSystem.h"
#include "framework/Streams.h"

namespace pellix {

struct TJPEGImage::Shared {
    std::vector<uint8_t> data;  // empty until compressed when made from a bitmap
    int width = 0, height = 0;
    std::unique_ptr<TBitmap> bitmap;  // decoded or assigned pixels
    std::exception_ptr failure;       // a failed decode is not tried again
    bool decodes = false;             // decoded ahead; its pixels were let go
    std::vector<std::any> madeAhead;
    ~Shared();
};

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const { return shared_ ? shared_->width : 0; }
int TJPEGImage::Height() const { return shared_ ? shared_->height : 0; }

void TJPEGImage::SetCompressionQuality(int quality) { quality_ = quality < 1 ? 1 : (quality > 100 ? 100 : quality); }

namespace {

struct DecodedAhead {
    std::string fileName;
    AheadWorks then;
    bool done = false;
    std::vector<uint8_t> bytes;
    bool decodes = false;  // every row decoded and handed to the works
    std::exception_ptr failure;
    std::vector<std::any> madeAhead;
};

// Decodes ahead on threads kept for the life of the process, so that
// starting a decode costs no new thread. Requests, oldest first, stay until
// a load takes them or a further request pushes them out.
class AheadDecoder {
public:
    // Never destroyed: the process's end stops its threads.
    static AheadDecoder& Shared() {
        static AheadDecoder& shared = *new AheadDecoder;
        return shared;
    }

    void Start(const std::string& fileName, AheadWorks then);
    void Take(const std::vector<uint8_t>& bytes, bool& decodes, std::exception_ptr& failure,
              std::vector<std::any>& madeAhead);
    void TakeFile(const std::string& fileName, std::vector<uint8_t>& data, bool& decodes,
                  std::exception_ptr& failure, std::vector<std::any>& madeAhead);
    void Forget();
    // A picture's file bytes it lets go while decodes are ahead: their
    // memory serves a later file, as memory given back comes back new and
    // is slow to touch the first time.
    void KeepBytes(std::vector<uint8_t>&& bytes);

private:
    void Serve();
    std::shared_ptr<DecodedAhead> PopOldest(std::unique_lock<std::mutex>& hold);
    // The oldest request once it is over; none when there is none.
    std::shared_ptr<DecodedAhead> NextResult();
    static void Give(DecodedAhead& result, bool& decodes, std::exception_ptr& failure,
                     std::vector<std::any>& madeAhead);

    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<DecodedAhead>> requests_;
    size_t waiting_ = 0;  // requests at the back that no thread has begun
    size_t threads_ = 0;
    std::vector<std::vector<uint8_t>> spareBytes_;
};

// Smaller blocks come from memory the process keeps anyway.
constexpr size_t kSmallestKeptBytes = 1u << 20;

// Rows decoded at a time: small enough to stay in the worker's cache while
// every work reads them.
constexpr int32_t kBandRows = 16;

// A work that raises is its own failure, not the picture's: it is dropped
// (null), and its picture does that work itself at its turn.
template <class Step>
void RunWork(std::unique_ptr<TAheadWork>& work, const Step& step) {
    if (!work) return;
    try {
        step(*work);
    } catch (const std::exception&) {
        work.reset();
    }
}

void DecodeFile(DecodedAhead& request) {
    try {
        ReadWholeFileInto(request.fileName, request.bytes);
        const JpegHeader header = ReadJpegHeader(request.bytes.data(), request.bytes.size());
        std::vector<std::unique_ptr<TAheadWork>> works;
        for (const AheadWork& make : request.then) {
            works.emplace_back();
            try {
                works.back() = make(header.Width, header.Height);
            } catch (const std::exception&) {
                // As RunWork: the picture makes this one at its turn.
            }
        }
        DecodeJpegBands(request.bytes.data(), request.bytes.size(), kBandRows,
                        [&](int32_t first, const PixelRows& band) {
                            for (auto& work : works) RunWork(work, [&](TAheadWork& w) { w.AddRows(first, band); });
                        });
        for (auto& work : works) {
            std::any made;
            RunWork(work, [&](TAheadWork& w) { made = w.Finish(); });
            request.madeAhead.push_back(std::move(made));
        }
        request.decodes = true;
    } catch (const EInvalidGraphic&) {
        // Bad data fails the same way at the picture's turn: kept for the
        // picture that takes this result, which raises it on use.
        request.failure = std::current_exception();
        request.madeAhead.clear();
    } catch (...) {
        // Anything else (memory, a file that could not be read just then) is
        // left to the picture's own decode at its turn.
        request.madeAhead.clear();
        request.bytes.clear();
    }
}

void AheadDecoder::Serve() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return waiting_ > 0; });
        std::shared_ptr<DecodedAhead> request = requests_[requests_.size() - waiting_--];
        if (!spareBytes_.empty()) {
            request->bytes = std::move(spareBytes_.back());
            spareBytes_.pop_back();
        }
        hold.unlock();
        DecodeFile(*request);
        hold.lock();
        request->done = true;
        done_.notify_all();
    }
}

// Waits for the oldest request to be decoded and takes it out.
std::shared_ptr<DecodedAhead> AheadDecoder::PopOldest(std::unique_lock<std::mutex>& hold) {
    std::shared_ptr<DecodedAhead> oldest = requests_.front();
    done_.wait(hold, [&] { return oldest->done; });
    requests_.pop_front();
    return oldest;
}

void AheadDecoder::Start(const std::string& fileName, AheadWorks then) {
    auto request = std::make_shared<DecodedAhead>();
    // Named as the current folder has it now, whatever a worker's turn finds.
    request->fileName = ExpandFileName(fileName);
    request->then = std::move(then);
    std::shared_ptr<DecodedAhead> dropped;  // freed after the lock is let go
    std::unique_lock<std::mutex> hold(lock_);
    if (requests_.size() >= kJpegDecodesAhead) dropped = PopOldest(hold);
    if (threads_ < kJpegDecodeThreads) {
        try {
            std::thread([this] { Serve(); }).detach();
            ++threads_;
        } catch (const std::system_error&) {
            if (threads_ == 0) return;  // no decoding ahead: each picture decodes itself
        }
    }
    requests_.push_back(std::move(request));
    ++waiting_;
    hold.unlock();
    wake_.notify_one();
}

std::shared_ptr<DecodedAhead> AheadDecoder::NextResult() {
    std::unique_lock<std::mutex> hold(lock_);
    if (requests_.empty()) return nullptr;
    return PopOldest(hold);
}

void AheadDecoder::Give(DecodedAhead& result, bool& decodes, std::exception_ptr& failure,
                        std::vector<std::any>& madeAhead) {
    decodes = result.decodes;
    failure = result.failure;
    madeAhead = std::move(result.madeAhead);
}

// What a decode ahead found for exactly these bytes: whether they decode (or
// the error they raise) and what its works made. Requests before the
// matching one were not wanted and are dropped; one that gave up, as the
// oldest, is taken to be this picture's, so that the requests after it stay
// for their own pictures.
void AheadDecoder::Take(const std::vector<uint8_t>& bytes, bool& decodes, std::exception_ptr& failure,
                        std::vector<std::any>& madeAhead) {
    while (std::shared_ptr<DecodedAhead> result = NextResult()) {
        if (result->bytes.empty()) return;
        if (result->bytes != bytes) continue;
        Give(*result, decodes, failure, madeAhead);
        return;
    }
}

// Take for the bytes the file holds now, read into data: compared with the
// result's as they are read, so that a match is not held twice.
void AheadDecoder::TakeFile(const std::string& fileName, std::vector<uint8_t>& data, bool& decodes,
                            std::exception_ptr& failure, std::vector<std::any>& madeAhead) {
    bool read = false;  // data holds the file's bytes
    while (std::shared_ptr<DecodedAhead> result = NextResult()) {
        if (result->bytes.empty()) break;
        const bool same = read ? result->bytes == data : ReadWholeFileMatching(fileName, result->bytes, data);
        read = true;
        if (!same) continue;
        data = std::move(result->bytes);
        Give(*result, decodes, failure, madeAhead);
        return;
    }
    if (!read) data = ReadWholeFile(fileName);
}

void AheadDecoder::Forget() {
    // Declared before the lock, so freed after it is let go.
    std::vector<std::shared_ptr<DecodedAhead>> dropped;
    std::vector<std::vector<uint8_t>> spares;
    std::unique_lock<std::mutex> hold(lock_);
    while (!requests_.empty()) dropped.push_back(PopOldest(hold));
    spares.swap(spareBytes_);
}

void AheadDecoder::KeepBytes(std::vector<uint8_t>&& bytes) {
    if (bytes.capacity() < kSmallestKeptBytes) return;
    std::vector<uint8_t> dropped;  // freed after the lock is let go
    std::lock_guard<std::mutex> hold(lock_);
    if (requests_.empty() || spareBytes_.size() >= kJpegDecodeThreads) {
        dropped = std::move(bytes);
        return;
    }
    spareBytes_.push_back(std::move(bytes));
}

// Every pixel is written; a failed decode's bitmap is dropped with the error.
std::unique_ptr<TBitmap> DecodeToBitmap(const std::vector<uint8_t>& bytes, int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(TPixelFormat::pf24bit);
    bitmap->SetSize(width, height);
    DecodeJpeg(bytes.data(), bytes.size(), RowsOf(*bitmap));
    return bitmap;
}

}  // namespace

TJPEGImage::Shared::~Shared() { AheadDecoder::Shared().KeepBytes(std::move(data)); }

void DecodeAheadJpegFile(const std::string& fileName, AheadWorks then) {
    AheadDecoder::Shared().Start(fileName, std::move(then));
}

void ForgetJpegDecodesAhead() { AheadDecoder::Shared().Forget(); }

const std::vector<std::any>& TJPEGImage::MadeAhead() const {
    static const std::vector<std::any> none;
    return shared_ ? shared_->madeAhead : none;
}

bool TJPEGImage::HoldsPixels() const { return shared_ && shared_->bitmap; }

void TJPEGImage::CheckPixels() const {
    if (!shared_) return;
    if (shared_->failure) std::rethrow_exception(shared_->failure);
    if (shared_->bitmap || shared_->decodes) return;
    Bitmap();
}

const TBitmap& TJPEGImage::Bitmap() const {
    if (!shared_) throw EInvalidGraphicOperation("JPEG picture is empty");
    Shared& s = *shared_;
    if (s.failure) std::rethrow_exception(s.failure);
    if (!s.bitmap) {
        try {
            s.bitmap = DecodeToBitmap(s.data, s.width, s.height);
        } catch (...) {
            s.failure = std::current_exception();  // kept and raised again below
            throw;
        }
    }
    return *s.bitmap;
}

void TJPEGImage::Assign(const TPersistent* source) {
    if (const auto* other = dynamic_cast<const TJPEGImage*>(source)) {
        shared_ = other->shared_;
        quality_ = other->quality_;
        Changed();
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        auto s = std::make_shared<Shared>();
        s->bitmap = std::make_unique<TBitmap>();
        s->bitmap->Assign(bitmap);
        if (s->bitmap->PixelFormat() != TPixelFormat::pf24bit) s->bitmap->SetPixelFormat(TPixelFormat::pf24bit);
        s->width = bitmap->Width();
        s->height = bitmap->Height();
        shared_ = std::move(s);
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
    auto copy = std::make_unique<TJPEGImage>();
    copy->Assign(this);
    return copy;
}

std::vector<uint8_t> TJPEGImage::Encode() const {
    const TBitmap& pixels = Bitmap();
    if (pixels.Empty()) throw EInvalidGraphicOperation("JPEG picture is empty");
    return EncodeJpeg(RowsOf(pixels), quality_);  // only reads: the pixels stay shared
}

void TJPEGImage::Compress() {
    std::vector<uint8_t> data = Encode();
    auto s = std::make_shared<Shared>();
    s->data = std::move(data);
    s->width = shared_->width;
    s->height = shared_->height;
    s->bitmap = std::make_unique<TBitmap>();
    s->bitmap->Assign(&Bitmap());  // shown as held, not decoded again
    shared_ = std::move(s);
    Changed();
}

void TJPEGImage::LoadFromStream(TStream& stream) {
    auto s = std::make_shared<Shared>();
    s->data = ReadRest(stream);
    ReadHeader(*s);
    AheadDecoder::Shared().Take(s->data, s->decodes, s->failure, s->madeAhead);
    Loaded(std::move(s));
}

void TJPEGImage::LoadFromFile(const std::string& fileName) {
    auto s = std::make_shared<Shared>();
    AheadDecoder::Shared().TakeFile(fileName, s->data, s->decodes, s->failure, s->madeAhead);
    ReadHeader(*s);
    Loaded(std::move(s));
}

void TJPEGImage::ReadHeader(Shared& s) {
    const JpegHeader header = ReadJpegHeader(s.data.data(), s.data.size());
    s.width = header.Width;
    s.height = header.Height;
}

void TJPEGImage::Loaded(std::shared_ptr<Shared> s) {
    shared_ = std::move(s);
    Changed();
}

void TJPEGImage::SaveToStream(TStream& stream) const {
    if (!shared_) return;
    if (!shared_->data.empty()) {
        stream.WriteBuffer(shared_->data.data(), static_cast<int64_t>(shared_->data.size()));
        return;
    }
    std::vector<uint8_t> data = Encode();
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
}

void TJPEGImage::Draw(TCanvas& canvas, const RECT& rect) const {
    if (shared_) Bitmap().Draw(canvas, rect);
}

}  // namespace pellix

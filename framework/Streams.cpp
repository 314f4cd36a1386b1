/*
 * Implements the framework's byte streams. TStream's all-or-nothing ReadBuffer and WriteBuffer and
 * its chunked CopyFrom are built on the virtual Read, Write and Seek of a subclass. TMemoryStream
 * keeps its bytes in a vector, with a position that may lie past the end. The free functions read
 * files whole through an ifstream that OpenWhole has opened and sized. ReadWholeFileMatching
 * compares the file with expected bytes as it reads, so a file that matches is never held a second
 * time.
 */
#include "framework/Streams.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace pellix {

void TStream::ReadBuffer(void* buffer, int64_t count) {
    // A short count from Read becomes EReadError here, and a count of 0 never calls Read at all.
    if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

// With a count of 0 the source is rewound and its whole size is copied; any other count copies
// from the source's current position. The copy goes through a 64 KiB buffer, so 150000 bytes move
// as 65536, 65536 and 18928, and a short read throws from ReadBuffer.
int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    std::array<uint8_t, 64 * 1024> chunk;
    for (int64_t left = count; left > 0;) {
        const int64_t n = std::min<int64_t>(left, chunk.size());
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return count;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    // A position that Seek made negative reads nothing, and a position at or past the end gives n
    // <= 0, so it also returns 0.
    if (position_ < 0 || count <= 0) return 0;
    const int64_t n = std::min(count, Size() - position_);
    if (n <= 0) return 0;
    std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (position_ < 0 || count <= 0) return 0;
    const int64_t end = position_ + count;
    // Growing the vector zero-fills any gap: writing 2 bytes at position 10 of an empty stream
    // leaves bytes 0 to 9 as zeros and the size at 12.
    if (end > Size()) bytes_.resize(static_cast<size_t>(end));
    std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

// Nothing is clamped here: the position may go negative or past the end, and Read and Write deal
// with that case.
int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
        case TSeekOrigin::soBeginning: position_ = offset; break;
        case TSeekOrigin::soCurrent: position_ += offset; break;
        case TSeekOrigin::soEnd: position_ = Size() + offset; break;
    }
    return position_;
}

void TMemoryStream::SetSize(int64_t size) {
    bytes_.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    position_ = std::min(position_, Size());
}

void TMemoryStream::Clear() {
    bytes_.clear();
    // Asks the vector to return its memory instead of only emptying it.
    bytes_.shrink_to_fit();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
    source.SetPosition(0);
    const int64_t count = source.Size();
    // The data is read into a separate vector first, so a failing ReadBuffer leaves the stream's
    // own bytes untouched.
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    source.ReadBuffer(bytes.data(), count);
    bytes_ = std::move(bytes);
    position_ = std::min(position_, Size());
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
    // ReadWholeFile throws before the assignment, so a failed load keeps the old bytes.
    bytes_ = ReadWholeFile(fileName);
    position_ = std::min(position_, Size());
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError(FormatMessage1("Cannot create file \"%s\"", fileName));
    out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    // Flushing before the check makes a failed buffered write show in the stream's state.
    out.flush();
    if (!out) throw EWriteError("Stream write error");
}

std::vector<uint8_t> ReadRest(TStream& stream) {
    // The count is clamped to 0 when the position lies past the end, and a count of 0 then reads
    // nothing.
    int64_t count = std::max<int64_t>(stream.Size() - stream.Position(), 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    stream.ReadBuffer(bytes.data(), count);
    return bytes;
}

namespace {

// Opened at its start, with the size it has now.
std::streamoff OpenWhole(std::ifstream& in, const std::string& fileName) {
    in.open(fileName, std::ios::binary);
    if (!in) throw EFOpenError(FormatMessage1("Cannot open file \"%s\"", fileName));
    in.seekg(0, std::ios::end);
    // tellg at the end gives the file size, or -1 on failure.
    const std::streamoff size = in.tellg();
    if (size < 0) throw EReadError("Stream read error");
    in.seekg(0, std::ios::beg);
    return size;
}

void ReadExactly(std::ifstream& in, uint8_t* into, std::streamoff count) {
    // A zero count is skipped, so an empty vector's data is never read into.
    if (count > 0 && !in.read(reinterpret_cast<char*>(into), count)) throw EReadError("Stream read error");
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    ReadWholeFileInto(fileName, bytes);
    return bytes;
}

void ReadWholeFileInto(const std::string& fileName, std::vector<uint8_t>& bytes) {
    std::ifstream in;
    const std::streamoff size = OpenWhole(in, fileName);
    // One read of the whole file: pictures run to megabytes.
    bytes.resize(static_cast<size_t>(size));
    ReadExactly(in, bytes.data(), size);
}

bool ReadWholeFileMatching(const std::string& fileName, const std::vector<uint8_t>& expected,
                           std::vector<uint8_t>& bytes) {
    std::ifstream in;
    const std::streamoff size = OpenWhole(in, fileName);
    // Only a file of the same size can match; a file of any other size is read straight into
    // bytes.
    if (static_cast<size_t>(size) == expected.size()) {
        // Compared a piece at a time through a buffer that stays in the cache.
        constexpr std::streamoff kPiece = 64 * 1024;
        std::vector<uint8_t> piece(static_cast<size_t>(std::min(size, kPiece)));
        std::streamoff at = 0;
        for (; at < size; at += kPiece) {
            const std::streamoff count = std::min(kPiece, size - at);
            ReadExactly(in, piece.data(), count);
            if (std::memcmp(piece.data(), expected.data() + at, static_cast<size_t>(count)) != 0) break;
        }
        // at reaches size only when no piece differed; an empty file checked against empty
        // expected bytes also returns true.
        if (at >= size) return true;
        // Different: what matched so far, this piece and the rest.
        bytes.assign(expected.begin(), expected.begin() + at);
        bytes.resize(static_cast<size_t>(size));
        // Example: with a size of 153600 and a mismatch in the second piece, at is 65536. bytes
        // takes the first 65536 bytes of expected, then the 65536 bytes already in piece, and the
        // last 22528 bytes are read from the file.
        const std::streamoff count = std::min(kPiece, size - at);
        std::memcpy(bytes.data() + at, piece.data(), static_cast<size_t>(count));
        ReadExactly(in, bytes.data() + at + count, size - at - count);
        return false;
    }
    // assign drops the old contents and their values, unlike the resize in ReadWholeFileInto.
    bytes.assign(static_cast<size_t>(size), 0);
    ReadExactly(in, bytes.data(), size);
    return false;
}

}  // namespace pellix

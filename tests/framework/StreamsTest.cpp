/*
 * Tests the memory stream and the whole-file matching read. They cover partial reads against
 * all-or-nothing reads, zero-filled gaps when writing past the end, size changes pulling the
 * position back inside, copying from another stream, and saving to and loading from a file. Each
 * test builds its own streams. File tests write into the temp directory and delete the file before
 * checking the missing-file error.
 */
#include "framework/Streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pellix {
namespace {

// Copies Size bytes from Memory, so embedded zeros survive; the checks against std::string(text,
// n) depend on that.
std::string Content(const TMemoryStream& s) { return std::string(s.Memory(), s.Memory() + s.Size()); }

TEST(MemoryStreamTest, ReadDeliversWhatIsLeftAndReadBufferInsistsOnAll) {
    TMemoryStream s;
    s.WriteBuffer("hello", 5);
    s.SetPosition(3);
    char buffer[8] = {};
    // At position 3 of 5 only 2 bytes remain, so Read returns 2 rather than 8, then 0; ReadBuffer
    // at 4 wants 2 of the 1 left and raises.
    EXPECT_EQ(s.Read(buffer, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "lo");
    EXPECT_EQ(s.Read(buffer, 8), 0);
    s.SetPosition(4);
    EXPECT_THROW(s.ReadBuffer(buffer, 2), EReadError);
}

TEST(MemoryStreamTest, WritingPastTheEndFillsTheGapWithZeros) {
    TMemoryStream s;
    s.WriteBuffer("ab", 2);
    // Moves from 2 to 4, so writing "c" there zero-fills bytes 2 and 3, giving size 5.
    s.Seek(2, TSeekOrigin::soCurrent);
    s.WriteBuffer("c", 1);
    EXPECT_EQ(Content(s), std::string("ab\0\0c", 5));
    EXPECT_EQ(s.Position(), 5);
}

TEST(MemoryStreamTest, WriteBufferRaisesWhenTheStreamTakesNothing) {
    TMemoryStream s;
    // With a negative position the write takes nothing, which WriteBuffer turns into EWriteError.
    s.SetPosition(-1);
    EXPECT_THROW(s.WriteBuffer("a", 1), EWriteError);
}

TEST(MemoryStreamTest, SetSizeKeepsThePositionInside) {
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    // Shrinking from 6 to 2 pulls the position from 6 to 2; growing back to 4 adds zeros.
    s.SetSize(2);
    EXPECT_EQ(s.Position(), 2);
    s.SetSize(4);
    EXPECT_EQ(Content(s), std::string("ab\0\0", 4));
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStreamTest, CopyFromCountZeroTakesTheWholeSourceFromItsStart) {
    TMemoryStream source, target;
    source.WriteBuffer("abcdef", 6);
    source.SetPosition(4);
    EXPECT_EQ(target.CopyFrom(source, 0), 6);
    EXPECT_EQ(Content(target), "abcdef");
    source.SetPosition(1);
    target.Clear();
    // Copying 3 from position 1 leaves the source at 4, so asking for 5 of the 2 remaining raises.
    EXPECT_EQ(target.CopyFrom(source, 3), 3);
    EXPECT_EQ(Content(target), "bcd");
    EXPECT_THROW(target.CopyFrom(source, 5), EReadError);
}

TEST(MemoryStreamTest, FileRoundTripAndMissingFile) {
    const std::string path = (std::filesystem::temp_directory_path() / "pellix-streams-test.bin").string();
    TMemoryStream out, in;
    // A NUL and CR LF inside the bytes would show any text-mode translation on the round trip.
    out.WriteBuffer(std::string("a\0\r\nb", 5).data(), 5);
    out.SaveToFile(path);
    in.LoadFromFile(path);
    std::remove(path.c_str());
    EXPECT_EQ(Content(in), Content(out));
    try {
        in.LoadFromFile(path);
        FAIL() << "no error for a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find(path), std::string::npos);
    }
}

TEST(MemoryStreamTest, LoadFromStreamTakesAllAndKeepsItsPosition) {
    TMemoryStream source, s;
    source.WriteBuffer("abcdef", 6);
    s.WriteBuffer("xyz", 3);
    s.SetPosition(1);
    // The whole source replaces the six bytes of content, but the target's position of 1 is left
    // alone.
    s.LoadFromStream(source);
    EXPECT_EQ(Content(s), "abcdef");
    EXPECT_EQ(s.Position(), 1);
}

// The file is what it reads, whether it matches the bytes expected or where
// it differs from them: in the first piece, a later one, its last byte or its
// length; a missing file raises as ReadWholeFile does.
TEST(ReadWholeFileMatchingTest, TrueOnlyForExactlyTheFilesBytesAndTheFileOtherwise) {
    const std::string path = (std::filesystem::temp_directory_path() / "pellix-matching-test.bin").string();
    // Every byte comes from its index, so a change at any offset makes the expected bytes differ
    // from the file.
    std::vector<uint8_t> file(200 * 1024 + 7);
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 31 + i / 251);
    {
        TMemoryStream out;
        out.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
        out.SaveToFile(path);
    }
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
    };
    const Case cases[] = {
        {"the same", [](std::vector<uint8_t>&) {}},
        {"first byte", [](std::vector<uint8_t>& b) { b[0] ^= 1; }},
        {"in a later piece", [](std::vector<uint8_t>& b) { b[150 * 1024 + 3] ^= 0x80; }},
        {"last byte", [](std::vector<uint8_t>& b) { b.back() ^= 1; }},
        {"one byte longer", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> expected = file;
        c.change(expected);
        // Starts non-empty so that a mismatch must replace, not append to, what it holds.
        std::vector<uint8_t> bytes{1, 2, 3};
        const bool same = ReadWholeFileMatching(path, expected, bytes);
        EXPECT_EQ(same, expected == file);
        if (!same) EXPECT_TRUE(bytes == file);
    }
    std::remove(path.c_str());
    std::vector<uint8_t> bytes;
    EXPECT_THROW(ReadWholeFileMatching(path, file, bytes), EFOpenError);
}

}  // namespace
}  // namespace pellix

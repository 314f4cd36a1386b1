/*
 * Wraps the ANSI Windows path calls: reading the current folder, turning a name into a full path,
 * and attribute tests that tell a folder from a file.
 */
#include "framework/FileSystem.h"

#include <windows.h>

#include <vector>

namespace pellix {

std::string GetCurrentDir() {
    // Called with no buffer, this returns the size needed including the terminating null, and 0 on
    // failure.
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return {};
    std::vector<char> buffer(needed);
    DWORD length = GetCurrentDirectoryA(needed, buffer.data());
    // On success the length excludes the null, so it must be below the buffer size. If the folder
    // grows between the two calls, the result is empty.
    return length > 0 && length < needed ? std::string(buffer.data(), length) : std::string();
}

std::string ExpandFileName(const std::string& name) {
    char path[MAX_PATH * 4];
    const DWORD n = GetFullPathNameA(name.c_str(), sizeof(path), path, nullptr);
    return n > 0 && n < sizeof(path) ? std::string(path, n) : name;
}

bool DirectoryExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace pellix

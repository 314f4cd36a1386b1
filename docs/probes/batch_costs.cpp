// Measures what the batch's decode-ahead design leans on: the cost of starting a thread against waking a
// kept one, writing 36 MB of fresh memory against memory written before, and flushing a small file.
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
// Returns the milliseconds since `from`. It reads the steady clock, so changes to the wall clock
// cannot bend a measurement.
static double ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

int main() {
    constexpr int rounds = 20;
    auto t = Clock::now();
    // The thread body is empty, so each round times only creating and joining a thread. The total
    // over 20 rounds is divided into a per-round average.
    for (int i = 0; i < rounds; ++i) std::thread([] {}).join();
    printf("start and join a thread: %.3f ms each\n", ms(t) / rounds);

    std::mutex lock;
    std::condition_variable wake, done;
    int asked = 0, answered = 0;
    // The kept thread holds the lock except while it waits. Each round it waits until `asked`
    // passes the number of rounds it has answered, then answers once. It stops after exactly
    // `rounds` answers, so the join below returns once the main loop has asked 20 times.
    std::thread kept([&] {
        std::unique_lock<std::mutex> hold(lock);
        for (int seen = 0; seen < rounds; ++seen) {
            wake.wait(hold, [&] { return asked > seen; });
            ++answered;
            done.notify_one();
        }
    });
    t = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::unique_lock<std::mutex> hold(lock);
        ++asked;
        wake.notify_one();
        // The main thread waits until `answered` catches up with `asked`, so each timing covers
        // both wake-ups. The predicate also covers an answer that lands before the wait begins.
        done.wait(hold, [&] { return answered == asked; });
    }
    printf("wake a kept thread and hear back: %.3f ms each\n", ms(t) / rounds);
    kept.join();

    // 4000 * 3000 * 3 = 36,000,000 bytes, the 36 MB named in the printouts.
    const size_t size = 4000 * 3000 * 3;
    for (int i = 0; i < 3; ++i) {
        t = Clock::now();
        std::vector<char> fresh(size);  // value-initialised: every page written once
        printf("36 MB fresh, written: %.1f ms\n", ms(t));
        t = Clock::now();
        // This pass writes over pages the constructor already touched. Its time, compared with the
        // fresh one, separates the first-touch cost from the cost of plain writing.
        std::memset(fresh.data(), i + 1, size);
        printf("36 MB written again: %.1f ms\n", ms(t));
    }

    char name[MAX_PATH];
    // With 0 for the unique number, the system picks a unique name in the current directory and
    // creates the file there.
    GetTempFileNameA(".", "prb", 0, name);
    const std::vector<char> bytes(12000, 'x');
    double plain = 0, flushed = 0;
    for (int i = 0; i < rounds; ++i) {
        // Each round times a plain write, then a flushed one. CREATE_ALWAYS truncates the file
        // every time, and each timing includes the open and the close.
        for (bool flush : {false, true}) {
            t = Clock::now();
            HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            DWORD written = 0;
            WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            if (flush) FlushFileBuffers(h);
            CloseHandle(h);
            (flush ? flushed : plain) += ms(t);
        }
    }
    DeleteFileA(name);
    printf("write 12 KB: %.2f ms; with FlushFileBuffers: %.2f ms\n", plain / rounds, flushed / rounds);
}

#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
/* In Wine's loader after its re-exec (WINELOADERNOEXEC set): reports where
 * the kernel put the program break, and can grow the heap first (HEAP_GROW
 * bytes) to widen the range it covers. */
__attribute__((constructor)) static void report(void) {
    if (!getenv("WINELOADERNOEXEC")) return;
    const char *grow = getenv("HEAP_GROW");
    if (grow) sbrk(strtol(grow, 0, 0));
    const char *out = getenv("HEAP_REPORT");
    if (!out) return;
    FILE *m = fopen("/proc/self/maps", "r"); char line[512];
    FILE *o = fopen(out, "a");
    while (m && fgets(line, sizeof line, m)) if (strstr(line, "[heap]")) fputs(line, o);
    if (m) fclose(m); fclose(o);
    unsetenv("HEAP_REPORT"); unsetenv("HEAP_GROW");
}

// Preloaded into a program (LD_PRELOAD), times its first frame shown: the return of its first
// SDL_GL_SwapWindow, from the launch time the caller put in STARTUP_T0 (seconds since the epoch,
// as bash's $EPOCHREALTIME gives). Then reads the resident memory STARTUP_RSS_AFTER seconds later
// (0: at once), appends "first_frame_ms rss_kib" to STARTUP_OUT (stdout when unset) and ends the
// process. STARTUP_FRAME=N counts the Nth swap as the first frame (default 1); STARTUP_SHOT=path
// saves that frame as a PPM image, to see what it shows.
//
// It links nothing but the C library: SDL and GL are reached through the program's own copies,
// so the timer adds no loading of its own to what it measures.
#define _GNU_SOURCE
#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <unistd.h>

static double now(void) {
    struct timeval t;
    gettimeofday(&t, NULL);
    return (double)t.tv_sec + (double)t.tv_usec * 1e-6;
}

static double envNumber(const char* name, double fallback) {
    const char* text = getenv(name);
    return text && *text ? atof(text) : fallback;
}

static long residentKiB(void) {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kib = -1;
    while (fgets(line, sizeof line, status))
        if (strncmp(line, "VmRSS:", 6) == 0) kib = atol(line + 6);
    fclose(status);
    return kib;
}

// Copies a file (the process's own memory map) to a path, when one is given.
static void copyFile(const char* from, const char* to) {
    if (!to || !*to) return;
    FILE* in = fopen(from, "r");
    FILE* out = fopen(to, "w");
    char buffer[65536];
    size_t n;
    while (in && out && (n = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, n, out);
    if (in) fclose(in);
    if (out) fclose(out);
}

// The frame about to be presented (the back buffer), bottom row last.
static void saveFrame(SDL_Window* window, const char* path) {
    void (*drawableSize)(SDL_Window*, int*, int*) = (void (*)(SDL_Window*, int*, int*))dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize");
    void* (*glProc)(const char*) = (void* (*)(const char*))dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress");
    if (!drawableSize || !glProc) return;
    void (*pixelStore)(GLenum, GLint) = (void (*)(GLenum, GLint))glProc("glPixelStorei");
    void (*readBuffer)(GLenum) = (void (*)(GLenum))glProc("glReadBuffer");
    void (*readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) =
        (void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))glProc("glReadPixels");
    int width = 0, height = 0;
    drawableSize(window, &width, &height);
    unsigned char* pixels = malloc((size_t)width * height * 3);
    FILE* out = fopen(path, "wb");
    if (pixels && out && pixelStore && readBuffer && readPixels) {
        pixelStore(GL_PACK_ALIGNMENT, 1);
        readBuffer(GL_BACK);
        readPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        fprintf(out, "P6\n%d %d\n255\n", width, height);
        for (int y = height - 1; y >= 0; --y) fwrite(pixels + (size_t)y * width * 3, 3, width, out);
    }
    if (out) fclose(out);
    free(pixels);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*swap)(SDL_Window*);
    static int swaps;
    static double shownAt;
    if (!swap) swap = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const int first = shownAt == 0 && ++swaps >= envNumber("STARTUP_FRAME", 1);
    if (first && getenv("STARTUP_SHOT")) saveFrame(window, getenv("STARTUP_SHOT"));
    swap(window);
    if (first) {
        shownAt = now();
        if (envNumber("STARTUP_RSS_AFTER", 0) > 0) return;
    } else if (shownAt == 0 || now() - shownAt < envNumber("STARTUP_RSS_AFTER", 0)) {
        return;
    }
    copyFile("/proc/self/smaps", getenv("STARTUP_SMAPS"));
    const char* heap = getenv("STARTUP_MALLOC");
    FILE* heapOut = heap ? fopen(heap, "w") : NULL;
    if (heapOut) {
        malloc_info(0, heapOut);
        fclose(heapOut);
    }
    const char* path = getenv("STARTUP_OUT");
    FILE* out = path ? fopen(path, "a") : stdout;
    if (out) {
        fprintf(out, "%.2f %ld\n", (shownAt - envNumber("STARTUP_T0", shownAt)) * 1000.0, residentKiB());
        fflush(out);
    }
    _exit(0);
}

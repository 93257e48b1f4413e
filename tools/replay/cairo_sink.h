#pragma once
// A cairo surface's stream into an open file: what cairo writes goes into the file, and a short
// write is remembered, so that the writer can say the output failed.
#include <cairo.h>

#include <cstdio>

struct CairoSink {
    std::FILE* file;
    bool failed = false;
};

inline cairo_status_t writeToCairoSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<CairoSink*>(closure);
    if (std::fwrite(data, 1, length, sink->file) != length) sink->failed = true;
    return sink->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

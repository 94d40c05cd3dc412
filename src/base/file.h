// The one owner of a stdio stream: File closes its stream when it goes.
// Every stream the program opens is held in one; the close status of a
// stream that was written is checked with close_file before the owner goes.
#pragma once

#include <cstdio>
#include <memory>

struct FileCloser {
    void operator()(std::FILE *f) const noexcept { std::fclose(f); }
};

using File = std::unique_ptr<std::FILE, FileCloser>;

// Closes the stream now; false when the close (the last write) failed. The
// owner is empty afterwards.
inline bool close_file(File &f) { return !f || std::fclose(f.release()) == 0; }

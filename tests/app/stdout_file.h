// Sends this process's standard output (descriptor 1, which the children
// it starts inherit) into a file until restore() or the object's end.
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace ardeno_test {

class StdoutToFile {
public:
    explicit StdoutToFile(const std::string &path)
    {
        std::fflush(stdout);
        const int file = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        if (file < 0)
            return;
        saved_ = dup(1);
        dup2(file, 1);
        close(file);
    }
    ~StdoutToFile() { restore(); }
    StdoutToFile(const StdoutToFile &) = delete;
    StdoutToFile &operator=(const StdoutToFile &) = delete;
    bool ok() const { return saved_ >= 0; }
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        saved_ = -1;
    }

private:
    int saved_ = -1;
};

}  // namespace ardeno_test

// A stand-in for the remote shell: writes its words to the file named by
// STUB_RECORD ("shell:" lines, and whether the launch token was in its own
// environment), then runs the remote command here with /bin/sh, its
// standard input passed on, as a remote shell would on the other host.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    int fd = -1;
    if (const char *path = std::getenv("STUB_RECORD"))
        fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    std::string lines;
    for (int i = 0; i < argc; ++i)
        lines += std::string("shell:") + argv[i] + "\n";
    lines += std::string("shell-token-env:") + (std::getenv("ARDENO_LAUNCH_TOKEN") ? "yes" : "no") + "\n";
    if (fd >= 0 && write(fd, lines.data(), lines.size()) < 0) {
    }
    if (argc < 2)
        return 1;
    execl("/bin/sh", "sh", "-c", argv[argc - 1], static_cast<char *>(nullptr));
    return 127;
}

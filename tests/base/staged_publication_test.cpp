// A fresh file taking its final name while another program that may write
// the folder acts on the fresh name between the program's look at it and
// the rename: the target keeps its old content or gets the new one, never
// the other program's, and never goes away; what the other program put
// under the fresh name stays there, no other file of the folder changes,
// and nothing of the save is left behind. The same holds where the file
// system refuses to exchange two names (the system call refused as NFS
// refuses it) and, for a name nothing had, where it refuses hard links.
#include <gtest/gtest.h>

#include "base/replace_file.h"
#include "base/staged_file.h"
#include "support/process.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using ardeno_test::read_file;
using ardeno_test::TempDir;
using ardeno_test::write_file;

namespace {

// How the program saves "save.dat".
enum class Save {
    ReplacesAFile,   // Ard_replace_file over a file there
    MakesAFile,      // Ard_replace_file where no file is yet
    TakesAFreeName,  // a StagedFile published without replacing
};

// What the other program does to the fresh name in the window.
enum class Peer { RenamesItsFile, PutsASymlink, PutsAHardLink, PutsAFifo, Removes };

struct PeerCase {
    const char *name;
    Peer what;
};
constexpr PeerCase kPeers[] = {
    {"renames its own file onto it", Peer::RenamesItsFile},
    {"puts a symbolic link to its file there", Peer::PutsASymlink},
    {"puts a hard link to another file there", Peer::PutsAHardLink},
    {"puts a FIFO there", Peer::PutsAFifo},
    {"removes it", Peer::Removes},
};

// The other program: what it puts under the fresh name is made before the
// save ("spare"), and it acts in the window (Ard_watch_staged_publication).
struct OtherProgram {
    static inline std::string folder;
    static inline Peer what = Peer::Removes;
    static inline bool acted = false;
    static inline std::string fresh_name;
    static inline struct stat put {};
    static bool prepare()
    {
        const std::string spare = folder + "/spare";
        switch (what) {
        case Peer::RenamesItsFile:
            write_file(spare, "peer");
            break;
        case Peer::PutsASymlink:
            if (symlink((folder + "/theirs").c_str(), spare.c_str()) != 0)
                return false;
            break;
        case Peer::PutsAHardLink:
            if (link((folder + "/precious").c_str(), spare.c_str()) != 0)
                return false;
            break;
        case Peer::PutsAFifo:
            if (mkfifo(spare.c_str(), 0600) != 0)
                return false;
            break;
        case Peer::Removes:
            return true;
        }
        return lstat(spare.c_str(), &put) == 0;
    }
    static void act(const char *fresh, const char *)
    {
        if (acted)
            return;
        acted = true;
        fresh_name = fresh;
        if (what == Peer::Removes)
            unlink(fresh);
        else
            std::rename((folder + "/spare").c_str(), fresh);
    }
};

std::set<std::string> names_in(const std::string &dir)
{
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

std::string joined(const std::set<std::string> &names)
{
    std::string s;
    for (const std::string &n : names)
        s += n + " ";
    return s;
}

// Runs one save with the other program acting in the window, `refuse`
// called once the folder is laid out; what went wrong, "" when nothing did.
std::string save_with_peer(Save save, Peer what, bool (*refuse)(bool links) = nullptr, bool links = false)
{
    TempDir dir;
    const std::string target = dir.file("save.dat");
    write_file(dir.file("precious"), "precious");
    write_file(dir.file("theirs"), "peer");
    if (save == Save::ReplacesAFile)
        write_file(target, "old");
    OtherProgram::folder = dir.path();
    OtherProgram::what = what;
    OtherProgram::acted = false;
    OtherProgram::fresh_name.clear();
    if (!OtherProgram::prepare())
        return "the other program's file could not be made";
    if (refuse && !refuse(links))
        return "the system calls could not be refused";
    Ard_watch_staged_publication([](const char *f, const char *to) { OtherProgram::act(f, to); });
    bool ok = false;
    int err = 0;
    if (save == Save::TakesAFreeName) {
        StagedFile file(target);
        ok = file.made() && write(file.fd(), "new", 3) == 3 && file.close() && file.publish(target, false);
        err = errno;
    } else {
        ok = Ard_replace_file(target, 0644, "new", 3);
        err = errno;
    }
    Ard_watch_staged_publication(nullptr);
    const std::string &fresh = OtherProgram::fresh_name;

    std::string wrong;
    if (!OtherProgram::acted)
        wrong += "the window was never reached; ";
    struct stat st;
    const bool there = lstat(target.c_str(), &st) == 0;
    const std::string now = there && S_ISREG(st.st_mode) ? read_file(target) : std::string();
    if (save == Save::ReplacesAFile ? !(there && S_ISREG(st.st_mode) && (now == "old" || now == "new"))
                                    : there && now != "new")
        wrong += there ? "the target holds \"" + now + "\" (mode " + std::to_string(st.st_mode) + "); "
                       : "the target is gone; ";
    if (ok != (now == "new"))
        wrong += std::string("the save said ") + (ok ? "it succeeded" : "it failed") + " with \"" + now +
                 "\" in place; ";
    if (!ok && err != (what == Peer::Removes ? ENOENT : ARD_STAGED_TAKEN))
        wrong += std::string("failed with \"") + Ard_error_text(err) + "\"; ";
    if (read_file(dir.file("precious")) != "precious" || read_file(dir.file("theirs")) != "peer")
        wrong += "another file of the folder changed; ";
    // What the other program put under the fresh name is still there.
    std::set<std::string> expected = {"precious", "theirs"};
    if (there)
        expected.insert("save.dat");
    if (what != Peer::Removes) {
        struct stat left;
        if (fresh.empty() || lstat(fresh.c_str(), &left) != 0 || left.st_ino != OtherProgram::put.st_ino ||
            left.st_dev != OtherProgram::put.st_dev)
            wrong += "what the other program put under the fresh name is not there any more; ";
        expected.insert(std::filesystem::path(fresh).filename().string());
    }
    if (names_in(dir.path()) != expected)
        wrong += "the folder holds " + joined(names_in(dir.path())) + "instead of " + joined(expected) + "; ";
    return wrong;
}

struct SaveCase {
    const char *name;
    Save save;
};
constexpr SaveCase kSaves[] = {
    {"replacing a file", Save::ReplacesAFile},
    {"making a file", Save::MakesAFile},
    {"taking a free name", Save::TakesAFreeName},
};

// Makes the system refuse to exchange two names (EINVAL, as a file system
// without the exchange does), and with `links` to make hard links (EPERM,
// as one without them does), for the rest of the process.
bool refuse_in_this_process(bool links)
{
#if defined(__x86_64__)
    constexpr unsigned arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    const auto field = [](size_t offset) {
        return sock_filter{BPF_LD | BPF_W | BPF_ABS, 0, 0, static_cast<__u32>(offset)};
    };
    const sock_filter allow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    const sock_filter no_link = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (links ? EPERM : 0));
#ifdef __NR_link
    constexpr unsigned old_link = __NR_link;
#else
    constexpr unsigned old_link = __NR_linkat;
#endif
    sock_filter program[] = {
        field(offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        allow,
        field(offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, old_link, 1, 0),
        allow,
        links ? no_link : allow,
        field(offsetof(seccomp_data, args[4])),   // the flags (their low half)
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_EXCHANGE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
        allow,
    };
    sock_fprog fprog{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &fprog) != 0)
        return false;
    // Names that do not exist: the refusal is seen before their absence.
    const bool exchange_refused =
        renameat2(AT_FDCWD, "/nonexistent/a", AT_FDCWD, "/nonexistent/b", RENAME_EXCHANGE) != 0 && errno == EINVAL;
    const bool link_refused = link("/nonexistent/a", "/nonexistent/b") != 0 && errno == EPERM;
    return exchange_refused && link_refused == links;
}

TEST(StagedPublication, AnotherProgramInTheWindowNeverGetsOrRemovesTheTarget)
{
    for (const SaveCase &s : kSaves)
        for (const PeerCase &p : kPeers)
            EXPECT_EQ(save_with_peer(s.save, p.what), "") << s.name << ", the other program " << p.name;
}

TEST(StagedPublication, WithoutTheExchangeOfTwoNamesTheTargetIsKeptAsWell)
{
    // Each save runs in a child whose system calls are refused; a name
    // nothing had is taken without hard links too.
    // Replacing a file without either is left to the plain rename
    // (Ard_rename_staged says why).
    struct Refusal {
        const char *name;
        bool links;
        std::vector<SaveCase> saves;
    };
    const Refusal refusals[] = {
        {"no exchange", false, {std::begin(kSaves), std::end(kSaves)}},
        {"no exchange, no hard links", true, {kSaves[1], kSaves[2]}},
    };
    for (const Refusal &r : refusals)
        for (const SaveCase &s : r.saves) {
            for (const PeerCase &p : kPeers) {
                const ardeno_test::ChildRun run = ardeno_test::run_in_child(
                    [&] { return save_with_peer(s.save, p.what, refuse_in_this_process, r.links); },
                    false);
                EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
                EXPECT_EQ(run.text, "") << r.name << ", " << s.name << ", the other program " << p.name;
            }
        }
}

}  // namespace

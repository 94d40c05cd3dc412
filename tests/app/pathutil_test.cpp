// Path utilities.
#include <gtest/gtest.h>

#include "base/pathutil.h"
#include "support/process.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

// Status -1 with an empty buffer means there is no parent. "/a" also leaves an empty buffer but
// returns 0, so a caller must test the status, not the text. "dir/" is cut at its last slash and
// gives "dir".
TEST(PathUtil, Parent)
{
    struct Case {
        const char *path, *result;
        int status;
    } cases[] = {{"/", "", -1},        {"a/b", "a", 0},   {"/usr/bin", "/usr", 0},
                 {"name", "", -1},     {"", "", -1},      {"/a", "", 0},
                 {"dir/", "dir", 0}};
    for (const Case &c : cases) {
        char buf[DIRM_SIZE];
        std::strcpy(buf, c.path);
        EXPECT_EQ(dirm_parent(buf), c.status) << c.path;
        EXPECT_STREQ(buf, c.result) << c.path;
    }
}

TEST(PathUtil, CatFile)
{
    struct Case {
        const char *dir, *file, *result;
    } cases[] = {{"", "x", "x"}, {"/tmp/", "x", "/tmp/x"}, {"/tmp", "x", "/tmp/x"},
                 {"a", "b/c", "a/b/c"}};
    // The join adds a slash only where the directory is non-empty and does not already end in one.
    for (const Case &c : cases) {
        char buf[DIRM_SIZE];
        std::strcpy(buf, c.dir);
        EXPECT_EQ(dirm_cat_file(buf, c.file), 0);
        EXPECT_STREQ(buf, c.result);
    }
    // 250 + 1 + 7 = 258 characters pass the limit of 255, and then no part of the name is
    // appended.
    char buf[DIRM_SIZE];
    std::string dir(250, 'd');
    std::strcpy(buf, dir.c_str());
    EXPECT_EQ(dirm_cat_file(buf, "toolong"), -1);   // refused, unchanged
    EXPECT_EQ(std::string(buf), dir);
    EXPECT_EQ(dirm_cat_file(buf, "abcd"), 0);       // 250 + 1 + 4 = 255 fits
    EXPECT_EQ(std::strlen(buf), 255u);
}

// The return value is the number of components found from the end, so "a/b" with 3 gives 2 and an
// empty head. The slash at the split goes to neither half, and the empty text after a trailing
// slash counts as a component.
TEST(PathUtil, SplitFromTheEnd)
{
    struct Case {
        const char *path;
        int n, result;
        const char *head, *tail;
    } cases[] = {
        {"/usr/local/bin/prog", 1, 1, "/usr/local/bin", "prog"},
        {"/usr/local/bin/prog", 2, 2, "/usr/local", "bin/prog"},
        {"/prog", 1, 1, "", "prog"},
        {"a/b", 3, 2, "", "a/b"},
        {"prog", 1, 1, "", "prog"},
        {"/usr/bin/", 1, 1, "/usr/bin", ""},
        {"/usr/bin/", 2, 2, "/usr", "bin/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.n);
        // The "?" proves that an empty half is really written.
        char head[DIRM_SIZE] = "?", tail[DIRM_SIZE] = "?";
        EXPECT_EQ(dirm_rsplit(c.path, c.n, head, tail), c.result);
        EXPECT_STREQ(head, c.head);
        EXPECT_STREQ(tail, c.tail);
    }
    char head[DIRM_SIZE] = "keep", tail[DIRM_SIZE] = "keep";
    EXPECT_EQ(dirm_rsplit("", 1, head, tail), 0);
    EXPECT_STREQ(head, "keep");
    EXPECT_STREQ(tail, "keep");
    EXPECT_EQ(dirm_rsplit("/a/b", 1, nullptr, tail), 1);
    EXPECT_STREQ(tail, "b");
}

TEST(PathUtil, Dup)
{
    char buf[DIRM_SIZE];
    EXPECT_EQ(dirm_dup("/x/y", buf), buf);
    EXPECT_STREQ(buf, "/x/y");
    std::string longer(400, 'p');
    dirm_dup(longer.c_str(), buf);
    EXPECT_EQ(std::strlen(buf), size_t(DIRM_SIZE - 1));
}

TEST(PathUtil, SearchAlongPath)
{
    ardeno_test::TempDir a, b;
    ardeno_test::write_file(b.file("ardeno_probe"), "#!/bin/sh\n");
    // The value is copied before setenv, which may invalidate the pointer from getenv.
    const char *old = std::getenv("PATH");
    std::string saved = old ? old : "";
    // The first directory is empty, so the search must go on to the second, whose trailing slash
    // must not be doubled in the result.
    setenv("PATH", (a.path() + ":" + b.path() + "/").c_str(), 1);

    char name[DIRM_SIZE] = "ardeno_probe";
    EXPECT_EQ(dirm_full_from_path(name), name);   // found in the last directory
    EXPECT_EQ(std::string(name), b.path() + "/ardeno_probe");

    char missing[DIRM_SIZE] = "no_such_ardeno_command";
    EXPECT_EQ(dirm_full_from_path(missing), nullptr);
    EXPECT_STREQ(missing, "no_such_ardeno_command");

    char with_slash[DIRM_SIZE] = "./anything";
    EXPECT_EQ(dirm_full_from_path(with_slash), with_slash);
    EXPECT_STREQ(with_slash, "./anything");

    // The search must leave PATH itself uncut.
    EXPECT_STREQ(std::getenv("PATH"), (a.path() + ":" + b.path() + "/").c_str());
    unsetenv("PATH");
    char unset[DIRM_SIZE] = "sh";
    EXPECT_EQ(dirm_full_from_path(unset), nullptr);
    setenv("PATH", saved.c_str(), 1);
}

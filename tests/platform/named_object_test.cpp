/*
 * Checks a named object that one holder at a time can own: create says whether the name was
 * already taken, exists asks without taking it, and a release or the end of the holder's process
 * frees it. The first test steers a real child process over two pipes to show this across
 * processes. Names are looked up within the namespace in VH_NS, which the fixture sets for each
 * test.
 */
#include "platform/named_object.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class NamedObjects : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs apart. A forked child inherits the finished string,
        // so it shares the parent's namespace although its own id differs.
        setenv("VH_NS", ("test." + std::to_string(getpid()) + "." + info->name()).c_str(), 1);
    }
    void TearDown() override { unsetenv("VH_NS"); }
};

TEST_F(NamedObjects, HeldByOneProcessSeenByAnotherFreedAtItsExit) {
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool existed = true;
        plat::NamedObject held = plat::NamedObject::create("VHReport::startup", &existed);
        const char ok = held.valid() && !existed ? 'y' : 'n';
        if (write(toParent[1], &ok, 1) != 1) _exit(2);
        char go = 0;
        // Blocks until the parent has made its checks, which keeps the object held in the
        // meantime.
        if (read(toChild[0], &go, 1) != 1) _exit(3);
        _exit(0); // the kernel frees the object; no destructor runs
    }
    char ok = 0;
    // The child writes its byte after the create, so the checks below cannot run too early.
    ASSERT_EQ(read(toParent[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');

    EXPECT_TRUE(plat::NamedObject::exists("VHReport::startup"));
    EXPECT_FALSE(plat::NamedObject::exists("VhPatchApp"));
    bool existed = false;
    plat::NamedObject second = plat::NamedObject::create("VHReport::startup", &existed);
    EXPECT_FALSE(second.valid());
    EXPECT_TRUE(existed);

    ASSERT_EQ(write(toChild[1], "g", 1), 1);
    int status = 0;
    // Once the child has been waited for, its descriptors are closed, so the next check does not
    // race with its exit.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(plat::NamedObject::exists("VHReport::startup"));
    plat::NamedObject now = plat::NamedObject::create("VHReport::startup", &existed);
    EXPECT_TRUE(now.valid());
    EXPECT_FALSE(existed);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST_F(NamedObjects, ReleaseMoveAndNamespaces) {
    bool existed = true;
    plat::NamedObject a = plat::NamedObject::create("VhClientApp", &existed);
    ASSERT_TRUE(a.valid());
    EXPECT_FALSE(existed);
    plat::NamedObject moved = std::move(a);
    EXPECT_FALSE(a.valid());
    EXPECT_TRUE(plat::NamedObject::exists("VhClientApp")) << "the moved-to object holds it";

    const std::string ns = std::getenv("VH_NS");
    setenv("VH_NS", (ns + ".other").c_str(), 1);
    EXPECT_FALSE(plat::NamedObject::exists("VhClientApp")) << "another namespace sees nothing";
    setenv("VH_NS", (ns + std::string(200, 'n')).c_str(), 1);
    plat::NamedObject longName = plat::NamedObject::create("VhClientApp", &existed);
    EXPECT_TRUE(longName.valid()) << "a namespace too long for an address still works";
    EXPECT_TRUE(plat::NamedObject::exists("VhClientApp"));
    setenv("VH_NS", ns.c_str(), 1);

    // The namespace is the first one again, so this frees the object that moved holds; longName
    // still holds the one under the long namespace.
    moved.release();
    EXPECT_FALSE(plat::NamedObject::exists("VhClientApp"));
}

} // namespace

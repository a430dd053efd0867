// The mkwad tool writes the same bytes as the tests' WAD builder, one file per line with --from.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/dos_tree.h"
#include "support/wad_builder.h"

namespace {

using testsupport::DosTree;

// Pastes the arguments into a shell command as they stand, so callers put quotes around paths and
// let the shell split a description into words. A tool that ends by a signal gives -1, which
// differs from the 0 and 1 the tests expect.
int runMkwad(const std::string& arguments) {
    const std::string command =
        std::string("'") + KESTREL_MKWAD + "' " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Mkwad, WritesTheBuildersBytesFromTheCommandLineAndFromAList) {
    DosTree tree;
    const std::string descriptions[] = {
        "--iwad E1M1 THINGS:10 LINEDEFS:14@0 S_START@0 TROOA1:3*4 S_END@0",
        "--magic=pw --count=-2 --dirofs=99 --truncate=30 PLAYPAL:768",
        "",
    };
    // The list opens with a # line and an empty line; the run must still end with status 0.
    std::string list = "# one WAD per line\n\n";
    for (std::size_t i = 0; i < std::size(descriptions); ++i) {
        list += tree.path("out/deep/L" + std::to_string(i) + ".WAD").string() + " " +
                descriptions[i] + "\n";
    }
    tree.write("list.txt", list);
    ASSERT_EQ(runMkwad("--from '" + tree.path("list.txt").string() + "'"), 0);
    ASSERT_EQ(runMkwad("'" + tree.path("ONE.WAD").string() + "' " + descriptions[0]), 0);
    for (std::size_t i = 0; i < std::size(descriptions); ++i) {
        SCOPED_TRACE(descriptions[i]);
        EXPECT_EQ(tree.read("out/deep/L" + std::to_string(i) + ".WAD"),
                  testsupport::wadBytes(descriptions[i]));
    }
    EXPECT_EQ(tree.read("ONE.WAD"), testsupport::wadBytes(descriptions[0]));
    // A 12-byte header, the lump's 2 bytes and one 16-byte directory entry make 30 bytes.
    EXPECT_EQ(testsupport::wadBytes("E1M1:2").size(), 12U + 2U + 16U);
}

TEST(Mkwad, RefusesDescriptionsItCannotRead) {
    DosTree tree;
    // A huge repeat count (found by fuzzing) is refused, not allocated.
    for (const char* bad :
         {"NAMETOOLONG", "A:x", "A@", "--count=", "--bogus", "A*-1", "PLAYPAL*255555555550"}) {
        SCOPED_TRACE(bad);
        // Exactly 1 is required, so neither a crash (-1) nor a shell that cannot find the tool
        // (127) passes for a refusal.
        EXPECT_EQ(runMkwad("'" + tree.path("BAD.WAD").string() + "' " + bad), 1);
        EXPECT_THROW(testsupport::wadBytes(bad), std::invalid_argument);
    }
}

} // namespace

// Files: the safe writer that replaces its target only when complete, the disk and memory files, and
// the text streams.

#include "platform/core/File.h"
#include "TestDir.h"
#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <set>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

class FileTest : public ::testing::Test {
protected:
    // The failure limit is static and would carry over into the next test; -1 switches it off,
    // also after a test that stopped early.
    void TearDown() override { CSafeFile::InjectWriteFailureAfter(-1); }
    std::string PathOf(const std::string& name) const { return m_temp.Path(name); }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            names.insert(e.path().filename().string());
        return names;
    }
    // Byte i is i * 31 + seed modulo 256: with seed 7 the bytes run 7, 38, 69, and byte 9 is 286 -
    // 256 = 30. As 31 is odd, the pattern repeats only after 256 bytes, so lost or shifted blocks
    // of other lengths show up.
    static Bytes Pattern(std::size_t size, int seed) {
        Bytes b(size);
        for (std::size_t i = 0; i < size; ++i)
            b[i] = static_cast<std::uint8_t>(i * 31 + seed);
        return b;
    }
    // stat follows symbolic links, so for a link this is the mode of its target. The mask drops
    // the file type and keeps the permission bits with set-id and sticky.
    static mode_t ModeOf(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    }
    CTestDir m_temp{"file"};
    // Built from m_temp, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const fs::path m_dir = m_temp.Dir();
};

// Runs fn and returns the cause of the CFileException it throws, or -1 if it throws nothing. Other
// exception types pass through and fail the test. fileName is written only when a CFileException
// is caught, so a name from an earlier call stays otherwise.
template <class Fn> int FileCause(Fn fn, std::string* fileName = nullptr) {
    try {
        fn();
    } catch (const CFileException& e) {
        if (fileName != nullptr)
            *fileName = e.m_strFileName;
        return e.m_cause;
    }
    return -1;
}

} // namespace

TEST_F(FileTest, SafeFileReplacesTheTargetOnlyOnCommitAndKeepsItsPermissions) {
    const std::string path = PathOf("doc.prj");
    WriteWholeFile(path, "old", 3);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    CSafeFile file(path);
    EXPECT_EQ(file.GetFilePath(), path);
    // The temporary file lies in the target's own folder, because a rename can replace a file in
    // one step only within one file system.
    EXPECT_EQ(fs::path(file.GetTempPath()).parent_path(), m_dir);
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // the prefix.
    EXPECT_EQ(fs::path(file.GetTempPath()).filename().string().rfind(".doc.prj.", 0), 0u);
    const Bytes content = Pattern(200000, 1);
    file.Write(content.data(), content.size());
    file.Flush();
    // Even after Flush the new bytes are only in the temporary file; a reader of the target still
    // gets the old content until Commit.
    EXPECT_EQ(ReadWholeFile(path), Bytes({'o', 'l', 'd'}));
    file.Commit();
    EXPECT_TRUE(file.IsCommitted());
    EXPECT_EQ(ReadWholeFile(path), content);
    // The replacement is a new file, so the 0640 set above has to be carried over from the old
    // one.
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(Entries(), std::set<std::string>{"doc.prj"});
}

// A colleague's file in a shared group directory: the owner cannot be kept, the group can.
TEST_F(FileTest, SafeSaveKeepsTheGroupWhenItCannotKeepTheOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "two users are needed: runs as root, which plays both";
    constexpr uid_t kOwner = 54321;
    constexpr uid_t kEditor = 54322;
    constexpr gid_t kEditorGroup = 54323;
    constexpr gid_t kSharedGroup = 54324;
    const std::string path = PathOf("shared.fsm");
    WriteWholeFile(path, "old", 3);
    ASSERT_EQ(::chown(path.c_str(), kOwner, kSharedGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    // The editor is neither owner nor group of the folder, so it needs write access for others to
    // create the temporary file and rename it.
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must end in _exit: returning from here would run the rest of the test program a
    // second time. It reports through its exit status: 0 for a saved file, 1 if it could not
    // change user, 2 if the save threw.
    if (child == 0) {
        // The editor: a member of the shared group only.
        int status = 1;
        // The user changes last, since after setuid the process no longer has the right to set its
        // groups. The shared group is only a supplementary one, so a new file would not get it
        // from the process by itself.
        if (::setgroups(1, &kSharedGroup) == 0 && ::setgid(kEditorGroup) == 0 && ::setuid(kEditor) == 0) {
            try {
                CSafeFile file(path);
                file.Write("new", 3);
                file.Commit();
                status = 0;
            } catch (...) {
                status = 2;
            }
        }
        ::_exit(status);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadWholeFile(path), Bytes({'n', 'e', 'w'}));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The file now belongs to the editor who created the replacement, since an ordinary user
    // cannot give a file away. A member of the shared group may still assign that group, so the
    // group and mode 0664 survive.
    EXPECT_EQ(st.st_uid, kEditor);
    EXPECT_EQ(st.st_gid, kSharedGroup);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(FileTest, NewFileGetsTheDefaultPermissions) {
    // A new file starts from 0666, and the mask 027 takes away group write and all access for
    // others: 0640. The mask belongs to the whole process, so it is put back before the check.
    mode_t mask = ::umask(027);
    const std::string path = PathOf("new.fsm");
    WriteWholeFile(path, "x", 1);
    ::umask(mask);
    EXPECT_EQ(ModeOf(path), 0640u);
}

TEST_F(FileTest, FailedSaveLeavesTheOldFileAsItWasAndNoTemporaryFile) {
    const std::string path = PathOf("machine.fsm");
    const Bytes old = Pattern(150000, 7);
    WriteWholeFile(path, old.data(), old.size());

    // The archive writes 100 strings of 3000 characters, at least 300000 bytes, so even the limit
    // of 299999 is passed. The values around 65536 put the failure just before, at and just after
    // a 64 KiB boundary.
    for (std::int64_t failAfter : {0, 1, 1000, 65535, 65536, 65537, 200000, 299999}) {
        SCOPED_TRACE(failAfter);
        CSafeFile::InjectWriteFailureAfter(failAfter);
        std::string fileName;
        int cause = FileCause(
            [&] {
                // File and archive live inside the lambda, so both are destroyed before the folder
                // is checked. The failure may surface in a write, in Close or in Commit, and the
                // lambda covers them all.
                CSafeFile file(path);
                CArchive ar(&file, CArchive::store);
                for (int i = 0; i < 100; ++i)
                    ar << std::string(3000, static_cast<char>('a' + i % 26));
                ar.Close();
                file.Commit();
            },
            &fileName);
        EXPECT_EQ(cause, CFileException::diskFull);
        // The exception names the document the user knows, not the temporary file on which the
        // write failed.
        EXPECT_EQ(fileName, path);
        EXPECT_EQ(ReadWholeFile(path), old);
        EXPECT_EQ(Entries(), std::set<std::string>{"machine.fsm"});
    }
    CSafeFile::InjectWriteFailureAfter(-1);
}

TEST_F(FileTest, AFailedWriteCannotBeCommittedLater) {
    const std::string path = PathOf("a.unt");
    WriteWholeFile(path, "old", 3);
    // Two bytes are allowed, so the write of three below fails part way.
    CSafeFile::InjectWriteFailureAfter(2);
    CSafeFile file(path);
    EXPECT_EQ(FileCause([&] { file.Write("new", 3); }), CFileException::diskFull);
    // With the injection off, the next write could succeed on its own. The file has to remember
    // its first failure, or Commit would put a damaged file in place of the old one.
    CSafeFile::InjectWriteFailureAfter(-1);
    EXPECT_EQ(FileCause([&] { file.Write("x", 1); }), CFileException::diskFull);
    EXPECT_EQ(FileCause([&] { file.Commit(); }), CFileException::diskFull);
    EXPECT_EQ(ReadWholeFile(path), Bytes({'o', 'l', 'd'}));
}

// Committed together, the files replace their targets in order up to the first that fails; it and
// the files after it leave their targets as they were and nothing temporary behind.
TEST_F(FileTest, FilesCommittedTogetherStopAtTheFirstFailure) {
    const std::vector<std::string> names = {"m.str", "m.iod", "m.h"};
    for (const bool failWrite : {true, false}) {
        SCOPED_TRACE(failWrite ? "a failed write" : "a failed rename");
        for (const std::string& name : names)
            WriteWholeFile(PathOf(name), "old", 3);
        std::vector<std::unique_ptr<CSafeFile>> files;
        for (const std::string& name : names) {
            files.push_back(std::make_unique<CSafeFile>(PathOf(name)));
            files.back()->Write("new", 3);
        }
        if (failWrite) {
            // This file already holds 3 bytes, so with a limit of 3 the next single byte fails.
            CSafeFile::InjectWriteFailureAfter(3);
            EXPECT_THROW(files[1]->Write("!", 1), CFileException);
            CSafeFile::InjectWriteFailureAfter(-1);
        } else {
            // A rename cannot replace a directory that has something in it. The swap comes after
            // the safe files are opened, because opening one on a directory is refused at once.
            fs::remove(PathOf("m.iod"));
            fs::create_directories(PathOf("m.iod") + "/inside");
        }
        const int cause = FileCause([&] {
            CSafeFile::CommitTogether({files[0].get(), files[1].get(), files[2].get()});
        });
        EXPECT_NE(cause, 0);
        EXPECT_TRUE(files[0]->IsCommitted());
        EXPECT_FALSE(files[1]->IsCommitted());
        EXPECT_FALSE(files[2]->IsCommitted());
        // Destroying the uncommitted files removes their temporary files, so this must come before
        // the folder is listed.
        files.clear();
        EXPECT_EQ(ReadWholeFile(PathOf("m.str")), Bytes({'n', 'e', 'w'}));
        // Nothing went wrong with m.h itself; it keeps its old content because it comes after the
        // failed file.
        EXPECT_EQ(ReadWholeFile(PathOf("m.h")), Bytes({'o', 'l', 'd'}));
        if (failWrite)
            EXPECT_EQ(ReadWholeFile(PathOf("m.iod")), Bytes({'o', 'l', 'd'}));
        else
            EXPECT_TRUE(fs::is_directory(PathOf("m.iod") + "/inside"));
        EXPECT_EQ(Entries(), std::set<std::string>(names.begin(), names.end()));
        fs::remove_all(PathOf("m.iod"));
    }
}

TEST_F(FileTest, SafeFileWithoutCommitLeavesNothingBehind) {
    const std::string path = PathOf("never.tml");
    {
        CSafeFile file(path);
        file.Write("abc", 3);
    }
    // Leaving the scope without Commit removes the temporary file, and the target is not created.
    EXPECT_TRUE(Entries().empty());
    {
        CSafeFile file(path);
        file.Write("abc", 3);
        file.Discard();
        // After Discard there is no file left to write to, so a further write must throw instead
        // of losing data silently.
        EXPECT_THROW(file.Write("d", 1), CFileException);
    }
    EXPECT_TRUE(Entries().empty());
}

// Replaced, replaced through a link, never touched and new: a restore puts each back as it was,
// a release keeps the new contents; neither leaves anything beside them.
TEST_F(FileTest, FilesKeptAsideAreRestoredOrReleased) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        // The passes leave different files behind, so each starts from an empty folder.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        WriteWholeFile(PathOf("a.fsm"), "old a", 5);
        WriteWholeFile(PathOf("b.fsm"), "old b", 5);
        WriteWholeFile(PathOf("real.unt"), "old r", 5);
        fs::create_symlink(PathOf("real.unt"), PathOf("link.unt"));
        {
            CFilesAside aside;
            // new.prj does not exist yet. Keep accepts that and must remember it, so that a
            // restore can delete the file made later.
            for (const char* name : {"a.fsm", "b.fsm", "link.unt", "new.prj"})
                aside.Keep(PathOf(name));
            for (const char* name : {"a.fsm", "link.unt", "new.prj"})
                WriteWholeFile(PathOf(name), "new", 3);
            if (restore)
                aside.Restore();
            else
                aside.Release();
        }
        const Bytes fresh{'n', 'e', 'w'};
        EXPECT_EQ(ReadWholeFile(PathOf("a.fsm")), restore ? Bytes({'o', 'l', 'd', ' ', 'a'}) : fresh);
        EXPECT_EQ(ReadWholeFile(PathOf("b.fsm")), Bytes({'o', 'l', 'd', ' ', 'b'}));
        // The write went through link.unt, so the restore has to put the old content back into
        // real.unt and leave the link a link.
        EXPECT_EQ(ReadWholeFile(PathOf("real.unt")), restore ? Bytes({'o', 'l', 'd', ' ', 'r'}) : fresh);
        EXPECT_TRUE(fs::is_symlink(PathOf("link.unt")));
        std::set<std::string> expected{"a.fsm", "b.fsm", "link.unt", "real.unt"};
        if (!restore)
            expected.insert("new.prj");
        EXPECT_EQ(Entries(), expected);
    }
    // Without a word the files go back.
    {
        CFilesAside aside;
        aside.Keep(PathOf("a.fsm"));
        WriteWholeFile(PathOf("a.fsm"), "x", 1);
    }
    // The last pass above released its files, so a.fsm held "new" when it was kept here. Getting
    // "new" back instead of "x" shows that the destructor restores.
    EXPECT_EQ(ReadWholeFile(PathOf("a.fsm")), Bytes({'n', 'e', 'w'}));
}

TEST_F(FileTest, SavingThroughASymbolicLinkUpdatesTheLinkedFile) {
    const std::string real = PathOf("real.prj");
    const std::string link = PathOf("link.prj");
    WriteWholeFile(real, "old", 3);
    fs::create_symlink(real, link);
    // Renaming onto the link's own name would turn it into a regular file and leave real.prj old,
    // so the link has to be followed first.
    WriteWholeFile(link, "new", 3);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real), Bytes({'n', 'e', 'w'}));
}

TEST_F(FileTest, OpenFailuresCarryTheCauseAndTheFullPath) {
    const std::string missing = PathOf("missing.fsm");
    std::string name;
    EXPECT_EQ(FileCause([&] { CDiskFile f(missing); }, &name), CFileException::fileNotFound);
    EXPECT_EQ(name, missing);
    EXPECT_EQ(FileCause([&] { CDiskFile f(m_dir.string()); }), CFileException::accessDenied);
    // The folder for the temporary file is missing, yet the error must name the requested path.
    EXPECT_EQ(FileCause([&] { CSafeFile f(PathOf("no/such/dir.fsm")); }, &name),
              CFileException::fileNotFound);
    EXPECT_EQ(name, PathOf("no/such/dir.fsm"));
    EXPECT_EQ(FileCause([&] { CSafeFile f(m_dir.string()); }), CFileException::accessDenied);
    // missing.fsm does not exist, so the system reports ENOENT for the path below it. Were it a
    // regular file, the error would be ENOTDIR, which maps to badPath.
    EXPECT_EQ(FileCause([&] { CDiskFile f(PathOf("missing.fsm/x")); }), CFileException::fileNotFound);

    // A FIFO is not a document, and opening it must not wait for a writer.
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(FileCause([&] { CDiskFile f(fifo); }), CFileException::invalidFile);

    if (::geteuid() != 0) { // root reads and writes everything
        const std::string locked = PathOf("locked.fsm");
        WriteWholeFile(locked, "x", 1);
        ASSERT_EQ(::chmod(locked.c_str(), 0400), 0);
        // A write-protected file is not replaced, although its folder would allow the rename.
        EXPECT_EQ(FileCause([&] { WriteWholeFile(locked, "y", 1); }), CFileException::accessDenied);
        EXPECT_EQ(ReadWholeFile(locked), Bytes({'x'}));
        // With no permission bits left, reading is refused as well; 0400 above blocked only the
        // writing.
        ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
        EXPECT_EQ(FileCause([&] { CDiskFile f(locked); }), CFileException::accessDenied);
    }
}

TEST(FileException, CauseFromErrno) {
    // Several system errors share one cause, such as EACCES, EPERM and EROFS for accessDenied.
    // EINVAL has no cause of its own and falls to genericException.
    const std::pair<int, int> cases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENFILE, CFileException::tooManyOpenFiles},
        {ENAMETOOLONG, CFileException::badPath},
        {ENOTDIR, CFileException::badPath},
        {EIO, CFileException::hardIO},
        {ESPIPE, CFileException::badSeek},
        {EINVAL, CFileException::genericException},
    };
    for (auto [err, cause] : cases) {
        SCOPED_TRACE(err);
        EXPECT_EQ(CFileException::CauseFromErrno(err), cause);
    }
}

TEST(TextOutput, EveryLineFeedBecomesCrLf) {
    // The conversion looks at line feeds alone. A text that already has "\r\n" therefore gains a
    // second carriage return, and a lone "\r" passes unchanged, so callers should write plain
    // "\n".
    const std::pair<std::string, std::string> cases[] = {
        {"a\nb", "a\r\nb"},       {"\n\n", "\r\n\r\n"},           {"cr lf\r\n", "cr lf\r\r\n"},
        {"lone\rcr", "lone\rcr"}, {"no line end", "no line end"},
    };
    for (const auto& [in, out] : cases) {
        CMemFile file;
        CTextOutput text(file);
        text << in;
        text.Close();
        EXPECT_EQ(std::string(file.Data().begin(), file.Data().end()), out);
    }
}

TEST(TextOutput, NumbersInTheDefaultForms) {
    CMemFile file;
    CTextOutput text(file);
    // The smallest signed and the largest unsigned 64-bit values show that no digit or sign is
    // lost in a narrower type.
    text << -5 << ' ' << 4294967295u << ' ' << LLONG_MIN << ' ' << ULLONG_MAX << '\n';
    const double doubles[] = {0.0,         -2.0,   1.5,     0.1,     100000.0, 1e6,
                              123456789.0, 0.0001, 0.00001, 1.0 / 3, 2.5e-300};
    std::string expected = "-5 4294967295 -9223372036854775808 18446744073709551615\r\n";
    for (double d : doubles) {
        text << d << ';';
        char buf[64];
        // %g keeps six significant digits and drops trailing zeros: 100000.0 gives 100000, 1e6
        // gives 1e+06 and 123456789.0 gives 1.23457e+08.
        std::snprintf(buf, sizeof buf, "%g;", d);
        expected += buf;
    }
    text.Close();
    EXPECT_EQ(std::string(file.Data().begin(), file.Data().end()), expected);
    // The expected text comes from snprintf, so this literal piece pins down the form itself,
    // including the decimal point.
    EXPECT_NE(expected.find(";1e+06;1.23457e+08;0.0001;1e-05;0.333333;"), std::string::npos);
}

TEST_F(FileTest, TextOutputToAPathReplacesTheFileOnlyOnClose) {
    const std::string path = PathOf("out.h");
    WriteWholeFile(path, "old", 3);
    {
        CTextOutput text(path);
        text << "#define A 1\n";
        EXPECT_EQ(text.GetFilePath(), path);
    }
    // The first writer went out of scope without Close, so its line was dropped and the old file
    // stayed.
    EXPECT_EQ(ReadWholeFile(path), Bytes({'o', 'l', 'd'}));
    {
        CTextOutput text(path);
        text << "#define A " << 2 << "\n";
        text.Close();
    }
    const std::string written = "#define A 2\r\n";
    EXPECT_EQ(ReadWholeFile(path), Bytes(written.begin(), written.end()));
    EXPECT_EQ(Entries(), std::set<std::string>{"out.h"});
}

TEST(TextInput, LinesEndWithCrLfOrLf) {
    // Only a line feed ends a line, and one carriage return right before it is dropped; elsewhere,
    // even at the end of the text, it is kept. A last line without a line feed still counts, while
    // a final line feed adds no empty line: "a\n" gives one line, "\n" one empty line and "" none.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
        {"in\rside\n", {"in\rside"}},
        {"last\r", {"last\r"}},
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(text);
        CTextInput input = CTextInput::FromText(text);
        std::vector<std::string> read;
        std::string line;
        while (input.ReadLine(line))
            read.push_back(line);
        EXPECT_EQ(read, lines);
    }
}

TEST_F(FileTest, TextInputReadsAFileAndWholeFilesRoundTrip) {
    const std::string path = PathOf("StringRes.txt");
    // The two lines end differently on purpose, so both endings are read from a real file too.
    const std::string content = "1 \"one\"\r\n2 \"two\"\n";
    WriteWholeFile(path, content.data(), content.size());
    CTextInput input(path);
    std::string line;
    ASSERT_TRUE(input.ReadLine(line));
    EXPECT_EQ(line, "1 \"one\"");
    ASSERT_TRUE(input.ReadLine(line));
    EXPECT_EQ(line, "2 \"two\"");
    EXPECT_FALSE(input.ReadLine(line));

    // A length of zero must still replace the earlier content and leave an empty file.
    WriteWholeFile(path, "", 0);
    EXPECT_TRUE(ReadWholeFile(path).empty());
    EXPECT_THROW(CTextInput(PathOf("none.txt")), CFileException);
}

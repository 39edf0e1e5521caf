// The texts the user sees when a document fails to open or save.

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

TEST(DocumentErrorText, ArchiveFormatCausesAreUnexpectedFormat) {
    for (int cause = 0; cause <= 7; ++cause) {
        SCOPED_TRACE(cause);
        // Causes 3, 5, 6 and 7 are expected to read as a format problem, with the same text for
        // opening and saving. Causes 0, 1, 2 and 4 get the general text of the operation.
        bool format = cause == 3 || cause == 5 || cause == 6 || cause == 7;
        auto error = std::make_exception_ptr(CArchiveException(cause, "/x.fsm"));
        EXPECT_EQ(DocumentErrorText(error, false),
                  format ? "Unexpected file format." : "Failed to open document.");
        // Saving adds the exception's what() after a line feed for the general causes, while
        // opening leaves it out.
        EXPECT_EQ(DocumentErrorText(error, true), format ? std::string("Unexpected file format.")
                                                         : "Failed to save document.\n" +
                                                               std::string(CArchiveException(cause, "/x.fsm").what()));
        std::string text;
        // GetErrorMessage returns true just for the format causes, which tells a caller whether
        // the exception has a text of its own.
        EXPECT_EQ(CArchiveException(cause).GetErrorMessage(text), format);
    }
}

// A failed save named neither the file nor why.
TEST(DocumentErrorText, FailedSaveNamesTheFileAndTheCause) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        const char* opening;
        const char* saving;
    };
    // A file exception with its own text replaces both sentences. Without one, saving appends
    // what(), where system error 28 shows up as "No space left on device". The other exception
    // types, and a null pointer that holds no exception, get the bare sentence.
    const Case cases[] = {
        {"file exception", std::make_exception_ptr(CFileException(CFileException::diskFull, 28, "/x")),
         "Failed to open document.", "Failed to save document.\nFile error (disk full, No space left on device): /x"},
        {"file exception with its own text",
         std::make_exception_ptr(
             CFileException(CFileException::genericException, "/x", "Objects do not match.")),
         "Objects do not match.", "Objects do not match."},
        {"invalid argument", std::make_exception_ptr(CInvalidArgException()), "Failed to open document.",
         "Failed to save document."},
        {"memory", std::make_exception_ptr(CMemoryException()), "Failed to open document.",
         "Failed to save document."},
        {"allocation", std::make_exception_ptr(std::bad_alloc()), "Failed to open document.",
         "Failed to save document."},
        {"anything else", std::make_exception_ptr(std::runtime_error("x")), "Failed to open document.",
         "Failed to save document."},
        {"none", nullptr, "Failed to open document.", "Failed to save document."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DocumentErrorText(c.error, false), c.opening);
        EXPECT_EQ(DocumentErrorText(c.error, true), c.saving);
    }
}

TEST(Exceptions, WhatNamesTheCauseAndTheFile) {
    EXPECT_STREQ(CArchiveException(CArchiveException::badIndex, "/p/a.fsm").what(),
                 "Archive error (bad index): /p/a.fsm");
    // Here only the path is looked for, so the wording around it may change.
    EXPECT_NE(
        std::string(CFileException(CFileException::fileNotFound, 2, "/p/b.fsm").what()).find("/p/b.fsm"),
        std::string::npos);
}

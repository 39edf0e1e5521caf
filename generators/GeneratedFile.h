#pragma once
// Writing one generated text file: it replaces its old copy only when the body wrote it whole.

#include "platform/core/Types.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSafeFile;
class CTextOutput;

// Runs the body on the file and commits it when the body returns TRUE. A body that returns FALSE
// has said why; a file that cannot be opened or written is reported with the file error's text.
// Either way the old copy stays and the result is false.
bool WriteGeneratedFile(const std::string& path, const std::function<BOOL(CTextOutput&)>& body);

// Generated files written one after another and committed together, with the outcome of one
// WriteGeneratedFile after another: their flushes to disk only run at once. Files not committed are
// discarded when the set ends.
class CGeneratedFiles {
public:
    CGeneratedFiles();
    ~CGeneratedFiles();
    CGeneratedFiles(const CGeneratedFiles&) = delete;
    CGeneratedFiles& operator=(const CGeneratedFiles&) = delete;

    // Runs the body on the file, which then waits for Commit. When the body fails or the file
    // cannot be written (said as WriteGeneratedFile says it), the waiting files are committed first,
    // as they would have been one by one, and the result is false.
    bool Write(const std::string& path, const std::function<BOOL(CTextOutput&)>& body);
    // Commits the waiting files; at the first that cannot replace its target the failure is reported,
    // it and those after it keep their old copies, and the result is false.
    bool Commit();
    // The files committed so far, in order.
    const std::vector<std::string>& GetCommitted() const { return m_committed; }

private:
    struct Waiting {
        std::string path; // as the caller named it
        std::unique_ptr<CSafeFile> file;
    };
    std::vector<Waiting> m_waiting;
    std::vector<std::string> m_committed;
};

// Reports a build that could not write its files: "Build failed: " and the reason.
void ReportBuildFailure(const std::string& reason);

// Adds an error to the open project's check messages; without a project it goes nowhere.
void AddProjectError(const std::string& text);

// The text that tells the user what went wrong: the exception's own message where it has one.
std::string TextOf(const std::exception& error);

#pragma once
// Writing one generated text file: it replaces its old copy only when the body wrote it whole.

#include "platform/core/Types.h"

#include <exception>
#include <functional>
#include <string>

class CTextOutput;

// Runs the body on the file and commits it when the body returns TRUE. A body that returns FALSE
// has said why; a file that cannot be opened or written is reported with the file error's text.
// Either way the old copy stays and the result is false.
bool WriteGeneratedFile(const std::string& path, const std::function<BOOL(CTextOutput&)>& body);

// Reports a build that could not write its files: "Build failed: " and the reason.
void ReportBuildFailure(const std::string& reason);

// Adds an error to the open project's check messages; without a project it goes nowhere.
void AddProjectError(const std::string& text);

// The text that tells the user what went wrong: the exception's own message where it has one.
std::string TextOf(const std::exception& error);

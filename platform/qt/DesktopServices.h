#pragma once
// The desktop around the program: the clipboard (text, RTF, a metafile with a bitmap beside it),
// starting a program without a shell, and opening a help file with the desktop's viewer.

#include <QImage>

#include <string>
#include <vector>

// The clipboard's MIME types of the formats the program exchanges.
inline constexpr const char* kMimeRtf = "text/rtf";
inline constexpr const char* kMimeEmf = "image/x-emf";

// Model text (8-bit) as plain text.
void CopyTextToClipboard(const std::string& text);
// Rich Text Format bytes, with the plain text beside them for programs that take no RTF.
void CopyRtfToClipboard(const std::string& rtf, const std::string& plainText);
// An enhanced metafile's bytes with a picture of it for programs that take no metafile.
void CopyMetafileToClipboard(const std::vector<unsigned char>& emf, const QImage& picture);

// Starts the program with each argument as one element of its argument list; no shell reads them.
// False, with nothing started, when it cannot be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory = {});

// Opens the file with the desktop's viewer. A missing file or a viewer that cannot be started is told
// to the user (messages 9842 and 9843 of the string table, given as texts) and gives false.
bool OpenHelpFile(const std::string& path, const std::string& missingText, const std::string& failedText);

/*
 * Holds the pointer through which the program reaches its application services, and an in-memory
 * application that answers while none is installed. Lookups of projects and templates go through
 * App(), though a current project document takes precedence; status texts go to Ui(). CHeadlessApp
 * logs operations such as RefreshNameLists in m_calls and keeps settings and window rectangles in
 * maps. CScopedHeadlessApp swaps such an object in and restores the saved pointer on exit, so
 * nested scopes must end in reverse order.
 */
#include "model/services/AppServices.h"

#include "model/services/CurrentProject.h"
#include "model/support/ParseNumber.h"
#include "model/support/StringTable.h"
#include "platform/core/UiServices.h"

#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {
// An export writes the support files every time: one that is already there as it would be written
// is not truncated and written again.
bool HoldsBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::uintmax_t size = 0;
    // A size that cannot be had or that differs settles the answer without reading the file.
    if (!GetFileSize(path, size) || size != bytes.size())
        return false;
    try {
        return ReadWholeFile(path) == bytes;
    } catch (const CException&) {
        // Unreadable counts as different, so the caller goes on to write the file, and that write
        // decides between success and failure.
        return false;
    }
}
} // namespace

bool CopyXmlSupportFilesBetween(const std::string& from, const std::string& to) {
    if (from.empty())
        return false;
    // The loop stops at the first file that fails; one copied before it stays in the target
    // directory.
    for (const char* name : kXmlSupportFiles) {
        try {
            // From the program's own folder to the export's.
            const std::vector<std::uint8_t> bytes =
                ReadWholeFile((std::filesystem::path(from) / name).string(), PathForm::System);
            const std::string target = (std::filesystem::path(to) / name).string();
            if (!HoldsBytes(target, bytes))
                WriteWholeFile(target, bytes.data(), bytes.size());
        } catch (const CException&) {
            return false;
        }
    }
    return true;
}

namespace {
IAppServices* g_pServices = nullptr;

CHeadlessApp& DefaultApp() {
    // Built on first use and kept until the program ends, so its calls and settings survive a
    // switch to other services and back.
    static CHeadlessApp app;
    return app;
}

std::string Trim(const std::string& text) {
    // The carriage return is trimmed too, so text with CRLF line ends loses it after the split at
    // the newline. For " ab\r" begin is 1 and end is 2, which gives substr(1, 2), "ab".
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}
} // namespace

IAppServices& App() {
    return g_pServices != nullptr ? *g_pServices : DefaultApp();
}

void SetAppServices(IAppServices* services) {
    // Only the address is kept: the object must stay alive until another one, or null, is
    // installed.
    g_pServices = services;
}

ICurrentProject* GetCurrentProject() {
    // A project being made, opened or imported is not the application's yet; what its objects
    // report and remove belongs to it.
    if (ICurrentProject* document = GetCurrentPrjDoc())
        return document;
    return App().GetCurrentProject();
}

ITemplate* FindTemplateByName(const std::string& name) {
    return App().GetTemplateMap().Lookup(name);
}

void SetStatusString(const std::string& text) {
    Ui().SetStatusText(text);
}

void SetStatusText(UINT stringId) {
    std::string text;
    if (LoadString(stringId, text))
        Ui().SetStatusText(text);
}

// --- CHeadlessApp ---

void CHeadlessApp::Record(std::string name, std::string text, int value) {
    m_calls.push_back({std::move(name), std::move(text), value});
}

std::vector<CHeadlessApp::Call> CHeadlessApp::CallsOf(const std::string& name) const {
    std::vector<Call> calls;
    for (const Call& call : m_calls) {
        if (call.name == name)
            calls.push_back(call);
    }
    return calls;
}

// Settings are kept as text, so an entry that does not parse as a number gives the default just as
// a missing one does.
int CHeadlessApp::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
    auto it = m_settings.find({section, entry});
    int value = 0;
    if (it == m_settings.end() || !ParseInt(it->second, &value))
        return defaultValue;
    return value;
}

bool CHeadlessApp::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    // This is the map the string functions use: after writing 7, GetProfileString returns "7" for
    // the same entry.
    m_settings[{section, entry}] = std::to_string(value);
    return true;
}

std::string CHeadlessApp::GetProfileString(const std::string& section, const std::string& entry,
                                           const std::string& defaultValue) {
    auto it = m_settings.find({section, entry});
    return it != m_settings.end() ? it->second : defaultValue;
}

bool CHeadlessApp::WriteProfileString(const std::string& section, const std::string& entry,
                                      const std::string& value) {
    m_settings[{section, entry}] = value;
    return true;
}

bool CHeadlessApp::LoadSettings(const std::string& text, std::string& error) {
    std::size_t start = 0;
    int lineNumber = 0;
    // The last line needs no newline: its end becomes the text size, start then becomes size + 1,
    // and the loop ends. For "a\n" a second pass sees an empty line and skips it.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++lineNumber;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The comment is cut before the line is parsed, so a value cannot contain '#'.
        std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        line = Trim(line);
        if (line.empty())
            continue;
        std::size_t slash = line.find('/');
        std::size_t equals = line.find('=');
        // The first slash must come before the first equals sign with at least one character
        // between them. "a/b=1" has them at 1 and 3 and passes, since 3 is not below 1 + 2; "a/=1"
        // has the equals sign at 2 and is refused. Later equals signs belong to the value.
        if (slash == std::string::npos || equals == std::string::npos || slash == 0 || equals < slash + 2) {
            // Settings from the lines before the bad one stay in the map.
            error = "line " + std::to_string(lineNumber) + ": expected section/entry=value: " + line;
            return false;
        }
        m_settings[{Trim(line.substr(0, slash)), Trim(line.substr(slash + 1, equals - slash - 1))}] =
            Trim(line.substr(equals + 1));
    }
    return true;
}

void CHeadlessApp::RefreshNameLists(int dictKind) {
    Record("RefreshNameLists", {}, dictKind);
}

void CHeadlessApp::ResetNameLists() {
    Record("ResetNameLists");
}

bool CHeadlessApp::CopyXmlSupportFiles(const std::string& directory) {
    Record("CopyXmlSupportFiles", directory);
    // With no support directory set this succeeds without copying, whereas
    // CopyXmlSupportFilesBetween returns false for an empty source.
    return m_supportDir.empty() || CopyXmlSupportFilesBetween(m_supportDir, directory);
}

void CHeadlessApp::NotifyProjectDocChanged(CDocument*, WORD flag) {
    Record("NotifyProjectDocChanged", {}, flag);
}

void CHeadlessApp::LoadWindowRects(const std::string& fileName) {
    Record("LoadWindowRects", fileName);
}

void CHeadlessApp::SaveWindowRects(const std::string& fileName) {
    Record("SaveWindowRects", fileName);
}

void CHeadlessApp::RenameWindowRect(const std::string& oldPath, const std::string& newPath) {
    Record("RenameWindowRect", oldPath + "|" + newPath);
}

void CHeadlessApp::SetWindowRect(const std::string& key, const CRect& rect) {
    Record("SetWindowRect", key);
    m_windowRects[key] = rect;
}

CRect CHeadlessApp::GetWindowRect(const std::string& key) const {
    const auto it = m_windowRects.find(key);
    return it != m_windowRects.end() ? it->second : CRect();
}

CDocument* CHeadlessApp::OpenDocumentFile(const std::string& path) {
    Record("OpenDocumentFile", path);
    // The entry stays in the map, so opening the path again returns the same document.
    auto it = m_opened.find(path);
    return it != m_opened.end() ? it->second : nullptr;
}

// --- CScopedHeadlessApp ---

CScopedHeadlessApp::CScopedHeadlessApp() : m_previous(g_pServices) {
    // The initializer list has saved the old pointer before this line overwrites it. It is null
    // when the default application was in use, and installing null later brings that one back.
    SetAppServices(&m_app);
}

CScopedHeadlessApp::~CScopedHeadlessApp() {
    // The destructor body runs before m_app is destroyed, so the pointer is moved off it in time.
    SetAppServices(m_previous);
}

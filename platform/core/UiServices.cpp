#include "platform/core/UiServices.h"

#include "platform/core/FileSystem.h"

#include "platform/core/CodePage.h"

#include <atomic>
#include <filesystem>
#include <system_error>
#include <cctype>
#include <utility>

namespace {

CHeadlessUi& DefaultUi() {
    static CHeadlessUi ui;
    return ui;
}

std::atomic<IUiServices*> g_installed{nullptr};

bool IsButtonOf(int answer, UINT style) {
    for (int button : MessageBoxButtons(style))
        if (button == answer)
            return true;
    return false;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// True when the last component of the path has no extension of its own.
bool LacksExtension(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0;
}

} // namespace

std::vector<int> MessageBoxButtons(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int DefaultMessageBoxAnswer(UINT style) {
    const std::vector<int> buttons = MessageBoxButtons(style);
    const std::size_t index = (style & MB_DEFMASK) >> 8;
    // A default beyond the box's buttons falls back to the first, as the system's boxes do.
    return index < buttons.size() ? buttons[index] : buttons.front();
}

bool MessageBoxAnswerFromWord(std::string_view word, int& answer) {
    static const std::pair<std::string_view, int> words[] = {
        {"yes", IDYES},     {"no", IDNO},       {"ok", IDOK},         {"cancel", IDCANCEL},
        {"abort", IDABORT}, {"retry", IDRETRY}, {"ignore", IDIGNORE},
    };
    for (const auto& [name, id] : words) {
        if (word == name) {
            answer = id;
            return true;
        }
    }
    return false;
}

IUiServices& Ui() {
    IUiServices* installed = g_installed.load();
    return installed != nullptr ? *installed : DefaultUi();
}

void SetUiServices(IUiServices* services) {
    g_installed.store(services);
}

// --- CHeadlessUi ---

void CHeadlessUi::Record(Shown s) {
    ReportPendingStatus();
    m_history.push_back(std::move(s));
    if (m_onShown != nullptr)
        m_onShown(m_history.back());
}

void CHeadlessUi::ReportPendingStatus() {
    if (!m_statusPending)
        return;
    m_statusPending = false;
    if (m_onShown != nullptr)
        m_onShown(m_history.back());
}

int CHeadlessUi::MessageBox(const std::string& text, UINT style, const std::string&) {
    int answer = DefaultMessageBoxAnswer(style);
    if (m_nextAnswer < m_answers.size()) {
        int scripted = m_answers[m_nextAnswer++];
        // A box can only answer with one of its own buttons; a script that does not fit gets the
        // default rather than an answer the caller never expects.
        if (IsButtonOf(scripted, style))
            answer = scripted;
    }
    Record({"message", text, style, answer});
    return answer;
}

void CHeadlessUi::Beep(UINT soundType) {
    Record({"beep", {}, soundType, 0});
}

// A status text that nothing followed yet is replaced, not added: a long operation sets one for
// every step, and only the latest was ever to be seen.
void CHeadlessUi::SetStatusText(const std::string& text) {
    m_status = text;
    if (m_statusPending) {
        m_history.back().text = text;
        return;
    }
    m_history.push_back({"status", text, 0, 0});
    m_statusPending = true;
}

bool CHeadlessUi::TakeFile(const FileDialogRequest& request, std::string& path, int& chosenFilter) {
    std::string answer;
    chosenFilter = request.filterIndex;
    if (m_nextPath < m_paths.size()) {
        if (m_nextPath < m_filters.size() && m_filters[m_nextPath] != 0)
            chosenFilter = m_filters[m_nextPath];
        answer = m_paths[m_nextPath++];
    }
    if (answer.empty())
        return false;
    // As the save dialog does: a name typed without extension gets the default one.
    if (request.save && !request.defaultExtension.empty() && LacksExtension(answer))
        answer += "." + request.defaultExtension;
    path = answer;
    return true;
}

bool CHeadlessUi::AskFileName(const FileDialogRequest& request, std::string& path, int& chosenFilter) {
    std::string answer;
    if (!TakeFile(request, answer, chosenFilter)) {
        Record({"file", {}, request.save ? 1u : 0u, IDCANCEL});
        return false;
    }
    path = answer;
    Record({"file", answer, request.save ? 1u : 0u, IDOK});
    return true;
}

bool IUiServices::AskFiles(const FileDialogRequest& request, FileDialogAnswer& answer) {
    for (;;) {
        std::string path;
        int chosenFilter = 0;
        if (!AskFileName(request, path, chosenFilter) || path.empty())
            return false;
        if (request.check && !request.check(path, false))
            continue; // the dialog stays open: the next answer is the user's next try
        answer.paths = {path};
        answer.chosenFilter = chosenFilter;
        answer.extraButton = false;
        return true;
    }
}

void CHeadlessUi::QueueFiles(std::vector<std::string> paths, bool extraButton, int filter) {
    if (paths.empty()) {
        QueuePath({}, filter);
        return;
    }
    QueuePath(paths.front(), filter);
    m_morePaths.resize(m_paths.size());
    m_extraButtons.resize(m_paths.size(), false);
    m_morePaths.back().assign(paths.begin() + 1, paths.end());
    m_extraButtons.back() = extraButton;
}

// Each refused answer is recorded as a file question of its own, the dialog staying open for the
// next one. Several files are recorded on one line each, the extra button after the first.
bool CHeadlessUi::AskFiles(const FileDialogRequest& request, FileDialogAnswer& answer) {
    for (;;) {
        const std::size_t entry = m_nextPath;
        std::string first;
        int chosenFilter = 0;
        if (!TakeFile(request, first, chosenFilter)) {
            Record({"file", {}, request.save ? 1u : 0u, IDCANCEL});
            return false;
        }
        std::vector<std::string> paths{first};
        if (request.multiple && entry < m_morePaths.size())
            paths.insert(paths.end(), m_morePaths[entry].begin(), m_morePaths[entry].end());
        const bool extra = !request.extraButton.empty() && entry < m_extraButtons.size() && m_extraButtons[entry];
        std::string shown = first + (extra ? " [" + request.extraButton + "]" : std::string());
        for (std::size_t i = 1; i < paths.size(); ++i)
            shown += "\n" + paths[i];
        Record({"file", shown, request.save ? 1u : 0u, IDOK});
        bool accepted = true;
        for (const std::string& path : paths) {
            if (request.check && !request.check(path, extra)) {
                accepted = false;
                break;
            }
        }
        if (!accepted)
            continue;
        answer.paths = std::move(paths);
        answer.chosenFilter = chosenFilter;
        answer.extraButton = extra;
        return true;
    }
}

bool CHeadlessUi::AskFolder(const std::string&, std::string& path) {
    std::string answer;
    if (m_nextPath < m_paths.size())
        answer = m_paths[m_nextPath++];
    if (answer.empty()) {
        Record({"folder", {}, 0, IDCANCEL});
        return false;
    }
    path = answer;
    Record({"folder", answer, 0, IDOK});
    return true;
}

// Blank lines and lines starting with '#' are skipped; an answer word may be followed by a comment.
// "path" takes the rest of the line (without surrounding blanks) as it stands, '#' included, so that
// any file name can be given. Nothing is queued unless the whole script is understood.
bool CHeadlessUi::LoadScript(const std::string& text, std::string& error) {
    std::vector<int> answers;
    struct QueuedFiles {
        std::vector<std::string> paths; // none: cancelled
        bool extraButton = false;
    };
    std::vector<QueuedFiles> paths;
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;

        std::size_t wordEnd = 0;
        while (wordEnd < line.size() && !IsBlank(line[wordEnd]) && line[wordEnd] != '#')
            ++wordEnd;
        std::string word = Lower(line.substr(0, wordEnd));
        std::string rest = Trim(line.substr(wordEnd));

        if (word == "path" || word == "extra-path" || word == "also-path") {
            if (rest.empty()) {
                error = "line " + std::to_string(lineNumber) + ": \"" + word + "\" needs a file or folder name";
                return false;
            }
            // The script is UTF-8 text; inside, a path is model text.
            bool lost = false;
            std::string path = ModelPath(rest, &lost);
            if (lost) {
                error = "line " + std::to_string(lineNumber) + ": \"" + CodePageShowingCodes(rest) +
                        "\" holds characters that windows-1250 cannot hold";
                return false;
            }
            if (word == "also-path") {
                if (paths.empty() || paths.back().paths.empty()) {
                    error = "line " + std::to_string(lineNumber) + ": \"also-path\" follows no path";
                    return false;
                }
                paths.back().paths.push_back(std::move(path));
                continue;
            }
            paths.push_back({{std::move(path)}, word == "extra-path"});
            continue;
        }
        if (!rest.empty() && rest[0] != '#') {
            error = "line " + std::to_string(lineNumber) + ": unexpected text after \"" + word + "\"";
            return false;
        }
        if (word == "cancel-path") {
            paths.emplace_back();
            continue;
        }
        int answer = 0;
        if (!MessageBoxAnswerFromWord(word, answer)) {
            error =
                "line " + std::to_string(lineNumber) + ": unknown answer \"" + line.substr(0, wordEnd) + "\"";
            return false;
        }
        answers.push_back(answer);
    }
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
    for (QueuedFiles& files : paths)
        QueueFiles(std::move(files.paths), files.extraButton);
    return true;
}

std::vector<std::string> CHeadlessUi::Messages() const {
    std::vector<std::string> texts;
    for (const Shown& s : m_history)
        if (s.kind == "message")
            texts.push_back(s.text);
    return texts;
}

// Forgets what was shown; answers not yet taken stay queued.
void CHeadlessUi::Clear() {
    m_statusPending = false;
    m_history.clear();
    m_status.clear();
}

// --- CScopedHeadlessUi ---

CScopedHeadlessUi::CScopedHeadlessUi() : m_previous(g_installed.load()) {
    SetUiServices(&m_ui);
}

CScopedHeadlessUi::~CScopedHeadlessUi() {
    SetUiServices(m_previous);
}

bool RefuseUnheldPath(const std::string& systemPath) {
    // A relative path stands below the current directory, which must be held as well.
    std::error_code ec;
    const std::filesystem::path absolute =
        systemPath.empty() ? std::filesystem::path() : std::filesystem::absolute(systemPath, ec);
    const std::string full = ec ? systemPath : absolute.string();
    bool lost = false;
    CodePageFromUtf8(full, CodePage::Windows1250, &lost);
    if (!lost)
        return false;
    Ui().MessageBox("\"" + CodePageShowingCodes(full) +
                        "\" cannot be used: its name or a folder above it holds characters that "
                        "windows-1250, the code page of the program's texts, cannot hold.",
                    MB_OK | MB_ICONSTOP);
    return true;
}

#include "app/WndRectMap.h"

#include "model/support/TextHelpers.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include <cctype>
#include <charconv>

namespace {

// Far more than the windows of any project; a larger file is not a window file.
constexpr std::uint64_t kMaxWindowFileSize = 1 << 20;

// The file's bytes, or nothing: only a regular file of a bounded size is read, so that a folder, a
// FIFO or a device of that name cannot stop or exhaust the program.
std::string ReadWindowFile(const std::string& path) {
    try {
        CDiskFile file(path);
        if (file.GetLength() > kMaxWindowFileSize)
            return {};
        std::string text(static_cast<std::size_t>(file.GetLength()), '\0');
        text.resize(file.Read(text.data(), text.size()));
        return text;
    } catch (const CException&) {
        return {};
    }
}

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// A reader over the file's bytes that never moves backwards, so no input can make it loop.
struct Reader {
    const std::string& text;
    std::size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    void SkipSpace() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
    }
    bool ReadLong(LONG& value) {
        SkipSpace();
        const char* first = text.data() + pos;
        const char* last = text.data() + text.size();
        const char* digits = first != last && (*first == '+') ? first + 1 : first;
        auto [end, ec] = std::from_chars(digits, last, value);
        if (ec != std::errc() || end == digits)
            return false;
        pos = std::size_t(end - text.data());
        return true;
    }
};

} // namespace

void CWndRectMap::SetAt(const std::string& key, const CRect& rect) {
    const std::string upper = ToUpperAscii(key);
    if (!upper.empty())
        m_entries[upper] = rect;
}

CRect CWndRectMap::Lookup(const std::string& key) const {
    CRect rect;
    Lookup(key, rect);
    return rect;
}

BOOL CWndRectMap::Lookup(const std::string& key, CRect& rect) const {
    auto it = m_entries.find(ToUpperAscii(key));
    if (it == m_entries.end()) {
        rect = CRect();
        return FALSE;
    }
    rect = it->second;
    return TRUE;
}

void CWndRectMap::Remove(const std::string& key) {
    m_entries.erase(ToUpperAscii(key));
}

void CWndRectMap::Rename(const std::string& oldKey, const std::string& newKey) {
    const CRect rect = Lookup(oldKey);
    if (rect.Width() == 0)
        return;
    Remove(oldKey);
    SetAt(newKey, rect);
}

void CWndRectMap::Load(const std::string& path) {
    RemoveAll();
    const std::string text = ReadWindowFile(path);
    Reader in{text};
    for (;;) {
        in.SkipSpace();
        if (in.AtEnd() || text[in.pos] != '"')
            return;
        const std::size_t close = text.find('"', in.pos + 1);
        if (close == std::string::npos)
            return;
        std::string key = Trimmed(text.substr(in.pos + 1, close - in.pos - 1));
        // Earlier builds keyed a window by the file system's UTF-8 name; the keys are upper-cased,
        // so that no file can be asked for: a key that is valid UTF-8 beyond ASCII (which a
        // windows-1250 name with its letters hardly ever is) and that windows-1250 holds is such a
        // key. The next save writes it in windows-1250.
        if (bool lost = false; key != ModelPath(key) && IsValidUtf8(key)) {
            std::string model = ModelPath(key, &lost);
            if (!lost)
                key = std::move(model);
        }
        in.pos = close + 1;
        if (key.empty())
            continue;
        CRect rect;
        if (!in.ReadLong(rect.left) || !in.ReadLong(rect.top) || !in.ReadLong(rect.right) ||
            !in.ReadLong(rect.bottom))
            return;
        SetAt(key, rect);
    }
}

void CWndRectMap::Save(const std::string& path) const {
    std::string text;
    for (const auto& [key, rect] : m_entries) {
        // A quote would end the key early and lose every entry after it on reading.
        if (key.find('"') != std::string::npos)
            continue;
        text += '"' + key + "\" " + std::to_string(rect.left) + ' ' + std::to_string(rect.top) + ' ' +
                std::to_string(rect.right) + ' ' + std::to_string(rect.bottom) + "\r\n";
    }
    try {
        WriteWholeFile(path, text.data(), text.size());
    } catch (const CException&) {
        // The window places are a convenience: an unwritable file keeps the old one.
    }
}

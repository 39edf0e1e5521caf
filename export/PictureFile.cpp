/*
 * Asks where a picture is to be saved and turns the answer into a path and a format. The chosen
 * filter decides between metafile and JPEG, except under the third one, where the path's own
 * ending does.
 */
#include "export/PictureFile.h"

#include "platform/core/UiServices.h"

namespace {

// Whether the last part of the path has an extension.
bool HasExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot right after the last slash begins a name and is no extension: "/tmp/.cfg" has none,
    // "/tmp/a.cfg" has one.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

bool EndsWith(const std::string& text, const char* tail) {
    const std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

} // namespace

BOOL AskPictureFileName(std::string& name, BOOL* isJpeg, const std::string& initialDir,
                        const std::string& prefix) {
    name = prefix + name.substr(0, name.find('.'));
    FileDialogRequest request;
    request.save = true;
    request.filter = kPictureFilter;
    request.filterIndex = 2;
    request.initialPath = initialDir.empty() ? name : initialDir + "/" + name;
    std::string path;
    int chosenFilter = 0;
    if (!Ui().AskFileName(request, path, chosenFilter) || path.empty())
        return FALSE;
    bool jpeg = false;
    const char* extension = nullptr;
    switch (chosenFilter) {
    case 1:
        extension = ".wmf";
        break;
    case 3:
        // Under "All Files" the name says what is written, case-sensitively.
        jpeg = EndsWith(path, "jpg");
        break;
    default:
        extension = ".jpg";
        jpeg = true;
        break;
    }
    // The extension is null under the third filter, so a name typed there is kept as it is.
    if (extension && !HasExtension(path))
        path += extension;
    name = path;
    if (isJpeg)
        *isJpeg = jpeg ? TRUE : FALSE;
    return TRUE;
}

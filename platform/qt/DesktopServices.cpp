/*
 * Passes text, RTF and metafiles to the Qt clipboard, starts detached programs and opens help
 * files, reporting a help file that fails in a message box.
 */
#include "platform/qt/DesktopServices.h"

#include "platform/core/UiServices.h"
#include "platform/qt/TextCodec.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

namespace {

// Replaces the first %1 only; a text without one comes back unchanged.
std::string FormatPath(const std::string& text, const std::string& path) {
    std::string result = text;
    const std::size_t at = result.find("%1");
    if (at != std::string::npos)
        result.replace(at, 2, path);
    return result;
}

} // namespace

void CopyTextToClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(ToQt(text));
}

// Both formats go into one QMimeData because each setMimeData call replaces the whole clipboard
// content. The clipboard takes ownership of the object.
void CopyRtfToClipboard(const std::string& rtf, const std::string& plainText) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeRtf), QByteArray(rtf.data(), qsizetype(rtf.size())));
    data->setText(ToQt(plainText));
    QGuiApplication::clipboard()->setMimeData(data);
}

void CopyMetafileToClipboard(const std::vector<unsigned char>& emf, const QImage& picture) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeEmf),
                  QByteArray(reinterpret_cast<const char*>(emf.data()), qsizetype(emf.size())));
    // A null picture is left out, and the metafile is then offered alone.
    if (!picture.isNull())
        data->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(data);
}

// The program runs on after this one ends. True means it was started and says nothing about its
// exit; an empty working directory means this process's own.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory) {
    QStringList args;
    for (const std::string& argument : arguments)
        args << ToQt(argument);
    return QProcess::startDetached(ToQt(program), args, ToQt(workingDirectory));
}

// A directory counts as missing. The URL needs the absolute path, while the messages show the path
// as given.
bool OpenHelpFile(const std::string& path, const std::string& missingText, const std::string& failedText) {
    const QFileInfo info(QString::fromStdString(path));
    if (!info.isFile()) {
        Ui().MessageBox(FormatPath(missingText, FromQt(info.filePath())), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) {
        Ui().MessageBox(FormatPath(failedText, FromQt(info.filePath())), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

#pragma once
// Reading back printed PDF files with poppler-utils: the page count (pdfinfo) and a page rendered to
// PNG (pdftoppm). A missing reader fails the test naming the package.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <string>

namespace pdf_readers {

// A reader of poppler-utils; the test fails naming the package when it is missing.
inline QString Reader(const char* name) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(path.isEmpty()) << name << " is missing: install the package poppler-utils (scripts/setup.sh)";
    return path;
}

inline int PdfPages(const std::string& pdf) {
    const QString pdfinfo = Reader("pdfinfo");
    if (pdfinfo.isEmpty())
        return -1;
    QProcess process;
    process.start(pdfinfo, {QString::fromStdString(pdf)});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Renders a page to PNG (kept under /tmp for a look) and returns it.
inline QImage RenderPage(const std::string& pdf, int page, const std::string& png) {
    const QString pdftoppm = Reader("pdftoppm");
    if (pdftoppm.isEmpty())
        return {};
    const QString stem = QString::fromStdString(png.substr(0, png.size() - 4));
    QProcess process;
    process.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                             QString::number(page), QStringLiteral("-singlefile"),
                             QString::fromStdString(pdf), stem});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

// The share of dark pixels: a blank page has none.
inline double Ink(const QImage& image) {
    if (image.isNull())
        return 0;
    long dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                ++dark;
    return double(dark) / double(image.width() * image.height());
}

} // namespace pdf_readers

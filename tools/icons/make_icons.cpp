// Writes the application's icons and its recordings' icons, drawn by the
// same code as the window's own icon:  kullerfeld-icons OUTDIR
//   OUTDIR/hicolor/<n>x<n>/apps/io.github.kullerfeld.Kullerfeld.png, n = 32, 48, 64, 128
//   OUTDIR/hicolor/<n>x<n>/mimetypes/application-x-kullerfeld-replay.png, n = 16, 32, 48, 64, 128
//   OUTDIR/kullerfeld.ico: 16, 32, 48 and 256 pixels, for the Windows program
//   OUTDIR/kullerfeld-recording.ico: the same sizes, for its recordings

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtEndian>
#include <cstdio>

#include "window_icon.h"

namespace {

using Drawing = QImage (*)(int size);

QByteArray png(Drawing draw, int size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    draw(size).convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return bytes;
}

// An .ico of PNG images (Windows Vista and later read them at any size):
// a header, one directory entry per image, then the images.
QByteArray ico(Drawing draw, const QList<int>& sizes) {
    QList<QByteArray> images;
    for (int size : sizes) images << png(draw, size);
    QByteArray out;
    const auto put16 = [&out](quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)), put16(quint16(v >> 16)); };
    put16(0);  // reserved
    put16(1);  // an icon
    put16(quint16(sizes.size()));
    quint32 offset = 6 + 16 * quint32(sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const int size = sizes[i];
        out.append(char(size >= 256 ? 0 : size)).append(char(size >= 256 ? 0 : size));  // 0 means 256
        out.append(char(0)).append(char(0));  // no palette, reserved
        put16(1);   // colour planes
        put16(32);  // bits per pixel
        put32(quint32(images[i].size()));
        put32(offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images) out.append(image);
    return out;
}

bool writePngs(const QString& out, Drawing draw, const QList<int>& sizes, const char* context, const char* name) {
    for (int size : sizes) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/%3").arg(out).arg(size).arg(QLatin1String(context));
        const QString file = dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !draw(size).save(file)) {
            std::fprintf(stderr, "kullerfeld-icons: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

bool writeIco(const QString& file, Drawing draw) {
    QFile icon(file);
    if (!icon.open(QIODevice::WriteOnly) || icon.write(ico(draw, {16, 32, 48, 256})) < 0) {
        std::fprintf(stderr, "kullerfeld-icons: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kullerfeld-icons OUTDIR\n");
        return 2;
    }
    using kullerfeld::qt::recordingIconImage;
    using kullerfeld::qt::windowIconImage;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const bool written =
        writePngs(out, windowIconImage, {32, 48, 64, 128}, "apps", "io.github.kullerfeld.Kullerfeld") &&
        writePngs(out, recordingIconImage, {16, 32, 48, 64, 128}, "mimetypes", "application-x-kullerfeld-replay") &&
        writeIco(out + QStringLiteral("/kullerfeld.ico"), windowIconImage) &&
        writeIco(out + QStringLiteral("/kullerfeld-recording.ico"), recordingIconImage);
    return written ? 0 : 1;
}

// Writes the application's icons, drawn by the same code as the window's
// own icon:  kullerfeld-icons OUTDIR
//   OUTDIR/hicolor/<n>x<n>/apps/io.github.kullerfeld.Kullerfeld.png, n = 32, 48, 64, 128
//   OUTDIR/kullerfeld.ico: 16, 32, 48 and 256 pixels, for the Windows program

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtEndian>
#include <cstdio>

#include "window_icon.h"

namespace {

QByteArray png(int size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kullerfeld::shell::windowIconImage(size).convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return bytes;
}

// An .ico of PNG images (Windows Vista and later read them at any size):
// a header, one directory entry per image, then the images.
QByteArray ico(const QList<int>& sizes) {
    QList<QByteArray> images;
    for (int size : sizes) images << png(size);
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

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kullerfeld-icons OUTDIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int size : {32, 48, 64, 128}) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir)) return 1;
        const QString file = dir + QStringLiteral("/io.github.kullerfeld.Kullerfeld.png");
        if (!kullerfeld::shell::windowIconImage(size).save(file)) {
            std::fprintf(stderr, "kullerfeld-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    QFile icon(out + QStringLiteral("/kullerfeld.ico"));
    if (!icon.open(QIODevice::WriteOnly) || icon.write(ico({16, 32, 48, 256})) < 0) {
        std::fprintf(stderr, "kullerfeld-icons: cannot write %s\n", qPrintable(icon.fileName()));
        return 1;
    }
    return 0;
}

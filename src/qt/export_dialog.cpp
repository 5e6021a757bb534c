/*
 * Opens a save dialog and returns at once; the answer arrives later through the callback, which a
 * cancel never reaches. Paths pass between Qt's text and the player's byte strings through QFile's
 * encoding in both directions.
 */
#include "export_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <array>

namespace kullerfeld::qt {

namespace {

// The filter text is both what the list shows and the key by which the picked format is found
// again.
struct ExportType {
    player::ExportFormat format;
    const char* filter;
};

// In the order the list shows them; the first is the one offered.
constexpr std::array<ExportType, 5> Types{{
    {player::ExportFormat::Gif, "GIF (*.gif)"},
    {player::ExportFormat::Mp4, "MP4 video (*.mp4)"},
    {player::ExportFormat::Webm, "WebM video (*.webm)"},
    {player::ExportFormat::Webp, "WebP, animated (*.webp)"},
    {player::ExportFormat::Apng, "PNG, animated (*.png)"},
}};

// A text that matches no entry falls back to the first type, GIF.
player::ExportFormat formatOfFilter(const QString& filter) {
    for (const ExportType& type : Types) {
        if (filter == QLatin1String(type.filter)) return type.format;
    }
    return Types.front().format;
}

}  // namespace

void chooseExportPath(QWidget* window, const QString& recordingPath,
                      std::function<void(const QString& path, player::ExportFormat format)> chosen) {
    auto* dialog = new QFileDialog(window, QStringLiteral("Export the recording"));
    dialog->setObjectName(QStringLiteral("ExportRecording"));
    // Nobody keeps a pointer to the dialog, so it deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const ExportType& type : Types) filters.append(QLatin1String(type.filter));
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.front());
    const QString proposed = QFile::decodeName(
        player::proposedExportPath(QFile::encodeName(recordingPath).toStdString(), Types.front().format).c_str());
    dialog->setDirectory(QFileInfo(proposed).path());
    dialog->selectFile(proposed);
    // The window is the connection's context, so the callback cannot run after the window is gone.
    // The callback is moved into the lambda because it must outlive this call.
    QObject::connect(dialog, &QFileDialog::fileSelected, window,
                     [dialog, chosen = std::move(chosen)](const QString& path) {
                         const player::ExportTarget target = player::exportTargetOf(
                             QFile::encodeName(path).toStdString(), formatOfFilter(dialog->selectedNameFilter()));
                         // The target's path is passed on, not the dialog's.
                         chosen(QFile::decodeName(target.path.c_str()), target.format);
                     });
    dialog->open();
}

}  // namespace kullerfeld::qt

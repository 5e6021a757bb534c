/*
 * Asks for file names and does the work once a dialog is accepted. A save goes from the proposed
 * name through the dialog to writeRecording, and a failure on to tell; an open turns the chosen
 * names into bytes for the caller's function. Both dialogs are shown with open(), which returns
 * before the user has answered, so whatever a handler needs must be held by its lambda. The window
 * is parent of the dialogs and context of the connections, so neither handler runs once it is
 * gone.
 */
#include "recording_dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>

#include "command_line/messages.h"
#include "keyboard/window_keys.h"

namespace kullerfeld::qt {

namespace {

QString documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

void tell(QWidget* window, const QString& message) {
    // Not modal: the game goes on, whatever became of the save.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kullerfeld"), message, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

}  // namespace

QString proposedRecordingPath() {
    // The clock is read once and both date and time come from that reading: two readings around
    // midnight could pair the old day with 00:00:00.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate day = now.date();
    const QTime time = now.time();
    const std::string name = keyboard::recordingFileName(day.year(), day.month(), day.day(), time.hour(),
                                                         time.minute(), time.second());
    return QDir(documents()).filePath(QString::fromStdString(name));
}

QString writeRecording(const QString& path, const std::string& text) {
    // Into a file beside it first, which takes the name only once it is
    // written whole: a save that fails leaves an older file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // Written bytes may still sit in a buffer, so a full disk can show up as late as commit(),
    // which runs only after a complete write. On an early return the destructor of `file` drops
    // the unfinished copy.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        return file.errorString();
    }
    // Empty stands for success, which is what saveRecordingAs tests.
    return {};
}

void saveRecordingAs(QWidget* window, std::string session) {
    auto* dialog = new QFileDialog(window, QStringLiteral("Save the session"));
    dialog->setObjectName(QStringLiteral("SaveRecording"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("Recordings (*.replay)"));
    // A name typed without a suffix gets this one: game becomes game.replay.
    dialog->setDefaultSuffix(QStringLiteral("replay"));
    const QString proposed = proposedRecordingPath();
    dialog->setDirectory(QFileInfo(proposed).path());
    dialog->selectFile(proposed);
    // The session as it was when the key was pressed, however long the
    // dialog stays open.
    auto kept = std::make_shared<const std::string>(std::move(session));
    QObject::connect(dialog, &QFileDialog::fileSelected, window, [window, kept](const QString& path) {
        const QString why = writeRecording(path, *kept);
        if (why.isEmpty()) return;
        tell(window, QString::fromStdString(command_line::cannotSave(QDir::toNativeSeparators(path).toStdString(),
                                                                     why.toStdString())));
    });
    dialog->open();
}

void chooseRecordings(QWidget* window, std::function<void(std::vector<std::string>)> chosen) {
    auto* dialog = new QFileDialog(window, QStringLiteral("Open recordings"));
    dialog->setObjectName(QStringLiteral("OpenRecordings"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters({QStringLiteral("Recordings (*.replay)"), QStringLiteral("All files (*)")});
    dialog->setDirectory(documents());
    QObject::connect(dialog, &QFileDialog::filesSelected, window, [chosen = std::move(chosen)](const QStringList& files) {
        std::vector<std::string> paths;
        // Back into the file system's own bytes, the form loadScriptFile opens.
        for (const QString& file : files) paths.push_back(QFile::encodeName(file).toStdString());
        chosen(std::move(paths));
    });
    dialog->open();
}

}  // namespace kullerfeld::qt

// Ctrl+E, Shift+Ctrl+E and the bar's Export… in the player window on Qt's
// offscreen platform, with Qt's own save dialog answered as a user would:
// the file written holds the plan's frames at the recording's size, read
// back by the export checker; the player plays on meanwhile, with the
// progress over it; Cancel and closing the player leave no file; a folder
// that is not there and a disk that fills up are told in a box; two
// players export at once.

#include <QtTest>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <map>
#include <memory>
#include <sys/resource.h>

#include "command_line/messages.h"
#include "player/export_plan.h"
#include "player_export.h"
#include "player_window.h"
#include "script_file.h"
#include "units.h"

using namespace kullerfeld;
using namespace kullerfeld::qt;

namespace {

constexpr int Deadline = 20000;      // ms, for what a window does at once
constexpr int WriteDeadline = 120000;  // ms, for a whole export on a busy machine

// `seconds` of a recording in which the pointer goes round the playfield
// and the ball flies: every frame differs from the one before.
std::string recording(int seconds) {
    std::string text = "window 8310 7290 8430 7800\n";
    for (int i = 0; i < seconds * 4; ++i) {
        text += "tick 250\nmove " + std::to_string(1500 + (i % 8) * 600) + ' ' + std::to_string(1500 + (i % 5) * 600) +
                " 0 0\n";
    }
    return text;
}

// What the export checker says of a file, by name.
std::map<QString, QString> checked(const QString& path) {
    QProcess checker;
    checker.start(QStringLiteral(KULLERFELD_EXPORT_CHECK), {path});
    if (!checker.waitForFinished(Deadline) || checker.exitCode() != 0) return {};
    std::map<QString, QString> said;
    for (const QString& line : QString::fromUtf8(checker.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space > 0) said[line.left(space)] = line.mid(space + 1).trimmed();
    }
    return said;
}

// The dialog a window opened, once it is the modal one.
template <class Dialog>
Dialog* modal(const char* name) {
    Dialog* dialog = nullptr;
    const bool found = QTest::qWaitFor(
        [&] {
            dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible() && dialog->objectName() == QLatin1String(name);
        },
        Deadline);
    return found ? dialog : nullptr;
}

// Types `typed` over the name offered (leaves it, where null), chooses the
// type `filter` (where given) and saves.
void answer(QFileDialog* dialog, const QString& typed, const QString& filter = {}) {
    QVERIFY(dialog);
    if (!filter.isEmpty()) dialog->selectNameFilter(filter);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    if (!typed.isNull()) {
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isActiveWindow(), Deadline);
        field->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), Deadline);
        field->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), typed);
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    QVERIFY(save && save->isEnabled());
    save->click();
}

QStringList messageBoxTexts() {
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) texts << box->text();
    }
    return texts;
}

QDialog* progressOver(QWidget* window) {
    auto* progress = window->findChild<QDialog*>(QStringLiteral("ExportProgress"));
    return progress && progress->isVisible() ? progress : nullptr;
}

}  // namespace

class PlayerExportTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString file(const QString& name, const std::string& text) {
        const QString path = dir_.filePath(name);
        std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << text;
        return path;
    }

    // A player of the recording in the test's folder, as a drop opens one:
    // on the program's own clock and frames.
    std::unique_ptr<PlayerWindow> open(const QString& name, const std::string& text,
                                       const player::PlayerStart& start = {}) {
        const QString path = file(name, text);
        LoadedScript script = loadScriptFile(QFile::encodeName(path).toStdString());
        if (!script.player) qFatal("the test's script does not load: %s", script.error.c_str());
        auto w = std::make_unique<PlayerWindow>(std::move(*script.player), name, start);
        w->setRecordingPath(path);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) qFatal("the player does not show");
        w->activateWindow();
        return w;
    }

    // The files in the test's folder but the recordings: an export's
    // temporary file among them, where one were left.
    QStringList written() const {
        QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeIf([](const QString& f) { return f.endsWith(QStringLiteral(".replay")); });
        return files;
    }

    // The frames of an export of `window`'s recording at `format`'s rate.
    static std::uint64_t framesFrom(PlayerWindow& window, std::uint64_t at, player::ExportFormat format) {
        const auto plan = player::planFrames(window.player().duration(), at, std::nullopt, 1,
                                             player::defaultExportRate(format));
        return std::get<player::FramePlan>(plan).count();
    }

    static QString sizeOf(PlayerWindow& window) {
        const WindowSizes& largest = window.player().largestClient();
        return QStringLiteral("%1x%2")
            .arg(std::lround(toPixels(largest.ClientWidth)))
            .arg(std::lround(toPixels(largest.ClientHeight)));
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);  // Qt's own, which a test can answer
    }

    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(w)) delete w;
        }
        const QDir dir(dir_.path());
        for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) QFile::remove(dir.filePath(f));
    }

    // The whole recording, by each way in, under the name offered or one
    // typed, its type from the name or from the list: the plan's frames,
    // at the recording's size, with the progress over the player until the
    // file is whole.
    void theWholeRecordingIsExported_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("format");
        const auto gif = static_cast<int>(player::ExportFormat::Gif);
        QTest::newRow("Ctrl+E, the name offered") << "key" << QString() << QString() << "run.gif" << gif;
        QTest::newRow("the bar's button, a name typed") << "button" << "typed.gif" << QString() << "typed.gif" << gif;
        QTest::newRow("a name with no extension takes the type chosen")
            << "key" << "clip" << "MP4 video (*.mp4)" << "clip.mp4" << static_cast<int>(player::ExportFormat::Mp4);
        QTest::newRow("a typed extension wins over the type chosen")
            << "key" << "clip.webm" << "GIF (*.gif)" << "clip.webm" << static_cast<int>(player::ExportFormat::Webm);
    }

    void theWholeRecordingIsExported() {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QFETCH(int, format);
        auto w = open(QStringLiteral("run.replay"), recording(4));
        if (how == QLatin1String("key")) {
            QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
        } else {
            auto* button = w->findChild<QPushButton*>(QStringLiteral("Export"));
            QVERIFY(button && button->isVisible());
            QCOMPARE(button->toolTip(), QStringLiteral("Export\u2026 (Ctrl+E, Shift+Ctrl+E)"));
            button->click();
        }
        QFileDialog* dialog = modal<QFileDialog>("ExportRecording");
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        // Offered beside the recording, under its own name.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir_.path()).canonicalPath());
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("run.gif"));
        answer(dialog, typed, filter);
        // The progress shows over the player from the start of the export.
        QCOMPARE(w->exports().size(), 1);
        QVERIFY(progressOver(w.get()));
        QCOMPARE(progressOver(w.get())->windowModality(), Qt::WindowModal);
        QTRY_VERIFY_WITH_TIMEOUT(w->exports().isEmpty(), WriteDeadline);
        QVERIFY(!progressOver(w.get()));
        QVERIFY2(messageBoxTexts().isEmpty(), qPrintable(messageBoxTexts().join(QLatin1Char('\n'))));
        QCOMPARE(written(), QStringList{expected});
        const std::map<QString, QString> said = checked(dir_.filePath(expected));
        QCOMPARE(said.count(QStringLiteral("frames")), std::size_t{1});
        QCOMPARE(said.at(QStringLiteral("frames")).toULongLong(),
                 framesFrom(*w, 0, static_cast<player::ExportFormat>(format)));
        QCOMPARE(said.at(QStringLiteral("size")), sizeOf(*w));
        QCOMPARE(said.at(QStringLiteral("format")), QFileInfo(expected).suffix());
    }

    // Shift+Ctrl+E: from the time shown when the key was pressed to the end.
    void shiftCtrlEExportsFromTheTimeShown() {
        auto w = open(QStringLiteral("part.replay"), recording(4), {2.5, 1, true});
        QCOMPARE(w->position().ticks, std::uint64_t{2500});
        QTest::keyClick(w.get(), Qt::Key_E, Qt::ShiftModifier | Qt::ControlModifier);
        answer(modal<QFileDialog>("ExportRecording"), QString());
        QTRY_VERIFY_WITH_TIMEOUT(w->exports().isEmpty(), WriteDeadline);
        QCOMPARE(written(), QStringList{QStringLiteral("part.gif")});
        const std::uint64_t frames =
            checked(dir_.filePath(QStringLiteral("part.gif")))[QStringLiteral("frames")].toULongLong();
        QCOMPARE(frames, framesFrom(*w, 2500, player::ExportFormat::Gif));
        QVERIFY(frames < framesFrom(*w, 0, player::ExportFormat::Gif));
    }

    // The player's picture goes on while the export runs: the time shown
    // moves on, frame after frame, before the file is done.
    void thePlayerPlaysOnMeanwhile() {
        auto w = open(QStringLiteral("long.replay"), recording(60));
        QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
        answer(modal<QFileDialog>("ExportRecording"), QStringLiteral("long.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(w->exports().size() == 1, Deadline);
        QVERIFY(w->session().playing());
        const std::uint64_t from = w->position().ticks;
        QTRY_VERIFY_WITH_TIMEOUT(w->position().ticks >= from + 500 || w->exports().isEmpty(), Deadline);
        QVERIFY2(!w->exports().isEmpty(), "the export was over before the player moved on");
        // And so does the progress.
        QDialog* progress = progressOver(w.get());
        QVERIFY(progress);
        auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("ExportBar"));
        QVERIFY(bar);
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, Deadline);
        w->exports().front()->cancel();
    }

    // Stopped half-way, by its Cancel, by Esc on its progress or by closing
    // the player, it leaves no file, and the player goes on or closes as
    // asked.
    void aStoppedExportLeavesNoFile_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc on the progress") << "escape";
        QTest::newRow("the player closed") << "close";
    }

    void aStoppedExportLeavesNoFile() {
        QFETCH(QString, how);
        auto w = open(QStringLiteral("long.replay"), recording(60));
        QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
        // A video, whose frames take the encoder long enough to stop it half-way.
        answer(modal<QFileDialog>("ExportRecording"), QStringLiteral("long.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(progressOver(w.get()), Deadline);
        auto* bar = progressOver(w.get())->findChild<QProgressBar*>(QStringLiteral("ExportBar"));
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, Deadline);  // frames written, in a file of its own
        QCOMPARE(w->exports().size(), 1);
        if (how == QLatin1String("cancel")) {
            auto* cancel = progressOver(w.get())->findChild<QPushButton*>(QStringLiteral("CancelExport"));
            QVERIFY(cancel);
            cancel->click();
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(progressOver(w.get()), Qt::Key_Escape);
        } else {
            w->close();
        }
        QTRY_VERIFY_WITH_TIMEOUT(w->exports().isEmpty(), Deadline);
        QTRY_VERIFY_WITH_TIMEOUT(!progressOver(w.get()), Deadline);
        QCOMPARE(written(), QStringList{});
        QVERIFY(messageBoxTexts().isEmpty());
        if (how != QLatin1String("close")) {
            const std::uint64_t from = w->position().ticks;
            QTRY_VERIFY_WITH_TIMEOUT(w->position().ticks > from, Deadline);
        }
    }

    // A folder that is not there: a box says so, nothing is written, the
    // player plays on.
    void aFolderThatIsNotThereIsTold() {
        auto w = open(QStringLiteral("run.replay"), recording(2));
        QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
        const QString path = dir_.filePath(QStringLiteral("gone/run.gif"));
        answer(modal<QFileDialog>("ExportRecording"), path);
        QTRY_VERIFY_WITH_TIMEOUT(!messageBoxTexts().isEmpty(), Deadline);
        const QStringList told = messageBoxTexts();
        QCOMPARE(told.size(), 1);
        QString said = QString::fromStdString(
            command_line::cannotCreate(QDir::toNativeSeparators(path).toStdString(), "").text);
        said.chop(1);  // its line end, before which the reason goes
        QVERIFY2(told.constFirst().startsWith(said) && told.constFirst().size() > said.size(),
                 qPrintable(told.constFirst()));
        QVERIFY(w->exports().isEmpty());
        QVERIFY(!progressOver(w.get()));
        QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("gone"))));
        const std::uint64_t from = w->position().ticks;
        QTRY_VERIFY_WITH_TIMEOUT(w->position().ticks > from || !w->session().playing(), Deadline);
        QVERIFY(w->isVisible());
    }

    // The disk fills up half-way (as a limit on the size of a file): a box
    // says so, nothing of the file stays, the player plays on.
    void aFullDiskIsTold() {
        auto w = open(QStringLiteral("long.replay"), recording(60));
        rlimit was{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &was) == 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails, as on a full disk
        rlimit limited = was;
        limited.rlim_cur = 64 * 1024;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
        const auto restore = qScopeGuard([&] {
            setrlimit(RLIMIT_FSIZE, &was);
            std::signal(SIGXFSZ, oldHandler);
        });
        QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
        const QString path = dir_.filePath(QStringLiteral("long.mp4"));
        answer(modal<QFileDialog>("ExportRecording"), path);
        QTRY_VERIFY_WITH_TIMEOUT(!messageBoxTexts().isEmpty(), WriteDeadline);
        const QStringList told = messageBoxTexts();
        QCOMPARE(told.size(), 1);
        QString said = QString::fromStdString(
            command_line::notWrittenWhole(QDir::toNativeSeparators(path).toStdString(), "").text);
        said.chop(1);  // its line end, before which the reason goes
        QVERIFY2(told.constFirst().startsWith(said) && told.constFirst().size() > said.size(),
                 qPrintable(told.constFirst()));
        QTRY_VERIFY_WITH_TIMEOUT(w->exports().isEmpty(), Deadline);
        QVERIFY(!progressOver(w.get()));
        QCOMPARE(written(), QStringList{});
        const std::uint64_t from = w->position().ticks;
        QTRY_VERIFY_WITH_TIMEOUT(w->position().ticks > from, Deadline);
    }

    // Two players, each exporting its own recording at the same time: both
    // files whole, each with its own frames.
    void twoPlayersExportAtOnce() {
        auto first = open(QStringLiteral("one.replay"), recording(60));
        auto second = open(QStringLiteral("two.replay"), recording(50));
        QTest::keyClick(first.get(), Qt::Key_E, Qt::ControlModifier);
        answer(modal<QFileDialog>("ExportRecording"), QStringLiteral("one.mp4"));
        second->activateWindow();
        QTest::keyClick(second.get(), Qt::Key_E, Qt::ControlModifier);
        answer(modal<QFileDialog>("ExportRecording"), QStringLiteral("two.mp4"));
        QVERIFY2(first->exports().size() == 1, "the first was over before the second began");
        QCOMPARE(second->exports().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(first->exports().isEmpty() && second->exports().isEmpty(), WriteDeadline);
        QVERIFY(messageBoxTexts().isEmpty());
        QCOMPARE(written(), (QStringList{QStringLiteral("one.mp4"), QStringLiteral("two.mp4")}));
        QCOMPARE(checked(dir_.filePath(QStringLiteral("one.mp4")))[QStringLiteral("frames")].toULongLong(),
                 framesFrom(*first, 0, player::ExportFormat::Mp4));
        QCOMPARE(checked(dir_.filePath(QStringLiteral("two.mp4")))[QStringLiteral("frames")].toULongLong(),
                 framesFrom(*second, 0, player::ExportFormat::Mp4));
    }
};

QTEST_MAIN(PlayerExportTest)
#include "player_export_test.moc"

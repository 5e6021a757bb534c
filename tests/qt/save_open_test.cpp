// Ctrl+S and Ctrl+O on the real windows, on Qt's offscreen platform, with
// Qt's own file dialogs, which the test answers as a user would: the save
// holds the session up to the key press and replays with the real replay
// tool, a later save holds more of the same session, the live file of
// --record stays as it was, a cancel writes nothing, a failed write is told;
// the files chosen to open open in players as a drop of them does.

#include <QtTest>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "command_line/messages.h"
#include "command_line/recording.h"
#include "file_sink.h"
#include "form1.h"
#include "manual_time.h"
#include "player_window.h"
#include "player_captions.h"
#include "recording_drops.h"
#include "player/take_over.h"
#include "script/recorder.h"
#include "support/recorded_session.h"
#include "speed_slider.h"

using namespace kullerfeld;
using namespace kullerfeld::qt;
using namespace std::chrono_literals;

namespace {

const char* const Playable = "# Kullerfeld session; replay with: kullerfeld-replay FILE\n"
                             "window 8310 7290 8430 7800\ntick 100\nmove 3600 3300 0 0\ntick 50\n";
const char* const Unplayable = "tick 10\nTick 5\n";

std::string readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

std::string closingCheck(const Playfield& pf) {
    std::string check;
    script::appendClosingCheck(check, pf);
    return check;
}

// The text without its last line.
std::string withoutLastLine(const std::string& text) {
    const std::size_t end = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The replay tool's status for a file, with what it said on standard error.
std::pair<int, QString> replayed(const QString& path) {
    QProcess tool;
    tool.start(QStringLiteral(KULLERFELD_REPLAY_TOOL), {path});
    if (!tool.waitForFinished(20000)) return {-1, QStringLiteral("the replay tool did not end")};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardError())};
}

// The file dialog the window opened, once it is the modal one.
QFileDialog* openDialog(const char* name) {
    QFileDialog* dialog = nullptr;
    const bool found = QTest::qWaitFor(
        [&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible() && dialog->objectName() == QLatin1String(name);
        },
        20000);
    return found ? dialog : nullptr;
}

// Types `typed` into the dialog's file name field (leaves it as it is,
// where null) and presses the dialog's button that accepts it.
void answer(QFileDialog* dialog, const QString& typed) {
    QVERIFY(dialog);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    if (!typed.isNull()) {
        // Typed over what is offered, into the field with the focus, as a
        // user types it: the dialog follows the text for the file chosen
        // only from keys typed there.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isActiveWindow(), 20000);
        field->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 20000);
        field->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), typed);
    }
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QPushButton* accept = buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                         : QDialogButtonBox::Open);
    QVERIFY(accept && accept->isEnabled());
    accept->click();
}

QStringList messageBoxTexts() {
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) texts << box->text();
    }
    return texts;
}

}  // namespace

class SaveOpenTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    QString documents_;
    QString dir_;  // the test's own files
    testing::ManualClock clock_;
    testing::ManualFrames frames_;
    std::unique_ptr<command_line::Recording> recording_;
    std::unique_ptr<Form1> game_;
    QStringList complaints_;

    void openGame(const QString& livePath = {}) {
        recording_ = livePath.isEmpty()
                         ? std::make_unique<command_line::Recording>()
                         : std::make_unique<command_line::Recording>(
                               livePath.toStdString(), std::make_unique<FileSink>(livePath.toStdString()));
        QVERIFY(!recording_->failedToOpen());
        game_ = std::make_unique<Form1>(&clock_, &frames_);
        game_->setRecording(recording_.get());
        game_->drops()->setComplaint([this](const QString& message) { complaints_ << message; });
        game_->show();
        QVERIFY(QTest::qWaitForWindowExposed(game_.get()));
        game_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(game_.get()));
        frames_.fireWhenDue(clock_);
    }

    // Time passes with the frames the window asks for.
    void runFor(std::chrono::milliseconds span) {
        const auto end = clock_.now() + span;
        while (clock_.now() < end) {
            clock_.advance(16ms);
            frames_.fire();
        }
    }

    // On whatever has the focus in the game, as a user's key lands.
    void pressCtrl(Qt::Key key) {
        QTRY_VERIFY_WITH_TIMEOUT(game_->isActiveWindow() && QApplication::focusWidget(), 20000);
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }

    QString file(const QString& name, const char* text) {
        const QString path = dir_ + QLatin1Char('/') + name;
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // The documents folder where saves are offered, the test's own.
        qputenv("HOME", QFile::encodeName(home_.path()));
        qunsetenv("XDG_CONFIG_HOME");
        documents_ = home_.path() + QStringLiteral("/Documents");
        QVERIFY(QDir().mkpath(documents_));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents_);
        dir_ = home_.path() + QStringLiteral("/files");
        QVERIFY(QDir().mkpath(dir_));
        // Qt's own dialogs, which a test can answer.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void cleanup() {
        game_.reset();  // its dialogs and boxes with it
        recording_.reset();
        complaints_.clear();
        for (const QString& folder : {documents_, dir_}) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        }
    }

    // Saved twice, under the name offered and under one typed: each save is
    // the session up to its key press, ticks due included, and replays; the
    // second goes on from the first; the key is no event of the game; the
    // live file of --record has the session and its one check at the end.
    void ctrlSSavesTheSessionSoFar_data() {
        QTest::addColumn<bool>("live");
        QTest::newRow("kept in memory only") << false;
        QTest::newRow("with --record") << true;
    }

    void ctrlSSavesTheSessionSoFar() {
        QFETCH(bool, live);
        const QString livePath = live ? dir_ + QStringLiteral("/live.replay") : QString();
        openGame(livePath);
        runFor(300ms);
        QTest::keyClick(game_->slider(), Qt::Key_Right);
        runFor(200ms);
        clock_.advance(250ms);  // ticks due, with no frame since
        const std::uint64_t ticksBefore = game_->ticksRun();
        pressCtrl(Qt::Key_S);
        QVERIFY(game_->ticksRun() > ticksBefore);
        const std::string atFirstPress = closingCheck(game_->playfield());

        QFileDialog* dialog = openDialog("SaveRecording");
        QVERIFY(dialog);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Recordings (*.replay)")});
        QCOMPARE(dialog->selectedFiles().size(), 1);
        const QString offered = dialog->selectedFiles().constFirst();
        QCOMPARE(QFileInfo(offered).path(), documents_);
        QVERIFY2(QRegularExpression(QStringLiteral("^kullerfeld-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.replay$"))
                     .match(QFileInfo(offered).fileName())
                     .hasMatch(),
                 qPrintable(offered));
        // The game runs on while the dialog is open.
        const std::uint64_t ticksAtDialog = game_->ticksRun();
        runFor(200ms);
        QVERIFY(game_->ticksRun() > ticksAtDialog);
        answer(dialog, QString());  // the name offered
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(offered), 20000);
        const std::string first = readAll(offered);
        QVERIFY2(first.ends_with(atFirstPress), first.c_str());
        const auto [firstStatus, firstSaid] = replayed(offered);
        QVERIFY2(firstStatus == 0, qPrintable(firstSaid));

        runFor(300ms);
        QTest::keyClick(game_->slider(), Qt::Key_PageUp);
        runFor(300ms);
        pressCtrl(Qt::Key_S);
        const std::string atSecondPress = closingCheck(game_->playfield());
        const QString typed = dir_ + QStringLiteral("/later.replay");
        answer(openDialog("SaveRecording"), typed);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(typed), 20000);
        const std::string second = readAll(typed);
        QVERIFY2(second.ends_with(atSecondPress), second.c_str());
        const auto [secondStatus, secondSaid] = replayed(typed);
        QVERIFY2(secondStatus == 0, qPrintable(secondSaid));
        const std::string start = withoutLastLine(first);
        QVERIFY2(second.starts_with(start), second.c_str());
        // Between the two: time passing and the slider's key, no more.
        const QStringList between = QString::fromStdString(withoutLastLine(second).substr(start.size()))
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!between.isEmpty());
        for (const QString& line : between) {
            QVERIFY2(line.startsWith(QLatin1String("tick ")) || line == QLatin1String("slider 16"), qPrintable(line));
        }
        QVERIFY(between.contains(QStringLiteral("slider 16")));
        QVERIFY(messageBoxTexts().isEmpty());

        if (live) {
            recording_->recorder().flush();
            QVERIFY2(readAll(livePath).find("expect ") == std::string::npos, readAll(livePath).c_str());
            recording_->finish(game_->playfield());
            game_->setRecording(nullptr);
            const std::string whole = readAll(livePath);
            QCOMPARE(QString::fromStdString(whole), QString::fromStdString(recording_->kept().text()));
            QVERIFY(whole.find("expect ") == whole.rfind("expect "));
            QVERIFY(whole.ends_with(closingCheck(game_->playfield())));
            const auto [liveStatus, liveSaid] = replayed(livePath);
            QVERIFY2(liveStatus == 0, qPrintable(liveSaid));
        }
    }

    void cancelWritesNothing() {
        openGame();
        runFor(200ms);
        pressCtrl(Qt::Key_S);
        QFileDialog* dialog = openDialog("SaveRecording");
        QVERIFY(dialog);
        dialog->reject();
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
        runFor(200ms);
        QCOMPARE(QDir(documents_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
        QVERIFY(messageBoxTexts().isEmpty());
    }

    // The save goes nowhere; a box says so, and the game goes on.
    void aFailedSaveIsTold_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("a file in place of a folder") << QStringLiteral("plain/session.replay");
        QTest::newRow("a folder that is not there") << QStringLiteral("gone/session.replay");
    }

    void aFailedSaveIsTold() {
        QFETCH(QString, where);
        file(QStringLiteral("plain"), "not a folder\n");
        openGame();
        runFor(200ms);
        pressCtrl(Qt::Key_S);
        const QString path = dir_ + QLatin1Char('/') + where;
        answer(openDialog("SaveRecording"), path);
        QTRY_VERIFY_WITH_TIMEOUT(!messageBoxTexts().isEmpty(), 20000);
        const QStringList told = messageBoxTexts();
        QCOMPARE(told.size(), 1);
        const QString said = QString::fromStdString(command_line::cannotSave(path.toStdString(), ""));
        QVERIFY2(told.constFirst().startsWith(said) && told.constFirst().size() > said.size(),
                 qPrintable(told.constFirst()));
        QVERIFY(!QFile::exists(path));
        const std::uint64_t ticks = game_->ticksRun();
        runFor(200ms);
        QVERIFY(game_->ticksRun() > ticks);
    }

    // Two files chosen at once in the game window: the one that plays opens
    // its player, the other is told as a drop tells it; Ctrl+O in that
    // player opens more beside the same game.
    void ctrlOOpensPlayersAsADropDoes() {
        file(QStringLiteral("good.replay"), Playable);
        file(QStringLiteral("bad.replay"), Unplayable);
        file(QStringLiteral("more.replay"), Playable);
        openGame();
        pressCtrl(Qt::Key_O);
        QFileDialog* dialog = openDialog("OpenRecordings");
        QVERIFY(dialog);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        QCOMPARE(dialog->nameFilters(),
                 (QStringList{QStringLiteral("Recordings (*.replay)"), QStringLiteral("All files (*)")}));
        dialog->setDirectory(dir_);
        answer(dialog, QStringLiteral("\"bad.replay\" \"good.replay\""));
        QTRY_COMPARE_WITH_TIMEOUT(captions(game_->drops()), QStringList{QStringLiteral("Kullerfeld \u2013 good.replay")},
                                  20000);
        QCOMPARE(complaints_,
                 QStringList{QStringLiteral("cannot play \"bad.replay\": line 2: unknown command \"Tick\"")});
        PlayerWindow* player = game_->drops()->players().constFirst();
        QVERIFY(QTest::qWaitForWindowExposed(player));
        QVERIFY(player->playback().playing());

        QTest::keyClick(player, Qt::Key_O, Qt::ControlModifier);
        dialog = openDialog("OpenRecordings");
        QVERIFY(dialog);
        QCOMPARE(dialog->parentWidget(), player);
        dialog->setDirectory(dir_);
        answer(dialog, QStringLiteral("\"more.replay\" \"good.replay\""));
        QTRY_COMPARE_WITH_TIMEOUT(captions(game_->drops()),
                                  (QStringList{QStringLiteral("Kullerfeld \u2013 good.replay"),
                                               QStringLiteral("Kullerfeld \u2013 more.replay"),
                                               QStringLiteral("Kullerfeld \u2013 good.replay")}),
                                  20000);
        QCOMPARE(complaints_.size(), 1);
    }

    // Ctrl+S in a game taken over from a player (during a drag): the save
    // starts with the recording's lines up to the point, goes on with the
    // live session, replays, and a player of it has the game's first state
    // at that time.
    void ctrlSInAGameTakenOverSavesTheRecordingUpToThereAndTheLiveSession() {
        const std::string script = testing::recordedSession();
        player::Player::Loaded loaded = player::Player::load(script);
        QVERIFY(loaded.player);
        testing::ManualFrames playerFrames;
        PlayerWindow player(std::move(*loaded.player), QStringLiteral("session.replay"), {1.15, 1, true}, &clock_,
                            &playerFrames);
        player.show();
        QVERIFY(QTest::qWaitForWindowExposed(&player));
        QTest::keyClick(&player, Qt::Key_T);
        QCOMPARE(player.liveGames().size(), 1);
        Form1* game = player.liveGames().constFirst();
        QVERIFY(QTest::qWaitForWindowExposed(game));
        const Playfield first = game->playfield();  // the clock stands still until now
        clock_.advance(300ms);
        QTRY_VERIFY_WITH_TIMEOUT(game->ticksRun() >= 300, 20000);
        game->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(game->isActiveWindow() && QApplication::focusWidget(), 20000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        const QString typed = dir_ + QStringLiteral("/taken-over.replay");
        answer(openDialog("SaveRecording"), typed);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(typed), 20000);

        const std::string saved = readAll(typed);
        const std::string prefix = player::scriptUpTo(script, player.player().positionAt(1150));
        QVERIFY2(saved.starts_with(prefix), saved.c_str());
        QVERIFY2(saved.substr(prefix.size()).find("tick ") != std::string::npos, saved.c_str());
        const auto [status, said] = replayed(typed);
        QVERIFY2(status == 0, qPrintable(said));
        player::Player::Loaded again = player::Player::load(saved);
        QVERIFY(again.player);
        QVERIFY(again.player->stateAt(1150) == first);
        QVERIFY(again.player->duration() >= 1150 + 300);
        game->close();
    }
};

QTEST_MAIN(SaveOpenTest)
#include "save_open_test.moc"

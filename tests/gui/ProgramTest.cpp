// The program as a user starts it: settings read and written in a temporary configuration folder,
// the command line, one instance per user. Runs the built programs.

#include "GuiTestSupport.h"
#include "platform/qt/TextCodec.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

namespace {

// Starts the built program in a process of its own with a script of steps, then judges it by its
// exit status, the JSON it dumps and the settings file it leaves behind. Each test gets a new
// temporary folder that holds the settings, scripts, dumps and copied projects, so nothing carries
// over between tests, while several starts within one test share it. A test usually seeds the
// settings with WriteSettings, runs a script to its end with RunScript, and only then reads the
// dump or the settings. StartScript is used directly where the process must be watched while it
// runs or its error output is needed.
struct ProgramTest : ::testing::Test {
    void SetUp() override {
        TestApp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with paths
        // in a folder that does not exist.
        ASSERT_TRUE(dir.isValid());
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // The programs started with Environment() keep their settings at this path below the temporary
    // folder. Seeding and checking both go through it, so the two must stay in step.
    QString Ini() const { return Path(QStringLiteral("cfg/Telvorin/Pendral.ini")); }
    QProcessEnvironment Environment() const { return ScriptEnvironment(dir.path()); }
    // The QSettings object is local because its destructor writes pending changes to disk. When
    // this returns the file is complete and a program may be started. Keys that fill does not
    // touch keep their values.
    void WriteSettings(const std::function<void(QSettings&)>& fill) {
        QSettings settings(Ini(), QSettings::IniFormat);
        fill(settings);
    }
    // Returns a running process that the caller owns; the tests put it in a unique_ptr. The member
    // hides the free function of the same name, hence the leading :: in the call below.
    QProcess* StartScript(const QString& script, const QStringList& extra = {}) {
        // The counter is raised first, so the files are script1.txt, script2.txt and so on. A
        // later script never overwrites one that an earlier process may still be reading.
        QFile file(Path(QStringLiteral("script%1.txt").arg(++scripts)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        // Closing flushes the text to disk; the program started next must find the whole script
        // there.
        file.close();
        auto* process = new QProcess;
        ::StartScript(*process, file.fileName(), dir.path(), extra);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void. The same holds for the other helpers that return a value.
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }
    // Runs a script to its end and returns the program's exit code, or -1 after a crash, a value
    // that matches none of the statuses the tests expect. Running longer than 60 seconds is
    // recorded as a failure here.
    int RunScript(const QString& script, const QStringList& extra = {}) {
        std::unique_ptr<QProcess> process(StartScript(script, extra));
        EXPECT_TRUE(process->waitForFinished(60000));
        // A crash (a sanitizer's abort) is no exit status.
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }
    // A dump that cannot be opened fails the test by name and gives an empty object. Lookups in
    // that object yield empty arrays and zeros instead of crashing the test.
    QJsonObject ReadDump(const QString& name) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // Removes the folder and everything in it when the fixture is destroyed at the end of the
    // test.
    QTemporaryDir dir;
    int scripts = 0;
};

TEST_F(ProgramTest, SettingsAreReadAndTheSectionsWrittenBack) {
    const std::filesystem::path example = std::filesystem::path(dir.path().toStdString()) / "example";
    // The run works on a copy, so the example in the source tree stays as it is whatever the
    // program writes beside the project.
    std::filesystem::copy(std::filesystem::path(PENDRAL_SOURCE_DIR) / "data" / "example", example,
                          std::filesystem::copy_options::recursive);
    const QString project = QString::fromStdString((example / "plant.prj").string());
    // Only these six keys exist before the start. Any other key found afterwards was written by
    // the program, which the checks on the settings file rely on.
    WriteSettings([&](QSettings& s) {
        s.setValue(QStringLiteral("FColor/Gray"), 128);
        s.setValue(QStringLiteral("FColor/R"), 1);
        s.setValue(QStringLiteral("Settings/UseAutoSave"), 0);
        s.setValue(QStringLiteral("Settings/AutoSaveTime"), 7);
        s.setValue(QStringLiteral("Font/FaceName"), QStringLiteral("Courier New"));
        s.setValue(QStringLiteral("Recent Projects/File1"), project);
    });
    // Both paths go to one arg() call, which fills all places in a single pass. Chained calls
    // would search an already inserted path for further % marks.
    ASSERT_EQ(RunScript(QStringLiteral("grab main %1\ndump %2\n")
                            .arg(Path(QStringLiteral("main.png")), Path(QStringLiteral("d.json")))),
              0);
    const QJsonObject dump = ReadDump(QStringLiteral("d.json"));
    const QImage picture(Path(QStringLiteral("main.png")));
    EXPECT_GE(picture.width(), 400);
    EXPECT_GE(picture.height(), 300);
    // Start-up reopened the most recent project.
    EXPECT_EQ(dump[QStringLiteral("messages")].toArray().size(), 0);
    EXPECT_EQ(dump[QStringLiteral("recentProjects")].toArray(), QJsonArray{project});
    const QJsonArray documents = dump[QStringLiteral("documents")].toArray();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].toObject()[QStringLiteral("path")].toString(), project);

    // Opened only after the program has ended, so it shows what the program left in the file.
    QSettings s(Ini(), QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("Settings/UseAutoSave")).toInt(), 0);
    EXPECT_EQ(s.value(QStringLiteral("Settings/AutoSaveTime")).toInt(), 7);
    EXPECT_EQ(s.value(QStringLiteral("Settings/OldObjectProperties")).toInt(), 0);
    // This key was not seeded, so its presence alone proves that the section was written. Its
    // value is not compared.
    EXPECT_TRUE(s.contains(QStringLiteral("Settings/HelpPath")));
    EXPECT_EQ(s.value(QStringLiteral("Settings/ComplexExpression")).toInt(), 0);
    EXPECT_EQ(s.value(QStringLiteral("Settings/MainFrame Rect")).toByteArray().size(), 16);
    EXPECT_EQ(s.value(QStringLiteral("Font/FaceName")).toString(), QStringLiteral("Courier New"));
    // Only FaceName was seeded; these seven keys must come from the program filling in the rest of
    // the font.
    for (const char* key : {"Height", "Width", "Weight", "Italic", "Underline", "PitchAndFamily", "CharSet"})
        EXPECT_TRUE(s.contains(QStringLiteral("Font/") + QLatin1String(key))) << key;
    EXPECT_EQ(s.value(QStringLiteral("Recent Projects/File1")).toString(), project);
    // The colours are read, never written.
    EXPECT_EQ(s.value(QStringLiteral("FColor/R")).toInt(), 1);
    // G was never seeded. Had the program written its colours back, the key would be here beside
    // R.
    EXPECT_FALSE(s.contains(QStringLiteral("FColor/G")));
}

// The argument counts for the start that gets it and is not remembered: the first start stores 1,
// and the second, without the argument, stores 0 although it finds 1 in the file.
TEST_F(ProgramTest, ComplexExpressionArgumentSetsTheSetting) {
    const QString script = QStringLiteral("dump %1\n").arg(Path(QStringLiteral("d.json")));
    ASSERT_EQ(RunScript(script, {QStringLiteral("__COMPLEX_EXPRESSION")}), 0);
    EXPECT_EQ(
        QSettings(Ini(), QSettings::IniFormat).value(QStringLiteral("Settings/ComplexExpression")).toInt(),
        1);
    // The argument is not taken for the name of a file to open.
    EXPECT_TRUE(ReadDump(QStringLiteral("d.json"))[QStringLiteral("documents")].toArray().isEmpty());
    ASSERT_EQ(RunScript(script), 0);
    EXPECT_EQ(
        QSettings(Ini(), QSettings::IniFormat).value(QStringLiteral("Settings/ComplexExpression")).toInt(),
        0);
}

// Two processes share one configuration folder. The first is held alive by its script while the
// second starts, gives up with 255 and leaves the settings alone.
TEST_F(ProgramTest, SecondStartEndsWith255AndAlertsTheFirst) {
    const QString ready = Path(QStringLiteral("ready.json"));
    // The first dump serves as a signal that the script has begun, the wait leaves time for the
    // second start, and the last dump picks up the alerts that arrived meanwhile.
    std::unique_ptr<QProcess> first(StartScript(
        QStringLiteral("dump %1\nwait 2500\ndump %2\n").arg(ready, Path(QStringLiteral("after.json")))));
    // Limits the polling below to 30 seconds, so a first start that never gets ready fails the
    // test instead of hanging it.
    QElapsedTimer timer;
    timer.start();
    // Ready: the script runs, and the settings the first start writes are in the file.
    while (!(QFile::exists(ready) && QFile::exists(Ini())) && timer.elapsed() < 30000)
        QThread::msleep(20);
    // The loop also ends when its time is up, so both conditions are checked again before going
    // on.
    ASSERT_TRUE(QFile::exists(ready));
    ASSERT_TRUE(QFile::exists(Ini()));
    // The raw bytes are kept rather than parsed values, so that even a rewrite with the same
    // values in another order would show up as a difference.
    const QByteArray settingsBefore = [&] {
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // Started without a script but with the same environment, so that it meets the first
    // instance's configuration folder.
    QProcess second;
    second.setProcessEnvironment(Environment());
    // The argument makes a wrong write visible: a start that got as far as storing its settings
    // would put 1 under ComplexExpression.
    second.start(ProgramPath("app/pendral"), {QStringLiteral("__COMPLEX_EXPRESSION")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 255);
    QFile f(Ini());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), settingsBefore); // the second start wrote nothing
    EXPECT_NE(
        QSettings(Ini(), QSettings::IniFormat).value(QStringLiteral("Settings/ComplexExpression")).toInt(),
        1);

    // The final dump is written after the script's wait, so it can be read only once the first
    // process has ended.
    ASSERT_TRUE(first->waitForFinished(60000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(ReadDump(QStringLiteral("after.json"))[QStringLiteral("alerts")].toInt(), 4);
}

// Opens one good and one unreadable file in the same run. Only the good one may appear among the
// documents and the recent files; the other leaves a single message.
TEST_F(ProgramTest, MachineOpensInItsDiagramWindowAndJoinsTheRecentFiles) {
    const QString fsm = Path(QStringLiteral("tank.fsm"));
    ASSERT_TRUE(WriteNewMachine(fsm.toStdString()));
    const QString bad = Path(QStringLiteral("bad.unt"));
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write("UNIT9.99 garbage");
    badFile.close();
    // Status 0 although the second file cannot be opened: the open step itself ran, and the
    // program's complaint is a message, not a script failure.
    ASSERT_EQ(
        RunScript(
            QStringLiteral("open %1\nopen %2\ndump %3\n").arg(fsm, bad, Path(QStringLiteral("d.json")))),
        0);
    const QJsonObject dump = ReadDump(QStringLiteral("d.json"));
    const QJsonArray docs = dump[QStringLiteral("documents")].toArray();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].toObject()[QStringLiteral("template")].toInt(), 2159);
    EXPECT_EQ(docs[0].toObject()[QStringLiteral("windows")].toInt(), 1); // its diagram
    EXPECT_EQ(dump[QStringLiteral("recentFiles")].toArray(), QJsonArray{fsm});
    EXPECT_EQ(dump[QStringLiteral("activeWindowKind")].toInt(), 2159);
    // The second argument is in parentheses because the preprocessor does not treat braces as
    // grouping; the comma between the numbers would otherwise split the macro's arguments.
    EXPECT_NE(dump[QStringLiteral("toolbar")].toArray(), (QJsonArray{57600, 57601})); // not the empty frame's
    EXPECT_EQ(dump[QStringLiteral("messages")].toArray().size(), 1);                  // the bad unit's
}

TEST_F(ProgramTest, ScriptStepThatCannotRunEndsWithStatus2) {
    // Each entry breaks a step in its own way: an unknown step, a word that is no command, an
    // unknown target, an unknown answer, a negative time, a missing coordinate and an unknown key.
    const char* bad[] = {"bogus",   "command open",  "grab nowhere x.png", "answer maybe",
                         "wait -5", "click main 10", "keys {NoSuchKey}"};
    // Every step gets a start of its own, since the first failing step ends the script and would
    // hide those behind it.
    for (const char* step : bad)
        EXPECT_EQ(RunScript(QString::fromLatin1(step) + QLatin1Char('\n')), 2) << step;
    // Comments and empty lines are skipped, so this script succeeds on its one real step.
    EXPECT_EQ(RunScript(QStringLiteral("# nothing but a comment\n\nwait 10\n")), 0);
    // The status outlives the application object: a step that fails after others have run, and
    // none after it.
    EXPECT_EQ(RunScript(QStringLiteral("dump %1\nwait 10\nbogus\ndump %2\n")
                            .arg(Path(QStringLiteral("a.json")), Path(QStringLiteral("b.json")))),
              2);
    // The two files show where the script stopped: the step before the bad one ran, the one after
    // it did not.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("a.json"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("b.json"))));
}

// A folder, a FIFO or a device of the project's window-file name once made opening the project
// abort (or hang, or run out of memory); as the most recent project it did so at every start.
TEST_F(ProgramTest, WindowFileThatIsAFolderFifoOrDeviceLetsTheProjectOpen) {
    const std::filesystem::path root(dir.path().toStdString());
    // Three kinds with two ways of opening each make six starts. Each kind has its own copy of the
    // example, so no pass sees the files of another.
    for (const char* kind : {"folder", "fifo", "zero"}) {
        const std::filesystem::path example = root / kind;
        std::filesystem::copy(std::filesystem::path(PENDRAL_SOURCE_DIR) / "data" / "example", example,
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path rwp = example / "plant.prj.rwp";
        // The name must be free, because neither a folder, a FIFO nor a link can be created over
        // an existing file. Removing a file that is not there does no harm.
        std::filesystem::remove(rwp);
        // Making one side a std::string compares the text; two plain char pointers would compare
        // addresses. A FIFO blocks a plain open for reading until a writer comes, and /dev/zero
        // never reaches an end, which is why these kinds can hang a reader or exhaust its memory.
        if (kind == std::string("folder"))
            std::filesystem::create_directory(rwp);
        else if (kind == std::string("fifo"))
            ASSERT_EQ(::mkfifo(rwp.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", rwp);
        const QString project = QString::fromStdString((example / "plant.prj").string());
        const QString dump = QStringLiteral("%1.json").arg(QLatin1String(kind));
        // File1 is replaced in every pass, so the start without arguments reopens the project of
        // this pass.
        WriteSettings([&](QSettings& settings) {
            settings.setValue(QStringLiteral("Recent Projects/File1"), project);
        });
        // Opened as the most recent project at start, then by its name.
        for (const QStringList& arguments : {QStringList(), QStringList{project}}) {
            // Without this, the dump of the first start could pass for the result of the second.
            QFile::remove(Path(dump));
            ASSERT_EQ(RunScript(QStringLiteral("dump %1\n").arg(Path(dump)), arguments), 0) << kind;
            const QJsonArray documents = ReadDump(dump)[QStringLiteral("documents")].toArray();
            // In the second start the project is both the most recent one and the argument, and
            // still it may be open only once.
            ASSERT_EQ(documents.size(), 1) << kind;
            EXPECT_EQ(documents[0].toObject()[QStringLiteral("path")].toString(), project) << kind;
        }
    }
}

// Three starts share one settings file: the first puts the machine in the recent list, the second
// opens it from there, and the third finds it deleted and drops it.
TEST_F(ProgramTest, OpenCommandAndTheRecentFilesListAcrossStarts) {
    const QString fsm = Path(QStringLiteral("tank.fsm"));
    ASSERT_TRUE(WriteNewMachine(fsm.toStdString()));
    // File Open with a chosen file (by its shortcut), then a cancelled one.
    ASSERT_EQ(RunScript(QStringLiteral("file %1\nkeys {Ctrl+O}\nfile-cancel\ncommand 57601\ndump %2\n")
                            .arg(fsm, Path(QStringLiteral("a.json")))),
              0);
    const QJsonArray opened = ReadDump(QStringLiteral("a.json"))[QStringLiteral("documents")].toArray();
    // One document, not two: the cancelled dialog opened nothing.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toObject()[QStringLiteral("path")].toString(), fsm);

    // The next start has the file in its recent list; its first entry opens it.
    ASSERT_EQ(RunScript(QStringLiteral("dump %1\ncommand 57616\ndump %2\n")
                            .arg(Path(QStringLiteral("b.json")), Path(QStringLiteral("c.json")))),
              0);
    EXPECT_TRUE(ReadDump(QStringLiteral("b.json"))[QStringLiteral("documents")].toArray().isEmpty());
    EXPECT_EQ(ReadDump(QStringLiteral("b.json"))[QStringLiteral("recentFiles")].toArray(), QJsonArray{fsm});
    EXPECT_EQ(ReadDump(QStringLiteral("c.json"))[QStringLiteral("documents")].toArray().size(), 1);

    // A recent file that is gone leaves the list after the failed attempt.
    QFile::remove(fsm);
    // The entry can still be chosen when the file is gone. The failure is reported as a message,
    // so the script goes on and ends with 0.
    ASSERT_EQ(RunScript(QStringLiteral("command 57616\ndump %1\n").arg(Path(QStringLiteral("d.json")))), 0);
    const QJsonObject gone = ReadDump(QStringLiteral("d.json"));
    EXPECT_TRUE(gone[QStringLiteral("recentFiles")].toArray().isEmpty());
    EXPECT_EQ(gone[QStringLiteral("messages")].toArray().size(), 1);
}

// A command fails the script when it is disabled or nothing handles it where the script is; the
// step takes a command's name as well as its number, and no other word.
TEST_F(ProgramTest, CommandStepFailsForADisabledOrUnhandledCommand) {
    EXPECT_EQ(RunScript(QStringLiteral("command ID_PROJECT_BUILD_CONFIGURATION\n")), 2); // without a project
    EXPECT_EQ(RunScript(QStringLiteral("command 57603\n")), 2); // Save without a window
    EXPECT_EQ(RunScript(QStringLiteral("command ID_NO_SUCH_COMMAND\n")), 2);
    // This line and the next run the same command, once by number and once by name. The cancel is
    // queued first so that the file dialog does not stay open.
    EXPECT_EQ(RunScript(QStringLiteral("file-cancel\ncommand 57601\n")), 0);
    EXPECT_EQ(RunScript(QStringLiteral("file-cancel\ncommand ID_FILE_OPEN\n")), 0);
}

// The prefix dialog is a real window that the script types into; a quit refused by Cancel lets the
// script go on.
TEST_F(ProgramTest, ScriptTypesIntoThePrefixDialogAndGoesOnAfterARefusedQuit) {
    const QString fsm = Path(QStringLiteral("tank.fsm"));
    ASSERT_TRUE(WriteNewMachine(fsm.toStdString()));
    // AB is refused and the dialog stays open for the first dump; Ctrl+A then selects the old text
    // so that QQZ replaces it and is accepted. The first quit is cancelled and the second dump
    // proves the script still runs; the last quit discards the change and ends the program.
    ASSERT_EQ(RunScript(QStringLiteral("open %1\ncommand 32790\nkeys AB{Enter}\ndump %2\nkeys {Ctrl+A}QQZ{Enter}\n"
                                       "answer cancel\nquit\ndump %3\nanswer no\nquit\n")
                            .arg(fsm, Path(QStringLiteral("open.json")), Path(QStringLiteral("refused.json")))),
              0);
    const QJsonObject open = ReadDump(QStringLiteral("open.json"));
    EXPECT_TRUE(open[QStringLiteral("windows")].toArray().contains(QStringLiteral("Edit prefix")));
    ASSERT_EQ(open[QStringLiteral("messages")].toArray().size(), 1); // two characters: refused
    EXPECT_EQ(open[QStringLiteral("messages")][0][QStringLiteral("text")].toString(),
              QStringLiteral("Prefix must have only 3 characters"));

    const QJsonObject refused = ReadDump(QStringLiteral("refused.json"));
    EXPECT_FALSE(refused[QStringLiteral("windows")].toArray().contains(QStringLiteral("Edit prefix")));
    const QJsonArray docs = refused[QStringLiteral("documents")].toArray();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_TRUE(docs[0][QStringLiteral("modified")].toBool()); // the new prefix, not saved
    const QJsonArray messages = refused[QStringLiteral("messages")].toArray();
    // Messages add up over the whole run: the refused prefix is at index 0 and the question about
    // saving at index 1.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1][QStringLiteral("answer")].toInt(), 2); // Cancel to saving the changes
}

// No script waits for ever: a dialog left open and a question repeated with nothing to answer it
// end the script with status 2, naming them.
TEST_F(ProgramTest, ScriptsEndWhenADialogStaysOpenOrAQuestionRepeats) {
    const QString fsm = Path(QStringLiteral("tank.fsm"));
    ASSERT_TRUE(WriteNewMachine(fsm.toStdString()));
    // StartScript rather than RunScript, because the process must still be at hand for its error
    // output to be read.
    std::unique_ptr<QProcess> open(StartScript(QStringLiteral("open %1\ncommand 32790\n").arg(fsm)));
    ASSERT_TRUE(open->waitForFinished(60000));
    EXPECT_EQ(open->exitCode(), 2);
    EXPECT_TRUE(open->readAllStandardError().contains("\"Edit prefix\" is still open"));

    // A project whose member is gone asks where it went; Yes with no folder chosen asks again.
    const std::filesystem::path plant = Path(QStringLiteral("plant")).toStdString();
    std::filesystem::copy(PENDRAL_SOURCE_DIR "/data/example", plant, std::filesystem::copy_options::recursive);
    // The project still lists this machine, so opening it leads to the question about the missing
    // member. The script queues no answer for it.
    std::filesystem::remove(plant / "pump.fsm");
    std::unique_ptr<QProcess> missing(
        StartScript(QStringLiteral("open %1\ndump %2\n")
                        .arg(QString::fromStdString((plant / "plant.prj").string()), Path(QStringLiteral("m.json")))));
    ASSERT_TRUE(missing->waitForFinished(60000));
    EXPECT_EQ(missing->exitCode(), 2);
    // Reading takes the text out of the process, so it is kept once for both checks and their
    // failure messages.
    const QByteArray error = missing->readAllStandardError();
    EXPECT_TRUE(error.contains("was asked again with no answer queued")) << error.toStdString();
    EXPECT_TRUE(error.contains("pump.fsm")) << error.toStdString();
}

// Mouse steps with their options, the docking panels by their fixed names, font answers, and the dump
// of menus, windows and child windows with their kinds.
TEST_F(ProgramTest, MouseFontAndDumpSteps) {
    const QString fsm = Path(QStringLiteral("tank.fsm"));
    ASSERT_TRUE(WriteNewMachine(fsm.toStdString()));
    EXPECT_EQ(RunScript(QStringLiteral("open %1\nclick Object properties 5 5\n").arg(fsm)), 2); // hidden
    // The target of a mouse step may be more than one word, as in Name lists. The numbers follow
    // it, four of them for a drag, and words for the button and the held keys come last.
    ASSERT_EQ(RunScript(QStringLiteral("open %1\nclick Name lists 5 5\nclick active 30 30 right shift\n"
                                       "drag active 40 60 90 75 ctrl\nwheel active 40 40 -1 ctrl\n"
                                       "font-cancel\ncommand 33123\ncommand 33123\nfont Sans 11\ncommand 33123\n"
                                       "file %2 2\ndump %2\n")
                            .arg(fsm, Path(QStringLiteral("d.json")))),
              0);
    const QJsonObject dump = ReadDump(QStringLiteral("d.json"));
    const QJsonArray children = dump[QStringLiteral("children")].toArray();
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0][QStringLiteral("title")].toString(), QStringLiteral("tank.fsm"));
    EXPECT_EQ(children[0][QStringLiteral("kind")].toInt(), 2159);
    // The list also names other windows, so the main one is looked for by the end of its title,
    // where the active document's name stands.
    bool mainListed = false;
    for (const QJsonValue& title : dump[QStringLiteral("windows")].toArray())
        mainListed = mainListed || title.toString().endsWith(QStringLiteral(" - tank.fsm"));
    EXPECT_TRUE(mainListed);
    const QJsonArray menus = dump[QStringLiteral("menus")].toArray();
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus[0][QStringLiteral("title")].toString(), QStringLiteral("&File"));
    // Save must be listed and enabled, since a machine is open; without a window the same command
    // makes a script fail.
    bool save = false;
    for (const QJsonValue& entry : menus[0][QStringLiteral("entries")].toArray())
        save = save || (entry[QStringLiteral("id")].toInt() == 57603 && entry[QStringLiteral("enabled")].toBool());
    EXPECT_TRUE(save);
    EXPECT_EQ(menus.last()[QStringLiteral("title")].toString(), QStringLiteral("&Help"));
}

// A machine in a folder with Czech letters opens from the command line, the Open dialog and the
// recent list, saves and builds beside itself and shows its name; a Cyrillic file, or a file in a
// Cyrillic folder, is refused with the message and nothing is opened.
TEST_F(ProgramTest, PathsWithCzechLettersAndRefusedCyrillicOnes) {
    // The literal is split after the escape because a hexadecimal escape takes in every hex digit
    // that follows, and the e of the next letters is one.
    const QString folder = Path(QString::fromUtf8("\xC4\x8C" "erpadla \xC5\xBE"));
    const QString fsm = folder + QString::fromUtf8("/\xC4\x8D" "erpadlo \xC5\xBE.fsm");
    ASSERT_TRUE(std::filesystem::create_directory(folder.toStdString()));
    // The name passes through FromQt here, while the std::filesystem calls are given the UTF-8
    // bytes of toStdString.
    ASSERT_TRUE(WriteNewMachine(FromQt(fsm)));
    // The machine is opened by the argument, so the keys reach its window at once: save, then
    // build. The .xml file checked below is the trace the build leaves beside the machine.
    ASSERT_EQ(RunScript(QStringLiteral("keys {Ctrl+S}\nkeys {Ctrl+B}\nwait 50\ndump %1\n").arg(Path(QStringLiteral("a.json"))),
                        {fsm}),
              0);
    const QJsonObject a = ReadDump(QStringLiteral("a.json"));
    const QJsonArray documents = a[QStringLiteral("documents")].toArray();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].toObject()[QStringLiteral("path")].toString(), fsm);
    EXPECT_EQ(documents[0].toObject()[QStringLiteral("title")].toString(),
              QString::fromUtf8("\xC4\x8D" "erpadlo \xC5\xBE.fsm"));
    EXPECT_TRUE(a[QStringLiteral("activeChild")].toString().startsWith(QString::fromUtf8("\xC4\x8D" "erpadlo \xC5\xBE.fsm")))
        << a[QStringLiteral("activeChild")].toString().toStdString();
    EXPECT_TRUE(QFile::exists(folder + QString::fromUtf8("/\xC4\x8D" "erpadlo \xC5\xBE.xml")));

    ASSERT_EQ(RunScript(QStringLiteral("file %1\nkeys {Ctrl+O}\ndump %2\n").arg(fsm, Path(QStringLiteral("b.json")))), 0);
    const QJsonArray opened = ReadDump(QStringLiteral("b.json"))[QStringLiteral("documents")].toArray();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toObject()[QStringLiteral("path")].toString(), fsm);
    // The recent list keeps it as Unicode and opens it at the next start.
    EXPECT_EQ(QSettings(Ini(), QSettings::IniFormat).value(QStringLiteral("Recent File List/File1")).toString(), fsm);
    ASSERT_EQ(RunScript(QStringLiteral("command 57616\ndump %1\n").arg(Path(QStringLiteral("c.json")))), 0);
    const QJsonArray recent = ReadDump(QStringLiteral("c.json"))[QStringLiteral("documents")].toArray();
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0].toObject()[QStringLiteral("path")].toString(), fsm);

    const QString cyrillicFolder = Path(QString::fromUtf8("\xD0\xA8"));
    ASSERT_TRUE(std::filesystem::create_directory(cyrillicFolder.toStdString()));
    // Two cases: the letter in the file's own name, and a plain name inside a folder that has the
    // letter.
    for (const QString& refused : {Path(QString::fromUtf8("\xD0\x96.fsm")), cyrillicFolder + "/m.fsm"}) {
        // A copy of a machine that has just opened properly, so the path is the only possible
        // ground for refusing it.
        std::filesystem::copy_file(fsm.toStdString(), refused.toStdString());
        // Each path is tried by the open step and through the file dialog, which makes four
        // starts. The places are filled in the loop because the path differs each time.
        for (const QString& script : {QStringLiteral("open %1\ndump %2\n"), QStringLiteral("file %1\nkeys {Ctrl+O}\ndump %2\n")}) {
            QFile::remove(Path(QStringLiteral("d.json")));
            // The refusal is a message to the user and not a failed step, hence status 0 with
            // exactly one message.
            ASSERT_EQ(RunScript(script.arg(refused, Path(QStringLiteral("d.json")))), 0);
            const QJsonObject d = ReadDump(QStringLiteral("d.json"));
            EXPECT_TRUE(d[QStringLiteral("documents")].toArray().isEmpty()) << refused.toStdString();
            const QJsonArray messages = d[QStringLiteral("messages")].toArray();
            ASSERT_EQ(messages.size(), 1) << refused.toStdString();
            const QString text = messages[0].toObject()[QStringLiteral("text")].toString();
            EXPECT_TRUE(text.contains(QStringLiteral("cannot be used"))) << text.toStdString();
        }
    }

    // The machine joins a project through the driver; the project opens as the most recent one.
    const QString prj = folder + QStringLiteral("/plant.prj");
    // The order matters: the project file must exist before the machine can be added to it, so a
    // failure of the first call ends the test.
    for (const QStringList& arguments : {QStringList{QStringLiteral("new"), QStringLiteral("prj"), prj},
                                         QStringList{QStringLiteral("add-member"), prj, fsm}}) {
        QProcess driver;
        driver.start(ProgramPath("tools/driver/pendral-driver"), arguments);
        ASSERT_TRUE(driver.waitForFinished(60000));
        ASSERT_EQ(driver.exitCode(), 0) << driver.readAllStandardError().toStdString();
    }
    WriteSettings([&](QSettings& settings) { settings.setValue(QStringLiteral("Recent Projects/File1"), prj); });
    ASSERT_EQ(RunScript(QStringLiteral("dump %1\n").arg(Path(QStringLiteral("p.json")))), 0);
    const QJsonObject p = ReadDump(QStringLiteral("p.json"));
    // No message means that the member was found under its stored name; a project with a missing
    // member asks about it when it opens.
    EXPECT_TRUE(p[QStringLiteral("messages")].toArray().isEmpty())
        << QJsonDocument(p[QStringLiteral("messages")].toArray()).toJson().toStdString();
    ASSERT_EQ(p[QStringLiteral("documents")].toArray().size(), 1);
    EXPECT_EQ(p[QStringLiteral("documents")].toArray()[0].toObject()[QStringLiteral("path")].toString(), prj);
    // QString::fromUtf8 puts the replacement character in place of bytes that are not valid UTF-8.
    // A file that the program or the driver had named in another encoding would be caught here.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.toStdString()))
        EXPECT_FALSE(QString::fromUtf8(entry.path().filename().string()).contains(QChar::ReplacementCharacter))
            << entry.path().filename().string();
}

} // namespace

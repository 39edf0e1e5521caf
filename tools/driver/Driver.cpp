/*
 * Runs one command line from start to exit status. The arguments are parsed into a command, its
 * files and its options; help and usage errors are answered before any command code runs. For a
 * real run a headless UI is set up and the output streams are wrapped, so that text is converted
 * to UTF-8 and UI events appear among the command's messages in the order they happened. The paths
 * are then converted for the model, the command is called, and the hooks are taken down again.
 */
#include "Driver.h"

#include "Command.h"
#include "Help.h"

#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <streambuf>

namespace driver {
namespace {

// PrintShown receives only the event, so it finds its stream here. The pointer is set while
// RunDriver runs a command and put back afterwards; when it is null, events are not printed.
std::ostream* g_messages = nullptr;

void PrintShown(const CHeadlessUi::Shown& shown) {
    if (g_messages != nullptr)
        *g_messages << ShownLine(shown) << std::endl; // at once, so that it interleaves truly
}

// Standard error as a command writes to it: a status text still waiting to be printed goes first,
// so that the lines stand in the order in which they happened.
class CStatusFirstBuffer : public std::streambuf {
public:
    // No put area is set up, so each write arrives at overflow or xsputn at once and no text waits
    // here. Neither the target nor the UI is owned; both must outlive the buffer.
    CStatusFirstBuffer(std::streambuf* target, CHeadlessUi& ui) : m_target(target), m_ui(ui) {}

protected:
    int_type overflow(int_type c) override {
        // The status line goes out through g_messages, which writes to the stream below this
        // buffer, so reporting it does not come back here.
        m_ui.ReportPendingStatus();
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        return m_target->sputc(traits_type::to_char_type(c));
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        m_ui.ReportPendingStatus();
        return m_target->sputn(text, count);
    }
    int sync() override { return m_target->pubsync(); }

private:
    std::streambuf* m_target;
    CHeadlessUi& m_ui;
};

// What a command writes is the program's text, windows-1250; the terminal reads UTF-8. The JSON
// dumps are ASCII and pass as they are.
class CUtf8Buffer : public std::streambuf {
public:
    explicit CUtf8Buffer(std::streambuf* target) : m_target(target) {}

protected:
    // windows-1250 has one byte per character, so a single byte can be converted alone and no
    // state is kept between writes.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        // Text that is pure ASCII is the same in both encodings and is passed on without a
        // conversion.
        if (std::all_of(text, text + count, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return m_target->sputn(text, count);
        const std::string utf8 = Utf8FromWindows1250(std::string_view(text, std::size_t(count)));
        // The result counts source bytes, since the caller compares it with count. One byte 0xE1
        // becomes the two bytes C3 A1 and the return value is 1. After a short write the matching
        // source position is unknown, so 0 is returned.
        return m_target->sputn(utf8.data(), std::streamsize(utf8.size())) == std::streamsize(utf8.size())
                   ? count
                   : 0;
    }
    int sync() override { return m_target->pubsync(); }

private:
    std::streambuf* m_target;
};

// Thrown by Parse and caught in RunDriver. The command stays null while none has been recognized,
// and ReportUsage then points to the general help.
struct UsageError {
    std::string text;
    const Command* command = nullptr;
};

int ReportUsage(const UsageError& error, std::ostream& err) {
    err << "pendral-driver: " << error.text << "\n";
    if (error.command != nullptr)
        err << "Usage: " << UsageLine(*error.command) << "\nTry 'pendral-driver " << error.command->name
            << " --help'.\n";
    else
        err << "Try 'pendral-driver --help'.\n";
    return kUsage;
}

// The common options are static so that the returned pointer stays valid. They are tried first, so
// a command cannot redefine them, and "-h" yields the "--help" option, which lets Parse test one
// name only.
const Option* FindOption(const Command* command, const std::string& name) {
    static const Option answers{"--answers", "FILE", {}};
    static const Option help{"--help", {}, {}};
    if (name == answers.name)
        return &answers;
    if (name == help.name || name == "-h")
        return &help;
    if (command != nullptr)
        for (const Option& o : command->options)
            if (o.name == name)
                return &o;
    return nullptr;
}

struct Parsed {
    const Command* command = nullptr;
    std::string commandName;
    std::vector<std::string> files;
    std::map<std::string, std::string> values;
    bool help = false;
};

// Options before the command are the common ones only; after it, the command's too.
Parsed Parse(const std::vector<std::string>& args) {
    // The first argument that is not an option names the command, and the later ones are its
    // files. Since options are looked up with the command known so far, "--prefix X new" is
    // refused where "new --prefix X" is accepted.
    Parsed parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is an ordinary argument. After "--" nothing counts as an option, so a file
        // name may begin with a dash.
        bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (looksLikeOption && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (looksLikeOption) {
            // Only the first "=" separates: "--prefix=a=b" gives the name "--prefix" and the value
            // "a=b". Without one, eq is npos and substr returns the whole argument.
            std::size_t eq = arg.find('=');
            std::string name = arg.substr(0, eq);
            const Option* option = FindOption(parsed.command, name);
            if (option == nullptr)
                throw UsageError{"unknown option '" + name + "'", parsed.command};
            std::string value;
            if (option->argument.empty()) {
                if (eq != std::string::npos)
                    throw UsageError{"option '" + name + "' takes no value", parsed.command};
            } else if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, even with a leading dash, and
                // the loop then passes over it.
                value = args[++i];
            } else {
                throw UsageError{"option '" + name + "' needs " + option->argument, parsed.command};
            }
            if (option->name == "--help")
                parsed.help = true;
            else
                parsed.values[option->name] = value;
            continue;
        }
        // An unknown command ends the parse at once, so a null command after Parse means that none
        // was named.
        if (parsed.commandName.empty()) {
            parsed.commandName = arg;
            parsed.command = CommandRegistry::Instance().Find(arg);
            if (parsed.command == nullptr)
                throw UsageError{"unknown command '" + arg + "'"};
            continue;
        }
        parsed.files.push_back(arg);
    }
    return parsed;
}

} // namespace

// Keeps a text on one line by writing control characters as escapes: byte 0x1B becomes "\x1b",
// from its high half 1 and low half b. Bytes from 0x80 up are left alone, as they are letters
// still to be converted.
std::string EscapeForLine(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\r')
            result += "\\r";
        else if (c == '\n')
            result += "\\n";
        else if (c == '\t')
            result += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            result += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        else
            result += c;
    }
    return result;
}

// A beep has no text to show, and a file or folder dialog that was not answered with OK has no
// path, so these get fixed lines.
std::string ShownLine(const CHeadlessUi::Shown& shown) {
    if (shown.kind == "beep")
        return "beep";
    if ((shown.kind == "file" || shown.kind == "folder") && shown.answer != IDOK)
        return shown.kind + " cancelled";
    return shown.kind + ": " + EscapeForLine(shown.text);
}

int RunDriver(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Parsed parsed;
    try {
        parsed = Parse(args);
    } catch (const UsageError& error) {
        return ReportUsage(error, err);
    }
    // Help is tested before the number of files, so "save --help" works without any.
    if (parsed.command == nullptr) {
        if (parsed.help) {
            PrintGeneralHelp(out);
            return kSuccess;
        }
        return ReportUsage({"no command given"}, err);
    }
    const Command& command = *parsed.command;
    if (parsed.help) {
        PrintCommandHelp(command, out);
        return kSuccess;
    }
    if (parsed.files.size() < command.minFiles)
        return ReportUsage({"missing argument", &command}, err);
    if (parsed.files.size() > command.maxFiles)
        return ReportUsage({"too many arguments", &command}, err);

    CScopedHeadlessUi ui;
    if (auto it = parsed.values.find("--answers"); it != parsed.values.end()) {
        std::string script;
        try {
            // The name is used as it was typed, because the conversion to model text happens only
            // further down.
            std::vector<std::uint8_t> bytes = ReadWholeFile(it->second, PathForm::System);
            script.assign(bytes.begin(), bytes.end());
        } catch (const std::exception&) {
            return ReportUsage({"cannot read the answers file '" + it->second + "'", &command}, err);
        }
        std::string error;
        if (!ui->LoadScript(script, error))
            return ReportUsage({it->second + ": " + error, &command}, err);
    }

    // A command's error text passes from commandErr through the status buffer and the UTF-8 buffer
    // to err, while UI events enter at errText, below the status buffer. Each buffer is declared
    // before the stream that uses it, so it is destroyed later.
    CUtf8Buffer errUtf8(err.rdbuf());
    std::ostream errText(&errUtf8);
    // unitbuf flushes after each output operation, so the messages are not held back behind other
    // output.
    errText.flags(err.flags() | std::ios::unitbuf);
    CUtf8Buffer outUtf8(out.rdbuf());
    std::ostream outText(&outUtf8);
    outText.flags(out.flags());
    // The old pointer is kept and restored at the end, so one run leaves nothing behind for the
    // next in the same process.
    std::ostream* previous = g_messages;
    g_messages = &errText;
    ui->m_onShown = &PrintShown;
    CStatusFirstBuffer statusFirst(errText.rdbuf(), *ui);
    std::ostream commandErr(&statusFirst);
    commandErr.flags(err.flags() | std::ios::unitbuf);
    // Files and values are copied, so the loops below convert the command's copies while parsed
    // keeps what was typed.
    Invocation invocation{parsed.commandName, parsed.files, parsed.values, *ui, outText, commandErr};
    int status = kFailure;
    try {
        // The arguments come in the terminal's UTF-8; inside they are model text like every other.
        bool refused = false;
        // The paths are checked in their typed form, before conversion. After the first refusal
        // the || skips the remaining checks, the command is not run, and the status stays
        // kFailure.
        for (const std::string& file : parsed.files)
            refused = refused || RefuseUnheldPath(file);
        if (auto it = parsed.values.find("--template"); it != parsed.values.end())
            refused = refused || RefuseUnheldPath(it->second);
        if (!refused) {
            for (std::string& file : invocation.files)
                file = ModelPath(file);
            for (auto& [name, value] : invocation.values)
                value = ModelPath(value);
            status = command.run(invocation);
        }
    } catch (const std::exception& e) {
        // Written through commandErr, so a status text that was still waiting comes before the
        // failure line.
        commandErr << "pendral-driver: " << command.name << ": " << e.what() << "\n";
        status = kFailure;
    } catch (...) {
        commandErr << "pendral-driver: " << command.name << ": unexpected failure\n";
        status = kFailure;
    }
    // The last status text has to be reported while the hook and g_messages are still set. Both
    // are then taken down, because they lead to errText, which ends with this function.
    ui->ReportPendingStatus();
    ui->m_onShown = nullptr;
    g_messages = previous;
    outText.flush();
    out.flush();
    return status;
}

} // namespace driver

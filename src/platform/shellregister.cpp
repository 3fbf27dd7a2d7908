#include "platform/shellregister.h"

#include "platform/savefile.h"
#include "platform/localsocket.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace {

constexpr char ResourceIcon[] = ":/icons/orvelle.svg";


constexpr char kDesktopId[] = "io.orvelle.Orvelle";
constexpr char kSchemeMime[] = "x-scheme-handler/orvelle";
constexpr char kDefaultsSection[] = "[Default Applications]";

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString runningExecutable()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

QString fileVerbText()
{
    return QCoreApplication::translate("ShellRegister", "Abrir com o Orvelle");
}

QString folderVerbText()
{
    return QCoreApplication::translate("ShellRegister", "Abrir como espaço do Orvelle");
}

// An Exec argument: quoted, with the characters the Desktop Entry rules reserve inside
// quotes escaped, then the string value's own backslash escape.
QString execArgument(const QString &path)
{
    QString quoted;
    for (QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}

// The first argument of an Exec value, undoing execArgument().
QString firstExecArgument(const QString &exec)
{
    QString value;
    // The string value's escapes and the field-code escape first.
    for (int i = 0; i < exec.size(); ++i) {
        if (exec.at(i) == QLatin1Char('\\') && i + 1 < exec.size()) {
            value += exec.at(++i);
            continue;
        }
        if (exec.at(i) == QLatin1Char('%') && i + 1 < exec.size()
            && exec.at(i + 1) == QLatin1Char('%'))
            ++i;
        value += exec.at(i);
    }
    if (!value.startsWith(QLatin1Char('"')))
        return value.section(QLatin1Char(' '), 0, 0);
    QString out;
    for (int i = 1; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            out += value.at(++i);
            continue;
        }
        if (c == QLatin1Char('"'))
            return out;
        out += c;
    }
    return QString(); // no closing quotation mark
}

// The [Desktop Entry] values of a desktop file.
QHash<QString, QString> readDesktopEntry(const QString &path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    bool inEntry = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inEntry || eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return values;
}

// A desktop string value: backslash escapes and no line breaks.
QString desktopString(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

bool writeFile(const QString &path, const QString &text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray bytes = text.toUtf8();
    SaveFile file(path);
    QString error;
    return file.open(&error) && file.write(bytes.constData(), bytes.size(), &error)
           && file.commit(&error);
}

bool removeFile(const QString &path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

QStringList mimeTypesForSupported()
{
    QMimeDatabase db;
    QStringList types;
    for (const QString &ext : ShellRegister::supportedTypes()) {
        const QMimeType mime
            = db.mimeTypeForFile(QStringLiteral("x") + ext, QMimeDatabase::MatchExtension);
        if (mime.isValid() && !mime.isDefault() && !types.contains(mime.name()))
            types << mime.name();
    }
    return types;
}

QString schemeLine()
{
    return QLatin1String(kSchemeMime) + QLatin1Char('=') + QLatin1String(kDesktopId)
           + QStringLiteral(".desktop");
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Index of the scheme's line inside [Default Applications], or -1; `sectionEnd` is where a
// new line of that section goes (-1 without the section).
int findSchemeLine(const QStringList &lines, int *sectionEnd)
{
    int found = -1;
    int end = -1;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1String(kDefaultsSection);
            if (inSection)
                end = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (!line.isEmpty())
            end = i + 1;
        if (line.section(QLatin1Char('='), 0, 0).trimmed() == QLatin1String(kSchemeMime))
            found = i;
    }
    if (sectionEnd)
        *sectionEnd = end;
    return found;
}

bool schemeIsOurs()
{
    const QStringList lines = readLines(ShellRegister::mimeAppsFile());
    const int at = findSchemeLine(lines, nullptr);
    return at >= 0 && lines.at(at).trimmed() == schemeLine();
}

bool claimScheme()
{
    QStringList lines = readLines(ShellRegister::mimeAppsFile());
    int sectionEnd = -1;
    const int at = findSchemeLine(lines, &sectionEnd);
    if (at >= 0)
        lines[at] = schemeLine();
    else if (sectionEnd >= 0)
        lines.insert(sectionEnd, schemeLine());
    else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1String(kDefaultsSection) << schemeLine();
    }
    return writeFile(ShellRegister::mimeAppsFile(),
                     lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

bool releaseScheme()
{
    QStringList lines = readLines(ShellRegister::mimeAppsFile());
    const int at = findSchemeLine(lines, nullptr);
    if (at < 0 || lines.at(at).trimmed() != schemeLine())
        return true; // another program's choice stays
    lines.removeAt(at);
    return writeFile(ShellRegister::mimeAppsFile(),
                     lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

} // namespace

QString ShellRegister::desktopId()
{
    return QLatin1String(kDesktopId);
}

QStringList ShellRegister::supportedTypes()
{
    return QStringList{".txt",  ".md",   ".markdown", ".py",   ".js",   ".ts",   ".jsx", ".tsx",
                       ".json", ".c",    ".h",        ".cpp",  ".hpp",  ".cc",   ".cs",  ".java",
                       ".go",   ".rs",   ".rb",       ".php",  ".lua",  ".sh",   ".bat", ".cmd",
                       ".ps1",  ".sql",  ".xml",      ".yaml", ".yml",  ".toml", ".ini", ".cfg",
                       ".conf", ".log",  ".csv",      ".tsv",  ".html", ".htm",  ".css", ".pdf",
                       ".png",  ".jpg",  ".jpeg",     ".gif",  ".webp", ".bmp",  ".svg", ".parquet",
                       ".zip",  ".xlsx", ".zuh",      ".7z",   ".rar",  ".tar",  ".tgz", ".tbz2",
                       ".txz",  ".cab",  ".iso"};
}

QString ShellRegister::applicationFile()
{
    return dataHome() + QStringLiteral("/applications/") + desktopId() + QStringLiteral(".desktop");
}

QString ShellRegister::iconFile()
{
    return dataHome() + QStringLiteral("/icons/hicolor/scalable/apps/") + desktopId()
           + QStringLiteral(".svg");
}

QString ShellRegister::folderVerbFile()
{
    return dataHome() + QStringLiteral("/applications/") + desktopId()
           + QStringLiteral(".folder.desktop");
}

QString ShellRegister::autostartFile()
{
    return configHome() + QStringLiteral("/autostart/") + desktopId() + QStringLiteral(".desktop");
}

QString ShellRegister::mimeAppsFile()
{
    return configHome() + QStringLiteral("/mimeapps.list");
}

bool ShellRegister::isStartWithWindows()
{
    const QHash<QString, QString> entry = readDesktopEntry(autostartFile());
    if (entry.value(QStringLiteral("Exec")).isEmpty())
        return false;
    // The forms in which desktops record an entry that the user switched off.
    if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    return entry.value(QStringLiteral("X-GNOME-Autostart-enabled")) != QLatin1String("false");
}

bool ShellRegister::setStartWithWindows(bool on)
{
    if (!on)
        return removeFile(autostartFile());
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Orvelle\n"
                                        "Exec=%1 --tray\n"
                                        "Icon=%2\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(execArgument(runningExecutable()), desktopId());
    return writeFile(autostartFile(), text);
}

bool ShellRegister::registerAll(const QString &executable)
{
    if (QStandardPaths::isTestModeEnabled())
        return false;
    const QString exe
        = executable.isEmpty() ? runningExecutable() : QDir::toNativeSeparators(executable);
    const QString app
        = QStringLiteral("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Orvelle\n"
                         "Comment=%1\n"
                         "Exec=%2 %U\n"
                         "Icon=%3\n"
                         "Terminal=false\n"
                         "Categories=Office;TextEditor;Development;\n"
                         "MimeType=%4;\n")
              .arg(desktopString(fileVerbText()),
                   execArgument(exe),
                   desktopId(),
                   (mimeTypesForSupported() << QLatin1String(kSchemeMime)).join(QLatin1Char(';')));
    if (!writeFile(applicationFile(), app))
        return false;
    {
        // The desktop entry names its icon; the icon theme finds it here.
        QFile icon(QString::fromLatin1(ResourceIcon));
        if (icon.open(QIODevice::ReadOnly))
            writeFile(iconFile(), QString::fromUtf8(icon.readAll()));
    }
    const QString folder
        = QStringLiteral("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=%1\n"
                         "Exec=%2 %F\n"
                         "Icon=%3\n"
                         "NoDisplay=true\n"
                         "MimeType=inode/directory;\n")
              .arg(desktopString(folderVerbText()), execArgument(exe), desktopId());
    const bool folderWritten = writeFile(folderVerbFile(), folder);
    const bool schemeWritten = claimScheme();
    return folderWritten && schemeWritten;
}

bool ShellRegister::unregisterAll()
{
    if (QStandardPaths::isTestModeEnabled())
        return false;
    const bool app = removeFile(applicationFile());
    removeFile(iconFile());
    const bool folder = removeFile(folderVerbFile());
    const bool scheme = releaseScheme();
    return app && folder && scheme;
}

QString ShellRegister::registeredExecutable()
{
    const QString exec = readDesktopEntry(applicationFile()).value(QStringLiteral("Exec"));
    if (exec.isEmpty())
        return QString();
    return firstExecArgument(exec);
}

bool ShellRegister::ensureRegistered()
{
    if (QStandardPaths::isTestModeEnabled())
        return false;
    const QString registered = registeredExecutable();
    const QString exe = runningExecutable();
    if (!registered.isEmpty() && QDir::toNativeSeparators(registered) != exe) {
        if (QFileInfo::exists(registered))
            return false; // another copy of the program owns the registration
        return registerAll();
    }
    if (!registered.isEmpty()) {
        const QHash<QString, QString> entry = readDesktopEntry(applicationFile());
        if (entry.value(QStringLiteral("Comment")) == desktopString(fileVerbText())
            && QFileInfo::exists(folderVerbFile()) && schemeIsOurs())
            return true;
    }
    return registerAll();
}

void ShellRegister::applyStandaloneIdentity(QWidget *window)
{
    Q_UNUSED(window);
}

void ShellRegister::clearStandaloneIdentity(QWidget *window)
{
    Q_UNUSED(window);
}

QIcon ShellRegister::appIcon()
{
    return QIcon(QString::fromLatin1(ResourceIcon));
}

QString ShellRegister::currentUserSid()
{
    return localsocket::userId();
}

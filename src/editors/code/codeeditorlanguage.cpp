#include "editors/code/codeeditor.h"

#include "editors/code/codelang.h"
#include "editors/code/sci.h"

#include <QFileInfo>
#include <QSet>

QString CodeEditor::languageName() const
{
    return m_languageName.isEmpty() ? tr("Texto") : m_languageName;
}

void CodeEditor::setLanguage(const QString &key)
{
    m_languageOverridden = true;
    m_languageOverride = key.toLower();
    applyLanguage();
}

void CodeEditor::applyLanguage()
{
    QString key;
    QString name;
    if (m_languageOverridden) {
        key = m_languageOverride;
    } else {
        const QFileInfo info(m_filePath);
        key = info.suffix().toLower();
        name = info.fileName().toLower();
    }
    m_dsxMode = key == QLatin1String("dsx");

    QString language;
    if (!(m_languageOverridden && key.isEmpty())) {
        if (key == QLatin1String("env") || name == QLatin1String(".env")
            || name.startsWith(QLatin1String(".env."))) {
            language = QStringLiteral("Env");
        } else {
            language = codelang::languageForFileName(name);
            if (language.isEmpty())
                language = codelang::languageForSuffix(key);
        }
        if (!m_languageOverridden && key != QLatin1String("json")
            && key != QLatin1String("jsonl")) {
            const long length = sci::length(this);
            for (long pos = 0; pos < length; ++pos) {
                const char c = char(send(SCI_GETCHARAT, pos));
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
                    continue;
                if (c == '{' || c == '[')
                    language = QStringLiteral("JSON");
                break;
            }
        }
    }
    m_languageName = language;

    bool folding = false;
    m_customLexerKind = codelex::customLexerFor(language);
    if (m_customLexerKind != codelex::None) {
        send(SCI_SETLEXER, SCLEX_CONTAINER);
        folding = codelex::customLexerFolds(m_customLexerKind);
        m_hasLexer = true;
    } else {
        folding = codelex::setupLexer(this, language);
        m_hasLexer = !language.isEmpty();
    }
    if (folding)
        showFoldMargin();
    else
        send(SCI_SETMARGINWIDTHN, FoldMargin, 0);
    applyStyles();
    if (m_customLexerKind != codelex::None)
        send(SCI_COLOURISE, 0, -1);
    emit languageChanged();
}

QString CodeEditor::languageKey() const
{
    if (m_languageOverridden)
        return m_languageOverride;
    const QString suffix = QFileInfo(m_filePath).suffix().toLower();
    if (m_languageName.isEmpty() || codelang::languageForSuffix(suffix) == m_languageName)
        return suffix;
    return codelang::keyForDisplayName(m_languageName);
}

QByteArray CodeEditor::dsxStageLabel(int line) const
{
    const int lines = int(send(SCI_GETLINECOUNT));
    for (int l = line + 1; l < lines; ++l) {
        const QByteArray t = lineText(l).toUtf8().trimmed();
        if (t.isEmpty())
            continue;
        if (t.startsWith("BEGIN") || t.startsWith("END"))
            return {};
        if (t.startsWith("Identifier")) {
            QByteArray name;
            const qsizetype first = t.indexOf('"');
            const qsizetype second = first >= 0 ? t.indexOf('"', first + 1) : -1;
            if (second > first)
                name = t.mid(first + 1, second - first - 1);
            else
                name = t.mid(int(qstrlen("Identifier"))).trimmed();
            if (name.isEmpty())
                return {};
            return QStringLiteral("  ← ").toUtf8() + name;
        }
    }
    return {};
}

QStringList CodeEditor::allLanguageNames()
{
    QSet<QString> names;
    for (const QString &name : codelang::extensionTable())
        names.insert(name);
    for (const QString &name : codelang::fileNameTable())
        names.insert(name);
    QStringList list(names.begin(), names.end());
    list.sort(Qt::CaseSensitive);
    return list;
}

QString CodeEditor::languageDisplayName(const QString &key)
{
    return codelang::languageForSuffix(key.toLower());
}

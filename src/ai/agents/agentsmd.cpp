#include "ai/agents/agentsmd.h"

#include "database/connections/buildfolders.h"

#include <QDir>
#include <QFileInfo>

namespace agentsmd {

namespace {

QFileInfoList listed(const QString &folder)
{
    QFileInfoList out;
    const QFileInfoList all = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &info : all) {
        if (!buildfolders::isSkipped(info.fileName()))
            out << info;
    }
    return out;
}

QString lineOf(const QFileInfo &info, const QString &indent)
{
    return indent + info.fileName() + (info.isDir() ? QStringLiteral("/\n") : QStringLiteral("\n"));
}

} // namespace

bool hasContextFile(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        const QString lower = name.toLower();
        if (lower == QLatin1String("claude.md") || lower == QLatin1String("agents.md"))
            return true;
    }
    return false;
}

QString shallowTree(const QString &folder, int maxLines)
{
    if (maxLines < 1 || !QFileInfo(folder).isDir())
        return QString();
    QString out;
    int lines = 0;
    for (const QFileInfo &entry : listed(folder)) {
        if (lines >= maxLines)
            break;
        out += lineOf(entry, QString());
        ++lines;
        if (!entry.isDir())
            continue;
        for (const QFileInfo &child : listed(entry.absoluteFilePath())) {
            if (lines >= maxLines)
                break;
            out += lineOf(child, QStringLiteral("  "));
            ++lines;
        }
    }
    return out;
}

QString draftPrompt(const QString &tree, const QString &readme, const QString &projectName)
{
    QString prompt
        = QStringLiteral(
              "You are helping set up an AGENTS.md file for a software project. AGENTS.md is a "
              "concise context file that AI coding assistants read before working on a "
              "repository. Projects with a good one make noticeably fewer mistakes, because the "
              "assistant does not need to rediscover conventions and structure every "
              "session.\n\nProject name: %1\n\n# Project file tree (shallow, 1-2 levels)\n%2\n")
              .arg(projectName, tree);
    if (!readme.isEmpty())
        prompt += QStringLiteral("# README excerpt\n") + readme + QStringLiteral("\n\n");
    prompt += QStringLiteral(
        "Write a concise AGENTS.md (Markdown) covering:\n"
        "- Overview: what this project is and does\n"
        "- Structure: the key folders/files and what lives where\n"
        "- Conventions: coding style, naming, language conventions\n"
        "- Build/test: how to build, run and test the project\n\n"
        "Infer as much as you can from the file tree and README excerpt above. Where something "
        "cannot be inferred, leave a short placeholder comment instead of inventing details. "
        "Output ONLY the Markdown content of AGENTS.md, with no commentary before or after "
        "it.\n");
    return prompt;
}

QString skeleton(const QString &projectName)
{
    const QString name = projectName.isEmpty() ? QStringLiteral("Project") : projectName;
    return QStringLiteral("# ") + name
           + QStringLiteral(
               " — agent instructions\n\n"
               "## Overview\n<!-- What this project is and does. -->\n\n"
               "## Structure\n<!-- Key folders/files and what lives where. -->\n\n"
               "## Conventions\n<!-- Coding style, naming, language conventions. -->\n\n"
               "## Build / test\n<!-- How to build, run and test the project. -->\n");
}

} // namespace agentsmd

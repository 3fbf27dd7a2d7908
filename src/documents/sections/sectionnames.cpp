#include "documents/sections/sectionnames.h"

#include <QSet>

namespace academic {

QString foldHeading(const QString &text)
{
    const QString decomposed = text.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (int i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed[i];
        if (c.category() == QChar::Mark_NonSpacing && !kept.isEmpty()
            && kept.back().unicode() < 0x0250)
            continue;
        kept += c;
    }
    QString folded = kept.normalized(QString::NormalizationForm_C);
    int start = 0;
    while (start < folded.size() && (folded[start] == u'*' || folded[start] == u'_'))
        ++start;
    int end = int(folded.size());
    while (end > start && (folded[end - 1] == u'*' || folded[end - 1] == u'_'))
        --end;
    return folded.mid(start, end - start).trimmed();
}

bool isAbstractHeading(const QString &heading)
{
    static const QSet<QString> names = {
        QStringLiteral("resumo"),
        QStringLiteral("abstract"),
        QStringLiteral("resumen"),
        QStringLiteral("resume"),
        QStringLiteral("zusammenfassung"),
        QStringLiteral("kurzfassung"),
        QStringLiteral("riassunto"),
        QStringLiteral("аннотация"),
        QStringLiteral("реферат"),
        QStringLiteral("要旨"),
        QStringLiteral("摘要"),
        QStringLiteral("초록"),
        QStringLiteral("요약"),
    };
    return names.contains(foldHeading(heading));
}

bool isContentsHeading(const QString &heading)
{
    static const QSet<QString> names = {
        QStringLiteral("sumario"),
        QStringLiteral("indice"),
        QStringLiteral("contents"),
        QStringLiteral("table of contents"),
        QStringLiteral("indice general"),
        QStringLiteral("inhaltsverzeichnis"),
        QStringLiteral("inhalt"),
        QStringLiteral("sommaire"),
        QStringLiteral("table des matieres"),
        QStringLiteral("sommario"),
        QStringLiteral("содержание"),
        QStringLiteral("оглавление"),
        QStringLiteral("目次"),
        QStringLiteral("目录"),
        QStringLiteral("목차"),
    };
    return names.contains(foldHeading(heading));
}

bool isGeneratedBlockHeading(const QString &heading, bool references, const QString &title)
{
    const QString folded = foldHeading(heading);
    if (folded.isEmpty())
        return false;
    if (!title.trimmed().isEmpty() && foldHeading(title) == folded)
        return true;
    return references ? docmodel::isReferencesHeading(heading) : isContentsHeading(heading);
}

} // namespace academic

namespace docmodel {

bool isReferencesHeading(const QString &heading)
{
    static const QSet<QString> names = {
        QStringLiteral("referencias"),
        QStringLiteral("referencias bibliograficas"),
        QStringLiteral("references"),
        QStringLiteral("bibliografia"),
        QStringLiteral("bibliography"),
        QStringLiteral("works cited"),
        QStringLiteral("literaturverzeichnis"),
        QStringLiteral("bibliographie"),
        QStringLiteral("riferimenti"),
        QStringLiteral("riferimenti bibliografici"),
        QStringLiteral("список литературы"),
        QStringLiteral("参考文献"),
        QStringLiteral("참고문헌"),
    };
    return names.contains(academic::foldHeading(heading));
}

} // namespace docmodel

#pragma once

#include <QJsonObject>
#include <QString>

// A tab page that stands for a file. Callers find it on a page with dynamic_cast.
class IFileTab
{
public:
    virtual ~IFileTab() = default;

    virtual QString filePath() const = 0;
    virtual QString title() const = 0;
    virtual bool isModified() const { return false; }
    virtual bool save() { return true; }
    virtual bool canSaveAs() const { return false; }
    virtual bool saveTo(const QString &path)
    {
        Q_UNUSED(path);
        return false;
    }
    // With its leading dot (".zuh").
    virtual QString defaultSuffix() const { return QString(); }
    // Follows a rename or move of the page's file; false when the page does not follow.
    virtual bool setFilePath(const QString &path)
    {
        Q_UNUSED(path);
        return false;
    }
    virtual bool hasFile() const { return !filePath().isEmpty(); }
    virtual QString documentPath() const { return filePath(); }
    virtual QString kindLabel() const { return QString(); }
    virtual QJsonObject fileTabViewState() const { return QJsonObject(); }
    virtual void fileTabApplyViewState(const QJsonObject &state) { Q_UNUSED(state); }
    // False vetoes the close without a message of the caller's own.
    virtual bool prepareClose() { return true; }
    // The page must not be replaced by a placeholder while idle.
    virtual bool keepLoaded() const { return false; }
};

namespace filetab {

// The path that keys a page in the session, the closed-tab memory and idle unloading:
// its document path where that differs from the file shown, else its file.
QString pagePath(const IFileTab *tab);

} // namespace filetab

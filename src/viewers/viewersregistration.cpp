#include "viewers/viewersregistration.h"

#include "app/files/filekind.h"
#include "viewers/unsupportedfileview.h"
#include "window/seams/iseamhost.h"
#include "window/seams/viewentries.h"

namespace viewersregistration {

namespace {

// Priorities between the window's bundle folders and its canvas, and between the canvas and
// the large-file editor.
constexpr int kBinaryFormats = viewentries::priority::BundleFolders + 100;
constexpr int kAnyBinary = viewentries::priority::Canvas + 100;

QWidget *unsupportedView(const QString &path, bool executable, QWidget *parent, ISeamHost &host)
{
    auto *view = new UnsupportedFileView(path, executable, parent);
    ISeamHost *window = &host;
    QObject::connect(view, &UnsupportedFileView::openAnywayRequested, view, [window, path] {
        window->openAsText(path);
    });
    QObject::connect(view, &UnsupportedFileView::runRequested, view, [window, path] {
        window->runExecutable(path, false);
    });
    QObject::connect(view, &UnsupportedFileView::runAsAdminRequested, view, [window, path] {
        window->runExecutable(path, true);
    });
    QObject::connect(view, &UnsupportedFileView::openExternalRequested, view, [window, path] {
        window->openExternally(path);
    });
    QObject::connect(view, &UnsupportedFileView::revealRequested, view, [window, path] {
        window->revealInExplorer(path);
    });
    return view;
}

void addBinaryFormat(std::function<bool(const QString &path)> accepts)
{
    viewentries::add({kBinaryFormats,
                      [accepts](const QString &path, qint64) { return accepts(path); },
                      [](const QString &path, QWidget *parent, ISeamHost &host) {
                          return unsupportedView(path, false, parent, host);
                      }});
}

bool hasSuffix(const QString &path, const char *suffix)
{
    return filekind::suffixOf(path) == QLatin1String(suffix);
}

} // namespace

void registerAll()
{
    addBinaryFormat(filekind::isArchive);
    addBinaryFormat([](const QString &path) { return hasSuffix(path, "xlsx"); });
    addBinaryFormat(filekind::isEncryptedNote);
    addBinaryFormat(
        [](const QString &path) { return filekind::isImageSuffix(filekind::suffixOf(path)); });
    addBinaryFormat(
        [](const QString &path) { return filekind::isDocumentSuffix(filekind::suffixOf(path)); });
    addBinaryFormat([](const QString &path) { return hasSuffix(path, "pdf"); });
    addBinaryFormat([](const QString &path) { return hasSuffix(path, "parquet"); });
    viewentries::add(
        {kAnyBinary,
         [](const QString &path, qint64) { return filekind::isBinaryFile(path); },
         [](const QString &path, QWidget *parent, ISeamHost &host) {
             return unsupportedView(
                 path, filekind::isExecutableSuffix(filekind::suffixOf(path)), parent, host);
         }});
}

} // namespace viewersregistration

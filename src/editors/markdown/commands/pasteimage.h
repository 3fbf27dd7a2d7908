#pragma once

#include <QString>

// Where an image pasted into a note is stored; shared by both Markdown editors.
namespace pasteimage {

// "Colado yyyy-MM-dd HH-mm-ss.png" for now.
QString fileName();
// A free path for the image in the attachments subfolder of the note's folder (created when
// missing); empty when there is none.
QString targetPath(const QString &noteFolder, const QString &fileName);

} // namespace pasteimage

// The free path for a new note in `folder`: the cleaned name plus ".md", numbered " 2", " 3"...
// when taken. Empty when the folder or the cleaned name is empty; `baseName` gets the name used.
QString newNotePath(const QString &folder, const QString &name, QString *baseName = nullptr);

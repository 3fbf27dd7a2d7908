#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QSet>
#include <QString>

class QWidget;

// The program-wide lookup of named icons. Interface icons are Tabler outline SVGs
// recoloured at each draw; full-colour file-type icons come from the file's name.
// GUI thread only.
namespace icons {

// The named icon without a fixed colour: it takes the colour of where it is drawn.
QIcon icon(const QString &name);
// The named icon in a fixed colour; an invalid colour behaves like icon().
QIcon tinted(const QString &name, const QColor &color);

// The colour a context-coloured icon takes on the widget (null: the application).
QColor tintColor(const QWidget *widget, bool disabled);
// The first valid "zuIconTint" ("zuIconTintDisabled") on the widget or its ancestors.
QColor propertyTint(const QWidget *widget, bool disabled);
QColor paletteTint(const QPalette &palette, bool disabled);
// Sets or removes "zuIconTint" and "zuIconTintDisabled" on the widget.
void setWidgetTint(QWidget *widget, const QColor &tint, const QColor &disabledTint);
// Switched on by the theme service once the themed palette carries the tint.
void setThemedPalette(bool on);
// True for icons drawn by the SVG engine, which already follow the widget colour.
bool isScalable(const QIcon &icon);

QString stripPngSuffix(const QString &name);
QPixmap renderSvg(const QString &path, const QColor &color, const QSize &size, qreal ratio);
// Old icon names to Tabler picture names; built on first use.
const QHash<QString, QString> &aliases();

// The icon of a file from its name alone, or a null icon; never touches the disk.
QIcon forFile(const QString &path);
QString kindForFileName(const QString &lowerName);
QString kindForSuffix(const QString &lowerSuffix);
QString fileTypeIconPath(const QString &kind);
const QSet<QString> &svgFileTypeKinds();
const QIcon &cachedIcon(const QString &name);
const QIcon &cachedFileIcon(const QString &resourcePath);
bool hasFolderNote(const QString &folderPath);
QIcon folderNoteIcon();
QIcon folderTemplateIcon();

} // namespace icons

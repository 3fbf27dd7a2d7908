// Renders src/resources/filetypes/png-src/*.svg to the 16 and 32 pixel PNGs beside it.
// Build and run from the repository root:
//   g++ -std=c++20 -fPIC scripts/render-filetype-icons.cpp $(pkg-config --cflags --libs Qt6Svg
//   Qt6Gui) -o /tmp/render QT_QPA_PLATFORM=offscreen /tmp/render
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QDir out(QStringLiteral("src/resources/filetypes"));
    const QDir src(out.filePath(QStringLiteral("png-src")));
    for (const QString &name : src.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        QSvgRenderer renderer(src.filePath(name));
        const QString base = name.chopped(4);
        for (int scale : {1, 2}) {
            QImage image(16 * scale, 16 * scale, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            renderer.render(&painter);
            painter.end();
            const QString file
                = base + (scale == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
            if (!image.save(out.filePath(file), "PNG"))
                return 1;
        }
    }
    return 0;
}

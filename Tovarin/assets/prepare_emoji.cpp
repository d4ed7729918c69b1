// Draws each theme's emoji once per size and scale, as the screens' text would, into one file
// per scale for the app's resources.
//
// Usage: prepare_emoji <output folder> <emoji family> <pixel size>...
#include "PreparedEmoji.h"
#include "Theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(
            stderr, "usage: prepare_emoji <output folder> <emoji family> <pixel size>...\n");
        return 2;
    }
    PreparedEmoji::setFamily(args.at(2));
    const QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    for (int scale : preparedScales) {
        QList<std::pair<QString, PackedImages::Image>> images;
        for (const QString &size : args.mid(3)) {
            for (const Theme &theme : Theme::allThemes()) {
                images.append({ PreparedEmoji::key(theme.emoji(), size.toInt()),
                    PreparedEmoji::render(theme.emoji(), size.toInt(), scale / 100.0) });
            }
        }
        QFile out(folder.filePath(QFileInfo(PreparedEmoji::resourcePath(scale)).fileName()));
        if (!out.open(QIODevice::WriteOnly) || out.write(PackedImages::pack(images)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}

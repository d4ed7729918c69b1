// Paints the shadows of the screens a launch opens on, once per prepared scale, into one file per
// scale for the app's resources: the introduction's sample cards' glows (the theme list has none).
// Any other shadow, or these at another ratio, is painted when it is first shown.
//
// Usage: prepare_shadows <output folder> <look.json>
#include "LookRules.h"
#include "OnboardingViewModel.h"
#include "PackedImages.h"
#include "Prepared.h"
#include "ShadowImage.h"
#include "Theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>

#include <cmath>
#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: prepare_shadows <output folder> <look.json>\n");
        return 2;
    }
    QFile lookFile(args.at(2));
    if (!lookFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(lookFile.fileName()));
        return 1;
    }
    // The palette, the sample cards' radius and their glow, as the screens draw them.
    QJsonParseError error;
    const QJsonObject values = QJsonDocument::fromJson(lookFile.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        std::fprintf(
            stderr, "%s: %s\n", qPrintable(lookFile.fileName()), qPrintable(error.errorString()));
        return 1;
    }
    const QJsonObject palette = values.value(QLatin1String("colours")).toObject();
    const QJsonObject figures = values.value(QLatin1String("figures")).toObject();
    const auto figure = [&](const char *name) {
        const QJsonValue value = figures.value(QLatin1String(name));
        if (!value.isDouble())
            std::fprintf(stderr, "no figure %s in %s\n", name, qPrintable(lookFile.fileName()));
        return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
    };
    const std::optional<double> radius = figure("sampleCardRadius");
    const std::optional<double> blur = figure("cardGlowBlur");
    const std::optional<double> opacity = figure("sampleGlowOpacity");
    if (!radius || !blur || !opacity)
        return 1;

    const auto colour = [&](const QString &name) {
        const QColor value = QColor::fromString(palette.value(name).toString());
        if (!value.isValid())
            std::fprintf(
                stderr, "no colour %s in %s\n", qPrintable(name), qPrintable(lookFile.fileName()));
        return value.isValid() ? std::optional(value) : std::nullopt;
    };
    const std::optional<QColor> white = colour(QStringLiteral("white"));
    if (!white)
        return 1;
    // Every colour the rules name, which the screens look up by its name alone.
    const QMetaEnum names = QMetaEnum::fromType<NamedColor::Value>();
    for (int i = 0; i < names.keyCount(); ++i) {
        if (!colour(LookRules::colourName(NamedColor::Value(names.value(i)))))
            return 1;
    }

    QList<ShadowImage::Look> looks;
    for (const OnboardingPage &page : OnboardingPage::builtIn()) {
        QList<QColor> colours;
        for (NamedColor::Value named : page.gradient) {
            const std::optional<QColor> value = colour(LookRules::colourName(named));
            if (!value)
                return 1;
            colours.append(*value);
        }
        const ShadowImage::Look look { *radius, *blur,
            LookRules::sampleGlow(colours, *white, *opacity) };
        if (!looks.contains(look))
            looks.append(look);
    }

    const QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    for (int scale : preparedScales) {
        QList<std::pair<QString, PackedImages::Image>> images;
        for (const ShadowImage::Look &look : looks) {
            const int side = ShadowImage::side(look.radius, look.blur);
            const int pixels = int(std::lround(side * (scale / 100.0)));
            images.append({ ShadowImage::key(look, pixels),
                { ShadowImage::paint(look, pixels), QSizeF(side, side) } });
        }
        QFile out(folder.filePath(QFileInfo(ShadowImage::resourcePath(scale)).fileName()));
        if (!out.open(QIODevice::WriteOnly) || out.write(PackedImages::pack(images)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}

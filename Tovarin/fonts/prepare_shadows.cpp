// Paints the shadows of the screens a launch opens on, once per prepared scale, into one file per
// scale for the app's resources: the introduction's sample cards' glows (the theme list has none).
// Any other shadow, or these at another ratio, is painted when it is first shown.
//
// Usage: prepare_shadows <output folder> <Style.qml>
#include "OnboardingViewModel.h"
#include "Prepared.h"
#include "ShadowImage.h"
#include "Theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace {

// As OnboardingPageView and StatementCard draw a sample card's glow: its first colour at this
// opacity, blurred this much.
constexpr float sampleGlowOpacity = 0.35f;
constexpr double cardGlowBlur = 20;

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: prepare_shadows <output folder> <Style.qml>\n");
        return 2;
    }
    QFile styleFile(args.at(2));
    if (!styleFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(styleFile.fileName()));
        return 1;
    }
    // The palette and the sample cards' radius, as the screens' style sets them.
    const QString style = QString::fromUtf8(styleFile.readAll());
    QHash<QString, QColor> palette;
    static const QRegularExpression colour(
        QStringLiteral(R"re(readonly property color (\w+): "(#[0-9a-fA-F]{6})")re"));
    for (const QRegularExpressionMatch &match : colour.globalMatch(style))
        palette.insert(match.captured(1), QColor(match.captured(2)));
    static const QRegularExpression radiusLine(
        QStringLiteral(R"re(readonly property real sampleCardRadius: ([0-9.]+))re"));
    const QRegularExpressionMatch radius = radiusLine.match(style);
    if (!radius.hasMatch()) {
        std::fprintf(stderr, "no sampleCardRadius in %s\n", qPrintable(styleFile.fileName()));
        return 1;
    }

    QList<ShadowImage::Look> looks;
    const QMetaEnum named = QMetaEnum::fromType<NamedColor::Value>();
    for (const OnboardingPage &page : OnboardingPage::builtIn()) {
        QColor glow = QColor::fromRgbF(1, 1, 1);
        if (!page.gradient.isEmpty()) {
            const QString name
                = QString::fromLatin1(named.valueToKey(page.gradient.first())).toLower();
            if (!palette.contains(name)) {
                std::fprintf(stderr, "no colour %s in the style\n", qPrintable(name));
                return 1;
            }
            glow = palette.value(name);
        }
        glow.setAlphaF(sampleGlowOpacity);
        const ShadowImage::Look look { radius.captured(1).toDouble(), cardGlowBlur, glow };
        if (!looks.contains(look))
            looks.append(look);
    }

    const QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    for (int scale : preparedScales) {
        QList<std::pair<ShadowImage::Look, QImage>> images;
        for (const ShadowImage::Look &look : looks) {
            const int pixels
                = int(std::lround(ShadowImage::side(look.radius, look.blur) * (scale / 100.0)));
            images.append({ look, ShadowImage::paint(look, pixels) });
        }
        QFile out(folder.filePath(QFileInfo(ShadowImage::resourcePath(scale)).fileName()));
        if (!out.open(QIODevice::WriteOnly) || out.write(ShadowImage::pack(images)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}

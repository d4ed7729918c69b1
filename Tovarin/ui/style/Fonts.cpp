#include "Fonts.h"

#include "Platform.h"
#include "Prepared.h"
#include "PreparedEmoji.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMap>
#include <QQuickWindow>
#include <QResource>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Each loaded weight's family. The screens are built on the GUI thread only.
QMap<int, QString> g_families;

// The faces are kept uncompressed in the resources, which stay mapped for the process's life:
// registered where they lie, nothing is read or copied.
int addFace(const QString &path)
{
    const QResource face(path);
    Q_ASSERT(face.compressionAlgorithm() == QResource::NoCompression);
    return QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(reinterpret_cast<const char *>(face.data()), face.size()));
}

} // namespace

void Fonts::load()
{
    QSet<QString> families;
    for (int weight : fontWeights) {
        const int id = addFace(u":/Tovarin/fonts/nunito-%1.ttf"_s.arg(weight));
        const QStringList named = QFontDatabase::applicationFontFamilies(id);
        if (!named.isEmpty())
            g_families.insert(weight, named.constFirst());
        for (const QString &family : named)
            families.insert(family);
    }
    // The game's own emoji first, then the system's whole emoji face for any other, as the
    // platform names it; the emoji images drawn now are drawn in it too.
    const QString systemEmoji = Platform::emojiFamily();
    PreparedEmoji::setFamily(systemEmoji);
    QStringList emoji
        = QFontDatabase::applicationFontFamilies(addFace(u":/Tovarin/fonts/emoji.ttf"_s));
    if (!systemEmoji.isEmpty())
        emoji << systemEmoji;
    for (const QString &family : families)
        QFont::insertSubstitutions(family, emoji);

    // The face is also the default, which every font the screens make starts from. Qt Quick
    // resolves the default once per process even when every text sets its own, and the system's
    // would cost a lookup and a face that nothing draws with; at the descriptions' size, the
    // default is their face. Unhinted, as Qt already draws whenever it scales the window itself:
    // the same shapes at every scale, and no outline analysed per glyph.
    QFont regular(family(QFont::Normal));
    regular.setPixelSize(defaultPixelSize);
    regular.setHintingPreference(QFont::PreferNoHinting);
    QGuiApplication::setFont(regular);

    // Drawn from the face's own glyphs on every renderer, as the software renderer always draws
    // them: a distance field made for each glyph, Qt Quick's default on the GPU, is for text that
    // scales freely, and cost a launch on OpenGL more than the whole theme list did. The deck's
    // tilting card asks for distance fields for its own texts.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

QString Fonts::family(int weight)
{
    auto at = g_families.upperBound(weight);
    if (at != g_families.cbegin())
        --at;
    return at == g_families.cend() ? QString() : *at;
}
